// The run against a real host window: the recording host, its window
// belonging to a copy of test_module.dll in a folder the test chooses, and
// a window with a real progress bar standing for the sort dialog.
#ifndef SORT_RUN_HOST_H
#define SORT_RUN_HOST_H

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "recording_host.h"

// Closed when it goes, whatever a test's early ASSERT left open.
struct SortRunHost : RecordingHost {
    std::string madeFolder; // for the module's copy: the host's folder once loaded
    HMODULE module = nullptr;
    HWND dialog = nullptr;
    HWND bar = nullptr;
    bool opened = false;
    std::vector<std::string> messageBoxes; // "caption: text"
    ~SortRunHost();
};

// Opens the host with its module copied into a new folder, in the temporary
// folder or in base; folderChars makes the folder's full name that long.
// Closing it again (or once it goes) does nothing.
void openSortRunHost(SortRunHost *host, size_t folderChars = 0, const char *base = nullptr);
void closeSortRunHost(SortRunHost *host);

// Runs sortPlaylistByLength as the dialog would, catching and dismissing
// every message box it shows.
void sortAsDialog(SortRunHost *host);

// The requests up to where the run knows its file: the count, the version,
// the export, and the folder questions that this host's player answers.
std::vector<RequestName> requestsUpToTheFile(const SortRunHost &host);

// The file name the run's enqueue request named, its NUL included; "" when
// it sent none.
std::string enqueuedName(const SortRunHost &host);

// What a run sends the host when it succeeds; the enqueue names reloaded
// (by default the host's winamp.m3u).
void expectFullRun(const SortRunHost &host, const std::string &reloaded);
void expectFullRun(const SortRunHost &host);

// A run that stops once it knows its file has asked for nothing else.
void expectStoppedAfterExport(const SortRunHost &host);

// No new file is left beside the player's.
void expectNoNewFile(const SortRunHost &host);

// A run whose rewrite failed with message: it asked for nothing after the
// export, the player's file is as it wrote it and the new file is gone.
void expectRewriteRefused(const SortRunHost &host, const std::string &message);

// Two entries out of order, in the host's own form, and sorted.
extern const char k_twoUnsorted[];
extern const char k_twoSorted[];

// A host whose player exports k_twoUnsorted to winamp.m3u beside its
// module; the folders a test makes beside it, and the copy a reload that
// failed keeps (zemro.m3u), go when the test ends.
class PlayerRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A folder of the host's own, as a later player keeps its settings and
    // playlist apart from its program.
    std::string newFolder(const std::string &name);
    SortRunHost host;
    std::string copy;
    std::vector<std::string> folders;
};

#endif
