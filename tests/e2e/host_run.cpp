#include "host_run.h"

#include "playlist_check.h"
#include "test_files.h"

#include <stdlib.h>
#include <string.h>
#include <algorithm>

static std::string shown(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out.size() > 200 ? out.substr(0, 200) + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

std::string firstDifference(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return "";
    std::vector<ExportedEntry> want = entriesOf(expected), got = entriesOf(actual);
    for (size_t i = 0; i < want.size() || i < got.size(); i++) {
        if (i < want.size() && i < got.size() && want[i].text == got[i].text)
            continue;
        return "entry " + std::to_string(i + 1) + " of " + std::to_string(want.size()) + " expected, " +
               std::to_string(got.size()) + " present: expected " +
               (i < want.size() ? "\"" + shown(want[i].text) + "\"" : "none") + ", found " +
               (i < got.size() ? "\"" + shown(got[i].text) + "\"" : "none");
    }
    return "the header differs: expected \"" + shown(expected.substr(0, expected.find('\n') + 1)) +
           "\", found \"" + shown(actual.substr(0, actual.find('\n') + 1)) + "\"";
}

std::vector<std::string> messageBoxesOf(const std::string &output)
{
    static const char k_prefix[] = "message box: ";
    std::vector<std::string> boxes;
    for (size_t at = output.find(k_prefix); at != std::string::npos; at = output.find(k_prefix, at + 1)) {
        if (at > 0 && output[at - 1] != '\n')
            continue;
        size_t start = at + sizeof k_prefix - 1;
        size_t end = output.find_first_of("\r\n", start);
        boxes.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return boxes;
}

void HostRunTest::SetUp()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    work = tempPath("e2e_" + name);
    removeTree(work);
    ASSERT_TRUE(CreateDirectoryA(work.c_str(), NULL)) << work;
    placeHost(work);
}

void HostRunTest::TearDown()
{
    if (hostFolder != work)
        removeTree(hostFolder);
    removeTree(work);
}

void HostRunTest::placeHost(const std::string &folder, const std::string &exeName, bool pluginInside)
{
    if (!hostFolder.empty() && hostFolder != work)
        removeTree(hostFolder);
    hostFolder = folder;
    hostExe = folder + "\\" + exeName;
    CreateDirectoryA(folder.c_str(), NULL);
    ASSERT_TRUE(CopyFileA(besideExecutable("zemro_host.exe").c_str(), hostExe.c_str(), FALSE)) << hostExe;
    std::string plugin = pluginInside ? folder + "\\Plugins\\gen_zemro.dll" : work + "\\gen_zemro.dll";
    if (pluginInside)
        CreateDirectoryA((folder + "\\Plugins").c_str(), NULL);
    ASSERT_TRUE(CopyFileA(besideExecutable("gen_zemro.dll").c_str(), plugin.c_str(), FALSE)) << plugin;
    pluginOption = pluginInside ? "" : "--plugin \"" + plugin + "\" ";
}

// The player generation every run stands in for. The plug-in looks for the
// export beside the player's executable, where the classic player writes it.
static const char k_playerOption[] = "--player classic ";

HostRun HostRunTest::runHost(const std::string &arguments)
{
    HostRun result = {(DWORD)-1, "", "", ""};
    std::string commandLine =
        "\"" + hostExe + "\" " + k_playerOption + "--timeout-ms 30000 " + pluginOption + arguments;
    if (!runProgram(commandLine, hostFolder, &result.status, &result.output))
        result.output = "could not start " + hostExe;
    return result;
}

HostRun HostRunTest::sort(const std::string &playlist, const std::string &options)
{
    HostRun result = {(DWORD)-1, "", "", ""};
    const std::string input = work + "\\in.m3u", before = work + "\\before.m3u", after = work + "\\after.m3u";
    DeleteFileA(before.c_str());
    DeleteFileA(after.c_str());
    // Whatever an earlier run's export left, even a folder or a read-only
    // file, must not decide this one, wherever the player generation puts it.
    for (const char *folder : {"", "\\Settings", "\\Playlists"}) {
        for (const char *name : {"\\winamp.m3u", "\\winamp.m3u8", "\\winamp.m3u.fill"}) {
            std::string path = hostFolder + folder + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            removeTree(path);
            DeleteFileA(path.c_str());
        }
    }
    if (!writeFileBytes(input, playlist))
        return result;

    result = runHost("--long-entries --auto-sort --dump-before \"" + before + "\" --dump \"" + after + "\" " + options +
                     " \"" + input + "\"");
    result.before = readFileBytes(before);
    result.after = readFileBytes(after);
    return result;
}

void HostRunTest::expectKept(const HostRun &run, const std::string &message)
{
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{"Error: " + message}) << run.output;
    EXPECT_NE(run.output.find("pressed 1\r\n"), std::string::npos) << run.output;
    ASSERT_NE(run.before, "(missing)") << run.output;
    EXPECT_FALSE(entriesOf(run.before).empty());
    EXPECT_EQ(firstDifference(run.before, run.after), "");
}

void HostRunTest::expectSorted(const HostRun &run)
{
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_NE(run.output.find("pressed 1\r\n"), std::string::npos) << run.output;
    ASSERT_NE(run.before, "(missing)") << run.output;
    EXPECT_EQ(firstDifference(sortedByLength(run.before), run.after), "");
}
