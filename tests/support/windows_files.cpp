/*
 * Gives the Windows tests file times, whole-file reads, folder removal, name conversions and child
 * programs through direct Win32 calls. The functions share no state, so callers may use them in
 * any order. Folder removal turns its ANSI name into UTF-16 once, then walks the tree by UTF-16
 * names alone. A child program's output comes back through a pipe that is drained before its exit
 * status is read.
 */
#include "test_files.h"

#include <string.h>

#include <vector>

std::string besideExecutable(const std::string &name)
{
    char path[MAX_PATH];
    // NULL asks for the running program's own path; cutting at the last backslash turns
    // C:\t\run.exe into C:\t.
    GetModuleFileNameA(NULL, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return std::string(path) + "\\" + name;
}

std::wstring wideOf(const std::string &ansi)
{
    std::wstring wide(ansi.size() + 1, L'\0');
    // A length of -1 converts the terminating null too and counts it: "abc" returns 4, so the text
    // is resized to 3.
    wide.resize((size_t)MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], (int)wide.size()) - 1);
    return wide;
}

std::string utf8Of(const std::wstring &wide)
{
    // Four bytes a unit is ample: a lone unit takes at most three, a surrogate pair four for its
    // two.
    std::string utf8(4 * wide.size() + 1, '\0');
    utf8.resize((size_t)WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], (int)utf8.size(), NULL, NULL) -
                1);
    return utf8;
}

std::string readFileBytes(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    std::string bytes;
    char chunk[65536];
    DWORD got;
    while (ReadFile(file, chunk, sizeof chunk, &got, NULL) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

bool setWrittenAgo(const std::string &path, double seconds)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count 100-nanosecond steps, so an hour ago subtracts 3600 * 10000000; negative
    // seconds move the time forward.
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
    // The signed cast makes a write time in the future a negative age instead of a huge one.
    return (double)(LONGLONG)(current.QuadPart - written.QuadPart) / 1e7;
}

// By UTF-16 names: a host may have made a folder that the ANSI code page
// cannot name.
static void removeWideTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following "." would recurse into this same folder without end, and ".." would climb
            // out of it.
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            // A read-only attribute would make the deletion fail. The directory test below still
            // uses the attributes the search returned.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeWideTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Succeeds only on an empty folder, so it comes after the contents are gone and the search
    // handle is closed.
    RemoveDirectoryW(folder.c_str());
}

void removeTree(const std::string &folder)
{
    removeWideTree(wideOf(folder));
}

bool runProgram(const std::string &commandLine, const std::string &folder, DWORD *status, std::string *output)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    // The child inherits only the pipe's write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION process;
    BOOL started =
        CreateProcessA(NULL, line.data(), NULL, NULL, TRUE, 0, NULL, folder.c_str(), &startup, &process);
    // While this process held a write end, the read loop would never see the pipe end.
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got;
        // Reading comes before waiting: a child that filled the pipe would block, and the wait
        // would never return.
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
