// The host's playlist text beyond plain bytes: cuts that respect UTF-8
// characters, the forms a file is written in, conversions on the way in and
// out, and the current entry the playlist keeps.
#include <gtest/gtest.h>

#include "test_files.h"

#include <stdio.h>
#include <string.h>
#include <string>

#include "playlist.h"

namespace {

// Stand-ins for the host's code page conversions: visible, and of another length.
void upperCase(const char *from, char *to, size_t toSize)
{
    size_t n = 0;
    // Stops one short of toSize to leave room for the terminator, so toSize must be at least 1.
    // Only a to z change: the tag "#EXTINF:" passes through intact and is still recognised after
    // conversion.
    for (; from[n] && n + 1 < toSize; n++)
        to[n] = (char)(from[n] >= 'a' && from[n] <= 'z' ? from[n] - 'a' + 'A' : from[n]);
    to[n] = '\0';
}

void doubled(const char *from, char *to, size_t toSize)
{
    size_t n = 0;
    // Writes a pair only if the terminator still fits behind it. With toSize 4, one pair is
    // written and the loop ends at n = 2, since 2 + 2 is not below 4; a pair is never halved.
    for (; *from && n + 2 < toSize; from++) {
        to[n++] = *from;
        to[n++] = *from;
    }
    to[n] = '\0';
}

const char k_cyrillic[] = "\xD0\x9F\xD1\x80\xD0\xB8"; // "При": three characters, six bytes
const char k_emoji[] = "\xF0\x9F\x8E\xB5";             // one character, four bytes

TEST(HostCutLength, CountsCharactersInUtf8AndNeverSplitsOne)
{
    // Whichever limit is reached first decides, and the result is in bytes even where the
    // character limit applied. Three two-byte characters with a byte limit of 5 keep 4, because
    // the third would end at 6. For "a" and a four-byte character, a limit of 4 bytes keeps just
    // the "a", as both need 5.
    const struct {
        const char *name;
        std::string text;
        size_t limitChars, limitBytes;
        bool utf8;
        size_t kept;
    } cases[] = {
        {"bytes: the character limit", "abcdef", 4, 100, false, 4},
        {"bytes: the byte limit", "abcdef", 100, 3, false, 3},
        {"bytes: shorter than both", "ab", 4, 4, false, 2},
        {"bytes cut through a character", k_cyrillic, 3, 100, false, 3},
        {"utf8: whole characters", k_cyrillic, 3, 100, true, 6},
        {"utf8: two of three characters", k_cyrillic, 2, 100, true, 4},
        {"utf8: the byte limit falls inside a character", k_cyrillic, 100, 5, true, 4},
        {"utf8: a four-byte character fits or not", std::string("a") + k_emoji, 100, 4, true, 1},
        {"utf8: a four-byte character counts once", std::string("a") + k_emoji + "b", 2, 100, true, 5},
        {"utf8: ASCII as bytes", "abcdef", 4, 100, true, 4},
        {"utf8: empty", "", 4, 4, true, 0},
        {"utf8: zero characters", k_cyrillic, 0, 100, true, 0},
        // A byte that starts no well-formed sequence is a character alone.
        {"utf8: stray continuation bytes", "\x80\xBF" "ab", 3, 100, true, 3},
        {"utf8: an overlong form", "\xC0\xAF" "a", 2, 100, true, 2},
        {"utf8: an overlong three-byte form", "\xE0\x80\xAF", 1, 100, true, 1},
        {"utf8: a surrogate", "\xED\xA0\x80", 2, 100, true, 2},
        {"utf8: above U+10FFFF", "\xF4\x90\x80\x80", 1, 100, true, 1},
        {"utf8: the highest character", "\xF4\x8F\xBF\xBF" "a", 1, 100, true, 4},
        {"utf8: a sequence broken by ASCII", "\xE6\x97" "a", 2, 100, true, 2},
        {"utf8: a sequence cut short by the end", "a\xE6\x97", 3, 100, true, 3},
        {"utf8: a byte no sequence starts with", "\xFF\xF5" "a", 2, 100, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The size is passed along with the data, so a sequence cut short by the end must be
        // judged by that size.
        EXPECT_EQ(cutLength(c.text.data(), c.text.size(), c.limitChars, c.limitBytes, c.utf8), c.kept);
    }
}

class HostTextTest : public ::testing::Test {
protected:
    HostPlaylist list = {};
    std::string path = tempPath("host_text_in.m3u");

    void TearDown() override
    {
        playlistFree(&list);
        remove(path.c_str());
    }

    // The conversion is optional, and a mark at the start is not skipped. Settings such as
    // utf8Text are read from the list during the append, so set them before calling.
    void load(const std::string &bytes, TextConversion convert = NULL)
    {
        ASSERT_TRUE(writeFileBytes(path, bytes));
        const FileReading reading = {convert, 0, NULL};
        ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &reading));
    }

    std::string formatted(const FileForm *form)
    {
        size_t size = 0;
        char *bytes = playlistFormat(&list, form, &size);
        // The returned buffer belongs to the caller and is released with free, which accepts NULL.
        // Its length comes from size, not from a terminator. On NULL the placeholder text makes
        // the comparison fail with a readable message.
        std::string text = bytes ? std::string(bytes, size) : "(no memory)";
        free(bytes);
        return text;
    }
};

TEST_F(HostTextTest, FormsOfTheWrittenFile)
{
    load("#EXTINF:5,Title\r\na.mp3\r\nb.mp3\r\n");
    // The first four members of the form are the conversion, bare line feeds, no last line end,
    // and the mark; the last two stay 0. All cases format the one loaded list. The mark case comes
    // after the upper-case one and still expects "Title", so formatting must not alter the
    // entries.
    const struct {
        const char *name;
        FileForm form;
        const char *bytes;
    } cases[] = {
        {"usual", {NULL, 0, 0, 0, 0, 0}, "#EXTM3U\r\n#EXTINF:5,Title\r\na.mp3\r\nb.mp3\r\n"},
        {"line feeds only", {NULL, 1, 0, 0, 0, 0}, "#EXTM3U\n#EXTINF:5,Title\na.mp3\nb.mp3\n"},
        {"no last line end", {NULL, 0, 1, 0, 0, 0}, "#EXTM3U\r\n#EXTINF:5,Title\r\na.mp3\r\nb.mp3"},
        {"converted titles and locations, never the tags", {upperCase, 0, 0, 0, 0, 0},
         "#EXTM3U\r\n#EXTINF:5,TITLE\r\nA.MP3\r\nB.MP3\r\n"},
        {"the byte order mark first", {NULL, 0, 0, 1, 0, 0}, "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:5,Title\r\na.mp3\r\nb.mp3\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatted(&c.form), c.bytes);
    }
    playlistClear(&list);
    // In an empty list the header is itself the last line, so it is the one that loses its line
    // end.
    FileForm noLastLineEnd = {NULL, 0, 1, 0, 0, 0};
    EXPECT_EQ(formatted(&noLastLineEnd), "#EXTM3U");
}

TEST_F(HostTextTest, ReadingConvertsEachLineBeforeItIsParsedAndCut)
{
    // Doubled, "#EXTINF:" is no longer the tag but a comment: the
    // conversion comes first.
    load("#EXTINF:5,ab\r\nc.mp3\r\n", doubled);
    ASSERT_EQ(list.count, 1u);
    // The doubled info line still starts with '#', so it is passed over, and the location is left
    // without a title or length.
    EXPECT_STREQ(list.entries[0].location, "cc..mmpp33");
    EXPECT_EQ(list.entries[0].hasInfoLine, 0);

    playlistClear(&list);
    load("#EXTINF:5,ab\r\nc.mp3\r\n", upperCase);
    ASSERT_EQ(list.count, 1u);
    EXPECT_STREQ(list.entries[0].title, "AB");
    EXPECT_STREQ(list.entries[0].location, "C.MP3");
}

TEST_F(HostTextTest, AUtf8PlaylistCutsTitlesAndLocationsAtCharacters)
{
    std::string title, location;
    // 300 characters exceed both limits, so both strings are cut.
    for (int i = 0; i < 300; i++) {
        title += "\xC3\xA9"; // two bytes each
        location += k_emoji; // four bytes each
    }
    const std::string file = "#EXTINF:1," + title + "\r\n" + location + "\r\n";
    list.utf8Text = 1;
    load(file);
    ASSERT_EQ(list.count, 1u);
    // The limits count characters here, so a title may take 255 * 2 = 510 bytes and a location 259
    // * 4 = 1036, far more than the same limits allow in bytes.
    EXPECT_EQ(std::string(list.entries[0].title), title.substr(0, 255 * 2));
    EXPECT_EQ(std::string(list.entries[0].location), location.substr(0, 259 * 4));

    // A player of bytes cuts bytes, whatever they were.
    playlistClear(&list);
    // Must change before the load, as the cut is made while reading. At 255 bytes the title ends
    // in the middle of a character: 127 whole ones and one byte more.
    list.utf8Text = 0;
    load(file);
    EXPECT_EQ(strlen(list.entries[0].title), 255u);
    EXPECT_EQ(strlen(list.entries[0].location), 259u);

    // Long entries keep what the storage holds, whole characters only.
    playlistClear(&list);
    list.utf8Text = 1;
    list.longEntries = 1;
    std::string longTitle;
    for (int i = 0; i < 1500; i++)
        longTitle += k_cyrillic; // 9000 bytes, more than a line
    load("#EXTINF:1,a" + longTitle + "\r\nb.mp3\r\n");
    size_t kept = strlen(list.entries[0].title);
    EXPECT_LE(kept, 4095u);
    // The title is one "a" followed by two-byte characters, so a clean cut leaves an odd length:
    // 4095 would pass, 4094 would mean half a character at the end.
    EXPECT_EQ((kept - 1) % 2, 0u) << "a character was split";
}

TEST_F(HostTextTest, ClearingLeavesNoCurrentEntryAndAppendingKeepsIt)
{
    EXPECT_EQ(list.current, 0u);
    load("a.mp3\r\nb.mp3\r\nc.mp3\r\n");
    // An index, here of the third entry. Appending adds behind it, so it still names the same
    // entry; clearing has to reset it, or it would point past the end of an empty list.
    list.current = 2;
    load("d.mp3\r\n");
    EXPECT_EQ(list.current, 2u);
    playlistClear(&list);
    EXPECT_EQ(list.current, 0u);
    EXPECT_EQ(list.count, 0u);
}

} // namespace
