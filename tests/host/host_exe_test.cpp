// The stand-in host as a program: each test copies it into a folder of its
// own (it exports beside itself), runs it and reads its standard output.
// The sorts through the real plug-in are in tests/e2e.
#include <gtest/gtest.h>

#include "playlist_check.h"
#include "test_files.h"

#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "test_plugin.h"

namespace {

struct HostRun {
    DWORD status;
    std::string output; // standard output and error together
};

// Each test works in a folder named after itself, with its own copy of the host. Tests write their
// inputs there through at(), and give run() the bare names, which the host finds because run()
// hands the same folder to runProgram.
class HostExeTest : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = tempPath(std::string("host_") + test->name());
        // A run cut short leaves its folder behind, and CreateDirectoryA fails on one that exists,
        // so the old tree goes first. A failed assertion here in SetUp makes GoogleTest skip the
        // test's body.
        removeTree(folder);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
        copyIn("zemro_host.exe", "zemro_host.exe");
    }

    void TearDown() override
    {
        removeTree(folder);
    }

    std::string at(const std::string &name)
    {
        return folder + "\\" + name;
    }

    // The assertion returns from this helper alone: a copy that fails marks the test failed, but a
    // test body that called it goes on to its next line.
    void copyIn(const char *builtFile, const std::string &name)
    {
        ASSERT_TRUE(CopyFileA(besideExecutable(builtFile).c_str(), at(name).c_str(), FALSE)) << builtFile;
    }

    void installInPluginsFolder(const char *builtFile, const std::string &name)
    {
        // The result is not looked at, since a second plug-in finds the folder already made; a
        // folder that could not be made shows as a failed copy in the next line.
        CreateDirectoryA(at("Plugins").c_str(), NULL);
        copyIn(builtFile, "Plugins\\" + name);
    }

    // The 30 second limit comes before the test's own arguments, so that a test can give a
    // --timeout-ms of its own after it, as the watchdog's test does. The quotes keep a path with
    // spaces in one piece.
    HostRun run(const std::string &arguments)
    {
        // No test expects a status of -1, so one that was never filled in cannot pass for a real
        // exit status.
        HostRun result = {(DWORD)-1, ""};
        runProgram("\"" + at("zemro_host.exe") + "\" --timeout-ms 30000 " + arguments, folder, &result.status,
                   &result.output);
        return result;
    }
};

// Fixtures are written with LF for reading; on disk they get CR LF like the host's own files.
const char k_threeEntries[] = "#EXTM3U\n#EXTINF:305,Artist, Title\nC:\\music\\a.mp3\n"
                              "C:\\music\\no info.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n";

// Tabs part the number, the seconds, the time, the title and the location: 305 seconds print as
// 5:05, being 5 * 60 + 5. An entry with no #EXTINF line prints as -1 with time and title empty;
// the stream's own -1 leaves just the time empty.
const char k_threeEntriesPrinted[] = "3 entries\r\n"
                                     "1\t305\t5:05\tArtist, Title\tC:\\music\\a.mp3\r\n"
                                     "2\t-1\t\t\tC:\\music\\no info.mp3\r\n"
                                     "3\t-1\t\tStream\thttp://radio/x\r\n"
                                     "current: 1\r\n";

TEST_F(HostExeTest, PrintOnlyListsEveryEntryInTheDocumentedForm)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    HostRun r = run("--print-only in.m3u");
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(r.output, std::string("playlist: ") + k_threeEntriesPrinted);
}

TEST_F(HostExeTest, DumpWritesThePlaylistInTheExportForm)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), k_threeEntries)); // LF alone reads the same
    HostRun r = run("--print-only --dump out.m3u in.m3u");
    EXPECT_EQ(r.status, 0u);
    // The entry without an #EXTINF line must come out without one too, though the printed list
    // shows its length as -1.
    EXPECT_EQ(readFileBytes(at("out.m3u")), crlf(k_threeEntries));
}

TEST_F(HostExeTest, WithoutAPlaylistItStartsWithTheBundledSampleIfThere)
{
    // This run has to come before the sample is copied in, as the host picks the sample up from
    // its folder.
    HostRun empty = run("--print-only");
    EXPECT_EQ(empty.status, 0u);
    EXPECT_EQ(empty.output, "playlist: 0 entries\r\n");

    copyIn("sample.m3u", "sample.m3u");
    HostRun r = run("--print-only");
    EXPECT_EQ(r.status, 0u);
    unsigned count = 0;
    ASSERT_EQ(sscanf(r.output.c_str(), "playlist: %u entries", &count), 1) << r.output;
    EXPECT_EQ(count, 39u);
}

// Reads the sample itself, without running the host: other tests of sorting by length get little
// from a sample that has no ties and no unknown lengths.
TEST_F(HostExeTest, TheBundledSampleHoldsUnknownAndEqualLengths)
{
    std::string sample = readFileBytes(besideExecutable("sample.m3u"));
    EXPECT_NE(sample.find("#EXTINF:-1,"), std::string::npos);
    std::set<int> seen;
    bool repeated = false, locationWithoutInfo = false, previousWasInfo = false;
    size_t start = 0;
    while (start < sample.size()) {
        size_t end = sample.find('\n', start);
        // A last line without a line feed is taken to the end of the text, and start then becomes
        // the size, which ends the loop.
        std::string line = sample.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? sample.size() : end + 1;
        if (line.compare(0, 8, "#EXTINF:") == 0) {
            // The prefix is 8 characters long, and atoi stops at the comma: "#EXTINF:305,Long"
            // gives 305.
            int length = atoi(line.c_str() + 8);
            // The test for a negative comes first, so unknown lengths never enter the set and two
            // streams of -1 do not count as equal lengths.
            repeated |= length >= 0 && !seen.insert(length).second;
            previousWasInfo = true;
        } else if (!line.empty() && line[0] != '#') {
            locationWithoutInfo |= !previousWasInfo;
            // One info line serves one location: a second location straight after the first counts
            // as having none.
            previousWasInfo = false;
        }
    }
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(locationWithoutInfo);
}

TEST_F(HostExeTest, BadCommandLinesEndWithTheirStatus)
{
    // Status 2 is for arguments or a playlist the host cannot use, 3 for a plug-in that is absent.
    // 4294967296 and 0x100000000 are the same number, 2 to the 32nd, one more than 32 bits hold.
    const struct {
        const char *arguments;
        DWORD status;
    } cases[] = {
        {"--no-such-option", 2},
        {"--presses", 2},
        {"--presses many", 2},
        {"--print-only missing.m3u", 2},
        {"--print-only a.m3u b.m3u", 2},
        {"--hold-export soon", 2},
        {"--hold-export -5", 2},
        {"--report-version", 2},
        {"--report-version 4294967296", 2},
        {"--report-version 0x", 2},
        {"--report-version 0x-1", 2},
        {"--report-version 0x100000000", 2},
        {"--export-fault m3u8-stuck", 2},
        {"--help --no-such-option", 2},
        {"--print-only --plugin no-such-plugin.dll", 3},
        {"--auto-sort", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        HostRun r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        if (c.status == 2 && r.output.find("bad option") != std::string::npos) {
            EXPECT_NE(r.output.find("--help"), std::string::npos) << "a newcomer is not told where to look";
        }
    }
}

// The help is printed from the table of options: each option once, at the
// start of its line, with its help beside it; the exit statuses each with
// their meaning; and a version in the form it is printed is one that
// --report-version takes.
TEST_F(HostExeTest, HelpListsEveryOptionWithItsHelpAndTheExitStatuses)
{
    HostRun r = run("--help");
    EXPECT_EQ(r.status, 0u);
    std::vector<std::string> options;
    for (size_t at = r.output.find("\r\n  --"); at != std::string::npos; at = r.output.find("\r\n  --", at + 1)) {
        // Adding 4 skips the CR LF and the two spaces, so the line starts at its dashes: found at
        // 100 with the next CR LF at 150, it is the 46 characters from 104.
        const std::string line = r.output.substr(at + 4, r.output.find("\r\n", at + 4) - at - 4);
        const std::string name = line.substr(0, line.find(' '));
        EXPECT_EQ(std::count(options.begin(), options.end(), name), 0) << name << " twice";
        options.push_back(name);
        EXPECT_GT(line.size(), 24u) << name << " without its help";
    }
    // The options of docs/host.md's "Running it by hand", a few faults' and the help's own.
    for (const char *option : {"--player", "--data-folder", "--plugin", "--current", "--start-unmodified",
                               "--start-saved", "--start-saved-without-lengths", "--clock-lag", "--print-before",
                               "--auto-sort", "--print-only", "--timeout-ms", "--long-entries", "--export-fault",
                               "--editor-fault", "--report-version", "--help"})
        EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option;
    // The numbers are looked for from this heading on, so that the same text among the options
    // cannot stand in for a status.
    size_t statuses = r.output.find("\r\nExit status:\r\n");
    ASSERT_NE(statuses, std::string::npos) << r.output;
    for (int status = 0; status <= 5; status++)
        EXPECT_NE(r.output.find("\r\n  " + std::to_string(status) + "  ", statuses), std::string::npos) << status;

    size_t version = r.output.find("version 0x5066");
    ASSERT_NE(version, std::string::npos) << r.output;
    HostRun reported = run("--report-version 0x5066 --print-only");
    EXPECT_EQ(reported.status, 0u) << reported.output;
}

// A run that ends by itself may hang inside a plug-in, and its watchdog
// ends it; the test plug-in's dialog stays up here longer than it allows.
TEST_F(HostExeTest, TheWatchdogEndsARunThatDoesNotEnd)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    // The 500 follows the 30000 that run() puts first, and the message checked below shows that
    // the later value holds.
    HostRun r = run("--plugin gen_hosttest.dll --auto-sort --hold-ms 20000 --timeout-ms 500 in.m3u");
    EXPECT_EQ(r.status, 5u);
    EXPECT_NE(r.output.find("watchdog: no end after 500 ms\r\n"), std::string::npos) << r.output;
}

TEST_F(HostExeTest, ThePluginsFolderContributesItsGenDllsOnly)
{
    installInPluginsFolder("gen_hosttest.dll", "gen_hosttest.dll");
    // The same working plug-in under another name, so that nothing but the name can keep it out;
    // gen_broken.dll is the reverse, a fitting name on a file that cannot load.
    installInPluginsFolder("gen_hosttest.dll", "other.dll");
    ASSERT_TRUE(writeFileBytes(at("Plugins\\gen_broken.dll"), "not a module"));
    HostRun r = run("--print-only");
    EXPECT_EQ(r.status, 0u);
    EXPECT_NE(r.output.find(std::string("plug-in 1: ") + k_testPluginDescription + "\r\n"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("plug-in 2:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("plug-in skipped: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("gen_broken.dll"), std::string::npos) << r.output;
}

TEST_F(HostExeTest, AutoSortDrivesTheDialogAndPrintsBeforeAndAfter)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    HostRun r = run("--plugin gen_hosttest.dll --print-before --auto-sort --dump out.m3u in.m3u");
    EXPECT_EQ(r.status, 0u);
    // The whole output is compared, which fixes the order of the parts and leaves no room for a
    // message box. The test plug-in keeps the list as it was, hence the same text before and
    // after.
    EXPECT_EQ(r.output, std::string("plug-in 1: ") + k_testPluginDescription + "\r\nbefore: " +
                            k_threeEntriesPrinted + "pressed 1\r\nafter: " + k_threeEntriesPrinted);
    EXPECT_EQ(readFileBytes(at("out.m3u")), crlf(k_threeEntries));
}

TEST_F(HostExeTest, AutoSortFailsWhenAMessageBoxAppears)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("empty.m3u"), ""));
    HostRun r = run("--plugin gen_hosttest.dll --auto-sort --presses 2 empty.m3u");
    EXPECT_EQ(r.status, 1u);
    // Each press brings the box, printed before its "pressed" line, and the first box does not
    // stop the second press. An empty list prints no "current" line.
    const std::string box = std::string("message box: Error: ") + k_testPluginEmptyText + "\r\n";
    EXPECT_EQ(r.output, std::string("plug-in 1: ") + k_testPluginDescription + "\r\n" + box + "pressed 1\r\n" +
                            box + "pressed 2\r\nafter: 0 entries\r\n");
}

TEST_F(HostExeTest, TheScreenshotIsABitmapOfTheDesktop)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    HostRun r = run("--plugin gen_hosttest.dll --auto-sort --screenshot shot.bmp in.m3u");
    EXPECT_EQ(r.status, 0u) << r.output;
    std::string bmp = readFileBytes(at("shot.bmp"));
    // The headers take 14 + 40 = 54 bytes; this must stop the test on a shorter file, as the
    // copies below read up to byte 26.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    int32_t width, height;
    memcpy(&width, bmp.data() + 18, 4);
    memcpy(&height, bmp.data() + 22, 4);
    EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
    // Rows of 3 bytes a pixel are padded to a multiple of 4: at a width of 1366, 4098 bytes become
    // 4100, and 768 rows make a file of 3148854 bytes.
    EXPECT_EQ(bmp.size(), 54u + (size_t)((width * 3 + 3) & ~3) * height);
}

} // namespace
