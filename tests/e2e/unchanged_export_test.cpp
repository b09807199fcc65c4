// Which file is this export's, told by a change of the file itself (its last
// write or its size) and not by the clock: a file the export wrote sorts
// whatever its time says; one it left as it was sorts only on a player that
// writes a changed list alone (from 5.64) and only when every location in it
// is the player's, as the player answers for each entry now; anything else is
// refused with both files kept byte for byte.
#include "host_run.h"

#include "test_files.h"

#include <string>

namespace {

// Out of order, in scripts that code page 1252 holds only in part.
const char k_playlist[] = "#EXTM3U\n#EXTINF:305,Café Привет\nC:\\Музыка\\1.mp3\n#EXTINF:90,Short\nC:\\2.mp3\n"
                          "C:\\Ελληνικά.mp3\n#EXTINF:-1,日本 radio\nhttp://radio/x\n#EXTINF:90,Also short\n"
                          "C:\\4.mp3\n";

const char k_notWritten[] = "The player did not write its playlist file";

class UnchangedExport : public HostRunTest {
protected:
    std::string copies;

    void SetUp() override
    {
        HostRunTest::SetUp();
        copies = work + "\\export copy";
        ASSERT_TRUE(CreateDirectoryA(copies.c_str(), NULL));
    }

    // The playlist as the generation loads it as UTF-8.
    static std::string given(PlayerGeneration player, const std::string &text)
    {
        return (player == k_current ? k_utf8Mark : "") + crlf(text);
    }

    std::string copyOption() { return " --export-copy \"" + copies + "\""; }

    // Each of the generation's files, byte for byte as the export left them.
    void expectFilesAsExported(PlayerGeneration player)
    {
        std::vector<std::string> names = {"winamp.m3u"};
        if (unicodePlayer(player))
            names.push_back("winamp.m3u8");
        for (const std::string &name : names) {
            const std::string copy = readFileBytes(copies + "\\" + name);
            ASSERT_NE(copy, "(missing)") << name;
            EXPECT_EQ(firstDifference(copy, readFileBytes(exportFolder(player) + "\\" + name)), "")
                << name << " changed by the run";
        }
    }
};

// Files that hold the player's list, left by an export an hour ago that
// this one did not rewrite: the current player's own (its list unchanged
// since), or a write that failed. The version the host gives decides: from
// 5.64 (0x5064) to 0xFFFF the player may write only a changed list, and the
// list it answers for is the file's; any other player's unchanged file is a
// write that failed.
TEST_F(UnchangedExport, AnUnchangedFileThatHoldsTheListSortsOnlyFrom564)
{
    const struct {
        const char *name;
        PlayerGeneration player;
        const char *options;
        bool sorts;
    } cases[] = {
        {"5.9, its list unchanged", k_current, "--start-saved", true},
        {"as 5.64", k_current, "--start-saved --report-version 20580", true},
        {"as 0xFFFF", k_current, "--start-saved --report-version 65535", true},
        {"as 5.63", k_current, "--start-saved --report-version 20579", false},
        {"as 0x10000", k_current, "--start-saved --report-version 65536", false},
        {"as a player that does not say", k_current, "--start-saved --report-version 1", false},
        {"5.66, a write that failed", k_unicode, "--start-saved --export-fault unwritten", true},
        {"5.11, a write that failed", k_playlistFolder, "--start-saved --export-fault unwritten", false},
        {"before 2.90, a write that failed", k_classic, "--start-saved --export-fault unwritten", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = sort(given(c.player, k_playlist), c.options + copyOption(), c.player);
        if (c.sorts) {
            expectSorted(run);
            EXPECT_EQ(readFileBytes(exportFolder(c.player) + "\\" + sortedFileName(c.player)), run.after)
                << "not the file sorted";
        } else {
            expectKept(run, k_notWritten);
            expectFilesAsExported(c.player);
        }
    }
}

// The same location with one character changed: as long as the original,
// so that only the bytes tell them apart.
std::string oneLocationChanged(const std::string &text)
{
    std::string other = text;
    size_t at = other.find("C:\\2.mp3");
    other[at + 3] = '3';
    return other;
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
    const std::string ansi = crlf(oneLocationChanged("#EXTM3U\n#EXTINF:305,Café ??????\nC:\\??????\\1.mp3\n"
                                                     "#EXTINF:90,Short\nC:\\2.mp3\nC:\\????????.mp3\n"
                                                     "#EXTINF:-1,?? radio\nhttp://radio/x\n#EXTINF:90,Also short\n"
                                                     "C:\\4.mp3\n"));
    const struct {
        const char *name;
        PlayerGeneration player;
        const char *options;
        double seconds; // the files' last write, from the moment they are put there
    } cases[] = {
        {"5.9, its list unchanged, files of about 1.5 s before", k_current, "--start-unmodified", -1.3},
        {"5.9, files of an hour ago", k_current, "--start-unmodified", -3600},
        {"5.66, a write that failed, files of about 1.5 s before", k_unicode, "--export-fault unwritten", -1.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string utf8 = given(c.player, oneLocationChanged(k_playlist));
        plant(c.player, "winamp.m3u8", utf8, c.seconds);
        plant(c.player, "winamp.m3u", ansi, c.seconds);
        HostRun run = sort(given(c.player, k_playlist), c.options + copyOption(), c.player);
        expectKept(run, k_notWritten);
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
        {k_unicode, "--clock-lag 10"},
        {k_current, "--clock-lag 10"},
        {k_playlistFolder, "--clock-lag 10"},
        {k_unicode, "--clock-lag 3600"},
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
