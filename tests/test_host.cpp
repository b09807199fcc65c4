/*
 * Plays the host around a sort and records what the sort does to it. openTestHost makes a folder,
 * a loaded module copy and the windows, runSort clears the records and runs one sort, and
 * closeTestHost takes it all down. The window procedures and the hook get no context of their own,
 * so they reach the TestHost through current; only one host can be open at a time.
 */
#include "test_host.h"

#include <commctrl.h>
#include <stdio.h>

#include "host_interface.h"
#include "sort_run.h"

winampGeneralPurposePlugin plugin = {GPPHDR_VER, "test", nullptr, nullptr, nullptr, nullptr, nullptr};

static TestHost *current;
static WNDPROC barProc;
static HHOOK boxHook;
static HWND lastBox;

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WA_IPC && current) {
        current->requests.push_back({message, lParam, 0, 0, ""});
        if (lParam == IPC_GETLISTLENGTH)
            return current->count;
        // The export is written before the request returns, so the sender finds the file in place;
        // without exports the file stays as it was.
        if (lParam == IPC_WRITEPLAYLIST && current->exports)
            writeFileBytes(current->playlistPath, current->exported);
        return 0;
    }
    if (message == WM_COPYDATA && current) {
        const COPYDATASTRUCT *data = (const COPYDATASTRUCT *)lParam;
        // The sender's data is only good during this message, so it is copied. It is read up to
        // its first zero byte, which the sender must supply; cbData keeps the stated size.
        current->requests.push_back(
            {message, 0, data->dwData, data->cbData, std::string((const char *)data->lpData)});
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static LRESULT CALLBACK recordingBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range takes in the messages that set the range, position and step or advance the bar,
    // but not those that query it. The callback runs before the bar itself handles the message.
    if (current && message >= PBM_SETRANGE && message <= PBM_SETRANGE32) {
        BarMessage seen = {message, wParam, lParam};
        current->barMessages.push_back(seen);
        if (current->onBarMessage)
            current->onBarMessage(current, seen);
    }
    return CallWindowProcA(barProc, bar, message, wParam, lParam);
}

static LRESULT CALLBACK boxWatcher(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && current) {
        HWND box = (HWND)wParam;
        char className[32], caption[128], text[512];
        GetClassNameA(box, className, sizeof className);
        // Another program's window on the same display can take the focus,
        // and the box is then activated again.
        if (lstrcmpA(className, "#32770") == 0 && box != lastBox) {
            lastBox = box;
            GetWindowTextA(box, caption, sizeof caption);
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            current->messageBoxes.push_back(std::string(caption) + ": " + text);
            // Posted, not sent, because the box is still being activated; its own message loop
            // then presses OK and the sort goes on without a user.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

static std::string newFolder(size_t folderChars, const char *base)
{
    static int made;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    if (base)
        snprintf(temp, sizeof temp, "%s\\", base);
    char name[64];
    snprintf(name, sizeof name, "zemro-%lu-%d", GetCurrentProcessId(), ++made);
    std::string folder = std::string(temp) + name;
    // Pads to the exact length: 40 characters with 50 asked for gain a dash and nine x. A folder
    // already that long is left alone.
    if (folderChars > folder.size())
        folder += "-" + std::string(folderChars - folder.size() - 1, 'x');
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void openTestHost(TestHost *host, size_t folderChars, const char *base)
{
    current = host;
    host->folder = newFolder(folderChars, base);
    host->playlistPath = host->folder + "\\winamp.m3u";
    std::string module = host->folder + "\\m.dll";
    CopyFileA(besideExecutable("test_module.dll").c_str(), module.c_str(), FALSE);
    host->module = LoadLibraryA(module.c_str());

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = host->module;
    hostClass.lpszClassName = "ZemroTestHost";
    RegisterClassA(&hostClass);
    host->window = CreateWindowA("ZemroTestHost", "Test host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 nullptr, host->module, nullptr);
    host->dialog = CreateWindowA("STATIC", "Sort", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 120, host->window,
                                 nullptr, nullptr, nullptr);
    host->bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, 10, 10, 360,
                              20, host->dialog, nullptr, nullptr, nullptr);
    // The bar's own procedure is kept so that recordingBarProc can pass each message on to it.
    barProc = (WNDPROC)SetWindowLongPtrA(host->bar, GWLP_WNDPROC, (LONG_PTR)recordingBarProc);
    plugin.hwndParent = host->window;
    progressBar = host->bar;
}

void closeTestHost(TestHost *host)
{
    DestroyWindow(host->dialog);
    DestroyWindow(host->window);
    UnregisterClassA("ZemroTestHost", host->module);
    // The module must outlive the window class registered under it, and its file can be deleted
    // only once it is unloaded. The folder goes last, as it must be empty.
    FreeLibrary(host->module);
    DeleteFileA(host->playlistPath.c_str());
    DeleteFileA((host->folder + "\\m.dll").c_str());
    RemoveDirectoryA(host->folder.c_str());
    current = nullptr;
}

void runSort(TestHost *host)
{
    host->requests.clear();
    host->barMessages.clear();
    host->messageBoxes.clear();
    // Windows may reuse a closed box's handle, so one left from an earlier run could hide a new
    // box.
    lastBox = nullptr;
    boxHook = SetWindowsHookExA(WH_CBT, boxWatcher, nullptr, GetCurrentThreadId());
    sortPlaylistByLength(host->dialog);
    UnhookWindowsHookEx(boxHook);
}
