/*
 * Stands in for a player's main window and playlist editor, answering window messages from the
 * fields of the RecordingHost that a test fills. openRecordingHost publishes that struct in g_host
 * and creates both windows; closeRecordingHost undoes this. In between, hostProc records a
 * request, calls the test's hook, lets answer work out the result and calls the hook again. An
 * export writes files to disk, a clear zeroes the list length, and an enqueue counts the named
 * file's entries into it. A progress bar passed to recordProgressBar reports to the same struct.
 */
#include "recording_host.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <x86intrin.h>

#include <algorithm>

#include "host_interface.h"
#include "test_files.h"

const RequestName k_lengthRequest(WM_WA_IPC, IPC_GETLISTLENGTH);
const RequestName k_versionRequest(WM_WA_IPC, IPC_GETVERSION);
const RequestName k_exportRequest(WM_WA_IPC, IPC_WRITEPLAYLIST);
const RequestName k_clearRequest(WM_WA_IPC, IPC_DELETE);
const RequestName k_enqueueRequest(WM_COPYDATA, IPC_PLAYFILE);
const RequestName k_setPositionRequest(WM_WA_IPC, IPC_SETPLAYLISTPOS);
const RequestName k_wideFolderRequest(WM_WA_IPC, IPC_GETM3UDIRECTORYW);
const RequestName k_playlistFolderRequest(WM_WA_IPC, IPC_GETM3UDIRECTORY);
const RequestName k_settingsFolderRequest(WM_WA_IPC, IPC_GETINIDIRECTORY);
const RequestName k_locationRequest(WM_WA_IPC, IPC_GETPLAYLISTFILEW);

static const char k_hostClass[] = "ZemroRecordingHost";
static const wchar_t k_editorClass[] = L"ZemroRecordingEditor";
static const char k_originalProc[] = "ZemroOriginalProc";

// Windows hands a window procedure no pointer to the host, so the procedures find it here. While
// it is null they record nothing and fall back to default handling.
static RecordingHost *g_host;

std::vector<RequestName> namesOf(const std::vector<HostRequest> &requests)
{
    std::vector<RequestName> names;
    for (const HostRequest &request : requests)
        names.push_back(RequestName(request.message, request.number));
    return names;
}

// The player's reload reads the file back; the host counts the entries in
// it, the lines that are no info line. The buffer is static so that the
// host's answer adds nothing to the depth of the run's stack.
static unsigned long countEntries(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    // lineStart and infoLine live outside the read loop, so a line split between two chunks is
    // still judged by its first byte. An entry is counted at its line feed, so a last line without
    // one does not count. "#EXTM3U", "#EXTINF:60,T" and "a.mp3", each ended by a line feed, give
    // 1.
    static char chunk[65536];
    unsigned long entries = 0;
    bool lineStart = true, infoLine = false;
    size_t got;
    bool first = true;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        // The byte order mark before the header is no part of a line.
        size_t start = first && got >= 3 && memcmp(chunk, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
        first = false;
        for (size_t i = start; i < got; ++i) {
            if (lineStart)
                infoLine = chunk[i] == '#';
            lineStart = chunk[i] == '\n';
            if (lineStart && !infoLine)
                ++entries;
        }
    }
    fclose(file);
    return entries;
}

// The export's folder, as the player's generation has it.
static void setPlaylistPaths(RecordingHost *host)
{
    // The first folder that is set wins: playlist, then settings, then the module's own. Every
    // export works this out again, so a test may change the folders between runs.
    std::string folder = !host->playlistFolder.empty()   ? host->playlistFolder
                         : !host->settingsFolder.empty() ? host->settingsFolder
                                                         : host->folder;
    host->playlistPath = folder + "\\winamp.m3u";
    host->utf8PlaylistPath = folder + "\\winamp.m3u8";
}

static void writeExported(const std::string &path, const std::string &bytes, const RecordingHost *host)
{
    WIN32_FILE_ATTRIBUTE_DATA before;
    // The old time has to be read before the write replaces it. A file that does not exist yet has
    // no time to keep, so it falls through to exportAgeSeconds; when a time is kept, the age is
    // ignored.
    bool keepTime = host->exportKeepsWriteTime && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before);
    writeFileBytes(path, bytes); /* a failure shows in the run */
    if (keepTime) {
        HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        SetFileTime(file, NULL, NULL, &before.ftLastWriteTime);
        CloseHandle(file);
    } else if (host->exportAgeSeconds != 0) {
        setWrittenAgo(path, host->exportAgeSeconds);
    }
}

// A pointer into the host's own memory, as the player answers.
static LRESULT folderAnswer(const std::string &folder)
{
    // Both folder requests share this buffer, so the answer to one is overwritten by the next that
    // names a folder. The caller has to copy the text before it asks again.
    static char answered[MAX_PATH];
    if (folder.empty())
        return 1;
    lstrcpynA(answered, folder.c_str(), MAX_PATH);
    return (LRESULT)answered;
}

// The reads' answers are timed by the processor's cycle counter, which costs
// a tenth of the performance counter under Wine: two clock reads an answer
// would be much of a read answered at once. The counter's rate is measured
// against the performance counter once.
static double secondsPerCycle()
{
    static double perCycle;
    // Zero means not measured yet. The first call sleeps about 20 ms to compare the two counters;
    // later calls return the stored rate.
    if (perCycle == 0) {
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        unsigned long long first = __rdtsc();
        Sleep(20);
        QueryPerformanceCounter(&end);
        unsigned long long last = __rdtsc();
        perCycle = (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart / (double)(last - first);
    }
    return perCycle;
}

static LRESULT answerRead(RecordingHost *host, BasicFileInfoW *info)
{
    // Fetched before the start is taken, so that the first call's measuring sleep is not added to
    // readSeconds.
    const double perCycle = secondsPerCycle();
    unsigned long long start = __rdtsc();
    if (host->records)
        host->readsAsked.push_back({info->filename, info->quickCheck, info->length, info->title, info->titlelen});
    if (host->readMs > 0)
        Sleep(host->readMs);
    const std::vector<FileRead> &reads = host->reads;
    // Reads asked in list order match at nextRead straight away, without a scan. This also lets a
    // location listed twice give its second record on the second read. On a mismatch the scan
    // starts from the front and takes the first match; at equal to reads.size() means the file is
    // missing.
    size_t at = host->nextRead;
    if (at >= reads.size() || wcscmp(reads[at].location.c_str(), info->filename) != 0) {
        for (at = 0; at < reads.size() && wcscmp(reads[at].location.c_str(), info->filename) != 0; ++at)
            ;
    }
    // Without room for a title only the length is answered. nextRead stays where it is, so a title
    // read of the same file that follows still finds this record first.
    if (info->titlelen <= 0) {
        info->length = at < reads.size() ? reads[at].length : -1;
    } else if (at < reads.size()) {
        const std::wstring &title = reads[at].title;
        // One unit is held back for the terminating null: with a titlelen of 5, a title of 7 units
        // is cut to 4 and the null goes to index 4.
        size_t kept = std::min(title.size(), (size_t)info->titlelen - 1);
        wmemcpy(info->title, title.data(), kept);
        info->title[kept] = L'\0';
        info->length = reads[at].length;
        host->nextRead = at + 1;
    } else {
        // A missing file: its name without its folder, as the player answers.
        const wchar_t *name = wcsrchr(info->filename, L'\\');
        lstrcpynW(info->title, name ? name + 1 : info->filename, info->titlelen);
        info->length = -1;
    }
    // The time counted includes the readMs wait, but not the hooks that hostProc calls around the
    // answer.
    host->readSeconds += (double)(__rdtsc() - start) * perCycle;
    return 0;
}

static LRESULT answer(UINT message, WPARAM wParam, LPARAM number, const COPYDATASTRUCT *data)
{
    RecordingHost *host = g_host;
    if (message == WM_COPYDATA) {
        if (number == IPC_PLAYFILE && data->lpData) {
            // The array is zeroed and one byte longer than the most that is copied, so the path
            // ends in a null even when the sender's data has none.
            char path[MAX_PATH + 1] = "";
            memcpy(path, data->lpData, data->cbData < MAX_PATH ? data->cbData : MAX_PATH);
            host->reloadedEntries = !host->faults.loadFails ? countEntries(path) : 0;
            // Several enqueues after a clear add up. What was loaded before the clear does not
            // count, since IPC_DELETE sets the length to 0.
            host->listLength += host->reloadedEntries;
        }
        return TRUE;
    }
    switch (number) {
    case IPC_GETVERSION:
        return host->version;
    case IPC_GETLISTLENGTH:
        // Until the clear the test's own count is answered, whatever it is; afterwards, what the
        // enqueues really loaded.
        return host->cleared ? (LRESULT)host->listLength : host->count;
    case IPC_WRITEPLAYLIST:
        // The paths are refreshed even when the fault keeps the files from being written, so a
        // test can still look where they would have been.
        setPlaylistPaths(host);
        if (host->faults.exportFault != k_exportUnwritten)
            writeExported(host->playlistPath, host->exported, host);
        if (host->faults.exportFault != k_exportUnwritten && host->exportsUtf8)
            writeExported(host->utf8PlaylistPath, host->exportedUtf8, host);
        return host->current;
    case IPC_GETM3UDIRECTORY:
        return host->playlistFolderAnswer ? host->playlistFolderAnswer : folderAnswer(host->playlistFolder);
    case IPC_GETINIDIRECTORY:
        return folderAnswer(host->settingsFolder);
    case IPC_DELETE:
        host->cleared = true;
        host->listLength = 0;
        return 0;
    case IPC_SETPLAYLISTPOS:
        return 0;
    case IPC_GETPLAYLISTFILEW:
        // Leaving the switch answers 1, as for an unknown request, while a known request with an
        // index past the end answers 0.
        if (!host->knowsLocations)
            break;
        if (!host->locationPointers.empty())
            return wParam < host->locationPointers.size() ? host->locationPointers[wParam] : 0;
        return wParam < host->locations.size() ? (LRESULT)host->locations[wParam].c_str() : 0;
    case IPC_GET_BASIC_FILE_INFOW:
        if (!host->readsFiles)
            break;
        return answerRead(host, (BasicFileInfoW *)wParam);
    case IPC_GETWND:
        if (!host->showsEntries)
            break;
        return wParam == IPC_GETWND_PE ? (LRESULT)host->editor : 0;
    }
    return 1; // what the player answers to a request it does not know
}

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_host || (message != WM_WA_IPC && message != WM_COPYDATA))
        return DefWindowProcA(window, message, wParam, lParam);
    const COPYDATASTRUCT *data = message == WM_COPYDATA ? (const COPYDATASTRUCT *)lParam : nullptr;
    LPARAM number = data ? (LPARAM)data->dwData : lParam;
    // The carried bytes are copied because the sender's block is only valid while the message is
    // handled. Recording comes before the hook, so a hook finds the current request last in the
    // list.
    if (g_host->records)
        g_host->requests.push_back(
            {message, number, data && data->lpData ? std::string((const char *)data->lpData, data->cbData) : "",
             wParam});
    // This call may still change the host's fields and so the answer. By the second call the
    // result is already fixed.
    if (g_host->onRequest)
        g_host->onRequest(g_host, number, false);
    LRESULT result = answer(message, wParam, number, data);
    if (g_host->onRequest)
        g_host->onRequest(g_host, number, true);
    return result;
}

// The editor is sent its request with SendMessageW: a window of Unicode's
// own, so that the record arrives as it was sent.
static LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    RecordingHost *host = g_host;
    if (!host || message != WM_USER || wParam != IPC_PE_GETINDEXTITLEW)
        return DefWindowProcW(window, message, wParam, lParam);
    PlaylistEditorEntry *entry = (PlaylistEditorEntry *)lParam;
    if (host->faults.editorFault == k_editorSilent)
        return 0;
    if (entry->fileindex < 0 || (size_t)entry->fileindex >= host->shown.size())
        return 1;
    const auto &shown = host->shown[entry->fileindex];
    // The limits include the terminating null: at most 255 units of title and 15 of length are
    // copied.
    lstrcpynW(entry->filetitle, shown.first.c_str(), 256);
    if (!shown.second.empty())
        lstrcpynW(entry->filelength, shown.second.c_str(), 16);
    return 0;
}

bool openRecordingHost(RecordingHost *host, HINSTANCE module)
{
    g_host = host;
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
    char *slash = strrchr(path, '\\');
    if (slash)
        *slash = '\0';
    host->folder = path;
    // Gives the paths a value before the first export, so a test can prepare or remove the files
    // there.
    setPlaylistPaths(host);

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    // Registers the progress bar's window class, without which no such bar can be created in this
    // process.
    InitCommonControlsEx(&controls);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = module;
    hostClass.lpszClassName = k_hostClass;
    RegisterClassA(&hostClass);
    host->window = CreateWindowA(k_hostClass, "Recording host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 nullptr, module, nullptr);
    WNDCLASSW editorClass = {};
    editorClass.lpfnWndProc = editorProc;
    editorClass.hInstance = module;
    editorClass.lpszClassName = k_editorClass;
    RegisterClassW(&editorClass);
    // An overlapped window given a parent is owned by it, not its child, so the editor is a
    // top-level window that goes when the host's window is destroyed.
    host->editor = CreateWindowW(k_editorClass, L"Playlist editor", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                 host->window, nullptr, module, nullptr);
    return host->window != nullptr && host->editor != nullptr;
}

void closeRecordingHost(RecordingHost *host)
{
    // Read while the window still exists. The classes are unregistered after both windows are
    // gone, since Windows refuses to remove a class that still has a window.
    HINSTANCE module = (HINSTANCE)GetWindowLongPtrA(host->window, GWLP_HINSTANCE);
    DestroyWindow(host->editor);
    DestroyWindow(host->window);
    UnregisterClassW(k_editorClass, module);
    UnregisterClassA(k_hostClass, module);
    host->editor = nullptr;
    host->window = nullptr;
    g_host = nullptr;
}

static LRESULT CALLBACK recordingBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before the property is removed below, so that WM_NCDESTROY, the bar's last message,
    // still reaches the original procedure.
    WNDPROC original = (WNDPROC)GetPropA(bar, k_originalProc);
    // The range runs from WM_USER + 1 to WM_USER + 6: setting range, position and step, and moving
    // the bar. Other messages, such as reading the position, pass through unrecorded.
    if (g_host && message >= PBM_SETRANGE && message <= PBM_SETRANGE32) {
        BarMessage seen = {message, wParam, lParam};
        if (g_host->records)
            g_host->barMessages.push_back(seen);
        if (g_host->onBarMessage)
            g_host->onBarMessage(g_host, seen);
    }
    if (message == WM_NCDESTROY)
        RemovePropA(bar, k_originalProc);
    return CallWindowProcA(original, bar, message, wParam, lParam);
}

void recordProgressBar(HWND bar)
{
    // The property must be in place before the procedure is swapped, because recordingBarProc
    // forwards every message through it. Call this once for a bar: a second call would store
    // recordingBarProc as its own original, and it would call itself without end.
    SetPropA(bar, k_originalProc, (HANDLE)GetWindowLongPtrA(bar, GWLP_WNDPROC));
    SetWindowLongPtrA(bar, GWLP_WNDPROC, (LONG_PTR)recordingBarProc);
}
