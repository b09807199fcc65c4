// The requests the run sends the player's main window, as the player
// publishes them. The plug-in's face (plugin/host_interface.h) takes them
// from here, so that the run needs nothing of the plug-in's.
#ifndef PLAYER_REQUESTS_H
#define PLAYER_REQUESTS_H

#include <windows.h>

// Requests go to the player's window with SendMessageA, message WM_WA_IPC,
// and the request number in lParam.
#define WM_WA_IPC WM_USER
#define IPC_GETVERSION 0        // 0x20yx for 2.yx, 0x50yx for 5.yx
#define IPC_DELETE 101
#define IPC_WRITEPLAYLIST 120   // answers the index of the current entry
#define IPC_SETPLAYLISTPOS 121  // wParam: the entry to make current
#define IPC_GETLISTLENGTH 124
#define IPC_GETLISTPOS 125      // the index of the current entry
#define IPC_GETPLAYLISTFILE 211  // wParam: an entry; its location in ANSI
#define IPC_GETPLAYLISTFILEW 214 // Unicode players: an entry's location in UTF-16
#define IPC_GETINIDIRECTORY 335 // players from 2.90: their settings folder
#define IPC_GETM3UDIRECTORY 337 // players from 5.11: the playlist file's folder
#define IPC_GETM3UDIRECTORYW 338 // players from 5.3: the same in UTF-16

#define IPC_GETWND 260          // wParam IPC_GETWND_PE: the playlist editor's window
#define IPC_GETWND_PE 1

// The enqueue request is WM_COPYDATA with this dwData; lpData is the full
// name of a playlist file and cbData its length including the NUL.
#define IPC_PLAYFILE 100
// From 5.3 the same by a UTF-16 name, cbData its size in bytes with the NUL.
// Only ever as WM_COPYDATA: WM_WA_IPC with this number is another request,
// whose older form brings the 5.9 player down.
#define IPC_PLAYFILEW 1100

// What the playlist editor shows of an entry, in process: SendMessageW to
// its window, message WM_USER, wParam this, lParam the record below. It
// answers 0 for an index in the list; it fills filetitle (cut to 255 units)
// and, only when the player knows the length, filelength as "%d:%02d"
// (minutes, then seconds), leaving it as it was otherwise. A window that
// does not know the request may answer 0 and fill nothing.
#define IPC_PE_GETINDEXTITLEW 201
struct PlaylistEditorEntry {
    int fileindex;
    wchar_t filetitle[256];
    wchar_t filelength[16];
};

// The player's full read of a file, which gives the title and length that
// its playlist would show after its own read, and changes nothing of its
// list: SendMessageA to the main window, WM_WA_IPC, wParam the record below,
// lParam the request; ANSI from 2.90, UTF-16 from 5.3. quickCheck 0 asks
// for the full read: it fills title (at most titlelen characters with the
// NUL) and length (seconds, -1 when unknown), and answers 0. A player that
// does not know the request answers 1 and fills nothing. An empty name
// answers the playing file, a missing one crashes the player.
#define IPC_GET_BASIC_FILE_INFO 291
#define IPC_GET_BASIC_FILE_INFOW 1291
struct BasicFileInfo {
    const char *filename;
    int quickCheck;
    int length;
    char *title;
    int titlelen;
};
struct BasicFileInfoW {
    const wchar_t *filename;
    int quickCheck;
    int length;
    wchar_t *title;
    int titlelen;
};

#endif
