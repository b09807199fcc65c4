// Folders and the names of files in them. The player's own folders are
// named in UTF-16, which holds any name; the plug-ins' in ANSI.
#ifndef HOST_FOLDERS_H
#define HOST_FOLDERS_H

#include <windows.h>

// The folder of the host's executable, without a final backslash. False
// when the executable's name does not fit.
bool executableFolder(wchar_t folder[MAX_PATH]);
bool executableFolder(char folder[MAX_PATH]);

// folder, a backslash and name; false when that does not fit.
bool pathInFolder(wchar_t path[MAX_PATH], const wchar_t *folder, const wchar_t *name);
bool pathInFolder(char path[MAX_PATH], const char *folder, const char *name);

// The folder part of path: all before its last backslash.
void folderOf(const wchar_t *path, wchar_t folder[MAX_PATH]);

// ANSI text (a name from the command line) in UTF-16; false when it does
// not fit.
bool widen(const char *ansi, wchar_t wide[MAX_PATH]);

#endif
