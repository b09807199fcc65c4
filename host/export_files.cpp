/*
 * Writes a file whole from memory and sets a file's last-write time back; the backdating has to
 * come after the write, which stamps the file anew.
 */
#include "export_files.h"

bool writeWholeFile(const wchar_t *path, const char *bytes, size_t size)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    // 70000 bytes go as 65536, then 4464; with size 0 the loop is skipped and the emptied file
    // counts as written.
    while (done < size) {
        DWORD chunk = size - done < 65536 ? (DWORD)(size - done) : 65536, written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, NULL) || written == 0)
            break;
        done += written;
    }
    CloseHandle(file);
    return done == size;
}

bool setWrittenAgo(const wchar_t *path, LONGLONG seconds)
{
    HANDLE file = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // For 3600 seconds this takes off 36000000000, borrowing across the two 32-bit halves.
    time.QuadPart -= (ULONGLONG)(seconds * 10000000LL); // file times count 100 ns
    FILETIME then = {time.LowPart, time.HighPart};
    // The NULLs leave the creation and last-access times alone.
    bool set = SetFileTime(file, NULL, NULL, &then) != FALSE;
    CloseHandle(file);
    return set;
}
