// The plug-in's one window: the modal dialog that starts a sort run and
// shows its progress.
#ifndef SORT_DIALOG_H
#define SORT_DIALOG_H

#include <windows.h>

// Dialog procedure of dialog IDD_SORT; returns FALSE for every message so
// that the system's default dialog handling does the rest.
INT_PTR CALLBACK sortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
