// The plug-in's dialogs that are open. The player calls config again while
// a dialog is up, and a host that handles messages inside a request may open
// one during a run: a run holds every one of them still, not only its own.
#ifndef OPEN_DIALOGS_H
#define OPEN_DIALOGS_H

#include <windows.h>

// Notes dialog as open, from its WM_INITDIALOG to its WM_DESTROY; while the
// sort buttons are held, its own is disabled at once. False, and nothing
// noted, when as many dialogs are open as can be held: that one must not
// show, for a run could not keep it from starting another.
bool noteDialogOpen(HWND dialog);
void noteDialogClosed(HWND dialog);

// Disables the sort button (IDOK) of every open dialog and of each one that
// opens from now on, or enables them again.
void holdSortButtons(bool held);

// Takes the next key or click queued for window (NULL: for any window of
// this thread) into message; false when there is none.
bool takeQueuedInput(HWND window, MSG *message);

// Removes the keys and clicks queued for every open dialog and its
// controls: those the user gave while a run kept the dialogs from handling
// them.
void discardQueuedInput();

#endif
