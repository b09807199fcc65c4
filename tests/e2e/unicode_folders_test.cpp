// A player whose folders the ANSI code page cannot name, on a volume without
// short names (the stand-in host's --unicode-folders): the Unicode players
// sort there by UTF-16 names, and the player loads the sorted file by its
// UTF-16 name; a player before 5.3, which knows only ANSI names, gets a
// message and keeps its list.
#include "host_run.h"
#include "reference_playlist.h"

#include "message_texts.h"
#include "playlist_check.h"
#include "test_files.h"
#include "unicode_folder.h"

#include <string>

namespace {

const char k_playlist[] = "#EXTM3U\n#EXTINF:305,Long\nC:\\Music\\1.mp3\n#EXTINF:90,\xD0\x9A\xD0\xBE\xD1\x80\xD0\xBE"
                          "\xD1\x82\xD0\xBA\xD0\xB0\xD1\x8F\nC:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\2.mp3\n"
                          "C:\\Music\\no info.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n";

const PlayerGeneration k_unicodePlayers[] = {k_currentPlayer, k_unicodePlayer};

class UnicodeFolders : public HostRunTest {
protected:
    // A host of the player's own, as the players' files would meet in one
    // folder; its playlist given as that player reads UTF-8.
    HostRun sortThere(PlayerGeneration player, const std::string &options)
    {
        placeHost(work + "\\" + playerLabel(player));
        std::string playlist = (player == k_currentPlayer ? k_utf8Mark : "") + crlf(k_playlist);
        return sort(playlist, "--unicode-folders " + options, player);
    }

    std::wstring folderOf(PlayerGeneration player) const
    {
        return wideOf(exportFolder(player)) + k_unicodeFolderEnd;
    }
};

TEST_F(UnicodeFolders, TheListSortsThereAndIsLoadedByItsUtf16Name)
{
    // No ANSI name could have loaded the file.
    BOOL lost = FALSE;
    char ansi[MAX_PATH];
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, k_unicodeFolderEnd, -1, ansi, MAX_PATH, NULL, &lost);
    ASSERT_TRUE(lost) << ansi;
    for (PlayerGeneration player : k_unicodePlayers) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sortThere(player, "");
        expectSorted(run);
        EXPECT_EQ(readFileBytes(folderOf(player) + L"\\winamp.m3u8"), run.after) << "the file reloaded";
    }
}

// The player's list is empty after the failed load: the message names the
// copy whole, in the folder that only a UTF-16 name reaches.
TEST_F(UnicodeFolders, AFailedLoadKeepsTheCopyThereAndNamesItWhole)
{
    for (PlayerGeneration player : k_unicodePlayers) {
        SCOPED_TRACE(playerOption(player));
        HostRun run = sortThere(player, "--load-fault");
        const std::wstring copy = folderOf(player) + L"\\zemro.m3u8";
        EXPECT_EQ(run.status, 1u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output),
                  std::vector<std::string>{texts::errorBox(texts::keptIn) + utf8Of(copy)})
            << run.output;
        EXPECT_EQ(firstDifference(referenceSorted(run.before, true), readFileBytes(copy)), "");
        EXPECT_TRUE(entriesOf(run.after).empty()) << run.after;
    }
}

// Another program holds the exported file for a moment: the replace is
// tried again, by the same names.
TEST_F(UnicodeFolders, AHeldFileIsWaitedFor)
{
    for (PlayerGeneration player : k_unicodePlayers) {
        SCOPED_TRACE(playerOption(player));
        expectSorted(sortThere(player, "--hold-export 300"));
    }
}

// 5.12 names its folder in ANSI alone, and that name is no folder's.
TEST_F(UnicodeFolders, APlayerBefore53GetsAMessageAndNothingChanges)
{
    HostRun run = sortThere(k_playlistFolderPlayer, copyOption());
    expectKept(run, texts::notOpenedForReading);
    EXPECT_EQ(firstDifference(readFileBytes(copies + "\\winamp.m3u"),
                              readFileBytes(folderOf(k_playlistFolderPlayer) + L"\\winamp.m3u")),
              "")
        << "changed by the run";
    EXPECT_EQ(readFileBytes(folderOf(k_playlistFolderPlayer) + L"\\zemro.tmp"), "(missing)");
}

} // namespace
