// The stand-in host's own reading and writing of extended M3U files.
#include <gtest/gtest.h>

#include "test_files.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "playlist.h"

namespace {

// The host ends every line it writes in CR LF, as the player does.
std::string written(const std::string &text)
{
    std::string out;
    // Test texts are spelled with bare "\n", and each becomes "\r\n" here: "a\n" gives "a\r\n". A
    // text that already holds "\r\n" would come out as "\r\r\n", so pass plain line feeds.
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// What one entry must hold after reading. The strings are borrowed pointers, so whatever they
// point to has to outlive the comparison; a temporary std::string would dangle.
struct Expected {
    const char *location;
    const char *title;
    int32_t length;
    int hasInfoLine;
};

// googletest builds a new fixture for each test, so tests start with an empty list. Within a test
// the list carries over from one load to the next.
class HostPlaylistTest : public ::testing::Test {
protected:
    // The empty braces zero the struct, so keepsFields and utf8Text are off until a test sets
    // them, and titles and locations are cut by bytes.
    HostPlaylist list = {};
    std::string path = tempPath("host_playlist_in.m3u");
    std::string outPath = tempPath("host_playlist_out.m3u");

    void TearDown() override
    {
        playlistFree(&list);
        // The results of both removes are ignored, because many tests never write the output file
        // and removing a missing file just fails.
        remove(path.c_str());
        remove(outPath.c_str());
    }

    // Goes through a real file and appends to the list, so a test that wants only the new entries
    // calls playlistClear first. The ASSERT macros return from this helper alone; the calling test
    // runs on after a failure.
    void load(const std::string &bytes)
    {
        ASSERT_TRUE(writeFileBytes(path, bytes));
        ASSERT_TRUE(playlistAppendFile(&list, path.c_str()));
    }

    void expectEntries(const std::vector<Expected> &expected)
    {
        // A wrong count has to end the helper here, since the loop indexes list.entries by the
        // expected size and could otherwise read past the entries that exist.
        ASSERT_EQ(list.count, expected.size());
        for (size_t i = 0; i < expected.size(); i++) {
            SCOPED_TRACE("entry " + std::to_string(i));
            EXPECT_STREQ(list.entries[i].location, expected[i].location);
            EXPECT_STREQ(list.entries[i].title, expected[i].title);
            EXPECT_EQ(list.entries[i].length, expected[i].length);
            // The flag tells apart two entries that both have length -1: "#EXTINF:-1,Stream" gives
            // 1, a bare location gives 0.
            EXPECT_EQ(list.entries[i].hasInfoLine, expected[i].hasInfoLine);
        }
    }
};

struct ReadCase {
    const char *name;
    std::string text;
    std::vector<Expected> entries;
};

TEST_F(HostPlaylistTest, ReadsEntriesAsAPlayerDoes)
{
    // 300 is above both limits, 255 bytes for a title and 259 for a location. The cut strings are
    // named variables because Expected stores just their c_str() pointers, which must stay valid
    // through the loop below.
    const std::string longTitle(300, 't'), longLocation(300, 'l');
    const std::string cutTitle = longTitle.substr(0, 255), cutLocation = longLocation.substr(0, 259);
    // The texts reach the file as they stand, so most cases read bare line feeds and one reads CR
    // LF. A length beyond 32 bits is clamped to the nearest end: 99999999999 becomes 2147483647.
    // Text that is no number gives -1, the same as an unknown length.
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"header only", "#EXTM3U\n", {}},
        {"info line and location", "#EXTM3U\n#EXTINF:305,Artist - Title\nC:\\a.mp3\n",
         {{"C:\\a.mp3", "Artist - Title", 305, 1}}},
        {"only the first comma separates", "#EXTINF:305,A, B, C\na.mp3\n", {{"a.mp3", "A, B, C", 305, 1}}},
        {"no info line", "#EXTM3U\na.mp3\nb.mp3\n", {{"a.mp3", "", -1, 0}, {"b.mp3", "", -1, 0}}},
        {"unknown length", "#EXTINF:-1,Stream\nhttp://radio/x\n", {{"http://radio/x", "Stream", -1, 1}}},
        {"empty title", "#EXTINF:7,\na.mp3\n", {{"a.mp3", "", 7, 1}}},
        {"no comma", "#EXTINF:42\na.mp3\n", {{"a.mp3", "", 42, 1}}},
        {"length not a number", "#EXTINF:abc,T\na.mp3\n", {{"a.mp3", "T", -1, 1}}},
        {"length out of range", "#EXTINF:99999999999,T\na.mp3\n#EXTINF:-99999999999,U\nb.mp3\n",
         {{"a.mp3", "T", INT32_MAX, 1}, {"b.mp3", "U", INT32_MIN, 1}}},
        {"CR LF line ends", "#EXTM3U\r\n#EXTINF:10,T\r\na.mp3\r\nb.mp3\r\n",
         {{"a.mp3", "T", 10, 1}, {"b.mp3", "", -1, 0}}},
        {"no line end at the end", "a.mp3\nb.mp3", {{"a.mp3", "", -1, 0}, {"b.mp3", "", -1, 0}}},
        {"blank lines and other tags are skipped", "#EXTM3U\n\n#EXTVLCOPT:x\n#EXTINF:5,T\n\n#PLAYLIST:p\na.mp3\n\n",
         {{"a.mp3", "T", 5, 1}}},
        {"a second info line replaces the first", "#EXTINF:5,First\n#EXTINF:6,Second\na.mp3\n",
         {{"a.mp3", "Second", 6, 1}}},
        {"an info line at the end describes nothing", "a.mp3\n#EXTINF:5,T\n", {{"a.mp3", "", -1, 0}}},
        {"lower-case tag is a comment", "#extinf:5,T\na.mp3\n", {{"a.mp3", "", -1, 0}}},
        {"long title and location are cut", "#EXTINF:1," + longTitle + "\n" + longLocation + "\nb.mp3\n",
         {{cutLocation.c_str(), cutTitle.c_str(), 1, 1}, {"b.mp3", "", -1, 0}}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading appends, so without this the count would include the entries of the earlier
        // cases.
        playlistClear(&list);
        load(c.text);
        expectEntries(c.entries);
    }
}

TEST_F(HostPlaylistTest, ALineLongerThanTheReadBufferIsOneEntry)
{
    // The info line is 10 + 10000 bytes and the location 10000. What exceeds an entry's limit must
    // be dropped up to the line end; if the rest were taken for a new line, the count would be
    // above 2.
    const std::string huge(10000, 'x');
    load("#EXTINF:3," + huge + "\n" + huge + "\nb.mp3\n");
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(strlen(list.entries[0].title), 255u);
    EXPECT_EQ(strlen(list.entries[0].location), 259u);
    EXPECT_STREQ(list.entries[1].location, "b.mp3");
}

TEST_F(HostPlaylistTest, AppendingKeepsWhatIsThereAndGrows)
{
    load("#EXTINF:1,One\none.mp3\n");
    std::string many;
    // The lengths, titles and locations all carry the number i, so a misplaced entry shows. With
    // one entry already loaded, f0 lands at index 1 and T999 at index 1000, the last of 1001.
    for (int i = 0; i < 1000; i++)
        many += "#EXTINF:" + std::to_string(i) + ",T" + std::to_string(i) + "\nf" + std::to_string(i) + "\n";
    load(many);
    ASSERT_EQ(list.count, 1001u);
    EXPECT_STREQ(list.entries[0].location, "one.mp3");
    EXPECT_STREQ(list.entries[1].location, "f0");
    EXPECT_STREQ(list.entries[1000].title, "T999");
    EXPECT_EQ(list.entries[1000].length, 999);
}

TEST_F(HostPlaylistTest, AMissingFileIsRefusedAndChangesNothing)
{
    load("a.mp3\n");
    EXPECT_FALSE(playlistAppendFile(&list, tempPath("host_playlist_does-not-exist.m3u").c_str()));
    EXPECT_EQ(list.count, 1u);
}

TEST_F(HostPlaylistTest, WritesHeaderInfoLinesOnlyWhereLoadedAndLocations)
{
    const HostEntry entries[] = {
        {"C:\\a, b.mp3", "Artist, with, commas", 305, 1, "", 0},
        {"plain.mp3", "", -1, 0, "", 0},
        {"http://radio/x", "Stream", -1, 1, "", 0},
        {"empty-title.mp3", "", 0, 1, "", 0},
        {"http://radio/news", "News", -1, 1, " group-title=\"News\"", 0},
    };
    for (const HostEntry &e : entries)
        ASSERT_TRUE(playlistAppend(&list, &e));
    ASSERT_TRUE(playlistWriteFile(&list, outPath.c_str()));
    EXPECT_EQ(readFileBytes(outPath), written("#EXTM3U\n#EXTINF:305,Artist, with, commas\nC:\\a, b.mp3\n"
                                              "plain.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n"
                                              "#EXTINF:0,\nempty-title.mp3\n"
                                              "#EXTINF:-1 group-title=\"News\",News\nhttp://radio/news\n"));
}

// A stream's fields ride between the length's digits and the first comma;
// a list that keeps them keeps those bytes, and only where both are there.
TEST_F(HostPlaylistTest, AListThatKeepsFieldsKeepsWhatLiesBetweenTheLengthAndTheComma)
{
    const struct {
        const char *line;
        int32_t length;
        const char *fields, *title;
    } cases[] = {
        {"#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" group-title=\"News\",Radio One", -1,
         " tvg-logo=\"http://example.net/logo.png\" group-title=\"News\"", "Radio One"},
        {"#EXTINF:305,Artist, Title", 305, "", "Artist, Title"},
        {"#EXTINF:12abc,T", 12, "abc", "T"},
        {"#EXTINF:7 a=\"x\"", 7, "", ""},              // no comma: no title, no fields
        {"#EXTINF:abc,T", -1, "", "T"},                // no digits: an unknown length alone
        {"#EXTINF:5 k=\"\xD0\x96\",\xCE\xB1", 5, " k=\"\xD0\x96\"", "\xCE\xB1"},
    };
    // Both passes read the same lines and expect the same length and title; the setting may change
    // nothing but the fields.
    for (int keeps = 0; keeps <= 1; keeps++) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.line) + (keeps ? ", kept" : ", not kept"));
            playlistFree(&list);
            // Set after the free and before the load, because the setting acts while the lines are
            // parsed.
            list.keepsFields = keeps;
            list.utf8Text = 1;
            load(std::string(c.line) + "\r\na.mp3\r\n");
            ASSERT_EQ(list.count, 1u);
            EXPECT_EQ(list.entries[0].length, c.length);
            EXPECT_STREQ(list.entries[0].fields, keeps ? c.fields : "");
            EXPECT_STREQ(list.entries[0].title, c.title);
        }
    }
    // A second info line's fields replace the first's, none too.
    playlistFree(&list);
    list.keepsFields = 1;
    // The second info line has a comma right after -1, so its fields are empty. A leftover a="1"
    // would mean the first line's fields had leaked into the entry.
    load("#EXTINF:-1 a=\"1\",First\n#EXTINF:-1,Second\na.mp3\n");
    ASSERT_EQ(list.count, 1u);
    EXPECT_STREQ(list.entries[0].fields, "");
}

TEST_F(HostPlaylistTest, AMarkAtTheStartIsSkippedOnlyWhenAsked)
{
    const std::string marked = "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:5,T\r\na.mp3\r\n";
    // The first member is the conversion, none here; the second asks for the mark to be skipped.
    const FileReading skipping = {NULL, 1, NULL}, notSkipping = {NULL, 0, NULL};
    ASSERT_TRUE(writeFileBytes(path, marked));
    EXPECT_TRUE(fileBeginsWithMark(path.c_str()));
    ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &skipping));
    ASSERT_EQ(list.count, 1u);
    EXPECT_STREQ(list.entries[0].location, "a.mp3");
    // Not skipped, the mark and the header are a location of their own.
    playlistClear(&list);
    ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &notSkipping));
    // With the mark in front, the first line no longer begins with '#', so it counts as a location
    // rather than a tag. The info line after it still belongs to a.mp3, which makes two entries.
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.entries[0].location, "\xEF\xBB\xBF#EXTM3U");
    // A mark after the start is text.
    ASSERT_TRUE(writeFileBytes(path, "#EXTM3U\r\n\xEF\xBB\xBF" "a.mp3\r\n"));
    EXPECT_FALSE(fileBeginsWithMark(path.c_str()));
    playlistClear(&list);
    ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &skipping));
    ASSERT_EQ(list.count, 1u);
    // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
    // escape before it. Before '#' no split is needed.
    EXPECT_STREQ(list.entries[0].location, "\xEF\xBB\xBF" "a.mp3");
    // Files shorter than the three-byte mark, one empty and one with its first two bytes: a
    // partial match must not count.
    for (const char *shortFile : {"", "\xEF\xBB"}) {
        ASSERT_TRUE(writeFileBytes(path, shortFile));
        EXPECT_FALSE(fileBeginsWithMark(path.c_str())) << shortFile;
    }
}

TEST_F(HostPlaylistTest, AnEmptyPlaylistIsWrittenAsItsHeader)
{
    ASSERT_TRUE(playlistWriteFile(&list, outPath.c_str()));
    EXPECT_EQ(readFileBytes(outPath), written("#EXTM3U\n"));
}

TEST_F(HostPlaylistTest, WrittenFilesReadBackToTheSameBytes)
{
    // Each text is already in the form the writer produces, header first and a comma in every info
    // line, or the bytes could not match. The two extreme lengths are the ends of int32_t and must
    // survive unclamped.
    const char *texts[] = {
        "#EXTM3U\n",
        "#EXTM3U\na.mp3\nb.mp3\n",
        "#EXTM3U\n#EXTINF:305,A, B, C\na.mp3\nno-info.mp3\n#EXTINF:-1,Stream\nhttp://x\n",
        "#EXTM3U\n#EXTINF:-1,\na.mp3\n#EXTINF:0,Zero\nb.mp3\n",
        "#EXTM3U\n#EXTINF:2147483647,Max\na.mp3\n#EXTINF:-2147483648,Min\nb.mp3\n",
        "#EXTM3U\n#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" group-title=\"News\",Radio One\nhttp://x\n",
    };
    // Needed for the last text, whose fields would otherwise be dropped on reading. Set once, as
    // playlistClear in the loop empties the list but leaves this setting on.
    list.keepsFields = 1;
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        playlistClear(&list);
        load(written(text));
        ASSERT_TRUE(playlistWriteFile(&list, outPath.c_str()));
        EXPECT_EQ(readFileBytes(outPath), written(text));
    }
}

TEST(HostFormatLength, MinutesAndTwoDigitSecondsOrBlank)
{
    // Minutes are never folded into hours, so 3600 is "60:00". The largest length is 35791394 * 60
    // + 7 = 2147483647. Any negative length, not just -1, gives an empty string.
    const struct {
        int32_t seconds;
        const char *shown;
    } cases[] = {{0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {605, "10:05"}, {3600, "60:00"},
                 {-1, ""}, {-300, ""}, {INT32_MAX, "35791394:07"}};
    for (const auto &c : cases) {
        // The longest result, "35791394:07", takes 11 characters and a terminator, so 16 is
        // enough.
        char shown[16];
        formatLength(c.seconds, shown);
        EXPECT_STREQ(shown, c.shown) << c.seconds;
    }
}

} // namespace
