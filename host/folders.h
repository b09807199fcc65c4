// Where the host finds what it keeps beside its executable.
#ifndef HOST_FOLDERS_H
#define HOST_FOLDERS_H

#include <windows.h>

// The folder of the host's executable, without a final backslash. False
// when the executable's name does not fit.
bool executableFolder(char folder[MAX_PATH]);

// folder, a backslash and name; false when that does not fit.
bool pathInFolder(char path[MAX_PATH], const char *folder, const char *name);

#endif
