// The stand-in host's main window: it lists the playlist and answers the
// plug-in's requests.
#ifndef HOST_WINDOW_H
#define HOST_WINDOW_H

#include <windows.h>
#include "playlist.h"

extern HostPlaylist g_playlist;

// Faults a test can inject through the requests; none by default.
enum ExportFault {
    EXPORT_NORMAL,
    EXPORT_NO_FILE,          // leaves no winamp.m3u behind
    EXPORT_FOLDER,           // leaves a folder named winamp.m3u
    EXPORT_LOCKED,           // writes it, then holds it open sharing nothing
    EXPORT_READ_ONLY,        // writes it and marks it read-only
    EXPORT_NO_WRITE_SHARING, // writes it, then holds it open sharing reading only
    EXPORT_DISK_FULL,        // writes it with LF line ends, then fills its disk
};

struct HostFaults {
    int reportsCount;      // answer the list length request with reportedCount
    LRESULT reportedCount;
    ExportFault exportFault;
};

extern HostFaults g_faults;

// Menu commands of the plug-ins start here, one per loaded plug-in.
#define IDM_PLUGIN_FIRST 40000
#define IDM_EXIT 40999

// Registers the class (once) and creates the window with its list and menu.
// Requires InitCommonControlsEx to have run.
HWND createHostWindow(HINSTANCE instance);

// Shows the playlist's current contents in the window's list.
void refreshHostList(HWND window);

// Adds the plug-in's menu entry; its command calls the plug-in's config.
void addPluginMenuEntry(HWND window, int index, const char *description);

// The file the export request writes: winamp.m3u beside the executable.
void hostPlaylistPath(char path[MAX_PATH]);

#endif
