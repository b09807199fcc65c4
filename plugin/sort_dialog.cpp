#include "sort_dialog.h"

#include "host_interface.h"
#include "resource.h"
#include "sort_run.h"

INT_PTR CALLBACK sortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        progressBar = GetDlgItem(dialog, IDC_PROGRESS);
        EnableWindow(progressBar, FALSE); // the first sort enables it
        break;
    case WM_COMMAND:
        // The notification code is ignored, so Enter and Escape, which the
        // dialog manager turns into IDOK and IDCANCEL, act like the buttons.
        switch (LOWORD(wParam)) {
        case IDOK:
            sortPlaylistByLength(dialog, plugin.hwndParent);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        }
        break;
    }
    return FALSE;
}
