/*
 * Moves whole files between disk and std::string in binary mode, so CR LF pairs and Ctrl-Z bytes
 * pass unchanged, and builds temporary paths without creating anything at them.
 */
#include "test_files.h"

#include <stdio.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string readFileBytes(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "(missing)";
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

bool writeFileBytes(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what fwrite left buffered, so a failure may show only here; it comes first
    // so that a short write still closes the file.
    return fclose(file) == 0 && written;
}

std::string tempPath(const std::string &name)
{
#ifdef _WIN32
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "zemro_" + std::to_string(GetCurrentProcessId()) + "_" + name;
#else
    return "/tmp/zemro_" + std::to_string(getpid()) + "_" + name;
#endif
}
