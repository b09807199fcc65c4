#include "recording_host.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "host_interface.h"
#include "test_files.h"

const RequestName k_lengthRequest(WM_WA_IPC, IPC_GETLISTLENGTH);
const RequestName k_exportRequest(WM_WA_IPC, IPC_WRITEPLAYLIST);
const RequestName k_clearRequest(WM_WA_IPC, IPC_DELETE);
const RequestName k_enqueueRequest(WM_COPYDATA, IPC_PLAYFILE);

static const char k_hostClass[] = "ZemroRecordingHost";
static const char k_originalProc[] = "ZemroOriginalProc";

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
    static char chunk[65536];
    unsigned long entries = 0;
    bool lineStart = true, infoLine = false;
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (size_t i = 0; i < got; ++i) {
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

static LRESULT answer(UINT message, LPARAM number, const COPYDATASTRUCT *data)
{
    RecordingHost *host = g_host;
    if (message == WM_COPYDATA) {
        if (number == IPC_PLAYFILE && data->lpData) {
            char path[MAX_PATH + 1] = "";
            memcpy(path, data->lpData, data->cbData < MAX_PATH ? data->cbData : MAX_PATH);
            host->reloadedEntries = countEntries(path);
        }
        return TRUE;
    }
    if (number == IPC_GETLISTLENGTH)
        return host->count;
    if (number == IPC_WRITEPLAYLIST && host->exports)
        writeFileBytes(host->playlistPath, host->exported); /* a failure shows in the run */
    return 0;
}

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_host || (message != WM_WA_IPC && message != WM_COPYDATA))
        return DefWindowProcA(window, message, wParam, lParam);
    const COPYDATASTRUCT *data = message == WM_COPYDATA ? (const COPYDATASTRUCT *)lParam : nullptr;
    LPARAM number = data ? (LPARAM)data->dwData : lParam;
    if (g_host->records)
        g_host->requests.push_back(
            {message, number, data && data->lpData ? std::string((const char *)data->lpData, data->cbData) : ""});
    if (g_host->onRequest)
        g_host->onRequest(g_host, number, false);
    LRESULT result = answer(message, number, data);
    if (g_host->onRequest)
        g_host->onRequest(g_host, number, true);
    return result;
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
    host->playlistPath = host->folder + "\\winamp.m3u";

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = module;
    hostClass.lpszClassName = k_hostClass;
    RegisterClassA(&hostClass);
    host->window = CreateWindowA(k_hostClass, "Recording host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 nullptr, module, nullptr);
    return host->window != nullptr;
}

void closeRecordingHost(RecordingHost *host)
{
    HINSTANCE module = (HINSTANCE)GetWindowLongPtrA(host->window, GWLP_HINSTANCE);
    DestroyWindow(host->window);
    UnregisterClassA(k_hostClass, module);
    host->window = nullptr;
    g_host = nullptr;
}

static LRESULT CALLBACK recordingBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = (WNDPROC)GetPropA(bar, k_originalProc);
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
    SetPropA(bar, k_originalProc, (HANDLE)GetWindowLongPtrA(bar, GWLP_WNDPROC));
    SetWindowLongPtrA(bar, GWLP_WNDPROC, (LONG_PTR)recordingBarProc);
}
