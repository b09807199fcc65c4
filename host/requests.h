// The requests a plug-in sends the player's main window, by the numbers the
// player publishes for them. This is the host's own copy, kept apart from
// the plug-in's own: a wrong number on either side then shows as a request
// the other does not answer. A test checks that the two agree.
#ifndef HOST_REQUESTS_H
#define HOST_REQUESTS_H

#include <windows.h>

// The message of every request but the enqueue; lParam is the request.
static const UINT k_requestMessage = WM_USER;

static const LPARAM k_requestVersion = 0;
static const LPARAM k_requestClear = 101;
static const LPARAM k_requestExport = 120;      // answers the current entry's index
static const LPARAM k_requestSetPosition = 121; // wParam: the entry to make current
static const LPARAM k_requestListLength = 124;
static const LPARAM k_requestPosition = 125;    // the current entry's index
static const LPARAM k_requestLocation = 211;     // wParam: an entry; its location in ANSI
static const LPARAM k_requestLocationWide = 214; // wParam: an entry; its location in UTF-16
static const LPARAM k_requestWindow = 260;       // wParam: which of its windows; answers its handle
static const LPARAM k_requestFileInfo = 291;     // wParam: a FileInfoRequest; a full read of a file
static const LPARAM k_requestFileInfoWide = 1291; // wParam: a FileInfoRequestWide; the same in UTF-16
static const LPARAM k_requestSettingsFolder = 335;
static const LPARAM k_requestPlaylistFolder = 337;
static const LPARAM k_requestPlaylistFolderWide = 338;  // the same in UTF-16 (5.3 and later)
static const LPARAM k_requestSettingsFolderWide = 1335; // the settings folder in UTF-16 (5.58 and later)

// The window the request for a window names in wParam.
static const WPARAM k_playlistEditorWindow = 1;

// The playlist editor's requests, sent to its window in the player's own
// process: this message, the request in wParam.
static const UINT k_editorMessage = WM_USER;
static const WPARAM k_editorEntryText = 201; // lParam: an EditorEntryText

// What the editor shows of the entry at index: its title, and its length as
// "m:ss" when it knows it.
struct EditorEntryText {
    int index;
    wchar_t title[256];
    wchar_t length[16];
};

// A read of the file at name, as the playlist editor's own read: quickCheck
// 0 asks for it, any other value gives the name's file part and -1 without
// touching the file. title receives at most titleChars characters with the
// NUL, length the seconds (-1 when unknown).
struct FileInfoRequest {
    const char *name;
    int quickCheck;
    int length;
    char *title;
    int titleChars;
};
struct FileInfoRequestWide {
    const wchar_t *name;
    int quickCheck;
    int length;
    wchar_t *title;
    int titleChars;
};

// The enqueue is WM_COPYDATA with this dwData and a playlist file's name;
// from 5.3 also with the other and the name in UTF-16.
static const ULONG_PTR k_enqueueData = 100;
static const ULONG_PTR k_enqueueWideData = 1100;

#endif
