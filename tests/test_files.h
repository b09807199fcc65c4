// Whole files as bytes, for fixtures and for checking what ended up on disk.
#ifndef TEST_FILES_H
#define TEST_FILES_H

#include <stdio.h>

#include <string>

inline std::string readFileBytes(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "(missing)";
    char chunk[65536];
    size_t got;
    // An empty file ends the loop at once and gives an empty string, unlike one that cannot be
    // opened.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

inline bool writeFileBytes(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // A short write counts as failure, yet the file is closed either way and keeps the bytes that
    // got through.
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

#ifdef _WIN32
#include <windows.h>
#include <string.h>

inline std::string besideExecutable(const char *name)
{
    char path[MAX_PATH];
    // The path is cut at its last backslash: C:\t\run.exe with the name m.dll gives C:\t\m.dll.
    GetModuleFileNameA(NULL, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return std::string(path) + "\\" + name;
}
#endif

#endif
