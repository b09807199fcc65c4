#include "export_file.h"

#include <string.h>
#include <wchar.h>

#include "host_answer.h"
#include "player_requests.h"
#include "run_messages.h"

static const WCHAR k_ansiName[] = L"winamp.m3u";
static const WCHAR k_utf8Name[] = L"winamp.m3u8";

PlayerText playerTextOf(LRESULT version)
{
    ULONG_PTR answer = (ULONG_PTR)version;
    if (answer >= k_firstUnicodeVersion && answer <= k_lastVersion)
        return k_unicodeText;
    if (answer >= k_firstVersion && answer < k_firstUnicodeVersion)
        return k_ansiText;
    return k_unsaidText;
}

enum FolderAnswer { k_noFolder, k_folderFound, k_folderTooLong };

// Copies the player's answer at once: the next request may change it. Its
// ANSI answers become UTF-16, never longer than they were. An answer that
// is no pointer (a request it does not know answers 1) names no folder.
static FolderAnswer askFolder(HWND host, LPARAM request, WCHAR folder[k_pathChars])
{
    LRESULT answer = SendMessageA(host, WM_WA_IPC, 0, request);
    bool wide = request == IPC_GETM3UDIRECTORYW;
    ReadableRegion known = {0, 0};
    size_t length = answerTextLength(answer, wide ? sizeof(WCHAR) : sizeof(char), k_pathChars, &known);
    if (length == 0 || length == k_unreadableAnswer)
        return k_noFolder;
    if (length >= k_pathChars)
        return k_folderTooLong;
    if (wide)
        memcpy(folder, (const WCHAR *)answer, (length + 1) * sizeof(WCHAR));
    else if (!MultiByteToWideChar(CP_ACP, 0, (const char *)answer, (int)length + 1, folder, k_pathChars))
        return k_noFolder;
    return k_folderFound;
}

// Players before 2.90 write the file beside their executable. An older
// player's is named as the player names it, in the ANSI code page.
static bool executableFolder(HWND host, bool wide, WCHAR folder[k_pathChars])
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(host, GWL_HINSTANCE);
    char ansi[k_pathChars];
    DWORD length = wide ? GetModuleFileNameW(instance, folder, k_pathChars)
                        : GetModuleFileNameA(instance, ansi, k_pathChars);
    if (length == 0 || length >= k_pathChars)
        return false; // no name, or only part of it
    if (!wide && !MultiByteToWideChar(CP_ACP, 0, ansi, (int)length + 1, folder, k_pathChars))
        return false;
    WCHAR *cut = folder + lstrlenW(folder);
    while (cut > folder && *cut != L'\\')
        --cut;
    *cut = L'\0';
    return true;
}

// The Unicode players name the playlist's folder in UTF-16, the newest
// others in ANSI, those from 2.90 their settings folder, where the file
// then is; older ones answer none of these.
bool findPlaylistFolder(HWND host, LRESULT version, PlaylistFolder *playlistFolder)
{
    WCHAR *folder = playlistFolder->path;
    bool wide = playerTextOf(version) == k_unicodeText;
    FolderAnswer answer = wide ? askFolder(host, IPC_GETM3UDIRECTORYW, folder) : k_noFolder;
    if (answer == k_noFolder)
        answer = askFolder(host, IPC_GETM3UDIRECTORY, folder);
    if (answer == k_noFolder)
        answer = askFolder(host, IPC_GETINIDIRECTORY, folder);
    if (answer == k_folderTooLong)
        return false;
    if (answer == k_noFolder && !executableFolder(host, wide, folder))
        return false;
    size_t length = (size_t)lstrlenW(folder);
    bool hasBackslash = length > 0 && folder[length - 1] == L'\\';
    if (length + !hasBackslash + sizeof k_utf8Name / sizeof(WCHAR) > k_pathChars)
        return false;
    if (!hasBackslash)
        lstrcatW(folder, L"\\");
    if (wide)
        return true;
    // An older player is given the file's ANSI name, within its limit.
    WCHAR longest[k_pathChars];
    char ansi[k_pathChars];
    pathInFolder(playlistFolder, k_utf8Name, longest);
    return ansiName(longest, ansi);
}

void pathInFolder(const PlaylistFolder *folder, const WCHAR *name, WCHAR path[k_pathChars])
{
    lstrcpynW(path, folder->path, k_pathChars);
    lstrcatW(path, name);
}

// Converted back, the name must be the same: a character that the code
// page lacks becomes '?' or a look-alike, in any code page.
bool ansiName(const WCHAR *path, char ansi[k_pathChars])
{
    WCHAR back[k_pathChars];
    return WideCharToMultiByte(CP_ACP, 0, path, -1, ansi, k_pathChars, NULL, NULL) > 0 &&
           MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, k_pathChars) > 0 && wcscmp(back, path) == 0;
}

static bool meansMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

static ULONGLONG fileSize(DWORD high, DWORD low)
{
    return ((ULONGLONG)high << 32) | low;
}

static void noteFile(const PlaylistFolder *folder, const WCHAR *name, FileState *state)
{
    WCHAR path[k_pathChars];
    pathInFolder(folder, name, path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        state->seen = meansMissing(GetLastError()) ? k_fileMissing : k_fileUnknown;
        return;
    }
    state->seen = k_fileSeen;
    state->lastWrite = data.ftLastWriteTime;
    state->size = fileSize(data.nFileSizeHigh, data.nFileSizeLow);
}

// Each file's own last write and size, not the clock: a server's clock may
// lag this one, and a file written a moment before the request is not this
// export's.
void noteFilesBeforeExport(PlaylistFolder *folder)
{
    noteFile(folder, k_ansiName, &folder->ansiBefore);
    noteFile(folder, k_utf8Name, &folder->utf8Before);
}

// A file missing before, or whose last write or size has changed.
static bool changedFrom(const FileState *before, const FILETIME *lastWrite, ULONGLONG size)
{
    return before->seen == k_fileMissing || CompareFileTime(lastWrite, &before->lastWrite) != 0 ||
           size != before->size;
}

// A state that could not be read tells of no change.
static bool changedSince(HANDLE file, const FileState *before)
{
    if (before->seen == k_fileMissing)
        return true;
    BY_HANDLE_FILE_INFORMATION now;
    if (before->seen == k_fileUnknown || !GetFileInformationByHandle(file, &now))
        return false;
    return changedFrom(before, &now.ftLastWriteTime, fileSize(now.nFileSizeHigh, now.nFileSizeLow));
}

static bool ansiWrittenByExport(const PlaylistFolder *folder)
{
    if (folder->ansiBefore.seen == k_fileUnknown)
        return false;
    FileState now;
    noteFile(folder, k_ansiName, &now);
    return now.seen == k_fileSeen && changedFrom(&folder->ansiBefore, &now.lastWrite, now.size);
}

enum Found { k_changed, k_unchanged, k_missing, k_unopenable };

// Whether the export changed the file, judged by a handle of its own: the
// file that is compared is the file that opened.
static Found examineFile(const WCHAR *path, const FileState *before)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return meansMissing(GetLastError()) ? k_missing : k_unopenable;
    Found found = changedSince(file, before) ? k_changed : k_unchanged;
    CloseHandle(file);
    return found;
}

// From 5.64 the player writes its files only when its list changed since it
// last wrote them: an unchanged file may then still hold its list. Older
// players write at every export, and for them an unchanged file is a write
// that failed.
static bool writesOnlyChangedLists(LRESULT version)
{
    ULONG_PTR answer = (ULONG_PTR)version;
    return answer >= k_firstSavingVersion && answer <= k_lastVersion;
}

static void takeFile(const PlaylistFolder *folder, const WCHAR *name, RunFile *file)
{
    pathInFolder(folder, name, file->path);
    file->utf8 = name == k_utf8Name;
    file->unchanged = false;
}

// winamp.m3u8 keeps text that winamp.m3u cannot: where the player writes
// it, it is the file of the run, and any trouble with it is the run's
// failure, never a reason to take the lossy file beside it.
const char *chooseRunFile(const PlaylistFolder *folder, LRESULT version, RunFile *file)
{
    PlayerText text = playerTextOf(version);
    Found utf8 = k_missing;
    if (text != k_ansiText) {
        takeFile(folder, k_utf8Name, file);
        utf8 = examineFile(file->path, &folder->utf8Before);
        if (utf8 == k_changed)
            return NULL;
        if (utf8 == k_unopenable)
            return k_notOpenedForReading;
        if (utf8 == k_unchanged && writesOnlyChangedLists(version)) {
            // It writes both files when it writes at all: a winamp.m3u that
            // this export wrote beside it is a winamp.m3u8 it could not write.
            if (ansiWrittenByExport(folder))
                return k_notWritten;
            file->unchanged = true;
            return NULL;
        }
        // The Unicode player writes both files at every export, each on its
        // own: its winamp.m3u8 not written is its text lost in winamp.m3u.
        if (text == k_unicodeText)
            return k_notWritten;
    }
    takeFile(folder, k_ansiName, file);
    switch (examineFile(file->path, &folder->ansiBefore)) {
    case k_changed:
        // Only a player that writes both leaves them side by side: an
        // unchanged winamp.m3u8 beside this one is one that it could not
        // write.
        return utf8 == k_unchanged ? k_notWritten : NULL;
    case k_unchanged:
        return k_notWritten;
    default:
        return k_notOpenedForReading;
    }
}
