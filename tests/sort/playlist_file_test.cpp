#include <gtest/gtest.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>

#include "playlist_file.h"

namespace {

// A file holding the given bytes, read back from the start. Binary on every
// platform, so these cases see the same bytes in both builds.
FILE *fileWith(const std::string &bytes)
{
    FILE *file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    return file;
}

std::string describe(const PlaylistItem &item)
{
    return std::to_string(item.length) + "|" + item.title + "|" + item.fileName + "|" +
           (item.hasInfoLine ? "info" : "bare");
}

// Reads count entries after the header; each item as "length|title|file|info",
// joined by newlines, or the failure that stopped the reading.
std::string readEntries(const std::string &body, int count)
{
    FILE *file = fileWith("#EXTM3U\n" + body);
    static PlaylistReader reader;
    startReading(&reader, file);
    std::string out;
    ReadResult result = skipPlaylistHeader(&reader);
    for (int i = 0; i < count && result == k_readOk; ++i) {
        PlaylistItem item;
        memset(&item, 0x55, sizeof item);
        result = readPlaylistEntry(&reader, &item);
        if (result == k_readOk)
            out += (out.empty() ? "" : "\n") + describe(item);
    }
    fclose(file);
    if (result == k_readEndOfFile)
        return "end of file";
    if (result == k_readTooLong)
        return "too long";
    return out;
}

std::string emptyEntries(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "-1|||bare\n";
    return out;
}

struct ReadCase {
    const char *name;
    std::string body;
    int count;
    std::string expected;
};

TEST(PlaylistRead, Entries)
{
    const std::string title300(300, 't');
    const std::string path259(259, 'p');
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
        // Only the line end is cut: a CR that is not part of one is text.
        {"a CR alone does not end a line", "a\rb\nc\n", 2, "-1||a\rb|bare\n-1||c|bare"},
        {"CR inside an info line", "#EXTINF:7,x\ry\r\nloc\r\n", 1, "7|x\ry|loc|info"},
        {"CR before a CR LF end", "a\r\r\nb\n", 2, "-1||a\r|bare\n-1||b|bare"},
        {"CR at the very end", "a\r", 1, "-1||a\r|bare"},
        // The file is read in chunks of 16384: after the 8 characters of the
        // header and the empty lines, a chunk ends inside the info line, or
        // between its CR and its LF.
        {"a line across two chunks", std::string(16370, '\n') + "#EXTINF:8,T\r\nlocation\r\n", 16371,
         emptyEntries(16370) + "8|T|location|info"},
        {"CR LF across two chunks", std::string(16364, '\n') + "#EXTINF:8,T\r\nlocation\r\n", 16365,
         emptyEntries(16364) + "8|T|location|info"},
        {"long title is cut", "#EXTINF:1," + title300 + "\nx\n", 1, "1|" + title300.substr(0, 255) + "|x|info"},
        {"longest location", path259 + "\n", 1, "-1||" + path259 + "|bare"},
        {"location too long", path259 + "p\n", 1, "too long"},
        {"info line too long", "#EXTINF:1," + std::string(1013, 't') + "\nx\n", 1, "too long"},
        {"info line just fits", "#EXTINF:1," + std::string(1012, 't') + "\nx\n", 1,
         "1|" + std::string(255, 't') + "|x|info"},
        {"just fits with CR LF", "#EXTINF:1," + std::string(1012, 't') + "\r\nx\r\n", 1,
         "1|" + std::string(255, 't') + "|x|info"},
        {"too long without a line end", "#EXTINF:1," + std::string(1013, 't'), 1, "too long"},
        {"a NUL ends the text", std::string("a\0b\n#EXTINF:5,T\0U\nx\0y\n", 22), 2, "-1||a|bare\n5|T|x|info"},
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

TEST(PlaylistRead, HeaderIsSkippedWhateverItHolds)
{
    static PlaylistReader reader;
    const char *headers[] = {"", "\n", "#EXTM3U\r\n", "a.mp3\n", "#EXTINF:1,T\n"};
    for (const char *header : headers) {
        FILE *file = fileWith(std::string(header) + "next\n");
        startReading(&reader, file);
        EXPECT_EQ(skipPlaylistHeader(&reader), k_readOk) << header;
        fclose(file);
    }
    FILE *file = fileWith(std::string(1100, 'h') + "\nx\n");
    startReading(&reader, file);
    EXPECT_EQ(skipPlaylistHeader(&reader), k_readTooLong);
    fclose(file);
}

TEST(PlaylistRead, OnlyEmptyLinesMayFollowTheLastEntry)
{
    const struct {
        std::string rest;
        bool empty;
    } cases[] = {{"", true},         {"\n\r\n\n", true},   {"\nb\n", false},
                 {" \n", false},     {"\n\nlast", false},   {"\n\x1A" "b\n", true},
                 {"\r\n\r\n", true}, {"\r\r\n", false}, {std::string(1100, '\r') + "\n", false}};
    static PlaylistReader reader;
    for (const auto &c : cases) {
        FILE *file = fileWith(c.rest);
        startReading(&reader, file);
        EXPECT_EQ(onlyEmptyLinesLeft(&reader), c.empty) << c.rest;
        fclose(file);
    }
}

std::string written(const PlaylistItem *items, int count)
{
    FILE *file = tmpfile();
    EXPECT_TRUE(writePlaylistHeader(file));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(writePlaylistItem(file, &items[i]));
    long size = ftell(file);
    rewind(file);
    std::string bytes(size, '\0');
    EXPECT_EQ(fread(&bytes[0], 1, size, file), (size_t)size);
    fclose(file);
    return bytes;
}

TEST(PlaylistWrite, InfoLinesOnlyWhereTheyWereRead)
{
    PlaylistItem items[4] = {};
    strcpy(items[0].fileName, "C:\\Music\\a.mp3");
    strcpy(items[0].title, "Artist - Song, Live");
    items[0].length = 305;
    items[0].hasInfoLine = 1;
    strcpy(items[1].fileName, "http://radio/stream");
    items[1].length = -1;
    items[1].hasInfoLine = 0;
    strcpy(items[2].fileName, "b.mp3");
    items[2].length = INT32_MIN;
    items[2].hasInfoLine = 1;
    strcpy(items[3].fileName, "");
    items[3].length = 0;
    items[3].hasInfoLine = 1;
    EXPECT_EQ(written(items, 4), "#EXTM3U\r\n"
                                 "#EXTINF:305,Artist - Song, Live\r\nC:\\Music\\a.mp3\r\n"
                                 "http://radio/stream\r\n"
                                 "#EXTINF:-2147483648,\r\nb.mp3\r\n"
                                 "#EXTINF:0,\r\n\r\n");
}

TEST(PlaylistWrite, FullRecordsFit)
{
    PlaylistItem item = {};
    memset(item.fileName, 'p', k_pathChars - 1);
    memset(item.title, 't', k_titleChars - 1);
    item.length = INT32_MIN;
    item.hasInfoLine = 1;
    EXPECT_EQ(written(&item, 1), "#EXTM3U\r\n#EXTINF:-2147483648," + std::string(255, 't') + "\r\n" +
                                     std::string(259, 'p') + "\r\n");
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
    FILE *file = fileWith(text);
    static PlaylistReader reader;
    startReading(&reader, file);
    PlaylistItem items[7];
    ASSERT_EQ(skipPlaylistHeader(&reader), k_readOk);
    for (PlaylistItem &item : items)
        ASSERT_EQ(readPlaylistEntry(&reader, &item), k_readOk);
    EXPECT_TRUE(onlyEmptyLinesLeft(&reader));
    fclose(file);
    EXPECT_EQ(written(items, 7), text);
}

} // namespace

namespace {

// The title of one entry read from a winamp.m3u8 (UTF-8) or a winamp.m3u.
std::string titleRead(const std::string &title, bool utf8)
{
    FILE *file = fileWith("#EXTM3U\n#EXTINF:1," + title + "\nx\n");
    static PlaylistReader reader;
    startReading(&reader, file);
    reader.utf8Titles = utf8;
    PlaylistItem item;
    std::string read = skipPlaylistHeader(&reader) == k_readOk && readPlaylistEntry(&reader, &item) == k_readOk
                           ? item.title
                           : "(failed)";
    fclose(file);
    return read;
}

TEST(PlaylistRead, Utf8TitlesAreCutAtACharacterBoundary)
{
    const std::string sun = "\xE6\x97\xA5";           // 3 bytes
    const std::string face = "\xF0\x9F\x98\x80";      // 4 bytes
    const std::string alpha = "\xCE\xB1";             // 2 bytes
    struct Case {
        const char *name;
        std::string title;
        std::string utf8; // as read from a winamp.m3u8
    } cases[] = {
        {"fits whole", std::string(252, 'a') + sun, std::string(252, 'a') + sun},
        {"cut after the first of 3 bytes", std::string(254, 'a') + sun + "z", std::string(254, 'a')},
        {"cut after the second of 3 bytes", std::string(253, 'a') + sun, std::string(253, 'a')},
        {"cut inside 4 bytes", std::string(253, 'a') + face, std::string(253, 'a')},
        {"cut after the third of 4 bytes", std::string(252, 'a') + face, std::string(252, 'a')},
        {"cut inside 2 bytes", std::string(254, 'a') + alpha, std::string(254, 'a')},
        {"cut right after a character", std::string(252, 'a') + sun + "zz", std::string(252, 'a') + sun},
        // Not UTF-8: passes as it is, cut at 255 bytes.
        {"stray continuation bytes", std::string(253, 'a') + "\x80\x80\x80", std::string(253, 'a') + "\x80\x80"},
        {"lead byte not continued", std::string(254, 'a') + "\xE6" "bc", std::string(254, 'a') + "\xE6"},
        {"overlong run of continuations", std::string(250, 'a') + "\xE6\x80\x80\x80\x80\x80\x80",
         std::string(250, 'a') + "\xE6\x80\x80\x80\x80"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(titleRead(c.title, true), c.utf8) << c.name;
        EXPECT_EQ(titleRead(c.title, false), c.title.substr(0, 255)) << c.name << " (8-bit text)";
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
        FILE *file = fileWith("#EXTM3U\r\n" + c.body);
        static PlaylistReader reader;
        startReading(&reader, file);
        PlaylistItem item;
        ReadResult result = skipPlaylistHeader(&reader);
        for (int i = 0; i < c.count && result == k_readOk; ++i)
            result = readPlaylistEntry(&reader, &item);
        fclose(file);
        EXPECT_EQ(result, k_readOk) << c.body;
        EXPECT_EQ(reader.lineEnded, c.lineEnded) << c.body;
    }
}

// A file that hands out its bytes a few at a time, as a system call may,
// and then fails to read on where failAt says (npos: never).
struct TroubledFile {
    std::string bytes;
    size_t failAt;
    size_t at = 0;
};

size_t readTroubled(void *source, char *to, size_t size)
{
    TroubledFile *file = static_cast<TroubledFile *>(source);
    if (file->at >= file->failAt)
        return k_readBlockFailed;
    size_t n = std::min({size, (size_t)7, file->bytes.size() - file->at, file->failAt - file->at});
    memcpy(to, file->bytes.data() + file->at, n);
    file->at += n;
    return n;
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
        TroubledFile file = {bytes, c.failAt};
        static PlaylistReader reader;
        startReading(&reader, readTroubled, &file);
        ReadResult result = skipPlaylistHeader(&reader);
        EXPECT_EQ(result, c.headerRead ? k_readOk : k_readFailed) << c.name;
        size_t read = 0;
        PlaylistItem item;
        while (result == k_readOk && read < entries && (result = readPlaylistEntry(&reader, &item)) == k_readOk)
            ++read;
        if (c.allEntriesRead) {
            EXPECT_EQ(read, entries) << c.name;
            EXPECT_TRUE(onlyEmptyLinesLeft(&reader)) << c.name;
            EXPECT_FALSE(reader.failed) << c.name;
        } else {
            // Never taken for the end of the file.
            EXPECT_EQ(result, k_readFailed) << c.name;
            EXPECT_LT(read, entries) << c.name;
            EXPECT_TRUE(reader.failed) << c.name;
            EXPECT_TRUE(onlyEmptyLinesLeft(&reader)) << c.name << ": the check for more stops there too";
        }
    }
}

} // namespace
