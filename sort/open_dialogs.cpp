#include "open_dialogs.h"

// More than the player ever opens at once: each is a modal loop inside the
// one before it.
static const int k_mostDialogs = 16;

static HWND g_dialogs[k_mostDialogs];
static int g_dialogCount;
static bool g_held;

static void enableSortButton(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDOK), !g_held);
}

bool noteDialogOpen(HWND dialog)
{
    if (g_dialogCount == k_mostDialogs)
        return false;
    g_dialogs[g_dialogCount++] = dialog;
    if (g_held)
        enableSortButton(dialog);
    return true;
}

void noteDialogClosed(HWND dialog)
{
    for (int i = 0; i < g_dialogCount; ++i) {
        if (g_dialogs[i] == dialog) {
            g_dialogs[i] = g_dialogs[--g_dialogCount];
            return;
        }
    }
}

void holdSortButtons(bool held)
{
    g_held = held;
    for (int i = 0; i < g_dialogCount; ++i)
        enableSortButton(g_dialogs[i]);
}

bool takeQueuedInput(HWND window, MSG *message)
{
    static const UINT k_inputRanges[][2] = {
        {WM_KEYFIRST, WM_KEYLAST}, {WM_MOUSEFIRST, WM_MOUSELAST}, {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};
    for (size_t i = 0; i < sizeof k_inputRanges / sizeof k_inputRanges[0]; ++i) {
        if (PeekMessageA(message, window, k_inputRanges[i][0], k_inputRanges[i][1], PM_REMOVE))
            return true;
    }
    return false;
}

static void discardInputOf(HWND window)
{
    MSG message;
    while (takeQueuedInput(window, &message))
        ;
}

// The player's window handles input only on this thread, and a run takes
// none while it works: what the user typed or clicked meanwhile waits in
// the queue, where it would dismiss the next box unread or press a sort
// button again.
void discardQueuedInput()
{
    for (int i = 0; i < g_dialogCount; ++i) {
        HWND dialog = g_dialogs[i];
        discardInputOf(dialog);
        for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            discardInputOf(control);
    }
}
