#include "run_read.h"

#include <stdlib.h>

#include "entry_limits.h"
#include "playlist_file.h"
#include "read_entries.h"
#include "run_messages.h"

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
    const char *failure = readEntries(&reader, run->memory.items, &run->bar);
    run->file.byteOrderMark = reader.byteOrderMark;
    return failure;
}

// Only a file that would not open or be read, or a lack of memory, says
// nothing of the file.
static bool saysNothingOfTheFile(const char *failure)
{
    return failure == k_notOpenedForReading || failure == k_notRead || failure == k_noMemory;
}

// The file of the run is open only here, for as long as it is read.
const char *readRunFile(SortRun *run)
{
    HANDLE file = CreateFileW(run->file.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return k_notOpenedForReading;
    const char *failure = readItems(file, run);
    CloseHandle(file);
    // An unchanged file that fails any other check is an older export's,
    // not one cut short or too long.
    if (failure && run->file.unchanged && !saysNothingOfTheFile(failure))
        return k_notWritten;
    return failure;
}
