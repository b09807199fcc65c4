// What the Unicode players keep of what they load, at each bound: a line
// read in pieces, a location kept, placed in the file's folder or dropped,
// a title cut; and what their export writes of a longer entry.
#include <gtest/gtest.h>

#include "test_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "locations.h"
#include "playlist.h"

namespace {

const std::string k_sun = "\xE6\x97\xA5";        // three bytes, one unit
const std::string k_note = "\xF0\x9F\x8E\xB5";   // four bytes, two units
const char k_folder[] = "C:\\Lists";             // the loaded file's, nine units with its backslash

std::string repeated(const std::string &text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; i++)
        out += text;
    return out;
}

// A URL of exactly that many units.
std::string url(size_t units)
{
    return "https://radio.example/" + std::string(units - 22, 'u');
}

const char *limitsName(EntryLimits limits)
{
    return limits == k_currentPlayerLimits ? "5.9" : "5.66";
}

class HostLimitsTest : public ::testing::Test {
protected:
    HostPlaylist list = {};
    std::string path = tempPath("host_limits.m3u8");

    void TearDown() override
    {
        playlistFree(&list);
        remove(path.c_str());
    }

    // Read as UTF-8, under the player's limits, from k_folder.
    void load(EntryLimits limits, const std::string &bytes)
    {
        playlistFree(&list);
        list.utf8Text = 1;
        list.limits = limits;
        ASSERT_TRUE(writeFileBytes(path, bytes));
        const FileReading reading = {NULL, 0, k_folder};
        ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &reading));
    }

    std::vector<std::string> locations() const
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < list.count; i++)
            out.push_back(list.entries[i].location);
        return out;
    }
};

const EntryLimits k_bothPlayers[] = {k_unicodePlayerLimits, k_currentPlayerLimits};

// The rule is the same on both players: a stream's or a root's location up
// to 1039 units, anything else joined with the folder within 259 units, or
// the entry is dropped, the entries around it kept.
TEST_F(HostLimitsTest, ALocationIsKeptPlacedInTheFolderOrDropped)
{
    const std::string local259 = "C:\\" + std::string(254, 'a') + k_note;
    const std::string local260 = "C:\\" + std::string(255, 'a') + k_note;
    const struct {
        const char *name;
        std::string location;
        const char *kept; // NULL: dropped; "=": as written
    } cases[] = {
        {"a URL of 1038 units", url(1038), "="},
        {"a URL of 1039 units", url(1039), "="},
        {"a URL of 1040 units is cut", url(1040), nullptr},
        {"a drive's root", "D:\\", "="},
        {"a local path of 259 units, a four-byte character last", local259, "="},
        {"a local path of 260 units, a four-byte character last", local260, nullptr},
        {"259 units of three-byte characters", "C:\\" + repeated(k_sun, 256), "="},
        {"260 units of three-byte characters", "C:\\" + repeated(k_sun, 257), nullptr},
        {"a relative location lands in the folder", "a.mp3", "C:\\Lists\\a.mp3"},
        {"one that begins with a backslash on its drive", "\\Music\\a.mp3", "C:\\Music\\a.mp3"},
        {"dots resolved", "..\\Music\\.\\Album\\..\\a.mp3", "C:\\Music\\a.mp3"},
        {"never above the root", "..\\..\\..\\a.mp3", "C:\\a.mp3"},
        {"a path on a server", "\\\\server\\share\\x\\..\\a.mp3", "\\\\server\\share\\a.mp3"},
        {"relative, 259 units once joined", std::string(250, 'r'), "="},
        {"relative, 260 units once joined", std::string(251, 'r'), nullptr},
        {"relative, 260 units that dots bring back to 259", std::string(249, 'r') + "\\.", "="},
    };
    for (EntryLimits limits : k_bothPlayers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(limitsName(limits)) + ": " + c.name);
            load(limits, "#EXTM3U\r\nC:\\before.mp3\r\n#EXTINF:5,T\r\n" + c.location + "\r\nhttp://after\r\n");
            std::vector<std::string> expected = {"C:\\before.mp3"};
            if (c.kept && std::string(c.kept) == "=") {
                const bool relative = c.location[0] == 'r';
                std::string joined = relative ? std::string(k_folder) + "\\" + c.location : c.location;
                if (joined.size() > 2 && joined.compare(joined.size() - 2, 2, "\\.") == 0)
                    joined.resize(joined.size() - 1);
                expected.push_back(joined);
            } else if (c.kept) {
                expected.push_back(c.kept);
            } else if (c.location.find("://") != std::string::npos) {
                expected.push_back(c.location.substr(0, c.location.size() - 1));
            }
            expected.push_back("http://after");
            EXPECT_EQ(locations(), expected);
            EXPECT_EQ(list.count, expected.size()) << "the count is of the entries kept";
        }
    }
}

// The player keeps 1039 units of its UTF-16: a four-byte character across
// the limit leaves its high surrogate, which the host's UTF-8 holds as the
// system converts it, U+FFFD.
TEST(HostPlaceLocation, AFourByteCharacterAcrossTheLimitOfAKeptURLLeavesItsFirstHalf)
{
    char out[k_locationChars];
    const std::string location = url(1037) + k_note; // 1039 units
    ASSERT_TRUE(placeLocation(location.c_str(), k_folder, out, sizeof out));
    EXPECT_EQ(std::string(out), location);
    const std::string longer = url(1038) + k_note; // 1040: the note does not fit
    ASSERT_TRUE(placeLocation(longer.c_str(), k_folder, out, sizeof out));
    EXPECT_EQ(std::string(out), url(1038) + k_replacementCharacter);
}

// A line is read 2046 units (5.9) or bytes (5.66) at a time; the rest of a
// longer one is the next line: here a location of its own, joined with the
// folder, or dropped when that is too long.
TEST_F(HostLimitsTest, ALineIsReadInPiecesAndTheRestIsTheNextLine)
{
    const struct {
        const char *name;
        EntryLimits limits;
        std::string line;
        std::vector<std::string> rest; // the locations its other pieces leave
    } cases[] = {
        {"2045 units", k_currentPlayerLimits, url(2045), {}},
        {"2046 units", k_currentPlayerLimits, url(2046), {}},
        {"2047 units", k_currentPlayerLimits, url(2046) + "z", {"C:\\Lists\\z"}},
        {"three pieces, the middle one too long a path", k_currentPlayerLimits, url(4092) + "yyyzzz",
         {"C:\\Lists\\yyyzzz"}},
        {"a four-byte character across unit 2046", k_currentPlayerLimits, url(2045) + k_note,
         {"C:\\Lists\\" + k_note}},
        {"three-byte characters count a unit each", k_currentPlayerLimits, url(22) + repeated(k_sun, 2024), {}},
        {"2045 bytes", k_unicodePlayerLimits, url(2045), {}},
        {"2046 bytes", k_unicodePlayerLimits, url(2046), {}},
        {"2047 bytes", k_unicodePlayerLimits, url(2046) + "z", {"C:\\Lists\\z"}},
        {"three-byte characters count three bytes each", k_unicodePlayerLimits,
         url(23) + repeated(k_sun, 674) + "zz", {"C:\\Lists\\z"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(limitsName(c.limits)) + ": " + c.name);
        load(c.limits, "#EXTM3U\r\n" + c.line + "\r\n\r\n#EXTINF:1,T\r\nlast.mp3\r\n");
        std::vector<std::string> got = locations();
        ASSERT_EQ(got.size(), c.rest.size() + 2);
        EXPECT_EQ(got[0].compare(0, 22, url(22)), 0) << "the first piece";
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end() - 1), c.rest);
        EXPECT_EQ(got.back(), "C:\\Lists\\last.mp3");
    }
}

// A piece of a line is a line of its own: an info line's title that goes
// past the piece's end becomes a location; an empty line is skipped.
TEST_F(HostLimitsTest, AnInfoLineLongerThanAPieceLeavesItsRestAsALocation)
{
    for (EntryLimits limits : k_bothPlayers) {
        SCOPED_TRACE(limitsName(limits));
        load(limits, "#EXTM3U\r\n\r\n#EXTINF:7," + std::string(2036, 't') + "rest\r\n\r\n\r\nnext.mp3\r\n");
        // The info line ends at byte 2046: "rest" is a location that the info
        // line describes; next.mp3 has none.
        ASSERT_EQ(list.count, 2u);
        EXPECT_EQ(std::string(list.entries[0].location), "C:\\Lists\\rest");
        EXPECT_EQ(list.entries[0].length, 7);
        EXPECT_EQ(std::string(list.entries[0].title), std::string(259, 't'));
        EXPECT_EQ(std::string(list.entries[1].location), "C:\\Lists\\next.mp3");
        EXPECT_EQ(list.entries[1].hasInfoLine, 0);
    }
}

TEST_F(HostLimitsTest, ATitleIsCutTo259UnitsOrBytesAndAnEmptyOneLosesItsLengthOn59)
{
    const struct {
        const char *name;
        EntryLimits limits;
        std::string info;   // after "#EXTINF:"
        std::string title;  // as kept
        int32_t length;
        int hasInfoLine;
    } cases[] = {
        {"259 units", k_currentPlayerLimits, "5," + std::string(259, 't'), std::string(259, 't'), 5, 1},
        {"260 units", k_currentPlayerLimits, "5," + std::string(260, 't'), std::string(259, 't'), 5, 1},
        {"a four-byte character across unit 259", k_currentPlayerLimits, "5," + std::string(258, 't') + k_note,
         std::string(258, 't'), 5, 1},
        {"three-byte characters a unit each", k_currentPlayerLimits, "5," + repeated(k_sun, 300),
         repeated(k_sun, 259), 5, 1},
        {"259 bytes", k_unicodePlayerLimits, "5," + std::string(260, 't'), std::string(259, 't'), 5, 1},
        {"three-byte characters within 259 bytes", k_unicodePlayerLimits, "5," + repeated(k_sun, 300),
         repeated(k_sun, 86), 5, 1},
        {"an empty title loses its length", k_currentPlayerLimits, "7,", "", -1, 0},
        {"and so does no comma", k_currentPlayerLimits, "7", "", -1, 0},
        {"the fields too", k_currentPlayerLimits, "-1 group-title=\"News\",", "", -1, 0},
        {"5.66 keeps the length of an empty title", k_unicodePlayerLimits, "7,", "", 7, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(limitsName(c.limits)) + ": " + c.name);
        list.keepsFields = c.limits == k_currentPlayerLimits;
        load(c.limits, "#EXTM3U\r\n#EXTINF:" + c.info + "\r\nC:\\a.mp3\r\n");
        ASSERT_EQ(list.count, 1u);
        EXPECT_EQ(std::string(list.entries[0].title), c.title);
        EXPECT_EQ(list.entries[0].length, c.length);
        EXPECT_EQ(list.entries[0].hasInfoLine, c.hasInfoLine);
        EXPECT_STREQ(list.entries[0].fields, "");
    }
}

// Long entries are what a test hands the plug-in past the player's limits:
// nothing is joined, dropped or split.
TEST_F(HostLimitsTest, LongEntriesKeepWhatTheFileHolds)
{
    list.longEntries = 1;
    for (EntryLimits limits : k_bothPlayers) {
        SCOPED_TRACE(limitsName(limits));
        playlistClear(&list);
        list.limits = limits;
        ASSERT_TRUE(writeFileBytes(path, "#EXTINF:7,\r\n" + std::string(3000, 'l') + "\r\n"));
        const FileReading reading = {NULL, 0, k_folder};
        ASSERT_TRUE(playlistAppendFile(&list, path.c_str(), &reading));
        ASSERT_EQ(list.count, 1u);
        EXPECT_EQ(std::string(list.entries[0].location), std::string(3000, 'l'));
        EXPECT_EQ(list.entries[0].length, 7);
    }
}

// The export writes at most 1039 units of a location and 399 of a title,
// counting a four-byte character as two units and a stray byte as one; one
// across the limit leaves its first half, U+FFFD once converted.
TEST(HostExportCut, LocationsAt1039UnitsAndTitlesAt399)
{
    const struct {
        const char *name;
        std::string location, title;
        std::string writtenLocation, writtenTitle;
    } cases[] = {
        {"at the limits", url(1039), std::string(399, 't'), url(1039), std::string(399, 't')},
        {"one past them", url(1040), std::string(400, 't'), url(1039), std::string(399, 't')},
        {"a four-byte character across the edge", url(1038) + k_note, std::string(398, 't') + k_note,
         url(1038) + k_replacementCharacter, std::string(398, 't') + k_replacementCharacter},
        {"a four-byte character just inside", url(1037) + k_note + "x", std::string(397, 't') + k_note + "x",
         url(1037) + k_note, std::string(397, 't') + k_note},
        {"stray bytes a unit each", url(1038) + "\x80\x80", std::string(398, 't') + "\xC3\xA9\xFF",
         url(1038) + "\x80", std::string(398, 't') + "\xC3\xA9"},
        {"three-byte characters a unit each", url(22) + repeated(k_sun, 1100), repeated(k_sun, 400),
         url(22) + repeated(k_sun, 1017), repeated(k_sun, 399)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostPlaylist list = {};
        HostEntry entry = {};
        snprintf(entry.location, sizeof entry.location, "%s", c.location.c_str());
        snprintf(entry.title, sizeof entry.title, "%s", c.title.c_str());
        entry.length = 5;
        entry.hasInfoLine = 1;
        ASSERT_TRUE(playlistAppend(&list, &entry));
        FileForm form = {NULL, 0, 0, 0, k_keptLocationUnits, k_exportTitleUnits, NULL};
        size_t size = 0;
        char *bytes = playlistFormat(&list, &form, &size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, size),
                  "#EXTM3U\r\n#EXTINF:5," + c.writtenTitle + "\r\n" + c.writtenLocation + "\r\n");
        free(bytes);
        playlistFree(&list);
    }
}

} // namespace
