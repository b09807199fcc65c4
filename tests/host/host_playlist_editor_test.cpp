// The playlist editor in this process (playlist_editor.cpp): the request for
// its window, generation by generation, and what it answers for an entry,
// sent as a plug-in in the player's process sends it; and its faults.
#include <gtest/gtest.h>

#include "host_player_fixture.h"

#include <limits.h>
#include <string.h>
#include <string>

#include "host_interface.h"
#include "host_window.h"
#include "requests.h"

namespace {

// The numbers and the record as the player publishes them; the plug-in's
// header does not carry them yet, so the host's copies are checked here.
const LPARAM k_getWindow = 260;
const WPARAM k_editorWindow = 1;
const WPARAM k_getIndexTitleWide = 201;

struct IndexTitle {
    int fileindex;
    wchar_t filetitle[256];
    wchar_t filelength[16];
};

static_assert(k_getWindow == k_requestWindow && k_editorWindow == k_playlistEditorWindow &&
                  k_getIndexTitleWide == k_editorEntryText && WM_USER == k_editorMessage,
              "the host's numbers are the player's");
static_assert(sizeof(IndexTitle) == sizeof(EditorEntryText) && offsetof(IndexTitle, filetitle) ==
                  offsetof(EditorEntryText, title) && offsetof(IndexTitle, filelength) ==
                  offsetof(EditorEntryText, length),
              "the host's record has the player's layout");

const PlayerGeneration k_allGenerations[] = {k_classicPlayer, k_settingsFolderPlayer, k_playlistFolderPlayer,
                                             k_unicodePlayer, k_currentPlayer};

class HostPlaylistEditorTest : public HostPlayerFixture {
protected:
    HWND editor() { return (HWND)request(k_getWindow, k_editorWindow); }

    // The editor's answer for index; what it does not fill keeps "kept".
    LRESULT ask(int index, IndexTitle *info)
    {
        memset(info, 0, sizeof *info);
        info->fileindex = index;
        lstrcpyW(info->filetitle, L"kept");
        lstrcpyW(info->filelength, L"kept");
        return SendMessageW(editor(), WM_USER, k_getIndexTitleWide, (LPARAM)info);
    }

    // The playlist as the generation reads a UTF-8 file.
    void load(PlayerGeneration generation, const std::string &entries)
    {
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u8", k_mark + std::string("#EXTM3U\r\n") + entries);
    }
};

// Unknown before 5.3, as any request the player does not know; from 5.3 the
// editor for wParam 1 and no other window: the host has none.
TEST_F(HostPlaylistEditorTest, TheUnicodePlayersGiveTheirEditorsWindowTheOlderOnesDoNotKnowTheRequest)
{
    for (PlayerGeneration generation : k_allGenerations) {
        SCOPED_TRACE(generation);
        become(generation);
        const bool knows = generation >= k_unicodePlayer;
        for (WPARAM other : {(WPARAM)0, (WPARAM)2, (WPARAM)3, (WPARAM)9999})
            EXPECT_EQ(request(k_getWindow, other), knows ? 0 : 1) << other;
        if (!knows) {
            EXPECT_EQ(request(k_getWindow, k_editorWindow), 1);
            continue;
        }
        HWND shown = editor();
        ASSERT_TRUE(IsWindow(shown));
        EXPECT_NE(shown, window);
        EXPECT_TRUE(IsWindowUnicode(shown));
        EXPECT_EQ(GetWindow(shown, GW_OWNER), window);
    }
    // It goes with the main window.
    HWND shown = editor();
    DestroyWindow(window);
    window = NULL;
    EXPECT_FALSE(IsWindow(shown));
}

// The title the list shows (an entry without one: its location), cut to 255
// units and never inside a surrogate pair; the length only when the list
// knows it; nothing at all outside the list, and the list as it is now.
TEST_F(HostPlaylistEditorTest, TheEditorAnswersAnEntrysTitleAndLengthAsTheListHoldsThem)
{
    const std::string x253(253, 'x');
    const struct {
        const char *name;
        std::string entry; // its lines in the file
        std::wstring title, length;
    } cases[] = {
        {"a title and a length", "#EXTINF:305,Artist, Title\r\nC:\\m\\a.mp3", L"Artist, Title", L"5:05"},
        {"no info line", "C:\\m\\no info.mp3", L"C:\\m\\no info.mp3", L"kept"},
        {"an unknown length", "#EXTINF:-1,Stream\r\nhttp://radio/x", L"Stream", L"kept"},
        {"a length of 0", "#EXTINF:0,Silence\r\nC:\\m\\0.mp3", L"Silence", L"0:00"},
        {"over an hour", "#EXTINF:3665,Hour\r\nC:\\m\\1.mp3", L"Hour", L"61:05"},
        {"a hundred minutes", "#EXTINF:6000,Hundred\r\nC:\\m\\2.mp3", L"Hundred", L"100:00"},
        {"and more", "#EXTINF:6039,More\r\nC:\\m\\3.mp3", L"More", L"100:39"},
        {"UTF-8", "#EXTINF:62,\xD0\x9F\xD1\x80\xD0\xB8 " + std::string(k_note) + "\r\nC:\\m\\4.mp3",
         L"\u041F\u0440\u0438 \U0001F3B5", L"1:02"},
        {"a title of 300 units", "#EXTINF:1," + std::string(300, 't') + "\r\nC:\\m\\5.mp3", std::wstring(255, L't'),
         L"0:01"},
        {"a pair at units 255 and 256", "#EXTINF:1," + x253 + "x" + k_note + "\r\nC:\\m\\6.mp3",
         std::wstring(254, L'x'), L"0:01"},
        {"a pair at units 254 and 255", "#EXTINF:1," + x253 + k_note + "y\r\nC:\\m\\7.mp3",
         std::wstring(253, L'x') + L"\U0001F3B5", L"0:01"},
    };
    std::string entries;
    for (const auto &c : cases)
        entries += c.entry + "\r\n";
    const int count = (int)(sizeof cases / sizeof cases[0]);
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        load(generation, entries);
        ASSERT_EQ(g_playlist.count, (uint32_t)count);
        IndexTitle info;
        for (int i = 0; i < count; i++) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(ask(i, &info), 0);
            EXPECT_EQ(info.fileindex, i);
            EXPECT_EQ(std::wstring(info.filetitle), cases[i].title);
            EXPECT_EQ(std::wstring(info.filelength), cases[i].length);
        }
        for (int outside : {count, count + 1, -1, INT_MIN}) {
            SCOPED_TRACE(outside);
            IndexTitle before;
            ask(outside, &before);
            EXPECT_EQ(ask(outside, &info), 1);
            EXPECT_EQ(memcmp(&info, &before, sizeof info), 0) << "filled outside the list";
        }
        request(IPC_DELETE);
        EXPECT_EQ(ask(0, &info), 1) << "after a clear";
    }
}

TEST_F(HostPlaylistEditorTest, AnEditorThatSaysNothingOrNoEditor)
{
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        load(generation, "#EXTINF:305,Artist, Title\r\nC:\\m\\a.mp3\r\n");
        ASSERT_TRUE(editorFaultNamed("silent", &faults.editorFault));
        startFaults(&faults);
        ASSERT_TRUE(IsWindow(editor()));
        for (int index : {0, 1}) {
            IndexTitle info, before;
            ask(index, &before);
            EXPECT_EQ(ask(index, &info), 0) << index;
            EXPECT_EQ(memcmp(&info, &before, sizeof info), 0) << index;
        }
        ASSERT_TRUE(editorFaultNamed("none", &faults.editorFault));
        startFaults(&faults);
        EXPECT_EQ(request(k_getWindow, k_editorWindow), 0);
        faults.editorFault = k_editorNormal;
        startFaults(&faults);
    }
    EditorFault unknown;
    EXPECT_FALSE(editorFaultNamed("loud", &unknown));
}

} // namespace
