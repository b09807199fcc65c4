#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "playlist_file.h"
#include "entry_limit_cases.h"
#include "title_cut_cases.h"

namespace {

using namespace std::string_literals;

std::string describe(const BytesReader &r, const PlaylistItem &item)
{
    return std::to_string(item.length) + "|" + r.titleOf(item) + "|" + r.fileNameOf(item) + "|" +
           (item.hasInfoLine ? "info" : "bare");
}

// Reads count entries after the header; each item as "length|title|file|info",
// joined by newlines, or the failure that stopped the reading. Only the
// last entry when lastOnly is set.
std::string readEntries(const std::string &body, size_t count, bool utf8 = false, bool lastOnly = false)
{
    BytesReader r("#EXTM3U\n" + body, utf8);
    std::string out;
    ReadResult result = skipPlaylistHeader(&r.reader);
    for (size_t i = 0; i < count && result == k_readOk; ++i) {
        PlaylistItem item;
        memset(&item, 0x55, sizeof item);
        result = readPlaylistEntry(&r.reader, &item);
        if (result == k_readOk && (!lastOnly || i + 1 == count))
            out += (out.empty() ? "" : "\n") + describe(r, item);
    }
    if (result == k_readEndOfFile)
        return "end of file";
    if (result == k_readTooLong)
        return "too long";
    return out;
}

std::string repeated(const std::string &text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Location lines that fill exactly size bytes of the body, and how many.
std::string fillerLines(size_t size, size_t *lines)
{
    std::string out;
    *lines = 0;
    while (out.size() < size) {
        size_t line = std::min<size_t>(200, size - out.size());
        out += std::string(line - 1, 'f') + "\n";
        ++*lines;
    }
    return out;
}

struct ReadCase {
    const char *name;
    std::string body;
    size_t count;
    std::string expected;
};

TEST(PlaylistRead, Entries)
{
    const std::string title300(300, 't');
    const ReadCase cases[] = {
        {"commas in the title", "#EXTINF:305,Artist, Song, Live\na.mp3\n", 1, "305|Artist, Song, Live|a.mp3|info"},
        {"negative length", "#EXTINF:-1,Stream\nhttp://radio/\n", 1, "-1|Stream|http://radio/|info"},
        {"length not a number", "#EXTINF:abc,T\nx\n", 1, "0|T|x|info"},
        {"digits then text", "#EXTINF:12abc,T\nx\n", 1, "12|T|x|info"},
        {"white space and sign", "#EXTINF: +7,T\nx\n", 1, "7|T|x|info"},
        {"no comma", "#EXTINF:42\nx\n", 1, "42||x|info"},
        {"tag alone", "#EXTINF\nx\n", 1, "0||x|info"},
        {"tag and colon", "#EXTINF:\nx\n", 1, "0||x|info"},
        {"comma right after the tag, digits", "#EXTINF,77 Song\nx\n", 1, "77|77 Song|x|info"},
        {"comma right after the tag, text", "#EXTINF,Song\nx\n", 1, "0|Song|x|info"},
        {"any character after the tag", "#EXTINF=15,T\nx\n", 1, "15|T|x|info"},
        {"above the 32-bit range", "#EXTINF:99999999999,T\nx\n", 1, "2147483647|T|x|info"},
        {"below the 32-bit range", "#EXTINF:-99999999999,T\nx\n", 1, "-2147483648|T|x|info"},
        {"32-bit limits", "#EXTINF:2147483647,a\nx\n#EXTINF:-2147483648,b\ny\n", 2,
         "2147483647|a|x|info\n-2147483648|b|y|info"},
        {"no info line", "a.mp3\n", 1, "-1||a.mp3|bare"},
        {"empty location line", "\n", 1, "-1|||bare"},
        {"other tag is an entry", "#EXTVLCOPT:x\n#EXTINF:3,T\nb\n", 2, "-1||#EXTVLCOPT:x|bare\n3|T|b|info"},
        {"lower-case tag is a location", "#extinf:5,T\nx\n", 1, "-1||#extinf:5,T|bare"},
        {"two info lines in a row", "#EXTINF:1,a\n#EXTINF:2,b\nloc\n", 2, "1|a|#EXTINF:2,b|info\n-1||loc|bare"},
        {"CR LF ends", "#EXTINF:9,T\r\nx\r\ny\r\n", 2, "9|T|x|info\n-1||y|bare"},
        {"no line end at the end", "#EXTINF:9,T\nx", 1, "9|T|x|info"},
        {"Ctrl-Z ends the file", "a\n\x1A" "b\n", 2, "end of file"},
        {"Ctrl-Z inside a line", "#EXTINF:4,T\nab\x1A" "cd\n", 1, "4|T|ab|info"},
        {"Ctrl-Z after a NUL", std::string("a\0b\x1A" "c\nd\n", 8), 2, "end of file"},
        // Only the line end is cut: a CR that is not part of one is text.
        {"a CR alone does not end a line", "a\rb\nc\n", 2, "-1||a\rb|bare\n-1||c|bare"},
        {"CR inside an info line", "#EXTINF:7,x\ry\r\nloc\r\n", 1, "7|x\ry|loc|info"},
        {"CR before a CR LF end", "a\r\r\nb\n", 2, "-1||a\r|bare\n-1||b|bare"},
        {"CR at the very end", "a\r", 1, "-1||a\r|bare"},
        {"long title is cut", "#EXTINF:1," + title300 + "\nx\n", 1, "1|" + title300.substr(0, 255) + "|x|info"},
        // The bounds themselves are the shared rows of entry_limit_cases.h.
        {"just fits with CR LF", "#EXTINF:1," + std::string(1012, 't') + "\r\nx\r\n", 1,
         "1|" + std::string(255, 't') + "|x|info"},
        {"too long without a line end", "#EXTINF:1," + std::string(1013, 't'), 1, "too long"},
        // A NUL is text like any other byte: only LF and Ctrl-Z end a line.
        {"a NUL is text", "C:\\a\0b.mp3\n#EXTINF:5,T\0U\nx\0y\n"s, 2, "-1||C:\\a\0b.mp3|bare\n5|T\0U|x\0y|info"s},
        {"a NUL in the number", "#EXTINF:1\0" "2,T\nx\n"s, 1, "1|T|x|info"},
        {"a line of a NUL alone is an entry", "\0\nb\n"s, 2, "-1||\0|bare\n-1||b|bare"s},
        {"a NUL at the end of the file", "a\0"s, 1, "-1||a\0|bare"s},
        {"NULs count towards the location's limit", std::string(259, '\0') + "\n", 1,
         "-1||" + std::string(259, '\0') + "|bare"},
        {"a location of 260 NULs is too long", std::string(260, '\0') + "\n", 1, "too long"},
        {"a NUL does not make a long line short", "a" + std::string(1, '\0') + std::string(1021, 'z') + "\nx\n", 1,
         "too long"},
        {"no entries", "", 1, "end of file"},
        {"fewer entries than asked", "a\nb\n", 3, "end of file"},
        {"info line last", "a\n#EXTINF:5,T\n", 2, "end of file"},
        {"lines after the count are not read", "a\nb\n" + std::string(2000, 'z') + "\n", 2,
         "-1||a|bare\n-1||b|bare"},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(readEntries(c.body, c.count), c.expected) << c.name;
}

TEST(PlaylistRead, LinesAcrossChunkEnds)
{
    // The file comes in chunks of k_readChunkChars; the header's 8 bytes
    // and the filler put the chunk's end where each case needs it. The entry
    // that crosses it is read whole, and so is the one after it, or the end
    // of the file is found where the file ends.
    const std::string entry = "#EXTINF:8,T\r\nlocation\r\n";
    const struct {
        const char *name;
        size_t beforeChunkEnd; // bytes of the entry in the first chunk
    } cases[] = {
        {"inside the info line", 4},
        {"between CR and LF", 12},
        {"right after the info line", 13},
        {"inside the location", 16},
        {"right after the entry", 23},
    };
    for (const auto &c : cases) {
        size_t lines;
        std::string body = fillerLines(k_readChunkChars - 8 - c.beforeChunkEnd, &lines) + entry;
        EXPECT_EQ(readEntries(body, lines + 1, false, true), "8|T|location|info") << c.name;
        EXPECT_EQ(readEntries(body, lines + 2, false, true), "end of file") << c.name;
        EXPECT_EQ(readEntries(body + "#EXTINF:9,U\r\nnext\r\n", lines + 2, false, true), "9|U|next|info") << c.name;
    }
}

TEST(PlaylistRead, Utf8LimitsCountCharacters)
{
    const std::string cyrillic = "\xD0\x96"; // 2 bytes
    const std::string kanji = "\xE6\x97\xA5"; // 3 bytes
    const std::string face = "\xF0\x9F\x98\x80"; // 4 bytes
    // Not one character each: a stray continuation byte, an overlong form
    // (2 bytes), a surrogate (3) and a code point past U+10FFFF (4).
    const std::string allInvalid = "\x80" "\xC0\xAF" "\xED\xA0\x80" "\xF4\x90\x80\x80";
    struct Case {
        const char *name;
        std::string body;
        std::string utf8; // read from a winamp.m3u8
        std::string ansi; // read from a winamp.m3u
    } cases[] = {
        {"259 two-byte characters", repeated(cyrillic, 259) + "\n", "-1||" + repeated(cyrillic, 259) + "|bare", "too long"},
        {"260 two-byte characters", repeated(cyrillic, 260) + "\n", "too long", "too long"},
        {"259 three-byte characters", repeated(kanji, 259) + "\n", "-1||" + repeated(kanji, 259) + "|bare", "too long"},
        {"260 three-byte characters", repeated(kanji, 260) + "\n", "too long", "too long"},
        // The player counts UTF-16 units: two for a four-byte character.
        {"129 four-byte characters and a byte: 259 units", repeated(face, 129) + "a\n",
         "-1||" + repeated(face, 129) + "a|bare", "too long"},
        {"130 four-byte characters: 260 units", repeated(face, 130) + "\n", "too long", "too long"},
        {"259 invalid bytes", repeated("\xFF", 259) + "\n", "-1||" + repeated("\xFF", 259) + "|bare",
         "-1||" + repeated("\xFF", 259) + "|bare"},
        {"260 invalid bytes", repeated("\xFF", 260) + "\n", "too long", "too long"},
        {"invalid sequences count a character a byte", std::string(250, 'a') + allInvalid + "\n", "too long",
         "too long"},
        {"invalid sequences just fit", std::string(249, 'a') + allInvalid + "\n",
         "-1||" + std::string(249, 'a') + allInvalid + "|bare", "-1||" + std::string(249, 'a') + allInvalid + "|bare"},
        // A line's limit is in bytes: 2045 of a winamp.m3u8.
        {"a line of 2044 bytes", "#EXTINF:1," + repeated(kanji, 678) + "\nx\n",
         "1|" + repeated(kanji, 255) + "|x|info", "too long"},
        {"a line of 2047 bytes", "#EXTINF:1," + repeated(kanji, 679) + "\nx\n", "too long", "too long"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readEntries(c.body, 1, true), c.utf8) << c.name;
        EXPECT_EQ(readEntries(c.body, 1, false), c.ansi) << c.name << " (8-bit text)";
    }
}

// The rows are shared with the end-to-end tests: entry_limit_cases.h.
TEST(PlaylistRead, EntriesAsLongAsThePlayersLoadKeepsThem)
{
    for (const EntryLimitCase &c : k_entryLimitCases) {
        BytesReader r("#EXTM3U\r\n" + c.lines, c.utf8);
        PlaylistItem item;
        ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk) << c.name;
        EXPECT_EQ(readPlaylistEntry(&r.reader, &item), c.kept ? k_readOk : k_readTooLong) << c.name;
        size_t locationAt = c.lines.find("\r\n") + 2;
        if (c.kept)
            EXPECT_EQ(r.fileNameOf(item), c.lines.substr(locationAt, c.lines.size() - 2 - locationAt)) << c.name;
    }
}

TEST(PlaylistRead, HeaderIsSkippedWhateverItHolds)
{
    const char *headers[] = {"", "\n", "#EXTM3U\r\n", "a.mp3\n", "#EXTINF:1,T\n"};
    for (const char *header : headers) {
        BytesReader r(std::string(header) + "next\n");
        EXPECT_EQ(skipPlaylistHeader(&r.reader), k_readOk) << header;
    }
    BytesReader r(std::string(1100, 'h') + "\nx\n");
    EXPECT_EQ(skipPlaylistHeader(&r.reader), k_readTooLong);
}

TEST(PlaylistRead, OnlyEmptyLinesMayFollowTheLastEntry)
{
    const struct {
        std::string rest;
        bool empty;
    } cases[] = {{"", true},         {"\n\r\n\n", true},   {"\nb\n", false},
                 {" \n", false},     {"\n\nlast", false},   {"\n\x1A" "b\n", true},
                 {"\r\n\r\n", true}, {"\r\r\n", false}, {std::string(1100, '\r') + "\n", false},
                 {"\0x\n"s, false}, {"\n\0\n"s, false}, {"\n\0"s, false},
                 {std::string(1, '\0') + std::string(1100, 'x') + "\n", false}};
    for (const auto &c : cases) {
        BytesReader r(c.rest);
        EXPECT_EQ(onlyEmptyLinesLeft(&r.reader), c.empty) << c.rest.substr(0, 20);
    }
}

TEST(PlaylistRead, TheBlockHoldsNoMoreThanTheEntriesCanFill)
{
    // The run gives the block room for what count entries can fill; what
    // the file holds beyond is read through a window, whatever its size.
    const std::string entries = "#EXTM3U\r\n#EXTINF:5,T\r\na\r\nb\r\n";
    const std::string blank(300000, '\n');
    std::string pairs;
    for (int i = 0; i < 100000; ++i)
        pairs += "\r\n";
    // The window's first refill then ends between a CR and its LF.
    const std::string toTheLimit((size_t)playlistTextLimit(2, false) + 1 - entries.size() + 1, '\n');
    const struct {
        const char *name;
        std::string rest;
        bool utf8;
        bool empty;
    } cases[] = {
        {"empty lines far past the limit", blank, false, true},
        {"a last line of CRs alone", std::string(150000, '\r'), false, false},
        {"CR LF pairs", pairs, true, true},
        {"CR LF pairs after the block's last LF", toTheLimit + pairs, false, true},
        {"an entry far past the limit", blank + "c\r\n" + blank, false, false},
        {"a Ctrl-Z before it", blank + "\x1A" "c\r\n", true, true},
        {"a long line across the window", blank + std::string(1, '\0') + std::string(9000, 'x') + "\n", false, false},
    };
    for (const auto &c : cases) {
        for (size_t piece : {(size_t)7, (size_t)-1}) {
            size_t room = (size_t)playlistTextLimit(2, c.utf8) + 1;
            BytesReader r(entries + c.rest, c.utf8, room);
            r.source.piece = piece;
            PlaylistItem item;
            ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
            ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk) << c.name;
            ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk) << c.name;
            EXPECT_EQ(r.fileNameOf(item), "b");
            EXPECT_EQ(onlyEmptyLinesLeft(&r.reader), c.empty) << c.name;
            // The records' text stays where it was read, whatever came after,
            // and the reader keeps no window that was the call's own.
            EXPECT_EQ(r.fileNameOf(item), "b") << c.name;
            EXPECT_EQ(r.reader.text, r.block.data()) << c.name;
        }
    }
    // Within the entries themselves a block that is full means a line
    // longer than any the player writes: the block holds all they can fill.
    BytesReader r("#EXTM3U\r\n" + std::string(900, 'a') + "\r\n", false, 600);
    PlaylistItem item;
    ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
    EXPECT_EQ(readPlaylistEntry(&r.reader, &item), k_readTooLong);
}

// The rows are shared with the end-to-end tests: title_cut_cases.h. Each
// title is read from a winamp.m3u8 and as 8-bit text.
TEST(PlaylistRead, Utf8TitlesAreCutAfter255Characters)
{
    for (const TitleCutCase &c : k_titleCutCases) {
        const std::string line = "#EXTINF:1," + c.title + "\nx\n";
        EXPECT_EQ(readEntries(line, 1, true), "1|" + c.title.substr(0, c.utf8BytesKept) + "|x|info") << c.name;
        bool fits = c.title.size() < 1013;
        EXPECT_EQ(readEntries(line, 1, false), fits ? "1|" + c.title.substr(0, 255) + "|x|info" : "too long")
            << c.name << " (8-bit text)";
    }
}

TEST(PlaylistRead, TellsWhetherTheLastEntryEndedItsLine)
{
    const struct {
        std::string body;
        int count;
        bool lineEnded;
    } cases[] = {
        {"a\n", 1, true},
        {"a\r\n", 1, true},
        {"a", 1, false},
        {"a\r", 1, false},
        {"a\x1A", 1, false},
        {"a\n\x1A", 1, true},
        {"#EXTINF:1,T\nx\r\n", 1, true},
        {"#EXTINF:1,T\nhttp://radio/stre", 1, false},
        {"a\nb", 1, true}, // the entry asked for is whole; what follows is not its business
    };
    for (const auto &c : cases) {
        BytesReader r("#EXTM3U\r\n" + c.body);
        PlaylistItem item;
        ReadResult result = skipPlaylistHeader(&r.reader);
        for (int i = 0; i < c.count && result == k_readOk; ++i)
            result = readPlaylistEntry(&r.reader, &item);
        EXPECT_EQ(result, k_readOk) << c.body;
        EXPECT_EQ(r.reader.lineEnded, c.lineEnded) << c.body;
    }
}

TEST(PlaylistRead, AFileThatCannotBeReadIsAFailureNotAnEnd)
{
    // Longer than one chunk, so that a failure can come after entries were
    // read; a chunk is read whole or not at all.
    const size_t entries = k_readChunkChars / 3 + 100;
    std::string bytes = "#EXTM3U\r\n";
    for (size_t i = 0; i < entries; ++i)
        bytes += "x\r\n";
    const struct {
        const char *name;
        size_t failAt;
        bool headerRead;
        bool allEntriesRead;
    } cases[] = {
        {"never fails", std::string::npos, true, true},
        {"fails at once", 0, false, false},
        {"fails in the second chunk", k_readChunkChars + 10, true, false},
        {"fails after the last byte, before its end is seen", bytes.size(), true, false},
    };
    for (const auto &c : cases) {
        BytesReader r(bytes);
        r.source.failAt = c.failAt;
        r.source.piece = 7;
        ReadResult result = skipPlaylistHeader(&r.reader);
        EXPECT_EQ(result, c.headerRead ? k_readOk : k_readFailed) << c.name;
        size_t read = 0;
        PlaylistItem item;
        while (result == k_readOk && read < entries && (result = readPlaylistEntry(&r.reader, &item)) == k_readOk)
            ++read;
        if (c.allEntriesRead) {
            EXPECT_EQ(read, entries) << c.name;
            EXPECT_TRUE(onlyEmptyLinesLeft(&r.reader)) << c.name;
            EXPECT_FALSE(r.reader.failed) << c.name;
        } else {
            // Never taken for the end of the file.
            EXPECT_EQ(result, k_readFailed) << c.name;
            EXPECT_LT(read, entries) << c.name;
            EXPECT_TRUE(r.reader.failed) << c.name;
            EXPECT_TRUE(onlyEmptyLinesLeft(&r.reader)) << c.name << ": the check for more stops there too";
        }
    }
}

TEST(PlaylistRead, TheTextLimitCoversTheLongestEntries)
{
    // A header and count entries of the longest lines the player's load
    // reads whole (2045 bytes of a winamp.m3u8, 1022 of a winamp.m3u; a
    // location of 259 bytes in the latter) fit within the limit and are
    // read whole.
    for (bool utf8 : {false, true}) {
        auto longest = [utf8](std::string line) {
            line.resize(utf8 ? 2045 : 1022, 'h');
            return line + "\r\n";
        };
        const std::string location = utf8 ? k_kanjiUrl : std::string(259, '\0');
        std::string file = longest("");
        for (int i = 0; i < 3; ++i)
            file += longest("#EXTINF:1,") + location + "\r\n";
        EXPECT_LE(file.size(), playlistTextLimit(3, utf8)) << utf8;
        BytesReader r(file, utf8, (size_t)playlistTextLimit(3, utf8) + 1);
        PlaylistItem item;
        ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk) << utf8 << " " << i;
        EXPECT_TRUE(onlyEmptyLinesLeft(&r.reader));
    }
}

} // namespace
