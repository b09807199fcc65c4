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
#define IPC_GETPLAYLISTFILEW 214 // Unicode players: an entry's location in UTF-16
#define IPC_GETINIDIRECTORY 335 // players from 2.90: their settings folder
#define IPC_GETM3UDIRECTORY 337 // players from 5.11: the playlist file's folder

// The enqueue request is WM_COPYDATA with this dwData; lpData is the full
// name of a playlist file and cbData its length including the NUL.
#define IPC_PLAYFILE 100

#endif
