#include "sort_run_host.h"

#include <commctrl.h>
#include <stdio.h>

#include "dialog_driver.h"
#include "player_requests.h"
#include "sort_run.h"
#include "test_files.h"

static const char k_moduleCopy[] = "\\m.dll";

static std::string newFolder(size_t folderChars, const char *base)
{
    static int made;
    std::string folder = base ? std::string(base) + "\\zemro-" + std::to_string(GetCurrentProcessId())
                              : tempPath("sort_run");
    folder += "-" + std::to_string(++made);
    if (folderChars > folder.size())
        folder += "-" + std::string(folderChars - folder.size() - 1, 'x');
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void openSortRunHost(SortRunHost *host, size_t folderChars, const char *base)
{
    host->madeFolder = newFolder(folderChars, base);
    std::string module = host->madeFolder + k_moduleCopy;
    CopyFileA(besideExecutable("test_module.dll").c_str(), module.c_str(), FALSE);
    host->module = LoadLibraryA(module.c_str());
    openRecordingHost(host, host->module);
    host->dialog = CreateWindowA("STATIC", "Sort", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 120, host->window,
                                 nullptr, nullptr, nullptr);
    host->bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, 10, 10, 360,
                              20, host->dialog, nullptr, nullptr, nullptr);
    recordProgressBar(host->bar);
    progressBar = host->bar;
}

void closeSortRunHost(SortRunHost *host)
{
    DestroyWindow(host->dialog);
    closeRecordingHost(host);
    FreeLibrary(host->module);
    DeleteFileA((host->madeFolder + "\\winamp.m3u").c_str());
    DeleteFileA((host->madeFolder + k_moduleCopy).c_str());
    RemoveDirectoryA(host->madeFolder.c_str());
}

void runSort(SortRunHost *host)
{
    host->requests.clear();
    host->barMessages.clear();
    host->cleared = false;
    MessageBoxCatcher catcher;
    sortPlaylistByLength(host->dialog, host->window);
    host->messageBoxes = captionsAndTexts(catcher.boxes);
}

std::vector<RequestName> requestsUpToTheFile(const SortRunHost &host)
{
    std::vector<RequestName> names = {k_lengthRequest, k_versionRequest, k_playlistFolderRequest};
    if (host.playlistFolder.empty())
        names.push_back(k_settingsFolderRequest);
    names.push_back(k_exportRequest);
    return names;
}

std::string enqueuedName(const SortRunHost &host)
{
    for (const HostRequest &request : host.requests) {
        if (RequestName(request.message, request.number) == k_enqueueRequest)
            return request.data;
    }
    return "";
}
