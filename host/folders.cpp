/*
 * Builds and splits Windows paths in buffers of MAX_PATH characters, terminator included; a result
 * that does not fit is refused, except in folderOf, which cuts it.
 */
#include "folders.h"

#include <stdio.h>
#include <wchar.h>

bool executableFolder(wchar_t folder[MAX_PATH])
{
    DWORD n = GetModuleFileNameW(NULL, folder, MAX_PATH);
    // A name cut to fit comes back with n equal to MAX_PATH, so that value fails too.
    if (n == 0 || n >= MAX_PATH)
        return false;
    folderOf(folder, folder);
    return true;
}

bool executableFolder(char folder[MAX_PATH])
{
    wchar_t wide[MAX_PATH];
    return executableFolder(wide) && WideCharToMultiByte(CP_ACP, 0, wide, -1, folder, MAX_PATH, NULL, NULL) > 0;
}

bool pathInFolder(wchar_t path[MAX_PATH], const wchar_t *folder, const wchar_t *name)
{
    if (lstrlenW(folder) + 1 + lstrlenW(name) >= MAX_PATH)
        return false;
    lstrcpyW(path, folder);
    lstrcatW(path, L"\\");
    lstrcatW(path, name);
    return true;
}

bool pathInFolder(char path[MAX_PATH], const char *folder, const char *name)
{
    int n = snprintf(path, MAX_PATH, "%s\\%s", folder, name);
    // snprintf returns the length the whole path needs, so a cut one shows as MAX_PATH or more.
    return n > 0 && n < MAX_PATH;
}

// Without a backslash the folder is empty; C:\x gives C: alone.
void folderOf(const wchar_t *path, wchar_t folder[MAX_PATH])
{
    lstrcpynW(folder, path, MAX_PATH);
    wchar_t *slash = wcsrchr(folder, L'\\');
    if (slash)
        *slash = L'\0';
    else
        folder[0] = L'\0';
}

bool widen(const char *ansi, wchar_t wide[MAX_PATH])
{
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, MAX_PATH) > 0;
}
