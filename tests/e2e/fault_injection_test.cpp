// Faults injected into the real run: the host's export goes wrong (no file,
// one in the way, locked or held for a while, an earlier export's, one cut
// short, on a disk that turns read-only), its count disagrees with the file,
// its reload loads nothing, its disk fills up, its folder is too deep, its
// entries are longer than the plug-in can hold. Each run must either stop
// with its message and leave the host's playlist exactly as it was, or sort
// it without damaging an entry. The runs stand in for the Unicode player
// unless a case is about where another generation keeps its file. (Which
// file the version the host gives points to: unchanged_export_test.cpp.)
#include "host_run.h"
#include "reference_playlist.h"

#include "count_cases.h"
#include "message_texts.h"
#include "test_files.h"

#include <algorithm>
#include <string>

namespace {

// Five entries out of order, so that a sort that should not have happened
// shows: equal lengths, an unknown one, one without an info line, commas.
const char k_playlist[] = "#EXTM3U\n#EXTINF:305,Artist, Title, with commas\nC:\\Music\\a, b\\1.mp3\n"
                          "#EXTINF:90,Short\nC:\\Music\\2.mp3\nC:\\Music\\no info.mp3\n"
                          "#EXTINF:-1,Stream\nhttp://radio/x\n#EXTINF:90,Also short\nC:\\Music\\4.mp3\n";
const int k_playlistEntries = 5;

class FaultInjection : public HostRunTest {};

// What the export left in the host's folder.
std::string leftBehind(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "nothing";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "a folder";
    return readFileBytes(path);
}

TEST_F(FaultInjection, ExportThatLeavesNoReadableOrWritableFile)
{
    const struct {
        const char *name;
        const char *fault;
        const char *message;
        const char *unicodeMessage; // the Unicode player's, when another
        const char *left;           // the host's own export, untouched, when null
    } cases[] = {
        {"no file", "no-file", texts::notOpenedForReading, texts::notWritten, "nothing"},
        {"a folder instead of the file", "folder", texts::notOpenedForReading, nullptr, "a folder"},
        {"held open sharing nothing", "locked", texts::notOpenedForReading, nullptr, nullptr},
        {"held open sharing reading only", "no-write-sharing", texts::notOpenedForWriting, nullptr, nullptr},
    };
    // Beside the executable, and both files of the Unicode player: one of
    // them in the way is the run's failure, never a reason to take the other.
    for (PlayerGeneration player : {k_classicPlayer, k_unicodePlayer}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(playerOption(player)) + ": " + c.name);
            HostRun run = sort(crlf(k_playlist), std::string("--export-fault ") + c.fault, player);
            expectKept(run, player == k_unicodePlayer && c.unicodeMessage ? c.unicodeMessage : c.message);
            // The host exports in the form of its dumps, so each file must
            // still be the one it wrote.
            std::vector<std::string> names = {"\\winamp.m3u"};
            if (player == k_unicodePlayer)
                names.push_back("\\winamp.m3u8");
            for (const std::string &name : names)
                EXPECT_EQ(leftBehind(exportFolder(player) + name), c.left ? c.left : run.before) << name;
        }
    }
}

// A file that was not there before the export is this export's, however
// old its time: the stale fault writes it and sets its time an hour back.
// (Files the export did not write: unchanged_export_test.cpp.)
TEST_F(FaultInjection, ExportsThatAreThisOnesWhateverTheirTimeOrCutShort)
{
    const struct {
        const char *name;
        const char *fault;
        const char *message; // none: it sorts
        std::vector<PlayerGeneration> players;
    } cases[] = {
        {"written, its time an hour back", "stale", nullptr,
         {k_classicPlayer, k_settingsFolderPlayer, k_playlistFolderPlayer, k_unicodePlayer}},
        {"no line end after the last line", "no-last-line-end", texts::incomplete, {k_classicPlayer, k_unicodePlayer}},
    };
    for (const auto &c : cases) {
        for (PlayerGeneration player : c.players) {
            SCOPED_TRACE(std::string(playerOption(player)) + ": " + c.name);
            HostRun run = sort(crlf(k_playlist), std::string("--export-fault ") + c.fault, player);
            if (c.message)
                expectKept(run, c.message);
            else
                expectSorted(run);
        }
    }
}

// Text that code page 1252 holds only in part: the Unicode player's
// winamp.m3u loses some of it.
const char k_unicodePlaylist[] = "#EXTM3U\n#EXTINF:305,Café Привет\nC:\\Музыка\\1.mp3\n#EXTINF:90,Short\n2.mp3\n"
                                 "C:\\Ελληνικά.mp3\n#EXTINF:-1,日本 radio\nhttp://radio/x\n";

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A Unicode player whose winamp.m3u8 this export did not write: an earlier
// export's is held open by another program, so the write of it failed, or
// was left behind. Its entries are not the player's list: its fresh
// winamp.m3u is this export's, and that has lost the text it could not
// hold: the run refuses, and both files stay as the export left them.
// So it does even when the old winamp.m3u8 holds the player's list, as a
// 5.66 player (from 5.64) answers for each entry: the player writes both
// files when it writes at all, and its titles and lengths may have changed
// since that file was written.
TEST_F(FaultInjection, AnOldM3u8BesideAFreshM3uIsRefusedAndBothFilesStay)
{
    for (const char *fault : {"m3u8-held", "stale-m3u8"}) {
        SCOPED_TRACE(fault);
        HostRun run = sort(crlf(k_unicodePlaylist),
                           std::string("--export-fault ") + fault + copyOption());
        EXPECT_EQ(run.before, crlf(k_unicodePlaylist));
        expectKept(run, texts::notWritten);
        expectAsExported(k_unicodePlayer);
        EXPECT_NE(readFileBytes(copies + "\\winamp.m3u8").find("stale-"), std::string::npos)
            << "the winamp.m3u8 there is this export's";
    }

    SCOPED_TRACE("an old winamp.m3u8 that holds the player's list");
    HostRun run = sort(crlf(k_unicodePlaylist), "--start-saved --export-fault m3u-only" + copyOption());
    expectKept(run, texts::notWritten);
    expectAsExported(k_unicodePlayer);
}

// A player before 5.3 writes no winamp.m3u8: one in its folder is a newer
// player's or another program's, never this export's, whatever its time
// says. The run sorts winamp.m3u and leaves the other as it was.
TEST_F(FaultInjection, APlayerBefore53SortsWinampM3uWhateverWinampM3u8IsBesideIt)
{
    const std::string other = crlf("#EXTM3U\n#EXTINF:1,Другой\nC:\\другой\\1.mp3\n#EXTINF:2,B\nb.mp3\n"
                                   "#EXTINF:3,C\nc.mp3\n#EXTINF:4,D\nd.mp3\n#EXTINF:5,E\ne.mp3\n");
    const struct {
        const char *name;
        long long seconds; // its last write, from the moment it is put there
    } cases[] = {
        {"an hour old", -3600},
        {"a minute ahead: the clock was set back since", 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plant(k_playlistFolderPlayer, "winamp.m3u8", other, c.seconds);
        HostRun run = sort(crlf(k_playlist), "", k_playlistFolderPlayer);
        expectSorted(run);
        EXPECT_EQ(readFileBytes(exportFolder(k_playlistFolderPlayer) + "\\winamp.m3u"), run.after) << "not the file sorted";
        EXPECT_EQ(firstDifference(other, readFileBytes(exportFolder(k_playlistFolderPlayer) + "\\winamp.m3u8")), "") << "changed by the run";
    }
}

// A player that loads nothing of the sorted file: the run does not try
// again, keeps the sorted playlist in a copy beside the player's file and
// says where it is; the player's playlist is what the failed load left.
TEST_F(FaultInjection, AReloadThatLoadsNothingLeavesTheSortedPlaylistInACopy)
{
    const std::string start = texts::errorBox(texts::keptIn);
    for (PlayerGeneration player : {k_classicPlayer, k_unicodePlayer}) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sort(crlf(k_playlist), "--load-fault", player);
        const std::string copy = exportFolder(player) + (player == k_unicodePlayer ? "\\zemro.m3u8" : "\\zemro.m3u");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> boxes = messageBoxesOf(run.output);
        ASSERT_EQ(boxes.size(), 1u) << run.output;
        EXPECT_EQ(boxes[0].compare(0, start.size(), start), 0) << boxes[0];
        EXPECT_TRUE(endsWith(boxes[0], copy)) << boxes[0] << "\ndoes not end with " << copy;
        ASSERT_EQ(entriesOf(run.before).size(), (size_t)k_playlistEntries);
        const std::string sorted = referenceSorted(run.before, unicodePlayer(player));
        EXPECT_EQ(firstDifference(sorted, readFileBytes(copy)), "") << "the copy is not the sorted bytes";
        EXPECT_EQ(run.after, "#EXTM3U\r\n") << "the playlist is not as the failed load left it";
    }
}

// Another program, a virus scanner say, holds the export's files open for a
// while after the export, sharing all but deleting, so that they cannot be
// replaced: a short hold is waited out; one for good fails after about a
// second, and the player's file stays as the export wrote it.
TEST_F(FaultInjection, AFileHeldAfterTheExportIsWaitedForAboutASecond)
{
    const struct {
        const char *hold;
        const char *message; // none: the run goes through
    } cases[] = {
        {"300", nullptr},
        {"forever", texts::notOpenedForWriting},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("held ") + c.hold);
        HostRun run = sort(crlf(k_playlist), std::string("--print-press-times --hold-export ") + c.hold + copyOption());
        if (!c.message) {
            expectSorted(run);
            continue;
        }
        expectKept(run, c.message);
        expectAsExported(k_unicodePlayer);
        long ms = firstPressMs(run.output);
        EXPECT_GE(ms, 800) << "it gave up long before a second\n" << run.output;
        EXPECT_LT(ms, 10000) << run.output;
    }
}

// A disk that a watcher beside the tests (see CMakeLists.txt) remounts
// read-only, or writable again, when a file beside it asks: a folder there
// is read-only as a Windows user's Program Files is, which no attribute
// makes it under Wine as root.
std::string switchableDisk()
{
    return besideExecutable("switchable-disk");
}

// Asks the watcher to remount the disk (mode "ro" or "rw") and waits for its
// answer; "" once done, else why not.
std::string remount(const std::string &mode)
{
    const std::string request = switchableDisk() + "." + mode, failed = request + ".failed";
    DeleteFileA(failed.c_str());
    if (!writeFileBytes(request, ""))
        return "cannot ask at " + request;
    for (int i = 0; i < 1000 && GetFileAttributesA(request.c_str()) != INVALID_FILE_ATTRIBUTES; i++)
        Sleep(10);
    if (GetFileAttributesA(request.c_str()) != INVALID_FILE_ATTRIBUTES)
        return "no answer: is the watcher of " + switchableDisk() + " running?";
    std::string why = readFileBytes(failed);
    return why == "(missing)" ? "" : "remount " + mode + " failed: " + why;
}

// The export's file is written, then its disk becomes read-only before the
// plug-in writes: beside the executable (the classic player's folder) and in
// the Unicode player's Playlists folder. The read-only attribute is set too.
TEST_F(FaultInjection, ReadOnlyFile)
{
    ASSERT_EQ(remount("rw"), "");
    placeHost(switchableDisk() + "\\host-" + std::to_string(GetCurrentProcessId()));
    for (PlayerGeneration player : {k_classicPlayer, k_unicodePlayer}) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sort(crlf(k_playlist), "--export-fault read-only" + copyOption() +
                                                 " --pause-after-export \"" + switchableDisk() + ".ro\"",
                           player);
        EXPECT_EQ(readFileBytes(switchableDisk() + ".ro.failed"), "(missing)") << "the disk stayed writable";
        expectKept(run, texts::notOpenedForWriting);
        expectAsExported(player);
        ASSERT_EQ(remount("rw"), "");
    }
}

// The rows are shared with the sort-run tests: count_cases.h.
TEST_F(FaultInjection, CountsThatDisagreeWithTheFile)
{
    for (const CountCase &c : k_countCases) {
        SCOPED_TRACE(c.name);
        HostRun run = sort(crlf(k_countPlaylist), "--report-count " + std::to_string(c.count));
        ASSERT_EQ(entriesOf(run.before).size(), (size_t)k_countPlaylistEntries) << run.output;
        if (c.message)
            expectKept(run, c.message);
        else
            expectSorted(run);
    }
}

TEST_F(FaultInjection, ACountOfZeroDoesNothing)
{
    HostRun run = sort(crlf(k_playlist), "--report-count 0");
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(entriesOf(run.before).size(), (size_t)k_playlistEntries);
    EXPECT_EQ(firstDifference(run.before, run.after), "");
}

// The long entry sits between others that are out of order.
std::string around(const std::string &entry)
{
    return "#EXTM3U\n#EXTINF:200,Long\nlong.mp3\n" + entry + "#EXTINF:5,Short\nshort.mp3\n";
}

size_t longestLine(const std::string &text)
{
    size_t longest = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

TEST_F(FaultInjection, EntriesTooLongToSort)
{
    const struct {
        const char *name;
        std::string playlist;
        const char *message; // none: the entry fits and the run must go through
    } cases[] = {
        {"location of 260 without an info line", around(std::string(260, 'l') + "\n"), texts::entryTooLong},
        {"location of 1023 characters", around("#EXTINF:60,T\n" + std::string(1023, 'l') + "\n"), texts::entryTooLong},
        {"location of 4000 characters", around(std::string(4000, 'l') + "\n"), texts::entryTooLong},
        {"title of 255 characters", around("#EXTINF:60," + std::string(255, 't') + "\nt.mp3\n"), nullptr},
        // The bounds themselves are the shared rows of entry_limit_cases.h
        // (player_limits_test.cpp); these are what lies around them. A
        // Unicode player's load reads a line of 2045 bytes whole.
        {"info line of 1023 characters", around("#EXTINF:60," + std::string(1012, 't') + "\nt.mp3\n"), nullptr},
        {"info line of 3000 characters", around("#EXTINF:60," + std::string(2989, 't') + "\nt.mp3\n"),
         texts::entryTooLong},
        {"the last entry too long", "#EXTM3U\n#EXTINF:9,A\na\n#EXTINF:1,B\n" + std::string(300, 'b') + "\n",
         texts::entryTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = sort(crlf(c.playlist));
        // The host must really hold the long entry, or nothing is tested.
        EXPECT_EQ(longestLine(run.before), longestLine(c.playlist));
        if (c.message) {
            expectKept(run, c.message);
            continue;
        }
        // Whole, but for the titles, which are display text.
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_EQ(firstDifference(referenceSorted(run.before, true), run.after), "");
    }
}

// Whatever the host holds, a run that goes through gives every entry back
// whole, with one exception made on purpose: a title is display text, and
// one longer than 255 characters comes back cut to its first 255.
TEST_F(FaultInjection, EntriesTheHostHoldsComeBackWhole)
{
    const struct {
        const char *name;
        std::string playlist;
        size_t titleChars; // of a title that is cut, else 0
    } cases[] = {
        {"title of 256 characters", around("#EXTINF:60," + std::string(256, 't') + "\nt.mp3\n"), 256},
        {"title of 1000 characters", around("#EXTINF:60," + std::string(1000, 't') + "\nt.mp3\n"), 1000},
        {"a lone CR inside a title", around("#EXTINF:60,Before\rafter\r\nt.mp3\r\n"), 0},
        {"a lone CR inside a location", around("#EXTINF:60,T\r\nhttp://radio/x?a\rb\r\n"), 0},
        {"a CR before the line end", around("#EXTINF:60,T\r\r\nodd.mp3\r\r\n"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = sort(c.playlist);
        ASSERT_EQ(entriesOf(run.before).size(), 3u) << run.output;
        std::string given = run.before;
        if (c.titleChars) {
            size_t at = given.find(std::string(c.titleChars, 't'));
            ASSERT_NE(at, std::string::npos);
            given.replace(at, c.titleChars, std::string(255, 't'));
        }
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_EQ(firstDifference(sortedByLength(given), run.after), "");
    }
}

// A 1 MiB file system mounted beside the test program before the tests run.
std::string smallDisk()
{
    return besideExecutable("small-disk");
}

// Both of a full disk's faults, on the classic player and on both files of
// the Unicode one. Only one test fills the disk, so that no other run meets
// it full.
TEST_F(FaultInjection, AFullDiskLeavesThePlayersFileAsItWasWritten)
{
    placeHost(smallDisk() + "\\host-" + std::to_string(GetCurrentProcessId()));
    // disk-full: the export leaves LF line ends and then fills the disk; the
    // rewrite with CR LF needs one byte more per line, 5,001 more in all:
    // more than the last page the file held can take. cut-short: the disk
    // fills halfway through the export, on a page's end, which for this
    // playlist falls inside a line: the file stops without its line end.
    std::string playlist = "#EXTM3U\n";
    for (int i = 0; i < 2500; i++)
        playlist += "#EXTINF:" + std::to_string(2500 - i) + ",Title " + std::to_string(i) + "\nC:\\Music\\" +
                    std::to_string(i) + ".mp3\n";
    const struct {
        const char *fault;
        const char *message;
    } faults[] = {
        {"disk-full", texts::notWrittenBack},
        {"cut-short", texts::incomplete},
    };
    for (const auto &f : faults) {
        for (PlayerGeneration player : {k_classicPlayer, k_unicodePlayer}) {
            SCOPED_TRACE(std::string(playerOption(player)) + ": " + f.fault);
            HostRun run = sort(playlist, std::string("--export-fault ") + f.fault + copyOption(),
                               player);
            ASSERT_NE(run.output.find("plug-in 1:"), std::string::npos)
                << "is " << smallDisk() << " mounted? " << run.output;
            expectKept(run, f.message);
            EXPECT_EQ(entriesOf(run.before).size(), 2500u);
            std::vector<std::string> names = {"winamp.m3u"};
            if (player == k_unicodePlayer)
                names.push_back("winamp.m3u8");
            for (const std::string &name : names) {
                SCOPED_TRACE(name);
                const std::string copy = readFileBytes(copies + "\\" + name);
                ASSERT_NE(copy, "(missing)");
                EXPECT_EQ(firstDifference(copy, readFileBytes(exportFolder(player) + "\\" + name)), "") << "changed by the run";
                const std::string whole = run.before;
                if (f.fault == std::string("cut-short")) {
                    EXPECT_LT(copy.size(), whole.size() * 3 / 4) << "the export was not cut short";
                    EXPECT_GT(copy.size(), 0u);
                    EXPECT_EQ(whole.compare(0, copy.size(), copy), 0) << "not the start of the export";
                } else {
                    EXPECT_EQ(copy.size() + 5001, whole.size()) << "not the export with LF alone";
                }
            }
            EXPECT_EQ(leftBehind(exportFolder(player) + "\\zemro.tmp"), "nothing");
        }
    }
}

// A folder name beside which the host's full name still fits the 260
// characters of a path, but "\winamp.m3u8", the longer of the two names the
// folder may hold, does not: the classic player's folder, and the one the
// Unicode player names, its Playlists folder ten characters longer.
TEST_F(FaultInjection, HostFolderTooLongForThePath)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const struct {
        PlayerGeneration player;
        size_t folderChars;
        const char *message;
    } cases[] = {
        {k_classicPlayer, 247, nullptr}, // its winamp.m3u8's name is 259 characters: it just fits
        {k_classicPlayer, 248, texts::pathTooLong},
        {k_classicPlayer, 253, texts::pathTooLong},
        {k_unicodePlayer, 237, nullptr},
        {k_unicodePlayer, 238, texts::pathTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(playerOption(c.player)) + ", " + std::to_string(c.folderChars));
        std::string folder = std::string(temp) + "zemro_e2e_deep_" + std::to_string(GetCurrentProcessId()) + "_";
        folder += std::string(c.folderChars - folder.size(), 'd');
        // "h.exe": the module's own name must fit, or the host could not
        // even tell its folder.
        placeHost(folder, "h.exe", false);
        HostRun run = sort(crlf(k_playlist), "", c.player);
        if (c.message)
            expectKept(run, c.message);
        else
            expectSorted(run);
    }
}

} // namespace
