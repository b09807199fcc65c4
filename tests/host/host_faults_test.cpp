// The faults a test can inject, in this process (faults.cpp): answers the
// player should not give, a load that loads nothing, and exports that leave
// no file, old files, files held by another program or cut short by a full
// disk.
#include <gtest/gtest.h>

#include "host_player_fixture.h"
#include "playlist_check.h"

#include <stdlib.h>
#include <string>
#include <vector>

#include "export_files.h"
#include "host_interface.h"
#include "host_window.h"

namespace {

class HostFaultsTest : public HostPlayerFixture {
protected:
    // An export as it would be without a fault.
    std::string normalExport(const char *name)
    {
        ExportFault fault = faults.exportFault;
        useFault(k_exportNormal);
        request(IPC_WRITEPLAYLIST);
        useFault(fault);
        std::string bytes = readFileBytes(at(std::string("Playlists\\") + name));
        DeleteFileA(at(std::string("Playlists\\") + name).c_str());
        return bytes;
    }
};

TEST_F(HostFaultsTest, TheAnswersFollowThePlaylistUnlessAFaultGivesThem)
{
    const struct {
        const char *name;
        int loadFails;
        const char *reportVersion, *reportCount; // NULL: the player's own
        LRESULT version, loaded, cleared, enqueued; // the answers to 0 and to 124 after each step
    } cases[] = {
        {"no fault", 0, NULL, NULL, 0x5066, 3, 0, 3},
        {"a load that loads nothing", 1, NULL, NULL, 0x5066, 3, 0, 0},
        {"a player that does not say its version", 0, "1", NULL, 1, 3, 0, 3},
        {"a count that stays", 0, NULL, "7", 0x5066, 7, 7, 7},
        {"a count of 0 with a failing load", 1, NULL, "0", 0x5066, 0, 0, 0},
    };
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), k_threeEntries));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FaultSettings settings = {};
        settings.loadFails = c.loadFails;
        settings.version = {c.reportVersion != NULL, c.reportVersion ? atoi(c.reportVersion) : 0};
        settings.listLength = {c.reportCount != NULL, c.reportCount ? atoi(c.reportCount) : 0};
        startFaults(&settings);
        // As the host loads the playlist it starts with, not through a request.
        playlistClear(&g_playlist);
        ASSERT_TRUE(loadPlaylistFile(&g_playlist, wideOf(at("in.m3u")).c_str()));
        EXPECT_EQ(request(IPC_GETVERSION), c.version);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.loaded);
        request(IPC_DELETE);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.cleared);
        std::string path = at("in.m3u");
        COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)path.size() + 1, (void *)path.c_str()};
        SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.enqueued);
        EXPECT_EQ(g_playlist.count, c.loadFails ? 0u : 3u) << "what the playlist holds";
    }
}

TEST_F(HostFaultsTest, FaultsApplyToBothFilesOfTheUnicodeExport)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    const std::string withoutLastLineEnd = std::string(k_threeEntries, sizeof k_threeEntries - 3);
    const struct {
        const char *name;
        const char *bytes; // of both files; NULL: no file
        DWORD attribute;   // that both have
    } cases[] = {
        {"no-file", NULL, 0},
        {"folder", NULL, FILE_ATTRIBUTE_DIRECTORY},
        {"read-only", k_threeEntries, FILE_ATTRIBUTE_READONLY},
        {"no-last-line-end", withoutLastLineEnd.c_str(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exportFaultNamed(c.name, &faults.exportFault));
        startFaults(&faults);
        request(IPC_WRITEPLAYLIST);
        for (const std::string &path : {m3u, m3u8}) {
            DWORD attributes = GetFileAttributesA(path.c_str());
            if (c.attribute) {
                EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & c.attribute)) << path;
            } else if (!c.bytes) {
                EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES) << path;
            }
            if (c.bytes) {
                EXPECT_EQ(readFileBytes(path), c.bytes) << path;
            }
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveDirectoryA(path.c_str());
            DeleteFileA(path.c_str());
        }
    }
}

TEST_F(HostFaultsTest, StaleFaultsLeaveFilesAnHourOld)
{
    enqueue("in.m3u8", k_unicodeTitles);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    const std::string freshM3u = normalExport("winamp.m3u"), freshM3u8 = normalExport("winamp.m3u8");

    useFault(k_exportStale);
    request(IPC_WRITEPLAYLIST);
    EXPECT_NEAR(writtenAgo(m3u), 3600, 60);
    EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
    // The same entries: only the time tells that the export wrote nothing.
    EXPECT_EQ(readFileBytes(m3u), freshM3u);
    EXPECT_EQ(readFileBytes(m3u8), freshM3u8);

    // An earlier export's winamp.m3u8, there from the start, beside a fresh
    // winamp.m3u; held, no program may write it, the export neither.
    for (ExportFault fault : {k_exportStaleM3u8, k_exportM3u8Held}) {
        SCOPED_TRACE(fault);
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
        useFault(fault);
        prepareFaultAtStart(&g_playlist);
        const std::string old = readFileBytes(m3u8);
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(m3u8), old);
        EXPECT_NEAR(writtenAgo(m3u), 0, 60);
        EXPECT_EQ(readFileBytes(m3u), freshM3u);
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
        std::string stale = readFileBytes(m3u8);
        std::vector<ExportedEntry> staleEntries = entriesOf(stale), freshEntries = entriesOf(freshM3u8);
        ASSERT_EQ(staleEntries.size(), freshEntries.size());
        for (size_t i = 0; i < staleEntries.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_NE(staleEntries[i].text, freshEntries[i].text);
            EXPECT_NE(staleEntries[i].text.find("stale-"), std::string::npos);
        }
        HANDLE writer = CreateFileA(m3u8.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, 0, NULL);
        DWORD error = GetLastError();
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
        if (fault == k_exportM3u8Held) {
            EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the old winamp.m3u8 is not held";
            EXPECT_EQ(error, (DWORD)ERROR_SHARING_VIOLATION);
        } else {
            EXPECT_NE(writer, INVALID_HANDLE_VALUE) << error;
        }
    }
}

// What a file held by another program allows: the replace that makes a
// rewrite whole is refused (a new name cannot take its place) while reading
// and writing it are not. The replace's error, or 0 when it went through.
DWORD replaceError(const std::string &path)
{
    const std::string other = path + ".new";
    writeFileBytes(other, "new");
    DWORD error = MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : GetLastError();
    DeleteFileA(other.c_str());
    return error;
}

bool canOpenToWrite(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

TEST_F(HostFaultsTest, AnotherProgramHoldsTheExportsFilesForAWhileOrForGood)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string files[] = {at("Playlists\\winamp.m3u"), at("Playlists\\winamp.m3u8")};
    const struct {
        const char *name;
        int holdMs;
    } cases[] = {{"300 ms", 300}, {"for good", k_holdForever}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faults.holdExportMs = c.holdMs;
        startFaults(&faults);
        request(IPC_WRITEPLAYLIST);
        for (const std::string &file : files) {
            SCOPED_TRACE(file);
            EXPECT_TRUE(canOpenToWrite(file));
            EXPECT_EQ(replaceError(file), (DWORD)ERROR_ACCESS_DENIED);
        }
        // This thread sleeps, as a plug-in does between its tries, and the
        // hold ends on time all the same; held for good, only the next
        // export lets go.
        Sleep(1000);
        if (c.holdMs == k_holdForever) {
            EXPECT_EQ(replaceError(files[0]), (DWORD)ERROR_ACCESS_DENIED);
            letGoOfHeldFiles();
        }
        for (const std::string &file : files)
            EXPECT_EQ(replaceError(file), 0u) << file;
    }
}

// Files there before the export: one fault writes none of them, another
// winamp.m3u alone; what it does not write stays byte for byte, its time too.
TEST_F(HostFaultsTest, ExportsThatWriteNothingOrWinampM3uAlone)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    const struct {
        ExportFault fault;
        bool writesM3u;
    } cases[] = {{k_exportUnwritten, false}, {k_exportM3uOnly, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        CreateDirectoryA(at("Playlists").c_str(), NULL);
        for (const std::string &file : {m3u, m3u8}) {
            ASSERT_TRUE(writeFileBytes(file, "#EXTM3U\r\nold.mp3\r\n"));
            ASSERT_TRUE(setWrittenAgo(file.c_str(), 3600));
        }
        useFault(c.fault);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(m3u), c.writesM3u ? k_threeEntries : "#EXTM3U\r\nold.mp3\r\n");
        EXPECT_NEAR(writtenAgo(m3u), c.writesM3u ? 0 : 3600, 60);
        EXPECT_EQ(readFileBytes(m3u8), "#EXTM3U\r\nold.mp3\r\n");
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
    }
}

// The working folder on a disk of its own that the export can fill.
class HostSmallDiskTest : public HostFaultsTest {
protected:
    void SetUp() override { useFolder(besideExecutable("small-disk") + "\\" + "cut-short"); }
};

TEST_F(HostSmallDiskTest, CutShortLeavesEachFileStoppingWhereTheDiskEnds)
{
    std::string playlist = "#EXTM3U\r\n";
    for (int i = 0; i < 600; i++)
        playlist += "#EXTINF:" + std::to_string(i) + ",Artist " + std::to_string(i) + " - \xD0\x9F\xD1\x80\xD0\xB8\r\n"
                    "C:\\Music\\Album\\" + std::to_string(i) + ".mp3\r\n";
    enqueue("in.m3u8", playlist);
    const std::string whole[] = {normalExport("winamp.m3u"), normalExport("winamp.m3u8")};
    ASSERT_GT(whole[0].size(), 20000u);
    useFault(k_exportCutShort);
    request(IPC_WRITEPLAYLIST);
    const char *names[] = {"winamp.m3u", "winamp.m3u8"};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(names[i]);
        std::string left = readFileBytes(at(std::string("Playlists\\") + names[i]));
        EXPECT_GT(left.size(), 0u);
        EXPECT_LT(left.size(), whole[i].size());
        EXPECT_EQ(left, whole[i].substr(0, left.size()));
    }
    EXPECT_TRUE(exists(at("Playlists\\winamp.m3u.fill")));
}

} // namespace
