// Arbitrary bytes as the host's exported file. The first byte is the count
// the host reports (up to 255, past the 170 entries where the sort changes
// its way); the second says whether the file is UTF-8 and how many bytes
// each read hands out. Whatever the bytes, reading must neither crash nor
// hang; an entry that is read must survive a write and a second read
// intact; and the sorted file must be what the tests' own reading of the
// playlist says a sort must leave: every entry, by length, ties in order.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "length_sort.h"
#include "playlist_check.h"
#include "playlist_file.h"
#include "run_state.h"

static const size_t k_pieces[] = {1, 2, 3, 7, 61, 4096, 65536, (size_t)-1};

// Reads count entries and what may follow them into items; false when the
// run would stop with a message.
static bool readAll(BytesReader *r, std::vector<PlaylistItem> *items, uint32_t count)
{
    items->resize(count);
    if (skipPlaylistHeader(&r->reader) != k_readOk)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (readPlaylistEntry(&r->reader, &(*items)[i]) != k_readOk)
            return false;
    }
    return r->reader.lineEnded && onlyEmptyLinesLeft(&r->reader) && !r->reader.failed;
}

// The file the plug-in writes: the items in the given order.
static std::string written(const BytesReader &r, const std::vector<PlaylistItem> &items,
                           const std::vector<uint32_t> &order)
{
    std::string text = k_playlistHeader;
    std::vector<char> block(k_itemTextChars);
    for (uint32_t index : order)
        text.append(block.data(), formatPlaylistItem(block.data(), &items[index], r.block.data()));
    return text;
}

static bool sameItem(const BytesReader &a, const PlaylistItem &x, const BytesReader &b, const PlaylistItem &y)
{
    return a.fileNameOf(x) == b.fileNameOf(y) && a.titleOf(x) == b.titleOf(y) && x.length == y.length &&
           x.hasInfoLine == y.hasInfoLine;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    uint32_t count = data[0];
    bool utf8 = data[1] & 1;
    size_t piece = k_pieces[(data[1] >> 1) & 7];
    std::string file((const char *)data + 2, size - 2);

    // The block as the run sizes it: the file, or what the entries can fill.
    uint64_t limit = playlistTextLimit(count, utf8);
    size_t room = (size_t)(file.size() < limit ? file.size() : limit) + 1;
    BytesReader first(file, utf8, room);
    first.source.piece = piece;
    std::vector<PlaylistItem> items;
    if (!readAll(&first, &items, count))
        return 0;

    std::vector<uint32_t> fileOrder(count);
    for (uint32_t i = 0; i < count; ++i)
        fileOrder[i] = i;
    const std::string rewritten = written(first, items, fileOrder);
    BytesReader again(rewritten, utf8);
    std::vector<PlaylistItem> reread;
    if (!readAll(&again, &reread, count))
        abort();
    bool locationLooksLikeInfo = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!sameItem(first, items[i], again, reread[i]))
            abort();
        locationLooksLikeInfo = locationLooksLikeInfo || first.fileNameOf(items[i]).compare(0, 8, "#EXTINF:") == 0;
    }

    std::vector<uint64_t> keys(count), spare(count);
    itemCount = count;
    compareCount = 0;
    RunProgress run = {};
    orderByLength(reread.data(), count, keys.data(), spare.data(), &run);
    std::vector<uint32_t> sortedOrder(count);
    std::vector<bool> used(count);
    for (uint32_t i = 0; i < count; ++i) {
        sortedOrder[i] = orderedIndex(keys[i]);
        if (sortedOrder[i] >= count || used[sortedOrder[i]])
            abort();
        used[sortedOrder[i]] = true;
    }
    const std::string sorted = written(again, reread, sortedOrder);
    // The tests' reading takes every line that starts with "#EXTINF:" for an
    // info line, so it cannot tell where a location looks like one.
    if (!locationLooksLikeInfo && sorted != sortedByLength(rewritten))
        abort();
    return 0;
}
