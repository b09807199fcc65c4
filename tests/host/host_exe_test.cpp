// The stand-in host as a program: each test copies it into a folder of its
// own (it exports beside itself), runs it and reads its standard output.
// With gen_zemro.dll in its Plugins folder these are the end-to-end checks
// of the sort, against expectations this file computes for itself.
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

// Fixtures are written with LF for reading; on disk they get CR LF like the host's own files.
struct HostRun {
    DWORD status;
    std::string output; // standard output and error together
};

class HostExeTest : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::string(temp) + "zemro_host_" + std::to_string(GetCurrentProcessId()) + "_" + test->name();
        std::replace(folder.begin(), folder.end(), '/', '_');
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

    void copyIn(const char *builtFile, const std::string &name)
    {
        ASSERT_TRUE(CopyFileA(besideExecutable(builtFile).c_str(), at(name).c_str(), FALSE)) << builtFile;
    }

    void installInPluginsFolder(const char *builtFile, const std::string &name)
    {
        CreateDirectoryA(at("Plugins").c_str(), NULL);
        copyIn(builtFile, "Plugins\\" + name);
    }

    HostRun run(const std::string &arguments)
    {
        HostRun result = {(DWORD)-1, ""};
        runProgram("\"" + at("zemro_host.exe") + "\" --timeout-ms 30000 " + arguments, folder, &result.status,
                   &result.output);
        return result;
    }
};

const char k_ThreeEntries[] = "#EXTM3U\n#EXTINF:305,Artist, Title\nC:\\music\\a.mp3\n"
                              "C:\\music\\no info.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n";

const char k_ThreeEntriesPrinted[] = "3 entries\r\n"
                                     "1\t305\t5:05\tArtist, Title\tC:\\music\\a.mp3\r\n"
                                     "2\t-1\t\t\tC:\\music\\no info.mp3\r\n"
                                     "3\t-1\t\tStream\thttp://radio/x\r\n"
                                     "current: 1\r\n";

TEST_F(HostExeTest, PrintOnlyListsEveryEntryInTheDocumentedForm)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_ThreeEntries)));
    HostRun r = run("--print-only in.m3u");
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(r.output, std::string("playlist: ") + k_ThreeEntriesPrinted);
}

TEST_F(HostExeTest, DumpWritesThePlaylistInTheExportForm)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), k_ThreeEntries)); // LF alone reads the same
    HostRun r = run("--print-only --dump out.m3u in.m3u");
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(readFileBytes(at("out.m3u")), crlf(k_ThreeEntries));
}

TEST_F(HostExeTest, WithoutAPlaylistItStartsWithTheBundledSampleIfThere)
{
    HostRun empty = run("--print-only");
    EXPECT_EQ(empty.status, 0u);
    EXPECT_EQ(empty.output, "playlist: 0 entries\r\n");

    copyIn("sample.m3u", "sample.m3u");
    HostRun r = run("--print-only");
    EXPECT_EQ(r.status, 0u);
    unsigned count = 0;
    ASSERT_EQ(sscanf(r.output.c_str(), "playlist: %u entries", &count), 1) << r.output;
    EXPECT_GE(count, 30u);
    EXPECT_LE(count, 50u);
}

TEST_F(HostExeTest, TheBundledSampleHoldsUnknownAndEqualLengths)
{
    std::string sample = readFileBytes(besideExecutable("sample.m3u"));
    EXPECT_NE(sample.find("#EXTINF:-1,"), std::string::npos);
    std::set<int> seen;
    bool repeated = false, locationWithoutInfo = false, previousWasInfo = false;
    size_t start = 0;
    while (start < sample.size()) {
        size_t end = sample.find('\n', start);
        std::string line = sample.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? sample.size() : end + 1;
        if (line.compare(0, 8, "#EXTINF:") == 0) {
            int length = atoi(line.c_str() + 8);
            repeated |= length >= 0 && !seen.insert(length).second;
            previousWasInfo = true;
        } else if (!line.empty() && line[0] != '#') {
            locationWithoutInfo |= !previousWasInfo;
            previousWasInfo = false;
        }
    }
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(locationWithoutInfo);
}

TEST_F(HostExeTest, BadCommandLinesEndWithTheirStatus)
{
    const struct {
        const char *arguments;
        DWORD status;
    } cases[] = {
        {"--no-such-option", 2},
        {"--presses", 2},
        {"--presses many", 2},
        {"--print-only missing.m3u", 2},
        {"--print-only --plugin no-such-plugin.dll", 3},
        {"--auto-sort", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments).status, c.status);
    }
}

TEST_F(HostExeTest, ThePluginsFolderContributesItsGenDllsOnly)
{
    installInPluginsFolder("gen_hosttest.dll", "gen_hosttest.dll");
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
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_ThreeEntries)));
    HostRun r = run("--plugin gen_hosttest.dll --print-before --auto-sort --dump out.m3u in.m3u");
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(r.output, std::string("plug-in 1: ") + k_testPluginDescription + "\r\nbefore: " + k_ThreeEntriesPrinted +
                            "pressed 1\r\nafter: " + k_ThreeEntriesPrinted);
    EXPECT_EQ(readFileBytes(at("out.m3u")), crlf(k_ThreeEntries));
}

TEST_F(HostExeTest, AutoSortFailsWhenAMessageBoxAppears)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("empty.m3u"), ""));
    HostRun r = run("--plugin gen_hosttest.dll --auto-sort --presses 2 empty.m3u");
    EXPECT_EQ(r.status, 1u);
    const std::string box = std::string("message box: Error: ") + k_testPluginEmptyText + "\r\n";
    EXPECT_EQ(r.output, std::string("plug-in 1: ") + k_testPluginDescription + "\r\n" + box + "pressed 1\r\n" +
                            box + "pressed 2\r\nafter: 0 entries\r\n");
}

TEST_F(HostExeTest, TheScreenshotIsABitmapOfTheDesktop)
{
    copyIn("gen_hosttest.dll", "gen_hosttest.dll");
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_ThreeEntries)));
    HostRun r = run("--plugin gen_hosttest.dll --auto-sort --screenshot shot.bmp in.m3u");
    EXPECT_EQ(r.status, 0u) << r.output;
    std::string bmp = readFileBytes(at("shot.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    int32_t width, height;
    memcpy(&width, bmp.data() + 18, 4);
    memcpy(&height, bmp.data() + 22, 4);
    EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(bmp.size(), 54u + (size_t)((width * 3 + 3) & ~3) * height);
}

#ifdef ZEMRO_HAVE_PLUGIN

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

class HostSortTest : public HostExeTest {
protected:
    void SetUp() override
    {
        HostExeTest::SetUp();
        installInPluginsFolder("gen_zemro.dll", "gen_zemro.dll");
    }

    void expectSorted(const std::string &input, int presses)
    {
        size_t count = entriesOf(input).size();
        ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(input)));
        // The plug-in looks for the export beside the host's executable,
        // where the classic player writes it.
        HostRun r = run("--player classic --auto-sort --presses " + std::to_string(presses) + " --dump out.m3u in.m3u");
        EXPECT_EQ(r.status, 0u) << r.output;
        EXPECT_EQ(r.output.find("message box"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("pressed " + std::to_string(presses) + "\r\n"), std::string::npos) << r.output;
        std::string full = std::to_string(count * 3 % 65536);
        std::string bar = count ? "progress bar: enabled " + full + "/" + full : "progress bar: enabled 0/";
        EXPECT_NE(r.output.find(bar), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("after: " + std::to_string(count) + " entries\r\n"), std::string::npos);
        // The host's dump has its header even when the file it loaded had none.
        std::string dumped = input.compare(0, 7, "#EXTM3U") == 0 ? input : "#EXTM3U\n" + input;
        EXPECT_EQ(readFileBytes(at("out.m3u")), crlf(sortedByLength(dumped)));
    }
};

TEST_F(HostSortTest, SortsByLengthUnknownFirstTiesInOrderEntriesKeptWhole)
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
        {"several hundred generated", generated(400)},
    };
    for (const auto &c : cases) {
        for (int presses = 1; presses <= 2; presses++) {
            SCOPED_TRACE(std::string(c.name) + ", presses " + std::to_string(presses));
            expectSorted(c.text, presses);
        }
    }
}

TEST_F(HostSortTest, AnEmptyPlaylistEnablesTheBarAndChangesNothing)
{
    expectSorted("#EXTM3U\n", 1);
    expectSorted("", 2);
}

#endif

} // namespace
