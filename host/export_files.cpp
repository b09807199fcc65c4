#include "export_files.h"

bool writeWholeFile(const char *path, const char *bytes, size_t size)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    while (done < size) {
        DWORD chunk = size - done < 65536 ? (DWORD)(size - done) : 65536, written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, NULL) || written == 0)
            break;
        done += written;
    }
    CloseHandle(file);
    return done == size;
}
