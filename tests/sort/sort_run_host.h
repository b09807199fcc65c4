// The run against a real host window: the recording host, its window
// belonging to a copy of test_module.dll in a folder the test chooses, and
// a window with a real progress bar standing for the sort dialog.
#ifndef SORT_RUN_HOST_H
#define SORT_RUN_HOST_H

#include <windows.h>

#include <string>
#include <vector>

#include "recording_host.h"

struct SortRunHost : RecordingHost {
    std::string madeFolder; // for the module's copy: the host's folder once loaded
    HMODULE module = nullptr;
    HWND dialog = nullptr;
    HWND bar = nullptr;
    std::vector<std::string> messageBoxes; // "caption: text"
};

// Opens the host with its module copied into a new folder, in the temporary
// folder or in base; folderChars makes the folder's full name that long.
void openSortRunHost(SortRunHost *host, size_t folderChars = 0, const char *base = nullptr);
void closeSortRunHost(SortRunHost *host);

// Runs sortPlaylistByLength as the dialog would, catching and dismissing
// every message box it shows.
void runSort(SortRunHost *host);

// The requests up to where the run knows its file: the count, the version,
// the export, and the folder questions that this host's player answers.
std::vector<RequestName> requestsUpToTheFile(const SortRunHost &host);

// The file name the run's enqueue request named, its NUL included; "" when
// it sent none.
std::string enqueuedName(const SortRunHost &host);

#endif
