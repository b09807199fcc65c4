#include "sort_run.h"

#include <commctrl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "host_interface.h"
#include "length_sort.h"
#include "playlist_file.h"

HWND progressBar;

// Every message to a visible bar is a repaint. Small playlists step the bar
// once per item; larger ones move it about 512 times over the whole run, and
// not more often than the eye can follow, but always to the exact position
// at the end of a phase.
static const uint32_t STEP_BY_STEP_ITEMS = 170;
static const DWORD MIN_UPDATE_MS = 20;

static DWORD lastUpdate; // when the run last moved the bar

static bool updateDue()
{
    if (itemCount <= STEP_BY_STEP_ITEMS)
        return true;
    DWORD now = GetTickCount();
    if (now - lastUpdate < MIN_UPDATE_MS)
        return false;
    lastUpdate = now;
    return true;
}

static void setPosition(uint32_t position)
{
    lastUpdate = GetTickCount();
    SendMessageA(progressBar, PBM_SETPOS, position, 0);
}

// The sort's ticks obey the same clock; the position after the sort is set
// exactly all the same.
void stepProgress()
{
    if (updateDue())
        SendMessageA(progressBar, PBM_STEPIT, 0, 0);
}

struct PhaseProgress {
    uint32_t start;       // bar position when the phase began
    uint32_t granularity; // items per bar update
};

static void startPhase(PhaseProgress *phase, uint32_t start)
{
    phase->start = start;
    phase->granularity = itemCount <= STEP_BY_STEP_ITEMS ? 1 : (uint32_t)((3ull * itemCount + 511) / 512);
}

static void itemDone(const PhaseProgress *phase, uint32_t done)
{
    if (phase->granularity == 1)
        SendMessageA(progressBar, PBM_STEPIT, 0, 0);
    else if (done == itemCount)
        setPosition(phase->start + done);
    else if (done % phase->granularity == 0 && updateDue())
        SendMessageA(progressBar, PBM_SETPOS, phase->start + done, 0);
}

static void setProgressRange()
{
    uint64_t maximum = 3ull * itemCount;
    if (maximum <= 0xFFFF)
        SendMessageA(progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, maximum));
    else
        SendMessageA(progressBar, PBM_SETRANGE32, 0, (LPARAM)(maximum > INT32_MAX ? INT32_MAX : maximum));
    SendMessageA(progressBar, PBM_SETSTEP, 1, 0);
    lastUpdate = GetTickCount();
}

static PlaylistItem *allocateItems(uint32_t count)
{
    if (count > SIZE_MAX / sizeof(PlaylistItem))
        return NULL;
    return (PlaylistItem *)malloc(count * sizeof(PlaylistItem));
}

// The host writes its playlist as winamp.m3u beside its executable.
static bool buildPlaylistPath(HWND host, char path[PATH_CHARS])
{
    static const char fileName[] = "\\winamp.m3u";
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(host, GWL_HINSTANCE);
    DWORD length = GetModuleFileNameA(instance, path, PATH_CHARS);
    if (length == 0 || length >= PATH_CHARS)
        return false; // no name, or only part of it
    char *cut = path + length;
    while (cut > path && *cut != '\\')
        --cut;
    *cut = '\0';
    if (lstrlenA(path) + sizeof fileName > PATH_CHARS)
        return false;
    lstrcatA(path, fileName);
    return true;
}

static const char *readOpenFile(PlaylistReader *reader, PlaylistItem *items)
{
    PhaseProgress phase;
    startPhase(&phase, 0);
    if (skipPlaylistHeader(reader) == READ_TOO_LONG)
        return "Playlist entry is too long to sort";
    for (uint32_t i = 0; i < itemCount; ++i) {
        ReadResult result = readPlaylistEntry(reader, &items[i]);
        if (result == READ_END_OF_FILE)
            return "Reached end of file before all items read";
        if (result == READ_TOO_LONG)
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
    const char *failure = readOpenFile(&reader, items);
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
    setPosition(2 * itemCount);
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
    setProgressRange();

    PlaylistItem *items = allocateItems(itemCount);
    if (!items) {
        MessageBoxA(dialog, "Could not allocate memory for items", "Error", MB_OK);
        return;
    }
    char path[PATH_CHARS];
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
