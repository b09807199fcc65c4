#include "sort_run.h"

#include <commctrl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "host_interface.h"
#include "length_sort.h"
#include "playlist_file.h"
#include "progress.h"

HWND progressBar;

static void updateBar(BarUpdate update, uint32_t value)
{
    switch (update) {
    case k_barStart:
        if (value <= 0xFFFF)
            SendMessageA(progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, value));
        else
            SendMessageA(progressBar, PBM_SETRANGE32, 0, (LPARAM)value);
        SendMessageA(progressBar, PBM_SETSTEP, 1, 0);
        break;
    case k_barStep:
        SendMessageA(progressBar, PBM_STEPIT, 0, 0);
        break;
    case k_barPosition:
        SendMessageA(progressBar, PBM_SETPOS, value, 0);
        break;
    }
}

static uint32_t tickCount()
{
    return GetTickCount();
}

static const ProgressSink k_barSink = {updateBar, tickCount};

static PlaylistItem *allocateItems(uint32_t count)
{
    if (count > SIZE_MAX / sizeof(PlaylistItem))
        return NULL;
    return (PlaylistItem *)malloc(count * sizeof(PlaylistItem));
}

// The host writes its playlist as winamp.m3u beside its executable.
static bool buildPlaylistPath(HWND host, char path[k_pathChars])
{
    static const char fileName[] = "\\winamp.m3u";
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(host, GWL_HINSTANCE);
    DWORD length = GetModuleFileNameA(instance, path, k_pathChars);
    if (length == 0 || length >= k_pathChars)
        return false; // no name, or only part of it
    char *cut = path + length;
    while (cut > path && *cut != '\\')
        --cut;
    *cut = '\0';
    if (lstrlenA(path) + sizeof fileName > k_pathChars)
        return false;
    lstrcatA(path, fileName);
    return true;
}

static const char *readEntries(PlaylistReader *reader, PlaylistItem *items)
{
    PhaseProgress phase;
    startPhase(&phase, 0);
    if (skipPlaylistHeader(reader) == k_readTooLong)
        return "Playlist entry is too long to sort";
    for (uint32_t i = 0; i < itemCount; ++i) {
        ReadResult result = readPlaylistEntry(reader, &items[i]);
        if (result == k_readEndOfFile)
            return "Reached end of file before all items read";
        if (result == k_readTooLong)
            return "Playlist entry is too long to sort";
        itemDone(&phase, i + 1);
    }
    // Entries beyond the host's count would vanish with the reload.
    if (!onlyEmptyLinesLeft(reader))
        return "Playlist file holds more items than expected";
    return NULL;
}

static const char *readItems(const char *path, PlaylistItem *items)
{
    // Binary: the reader itself takes CR LF for LF and Ctrl-Z for the end.
    FILE *file = fopen(path, "rb");
    if (!file)
        return "Could not open playlist file for reading";
    PlaylistReader reader;
    startReading(&reader, file);
    const char *failure = readEntries(&reader, items);
    fclose(file);
    return failure;
}

static const char *writeItems(const char *path, const PlaylistItem *items)
{
    // Binary: the lines carry their own CR LF ends.
    FILE *file = fopen(path, "wb");
    if (!file)
        return "Could not open playlist file for writing";
    PhaseProgress phase;
    startPhase(&phase, 2 * itemCount);
    bool written = writePlaylistHeader(file);
    for (uint32_t i = 0; i < itemCount && written; ++i) {
        written = writePlaylistItem(file, &items[i]);
        itemDone(&phase, i + 1);
    }
    // A full disk may only show when the last buffer goes out.
    written = fflush(file) == 0 && written;
    written = fclose(file) == 0 && written;
    return written ? NULL : "Could not write playlist file";
}

static const char *sortFile(const char *path, PlaylistItem *items)
{
    const char *failure = readItems(path, items);
    if (failure)
        return failure;
    compareCount = 0;
    sortByLength(items, itemCount);
    setProgressPosition(2 * itemCount);
    return writeItems(path, items);
}

static void reloadPlaylist(HWND host, char *path)
{
    SendMessageA(host, WM_WA_IPC, 0, IPC_DELETE);
    COPYDATASTRUCT request;
    request.dwData = IPC_PLAYFILE;
    request.cbData = (DWORD)lstrlenA(path) + 1;
    request.lpData = path;
    SendMessageA(host, WM_COPYDATA, 0, (LPARAM)&request);
}

void sortPlaylistByLength(HWND dialog)
{
    HWND host = plugin.hwndParent;
    EnableWindow(progressBar, TRUE);
    itemCount = (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (itemCount == 0)
        return;
    SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    setProgressSink(&k_barSink);
    startProgress();

    PlaylistItem *items = allocateItems(itemCount);
    if (!items) {
        MessageBoxA(dialog, "Could not allocate memory for items", "Error", MB_OK);
        return;
    }
    char path[k_pathChars];
    const char *failure = buildPlaylistPath(host, path) ? sortFile(path, items) : "Playlist file path is too long";
    free(items);
    // Any failure leaves the host's playlist as it is: it is only cleared
    // once the file holds every entry again.
    if (failure) {
        MessageBoxA(dialog, failure, "Error", MB_OK);
        return;
    }
    reloadPlaylist(host, path);
}
