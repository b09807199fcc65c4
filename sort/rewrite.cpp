#include "rewrite.h"

#include <string.h>

#include "length_sort.h"
#include "playlist_file.h"
#include "processor.h"
#include "run_messages.h"

// The sorted entries go here first, so that the player's file is replaced
// whole or not at all; no longer than the longest name the folder must
// leave room for. The copies kept when the player does not load the file
// are named from the same stem.
static const WCHAR k_newName[] = L"zemro.tmp";
static const WCHAR k_copyStem[] = L"zemro";

// Another program (a virus scanner, an indexer, a sync client) often holds
// a file just written for a moment without sharing its deletion, and a
// rename over it is then refused as access denied: a step that such a hold
// blocks is tried again for about a second.
static const DWORD k_holdPatienceMs = 1000;
static const DWORD k_retryMs = 25;

// After a failed step: true once the step may be tried again.
static bool waitedForHolder(DWORD startMs)
{
    DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION && error != ERROR_ACCESS_DENIED)
        return false;
    if (GetTickCount() - startMs >= k_holdPatienceMs)
        return false;
    Sleep(k_retryMs);
    return true;
}

static HANDLE createNewFile(const WCHAR *path)
{
    DWORD start = GetTickCount();
    HANDLE file;
    do {
        file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    } while (file == INVALID_HANDLE_VALUE && waitedForHolder(start));
    return file;
}

static bool replaceFile(const WCHAR *newPath, const WCHAR *path)
{
    DWORD start = GetTickCount();
    BOOL moved;
    do {
        moved = MoveFileExW(newPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    } while (!moved && waitedForHolder(start));
    return moved != FALSE;
}

// The instruction is SSE's, which the caller makes sure of; the compiler
// would drop its builtin for a target without SSE.
static void prefetch(const void *at)
{
    __asm__("prefetcht0 %0" : : "m"(*(const char *)at));
}

// Text goes out in whole blocks of this size.
static const size_t k_writeBlockChars = 131072;

static bool writeAll(HANDLE file, const char *text, size_t size)
{
    DWORD written;
    return WriteFile(file, text, (DWORD)size, &written, NULL) && written == size;
}

// The file is flushed to the disk before it replaces the player's, so that
// a crash or a power cut leaves either the old file or the whole new one.
static const char *writeNewFile(SortRun *run, const WCHAR *path)
{
    HANDLE file = createNewFile(path);
    if (file == INVALID_HANDLE_VALUE)
        return k_notOpenedForWriting;
    const uint32_t count = run->count;
    const PlaylistItem *items = run->memory.items;
    const char *text = run->memory.text;
    const uint64_t *order = run->memory.keys;
    PhaseProgress phase;
    startPhase(&phase, &run->bar, sortedPosition(&run->bar));
    char block[k_writeBlockChars + k_itemTextChars];
    char *end = formatPlaylistHeader(block, run->file.byteOrderMark);
    bool written = true;
    // The records and their text are visited out of memory order: ask for
    // those a few places ahead early, so that their cache misses overlap.
    static const uint32_t k_lookAhead = 16;
    bool prefetching = processorHasSse();
    for (uint32_t i = 0; i < count && written; ++i) {
        if (prefetching && i + 2 * k_lookAhead < count)
            prefetch(&items[orderedIndex(order[i + 2 * k_lookAhead])]);
        if (prefetching && i + k_lookAhead < count) {
            const PlaylistItem *ahead = &items[orderedIndex(order[i + k_lookAhead])];
            prefetch(text + ahead->title);
            prefetch(text + ahead->fileName);
            prefetch(text + ahead->fileName + ahead->fileNameSize);
        }
        end = formatPlaylistItem(end, &items[orderedIndex(order[i])], text);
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
    return written ? NULL : k_notWrittenBack;
}

const char *rewritePlaylist(SortRun *run)
{
    WCHAR newPath[k_pathChars];
    pathInFolder(&run->folder, k_newName, newPath);
    const char *failure = writeNewFile(run, newPath);
    if (!failure && !replaceFile(newPath, run->file.path))
        failure = k_notOpenedForWriting;
    if (failure)
        DeleteFileW(newPath); /* result not used: it may never have been made */
    return failure;
}

bool opensForReading(const WCHAR *path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Enough names for every failed run a user would leave copies of.
static const unsigned k_copyNames = 99;

// The copy's full name: zemro.m3u8, then zemro-2.m3u8, zemro-3.m3u8 and
// on (.m3u from a winamp.m3u). False once the name does not fit: the
// folder leaves room for the player's names, not for every number.
static bool copyName(const SortRun *run, unsigned number, WCHAR copy[k_pathChars])
{
    WCHAR name[16];
    lstrcpyW(name, k_copyStem);
    WCHAR *end = name + sizeof k_copyStem / sizeof(WCHAR) - 1;
    if (number > 1) {
        *end++ = L'-';
        if (number >= 10)
            *end++ = (WCHAR)(L'0' + number / 10);
        *end++ = (WCHAR)(L'0' + number % 10);
    }
    lstrcpyW(end, run->file.utf8 ? L".m3u8" : L".m3u");
    if ((size_t)lstrlenW(run->folder.path) + (size_t)lstrlenW(name) >= k_pathChars)
        return false;
    pathInFolder(&run->folder, name, copy);
    return true;
}

bool keepSortedCopy(const SortRun *run, WCHAR copy[k_pathChars])
{
    // Never over a file there: a user's own of that name, or the copy that
    // an earlier run kept and named in its message.
    for (unsigned number = 1; number <= k_copyNames && copyName(run, number, copy); ++number) {
        if (CopyFileW(run->file.path, copy, TRUE))
            return true;
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}
