// Arbitrary bytes as the host's exported file, and a run's reading, sort
// and writing of it held to the tests' own reference (reference_playlist.h):
// the same message for a file it refuses, the same bytes for one it sorts.
// The input's first byte is the low byte of the count the host reports;
// the second says whether the file is UTF-8, how many bytes each read
// hands out, whether the count's high byte follows and whether two bytes
// follow that say where reading fails (little-endian, from the file's
// start). The rest is the file. Reading must neither crash nor hang.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "length_sort.h"
#include "message_texts.h"
#include "playlist_file.h"
#include "read_entries.h"
#include "reference_playlist.h"
#include "run_state.h"

static const size_t k_pieces[] = {1, 2, 3, 7, 61, 4096, 65536, (size_t)-1};
static const uint8_t k_utf8Flag = 1, k_highCountFlag = 0x10, k_failureFlag = 0x20;

// The run's reading of the file, and when it sorts, the file it writes.
static const char *runOn(const std::string &file, uint32_t count, bool utf8, size_t piece, size_t failAt,
                         std::string *sorted)
{
    // The block as the run sizes it: the file, or what the entries can fill.
    uint64_t limit = playlistTextLimit(count, utf8);
    BytesReader r(file, utf8, (size_t)(file.size() < limit ? file.size() : limit) + 1);
    r.source.piece = piece;
    r.source.failAt = failAt;
    startRunState(count);
    std::vector<PlaylistItem> items(count);
    RunProgress bar;
    startProgress(&bar, NULL);
    const char *message = readEntries(&r.reader, items.data(), &bar);
    if (message)
        return message;
    std::vector<uint64_t> keys(count), spare(count);
    orderByLength(items.data(), keys.data(), spare.data(), &bar);
    std::vector<char> block(k_itemTextChars);
    sorted->assign(block.data(), formatPlaylistHeader(block.data(), r.reader.byteOrderMark));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = orderedIndex(keys[i]);
        if (index >= count)
            abort();
        sorted->append(block.data(), formatPlaylistItem(block.data(), &items[index], r.block.data()));
    }
    return NULL;
}

static void differ(const char *what, const std::string &expected, const std::string &got)
{
    fprintf(stderr, "%s: the reference says\n%s\nthe run\n%s\n", what, expected.c_str(), got.c_str());
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    uint32_t count = data[0];
    const uint8_t flags = data[1];
    size_t at = 2;
    bool utf8 = flags & k_utf8Flag;
    size_t piece = k_pieces[(flags >> 1) & 7];
    if (flags & k_highCountFlag) {
        if (at >= size)
            return 0;
        count |= (uint32_t)data[at++] << 8;
    }
    size_t failAt = std::string::npos;
    if (flags & k_failureFlag) {
        if (at + 2 > size)
            return 0;
        failAt = data[at] | (size_t)data[at + 1] << 8;
        at += 2;
    }
    const std::string file((const char *)data + at, size - at);

    ReferenceOutcome expected = referenceSort(file, count, utf8);
    std::string sorted;
    const char *message = runOn(file, count, utf8, piece, failAt, &sorted);
    std::string got = message ? message : sorted;
    std::string wanted = expected.message.empty() ? expected.sorted : expected.message;
    // A read that fails before the bytes the outcome rests on is the run's
    // failure; one a chunk's read (ZEMRO_READ_CHUNK_CHARS) past the last of
    // them is never seen; between, the run may have read that far or not.
    if (failAt < expected.neededAtLeast)
        wanted = texts::notRead;
    else if (failAt < expected.neededAtMost + k_readChunkChars && got == texts::notRead)
        wanted = texts::notRead;
    if (got != wanted)
        differ(failAt != std::string::npos ? "with a read that fails" : "the outcome", wanted, got);

    // Sorting the sorted file again changes nothing.
    if (!message) {
        std::string again;
        const char *second = runOn(sorted, count, utf8, (size_t)-1, std::string::npos, &again);
        if (second || again != sorted)
            differ("sorted again", sorted, second ? second : again);
    }
    return 0;
}
