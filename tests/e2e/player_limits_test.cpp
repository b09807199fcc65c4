// How long an entry the Unicode players hold, and what a run does with it:
// a stream's location of up to 1038 UTF-16 units and a line of up to 2045
// bytes sort, with the host holding each entry as it loaded it; anything
// longer is refused with the list untouched. And the files a run must not
// take for this export's: an old winamp.m3u8 that the export could not
// write, or one that holds fewer entries than the list.
#include "host_run.h"
#include "reference_playlist.h"

#include "entry_limit_cases.h"
#include "message_texts.h"
#include "test_files.h"

#include <string>

namespace {

const std::string k_note = "\xF0\x9F\x8E\xB5"; // four bytes, two units
const std::string k_sun = "\xE6\x97\xA5";       // three bytes, one unit

// A URL of exactly that many UTF-16 units, a four-byte character last.
std::string url(size_t units)
{
    return "https://radio.example/" + std::string(units - 24, 'u') + k_note;
}

// A stream's location line of 2045 bytes in 689 units.
std::string wideLine()
{
    std::string line = "http://h/";
    for (int i = 0; i < 678; i++)
        line += k_sun;
    return line + "xx";
}

// Out of order around the entry (and any others), so that a sort that
// should not have happened shows.
std::string around(const std::string &location, const std::string &others = "")
{
    return "#EXTM3U\n#EXTINF:300,Long\n" + location + "\n" + others + "#EXTINF:60,Short\nC:\\Music\\short.mp3\n";
}

std::string besideAWideLine(const std::string &location)
{
    return around(location, "#EXTINF:90,Wide line\n" + wideLine() + "\n");
}

class PlayerLimits : public HostRunTest {
protected:
    // The playlist as the generation loads it as UTF-8.
    static std::string given(PlayerGeneration player, const std::string &text)
    {
        return (player == k_currentPlayer ? k_utf8Mark : "") + crlf(text);
    }
};

const PlayerGeneration k_unicodePlayers[] = {k_unicodePlayer, k_currentPlayer};

// With the player's own limits the host holds every entry as it was
// written, so what the plug-in is given is what a player would give it.
TEST_F(PlayerLimits, AUnicodePlayersLongestEntriesSortAndOneUnitMoreIsRefused)
{
    ASSERT_EQ(wideLine().size(), 2045u);
    playerLimits = true;
    // The player keeps 1039 UTF-16 units of a longer one: the high surrogate
    // of a four-byte character across that limit stays, and its export
    // writes it as U+FFFD, one unit too.
    std::string url1040 = url(1040);
    url1040.replace(url1040.size() - 4, 4, "\xEF\xBF\xBD");
    const struct {
        const char *name;
        std::string playlist;
        const char *message; // none: it sorts
        std::string held;    // the playlist as the host holds it; "": as given
    } cases[] = {
        {"a URL of 1038 units beside a line of 2045 bytes", besideAWideLine(url(1038)), nullptr, ""},
        {"a URL of 1039 units", besideAWideLine(url(1039)), texts::entryTooLong, ""},
        {"a URL of 1040 units, a four-byte character last", besideAWideLine(url(1040)), texts::entryTooLong,
         besideAWideLine(url1040)},
    };
    for (PlayerGeneration player : k_unicodePlayers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(playerOption(player)) + ": " + c.name);
            HostRun run = sort(given(player, c.playlist), "", player);
            const std::string held = given(player, c.held.empty() ? c.playlist : c.held);
            ASSERT_EQ(firstDifference(held, run.before), "") << "the host did not hold it";
            if (c.message)
                expectKept(run, c.message);
            else
                expectSorted(run);
        }
    }
}

// The rows are shared with the reader's tests: entry_limit_cases.h. The
// host keeps its entries whole here, so each reaches the plug-in as written:
// a winamp.m3u8's rows on both Unicode players, a winamp.m3u's on 5.11.
TEST_F(PlayerLimits, TheSharedRowsThroughTheHost)
{
    for (const EntryLimitCase &c : k_entryLimitCases) {
        for (PlayerGeneration player : {k_unicodePlayer, k_currentPlayer, k_playlistFolderPlayer}) {
            if (c.utf8 != unicodePlayer(player))
                continue;
            SCOPED_TRACE(std::string(playerOption(player)) + ": " + c.name);
            const std::string text = (player == k_currentPlayer ? k_utf8Mark : "") +
                                     crlf("#EXTM3U\n#EXTINF:300,First\nC:\\first.mp3\n") + c.lines +
                                     crlf("#EXTINF:5,Last\nC:\\last.mp3\n");
            HostRun run = sort(text, "", player);
            ASSERT_NE(run.before.find(c.lines), std::string::npos) << "the host did not hold it";
            if (!c.kept) {
                expectKept(run, texts::entryTooLong);
                continue;
            }
            EXPECT_EQ(run.status, 0u) << run.output;
            EXPECT_EQ(firstDifference(referenceSorted(run.before, c.utf8), run.after), "");
        }
    }
}

// A local path is held in 260 UTF-16 units with its NUL: 200 characters,
// 60 of them four-byte ones, are 260 units, one too many. The player holds
// such an entry in memory (it just cannot load it again), so the host keeps
// its entries whole here; the run refuses it before it clears anything.
TEST_F(PlayerLimits, ALocalLocationOf260UnitsIsRefused)
{
    std::string location = "C:\\" + std::string(137, 'a');
    for (int i = 0; i < 60; i++)
        location += k_note;
    for (PlayerGeneration player : k_unicodePlayers) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sort(given(player, around(location)), "", player);
        ASSERT_NE(run.before.find(location), std::string::npos) << "the host did not hold it";
        expectKept(run, texts::entryTooLong);
    }
}

// A player before 5.3 is not known to keep more than 259 characters of
// anything, a stream's location too.
TEST_F(PlayerLimits, APlayerBefore53RefusesAUrlOf300Characters)
{
    const std::string location = "http://radio.example/" + std::string(279, 'u');
    HostRun run = sort(crlf(around(location)), "", k_playlistFolderPlayer);
    ASSERT_NE(run.before.find(location), std::string::npos) << "the host did not hold it";
    expectKept(run, texts::entryTooLong);
}

// An old winamp.m3u8, with other entries than the list, is held open for
// reading by another program while the export writes: winamp.m3u is this
// export's, winamp.m3u8 is not. Both stay as they were.
TEST_F(PlayerLimits, AHeldOldM3u8IsRefusedOnTheUnicodePlayersAndBothFilesStay)
{
    const std::string playlist = around("http://radio/x");
    for (PlayerGeneration player : k_unicodePlayers) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sort(given(player, playlist), "--export-fault m3u8-held" + copyOption(), player);
        expectKept(run, texts::notWritten);
        expectAsExported(player);
        const std::string old = readFileBytes(copies + "\\winamp.m3u8");
        EXPECT_NE(old.find("stale-"), std::string::npos) << "the winamp.m3u8 there is this export's";
        EXPECT_EQ(old.compare(0, 3, k_utf8Mark) == 0, player == k_currentPlayer) << "not in the generation's form";
    }
}

// A 5.9 player whose list has not changed since it last wrote writes
// nothing; the winamp.m3u8 there holds the list's first two entries of
// three. It agrees with the player's list as far as it goes, and is not it.
TEST_F(PlayerLimits, A59PlayerThatWroteNothingBesideAnOldFileOfFewerEntriesIsRefused)
{
    const std::string three = "#EXTM3U\n#EXTINF:300,One\nC:\\Music\\1.mp3\n#EXTINF:200,Two\nC:\\Music\\2.mp3\n"
                              "#EXTINF:100,Three\nC:\\Music\\3.mp3\n";
    const std::string two = "#EXTM3U\n#EXTINF:300,One\nC:\\Music\\1.mp3\n#EXTINF:200,Two\nC:\\Music\\2.mp3\n";
    const std::string oldUtf8 = given(k_currentPlayer, two), oldAnsi = crlf(two);
    plant(k_currentPlayer, "winamp.m3u8", oldUtf8, -3600);
    plant(k_currentPlayer, "winamp.m3u", oldAnsi, -3600);
    HostRun run = sort(given(k_currentPlayer, three), "--start-unmodified", k_currentPlayer);
    expectKept(run, texts::notWritten);
    EXPECT_EQ(firstDifference(oldUtf8, readFileBytes(exportFolder(k_currentPlayer) + "\\winamp.m3u8")), "") << "changed by the run";
    EXPECT_EQ(firstDifference(oldAnsi, readFileBytes(exportFolder(k_currentPlayer) + "\\winamp.m3u")), "") << "changed by the run";
    EXPECT_EQ(readFileBytes(exportFolder(k_currentPlayer) + "\\zemro.tmp"), "(missing)");
}

} // namespace
