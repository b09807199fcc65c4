// The plug-in's reader over bytes in memory, set up as the run sets it up
// for a file: a block of the file's size and one byte more (or the room a
// test gives it), with the writer's slack beyond. The source may hand out
// its bytes a few at a time, as a system call may, and fail where told.
#ifndef BYTES_READER_H
#define BYTES_READER_H

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playlist_file.h"

struct BytesSource {
    std::string bytes;
    size_t failAt = std::string::npos; // no read succeeds from here on
    size_t piece = (size_t)-1;         // the most one read hands out
    size_t at = 0;
};

inline size_t readBytes(void *source, char *to, size_t size)
{
    BytesSource *from = static_cast<BytesSource *>(source);
    if (from->at >= from->failAt)
        return k_readBlockFailed;
    size_t n = std::min({size, from->piece, from->bytes.size() - from->at, from->failAt - from->at});
    memcpy(to, from->bytes.data() + from->at, n);
    from->at += n;
    return n;
}

// Not to be copied: the reader points into the source and the block.
struct BytesReader {
    BytesSource source;
    std::vector<char> block;
    PlaylistReader reader;

    explicit BytesReader(const std::string &bytes, bool utf8 = false, size_t capacity = 0)
    {
        source.bytes = bytes;
        if (capacity == 0)
            capacity = bytes.size() + 1;
        block.assign(capacity + k_textSlack, '\0');
        startReading(&reader, readBytes, &source, block.data(), capacity);
        reader.utf8 = utf8;
    }
    BytesReader(const BytesReader &) = delete;
    BytesReader &operator=(const BytesReader &) = delete;

    // The record's text, as the writer takes it from the block.
    std::string fileNameOf(const PlaylistItem &item) const
    {
        return std::string(block.data() + item.fileName, item.fileNameSize);
    }
    std::string titleOf(const PlaylistItem &item) const
    {
        return std::string(block.data() + item.title, item.titleSize);
    }
};

#endif
