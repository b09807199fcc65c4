// The run's steps, from the player's entry count to the reload.
#include "sort_run.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "export_file.h"
#include "file_reads.h"
#include "length_sort.h"
#include "open_dialogs.h"
#include "player_requests.h"
#include "playlist_file.h"
#include "progress_bar.h"
#include "read_entries.h"
#include "rewrite.h"
#include "run_messages.h"
#include "run_record.h"
#include "shown_lengths.h"

static bool allocateRecords(SortRun *run)
{
    const size_t k_entryBytes = 2 * sizeof(uint64_t) + sizeof(PlaylistItem);
    const uint32_t count = run->count;
    if (count > SIZE_MAX / k_entryBytes)
        return false;
    // Keys first: their 8-byte alignment then holds without padding.
    char *block = (char *)malloc(count * k_entryBytes);
    if (!block)
        return false;
    RunMemory *memory = &run->memory;
    memory->keys = (uint64_t *)block;
    memory->spare = memory->keys + count;
    memory->items = (PlaylistItem *)(memory->spare + count);
    memory->text = NULL;
    return true;
}

// Room for the whole file, and one byte more to see its end; but never
// more than the entries can fill, so that a file of more entries than the
// count is found out however large it is.
static char *allocateText(const SortRun *run, const LARGE_INTEGER *fileSize, size_t *capacity)
{
    uint64_t limit = playlistTextLimit(run->count, run->file.utf8);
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

static const char *readItems(HANDLE file, SortRun *run)
{
    // The reader itself takes CR LF for LF and Ctrl-Z for the end.
    LARGE_INTEGER size;
    size_t capacity = 0;
    if (!GetFileSizeEx(file, &size))
        return k_notRead;
    if (!(run->memory.text = allocateText(run, &size, &capacity)))
        return k_noMemory;
    run->memory.textEnd = run->memory.textRoom = capacity;
    PlaylistReader reader;
    startReading(&reader, readFromHandle, file, run->memory.text, capacity);
    reader.utf8 = run->file.utf8;
    const char *failure = readEntries(&reader, run->memory.items, &run->progress);
    run->file.byteOrderMark = reader.byteOrderMark;
    return failure;
}

// The file of the run is open only here, for as long as it is read.
static const char *readRunFile(SortRun *run)
{
    HANDLE file = CreateFileW(run->file.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return k_notOpenedForReading;
    const char *failure = readItems(file, run);
    CloseHandle(file);
    return failure;
}

// Where the entry that was current at the export went in the sorted order,
// or -1 when it lies outside the playlist.
static int32_t sortedIndexOfCurrent(const SortRun *run)
{
    const LRESULT current = run->current;
    if (current < 0 || (ULONG_PTR)current >= run->count)
        return -1;
    for (uint32_t i = 0; i < run->count; ++i) {
        if (orderedIndex(run->memory.keys[i]) == (uint32_t)current)
            return (int32_t)i;
    }
    return -1;
}

// Open, read, confirm that the file is the player's list, order, write.
static const char *sortFile(SortRun *run, int32_t *newCurrent)
{
    RunMemory *memory = &run->memory;
    const char *failure = chooseRunFile(&run->folder, run->version, &run->file);
    if (failure)
        return failure;
    failure = readRunFile(run);
    failure = confirmPlayersList(run->host, &run->file, failure, memory->items, memory->text, run->count);
    // An unchanged file's lengths are those of the player's last write; the
    // playlist may show more since, read as entries scrolled into view.
    if (!failure && run->file.unchanged)
        failure = takeShownLengths(run);
    if (!failure)
        failure = readUnreadEntries(run);
    if (failure)
        return failure;
    orderByLength(memory->items, memory->keys, memory->spare, &run->progress);
    setProgressPosition(&run->progress, sortedPosition(&run->progress));
    *newCurrent = sortedIndexOfCurrent(run);
    failure = rewritePlaylist(run);
    // The player clears its list before it loads the file: a file that it
    // could not open then would leave it empty.
    if (!failure && !opensForReading(run->file.path))
        failure = k_notOpenedForReading;
    return failure;
}

// False when the player's list does not hold the run's entries afterwards.
static bool reloadPlaylist(SortRun *run)
{
    SendMessageA(run->host, WM_WA_IPC, 0, IPC_DELETE);
    // By its ANSI name wherever that names the file, as every player loads;
    // else by its UTF-16 one, which only a player from 5.3 gets to: an
    // older one's folder must have an ANSI name.
    char ansi[k_pathChars];
    COPYDATASTRUCT request;
    if (ansiName(run->file.path, ansi)) {
        request.dwData = IPC_PLAYFILE;
        request.cbData = (DWORD)lstrlenA(ansi) + 1;
        request.lpData = ansi;
    } else {
        request.dwData = IPC_PLAYFILEW;
        request.cbData = (DWORD)(lstrlenW(run->file.path) + 1) * sizeof(WCHAR);
        request.lpData = run->file.path;
    }
    SendMessageA(run->host, WM_COPYDATA, 0, (LPARAM)&request);
    return (uint32_t)SendMessageA(run->host, WM_WA_IPC, 0, IPC_GETLISTLENGTH) == run->count;
}

// The run's texts are ASCII: each character is its own UTF-16 unit.
static WCHAR *appendText(WCHAR *to, const char *text)
{
    while (*text)
        *to++ = (WCHAR)(unsigned char)*text++;
    *to = L'\0';
    return to;
}

// A box is dismissed only by input given once it shows. Its text is
// UTF-16, so that a path in it shows whole.
static void showWideMessage(HWND dialog, const WCHAR *text)
{
    WCHAR caption[sizeof k_errorCaption];
    appendText(caption, k_errorCaption);
    discardQueuedInput();
    MessageBoxW(dialog, text, caption, MB_OK);
}

static void showMessage(HWND dialog, const char *text)
{
    WCHAR wide[256]; // longer than any of the run's messages
    appendText(wide, text);
    showWideMessage(dialog, wide);
}

// The player saves its list over its own file when it closes, and its list
// is empty now: the sorted entries must be somewhere else by then.
static void reportNotLoaded(HWND dialog, const SortRun *run)
{
    WCHAR copy[k_pathChars];
    WCHAR text[2 * k_pathChars + 128];
    WCHAR *end = appendText(text, k_notLoaded);
    if (keepSortedCopy(run, copy)) {
        lstrcpyW(appendText(end, k_keptIn), copy);
    } else {
        lstrcpyW(appendText(end, k_copyBefore), run->file.path);
        appendText(text + lstrlenW(text), k_copyAfter);
    }
    showWideMessage(dialog, text);
}

// Set for as long as a run goes on. A host that handles messages inside a
// request can deliver a press to the dialog then; a run inside the run would
// change itemCount under it.
static bool g_inProgress;

// The run's record, once it has one: a close of its dialog is noted there.
static SortRun *g_run;

bool sortInProgress()
{
    return g_inProgress;
}

void stopSortRun()
{
    if (g_run)
        g_run->stopAsked = true;
}

static void runSort(HWND dialog, HWND host)
{
    EnableWindow(progressBar, TRUE);
    itemCount = (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (itemCount == 0)
        return;
    SortRun run;
    g_run = &run;
    run.host = host;
    run.dialog = dialog;
    run.stopAsked = false;
    run.count = itemCount;
    // The version says which of the player's files is its own.
    run.version = SendMessageA(host, WM_WA_IPC, 0, IPC_GETVERSION);
    if (!findPlaylistFolder(host, run.version, &run.folder)) {
        showMessage(dialog, k_pathTooLong);
        return;
    }
    // Only a file that the export changed is surely its own.
    noteFilesBeforeExport(&run.folder);
    run.current = SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    startProgress(&run.progress, &k_barSink, run.count);

    if (!allocateRecords(&run)) {
        showMessage(dialog, k_noMemory);
        return;
    }
    int32_t newCurrent = -1;
    const char *failure = sortFile(&run, &newCurrent);
    free(run.memory.text);
    free(run.memory.keys);
    // Any failure leaves the host's playlist as it is: it is only cleared
    // once the file holds every entry again.
    if (failure == k_closedDuringReads)
        return;
    if (failure) {
        showMessage(dialog, failure);
        return;
    }
    if (!reloadPlaylist(&run)) {
        reportNotLoaded(dialog, &run);
        return;
    }
    // The entry that was playing stays the current one, where it now is.
    if (newCurrent >= 0)
        SendMessageA(host, WM_WA_IPC, (WPARAM)newCurrent, IPC_SETPLAYLISTPOS);
}

void sortPlaylistByLength(HWND dialog, HWND host)
{
    if (g_inProgress)
        return;
    g_inProgress = true;
    runSort(dialog, host);
    g_run = NULL;
    g_inProgress = false;
}
