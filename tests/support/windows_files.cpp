/*
 * Works through the ANSI Win32 calls to find files next to the running program, shift and read
 * last-write times, delete folder trees and capture a child program's output. The time functions
 * treat a FILETIME as one 64-bit count of 100-nanosecond ticks. Apart from the recursion in
 * removeTree, the functions stand alone and share no state.
 */
#include "test_files.h"

#include <string.h>

#include <vector>

std::string besideExecutable(const std::string &name)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return std::string(path) + "\\" + name;
}

bool setWrittenAgo(const std::string &path, double seconds)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
    // 2.5 seconds are 25000000 ticks taken off; a negative number of seconds adds ticks and puts
    // the time in the future.
    time.QuadPart -= (LONGLONG)(seconds * 10000000);
    FILETIME written = {time.LowPart, time.HighPart};
    bool set = SetFileTime(file, NULL, NULL, &written) != FALSE;
    CloseHandle(file);
    return set;
}

double writtenAgo(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER written = {{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    ULARGE_INTEGER current = {{now.dwLowDateTime, now.dwHighDateTime}};
    // The unsigned difference is read as signed, so a file written after now gives a small
    // negative age and not a huge one.
    return (double)(LONGLONG)(current.QuadPart - written.QuadPart) / 1e7;
}

void removeTree(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            // DeleteFileA refuses a read-only file, so the attribute goes first; found still holds
            // the attributes from the search, which the folder test below reads.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // The open search holds the folder, so it must end before RemoveDirectoryA, which also
        // needs the folder empty.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

bool runProgram(const std::string &commandLine, const std::string &folder, DWORD *status, std::string *output)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    // Both ends were created inheritable; only the write end is meant for the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // CreateProcessA takes a writable command line, so it gets a copy with its own terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION process;
    BOOL started =
        CreateProcessA(NULL, line.data(), NULL, NULL, TRUE, 0, NULL, folder.c_str(), &startup, &process);
    // While this process holds a write end the pipe never reports its end, and the read loop below
    // would not finish.
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got;
        // Reading comes before the wait: a child that fills the pipe blocks until someone reads,
        // and would never exit.
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, NULL) && got > 0)
            output->append(buffer, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return started != FALSE;
}
