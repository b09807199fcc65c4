// The fixture of the host's tests in this process: the host's main window
// as one generation of the player, with its data folder and working folder
// in a folder of the test's own. Each test starts as the unicode player; a
// test that ends early still has its window destroyed, its list freed, its
// faults and export settings cleared and its folder removed. The classic
// player exports beside this executable, so the programs that use it hold
// a CTest resource lock.
#ifndef HOST_PLAYER_FIXTURE_H
#define HOST_PLAYER_FIXTURE_H

#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "faults.h"
#include "player.h"
#include "test_files.h"

// Titles the ANSI code page 1252 holds only in part: "Café", then Cyrillic,
// Greek, Japanese and an emoji.
static const char k_unicodeTitles[] = "#EXTM3U\r\n"
                                      "#EXTINF:61,Caf\xC3\xA9\r\nC:\\m\\1.mp3\r\n"
                                      "#EXTINF:62,\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nC:\\m\\2.mp3\r\n"
                                      "#EXTINF:63,\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\r\n"
                                      "C:\\m\\3.mp3\r\n"
                                      "#EXTINF:64,\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\nC:\\m\\4.mp3\r\n"
                                      "#EXTINF:65,Song \xF0\x9F\x8E\xB5\r\nC:\\m\\5.mp3\r\n";

static const char k_threeEntries[] = "#EXTM3U\r\n#EXTINF:305,Artist, Title\r\nC:\\music\\a.mp3\r\n"
                                     "C:\\music\\no info.mp3\r\n#EXTINF:-1,Stream\r\nhttp://radio/x\r\n";

static const char k_mark[] = "\xEF\xBB\xBF";

// Four bytes of UTF-8, two UTF-16 units.
static const char k_note[] = "\xF0\x9F\x8E\xB5";

bool exists(const std::string &path);

class HostPlayerFixture : public ::testing::Test {
protected:
    HWND window = NULL;
    std::string folder;      // the host's data folder and its working folder
    std::string startFolder; // the test program's
    std::string besideUs = besideExecutable("winamp.m3u");
    FaultSettings faults = {};

    void SetUp() override;
    void TearDown() override;

    // The host with its data folder and its working folder at path.
    void useFolder(const std::string &path);
    void become(PlayerGeneration generation, int longEntries = 0, int unicodeFolders = 0);
    void useFault(ExportFault fault);

    std::string at(const std::string &name) { return folder + "\\" + name; }

    LRESULT request(LPARAM which, WPARAM wParam = 0);

    // Through the enqueue request, as a plug-in reloads.
    void enqueue(const std::string &name, const std::string &bytes);

private:
    void leave();
};

#endif
