// Folders and the names of files in them.
#ifndef HOST_FOLDERS_H
#define HOST_FOLDERS_H

#include <windows.h>

// The folder of the host's executable, without a final backslash. False
// when the executable's name does not fit.
bool executableFolder(char folder[MAX_PATH]);

// folder, a backslash and name; false when that does not fit.
bool pathInFolder(char path[MAX_PATH], const char *folder, const char *name);

// The folder part of path: all before its last backslash.
void folderOf(const char *path, char folder[MAX_PATH]);

#endif
