// The main window: a virtual list view over g_playlist, a menu with one
// entry per plug-in, and the requests a plug-in may send. The window is a
// Unicode one, so its list shows the Unicode player's text as it is.
#include "host_window.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "export.h"
#include "faults.h"
#include "file_info.h"
#include "folders.h"
#include "player.h"
#include "playlist_editor.h"
#include "plugins.h"
#include "requests.h"
#include "text_coding.h"

HostPlaylist g_playlist;

// Set by createHostWindow before the window exists and read in answerRequest.
static bool g_printPositions;

// hostListOf finds the list by this child id, so its handle is kept nowhere else.
static const int k_listId = 100;

// The window keeps its playlist editor's handle at this offset of its own
// memory.
static const int k_editorOffset = 0;

// The current entry's position is shown as "> N".
static const wchar_t k_currentMark[] = L"> ";

HWND hostListOf(HWND window)
{
    return GetDlgItem(window, k_listId);
}

// Must follow any change to the playlist: the control holds no rows, only their count, and asks
// fillCell for text as it paints. The invalidation also redraws entries that changed while the
// count stayed the same.
void refreshHostList(HWND window)
{
    HWND list = hostListOf(window);
    ListView_SetItemCountEx(list, g_playlist.count, 0);
    InvalidateRect(list, NULL, TRUE);
}

// The plug-ins' entries come first, in the order they were loaded; the
// separator and Exit stay last.
void addPluginMenuEntry(HWND window, int index)
{
    HMENU plugins = GetSubMenu(GetMenu(window), 0);
    const char *description = g_plugins[index].descriptor->description;
    // Count minus 2 is the separator's own position, so the new entry lands just before it. With
    // only the separator and Exit there, the first plug-in goes to 0; the next finds three items
    // and goes to 1.
    InsertMenuA(plugins, (UINT)(GetMenuItemCount(plugins) - 2), MF_BYPOSITION | MF_STRING,
                k_firstPluginCommand + index, description && description[0] ? description : "(no description)");
    DrawMenuBar(window);
}

void removePluginMenuEntries(HWND window)
{
    // Goes through every possible command number, not just those in use. Deleting by command also
    // searches the submenus, so the menu bar's handle is enough.
    for (int i = 0; i < k_maxPlugins; i++)
        DeleteMenu(GetMenu(window), k_firstPluginCommand + i, MF_BYCOMMAND); /* answer not used: none there */
    DrawMenuBar(window);
}

static void createList(HWND window)
{
    // Created without a size; WM_SIZE stretches it over the client area. LVS_OWNERDATA makes it
    // ask for its text through LVN_GETDISPINFOW.
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                                0, 0, 0, 0, window, (HMENU)(INT_PTR)k_listId,
                                (HINSTANCE)GetWindowLongPtrW(window, GWLP_HINSTANCE), NULL);
    static const struct {
        const wchar_t *name;
        int width;
        int format;
    } k_columns[] = {{L"#", 48, LVCFMT_RIGHT}, {L"Title", 300, LVCFMT_LEFT}, {L"Length", 60, LVCFMT_RIGHT}};
    for (int i = 0; i < 3; i++) {
        LVCOLUMNW column;
        memset(&column, 0, sizeof column);
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = (wchar_t *)k_columns[i].name;
        column.cx = k_columns[i].width;
        column.fmt = k_columns[i].format;
        SendMessageW(list, LVM_INSERTCOLUMNW, i, (LPARAM)&column);
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
}

static void createMenu(HWND window)
{
    HMENU bar = CreateMenu();
    HMENU plugins = CreatePopupMenu();
    // addPluginMenuEntry counts on exactly these two items being last; another item after them
    // would shift where plug-ins are inserted.
    AppendMenuA(plugins, MF_SEPARATOR, 0, NULL);
    AppendMenuA(plugins, MF_STRING, k_exitCommand, "E&xit");
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)plugins, "&Plug-ins");
    SetMenu(window, bar);
}

// The list asks for each visible cell; nothing is copied into the control.
static void fillCell(NMLVDISPINFOW *info)
{
    LVITEMW *item = &info->item;
    // The sign is tested before the cast, and the upper bound matters when the list was emptied
    // but the control still has its old count.
    if (!(item->mask & LVIF_TEXT) || item->iItem < 0 || (uint32_t)item->iItem >= g_playlist.count)
        return;
    const HostEntry *entry = &g_playlist.entries[item->iItem];
    char text[16];
    wchar_t position[16];
    switch (item->iSubItem) {
    case 0:
        // Both indexes count from 0 and the shown number from 1: with current at 2, that row reads
        // "> 3". The longest text, the mark, ten digits and the NUL, takes 13 of the 16 units.
        wsprintfW(position, L"%s%d", (uint32_t)item->iItem == g_playlist.current ? k_currentMark : L"",
                  item->iItem + 1);
        lstrcpynW(item->pszText, position, item->cchTextMax);
        break;
    case 1:
        // The title's bytes are UTF-8 or ANSI depending on the generation, so the code page must
        // be the playlist's; the length below is plain ANSI for all of them.
        toWide(playlistCodePage(), shownTitle(entry), item->pszText, item->cchTextMax);
        break;
    case 2:
        formatLength(entry->length, text);
        toWide(CP_ACP, text, item->pszText, item->cchTextMax);
        break;
    }
}

// The request's number comes in lParam and its argument in wParam. Answers that are pointers stay
// in the answering function's own static buffer, as in locationAnswer, so the next such request
// overwrites them.
static LRESULT answerRequest(HWND window, WPARAM wParam, LPARAM request)
{
    switch (request) {
    case k_requestVersion:
        return overriddenVersion(playerGeneration()->version);
    case k_requestListLength:
        return overriddenListLength((LRESULT)g_playlist.count);
    case k_requestExport:
        return exportPlaylist(&g_playlist);
    case k_requestSetPosition:
        if (g_printPositions) {
            printf("set position: %ld\n", (long)(LONG)wParam);
            fflush(stdout);
        }
        // Only the mark moves: playback is not the host's business.
        if (wParam < g_playlist.count) {
            // wParam is unsigned, so a position of -1 arrives as a huge number and fails the test
            // above, as any position does in an empty list.
            g_playlist.current = (uint32_t)wParam;
            InvalidateRect(hostListOf(window), NULL, TRUE);
        }
        return 0;
    case k_requestPosition:
        return (LRESULT)g_playlist.current;
    case k_requestClear:
        playlistClear(&g_playlist);
        // An emptied list counts as changed too, which matters to a generation whose export writes
        // only a modified list.
        markListModified();
        refreshHostList(window);
        return 0;
    case k_requestLocation:
        return locationAnswer(&g_playlist, wParam);
    case k_requestLocationWide:
        return locationWideAnswer(&g_playlist, wParam);
    case k_requestSettingsFolder:
    case k_requestPlaylistFolder:
    case k_requestPlaylistFolderWide:
    case k_requestSettingsFolderWide:
        return folderAnswer(request);
    case k_requestWindow:
        return windowAnswer((HWND)GetWindowLongPtrW(window, k_editorOffset), wParam);
    case k_requestFileInfo:
    case k_requestFileInfoWide:
        return fileInfoAnswer(window, wParam, request == k_requestFileInfoWide);
    }
    return 1; // what the player answers to a request it does not know
}

// Whatever waits, for any window of the thread: the plug-in's dialog too.
static void handleWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The enqueue's file name, ANSI or (the Unicode players) UTF-16. It need not
// be terminated inside cbData; nothing past it is read.
static bool enqueuedName(const COPYDATASTRUCT *data, wchar_t path[MAX_PATH])
{
    if (!data || !data->lpData)
        return false;
    if (data->dwData == k_enqueueWideData && playerHas(k_takesWideLoads)) {
        // Whole UTF-16 units only: an odd last byte is dropped, and a single byte makes no name.
        DWORD units = data->cbData / sizeof(wchar_t);
        if (units == 0)
            return false;
        // The count given to lstrcpynW includes the NUL: 10 bytes are 5 units, so at most 4
        // characters and the NUL. Longer names are cut to fit MAX_PATH.
        lstrcpynW(path, (const wchar_t *)data->lpData, units < MAX_PATH ? (int)units : MAX_PATH);
        return true;
    }
    // A UTF-16 enqueue to a generation without that trait is refused here as well.
    if (data->dwData != k_enqueueData || data->cbData == 0)
        return false;
    char ansi[MAX_PATH];
    lstrcpynA(ansi, (const char *)data->lpData, data->cbData < MAX_PATH ? (int)data->cbData : MAX_PATH);
    return widen(ansi, path);
}

static LRESULT enqueueFile(HWND window, const COPYDATASTRUCT *data)
{
    wchar_t path[MAX_PATH];
    if (!enqueuedName(data, path))
        return 0;
    // A player that cannot read the file adds nothing.
    if (loadFails())
        return 0;
    // Appends to the list and marks it modified even when the file cannot be read.
    BOOL ok = loadPlaylistFile(&g_playlist, path);
    refreshHostList(window);
    // The sender is still waiting in its SendMessage here, so its windows may get messages before
    // the enqueue returns.
    if (pumpsDuringLoad())
        handleWaitingMessages();
    return ok;
}

static void onCommand(HWND window, int id)
{
    if (id == k_exitCommand) {
        DestroyWindow(window);
        return;
    }
    // Command 40002 gives index 2, the third plug-in loaded. Numbers outside the loaded ones are
    // ignored, and a plug-in may have no config function.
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
        // Kept in the window's extra bytes for k_requestWindow to read back.
        SetWindowLongPtrW(window, k_editorOffset, (LONG_PTR)createPlaylistEditor(window, &g_playlist));
        return 0;
    case WM_SIZE:
        MoveWindow(hostListOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFYFORMAT:
        // Makes the list send the UTF-16 form of its notifications, the one handled below.
        return NFR_UNICODE;
    case WM_NOTIFY:
        if (((NMHDR *)lParam)->code == LVN_GETDISPINFOW)
            fillCell((NMLVDISPINFOW *)lParam);
        return 0;
    case WM_COMMAND:
        onCommand(window, LOWORD(wParam));
        return 0;
    case k_requestMessage:
        return answerRequest(window, wParam, lParam);
    case WM_COPYDATA:
        return enqueueFile(window, (const COPYDATASTRUCT *)lParam);
    case WM_DESTROY:
        // Ends runMessageLoop, whose GetMessageA then returns 0.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createHostWindow(HINSTANCE instance, bool printPositions)
{
    g_printPositions = printPositions;
    WNDCLASSW windowClass;
    // A class already registered is used as it is, so a second call only creates a window.
    if (!GetClassInfoW(instance, k_playerWindowClass, &windowClass)) {
        memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = hostWindowProc;
        // Room for the editor's handle at k_editorOffset; without it SetWindowLongPtrW in
        // WM_CREATE would fail.
        windowClass.cbWndExtra = sizeof(HWND);
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        windowClass.lpszClassName = k_playerWindowClass;
        if (!RegisterClassW(&windowClass))
            return NULL;
    }
    // Created hidden, so that the caller can fill the list before showing it. The menu, list and
    // editor are made in WM_CREATE, before this returns.
    return CreateWindowExW(0, k_playerWindowClass, L"Zemro stand-in host", WS_OVERLAPPEDWINDOW, 20, 20, 460, 560,
                           NULL, NULL, instance, NULL);
}
