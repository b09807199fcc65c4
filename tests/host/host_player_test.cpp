// The player's generations in this process (player.cpp): what each answers
// about itself, where its export goes, how it reads a playlist file, what it
// keeps of an entry and how it answers for an entry's location.
#include <gtest/gtest.h>

#include "host_player_fixture.h"
#include "playlist_check.h"
#include "unicode_folder.h"

#include <string.h>
#include <string>

#include "host_interface.h"
#include "host_window.h"
#include "requests.h"

namespace {

// A request that a player does not know is answered 1, not 0. The folder and UTF-16 location tests
// below tell an unsupported request from an address by that same 1.
const LPARAM k_unknownRequests[] = {1, 334, 336, 9999};

class HostPlayerTest : public HostPlayerFixture {};

TEST_F(HostPlayerTest, EachGenerationAnswersAndExportsWhereItSays)
{
    enum Where { k_beside, k_settings, k_playlists };
    const struct {
        const char *name;
        PlayerGeneration generation;
        LRESULT version;
        bool knowsSettings, knowsPlaylists;
        Where exportsTo;
        bool writesM3u8;
        const char *m3u8Start; // what its winamp.m3u8 holds before the ANSI file's bytes
    } cases[] = {
        {"classic", k_classicPlayer, 0x2081, false, false, k_beside, false, ""},
        {"settings-folder", k_settingsFolderPlayer, 0x2095, true, false, k_settings, false, ""},
        {"playlist-folder", k_playlistFolderPlayer, 0x5012, true, true, k_playlists, false, ""},
        {"unicode", k_unicodePlayer, 0x5066, true, true, k_playlists, true, ""},
        {"current", k_currentPlayer, 0x5092, true, true, k_playlists, true, "\xEF\xBB\xBF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayerGeneration named;
        ASSERT_TRUE(playerGenerationNamed(c.name, &named));
        EXPECT_EQ(named, c.generation);
        become(c.generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);

        EXPECT_EQ(request(IPC_GETVERSION), c.version);
        for (LPARAM unknown : k_unknownRequests)
            EXPECT_EQ(request(unknown), 1) << unknown;
        LRESULT settings = request(IPC_GETINIDIRECTORY);
        if (c.knowsSettings) {
            EXPECT_EQ(std::string((const char *)settings), at("Settings"));
        } else {
            EXPECT_EQ(settings, 1);
        }
        LRESULT playlists = request(IPC_GETM3UDIRECTORY);
        if (c.knowsPlaylists) {
            EXPECT_EQ(std::string((const char *)playlists), at("Playlists"));
        } else {
            EXPECT_EQ(playlists, 1);
        }

        request(IPC_WRITEPLAYLIST);
        const std::string places[] = {besideUs.substr(0, besideUs.size() - 11), at("Settings"), at("Playlists")};
        for (int where = 0; where < 3; where++) {
            SCOPED_TRACE(places[where]);
            std::string m3u = places[where] + "\\winamp.m3u", m3u8 = m3u + "8";
            if (where == c.exportsTo) {
                EXPECT_EQ(readFileBytes(m3u), k_threeEntries);
                EXPECT_EQ(exists(m3u8), c.writesM3u8);
                if (c.writesM3u8) {
                    EXPECT_EQ(readFileBytes(m3u8), c.m3u8Start + std::string(k_threeEntries));
                }
            } else {
                EXPECT_FALSE(exists(m3u));
                EXPECT_FALSE(exists(m3u8));
            }
            DeleteFileA(m3u.c_str());
            DeleteFileA(m3u8.c_str());
        }
    }
}

TEST_F(HostPlayerTest, AFolderAnswerPointsIntoTheHostsOwnMemoryAndIsReused)
{
    LRESULT settings = request(IPC_GETINIDIRECTORY);
    std::string settingsText = (const char *)settings;
    LRESULT playlists = request(IPC_GETM3UDIRECTORY);
    // Windows gives no program memory below 0x10000, so a smaller answer is a plain number such as
    // 1, not an address.
    ASSERT_GE(settings, 0x10000);
    MEMORY_BASIC_INFORMATION memory;
    ASSERT_NE(VirtualQuery((void *)playlists, &memory, sizeof memory), 0u);
    EXPECT_EQ(memory.AllocationBase, (void *)GetModuleHandleA(NULL)); // the module's own data
    // One buffer serves both requests: the address asked for first now reads as the playlist
    // folder, and just the copy still has the settings folder.
    EXPECT_EQ(playlists, settings);
    EXPECT_EQ(std::string((const char *)settings), at("Playlists"));
    EXPECT_EQ(settingsText, at("Settings"));
    // Asked for, the folders are there.
    EXPECT_TRUE(exists(at("Settings")));
    EXPECT_TRUE(exists(at("Playlists")));
}

TEST_F(HostPlayerTest, EachGenerationReadsAPlaylistFileByItsExtensionOrItsMark)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI bytes here are those of code page 1252";
    // The Unicode players hold titles as UTF-8, the older ones the file's bytes as they are. So
    // the byte 80, the euro sign in code page 1252, is held as E2 82 AC. The garbled row takes CE
    // B1 for two characters of that page, CE and B1, which become C3 8E and C2 B1.
    const struct {
        const char *name;
        PlayerGeneration generation;
        const char *file;
        const char *bytes;
        const char *title; // as the playlist then holds it
    } cases[] = {
        {"unicode reads .m3u8 as UTF-8", k_unicodePlayer, "a.m3u8", "#EXTINF:1,Caf\xC3\xA9\r\na\r\n", "Caf\xC3\xA9"},
        {"whatever the case of its extension", k_unicodePlayer, "a.M3U8", "#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"unicode reads .m3u as ANSI", k_unicodePlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xC3\xA9"},
        {"and any other file as ANSI", k_unicodePlayer, "a.txt", "#EXTINF:1,\x80\r\na\r\n", "\xE2\x82\xAC"},
        {"an older player keeps the bytes", k_playlistFolderPlayer, "a.m3u8", "#EXTINF:1,Caf\xC3\xA9\r\na\r\n",
         "Caf\xC3\xA9"},
        {"of any file", k_classicPlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xE9"},
        {"unicode skips the mark of a .m3u8", k_unicodePlayer, "a.m3u8", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"current reads a marked file as UTF-8", k_currentPlayer, "a.m3u8", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"whatever its extension", k_currentPlayer, "a.m3u", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n", "\xCE\xB1"},
        {"and an unmarked .m3u8 as ANSI: garbled", k_currentPlayer, "a.m3u8", "#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xC3\x8E\xC2\xB1"},
        {"an unmarked .m3u as ANSI", k_currentPlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xC3\xA9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        become(c.generation);
        playlistClear(&g_playlist);
        enqueue(c.file, c.bytes);
        ASSERT_EQ(g_playlist.count, 1u);
        EXPECT_STREQ(g_playlist.entries[0].title, c.title);
    }
}

// The older players count bytes: 259 of a location, 255 of a title; with
// long entries every player keeps all. (The Unicode players' own limits:
// host_limits_test.cpp, and through the host below.)
TEST_F(HostPlayerTest, EachGenerationKeepsLocationsAndTitlesAsThePlayerDoes)
{
    const char *const characters[] = {"l", "\xD0\xB6", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5"}; // 1 to 4 bytes
    const struct {
        PlayerGeneration generation;
        int longEntries;
    } players[] = {{k_classicPlayer, 0}, {k_playlistFolderPlayer, 0}, {k_unicodePlayer, 1}, {k_currentPlayer, 1}};
    for (const auto &p : players) {
        for (const char *character : characters) {
            const size_t width = strlen(character);
            SCOPED_TRACE("generation " + std::to_string(p.generation) + (p.longEntries ? ", long entries" : "") +
                         ", characters of " + std::to_string(width) + " bytes");
            std::string location, title;
            for (int i = 0; i < 260; i++)
                location += character;
            for (int i = 0; i < 256; i++)
                title += character;
            become(p.generation, p.longEntries);
            playlistClear(&g_playlist);
            const std::string mark = p.generation == k_currentPlayer ? k_mark : "";
            enqueue("long.m3u8", mark + "#EXTINF:1," + title + "\r\n" + location + "\r\n");
            ASSERT_EQ(g_playlist.count, 1u);
            // The older players cut by bytes, even inside a character. 259 bytes of two-byte
            // characters are 129 whole ones and one byte of the next; of four-byte ones, 64 and
            // three bytes. 255 bytes hold 85 three-byte characters exactly.
            const size_t keptLocation = p.longEntries ? location.size() : 259;
            const size_t keptTitle = p.longEntries ? title.size() : 255;
            EXPECT_EQ(std::string(g_playlist.entries[0].location), location.substr(0, keptLocation));
            EXPECT_EQ(std::string(g_playlist.entries[0].title), title.substr(0, keptTitle));
        }
    }
}

// The playlist the host starts with and an enqueue are read alike: what a
// Unicode player keeps of them is what the host holds, counts and exports
// whole; what it drops is gone without a word.
TEST_F(HostPlayerTest, TheUnicodePlayersKeepWhatFitsAndExportItWhole)
{
    // A URL of 1038 units, a stream's line of 2045 bytes in 689 units, a
    // relative location and a local one of 260 units.
    const std::string url = "https://radio.example/" + std::string(1014, 'u') + k_note;
    std::string wide = "http://h/";
    for (int i = 0; i < 678; i++)
        wide += "\xE6\x97\xA5";
    wide += "xx";
    ASSERT_EQ(wide.size(), 2045u);
    const std::string given = "#EXTM3U\r\n#EXTINF:-1,One\r\n" + url + "\r\n#EXTINF:-1,Two\r\n" + wide +
                              "\r\n#EXTINF:5,Three\r\nsub\\..\\rel.mp3\r\n#EXTINF:6,Gone\r\nC:\\" +
                              std::string(257, 'l') + "\r\n";
    const std::string kept = "#EXTM3U\r\n#EXTINF:-1,One\r\n" + url + "\r\n#EXTINF:-1,Two\r\n" + wide +
                             "\r\n#EXTINF:5,Three\r\n" + folder + "\\rel.mp3\r\n";
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        ASSERT_TRUE(writeFileBytes(at("in.m3u8"), k_mark + given));
        // By a name relative to the working folder, as on the command line.
        ASSERT_TRUE(loadPlaylistFile(&g_playlist, L"in.m3u8"));
        EXPECT_EQ(request(IPC_GETLISTLENGTH), 3);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")), (generation == k_currentPlayer ? k_mark : "") + kept);
        // An enqueue adds what it keeps, and the count follows.
        enqueue("more.m3u8", k_mark + given);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), 6);
        ASSERT_GE(request(k_requestLocationWide, 0), 0x10000);
        EXPECT_EQ(lstrlenW((const wchar_t *)request(k_requestLocationWide, 0)), 1038);
        EXPECT_EQ(std::string((const char *)request(k_requestLocation, 0)), url.substr(0, url.size() - 4) + "??");
    }
}

// The location requests answer at most 1039 units, whatever the list holds
// (long entries let it hold more), cut as the player cuts: a four-byte
// character across the limit leaves its high surrogate, which the ANSI
// answer gives as '?'.
TEST_F(HostPlayerTest, TheLocationRequestsAnswerAtMost1039Characters)
{
    const std::string base = "https://radio.example/" + std::string(1015, 'u'); // 1037 units
    const struct {
        const char *name;
        std::string location;
        wchar_t lastUnit;
        char lastAnsi; // of the Unicode players' ANSI answer
    } cases[] = {
        {"1039 units", base + "uu", L'u', 'u'},
        {"1040 units", base + "uuu", L'u', 'u'},
        {"a four-byte character at units 1039 and 1040", base + "u" + k_note, 0xD83C, '?'},
        {"1500 units", base + std::string(463, 'u'), L'u', 'u'},
    };
    for (PlayerGeneration generation : {k_playlistFolderPlayer, k_unicodePlayer, k_currentPlayer}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            become(generation, 1);
            playlistClear(&g_playlist);
            const std::string mark = generation == k_currentPlayer ? k_mark : "";
            enqueue("in.m3u8", mark + "#EXTINF:1,T\r\n" + c.location + "\r\n");
            ASSERT_EQ(g_playlist.count, 1u);
            const std::string ansi = (const char *)request(k_requestLocation, 0);
            EXPECT_EQ(ansi.size(), 1039u);
            if (generation >= k_unicodePlayer) {
                EXPECT_EQ(ansi.back(), c.lastAnsi);
                const wchar_t *wide = (const wchar_t *)request(k_requestLocationWide, 0);
                ASSERT_EQ(lstrlenW(wide), 1039);
                EXPECT_EQ(wide[1038], c.lastUnit);
            }
            EXPECT_EQ(request(k_requestLocation, 1), 0) << "past the end";
        }
    }
}

// 214 answers from the list as it is now, in UTF-16; players before 5.3 do
// not know it.
TEST_F(HostPlayerTest, TheUnicodePlayersAnswerAnEntrysLocationInUtf16)
{
    // "C:\Музыка\日本 🎵.mp3" and a stream.
    const std::string playlist = "#EXTINF:5,T\r\nC:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\"
                                 "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5.mp3\r\nhttp://radio/x\r\n";
    const std::wstring locations[] = {L"C:\\\u041C\u0443\u0437\u044B\u043A\u0430\\\u65E5\u672C \U0001F3B5.mp3",
                                      L"http://radio/x"};
    for (PlayerGeneration generation :
         {k_classicPlayer, k_settingsFolderPlayer, k_playlistFolderPlayer, k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u8", k_mark + playlist);
        // Rests on the generations being numbered by age; for the three older ones the request is
        // unknown and answered 1.
        const bool knows = generation >= k_unicodePlayer;
        for (WPARAM index = 0; index < 2; index++) {
            LRESULT answer = request(k_requestLocationWide, index);
            if (!knows) {
                EXPECT_EQ(answer, 1);
                continue;
            }
            ASSERT_GE(answer, 0x10000);
            EXPECT_EQ(std::wstring((const wchar_t *)answer), locations[index]);
        }
        EXPECT_EQ(request(k_requestLocationWide, 2), knows ? 0 : 1) << "past the end";
        // As an unsigned WPARAM, -1 is the largest index, so it has to be refused as past the end
        // and not taken as the entry before the first.
        EXPECT_EQ(request(k_requestLocationWide, (WPARAM)-1), knows ? 0 : 1);
        request(IPC_DELETE);
        EXPECT_EQ(request(k_requestLocationWide, 0), knows ? 0 : 1) << "after a clear";
    }
}

// Folders named outside the ANSI code page, on a volume without short
// names: 335 and 337 answer names that no folder has; the Unicode players
// name them in UTF-16 (338, 1335), export into them and load from them by
// a UTF-16 name (1100), of which cbData alone is read.
TEST_F(HostPlayerTest, FoldersThatTheAnsiCodePageCannotName)
{
    ASSERT_EQ(GetACP(), 1252u) << "the folders' names must lie outside the ANSI code page";
    const std::wstring settings = wideOf(at("Settings")) + k_unicodeFolderEnd;
    const std::wstring playlists = wideOf(at("Playlists")) + k_unicodeFolderEnd;
    const struct {
        PlayerGeneration generation;
        bool knowsSettings, knowsPlaylists, unicode;
    } cases[] = {
        {k_classicPlayer, false, false, false},
        {k_settingsFolderPlayer, true, false, false},
        {k_playlistFolderPlayer, true, true, false},
        {k_unicodePlayer, true, true, true},
        {k_currentPlayer, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.generation);
        become(c.generation, 0, 1);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);
        const struct {
            LPARAM request;
            bool knows;
            std::string folder;
        } ansi[] = {{IPC_GETINIDIRECTORY, c.knowsSettings, at("Settings")},
                    {IPC_GETM3UDIRECTORY, c.knowsPlaylists, at("Playlists")}};
        for (const auto &a : ansi) {
            LRESULT answer = request(a.request);
            if (!a.knows) {
                EXPECT_EQ(answer, 1) << a.request;
                continue;
            }
            const std::string name = (const char *)answer;
            EXPECT_EQ(name.compare(0, a.folder.size() + 2, a.folder + " ?"), 0) << name;
            EXPECT_FALSE(exists(name)) << name;
        }
        const struct {
            LPARAM request;
            const std::wstring &folder;
        } wide[] = {{IPC_GETM3UDIRECTORYW, playlists}, {k_requestSettingsFolderWide, settings}};
        for (const auto &w : wide) {
            LRESULT answer = request(w.request);
            if (!c.unicode) {
                EXPECT_EQ(answer, 1) << w.request;
                continue;
            }
            ASSERT_GE(answer, 0x10000);
            EXPECT_EQ(std::wstring((const wchar_t *)answer), w.folder) << w.request;
        }
        if (!c.knowsPlaylists)
            continue;
        request(IPC_WRITEPLAYLIST);
        const std::wstring exported = playlists + L"\\winamp.m3u";
        EXPECT_EQ(readFileBytes(exported), k_threeEntries);
        // Its name with the NUL, then all of it but the NUL: cut short.
        for (DWORD units : {(DWORD)exported.size() + 1, (DWORD)exported.size()}) {
            SCOPED_TRACE(units);
            playlistClear(&g_playlist);
            COPYDATASTRUCT data = {IPC_PLAYFILEW, units * (DWORD)sizeof(wchar_t), (void *)exported.c_str()};
            SendMessageW(window, WM_COPYDATA, 0, (LPARAM)&data);
            EXPECT_EQ(g_playlist.count, c.unicode && units > exported.size() ? 3u : 0u);
        }
    }
}

} // namespace
