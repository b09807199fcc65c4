/*
 * Answers dialogs and message boxes while the code that opened them is still blocked in their
 * modal loop. The catcher does it from a hook that sees each window of the thread being activated;
 * the driver does it from a timer whose ticks the modal loop itself dispatches. Both note what a
 * box shows before they press its OK. Windows hands neither callback a pointer of ours, so the
 * active catcher or driver stands in a file-level variable. Driver runs may nest, each putting the
 * outer one back, while there is room for one catcher at a time.
 */
#include "dialog_driver.h"

#include <stdio.h>

// The window class Windows gives dialog boxes, message boxes included.
static const char k_dialogClass[] = "#32770";
static const int k_messageBoxText = 0xFFFF;
static const UINT k_tickMs = 10;
static const DWORD k_watchdogMs = 60000;

std::string windowText(HWND window)
{
    // Longer text is cut to 1023 characters; a window that cannot be read gives "".
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string className(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string captionAndText(const MessageBoxSeen &box)
{
    return box.caption + ": " + box.text;
}

std::vector<std::string> captionsAndTexts(const std::vector<MessageBoxSeen> &boxes)
{
    std::vector<std::string> lines;
    for (const MessageBoxSeen &box : boxes)
        lines.push_back(captionAndText(box));
    return lines;
}

static MessageBoxSeen seenBox(HWND box)
{
    // Everything is read while the box is still up. A box without an owner has both owner flags
    // false.
    MessageBoxSeen seen;
    seen.caption = windowText(box);
    seen.text = windowText(GetDlgItem(box, k_messageBoxText));
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);
    seen.ownerVisible = seen.owner && IsWindowVisible(seen.owner);
    seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
    seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    return seen;
}

// ---- the catcher ------------------------------------------------------------

static MessageBoxCatcher *g_catcher;
static HWND g_lastCaught;

static LRESULT CALLBACK catchBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && g_catcher) {
        HWND box = (HWND)wParam;
        // Another program's window on the same display can take the focus,
        // and the box is then activated again.
        if (className(box) == k_dialogClass && box != g_lastCaught) {
            g_lastCaught = box;
            g_catcher->boxes.push_back(seenBox(box));
            // Posted, not sent: the hook runs in the middle of the activation, and the box closes
            // only once its own loop fetches the message.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

MessageBoxCatcher::MessageBoxCatcher()
{
    g_catcher = this;
    // Windows may reuse a handle, and a new box with an old box's handle must not be taken for one
    // already seen.
    g_lastCaught = nullptr;
    hook = SetWindowsHookExA(WH_CBT, catchBox, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    UnhookWindowsHookEx(hook);
    g_catcher = nullptr;
}

// ---- the driver -------------------------------------------------------------

static DialogDriver *g_driver;
static HWND g_owner;

struct OwnedSearch {
    HWND owner;
    HWND found;
    const DialogDriver *outer; // skips the dialogs of these drivers
};

static bool drivenOutside(HWND window, const DialogDriver *outer)
{
    // Walks from the nearest outer driver outwards. An inner run may have the same owner as an
    // outer one, and would otherwise pick up the dialog already being driven there.
    for (; outer; outer = outer->outerDriver())
        if (outer->dialog == window)
            return true;
    return false;
}

static BOOL CALLBACK matchOwnedDialog(HWND window, LPARAM lParam)
{
    OwnedSearch *search = (OwnedSearch *)lParam;
    if (className(window) == k_dialogClass && GetWindow(window, GW_OWNER) == search->owner &&
        IsWindowVisible(window) && !drivenOutside(window, search->outer)) {
        search->found = window;
        // Ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// The visible dialog box of this thread that owner owns, if any.
static HWND findOwnedDialog(HWND owner, const DialogDriver *outer = nullptr)
{
    OwnedSearch search = {owner, nullptr, outer};
    EnumThreadWindows(GetCurrentThreadId(), matchOwnedDialog, (LPARAM)&search);
    return search.found;
}

static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    // Does at most one thing a tick: presses a message box's OK, runs one step, or ends the
    // dialog. With three steps and no boxes, ticks one to three on the dialog run them, and a
    // fourth that still finds it open sets leftOpen and ends it.
    DialogDriver *driver = g_driver;
    if (!driver)
        return;
    HWND dialog = findOwnedDialog(g_owner, driver->outerDriver());
    // Counts a dialog once, however many ticks see it. The step index is not reset, so the steps
    // carry on in a dialog that follows.
    if (dialog && dialog != driver->dialog) {
        driver->dialog = dialog;
        ++driver->dialogsSeen;
    }
    // A dialog ended under its message box is hidden, and the box waits.
    HWND boxOwner = dialog ? dialog : IsWindow(driver->dialog) ? driver->dialog : nullptr;
    if (HWND box = boxOwner ? findOwnedDialog(boxOwner) : nullptr) {
        driver->boxes.push_back(seenBox(box));
        SendMessageA(box, WM_COMMAND, IDOK, 0);
        return;
    }
    if (!dialog)
        return;
    if (driver->next < driver->steps.size()) {
        // The index moves on before the step runs: a step that opens a modal loop lets further
        // ticks in, and they must not start the same step again.
        driver->steps[driver->next++](dialog);
        return;
    }
    driver->leftOpen = true;
    EndDialog(dialog, 0);
}

// A modal loop that never ends would hang the whole test run.
static DWORD WINAPI watchdog(void *finished)
{
    if (WaitForSingleObject((HANDLE)finished, k_watchdogMs) == WAIT_OBJECT_0)
        return 0;
    fputs("watchdog: the dialog did not close within a minute\n", stderr);
    // The main thread is stuck in the modal loop by now, so the process is ended from this one,
    // with exit code 3.
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

bool DialogDriver::run(HWND owner, const std::function<void()> &open)
{
    // Clears the results but keeps the steps, so a driver can be run again.
    next = 0;
    dialog = nullptr;
    dialogsSeen = 0;
    leftOpen = false;
    boxes.clear();
    outer = g_driver;
    HWND outerOwner = g_owner;
    g_driver = this;
    g_owner = owner;
    HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE guard = CreateThread(nullptr, 0, watchdog, finished, 0, nullptr);
    // Without a window, the timer reaches tick through whichever message loop the thread is in. If
    // it cannot be made, open is not called and run returns false.
    UINT_PTR timer = SetTimer(nullptr, 0, k_tickMs, tick);
    if (timer) {
        open();
        KillTimer(nullptr, timer);
    }
    SetEvent(finished);
    // The watchdog must have ended before the event it waits on is closed.
    WaitForSingleObject(guard, INFINITE);
    CloseHandle(guard);
    CloseHandle(finished);
    g_driver = outer;
    g_owner = outerOwner;
    outer = nullptr;
    return timer != 0;
}

// ---- input ------------------------------------------------------------------

static HWND focusIn(HWND dialog)
{
    HWND focus = GetFocus();
    return focus ? focus : dialog;
}

void pressKey(HWND dialog, WPARAM key)
{
    // Posted so that the key passes through the dialog's message loop, which is where Tab, Enter
    // and Escape get their meaning; a sent message would go straight to the control.
    PostMessageA(focusIn(dialog), WM_KEYDOWN, key, 1);
}

void pressAltKey(HWND dialog, char letter)
{
    PostMessageA(focusIn(dialog), WM_SYSCHAR, letter, 1 | (1 << 29)); // bit 29: Alt held
}

void clickButton(HWND dialog, int id)
{
    // Returns only after the dialog has handled the click, including any modal box that it opens.
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void postClick(HWND control)
{
    RECT rect;
    GetClientRect(control, &rect);
    // A client rectangle starts at 0,0, so half its right and bottom is the centre: 25,10 for a
    // control of 50 by 20.
    LPARAM middle = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageA(control, WM_LBUTTONUP, 0, middle);
}
