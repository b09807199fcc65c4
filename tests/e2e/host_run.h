// The real gen_zemro.dll inside the real stand-in host process: each test
// puts zemro_host.exe and the DLL into a folder of its own, lets the host
// sort a playlist once and compares the host's playlist before and after.
#ifndef E2E_HOST_RUN_H
#define E2E_HOST_RUN_H

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "generations.h"
#include "playlist_check.h"

// The player generations the host stands in for are its own table's
// (host/generations.h); the Unicode one is 5.66, the current one 5.9.
static const PlayerGeneration k_allPlayers[] = {k_classicPlayer, k_settingsFolderPlayer, k_playlistFolderPlayer,
                                                k_unicodePlayer, k_currentPlayer};
static const size_t k_playerCount = sizeof k_allPlayers / sizeof k_allPlayers[0];

// The generation's text is UTF-8 and its file winamp.m3u8.
bool unicodePlayer(PlayerGeneration player);

// The host's name of the generation ("settings-folder"), and one fit for a
// test's name ("SettingsFolder").
const char *playerOption(PlayerGeneration player);
std::string playerLabel(PlayerGeneration player);

// The folder the generation exports into, below the host's folder (""
// beside the executable, \Settings or \Playlists), and the file there that
// the plug-in must sort: winamp.m3u8 for the Unicode players.
const char *exportSubfolder(PlayerGeneration player);
const char *sortedFileName(PlayerGeneration player);

struct HostRun {
    DWORD status;
    std::string output; // standard output and error together
    std::string before; // the host's playlist once loaded, in its export form
    std::string after;  // and at its exit
    bool utf8 = false;  // the generation's text is UTF-8
};


// The lines of a run's output that start with prefix, without it.
std::vector<std::string> printedLines(const std::string &output, const std::string &prefix);

// The "message box: <caption>: <text>" lines of a run's output.
std::vector<std::string> messageBoxesOf(const std::string &output);

// The position (from 1) of the current entry the host printed last, or 0.
int printedCurrent(const std::string &output);


// The entries of an export that the player has not read (no info line)
// and whose location is a file's (neither empty nor holding "://"): those a
// run asks the player to read.
size_t unreadFilesOf(const std::string &exported);

// The milliseconds that "press <n> took <ms> ms" (--print-press-times)
// gives for the first press, or -1.
long firstPressMs(const std::string &output);

class HostRunTest : public ::testing::Test {
protected:
    std::string work;       // inputs and dumps, always on the system's disk
    std::string hostFolder; // where the host runs and exports winamp.m3u
    std::string hostExe;
    std::string pluginOption; // "--plugin ..." when the DLL is not in Plugins
    std::string copies;       // where --export-copy puts the export's files
    // The host keeps what it loads as the player does (its limits) rather
    // than whole (--long-entries), for the sorts that follow.
    bool playerLimits = false;

    void SetUp() override;
    void TearDown() override;

    // Puts the host, named exeName, into folder and gen_zemro.dll into its
    // Plugins folder, or beside the test's inputs when pluginInside is false.
    void placeHost(const std::string &folder, const std::string &exeName = "zemro_host.exe",
                   bool pluginInside = true);

    // Where the player generation's export goes.
    std::string exportFolder(PlayerGeneration player) const;

    // Runs the host in its folder as that player generation, with these
    // arguments after the timeout and the plug-in option; fills in the
    // status and the output.
    HostRun runHost(const std::string &arguments, PlayerGeneration player = k_unicodePlayer);

    // One press of the sort button on playlist, with the host's extra
    // options. The playlist is given as the player holds its text: the
    // Unicode player loads it as UTF-8 (from in.m3u8), the others as ANSI;
    // the current one as UTF-8 only when it begins with the mark.
    // Whatever an earlier run left in the export's folders is removed first,
    // then the files planted are put there.
    HostRun sort(const std::string &playlist, const std::string &options = "", PlayerGeneration player = k_unicodePlayer);

    // A file the next sort finds in the export folder of player, last
    // written seconds from the moment it is put there (negative: ago).
    void plant(PlayerGeneration player, const std::string &name, const std::string &bytes, double seconds);

    // The option that has the host copy its export's files into copies,
    // with a space before it.
    std::string copyOption() const;
    // Each of the generation's files byte for byte as the export left it
    // (its copy), or where they part; and no new file left beside them.
    void expectAsExported(PlayerGeneration player);

    // The run stopped with this one message and left the playlist as it was.
    void expectKept(const HostRun &run, const std::string &message);
    // The run went through and left the playlist sorted.
    void expectSorted(const HostRun &run);

private:
    struct Planted {
        std::string path, bytes;
        double seconds;
    };
    std::vector<Planted> planted;
};

#endif
