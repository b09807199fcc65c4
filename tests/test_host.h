// A host window that answers the plug-in's four requests the way the player
// does, and a window with a real progress bar standing for the sort dialog.
#ifndef TEST_HOST_H
#define TEST_HOST_H

#include <windows.h>

#include <string>
#include <vector>

#include "test_files.h"

struct HostRequest {
    UINT message;
    LPARAM request;    // the IPC number, for WM_WA_IPC
    ULONG_PTR dwData;  // for WM_COPYDATA
    DWORD cbData;
    std::string data;
};

struct BarMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const BarMessage &o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

struct TestHost {
    // Set before a run.
    LRESULT count = 0;              // answer to the list length request
    bool exports = true;            // whether the export writes the file
    std::string exported;           // bytes the export writes
    void (*onBarMessage)(TestHost *, const BarMessage &) = nullptr;

    // Filled in by openTestHost.
    std::string folder;             // the host's folder, holding winamp.m3u
    std::string playlistPath;
    HMODULE module = nullptr;
    HWND window = nullptr;
    HWND dialog = nullptr;
    HWND bar = nullptr;

    // What happened.
    std::vector<HostRequest> requests;
    std::vector<BarMessage> barMessages;
    std::vector<std::string> messageBoxes; // "caption: text"
};

// Opens the host with its module copied into a new folder, in the temporary
// folder or in base; folderChars makes the folder's full name that long.
void openTestHost(TestHost *host, size_t folderChars = 0, const char *base = nullptr);
void closeTestHost(TestHost *host);

// Runs sortPlaylistByLength as the dialog would, catching and dismissing
// every message box it shows.
void runSort(TestHost *host);


#endif
