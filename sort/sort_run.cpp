#include "sort_run.h"

#include <commctrl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "player_requests.h"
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

// The records and, behind them, the sort's keys and their spare room: one
// block, so that a playlist too large for memory fails before anything is
// read.
struct RunMemory {
    PlaylistItem *items;
    uint64_t *keys;
    uint64_t *spare;
};

static bool allocateRun(uint32_t count, RunMemory *memory)
{
    const size_t k_entryBytes = sizeof(PlaylistItem) + 2 * sizeof(uint64_t);
    if (count > SIZE_MAX / k_entryBytes)
        return false;
    // Keys first: their 8-byte alignment then holds without padding.
    char *block = (char *)malloc(count * k_entryBytes);
    if (!block)
        return false;
    memory->keys = (uint64_t *)block;
    memory->spare = memory->keys + count;
    memory->items = (PlaylistItem *)(memory->spare + count);
    return true;
}

// Where the player keeps its playlist file, and which of its files this
// export wrote.
struct PlaylistFiles {
    char folder[k_pathChars]; // ends in a backslash
    char path[k_pathChars];   // the file of the run
    bool utf8;                // the run's file is winamp.m3u8
};

static const char k_ansiName[] = "winamp.m3u";
static const char k_utf8Name[] = "winamp.m3u8";
// The sorted entries go here first, so that the player's file is replaced
// whole or not at all; no longer than the longest name above.
static const char k_newName[] = "zemro.tmp";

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
static bool findPlaylistFolder(HWND host, PlaylistFiles *files)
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

static void pathInFolder(const PlaylistFiles *files, const char *name, char path[k_pathChars])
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

static HANDLE openForReading(const char *path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

// Opens the file this export wrote: a fresh winamp.m3u8 if the folder holds
// one, since it keeps text that winamp.m3u cannot, else winamp.m3u. Only a
// file that is not there at all, or that an older export left, gives way to
// winamp.m3u; any other trouble with it is the run's failure.
static const char *openExported(PlaylistFiles *files, const FILETIME *exportStart, HANDLE *opened)
{
    pathInFolder(files, k_utf8Name, files->path);
    HANDLE file = openForReading(files->path);
    if (file != INVALID_HANDLE_VALUE && writtenSince(file, exportStart)) {
        files->utf8 = true;
        *opened = file;
        return NULL;
    }
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return "Could not open playlist file for reading";
    }

    files->utf8 = false;
    pathInFolder(files, k_ansiName, files->path);
    file = openForReading(files->path);
    if (file == INVALID_HANDLE_VALUE)
        return "Could not open playlist file for reading";
    if (!writtenSince(file, exportStart)) {
        CloseHandle(file);
        return "The player did not write its playlist file";
    }
    *opened = file;
    return NULL;
}

static const char *readEntries(PlaylistReader *reader, PlaylistItem *items)
{
    PhaseProgress phase;
    startPhase(&phase, 0);
    ReadResult result = skipPlaylistHeader(reader);
    for (uint32_t i = 0; i < itemCount && result == k_readOk; ++i) {
        result = readPlaylistEntry(reader, &items[i]);
        if (result == k_readOk)
            itemDone(&phase, i + 1);
    }
    // The player ends every line: a file that stops inside one was cut off
    // while it was written, a full disk for one, and its last location may
    // be cut too.
    if (result == k_readEndOfFile)
        return reader->lineEnded ? "Reached end of file before all items read" : "Playlist file is incomplete";
    if (result == k_readTooLong)
        return "Playlist entry is too long to sort";
    if (result == k_readFailed)
        return "Could not read playlist file";
    if (!reader->lineEnded)
        return "Playlist file is incomplete";
    // Entries beyond the host's count would vanish with the reload.
    bool nothingMore = onlyEmptyLinesLeft(reader);
    if (reader->failed)
        return "Could not read playlist file";
    return nothingMore ? NULL : "Playlist file holds more items than expected";
}

static size_t readFromHandle(void *source, char *to, size_t size)
{
    DWORD got;
    if (!ReadFile((HANDLE)source, to, (DWORD)size, &got, NULL))
        return k_readBlockFailed;
    return got;
}

static const char *readItems(HANDLE opened, bool utf8, PlaylistItem *items)
{
    // The reader itself takes CR LF for LF and Ctrl-Z for the end.
    PlaylistReader reader;
    startReading(&reader, readFromHandle, opened);
    reader.utf8Titles = utf8;
    const char *failure = readEntries(&reader, items);
    CloseHandle(opened);
    return failure;
}

// The instruction is SSE's, which the caller makes sure of; the compiler
// would drop its builtin for a target without SSE.
static void prefetchRecord(const PlaylistItem *item)
{
    __asm__("prefetcht0 %0" : : "m"(item->fileName[0]));
    __asm__("prefetcht0 %0" : : "m"(item->title[0]));
    __asm__("prefetcht0 %0" : : "m"(item->length));
}

// Text goes out in whole blocks of this size.
static const size_t k_writeBlockChars = 65536;

static bool writeAll(HANDLE file, const char *text, size_t size)
{
    DWORD written;
    return WriteFile(file, text, (DWORD)size, &written, NULL) && written == size;
}

// The file is flushed to the disk before it replaces the player's, so that
// a crash or a power cut leaves either the old file or the whole new one.
static const char *writeNewFile(const char *path, const PlaylistItem *items, const uint64_t *order)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "Could not open playlist file for writing";
    PhaseProgress phase;
    startPhase(&phase, 2 * itemCount);
    char block[k_writeBlockChars + k_itemTextChars];
    memcpy(block, k_playlistHeader, k_playlistHeaderChars);
    char *end = block + k_playlistHeaderChars;
    bool written = true;
    // The records are visited out of memory order: ask for those a few
    // places ahead early, so that their cache misses overlap.
    static const uint32_t k_lookAhead = 8;
    bool prefetch = IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE);
    for (uint32_t i = 0; i < itemCount && written; ++i) {
        if (prefetch && i + k_lookAhead < itemCount)
            prefetchRecord(&items[orderedIndex(order[i + k_lookAhead])]);
        end = formatPlaylistItem(end, &items[orderedIndex(order[i])]);
        if (end - block >= (ptrdiff_t)k_writeBlockChars) {
            written = writeAll(file, block, k_writeBlockChars);
            size_t over = (size_t)(end - block) - k_writeBlockChars;
            memcpy(block, block + k_writeBlockChars, over);
            end = block + over;
        }
        itemDone(&phase, i + 1);
    }
    written = written && writeAll(file, block, (size_t)(end - block));
    written = written && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    return written ? NULL : "Could not write playlist file";
}

static const char *writeItems(const PlaylistFiles *files, const PlaylistItem *items, const uint64_t *order)
{
    char newPath[k_pathChars];
    pathInFolder(files, k_newName, newPath);
    const char *failure = writeNewFile(newPath, items, order);
    if (!failure && !MoveFileExA(newPath, files->path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = "Could not open playlist file for writing";
    if (failure)
        DeleteFileA(newPath); /* result not used: it may never have been made */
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

static const char *sortFile(PlaylistFiles *files, const FILETIME *exportStart, LRESULT current,
                            const RunMemory *memory, int32_t *newCurrent)
{
    HANDLE opened;
    const char *failure = openExported(files, exportStart, &opened);
    if (!failure)
        failure = readItems(opened, files->utf8, memory->items);
    if (failure)
        return failure;
    compareCount = 0;
    orderByLength(memory->items, itemCount, memory->keys, memory->spare);
    setProgressPosition(2 * itemCount);
    *newCurrent = sortedIndexOf(current, memory->keys);
    return writeItems(files, memory->items, memory->keys);
}

static void reloadPlaylist(HWND host, char *path, int32_t current)
{
    SendMessageA(host, WM_WA_IPC, 0, IPC_DELETE);
    COPYDATASTRUCT request;
    request.dwData = IPC_PLAYFILE;
    request.cbData = (DWORD)lstrlenA(path) + 1;
    request.lpData = path;
    SendMessageA(host, WM_COPYDATA, 0, (LPARAM)&request);
    // The entry that was playing stays the current one, where it now is.
    if (current >= 0)
        SendMessageA(host, WM_WA_IPC, (WPARAM)current, IPC_SETPLAYLISTPOS);
}

void sortPlaylistByLength(HWND dialog, HWND host)
{
    EnableWindow(progressBar, TRUE);
    itemCount = (uint32_t)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (itemCount == 0)
        return;
    // Only a file written from here on is this export's.
    FILETIME exportStart;
    GetSystemTimeAsFileTime(&exportStart);
    LRESULT current = SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    setProgressSink(&k_barSink);
    startProgress();

    RunMemory memory;
    if (!allocateRun(itemCount, &memory)) {
        MessageBoxA(dialog, "Could not allocate memory for items", "Error", MB_OK);
        return;
    }
    PlaylistFiles files;
    int32_t newCurrent = -1;
    const char *failure = findPlaylistFolder(host, &files)
                              ? sortFile(&files, &exportStart, current, &memory, &newCurrent)
                              : "Playlist file path is too long";
    free(memory.keys);
    // Any failure leaves the host's playlist as it is: it is only cleared
    // once the file holds every entry again.
    if (failure) {
        MessageBoxA(dialog, failure, "Error", MB_OK);
        return;
    }
    reloadPlaylist(host, files.path, newCurrent);
}
