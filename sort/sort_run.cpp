// The run's steps, from the player's entry count to the reload.
#include "sort_run.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "export_file.h"
#include "length_sort.h"
#include "player_requests.h"
#include "playlist_file.h"
#include "progress_bar.h"
#include "read_entries.h"
#include "rewrite.h"
#include "run_messages.h"

// The records and, before them, the sort's keys and their spare room, in
// one block that is asked for before anything is read, so that a count
// too large for memory fails first; then the file's text, in a block of
// its own once the file's size is known.
struct RunMemory {
    uint64_t *keys;
    uint64_t *spare;
    PlaylistItem *items;
    char *text;
};

static bool allocateRecords(uint32_t count, RunMemory *memory)
{
    const size_t k_entryBytes = 2 * sizeof(uint64_t) + sizeof(PlaylistItem);
    if (count > SIZE_MAX / k_entryBytes)
        return false;
    // Keys first: their 8-byte alignment then holds without padding.
    char *block = (char *)malloc(count * k_entryBytes);
    if (!block)
        return false;
    memory->keys = (uint64_t *)block;
    memory->spare = memory->keys + count;
    memory->items = (PlaylistItem *)(memory->spare + count);
    memory->text = NULL;
    return true;
}

// Room for the whole file, and one byte more to see its end; but never
// more than the entries can fill, so that a file of more entries than the
// count is found out however large it is.
static char *allocateText(const LARGE_INTEGER *fileSize, bool utf8, size_t *capacity)
{
    uint64_t limit = playlistTextLimit(itemCount, utf8);
    uint64_t size = (uint64_t)fileSize->QuadPart;
    uint64_t room = (size < limit ? size : limit) + 1;
    if (room > SIZE_MAX - k_textSlack)
        return NULL;
    *capacity = (size_t)room;
    return (char *)malloc((size_t)room + k_textSlack);
}

static size_t readFromHandle(void *source, char *to, size_t size)
{
    DWORD got;
    if (!ReadFile((HANDLE)source, to, (DWORD)size, &got, NULL))
        return k_readBlockFailed;
    return got;
}

static const char *readItems(HANDLE opened, PlaylistFiles *files, RunMemory *memory, RunProgress *run)
{
    // The reader itself takes CR LF for LF and Ctrl-Z for the end.
    LARGE_INTEGER size;
    size_t capacity = 0;
    const char *failure = NULL;
    if (!GetFileSizeEx(opened, &size))
        failure = k_notRead;
    else if (!(memory->text = allocateText(&size, files->utf8, &capacity)))
        failure = k_noMemory;
    if (!failure) {
        PlaylistReader reader;
        startReading(&reader, readFromHandle, opened, memory->text, capacity);
        reader.utf8 = files->utf8;
        failure = readEntries(&reader, memory->items, itemCount, run);
        files->byteOrderMark = reader.byteOrderMark;
    }
    CloseHandle(opened);
    return failure;
}

// Where the entry at index current went in the sorted order, or -1 when
// current lies outside the playlist.
static int32_t sortedIndexOf(LRESULT current, const uint64_t *order)
{
    if (current < 0 || (ULONG_PTR)current >= itemCount)
        return -1;
    for (uint32_t i = 0; i < itemCount; ++i) {
        if (orderedIndex(order[i]) == (uint32_t)current)
            return (int32_t)i;
    }
    return -1;
}

static const char *sortFile(HWND host, PlaylistFiles *files, LRESULT version, LRESULT current, RunMemory *memory,
                            RunProgress *run, int32_t *newCurrent)
{
    HANDLE opened;
    const char *failure = openExported(files, version, &opened);
    if (failure)
        return failure;
    failure = readItems(opened, files, memory, run);
    // A file the export left as it was is the player's list only when it
    // passes every check and holds the player's entries now. One that does
    // not is an older export's, whichever check it fails: only a failed
    // read or a lack of memory says nothing of the file.
    if (files->unchanged && failure != k_notRead && failure != k_noMemory &&
        (failure || !entriesAreThePlayers(host, memory->items, memory->text, itemCount)))
        failure = k_notWritten;
    if (failure)
        return failure;
    compareCount = 0;
    orderByLength(memory->items, itemCount, memory->keys, memory->spare, run);
    setProgressPosition(run, 2 * itemCount);
    *newCurrent = sortedIndexOf(current, memory->keys);
    failure = rewritePlaylist(files, memory->items, itemCount, memory->text, memory->keys, run);
    // The player clears its list before it loads the file: a file that it
    // could not open then would leave it empty.
    if (!failure && !opensForReading(files->path))
        failure = k_notOpenedForReading;
    return failure;
}

// False when the player's list does not hold the run's entries afterwards.
static bool reloadPlaylist(HWND host, char *path)
{
    SendMessageA(host, WM_WA_IPC, 0, IPC_DELETE);
    COPYDATASTRUCT request;
    request.dwData = IPC_PLAYFILE;
    request.cbData = (DWORD)lstrlenA(path) + 1;
    request.lpData = path;
    SendMessageA(host, WM_COPYDATA, 0, (LPARAM)&request);
    return (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH) == itemCount;
}

// The player saves its list over its own file when it closes, and its list
// is empty now: the sorted entries must be somewhere else by then.
static void reportNotLoaded(HWND dialog, const PlaylistFiles *files)
{
    char copy[k_pathChars];
    char text[2 * k_pathChars + 128];
    lstrcpyA(text, k_notLoaded);
    if (keepSortedCopy(files, copy)) {
        lstrcatA(text, k_keptIn);
        lstrcatA(text, copy);
    } else {
        lstrcatA(text, k_copyBefore);
        lstrcatA(text, files->path);
        lstrcatA(text, k_copyAfter);
    }
    MessageBoxA(dialog, text, k_errorCaption, MB_OK);
}

void sortPlaylistByLength(HWND dialog, HWND host)
{
    EnableWindow(progressBar, TRUE);
    itemCount = (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (itemCount == 0)
        return;
    // The version says which of the player's files is its own.
    LRESULT version = SendMessageA(host, WM_WA_IPC, 0, IPC_GETVERSION);
    PlaylistFiles files;
    if (!findPlaylistFolder(host, &files)) {
        MessageBoxA(dialog, k_pathTooLong, k_errorCaption, MB_OK);
        return;
    }
    // Only a file that the export changed is surely its own.
    noteFilesBeforeExport(&files);
    LRESULT current = SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    RunProgress run;
    startProgress(&run, &k_barSink, itemCount);

    RunMemory memory;
    if (!allocateRecords(itemCount, &memory)) {
        MessageBoxA(dialog, k_noMemory, k_errorCaption, MB_OK);
        return;
    }
    int32_t newCurrent = -1;
    const char *failure = sortFile(host, &files, version, current, &memory, &run, &newCurrent);
    free(memory.text);
    free(memory.keys);
    // Any failure leaves the host's playlist as it is: it is only cleared
    // once the file holds every entry again.
    if (failure) {
        MessageBoxA(dialog, failure, k_errorCaption, MB_OK);
        return;
    }
    if (!reloadPlaylist(host, files.path)) {
        reportNotLoaded(dialog, &files);
        return;
    }
    // The entry that was playing stays the current one, where it now is.
    if (newCurrent >= 0)
        SendMessageA(host, WM_WA_IPC, (WPARAM)newCurrent, IPC_SETPLAYLISTPOS);
}
