// The player's generations as the program runs them: the command line, the
// folders it makes beside itself or in the folder it is told, and a plug-in's
// reload through them that keeps the current entry.
#include <gtest/gtest.h>

#include "playlist_check.h"
#include "test_files.h"

#include <windows.h>
#include <string.h>
#include <string>

#include "test_plugin.h"

namespace {

class HostPlayerExeTest : public ::testing::Test {
protected:
    std::string folder; // the host's own, and its working folder unless a test says another

    void SetUp() override
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = tempPath(std::string("player_exe_") + test->name());
        removeTree(folder);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
        for (const char *file : {"zemro_host.exe", "gen_hosttest.dll"})
            ASSERT_TRUE(CopyFileA(besideExecutable(file).c_str(), at(file).c_str(), FALSE)) << file;
    }

    void TearDown() override { removeTree(folder); }

    std::string at(const std::string &name) { return folder + "\\" + name; }

    DWORD run(const std::string &arguments, std::string *output)
    {
        DWORD status = (DWORD)-1;
        output->clear();
        runProgram("\"" + at("zemro_host.exe") + "\" --timeout-ms 30000 " + arguments, folder, &status, output);
        return status;
    }
};

const char k_threeEntries[] = "#EXTM3U\n#EXTINF:305,Artist, Title\nC:\\music\\a.mp3\n"
                              "C:\\music\\no info.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n";

TEST_F(HostPlayerExeTest, TheCommandLineNamesAGenerationAndACurrentEntry)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    const struct {
        const char *arguments;
        DWORD status;
        const char *current; // the printed line, or NULL for none
    } cases[] = {
        {"--print-only in.m3u", 0, "current: 1\r\n"},
        {"--player classic --print-only in.m3u", 0, "current: 1\r\n"},
        {"--player settings-folder --current 3 --print-only in.m3u", 0, "current: 3\r\n"},
        {"--player playlist-folder --current 1 --print-only in.m3u", 0, "current: 1\r\n"},
        {"--player unicode --current 2 --print-only in.m3u", 0, "current: 2\r\n"},
        {"--player current --current 3 --print-only in.m3u", 0, "current: 3\r\n"},
        {"--player winamp3 --print-only in.m3u", 2, NULL},
        {"--player", 2, NULL},
        {"--current 0 --print-only in.m3u", 2, NULL},
        {"--current 4 --print-only in.m3u", 2, NULL},
        {"--current 1 --print-only", 2, NULL}, // no entries at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(run(c.arguments, &output), c.status);
        if (c.current) {
            EXPECT_NE(output.find(std::string("\r\n") + c.current), std::string::npos) << output;
        }
    }
}

// Whatever folder it is started in, the host leaves nothing there: its
// export goes beside its executable, into the data folder's Settings or
// Playlists.
TEST_F(HostPlayerExeTest, APluginReloadsThroughEachGenerationsExportAndKeepsTheCurrentEntry)
{
    const std::string started = folder + " started here", data = folder + " data";
    ASSERT_TRUE(CreateDirectoryA(started.c_str(), NULL));
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    const struct {
        const char *player;
        std::string dataFolder;  // for --data-folder, or none
        std::string exported;    // where the export goes
        bool m3u8;
        const char *mark;        // before its winamp.m3u8's text and its dump's
    } cases[] = {
        {"classic", "", at("winamp.m3u"), false, ""},
        {"settings-folder", "", at("Settings\\winamp.m3u"), false, ""},
        {"playlist-folder", "", at("Playlists\\winamp.m3u"), false, ""},
        {"unicode", "", at("Playlists\\winamp.m3u"), true, ""},
        {"current", "", at("Playlists\\winamp.m3u"), true, "\xEF\xBB\xBF"},
        {"unicode", data, data + "\\Playlists\\winamp.m3u", true, ""},
        {"settings-folder", data, data + "\\Settings\\winamp.m3u", false, ""},
        // A name of the folder it is started in; the answer is its full name.
        {"unicode", "relative", started + "\\relative\\Playlists\\winamp.m3u", true, ""},
        // The classic player has no such folders: beside its executable.
        {"classic", data, at("winamp.m3u"), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.player) + " " + c.dataFolder);
        std::string output;
        DWORD status = (DWORD)-1;
        std::string option = c.dataFolder.empty() ? "" : " --data-folder \"" + c.dataFolder + "\"";
        runProgram("\"" + at("zemro_host.exe") + "\" --timeout-ms 30000 --player " + c.player + option +
                       " --plugin \"" + at("gen_hosttest.dll") + "\" --current 2 --auto-sort --dump \"" +
                       at("out.m3u") + "\" \"" + at("in.m3u") + "\"",
                   started, &status, &output);
        EXPECT_EQ(status, 0u) << output;
        EXPECT_NE(output.find("after: 3 entries\r\n"), std::string::npos) << output;
        EXPECT_NE(output.find("\r\ncurrent: 2\r\n"), std::string::npos) << output;
        EXPECT_EQ(readFileBytes(at("out.m3u")), c.mark + crlf(k_threeEntries));
        EXPECT_EQ(readFileBytes(c.exported), crlf(k_threeEntries));
        EXPECT_EQ(readFileBytes(c.exported + "8"), c.m3u8 ? c.mark + crlf(k_threeEntries) : "(missing)");
        removeTree(started + "\\relative");
        EXPECT_TRUE(RemoveDirectoryA(started.c_str())) << "the host left something where it was started";
        CreateDirectoryA(started.c_str(), NULL);
        for (const char *name : {"winamp.m3u", "winamp.m3u8"})
            DeleteFileA(at(name).c_str());
        removeTree(at("Settings"));
        removeTree(at("Playlists"));
        removeTree(data);
    }
    removeTree(started);
}

TEST_F(HostPlayerExeTest, TheUnicodePlayerPrintsAndDumpsItsTextAsUtf8)
{
    // "Привет" in UTF-8; the other file holds "Café" in code page 1252.
    const std::string utf8 =
        "#EXTM3U\r\n#EXTINF:62,\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nC:\\m\\2.mp3\r\n";
    ASSERT_TRUE(writeFileBytes(at("in.m3u8"), utf8));
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), "#EXTINF:61,Caf\xE9\r\nC:\\m\\1.mp3\r\n"));
    std::string output;
    EXPECT_EQ(run("--print-only --dump out.m3u8 in.m3u8", &output), 0u);
    EXPECT_NE(output.find("\t62\t1:02\t\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\tC:\\m\\2.mp3\r\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(readFileBytes(at("out.m3u8")), utf8);
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI bytes here are those of code page 1252";
    EXPECT_EQ(run("--print-only in.m3u", &output), 0u);
    EXPECT_NE(output.find("\tCaf\xC3\xA9\t"), std::string::npos) << output;
}

// Started saved, the current player's export writes nothing: a plug-in
// reloads the files of an hour ago, which still hold its list. The older
// player writes them again at its export; with a lagging clock, ten seconds
// back.
TEST_F(HostPlayerExeTest, ASavedStartAndALaggingClockAsTheExportLeavesThem)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), crlf(k_threeEntries)));
    const struct {
        const char *arguments;
        double age; // of both files after the run
    } cases[] = {
        {"--player current --start-saved", 3600},
        {"--player unicode --start-saved", 0},
        {"--player current --start-unmodified --start-saved --clock-lag 10", 3600},
        {"--player current --clock-lag 10", 10},
        {"--player unicode --clock-lag 10", 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        removeTree(at("Playlists"));
        std::string output;
        EXPECT_EQ(run(std::string(c.arguments) + " --plugin gen_hosttest.dll --auto-sort in.m3u", &output), 0u)
            << output;
        EXPECT_NE(output.find("after: 3 entries\r\n"), std::string::npos) << output;
        for (const char *name : {"Playlists\\winamp.m3u", "Playlists\\winamp.m3u8"}) {
            EXPECT_NEAR(writtenAgo(at(name)), c.age, 3) << name;
            EXPECT_NE(readFileBytes(at(name)).find(crlf(k_threeEntries)), std::string::npos) << name;
        }
    }
}

// The entries named from 1 lack their info lines in the saved files, which
// the list still has (printed); a name of no entry, or not of the form, is
// a bad start.
TEST_F(HostPlayerExeTest, ASavedStartWithoutLengthsNamesItsEntriesFromOne)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u8"), "\xEF\xBB\xBF" + crlf(k_threeEntries)));
    const struct {
        const char *entries;
        DWORD status;
        const char *saved; // the saved winamp.m3u8 after its mark, LF for CR LF; NULL for none
    } cases[] = {
        {"1,3", 0, "#EXTM3U\nC:\\music\\a.mp3\nC:\\music\\no info.mp3\nhttp://radio/x\n"},
        {"3,3", 0, "#EXTM3U\n#EXTINF:305,Artist, Title\nC:\\music\\a.mp3\nC:\\music\\no info.mp3\n"
                   "http://radio/x\n"},
        {"0", 2, NULL},
        {"4", 2, NULL},
        {"1,", 2, NULL},
        {",1", 2, NULL},
        {"1,,2", 2, NULL},
        {"1;2", 2, NULL},
        {"x", 2, NULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries);
        removeTree(at("data"));
        std::string output;
        EXPECT_EQ(run(std::string("--player current --data-folder data --start-saved-without-lengths ") + c.entries +
                          " --print-only in.m3u8",
                      &output),
                  c.status)
            << output;
        if (!c.saved) {
            EXPECT_EQ(GetFileAttributesA(at("data\\Playlists\\winamp.m3u8").c_str()), INVALID_FILE_ATTRIBUTES);
            continue;
        }
        EXPECT_EQ(readFileBytes(at("data\\Playlists\\winamp.m3u8")), "\xEF\xBB\xBF" + crlf(c.saved));
        EXPECT_NEAR(writtenAgo(at("data\\Playlists\\winamp.m3u8")), 3600, 60);
        EXPECT_NE(output.find("1\t305\t5:05\tArtist, Title\t"), std::string::npos) << output;
    }
    std::string output;
    EXPECT_EQ(run("--editor-fault silent --print-only in.m3u8", &output), 0u) << output;
    EXPECT_EQ(run("--editor-fault none --print-only in.m3u8", &output), 0u) << output;
    EXPECT_EQ(run("--editor-fault loud --print-only in.m3u8", &output), 2u) << output;
}

// A title as a read of its tag since gives it, its escapes undone; a name of
// no entry, no comma or an escape the host does not know is a bad start.
TEST_F(HostPlayerExeTest, AShownTitleNamesItsEntryFromOneWithEscapes)
{
    ASSERT_TRUE(writeFileBytes(at("in.m3u8"), crlf(k_threeEntries)));
    const struct {
        const char *option;
        DWORD status;
        const char *printed; // the entry's line as printed; NULL for none
    } cases[] = {
        {"1,One\\tTwo \\\\ Three", 0, "1\t305\t5:05\tOne\tTwo \\ Three\tC:\\music\\a.mp3"},
        {"3,", 0, "3\t-1\t\t\thttp://radio/x"},
        {"0,x", 2, NULL},
        {"4,x", 2, NULL},
        {"1", 2, NULL},
        {",x", 2, NULL},
        {"1,a\\qb", 2, NULL},
        {"1,a\\", 2, NULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        std::string output;
        // Quoted only when it must be: a backslash before a quote escapes it.
        const std::string value = strchr(c.option, ' ') ? std::string("\"") + c.option + "\"" : c.option;
        EXPECT_EQ(run("--shown-title " + value + " --print-only in.m3u8", &output), c.status) << output;
        if (c.printed)
            EXPECT_NE(output.find(std::string("\n") + c.printed + "\r\n"), std::string::npos) << output;
    }
}

} // namespace
