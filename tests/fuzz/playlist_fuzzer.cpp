// Arbitrary bytes as the host's exported file. The first byte is the count
// the host reports. Whatever the bytes, reading must neither crash nor hang,
// and an entry that is read must survive a write and a second read intact.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "length_sort.h"
#include "playlist_file.h"

static const size_t k_maxItems = 64;

// Reads count entries and what may follow them; false when the run would
// stop with a message.
static bool readAll(FILE *file, PlaylistItem *items, uint32_t count)
{
    static PlaylistReader reader;
    startReading(&reader, file);
    if (skipPlaylistHeader(&reader) != k_readOk)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (readPlaylistEntry(&reader, &items[i]) != k_readOk)
            return false;
    }
    return onlyEmptyLinesLeft(&reader);
}

static bool sameItem(const PlaylistItem &a, const PlaylistItem &b)
{
    return strcmp(a.fileName, b.fileName) == 0 && strcmp(a.title, b.title) == 0 && a.length == b.length &&
           a.hasInfoLine == b.hasInfoLine;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    uint32_t count = data[0] % k_maxItems;
    static PlaylistItem items[k_maxItems], again[k_maxItems], sorted[k_maxItems];

    FILE *file = fmemopen((void *)(data + 1), size - 1, "r");
    if (!file) // fmemopen refuses an empty buffer
        file = fopen("/dev/null", "r");
    bool read = readAll(file, items, count);
    fclose(file);
    if (!read)
        return 0;

    char *text = NULL;
    size_t textSize = 0;
    file = open_memstream(&text, &textSize);
    bool written = writePlaylistHeader(file);
    for (uint32_t i = 0; i < count; ++i)
        written = writePlaylistItem(file, &items[i]) && written;
    fclose(file);
    if (!written)
        abort();

    file = fmemopen(text, textSize, "r");
    if (!readAll(file, again, count))
        abort();
    fclose(file);
    free(text);
    for (uint32_t i = 0; i < count; ++i) {
        if (!sameItem(items[i], again[i]))
            abort();
    }

    // Sorting keeps every entry and orders them, ties in file order.
    static uint64_t keys[k_maxItems], spare[k_maxItems];
    itemCount = count;
    compareCount = 0;
    orderByLength(items, count, keys, spare);
    for (uint32_t i = 0; i < count; ++i)
        sorted[i] = items[orderedIndex(keys[i])];
    bool used[k_maxItems] = {};
    for (uint32_t i = 0; i < count; ++i) {
        if (i > 0 && sorted[i - 1].length > sorted[i].length)
            abort();
        uint32_t match = 0;
        while (match < count && (used[match] || !sameItem(items[match], sorted[i])))
            ++match;
        if (match == count)
            abort();
        used[match] = true;
    }
    return 0;
}
