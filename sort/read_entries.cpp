#include "read_entries.h"

#include "run_messages.h"
#include "run_state.h"

const char *readEntries(PlaylistReader *reader, PlaylistItem *items, RunProgress *bar)
{
    const uint32_t count = itemCount;
    PhaseProgress phase;
    startPhase(&phase, bar, 0);
    ReadResult result = skipPlaylistHeader(reader);
    for (uint32_t i = 0; i < count && result == k_readOk; ++i) {
        result = readPlaylistEntry(reader, &items[i]);
        if (result == k_readOk)
            itemDone(&phase, i + 1);
    }
    // The player ends every line: a file that stops inside one was cut off
    // while it was written, a full disk for one, and its last location may
    // be cut too.
    if (result == k_readEndOfFile)
        return reader->lineEnded ? k_endOfFile : k_incomplete;
    if (result == k_readTooLong)
        return k_entryTooLong;
    if (result == k_readFailed)
        return k_notRead;
    if (!reader->lineEnded)
        return k_incomplete;
    // Entries beyond the host's count would vanish with the reload.
    bool nothingMore = onlyEmptyLinesLeft(reader);
    if (reader->failed)
        return k_notRead;
    return nothingMore ? NULL : k_moreItems;
}
