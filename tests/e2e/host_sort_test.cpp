// Sorts through the real plug-in in the stand-in host, as each player
// generation keeps its playlist: the host's dump afterwards must hold the
// entries by length, unknown first, ties in their order, each entry whole,
// its text in any script byte for byte, and the current entry where its song
// went, against expectations this file computes for itself.
#include "host_run.h"
#include "reference_playlist.h"

#include "current_entry_cases.h"
#include "message_texts.h"
#include "playlist_check.h"
#include "test_files.h"
#include "title_cut_cases.h"

#include <string>

namespace {

std::string generated(int count)
{
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < count; i++) {
        int length = (int)((i * 7919u) % 53) - 1; // many ties, some unknown
        std::string location = "C:\\Music\\Album " + std::to_string(i / 12) + "\\" + std::to_string(i) + ".mp3\n";
        if (i % 17 == 5)
            text += location;
        else
            text += "#EXTINF:" + std::to_string(length) + ",Artist " + std::to_string(i % 7) + ", take " +
                    std::to_string(i) + "\n" + location;
    }
    return text;
}

std::string withoutMark(const std::string &text)
{
    return text.substr(markSize(text));
}

class HostSort : public HostRunTest, public ::testing::WithParamInterface<PlayerGeneration> {
protected:
    void expectSorted(const std::string &input, int presses)
    {
        PlayerGeneration player = GetParam();
        size_t count = entriesOf(input).size();
        // The Unicode players load a .m3u8 file as UTF-8, as it was given;
        // the current one once it begins with the mark, which its files
        // and dumps begin with too.
        const std::string name = unicodePlayer(player) ? "in.m3u8" : "in.m3u";
        const std::string mark = player == k_currentPlayer ? k_utf8Mark : "";
        ASSERT_TRUE(writeFileBytes(work + "\\" + name, mark + crlf(input)));
        // Its playlists give bare names ("a", "2.mp3"), which a Unicode
        // player's load would place in the file's folder; kept whole, each
        // entry is held as given.
        HostRun r = runHost("--long-entries --auto-sort --presses " + std::to_string(presses) +
                                " --dump-before before.m3u --dump out.m3u " + name,
                            player);
        EXPECT_EQ(r.status, 0u) << r.output;
        EXPECT_EQ(r.output.find("message box"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("pressed " + std::to_string(presses) + "\r\n"), std::string::npos) << r.output;
        // Each entry that the player exported unread, a file's, is one unit
        // more: the player's read of it, from 2.90.
        const std::string before = readFileBytes(work + "\\before.m3u");
        size_t reads = player == k_classicPlayer ? 0 : unreadFilesOf(before);
        std::string full = std::to_string((count * 3 + reads) % 65536);
        std::string bar = count ? "progress bar: enabled " + full + "/" + full : "progress bar: enabled 0/";
        EXPECT_NE(r.output.find(bar), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("after: " + std::to_string(count) + " entries\r\n"), std::string::npos);
        // The host's dump has its header even when the file it loaded had
        // none. The current player holds every byte of an entry as given;
        // the others leave out a stream's fields, which are then not theirs
        // to give back.
        std::string dumped = input.compare(0, 7, "#EXTM3U") == 0 ? input : "#EXTM3U\n" + input;
        if (player == k_currentPlayer) {
            EXPECT_EQ(firstDifference(mark + crlf(dumped), before), "") << "not held as given";
        }
        EXPECT_EQ(entriesOf(before).size(), count);
        EXPECT_EQ(firstDifference(sortedByLength(before), readFileBytes(work + "\\out.m3u")), "");
    }
};

TEST_P(HostSort, SortsByLengthUnknownFirstTiesInOrderEntriesKeptWhole)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"mixed", "#EXTM3U\n#EXTINF:305,Artist, Title, with commas\nC:\\a, b\\1.mp3\n"
                  "C:\\no info.mp3\n#EXTINF:90,Short\n2.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n"
                  "#EXTINF:0,Zero\n3.mp3\n#EXTINF:90,Also short\n4.mp3\n#EXTINF:-1,\n5.mp3\n"
                  "#EXTINF:200,\n6.mp3\n"},
        {"already in order", "#EXTM3U\n#EXTINF:1,A\na\n#EXTINF:2,B\nb\n#EXTINF:3,C\nc\n"},
        {"reverse order", "#EXTM3U\n#EXTINF:3,C\nc\n#EXTINF:2,B\nb\n#EXTINF:1,A\na\n"},
        {"all equal", "#EXTM3U\n#EXTINF:60,A\na\n#EXTINF:60,B\nb\nc\n#EXTINF:60,D\nd\n"},
        {"unknown only", "#EXTM3U\nz.mp3\n#EXTINF:-1,Y\ny.mp3\nx.mp3\n"},
        {"one entry", "#EXTM3U\n#EXTINF:42,Only\nonly.mp3\n"},
        {"the bundled sample", readFileBytes(besideExecutable("sample.m3u"))},
        // Its UTF-8 bytes are 8-bit text to the older players.
        {"the bundled Unicode sample", withoutMark(readFileBytes(besideExecutable("sample.m3u8")))},
        {"several hundred generated", generated(400)},
    };
    for (const auto &c : cases) {
        for (int presses = 1; presses <= 2; presses++) {
            SCOPED_TRACE(std::string(c.name) + ", presses " + std::to_string(presses));
            expectSorted(c.text, presses);
        }
    }
}

TEST_P(HostSort, AnEmptyPlaylistEnablesTheBarAndChangesNothing)
{
    expectSorted("#EXTM3U\n", 1);
    expectSorted("", 2);
}

INSTANTIATE_TEST_SUITE_P(Player, HostSort, ::testing::ValuesIn(k_allPlayers),
                         [](const ::testing::TestParamInfo<PlayerGeneration> &info) {
                             return std::string(playerLabel(info.param));
                         });

class UnicodeSort : public HostRunTest {};

// Titles and locations in Cyrillic, Greek, Japanese and emoji: characters
// of two, three and four bytes, beside Latin accents.
const char k_scripts[] = "#EXTM3U\n"
                         "#EXTINF:240,Сергей Прокофьев - Танец рыцарей\n"
                         "C:\\Музыка\\Прокофьев\\Ромео и Джульетта.mp3\n"
                         "#EXTINF:95,Μίκης Θεοδωράκης - Ζορμπάς\nC:\\Μουσική\\Ζορμπάς.mp3\n"
                         "#EXTINF:-1,ラジオ日本 🎵\nhttp://radio.example/日本?曲=🎶\n"
                         "C:\\音楽\\坂本龍一\\戦場のメリークリスマス 🎹.mp3\n"
                         "#EXTINF:95,Café 🎷 Ελληνικά, русский, 日本語\nC:\\Mixed\\😀 Ж λ 字.flac\n"
                         "#EXTINF:30,Ünïcödé\nC:\\Música\\Ünïcödé.ogg\n";

TEST_F(UnicodeSort, TextInAnyScriptComesBackByteForByte)
{
    HostRun run = sort(crlf(k_scripts));
    // The host held the text as given, or nothing would be tested.
    EXPECT_EQ(run.before, crlf(k_scripts));
    expectSorted(run);
    EXPECT_EQ(readFileBytes(exportFolder(k_unicodePlayer) + "\\winamp.m3u8"), run.after) << "the file reloaded";
}

// The current player reads a file as UTF-8 only when it begins with the
// mark: a sorted file without it would come back garbled. What the host
// holds after the reload, its list, is what it held before, sorted, every
// character of it.
TEST_F(UnicodeSort, TheCurrentPlayersListKeepsEveryCharacter)
{
    HostRun run = sort(k_utf8Mark + crlf(k_scripts), "", k_currentPlayer);
    EXPECT_EQ(run.before, k_utf8Mark + crlf(k_scripts)) << "the host did not hold the text as given";
    expectSorted(run);
    EXPECT_EQ(readFileBytes(exportFolder(k_currentPlayer) + "\\winamp.m3u8"), run.after) << "the file reloaded";
    // As the host prints its list: each title whole.
    for (const char *title : {"Сергей Прокофьев - Танец рыцарей", "ラジオ日本 🎵", "Ünïcödé"})
        EXPECT_NE(run.output.find(std::string("\t") + title + "\t"), std::string::npos) << title;
}

// Streams carry fields between their length and the comma; the current
// player keeps them with the entry, and a sort gives them back byte for
// byte, a comma inside a quoted field too (the first comma ends them).
TEST_F(UnicodeSort, AStreamsFieldsComeBackByteForByte)
{
    const std::string streams = crlf("#EXTM3U\n"
                                     "#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" group-title=\"News\",Radio One\n"
                                     "http://radio.example/one\n"
                                     "#EXTINF:240,Song\nC:\\Music\\song.mp3\n"
                                     "#EXTINF:-1 tvg-id=\"два.ru\" group-title=\"Новости, мир\",Радио Два\n"
                                     "http://radio.example/два\n"
                                     "#EXTINF:30 tvg-id=\"x\",Short\nC:\\short.mp3\n");
    HostRun run = sort(k_utf8Mark + streams, "", k_currentPlayer);
    ASSERT_EQ(run.before, k_utf8Mark + streams) << "the host did not keep the fields";
    expectSorted(run);
    EXPECT_EQ(readFileBytes(exportFolder(k_currentPlayer) + "\\winamp.m3u8"), run.after) << "the file reloaded";
}

std::string repeated(const std::string &character, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; i++)
        out += character;
    return out;
}

// The host keeps these titles whole; the plug-in keeps 255 characters of
// each. The rows are shared with the reader's tests: title_cut_cases.h.
TEST_F(UnicodeSort, ATitleIsCutToItsFirst255Characters)
{
    std::string playlist = "#EXTM3U\n", expected = "#EXTM3U\n";
    int length = 100;
    for (const TitleCutCase &c : k_titleCutCases) {
        std::string head = "#EXTINF:" + std::to_string(length--) + ",";
        std::string location = "\nC:\\Музыка\\" + std::to_string(length) + ".mp3\n";
        playlist += head + c.title + location;
        expected += head + c.title.substr(0, c.utf8BytesKept) + location;
    }
    HostRun run = sort(crlf(playlist));
    ASSERT_EQ(run.before, crlf(playlist));
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(firstDifference(crlf(sortedByLength(expected)), run.after), "");
    // The reference's own cut agrees with the table.
    EXPECT_EQ(firstDifference(crlf(sortedByLength(expected)), referenceSorted(crlf(playlist), true)), "");
}

// A location of so many characters, each of them letter: "C:\\<n>\\", the
// letters, ".mp3".
std::string locationOf(const std::string &letter, size_t characters, int n)
{
    std::string start = "C:\\" + std::to_string(n) + "\\";
    return start + repeated(letter, characters - start.size() - 4) + ".mp3";
}

// Text as long as the Unicode player holds it, byte for byte: locations of
// 259 characters (MAX_PATH less its NUL), three bytes each in UTF-8, and
// titles of 300 characters, which come back cut to their first 255. The
// host holds one character more of a location (long entries), which is
// refused.
TEST_F(UnicodeSort, TextAtFullLengthComesBackByteForByte)
{
    const struct {
        const char *name;
        const char *letter;
        size_t locationChars, thirdLocationChars, titleChars;
        const char *message; // none: it sorts
    } cases[] = {
        {"Cyrillic, locations of 200 characters", "Ж", 200, 200, 100, nullptr},
        {"Japanese, locations of 259 characters, titles of 300", "音", 259, 259, 300, nullptr},
        {"a Japanese location of 260 characters", "音", 259, 260, 10, texts::entryTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string playlist = "#EXTM3U\n";
        for (int i = 0; i < 4; i++)
            playlist += "#EXTINF:" + std::to_string((i * 37) % 5) + "," + repeated(c.letter, c.titleChars) + "\n" +
                        locationOf(c.letter, i == 2 ? c.thirdLocationChars : c.locationChars, i) + "\n";
        HostRun run = sort(crlf(playlist));
        // The host held the text as given, or nothing would be tested.
        ASSERT_EQ(run.before, crlf(playlist));
        if (c.message) {
            expectKept(run, c.message);
            continue;
        }
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_EQ(firstDifference(referenceSorted(run.before, true), run.after), "");
    }
}

// The rows are shared with the sort-run tests: current_entry_cases.h. An
// answer that names an entry is the host's own current entry; any other is
// given by the host instead of its current entry's index.
TEST_F(UnicodeSort, TheCurrentEntryFollowsItsSong)
{
    for (const CurrentEntryCase &c : k_currentEntryCases) {
        SCOPED_TRACE(c.name);
        const bool names = c.current >= 0 && c.current < k_currentEntryCount;
        const std::string options = names ? "--current " + std::to_string(c.current + 1)
                                          : "--current 2 --report-current " + std::to_string(c.current);
        HostRun run = sort(crlf(k_currentEntryPlaylist), "--print-positions " + options);
        expectSorted(run);
        std::vector<std::string> positions = printedLines(run.output, "set position: ");
        if (c.after < 0) {
            EXPECT_EQ(positions, std::vector<std::string>{}) << run.output;
            // Clearing leaves the first entry current, and nothing moved it.
            EXPECT_EQ(printedCurrent(run.output), 1) << run.output;
            continue;
        }
        EXPECT_EQ(positions, std::vector<std::string>{std::to_string(c.after)}) << run.output;
        EXPECT_EQ(printedCurrent(run.output), c.after + 1) << run.output;
        std::vector<ExportedEntry> before = entriesOf(run.before), after = entriesOf(run.after);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[c.after].text, before[c.current].text);
    }
}

} // namespace
