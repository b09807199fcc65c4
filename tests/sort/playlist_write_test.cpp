// Writing the entries back in the player's own form, from the records the
// reader made.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "entry_limit_cases.h"
#include "playlist_file.h"

namespace {

// Checks the bytes the playlist writer produces, both from records filled in by hand and from
// records the reader has just made out of a file's text. A record holds offsets and lengths, not
// text, so it has to be formatted against the same block it was made for. The round-trip tests
// skip the header first, then read entries in file order, then format them and compare with the
// file. Two further tests format the largest entries into a block of exactly k_itemTextChars to
// show that they fit.
std::string repeated(const std::string &text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Builds the whole file in memory: the header, then each item in array order. The offsets in items
// count from text, so both must come from the same block.
std::string written(const char *text, const PlaylistItem *items, size_t count, bool byteOrderMark = false)
{
    std::vector<char> block(k_itemTextChars);
    // One block serves the header and each item in turn, so its contents are copied into out
    // before the next call overwrites them.
    std::string out(block.data(), formatPlaylistHeader(block.data(), byteOrderMark));
    for (size_t i = 0; i < count; ++i)
        out.append(block.data(), formatPlaylistItem(block.data(), &items[i], text));
    return out;
}

// Text as the run's block holds it, with the room the writer's copies need.
std::vector<char> textBlock(const std::string &text)
{
    std::vector<char> block(text.begin(), text.end());
    // The added room comes after the text, so offsets into the text stay as they were.
    block.resize(text.size() + k_textSlack);
    return block;
}

TEST(PlaylistWrite, InfoLinesOnlyWhereTheyWereRead)
{
    std::vector<char> text = textBlock("C:\\Music\\a.mp3|Artist - Song, Live|http://radio/stream|b.mp3");
    PlaylistItem items[4] = {};
    // The location starts at 0 and is 14 bytes long; the title starts at 15, past the separator,
    // and is 19 long. The 1 asks for an info line, and 305 is the number in it.
    items[0] = {0, 15, 14, 19, 1, 0, 305};
    // With 0 in the fifth field no info line comes out, so the -1 appears nowhere in the expected
    // text.
    items[1] = {35, 0, 19, 0, 0, 0, -1};
    items[2] = {55, 0, 5, 0, 1, 0, INT32_MIN};
    // Both texts are empty, yet the info line and the empty location line are still written.
    items[3] = {0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(written(text.data(), items, 4), "#EXTM3U\r\n"
                                    "#EXTINF:305,Artist - Song, Live\r\nC:\\Music\\a.mp3\r\n"
                                    "http://radio/stream\r\n"
                                    "#EXTINF:-2147483648,\r\nb.mp3\r\n"
                                    "#EXTINF:0,\r\n\r\n");
}

TEST(PlaylistWrite, FullRecordsFit)
{
    // The longest title in four-byte characters, the longest location line,
    // the longest number, and the sixteen-byte copies' overshoot.
    const std::string title = repeated(k_face, 255), path = k_kanjiUrl;
    std::vector<char> text = textBlock(title + path);
    // The title lies first in the block, so its size is also the offset of the path. INT32_MIN has
    // the most characters a 32-bit number can take, eleven with its sign.
    PlaylistItem item = {(uint32_t)title.size(), 0, (uint16_t)path.size(), (uint16_t)title.size(), 1, 0, INT32_MIN};
    std::vector<char> block(k_itemTextChars, 'z');
    char *end = formatPlaylistItem(block.data(), &item, text.data());
    // A sixteen-byte copy whose first byte is the last one needed runs 15 bytes past the end, and
    // those must lie inside the block too.
    EXPECT_LE(end - block.data() + 15, (ptrdiff_t)k_itemTextChars);
    EXPECT_EQ(std::string(block.data(), end), "#EXTINF:-2147483648," + title + "\r\n" + path + "\r\n");
}

TEST(PlaylistWrite, WhatIsReadIsWrittenBackAsItWas)
{
    const std::string text = "#EXTM3U\r\n"
                             "#EXTINF:305,Artist, Song\r\na.mp3\r\n"
                             "bare.ogg\r\n"
                             "#EXTINF:-1,\r\nhttp://radio/\r\n"
                             "#EXTVLCOPT:network-caching=1000\r\n"
                             "\r\n"
                             "#EXTINF:0,Zero\r\nz.flac\r\n"
                             "#EXTINF:12,Lone\rCR\r\nodd\rname.mp3\r\r\n";
    for (bool utf8 : {false, true}) {
        BytesReader r(text, utf8);
        // Seven entries, because the #EXTVLCOPT line and the empty line each count as a location
        // of their own.
        PlaylistItem items[7];
        ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
        for (PlaylistItem &item : items)
            ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk);
        EXPECT_TRUE(onlyEmptyLinesLeft(&r.reader));
        // The lone CRs must come back as text: in the last name only the CR directly before the LF
        // belongs to the line end.
        EXPECT_EQ(written(r.block.data(), items, 7), text);
    }
}

TEST(PlaylistWrite, TheMarkAndTheInfoLinesAsThePlayerWroteThem)
{
    // The mark stays where the file had it and is never added; an info line
    // whose comma follows "#EXTINF:" keeps the text before its comma as it
    // was (the number and a stream's fields), and is sorted by the number.
    const std::string mark = "\xEF\xBB\xBF";
    const std::string fields = "-1 tvg-logo=\"http://example.net/logo.png\" group-title=\"News\"";
    const std::string cyrillic = "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8";
    const struct {
        const char *name;
        std::string file;
        // An expected text is given just where the output differs, as when another header becomes
        // #EXTM3U or a title of 300 characters is cut to 255.
        std::string written; // empty: the file as it was
        int32_t length;
    } cases[] = {
        {"the mark before the header", mark + "#EXTM3U\r\n#EXTINF:5,T\r\na\r\n", "", 5},
        {"the mark before another header", mark + "#M3U\r\na\r\n", mark + "#EXTM3U\r\na\r\n", k_unknownLength},
        {"no mark, none added", "#EXTM3U\r\n#EXTINF:5,T\r\na\r\n", "", 5},
        {"the mark's bytes further on are text", "#EXTM3U\r\n#EXTINF:5," + mark + "T\r\n" + mark + "a\r\n", "", 5},
        {"the mark's first two bytes only", "\xEF\xBB#EXTM3U\r\na\r\n", "#EXTM3U\r\na\r\n", k_unknownLength},
        {"a stream's fields", "#EXTM3U\r\n#EXTINF:" + fields + ",Radio One\r\nhttp://radio/\r\n", "", -1},
        {"fields in UTF-8", "#EXTM3U\r\n#EXTINF:-1 group-title=\"" + cyrillic + "\"," + cyrillic + "\r\nh\r\n", "", -1},
        {"a comma inside a field", "#EXTM3U\r\n#EXTINF:7 group-title=\"A,B\",T\r\nx\r\n", "", 7},
        {"a leading zero", "#EXTM3U\r\n#EXTINF:0123,T\r\nx\r\n", "", 123},
        {"a leading space", "#EXTM3U\r\n#EXTINF: 12,T\r\nx\r\n", "", 12},
        {"a plus sign", "#EXTM3U\r\n#EXTINF:+12,T\r\nx\r\n", "", 12},
        {"nothing before the comma", "#EXTM3U\r\n#EXTINF:,T\r\nx\r\n", "", 0},
        {"a number past the 32-bit range", "#EXTM3U\r\n#EXTINF:99999999999,T\r\nx\r\n", "", INT32_MAX},
        {"a CR inside the fields", "#EXTM3U\r\n#EXTINF:1 a\rb,T\r\nx\r\n", "", 1},
        {"LF line ends", "#EXTM3U\n#EXTINF:-1 x=\"y\",T\nx\n", "#EXTM3U\r\n#EXTINF:-1 x=\"y\",T\r\nx\r\n", -1},
        {"the title still cut", "#EXTM3U\r\n#EXTINF:3 x=\"y\"," + std::string(300, 't') + "\r\nx\r\n",
         "#EXTM3U\r\n#EXTINF:3 x=\"y\"," + std::string(255, 't') + "\r\nx\r\n", 3},
        // Written as before: the number alone.
        {"the comma right after the tag", "#EXTM3U\r\n#EXTINF,9 T\r\nx\r\n", "#EXTM3U\r\n#EXTINF:9,9 T\r\nx\r\n", 9},
        {"no colon after the tag", "#EXTM3U\r\n#EXTINF 12 x,T\r\nx\r\n", "#EXTM3U\r\n#EXTINF:12,T\r\nx\r\n", 12},
        {"no comma", "#EXTM3U\r\n#EXTINF:12 x\r\nx\r\n", "#EXTM3U\r\n#EXTINF:12,\r\nx\r\n", 12},
        {"the tag alone", "#EXTM3U\r\n#EXTINF\r\nx\r\n", "#EXTM3U\r\n#EXTINF:0,\r\nx\r\n", 0},
    };
    for (const auto &c : cases) {
        // The same bytes must come back whether the reader takes them as UTF-8 or as 8-bit text.
        for (bool utf8 : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (utf8 ? "" : " (8-bit text)"));
            BytesReader r(c.file, utf8);
            PlaylistItem item;
            ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
            ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk);
            EXPECT_TRUE(onlyEmptyLinesLeft(&r.reader));
            // The number is checked apart from the text, since the two can differ: 99999999999 is
            // held as INT32_MAX while its digits are written back unchanged.
            EXPECT_EQ(item.length, c.length);
            EXPECT_EQ(written(r.block.data(), &item, 1, r.reader.byteOrderMark), c.written.empty() ? c.file : c.written);
        }
    }
}

TEST(PlaylistWrite, TheLongestKeptInfoLineFits)
{
    // An info line of 2045 bytes, nearly all of it four-byte characters
    // before the comma, and a location line as long; and the sixteen-byte
    // copies' overshoot.
    std::string info = "#EXTINF:1" + repeated(k_face, 508) + "xx,t";
    ASSERT_EQ(info.size(), 2045u);
    const std::string location = k_kanjiUrl;
    BytesReader r("#EXTM3U\r\n" + info + "\r\n" + location + "\r\n", true);
    PlaylistItem item;
    ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
    ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk);
    std::vector<char> block(k_itemTextChars, 'z');
    char *end = formatPlaylistItem(block.data(), &item, r.block.data());
    EXPECT_LE(end - block.data() + 15, (ptrdiff_t)k_itemTextChars);
    // No header is expected here, as the item is formatted directly and not through written.
    EXPECT_EQ(std::string(block.data(), end), info + "\r\n" + location + "\r\n");
}

} // namespace
