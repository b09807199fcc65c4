#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "message_texts.h"
#include "read_entries.h"
#include "run_state.h"

namespace {

using namespace std::string_literals;

// Empty lines enough to carry what follows them past the first chunk.
std::string pastTheFirstChunk()
{
    std::string lines;
    while (lines.size() <= k_readChunkChars)
        lines += "\r\n";
    return lines;
}

struct ReadEntriesCase {
    const char *name;
    std::string body; // after the header
    uint32_t count;
    size_t failAt; // from the start of the body; npos: never
    const char *message; // "" when every entry is read
};

// The whole export as the run reads it, the block sized as the run sizes
// it, each read handing out a few bytes or all it may.
TEST(ReadEntries, WhatTheRunIsTold)
{
    const std::string header = "#EXTM3U\r\n";
    const std::string blank = pastTheFirstChunk();
    const size_t never = std::string::npos;
    const uint32_t many = (uint32_t)(k_readChunkChars / 3 + 100);
    std::string manyEntries;
    for (uint32_t i = 0; i < many; ++i)
        manyEntries += "x\r\n";
    const ReadEntriesCase cases[] = {
        {"every entry, then nothing", "#EXTINF:5,T\r\na\r\nb\r\n", 2, never, ""},
        {"every entry, then empty lines", "a\r\nb\r\n" + blank, 2, never, ""},
        {"fewer entries than the count", "a\r\n", 2, never, texts::endOfFile},
        {"an entry more", "a\r\nb\r\n", 1, never, texts::moreItems},
        {"an entry more, far past the last", "a\r\n" + blank + "b\r\n", 1, never,
         texts::moreItems},
        {"an entry more that starts with a NUL", "a\r\n\0b\r\n"s, 1, never,
         texts::moreItems},
        {"cut inside the last line", "a\r\nb", 2, never, texts::incomplete},
        {"a location too long", std::string(260, 'p') + "\r\n", 1, never, texts::entryTooLong},
        {"fails at once", "a\r\n", 1, 0, texts::notRead},
        {"fails inside the entries", manyEntries, many, k_readChunkChars + 10, texts::notRead},
        // What follows the last entry decides whether the run may go on: a
        // failure there is the run's, never a file that simply ended.
        {"fails past the last entry", "a\r\n" + blank + "b\r\n", 1, blank.size() / 2,
         texts::notRead},
        {"fails among the empty lines after the last entry", "a\r\n" + blank + blank, 1, blank.size() / 2,
         texts::notRead},
        {"fails right after the last byte", "a\r\n" + blank, 1, 3 + blank.size(), texts::notRead},
    };
    for (const ReadEntriesCase &c : cases) {
        for (size_t piece : {(size_t)7, (size_t)-1}) {
            const std::string file = header + c.body;
            uint64_t limit = playlistTextLimit(c.count, false);
            BytesReader r(file, false, (size_t)(file.size() < limit ? file.size() : limit) + 1);
            r.source.piece = piece;
            if (c.failAt != never)
                r.source.failAt = header.size() + c.failAt;
            std::vector<PlaylistItem> items(c.count);
            startRunState(c.count);
            RunProgress bar;
            startProgress(&bar, nullptr);
            const char *message = readEntries(&r.reader, items.data(), &bar);
            EXPECT_STREQ(message ? message : "", c.message) << c.name << ", pieces of " << piece;
        }
    }
}

} // namespace
