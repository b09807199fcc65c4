// The stand-in host's main window: it lists the playlist and answers the
// plug-in's requests.
#ifndef HOST_WINDOW_H
#define HOST_WINDOW_H

#include <windows.h>
#include "playlist.h"

extern HostPlaylist g_playlist;

// The player's main window class: an installer takes a window of this
// class for a running player.
static const wchar_t k_playerWindowClass[] = L"Winamp v1.x";

// Menu commands of the plug-ins start here, one per loaded plug-in.
static const int k_firstPluginCommand = 40000;
static const int k_exitCommand = 40999;

// Registers the class (once) and creates the window with its list and menu.
// With printPositions, each set-position request (121) is printed as it
// arrives, so that a log shows the requests that change nothing too.
// Requires InitCommonControlsEx to have run.
HWND createHostWindow(HINSTANCE instance, bool printPositions);

// Shows the playlist's current contents in the window's list.
void refreshHostList(HWND window);

// The window's list of the playlist, a child of the window.
HWND hostListOf(HWND window);

// Adds the menu entry of the loaded plug-in g_plugins[index], after those
// before it and before Exit; its command calls the plug-in's config.
void addPluginMenuEntry(HWND window, int index);

// Removes the menu entries of the loaded plug-ins, before they are unloaded.
void removePluginMenuEntries(HWND window);

#endif
