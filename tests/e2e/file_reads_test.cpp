// Entries that the player has not read yet (added without an info line, so
// exported as bare location lines) sort by the length that the player's own
// read of each file gives: the host answers its reads from a table of the
// files, logs each name it is asked, and ends on a name that no read may
// have. A stream or a cd track is never read.
#include "host_run.h"

#include "message_texts.h"
#include "test_files.h"

#include <string>
#include <vector>

namespace {

struct FileRow {
    std::string location;
    int length;
    std::string title; // with the table's escapes
};

class FileReads : public HostRunTest {
protected:
    std::string readsOption(const std::vector<FileRow> &rows)
    {
        std::string table;
        for (const FileRow &row : rows)
            table += row.location + "\t" + std::to_string(row.length) + "\t" + row.title + "\n";
        const std::string path = work + "\\reads.txt";
        EXPECT_TRUE(writeFileBytes(path, table));
        return " --reads \"" + path + "\"";
    }

    // The playlist as the generation's player holds and dumps it.
    std::string held(PlayerGeneration player, const std::string &lines)
    {
        return (player == k_currentPlayer ? k_utf8Mark : "") + crlf("#EXTM3U\n" + lines);
    }
};

// Unread local entries, read ones, a stream, a cd track, a file whose read
// gives no length, one it does not know, one whose read gives no title, and
// ties; two locations below the playlist's folder and at its drive's root,
// as builds around 5.6 and 5.7 wrote them, are read where the player's load
// would find them, and kept as written.
TEST_F(FileReads, UnreadEntriesSortByTheLengthsThePlayerReads)
{
    const std::string list = "C:\\Music\\three.mp3\n#EXTINF:120,Known\nC:\\Music\\known.mp3\n"
                             "http://radio.example.net/live\ncda://D,3\nC:\\Music\\tie.mp3\n"
                             "C:\\Music\\no length.mp3\nC:\\Music\\missing.mp3\nsub\\relative.mp3\n"
                             "\\Music\\rooted.mp3\nC:\\Music\\tie again.mp3\nC:\\Music\\untitled.mp3\n";
    for (PlayerGeneration player : k_allPlayers) {
        SCOPED_TRACE(playerLabel(player));
        const std::string folder = exportFolder(player), drive = folder.substr(0, 2);
        const std::string reads = readsOption({
            {"C:\\Music\\three.mp3", 300, "Three"},
            {"C:\\Music\\known.mp3", 5, "Read again"},
            {"http://radio.example.net/live", 7, "Stream"},
            {"cda://D,3", 8, "Track 3"},
            {"C:\\Music\\tie.mp3", 120, "Tie"},
            {"C:\\Music\\no length.mp3", -1, "No length"},
            {folder + "\\sub\\relative.mp3", 60, "Relative"},
            {drive + "\\Music\\rooted.mp3", 45, "Rooted"},
            {"c:\\music\\TIE AGAIN.mp3", 120, "Tie again"},
            {"C:\\Music\\untitled.mp3", 200, ""},
        });
        HostRun run = sort(held(player, list), reads, player);
        ASSERT_EQ(run.before, held(player, list)) << run.output;
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        if (player == k_classicPlayer) {
            // Before 2.90 the player knows no read: every unread entry stays
            // unknown.
            EXPECT_EQ(printedLines(run.output, "read: "), std::vector<std::string>{});
            EXPECT_EQ(firstDifference(held(player, "C:\\Music\\three.mp3\nhttp://radio.example.net/live\n"
                                                   "cda://D,3\nC:\\Music\\tie.mp3\nC:\\Music\\no length.mp3\n"
                                                   "C:\\Music\\missing.mp3\nsub\\relative.mp3\n"
                                                   "\\Music\\rooted.mp3\nC:\\Music\\tie again.mp3\n"
                                                   "C:\\Music\\untitled.mp3\n#EXTINF:120,Known\n"
                                                   "C:\\Music\\known.mp3\n"),
                                      run.after),
                      "");
            continue;
        }
        const std::vector<std::string> asked = {"C:\\Music\\three.mp3",       "C:\\Music\\tie.mp3",
                                                "C:\\Music\\no length.mp3",   "C:\\Music\\missing.mp3",
                                                folder + "\\sub\\relative.mp3", drive + "\\Music\\rooted.mp3",
                                                "C:\\Music\\tie again.mp3",   "C:\\Music\\untitled.mp3"};
        EXPECT_EQ(printedLines(run.output, "read: "), asked);
        EXPECT_NE(run.output.find("progress bar: enabled 41/41"), std::string::npos) << run.output;
        EXPECT_EQ(firstDifference(held(player, "http://radio.example.net/live\ncda://D,3\n"
                                               "C:\\Music\\no length.mp3\nC:\\Music\\missing.mp3\n"
                                               "C:\\Music\\untitled.mp3\n#EXTINF:45,Rooted\n\\Music\\rooted.mp3\n"
                                               "#EXTINF:60,Relative\nsub\\relative.mp3\n#EXTINF:120,Known\n"
                                               "C:\\Music\\known.mp3\n#EXTINF:120,Tie\nC:\\Music\\tie.mp3\n"
                                               "#EXTINF:120,Tie again\nC:\\Music\\tie again.mp3\n"
                                               "#EXTINF:300,Three\nC:\\Music\\three.mp3\n"),
                                  run.after),
                  "");
    }
}

// The current player's file left as it was, an hour old, its unread entries
// bare: once it is confirmed as the list, they are read as any export's.
TEST_F(FileReads, AnUnchangedFileHasItsUnreadEntriesRead)
{
    const std::string list = "C:\\a.mp3\n#EXTINF:20,Bee\nC:\\b.mp3\nC:\\c.mp3\nC:\\d.mp3\n";
    HostRun run = sort(held(k_currentPlayer, list),
                       "--start-saved" + readsOption({{"C:\\a.mp3", 30, "Ay"}, {"C:\\c.mp3", 10, "Sea"}}), k_currentPlayer);
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(firstDifference(held(k_currentPlayer, "C:\\d.mp3\n#EXTINF:10,Sea\nC:\\c.mp3\n#EXTINF:20,Bee\nC:\\b.mp3\n"
                                              "#EXTINF:30,Ay\nC:\\a.mp3\n"),
                              run.after),
              "");
}

// A read's title as any title the run writes: CR, LF and tab become spaces,
// and it is cut after its 255th character, a character of four bytes whole.
TEST_F(FileReads, AReadsTitleIsWrittenOnOneLineAndCutAsEveryTitle)
{
    const std::string note = "\xF0\x9F\x8E\xB5"; // two UTF-16 units
    const std::string x253(253, 'x');
    HostRun run = sort(held(k_currentPlayer, "C:\\a.mp3\nC:\\b.mp3\nC:\\c.mp3\n"),
                       readsOption({{"C:\\a.mp3", 3, "Line one\\r\\nLine two"},
                                    {"C:\\b.mp3", 2, x253 + note + note + std::string(45, 'y')},
                                    {"C:\\c.mp3", 1, "Tab\\there " + note}}),
                       k_currentPlayer);
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(firstDifference(held(k_currentPlayer, "#EXTINF:1,Tab here " + note + "\nC:\\c.mp3\n#EXTINF:2," + x253 +
                                                  note + note + "\nC:\\b.mp3\n#EXTINF:3,Line one  Line two\n"
                                                  "C:\\a.mp3\n"),
                              run.after),
              "");
}

// Between reads the player handles what other programs send it: an enqueue
// then changes its list, which the run leaves as it is, with a message.
TEST_F(FileReads, AnEnqueueDuringTheReadsLeavesTheListAsItThenIs)
{
    ASSERT_TRUE(writeFileBytes(work + "\\extra.m3u8", crlf("#EXTM3U\n#EXTINF:5,Extra\nC:\\extra.mp3\n")));
    const std::string list = "C:\\a.mp3\nC:\\b.mp3\nC:\\c.mp3\n";
    HostRun run = sort(held(k_unicodePlayer, list),
                       "--read-ms 100 --enqueue-during-reads \"" + work + "\\extra.m3u8\"" + copyOption() +
                           readsOption({{"C:\\a.mp3", 30, "A"}, {"C:\\b.mp3", 20, "B"}, {"C:\\c.mp3", 10, "C"}}),
                       k_unicodePlayer);
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output),
              std::vector<std::string>{texts::errorBox(texts::listChanged)});
    EXPECT_EQ(firstDifference(held(k_unicodePlayer, list + "#EXTINF:5,Extra\nC:\\extra.mp3\n"), run.after), "");
    expectAsExported(k_unicodePlayer);
}

} // namespace
