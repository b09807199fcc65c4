#include "sort_dialog.h"

#include "host_interface.h"
#include "open_dialogs.h"
#include "resource.h"
#include "sort_run.h"

// What a dialog keeps of its own run, in its DWLP_USER: a host that
// handles messages inside a request may open a second dialog or deliver
// messages to this one while the run goes on.
enum DialogFlags {
    k_sorting = 1,   // this dialog's run, or its message box, is up
    k_closeKept = 2, // a close arrived meanwhile: honoured once the run ends
};

static LONG_PTR flagsOf(HWND dialog)
{
    return GetWindowLongPtrA(dialog, DWLP_USER);
}

static void setFlags(HWND dialog, LONG_PTR flags)
{
    SetWindowLongPtrA(dialog, DWLP_USER, flags);
}

// The run drives the bar of the dialog that started it, whichever dialog
// opened last; while it runs, no dialog's button takes a press, and what the
// user gave any of them meanwhile is dropped before the buttons take input
// again.
static void sortFromDialog(HWND dialog)
{
    if (sortInProgress())
        return;
    setFlags(dialog, k_sorting);
    holdSortButtons(true);
    progressBar = GetDlgItem(dialog, IDC_PROGRESS);
    sortPlaylistByLength(dialog, plugin.hwndParent);
    discardQueuedInput();
    holdSortButtons(false);
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDOK), TRUE);
    bool closeKept = (flagsOf(dialog) & k_closeKept) != 0;
    setFlags(dialog, 0);
    if (closeKept)
        EndDialog(dialog, 0);
}

// A dialog ended under its run's message box would leave the box to a
// hidden owner: the close waits for the run, which ends early where it can.
static void closeDialog(HWND dialog)
{
    LONG_PTR flags = flagsOf(dialog);
    if (flags & k_sorting) {
        setFlags(dialog, flags | k_closeKept);
        stopSortRun();
    } else {
        EndDialog(dialog, 0);
    }
}

INT_PTR CALLBACK sortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        if (!noteDialogOpen(dialog)) {
            EndDialog(dialog, 0);
            break;
        }
        // A run that goes on keeps its own dialog's bar.
        if (!sortInProgress())
            progressBar = GetDlgItem(dialog, IDC_PROGRESS);
        EnableWindow(GetDlgItem(dialog, IDC_PROGRESS), FALSE); // the first sort enables it
        break;
    case WM_DESTROY:
        noteDialogClosed(dialog);
        break;
    case WM_COMMAND:
        // The notification code is ignored, so Enter and Escape, which the
        // dialog manager turns into IDOK and IDCANCEL, act like the buttons.
        switch (LOWORD(wParam)) {
        case IDOK:
            sortFromDialog(dialog);
            break;
        case IDCANCEL:
            closeDialog(dialog);
            break;
        }
        break;
    }
    return FALSE;
}
