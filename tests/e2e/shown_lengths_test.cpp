// The current player writes its files only when its list changes, and it
// reads lengths lazily, as entries scroll into view, without writing them:
// a file it left as it was may lack lengths that the playlist shows. The run
// takes them from the player's playlist editor.
#include "host_run.h"

#include "reference_playlist.h"
#include "test_files.h"

#include <string>

namespace {

class ShownLengths : public HostRunTest {};

// Sixteen entries, every length known to the list.
std::string sixteenEntries()
{
    std::string list = "#EXTM3U\n";
    for (int i = 0; i < 16; ++i)
        list += "#EXTINF:" + std::to_string((i * 37) % 23 * 10 + 5) + ",Песня " + std::to_string(i + 1) +
                "\nC:\\Музыка\\" + std::to_string(i + 1) + ".mp3\n";
    return std::string(k_utf8Mark) + crlf(list);
}

TEST_F(ShownLengths, AFileLackingLengthsTheListShowsSortsAsAFreshExportWould)
{
    const std::string list = sixteenEntries();
    HostRun run = sort(list, "--start-saved-without-lengths 3,7,12", k_currentPlayer);
    ASSERT_EQ(run.before, list) << run.output;
    expectSorted(run);
    // The three entries sorted by the lengths the list shows, and held with
    // them after the load.
    EXPECT_EQ(firstDifference(referenceSorted(list, true), run.after), "");
}

// Four entries as the list holds them; the player's last write an hour ago
// gave one another length, and one a length the list does not know.
const char k_list[] = "#EXTM3U\n#EXTINF:200,A\nC:\\a.mp3\n#EXTINF:100,B\nC:\\b.mp3\nC:\\c.mp3\n#EXTINF:50,D\nC:\\d.mp3\n";
const char k_file[] = "#EXTM3U\n#EXTINF:10,A\nC:\\a.mp3\n#EXTINF:100,B\nC:\\b.mp3\n#EXTINF:42,C\nC:\\c.mp3\n"
                      "#EXTINF:50,D\nC:\\d.mp3\n";

TEST_F(ShownLengths, ALengthTheListShowsOtherwiseIsThePlayersAndOneItDoesNotShowStays)
{
    const std::string mark = k_utf8Mark;
    const struct {
        const char *name;
        const char *options;
        std::string sorted; // as the host holds it after the load
    } cases[] = {
        {"the editor shows its lengths", "--start-unmodified",
         mark + crlf("#EXTM3U\n#EXTINF:42,C\nC:\\c.mp3\n#EXTINF:50,D\nC:\\d.mp3\n#EXTINF:100,B\nC:\\b.mp3\n"
                     "#EXTINF:200,A\nC:\\a.mp3\n")},
        // An editor that answers 0 and fills nothing, and a player without
        // one, leave the file as its last write had it.
        {"an editor that fills nothing", "--start-unmodified --editor-fault silent",
         referenceSorted(mark + crlf(k_file), true)},
        {"no editor", "--start-unmodified --editor-fault none", referenceSorted(mark + crlf(k_file), true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plant(k_currentPlayer, "winamp.m3u8", mark + crlf(k_file), -3600);
        plant(k_currentPlayer, "winamp.m3u", crlf(k_file), -3600);
        HostRun run = sort(mark + crlf(k_list), c.options, k_currentPlayer);
        ASSERT_EQ(run.before, mark + crlf(k_list)) << run.output;
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_EQ(firstDifference(c.sorted, run.after), "");
        EXPECT_EQ(readFileBytes(exportFolder(k_currentPlayer) + "\\winamp.m3u8"), run.after) << "not the file sorted";
    }
}

// The playlist shows a title that the file lacks or has otherwise: one with
// a line break (a multi-line tag gives one) is written on its info line, so
// that the player's load holds every entry, each with its shown length; an
// empty one would lose the length at the load, and the entry keeps its line.
TEST_F(ShownLengths, AShownTitleNeverBreaksItsLineNorLosesTheLength)
{
    const std::string mark = k_utf8Mark;
    const char list[] = "#EXTM3U\n#EXTINF:200,Bee\nC:\\b.mp3\n#EXTINF:90,Ant\nC:\\a.mp3\n#EXTINF:120,Cow\nC:\\c.mp3\n";
    const char file[] = "#EXTM3U\n#EXTINF:200,Bee\nC:\\b.mp3\n#EXTINF:42,Ant\nC:\\a.mp3\n#EXTINF:120,Cow\nC:\\c.mp3\n";
    const char others[] = "#EXTINF:120,Cow\nC:\\c.mp3\n#EXTINF:200,Bee\nC:\\b.mp3\n";
    const struct {
        const char *name;
        const char *shown; // --shown-title of entry 2
        std::string sorted; // its lines after the load, first
    } cases[] = {
        {"a line feed", "Ant\\nLive", "#EXTINF:90,Ant Live\nC:\\a.mp3\n"},
        {"CR LF", "Ant\\r\\nLive", "#EXTINF:90,Ant  Live\nC:\\a.mp3\n"},
        {"a tab", "Ant\\tLive", "#EXTINF:90,Ant Live\nC:\\a.mp3\n"},
        {"empty", "", "#EXTINF:42,Ant\nC:\\a.mp3\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plant(k_currentPlayer, "winamp.m3u8", mark + crlf(file), -3600);
        plant(k_currentPlayer, "winamp.m3u", crlf(file), -3600);
        HostRun run = sort(mark + crlf(list), std::string("--start-unmodified --shown-title \"2,") + c.shown + "\"",
                           k_currentPlayer);
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_EQ(firstDifference(mark + crlf("#EXTM3U\n" + c.sorted + others), run.after), "");
    }
}

} // namespace
