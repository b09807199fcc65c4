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
#include "players_list.h"
#include "progress_bar.h"
#include "rewrite.h"
#include "run_messages.h"
#include "run_read.h"
#include "run_record.h"
#include "run_state.h"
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
    if (!failure && run->file.unchanged) {
        failure = confirmPlayersList(run);
        // An unchanged file's lengths are those of the player's last write;
        // the playlist may show more since, read as entries scrolled into
        // view.
        if (!failure)
            failure = takeShownLengths(run);
    }
    if (!failure)
        failure = readUnreadEntries(run);
    if (failure)
        return failure;
    orderByLength(memory->items, memory->keys, memory->spare, &run->bar);
    setProgressPosition(&run->bar, sortedPosition(&run->bar));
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

// A message box's text, built of the run's ASCII texts (each character its
// own UTF-16 unit) and of paths, within its room however long they are.
struct BoxText {
    WCHAR *end;
    const WCHAR *last; // the room's last unit, kept for the NUL
};

static void startText(BoxText *text, WCHAR *room, size_t units)
{
    text->end = room;
    text->last = room + units - 1;
    *room = L'\0';
}

static WCHAR unitOf(char c)
{
    return (WCHAR)(unsigned char)c;
}

static WCHAR unitOf(WCHAR c)
{
    return c;
}

// The one copy into a box's text: what does not fit is cut.
template <typename Unit> static void append(BoxText *text, const Unit *part)
{
    while (*part && text->end < text->last)
        *text->end++ = unitOf(*part++);
    *text->end = L'\0';
}

// A box is dismissed only by input given once it shows. Its text is
// UTF-16, so that a path in it shows whole.
static void showWideMessage(HWND dialog, const WCHAR *text)
{
    WCHAR caption[sizeof k_errorCaption];
    BoxText captionText;
    startText(&captionText, caption, sizeof caption / sizeof caption[0]);
    append(&captionText, k_errorCaption);
    discardQueuedInput();
    MessageBoxW(dialog, text, caption, MB_OK);
}

static void showMessage(HWND dialog, const char *message)
{
    WCHAR wide[256]; // longer than any of the run's messages
    BoxText text;
    startText(&text, wide, sizeof wide / sizeof wide[0]);
    append(&text, message);
    showWideMessage(dialog, wide);
}

// The player saves its list over its own file when it closes, and its list
// is empty now: the sorted entries must be somewhere else by then.
static void reportNotLoaded(HWND dialog, const SortRun *run)
{
    WCHAR copy[k_pathChars];
    WCHAR room[2 * k_pathChars + 128];
    BoxText text;
    startText(&text, room, sizeof room / sizeof room[0]);
    append(&text, k_notLoaded);
    if (keepSortedCopy(run, copy)) {
        append(&text, k_keptIn);
        append(&text, copy);
    } else {
        append(&text, k_copyBefore);
        append(&text, run->file.path);
        append(&text, k_copyAfter);
    }
    showWideMessage(dialog, room);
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

static void carryOutRun(HWND dialog, HWND host)
{
    EnableWindow(progressBar, TRUE);
    SortRun run;
    run.count = (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    startRunState(run.count);
    if (run.count == 0)
        return;
    g_run = &run;
    run.host = host;
    run.dialog = dialog;
    run.stopAsked = false;
    // The version says which of the player's files is its own.
    run.version = SendMessageA(host, WM_WA_IPC, 0, IPC_GETVERSION);
    if (!findPlaylistFolder(host, run.version, &run.folder)) {
        showMessage(dialog, k_pathTooLong);
        return;
    }
    // Only a file that the export changed is surely its own.
    noteFilesBeforeExport(&run.folder);
    run.current = SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    startProgress(&run.bar, &k_barSink);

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
    carryOutRun(dialog, host);
    g_run = NULL;
    g_inProgress = false;
}
