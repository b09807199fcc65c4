// The automation runs entirely on the host's one thread: a thread timer's
// callback is dispatched by whichever modal loop is running, the plug-in's
// dialog or a message box it shows during a run.
#include "automation.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "player.h"
#include "plugins.h"
#include "screenshot.h"

enum Phase { k_phaseFind, k_phasePress, k_phaseHold, k_phaseClosed };

static struct {
    const AutoOptions *options;
    AutoResult *result;
    HWND owner;      // the host's main window, owner of the plug-in's dialog
    HWND dialog;
    Phase phase;
    int pressing;    // inside BM_CLICK: the run is going on below us
    DWORD holdUntil;
} g_auto;

static const UINT k_tickMs = 20;

static bool isDialogWindow(HWND window)
{
    char className[16];
    return GetClassNameA(window, className, sizeof className) && strcmp(className, "#32770") == 0 &&
           IsWindowVisible(window);
}

// A message box's text on one line of the log: each line break (CR LF, CR
// or LF) as the two characters \n.
static void printOnOneLine(const char *text)
{
    for (const char *c = text; *c; c++) {
        if (*c == '\r' || *c == '\n') {
            fputs("\\n", stdout);
            if (c[0] == '\r' && c[1] == '\n')
                c++;
        } else {
            putchar(*c);
        }
    }
}

// A message box is any dialog-class window other than the plug-in's own:
// one owned by the dialog, or one that shows up while a press runs.
static BOOL CALLBACK dismissIfMessageBox(HWND window, LPARAM)
{
    if (!isDialogWindow(window) || window == g_auto.dialog)
        return TRUE;
    bool isMessageBox = g_auto.dialog || g_auto.pressing || GetWindow(window, GW_OWNER) != g_auto.owner;
    if (!isMessageBox)
        return TRUE;
    AutoResult *r = g_auto.result;
    // As the playlist's text is printed: a path in the text shows whole on
    // a Unicode player. A unit takes at most three bytes of UTF-8.
    wchar_t caption[sizeof r->caption / 3], text[sizeof r->text / 3];
    GetWindowTextW(window, caption, sizeof caption / sizeof caption[0]);
    GetDlgItemTextW(window, 0xFFFF, text, sizeof text / sizeof text[0]);
    WideCharToMultiByte(playlistCodePage(), 0, caption, -1, r->caption, sizeof r->caption, NULL, NULL);
    WideCharToMultiByte(playlistCodePage(), 0, text, -1, r->text, sizeof r->text, NULL, NULL);
    r->messageBoxes++;
    printf("message box: %s: ", r->caption);
    printOnOneLine(r->text);
    putchar('\n');
    fflush(stdout);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

static BOOL CALLBACK findDialog(HWND window, LPARAM)
{
    if (isDialogWindow(window) && GetWindow(window, GW_OWNER) == g_auto.owner) {
        g_auto.dialog = window;
        return FALSE;
    }
    return TRUE;
}

static void clickButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button)
        SendMessageA(button, BM_CLICK, 0, 0);
    else
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

static void repaintNow(HWND window)
{
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

// The bar is the one thing a run shows besides the playlist; report it so a
// log tells whether the run got going and how far it went.
static BOOL CALLBACK reportProgressBar(HWND child, LPARAM)
{
    char className[32];
    if (!GetClassNameA(child, className, sizeof className) || strcmp(className, PROGRESS_CLASSA) != 0)
        return TRUE;
    int position = (int)SendMessageA(child, PBM_GETPOS, 0, 0);
    int maximum = (int)SendMessageA(child, PBM_GETRANGE, FALSE, 0);
    printf("progress bar: %s %d/%d\n", IsWindowEnabled(child) ? "enabled" : "disabled", position, maximum);
    return TRUE;
}

static void finishPresses()
{
    EnumChildWindows(g_auto.dialog, reportProgressBar, 0);
    if (g_auto.options->screenshot) {
        repaintNow(g_auto.owner);
        repaintNow(g_auto.dialog);
        if (saveDesktopBitmap(g_auto.options->screenshot)) {
            printf("screenshot: %s\n", g_auto.options->screenshot);
        } else {
            g_auto.result->screenshotFailed = 1;
            printf("screenshot failed: %s\n", g_auto.options->screenshot);
        }
    }
    if (g_auto.options->holdMs > 0)
        printf("holding %d ms\n", g_auto.options->holdMs);
    fflush(stdout);
    g_auto.holdUntil = GetTickCount() + (DWORD)g_auto.options->holdMs;
    g_auto.phase = k_phaseHold;
}

static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), dismissIfMessageBox, 0);
    if (g_auto.pressing)
        return;
    switch (g_auto.phase) {
    case k_phaseFind:
        EnumThreadWindows(GetCurrentThreadId(), findDialog, 0);
        if (g_auto.dialog) {
            g_auto.result->dialogFound = 1;
            g_auto.phase = k_phasePress;
        }
        break;
    case k_phasePress:
        // One press per tick, so the dialog repaints between runs.
        if (g_auto.result->pressesDone < g_auto.options->presses) {
            g_auto.pressing = 1;
            DWORD start = GetTickCount();
            clickButton(g_auto.dialog, IDOK);
            DWORD took = GetTickCount() - start;
            g_auto.pressing = 0;
            printf("pressed %d\n", ++g_auto.result->pressesDone);
            if (g_auto.options->printPressTimes)
                printf("press %d took %lu ms\n", g_auto.result->pressesDone, (unsigned long)took);
            fflush(stdout);
        } else {
            finishPresses();
        }
        break;
    case k_phaseHold:
        if ((LONG)(GetTickCount() - g_auto.holdUntil) >= 0) {
            g_auto.phase = k_phaseClosed;
            clickButton(g_auto.dialog, IDCANCEL);
        }
        break;
    case k_phaseClosed:
        break;
    }
}

int runAutoSort(int pluginIndex, const AutoOptions *options, AutoResult *result)
{
    memset(result, 0, sizeof *result);
    if (pluginIndex < 0 || pluginIndex >= g_pluginCount)
        return 1;
    PluginDescriptor *plugin = g_plugins[pluginIndex].descriptor;
    memset(&g_auto, 0, sizeof g_auto);
    g_auto.options = options;
    g_auto.result = result;
    g_auto.owner = plugin->hwndParent;
    UINT_PTR timer = SetTimer(NULL, 0, k_tickMs, onTick);
    plugin->config();
    KillTimer(NULL, timer);
    bool closed = g_auto.phase == k_phaseClosed;
    memset(&g_auto, 0, sizeof g_auto);
    if (!result->dialogFound)
        printf("no dialog appeared\n");
    else if (!closed && result->pressesDone < options->presses)
        printf("dialog closed before the presses were done\n");
    else if (!closed)
        printf("dialog closed by itself after the last press\n");
    fflush(stdout);
    return result->dialogFound && closed && result->messageBoxes == 0 && !result->screenshotFailed ? 0 : 1;
}
