/*
 * Builds and splits ANSI path names at their last backslash, in buffers of MAX_PATH bytes that the
 * caller owns.
 */
#include "folders.h"

#include <stdio.h>
#include <string.h>

bool executableFolder(char folder[MAX_PATH])
{
    DWORD n = GetModuleFileNameA(NULL, folder, MAX_PATH);
    // A name that does not fit is cut and n comes back as MAX_PATH, hence the >=.
    if (n == 0 || n >= MAX_PATH)
        return false;
    char *slash = strrchr(folder, '\\');
    if (slash)
        *slash = '\0';
    else
        folder[0] = '\0';
    return true;
}

bool pathInFolder(char path[MAX_PATH], const char *folder, const char *name)
{
    int n = snprintf(path, MAX_PATH, "%s\\%s", folder, name);
    return n > 0 && n < MAX_PATH;
}

void folderOf(const char *path, char folder[MAX_PATH])
{
    lstrcpynA(folder, path, MAX_PATH);
    char *slash = strrchr(folder, '\\');
    if (slash)
        *slash = '\0';
    else
        folder[0] = '\0';
}
