/*
 * Sets up what a sort run needs around it, starts the run, and compares what the host recorded
 * with what the run should have sent. Opening the host also points the global progressBar at the
 * new bar. A test then sets the count and the exported text, calls sortAsDialog and passes the
 * host to one of the expect functions. Those look at the last run alone, and take the start of
 * their request list from requestsUpToTheFile.
 */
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
    // Counts on for the life of the process, so hosts opened one after another get different
    // folder names.
    static int made;
    std::string folder = base ? std::string(base) + "\\zemro-" + std::to_string(GetCurrentProcessId())
                              : tempPath("sort_run");
    folder += "-" + std::to_string(++made);
    // The dash counts towards the length: a 40-character name with 100 asked for gets the dash and
    // 59 x's. A name already that long stays as it is.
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
    // Starts disabled, so that a test can tell whether the run enabled it.
    host->bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, 10, 10, 360,
                              20, host->dialog, nullptr, nullptr, nullptr);
    recordProgressBar(host->bar);
    progressBar = host->bar;
    host->opened = true;
}

void closeSortRunHost(SortRunHost *host)
{
    if (!host->opened)
        return;
    host->opened = false;
    DestroyWindow(host->dialog);
    closeRecordingHost(host);
    // Windows does not delete the file of a loaded module, and RemoveDirectoryA takes only an
    // empty folder: hence unload, delete, remove.
    FreeLibrary(host->module);
    DeleteFileA((host->madeFolder + "\\winamp.m3u").c_str());
    DeleteFileA((host->madeFolder + k_moduleCopy).c_str());
    RemoveDirectoryA(host->madeFolder.c_str());
}

SortRunHost::~SortRunHost()
{
    closeSortRunHost(this);
}

void sortAsDialog(SortRunHost *host)
{
    // A host may be sorted more than once; without this, the checks would also see the requests of
    // the run before.
    host->requests.clear();
    host->barMessages.clear();
    host->cleared = false;
    MessageBoxCatcher catcher;
    sortPlaylistByLength(host->dialog, host->window);
    host->messageBoxes = captionsAndTexts(catcher.boxes);
}

std::vector<RequestName> requestsUpToTheFile(const SortRunHost &host)
{
    std::vector<RequestName> names = {k_lengthRequest, k_versionRequest};
    // A player from 5.3 is asked its folder in UTF-16 first.
    if (host.version >= 0x5030 && host.version <= 0xFFFF)
        names.push_back(k_wideFolderRequest);
    names.push_back(k_playlistFolderRequest);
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

void expectFullRun(const SortRunHost &host, const std::string &reloaded)
{
    std::vector<RequestName> names = requestsUpToTheFile(host);
    names.push_back(k_clearRequest);
    names.push_back(k_enqueueRequest);
    names.push_back(k_lengthRequest); // the reload is checked
    // Taken while the list ends in enqueue, length: with 7 names the enqueue is at 5. The optional
    // position request below would shift a count from the end.
    size_t enqueue = names.size() - 2;
    if (host.current >= 0 && host.current < host.count)
        names.push_back(k_setPositionRequest);
    // A mismatch leaves the function here, so the index below is used only on a list of the
    // expected length.
    ASSERT_EQ(namesOf(host.requests), names);
    // The name with its terminating zero, and nothing after it.
    EXPECT_EQ(host.requests[enqueue].data, reloaded + std::string(1, '\0'));
}

void expectFullRun(const SortRunHost &host)
{
    expectFullRun(host, host.playlistPath);
}

void expectStoppedAfterExport(const SortRunHost &host)
{
    EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host));
}

void expectNoNewFile(const SortRunHost &host)
{
    // The name up to its last backslash: the new file is looked for in the playlist's own folder.
    std::string folder = host.playlistPath.substr(0, host.playlistPath.rfind('\\'));
    EXPECT_EQ(readFileBytes(folder + "\\zemro.tmp"), "(missing)");
}

// The rewrite's flush before the replace is not among what this checks, and
// cannot be: it guards against a crash or a power cut between the write and
// the replace, which a test cannot bring about, and a run without it leaves
// the same bytes and sends the same requests.
void expectRewriteRefused(const SortRunHost &host, const std::string &message)
{
    // Exactly one box, in the form captionAndText gives: caption, colon, text.
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: " + message});
    expectStoppedAfterExport(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), host.exported);
    expectNoNewFile(host);
}

const char k_twoUnsorted[] = "#EXTM3U\r\n"
                             "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n"
                             "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n";
const char k_twoSorted[] = "#EXTM3U\r\n"
                           "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n"
                           "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n";

void PlayerRun::SetUp()
{
    // Comes first, as the path in copy is built from the opened host's folder.
    openSortRunHost(&host);
    host.count = 2;
    host.exported = k_twoUnsorted;
    copy = host.folder + "\\zemro.m3u";
}

void PlayerRun::TearDown()
{
    // A test may have put a folder or a file at this path; the call that does not fit what is
    // there fails without effect. Both come before the host closes, which needs its folder empty.
    RemoveDirectoryA(copy.c_str());
    DeleteFileA(copy.c_str());
    for (const std::string &folder : folders)
        removeTree(folder);
    closeSortRunHost(&host);
}

std::string PlayerRun::newFolder(const std::string &name)
{
    // A sibling of the module's folder and not inside it, so that folder can still be removed when
    // the host closes.
    std::string folder = host.madeFolder + "-" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    folders.push_back(folder);
    return folder;
}
