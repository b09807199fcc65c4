#include "host_run.h"

#include "playlist_check.h"
#include "reference_playlist.h"
#include "test_files.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>

bool unicodePlayer(PlayerGeneration player)
{
    return (k_generations[player].traits & k_unicodeText) != 0;
}

const char *playerOption(PlayerGeneration player)
{
    return k_generations[player].name;
}

// Its name in words that each begin with a capital, run together.
std::string playerLabel(PlayerGeneration player)
{
    std::string label;
    bool wordStart = true;
    for (const char *c = k_generations[player].name; *c; c++) {
        if (*c != '-')
            label += wordStart ? (char)toupper((unsigned char)*c) : *c;
        wordStart = *c == '-';
    }
    return label;
}

const char *exportSubfolder(PlayerGeneration player)
{
    // Indexed by the generation's exportsTo, so the order here must match its values. The cleanup
    // in sort lists the same three folders and has to change with this table.
    static const char *const k_subfolders[] = {"", "\\Settings", "\\Playlists"};
    return k_subfolders[k_generations[player].exportsTo];
}

const char *sortedFileName(PlayerGeneration player)
{
    return unicodePlayer(player) ? "winamp.m3u8" : "winamp.m3u";
}

std::vector<std::string> printedLines(const std::string &output, const std::string &prefix)
{
    std::vector<std::string> lines;
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1)) {
        // The prefix counts only at the start of a line; the same words further along a line are
        // passed over.
        if (at > 0 && output[at - 1] != '\n')
            continue;
        size_t start = at + prefix.size();
        // Stopping at CR as well as LF keeps the CR of the host's line ends out of the result:
        // "current: 3\r\n" gives "3".
        size_t end = output.find_first_of("\r\n", start);
        lines.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return lines;
}

std::vector<std::string> messageBoxesOf(const std::string &output)
{
    return printedLines(output, "message box: ");
}

int printedCurrent(const std::string &output)
{
    std::vector<std::string> current = printedLines(output, "current: ");
    return current.empty() ? 0 : atoi(current.back().c_str());
}

size_t unreadFilesOf(const std::string &exported)
{
    size_t unread = 0;
    for (const ExportedEntry &entry : entriesOf(exported)) {
        const std::string location = entry.text.substr(0, entry.text.find_first_of("\r\n"));
        unread += entry.text.compare(0, 7, "#EXTINF") != 0 && !location.empty() &&
                  location.find("://") == std::string::npos;
    }
    return unread;
}

long firstPressMs(const std::string &output)
{
    std::vector<std::string> times = printedLines(output, "press 1 took ");
    // What follows the prefix is, for example, "35 ms"; atol stops at the space and gives 35.
    return times.empty() ? -1 : atol(times[0].c_str());
}

void HostRunTest::SetUp()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name holds a slash before its parameter, which would otherwise split
    // the folder's path.
    std::replace(name.begin(), name.end(), '/', '_');
    work = tempPath("e2e_" + name);
    // CreateDirectoryA fails on a folder that already exists, so one left by an earlier run has to
    // go first.
    removeTree(work);
    ASSERT_TRUE(CreateDirectoryA(work.c_str(), NULL)) << work;
    copies = work + "\\export copy";
    ASSERT_TRUE(CreateDirectoryA(copies.c_str(), NULL)) << copies;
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
    // A second call drops the folder of the first, except work, which also holds the inputs and
    // copies.
    if (!hostFolder.empty() && hostFolder != work)
        removeTree(hostFolder);
    hostFolder = folder;
    hostExe = folder + "\\" + exeName;
    // The result is not checked because the folder may exist already, as work does when SetUp
    // calls this; a folder that is really absent shows in the copy below.
    CreateDirectoryA(folder.c_str(), NULL);
    ASSERT_TRUE(CopyFileA(besideExecutable("zemro_host.exe").c_str(), hostExe.c_str(), FALSE)) << hostExe;
    std::string plugin = pluginInside ? folder + "\\Plugins\\gen_zemro.dll" : work + "\\gen_zemro.dll";
    if (pluginInside)
        CreateDirectoryA((folder + "\\Plugins").c_str(), NULL);
    ASSERT_TRUE(CopyFileA(besideExecutable("gen_zemro.dll").c_str(), plugin.c_str(), FALSE)) << plugin;
    // The space at the end matters: runHost puts its arguments directly after this option.
    pluginOption = pluginInside ? "" : "--plugin \"" + plugin + "\" ";
}

std::string HostRunTest::exportFolder(PlayerGeneration player) const
{
    return hostFolder + exportSubfolder(player);
}

HostRun HostRunTest::runHost(const std::string &arguments, PlayerGeneration player)
{
    HostRun result = {(DWORD)-1, "", "", ""};
    std::string commandLine = "\"" + hostExe + "\" --player " + playerOption(player) + " --timeout-ms 30000 " +
                              pluginOption + arguments;
    if (!runProgram(commandLine, hostFolder, &result.status, &result.output))
        result.output = "could not start " + hostExe;
    return result;
}

HostRun HostRunTest::sort(const std::string &playlist, const std::string &options, PlayerGeneration player)
{
    // An early return below leaves this status, which is neither the 0 of a finished sort nor the
    // 1 of a stopped one, so the expectations fail.
    HostRun result = {(DWORD)-1, "", "", ""};
    const std::string input = work + (unicodePlayer(player) ? "\\in.m3u8" : "\\in.m3u");
    const std::string before = work + "\\before.m3u", after = work + "\\after.m3u";
    // Dumps of an earlier sort in the same test must not pass for this run's.
    DeleteFileA(before.c_str());
    DeleteFileA(after.c_str());
    // Whatever an earlier run's export left, even a folder or a read-only
    // file, must not decide this one, wherever the player generation puts it.
    for (const char *folder : {"", "\\Settings", "\\Playlists"}) {
        for (const char *name :
             {"\\winamp.m3u", "\\winamp.m3u8", "\\winamp.m3u.fill", "\\zemro.tmp", "\\zemro.m3u", "\\zemro.m3u8"}) {
            std::string path = hostFolder + folder + name;
            // DeleteFileA refuses a read-only file, so the attribute is cleared first. Calls that
            // find nothing to act on fail without effect.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            removeTree(path);
            DeleteFileA(path.c_str());
        }
    }
    // Only after the cleanup, which would delete planted files with the same names. The sign turns
    // because setWrittenAgo takes an age: seconds of -3600 means written 3600 seconds ago.
    for (const Planted &p : planted) {
        if (!writeFileBytes(p.path, p.bytes) || !setWrittenAgo(p.path, -p.seconds))
            return result;
    }
    // Planted files serve one sort; the next starts without them.
    planted.clear();
    if (!writeFileBytes(input, playlist))
        return result;

    result = runHost(std::string(playerLimits ? "" : "--long-entries ") + "--auto-sort --dump-before \"" + before + "\" --dump \"" + after + "\" " + options +
                         " \"" + input + "\"",
                     player);
    // Filled in after runHost, whose result replaces the whole struct.
    result.before = readFileBytes(before);
    result.after = readFileBytes(after);
    result.utf8 = unicodePlayer(player);
    return result;
}

void HostRunTest::plant(PlayerGeneration player, const std::string &name, const std::string &bytes,
                        double seconds)
{
    CreateDirectoryA(exportFolder(player).c_str(), NULL);
    // The path is fixed here, so a test that moves the host with placeHost must do so before
    // planting.
    planted.push_back({exportFolder(player) + "\\" + name, bytes, seconds});
}

std::string HostRunTest::copyOption() const
{
    return " --export-copy \"" + copies + "\"";
}

void HostRunTest::expectAsExported(PlayerGeneration player)
{
    std::vector<std::string> names = {"winamp.m3u"};
    if (unicodePlayer(player))
        names.push_back("winamp.m3u8");
    for (const std::string &name : names) {
        const std::string copy = readFileBytes(copies + "\\" + name);
        // Two absent files would compare as equal, so the copy must exist; it does only when the
        // run was given copyOption.
        ASSERT_NE(copy, "(missing)") << name;
        EXPECT_EQ(firstDifference(copy, readFileBytes(exportFolder(player) + "\\" + name)), "")
            << name << " changed by the run";
    }
    EXPECT_EQ(GetFileAttributesA((exportFolder(player) + "\\zemro.tmp").c_str()), INVALID_FILE_ATTRIBUTES)
        << "a new file left";
}

void HostRunTest::expectKept(const HostRun &run, const std::string &message)
{
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{"Error: " + message}) << run.output;
    // The line end is part of the search, so that "pressed 10" does not count as one press.
    EXPECT_NE(run.output.find("pressed 1\r\n"), std::string::npos) << run.output;
    ASSERT_NE(run.before, "(missing)") << run.output;
    // An empty playlist would come back unchanged whatever the run did, and prove nothing.
    EXPECT_FALSE(entriesOf(run.before).empty());
    EXPECT_EQ(firstDifference(run.before, run.after), "");
}

void HostRunTest::expectSorted(const HostRun &run)
{
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_NE(run.output.find("pressed 1\r\n"), std::string::npos) << run.output;
    ASSERT_NE(run.before, "(missing)") << run.output;
    // The reference is sorted from what the host held, not from the test's input, so changes the
    // host makes while loading do not count against the sort.
    EXPECT_EQ(firstDifference(referenceSorted(run.before, run.utf8), run.after), "");
}
