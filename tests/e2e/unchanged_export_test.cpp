// Which file is this export's, told by a change of the file itself (its last
// write or its size) and not by the clock, and which of the two the version
// the host gives makes the run's: a file the export wrote sorts whatever its
// time says; one it left as it was sorts only on a player that writes a
// changed list alone (from 5.64) and only when every location in it is the
// player's, as the player answers for each entry now; anything else is
// refused with both files kept byte for byte.
#include "host_run.h"

#include "message_texts.h"
#include "test_files.h"
#include "which_file_cases.h"

#include <string>

namespace {

// Out of order, in scripts that code page 1252 holds only in part.
const char k_playlist[] = "#EXTM3U\n#EXTINF:305,Café Привет\nC:\\Музыка\\1.mp3\n#EXTINF:90,Short\nC:\\2.mp3\n"
                          "C:\\Ελληνικά.mp3\n#EXTINF:-1,日本 radio\nhttp://radio/x\n#EXTINF:90,Also short\n"
                          "C:\\4.mp3\n";

// The same as the Unicode player's winamp.m3u holds it, read back as UTF-8.
const char k_playlistInAnsi[] = "#EXTM3U\n#EXTINF:305,Café ??????\nC:\\??????\\1.mp3\n#EXTINF:90,Short\nC:\\2.mp3\n"
                                "C:\\????????.mp3\n#EXTINF:-1,?? radio\nhttp://radio/x\n#EXTINF:90,Also short\n"
                                "C:\\4.mp3\n";

// The same location with one character changed: as long as the original,
// so that only the bytes tell them apart.
std::string oneLocationChanged(const std::string &text)
{
    std::string other = text;
    size_t at = other.find("C:\\2.mp3");
    other[at + 3] = '3';
    return other;
}

class UnchangedExport : public HostRunTest {
protected:
    // The playlist as the generation loads it as UTF-8.
    static std::string given(PlayerGeneration player, const std::string &text)
    {
        return (player == k_currentPlayer ? k_utf8Mark : "") + crlf(text);
    }

    // A file the run must not have touched: byte for byte as the export left
    // it, or as it was planted when the export kept no copy of it.
    void expectFileAsLeft(PlayerGeneration player, const std::string &name, const std::string &planted)
    {
        std::string left = readFileBytes(copies + "\\" + name);
        if (left == "(missing)" && !planted.empty())
            left = planted;
        ASSERT_NE(left, "(missing)") << name;
        EXPECT_EQ(firstDifference(left, readFileBytes(exportFolder(player) + "\\" + name)), "") << name << " changed by the run";
        EXPECT_EQ(readFileBytes(exportFolder(player) + "\\zemro.tmp"), "(missing)");
    }
};

// How the stand-in host plays a row of which_file_cases.h: the generation it
// stands in for, its options, and the files planted in its export folder
// before it starts (an hour old).
struct HostSetup {
    PlayerGeneration player;
    std::string options;
    std::string plantedUtf8, plantedAnsi; // "" : none planted
};

HostSetup setUpRow(const WhichFileCase &c)
{
    // A player of winamp.m3u alone, which does not know the location
    // request: the classic one for its own version, else 5.11.
    const PlayerGeneration ansiOnly = c.version == 0x2081 ? k_classicPlayer : k_playlistFolderPlayer;
    const std::string unwritten = "--start-saved --export-fault unwritten";
    const bool ansiWritten = c.ansi == k_writtenFile;
    switch (c.utf8) {
    case k_noFile:
        return {ansiOnly, ansiWritten ? "" : unwritten, "", ""};
    case k_writtenFile:
        // The Unicode player's own export; a row's list is not asked for
        // beside a winamp.m3u8 the export wrote.
        return {k_unicodePlayer, "", "", ""};
    case k_unchangedFile:
        break;
    }
    switch (c.list) {
    case k_listUnknown:
        return {ansiOnly, ansiWritten ? "" : unwritten, crlf(k_playlist), ""};
    case k_listOfTheFile:
        if (ansiWritten)
            return {k_unicodePlayer, "--start-saved --export-fault m3u-only", "", ""};
        // The Unicode player's write that failed, or the current player's
        // list unchanged since it wrote it.
        return c.version == 0x5066 ? HostSetup{k_unicodePlayer, unwritten, "", ""}
                                   : HostSetup{k_currentPlayer, "--start-saved", "", ""};
    case k_otherList:
        if (ansiWritten)
            return {k_unicodePlayer, "--export-fault stale-m3u8", "", ""};
        return {k_currentPlayer, "--start-unmodified", k_utf8Mark + crlf(oneLocationChanged(k_playlist)),
                crlf(oneLocationChanged(k_playlistInAnsi))};
    }
    return {k_unicodePlayer, "", "", ""};
}

// The rows are shared with the sort-run tests: which_file_cases.h.
TEST_F(UnchangedExport, TheVersionTheHostGivesDecidesWhichFileIsSorted)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI text here is that of code page 1252";
    for (const WhichFileCase &c : k_whichFileCases) {
        const HostSetup setup = setUpRow(c);
        SCOPED_TRACE(std::string(c.name) + " (" + playerOption(setup.player) + " " + setup.options + ")");
        if (!setup.plantedUtf8.empty())
            plant(setup.player, "winamp.m3u8", setup.plantedUtf8, -3600);
        if (!setup.plantedAnsi.empty())
            plant(setup.player, "winamp.m3u", setup.plantedAnsi, -3600);
        HostRun run = sort(given(setup.player, k_playlist),
                           setup.options + " --report-version " + std::to_string(c.version) + copyOption(),
                           setup.player);
        ASSERT_EQ(run.before, given(setup.player, k_playlist)) << run.output;
        const std::string folder = exportFolder(setup.player);
        switch (c.outcome) {
        case k_sortsUtf8:
            expectSorted(run);
            EXPECT_EQ(readFileBytes(folder + "\\winamp.m3u8"), run.after) << "not the file sorted";
            expectFileAsLeft(setup.player, "winamp.m3u", setup.plantedAnsi);
            break;
        case k_sortsAnsi:
            EXPECT_EQ(run.status, 0u) << run.output;
            EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
            // The Unicode player's winamp.m3u has lost what code page 1252
            // cannot hold; the other players hold the text as 8-bit bytes.
            EXPECT_EQ(firstDifference(crlf(sortedByLength(unicodePlayer(setup.player) ? k_playlistInAnsi : k_playlist)),
                                      run.after),
                      "");
            if (!unicodePlayer(setup.player)) {
                EXPECT_EQ(readFileBytes(folder + "\\winamp.m3u"), run.after) << "not the file sorted";
            }
            if (c.utf8 != k_noFile)
                expectFileAsLeft(setup.player, "winamp.m3u8", setup.plantedUtf8);
            break;
        case k_refusedNotWritten:
            expectKept(run, texts::notWritten);
            expectFileAsLeft(setup.player, "winamp.m3u", setup.plantedAnsi);
            if (c.utf8 != k_noFile)
                expectFileAsLeft(setup.player, "winamp.m3u8", setup.plantedUtf8);
            break;
        }
    }
}

// The files there were written a moment before the request (within the two
// seconds a clock's check would have let pass: planted 1.3 s before the
// host starts, which takes a few tenths of a second to ask for its export)
// or an hour before it, and hold the list with one location changed; the
// export does not rewrite them. Asked for each entry, the player answers its own location, which
// is not the file's.
TEST_F(UnchangedExport, AnUnchangedFileThatDiffersFromTheListInOneLocationIsRefused)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI text here is that of code page 1252";
    const std::string ansi = crlf(oneLocationChanged(k_playlistInAnsi));
    const struct {
        const char *name;
        PlayerGeneration player;
        const char *options;
        double seconds; // the files' last write, from the moment they are put there
    } cases[] = {
        {"5.9, its list unchanged, files of about 1.5 s before", k_currentPlayer, "--start-unmodified", -1.3},
        {"5.9, files of an hour ago", k_currentPlayer, "--start-unmodified", -3600},
        {"5.66, a write that failed, files of about 1.5 s before", k_unicodePlayer, "--export-fault unwritten", -1.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string utf8 = given(c.player, oneLocationChanged(k_playlist));
        plant(c.player, "winamp.m3u8", utf8, c.seconds);
        plant(c.player, "winamp.m3u", ansi, c.seconds);
        HostRun run = sort(given(c.player, k_playlist), c.options + copyOption(), c.player);
        expectKept(run, texts::notWritten);
        EXPECT_EQ(readFileBytes(exportFolder(c.player) + "\\winamp.m3u8"), utf8) << "changed by the run";
        EXPECT_EQ(readFileBytes(exportFolder(c.player) + "\\winamp.m3u"), ansi) << "changed by the run";
    }
}

// A file the export wrote is this export's whatever its time says: a
// server whose clock lags sets it back, here by ten seconds, or by an hour.
TEST_F(UnchangedExport, AFileTheExportWroteSortsWhateverItsTime)
{
    const struct {
        PlayerGeneration player;
        const char *options;
    } cases[] = {
        {k_unicodePlayer, "--clock-lag 10"},
        {k_currentPlayer, "--clock-lag 10"},
        {k_playlistFolderPlayer, "--clock-lag 10"},
        {k_unicodePlayer, "--clock-lag 3600"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(playerOption(c.player)) + " " + c.options);
        HostRun run = sort(given(c.player, k_playlist), c.options, c.player);
        expectSorted(run);
        EXPECT_EQ(readFileBytes(exportFolder(c.player) + "\\" + sortedFileName(c.player)), run.after)
            << "not the file sorted";
    }
}

} // namespace
