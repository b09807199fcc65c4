// Each fault leaves the export's file the way a real system sometimes does:
// missing, in the way, locked by another program, read-only, on a full disk.
#include "faults.h"

#include <stdio.h>
#include <string.h>

HostFaults g_faults;

// The file a faulty export holds open; the process's end closes it.
static HANDLE g_heldOpen = INVALID_HANDLE_VALUE;

bool exportFaultNamed(const char *name, ExportFault *fault)
{
    static const struct {
        const char *name;
        ExportFault fault;
    } k_faults[] = {{"no-file", k_exportNoFile},     {"folder", k_exportFolder},
                    {"locked", k_exportLocked},      {"read-only", k_exportReadOnly},
                    {"no-write-sharing", k_exportNoWriteSharing}, {"disk-full", k_exportDiskFull}};
    for (size_t i = 0; i < sizeof k_faults / sizeof k_faults[0]; i++) {
        if (strcmp(name, k_faults[i].name) == 0) {
            *fault = k_faults[i].fault;
            return true;
        }
    }
    return false;
}

// Takes every free byte of the disk that holds path, so that the next file
// to grow there meets a full disk.
static void fillDiskOf(const char *path)
{
    char filler[MAX_PATH + 8];
    snprintf(filler, sizeof filler, "%s.fill", path);
    HANDLE file = CreateFileA(filler, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    static char block[65536];
    DWORD written;
    for (DWORD size = sizeof block; size > 0; size /= 2) {
        while (WriteFile(file, block, size, &written, NULL) && written == size) {
        }
    }
    CloseHandle(file);
}

static void letGoOfHeldFile()
{
    if (g_heldOpen != INVALID_HANDLE_VALUE) {
        CloseHandle(g_heldOpen);
        g_heldOpen = INVALID_HANDLE_VALUE;
    }
}

bool exportWithFault(const HostPlaylist *list, const char *path)
{
    letGoOfHeldFile();
    ExportFault fault = g_faults.exportFault;
    if (fault == k_exportNoFile || fault == k_exportFolder) {
        DeleteFileA(path);
        return fault == k_exportFolder && CreateDirectoryA(path, NULL);
    }
    // LF alone makes the file smaller than the plug-in's CR LF rewrite, which
    // then outgrows the space the file held.
    if (!playlistWriteFile(list, path, fault == k_exportDiskFull))
        return false;
    if (fault == k_exportLocked || fault == k_exportNoWriteSharing)
        g_heldOpen = CreateFileA(path, GENERIC_READ, fault == k_exportLocked ? 0 : FILE_SHARE_READ, NULL,
                                 OPEN_EXISTING, 0, NULL);
    else if (fault == k_exportReadOnly)
        SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
    else if (fault == k_exportDiskFull)
        fillDiskOf(path);
    return true;
}
