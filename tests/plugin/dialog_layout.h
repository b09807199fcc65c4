// The sort dialog as it is meant to be, for checking both the template the
// DLL stores and the dialog that opens from it.
#ifndef DIALOG_LAYOUT_H
#define DIALOG_LAYOUT_H

#include <windows.h>

#include <stddef.h>

struct ControlLayout {
    int id;
    const char *className;
    const char *text; // nullptr: the explanation, checked on its own
    int x, y, width, height;
    DWORD style;
    // Styles the live control may drop: a progress control may trade
    // WS_BORDER for an edge of its own once created (Wine's does); the
    // stored template is checked for the exact styles.
    DWORD mayDrop;
};

extern const ControlLayout k_controlLayout[];
extern const size_t k_controlCount;

extern const char k_dialogCaption[];
extern const DWORD k_dialogStyle;
// The dialog's size in dialog units.
static const int k_dialogWidth = 268;
static const int k_dialogHeight = 106;

#endif
