#include "export_file.h"

#include <string.h>

#include "player_requests.h"
#include "run_messages.h"

static const char k_ansiName[] = "winamp.m3u";
static const char k_utf8Name[] = "winamp.m3u8";

PlayerText playerTextOf(LRESULT version)
{
    ULONG_PTR answer = (ULONG_PTR)version;
    if (answer >= 0x5030 && answer <= 0xFFFF)
        return k_unicodeText;
    if (answer >= 0x1000 && answer < 0x5030)
        return k_ansiText;
    return k_unsaidText;
}

// A request the player does not know answers 1, and no pointer lies below
// this: an answer under it names no folder.
static const ULONG_PTR k_lowestPointer = 0x10000;

enum FolderAnswer { k_noFolder, k_folderFound, k_folderTooLong };

// Copies the player's answer at once: the next request may change it.
static FolderAnswer askFolder(HWND host, LPARAM request, char folder[k_pathChars])
{
    LRESULT answer = SendMessageA(host, WM_WA_IPC, 0, request);
    if ((ULONG_PTR)answer < k_lowestPointer)
        return k_noFolder;
    const char *text = (const char *)answer;
    size_t length = 0;
    while (length < k_pathChars && text[length])
        ++length;
    if (length == 0)
        return k_noFolder;
    if (length >= k_pathChars)
        return k_folderTooLong;
    memcpy(folder, text, length + 1);
    return k_folderFound;
}

// Players before 2.90 write the file beside their executable.
static bool executableFolder(HWND host, char folder[k_pathChars])
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(host, GWL_HINSTANCE);
    DWORD length = GetModuleFileNameA(instance, folder, k_pathChars);
    if (length == 0 || length >= k_pathChars)
        return false; // no name, or only part of it
    char *cut = folder + length;
    while (cut > folder && *cut != '\\')
        --cut;
    *cut = '\0';
    return true;
}

// The newest players name the playlist's folder, those from 2.90 their
// settings folder, where the file then is; older ones answer neither.
bool findPlaylistFolder(HWND host, PlaylistFiles *files)
{
    char *folder = files->folder;
    FolderAnswer answer = askFolder(host, IPC_GETM3UDIRECTORY, folder);
    if (answer == k_noFolder)
        answer = askFolder(host, IPC_GETINIDIRECTORY, folder);
    if (answer == k_folderTooLong)
        return false;
    if (answer == k_noFolder && !executableFolder(host, folder))
        return false;
    size_t length = strlen(folder);
    bool hasBackslash = length > 0 && folder[length - 1] == '\\';
    if (length + !hasBackslash + sizeof k_utf8Name > k_pathChars)
        return false;
    if (!hasBackslash)
        lstrcatA(folder, "\\");
    return true;
}

void pathInFolder(const PlaylistFiles *files, const char *name, char path[k_pathChars])
{
    lstrcpynA(path, files->folder, k_pathChars);
    lstrcatA(path, name);
}

static ULONGLONG fileTimeValue(const FILETIME *time)
{
    return ((ULONGLONG)time->dwHighDateTime << 32) | time->dwLowDateTime;
}

// FAT volumes keep times to 2 seconds; a time that cannot be read is old.
static bool writtenSince(HANDLE file, const FILETIME *exportStart)
{
    static const ULONGLONG k_fatResolution = 2ull * 10000000; // in 100 ns
    FILETIME lastWrite;
    if (!GetFileTime(file, NULL, NULL, &lastWrite))
        return false;
    ULONGLONG since = fileTimeValue(exportStart);
    since = since > k_fatResolution ? since - k_fatResolution : 0;
    return fileTimeValue(&lastWrite) >= since;
}

enum Found { k_fresh, k_old, k_missing, k_unopenable };

static Found openIfFresh(const char *path, const FILETIME *exportStart, HANDLE *opened)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? k_missing : k_unopenable;
    }
    if (!writtenSince(file, exportStart)) {
        CloseHandle(file);
        return k_old;
    }
    *opened = file;
    return k_fresh;
}

// winamp.m3u8 keeps text that winamp.m3u cannot: where the player writes
// it, it is the file of the run, and any trouble with it is the run's
// failure, never a reason to take the lossy file beside it.
const char *openExported(PlaylistFiles *files, PlayerText text, const FILETIME *exportStart, HANDLE *opened)
{
    Found utf8 = k_missing;
    if (text != k_ansiText) {
        files->utf8 = true;
        pathInFolder(files, k_utf8Name, files->path);
        utf8 = openIfFresh(files->path, exportStart, opened);
        if (utf8 == k_fresh)
            return NULL;
        if (utf8 == k_unopenable)
            return k_notOpenedForReading;
        // The Unicode player writes both files at every export, each on its
        // own: its winamp.m3u8 not written is its text lost in winamp.m3u.
        if (text == k_unicodeText)
            return k_notWritten;
    }
    files->utf8 = false;
    pathInFolder(files, k_ansiName, files->path);
    switch (openIfFresh(files->path, exportStart, opened)) {
    case k_fresh:
        // Only a player that writes both leaves them side by side: an old
        // winamp.m3u8 beside this one is one that it could not write.
        if (utf8 == k_old) {
            CloseHandle(*opened);
            return k_notWritten;
        }
        return NULL;
    case k_old:
        return k_notWritten;
    default:
        return k_notOpenedForReading;
    }
}
