// The main window: a virtual list view over g_playlist, a menu with one
// entry per plug-in, and the four requests a plug-in may send.
#include "host_window.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "faults.h"
#include "folders.h"
#include "host_interface.h"
#include "plugins.h"

HostPlaylist g_playlist;

static const char k_className[] = "Winamp v1.x";
static const int k_listId = 100;

static HWND listOf(HWND window)
{
    return GetDlgItem(window, k_listId);
}

void refreshHostList(HWND window)
{
    HWND list = listOf(window);
    ListView_SetItemCountEx(list, g_playlist.count, 0);
    InvalidateRect(list, NULL, TRUE);
}

void addPluginMenuEntry(HWND window, int index, const char *description)
{
    HMENU plugins = GetSubMenu(GetMenu(window), 0);
    AppendMenuA(plugins, MF_STRING, k_firstPluginCommand + index,
                description && description[0] ? description : "(no description)");
    DrawMenuBar(window);
}

static void createList(HWND window)
{
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                                0, 0, 0, 0, window, (HMENU)(INT_PTR)k_listId,
                                (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE), NULL);
    static const struct { const char *name; int width; int format; } columns[] = {
        {"#", 40, LVCFMT_RIGHT}, {"Title", 300, LVCFMT_LEFT}, {"Length", 60, LVCFMT_RIGHT}};
    for (int i = 0; i < 3; i++) {
        LVCOLUMNA column;
        memset(&column, 0, sizeof column);
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = (char *)columns[i].name;
        column.cx = columns[i].width;
        column.fmt = columns[i].format;
        ListView_InsertColumn(list, i, &column);
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
}

static void createMenu(HWND window)
{
    HMENU bar = CreateMenu();
    HMENU plugins = CreatePopupMenu();
    AppendMenuA(plugins, MF_STRING, k_exitCommand, "E&xit");
    AppendMenuA(plugins, MF_SEPARATOR, 0, NULL);
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)plugins, "&Plug-ins");
    SetMenu(window, bar);
}

// The list asks for each visible cell; nothing is copied into the control.
static void fillCell(NMLVDISPINFOA *info)
{
    LVITEMA *item = &info->item;
    if (!(item->mask & LVIF_TEXT) || item->iItem < 0 || (uint32_t)item->iItem >= g_playlist.count)
        return;
    const HostEntry *entry = &g_playlist.entries[item->iItem];
    char text[16];
    switch (item->iSubItem) {
    case 0:
        snprintf(text, sizeof text, "%d", item->iItem + 1);
        lstrcpynA(item->pszText, text, item->cchTextMax);
        break;
    case 1:
        lstrcpynA(item->pszText, entry->title[0] ? entry->title : entry->location, item->cchTextMax);
        break;
    case 2:
        formatLength(entry->length, text);
        lstrcpynA(item->pszText, text, item->cchTextMax);
        break;
    }
}

// The player writes winamp.m3u beside its executable.
static LRESULT exportPlaylist()
{
    char folder[MAX_PATH], path[MAX_PATH];
    if (!executableFolder(folder) || !pathInFolder(path, folder, "winamp.m3u"))
        return 0;
    return exportWithFault(&g_playlist, path) ? 1 : 0;
}

static LRESULT answerRequest(HWND window, LPARAM request)
{
    switch (request) {
    case IPC_GETLISTLENGTH:
        return g_faults.overridesListLength ? g_faults.listLengthAnswer : (LRESULT)g_playlist.count;
    case IPC_WRITEPLAYLIST:
        return exportPlaylist();
    case IPC_DELETE:
        playlistClear(&g_playlist);
        refreshHostList(window);
        return 0;
    }
    return 0;
}

static LRESULT enqueueFile(HWND window, const COPYDATASTRUCT *data)
{
    if (!data || data->dwData != IPC_PLAYFILE || !data->lpData || data->cbData == 0)
        return 0;
    // The name need not be terminated inside cbData; never read past it.
    char path[MAX_PATH];
    DWORD n = data->cbData < MAX_PATH ? data->cbData : MAX_PATH;
    lstrcpynA(path, (const char *)data->lpData, (int)n);
    BOOL ok = playlistAppendFile(&g_playlist, path);
    refreshHostList(window);
    return ok;
}

static void onCommand(HWND window, int id)
{
    if (id == k_exitCommand) {
        DestroyWindow(window);
        return;
    }
    int index = id - k_firstPluginCommand;
    if (index >= 0 && index < g_pluginCount && g_plugins[index].descriptor->config)
        g_plugins[index].descriptor->config();
}

static LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createMenu(window);
        createList(window);
        return 0;
    case WM_SIZE:
        MoveWindow(listOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFY:
        if (((NMHDR *)lParam)->code == LVN_GETDISPINFOA)
            fillCell((NMLVDISPINFOA *)lParam);
        return 0;
    case WM_COMMAND:
        onCommand(window, LOWORD(wParam));
        return 0;
    case WM_WA_IPC:
        return answerRequest(window, lParam);
    case WM_COPYDATA:
        return enqueueFile(window, (const COPYDATASTRUCT *)lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createHostWindow(HINSTANCE instance)
{
    WNDCLASSA windowClass;
    if (!GetClassInfoA(instance, k_className, &windowClass)) {
        memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = hostWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        windowClass.lpszClassName = k_className;
        if (!RegisterClassA(&windowClass))
            return NULL;
    }
    return CreateWindowExA(0, k_className, "Zemro stand-in host", WS_OVERLAPPEDWINDOW,
                           20, 20, 460, 560, NULL, NULL, instance, NULL);
}
