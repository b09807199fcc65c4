/*
 * Holds the sort dialog's expected controls, caption and style as plain data. The dialog test
 * walks the child windows alongside the rows, so their order is part of the expectation, and the
 * count is derived from the table so that it follows added rows.
 */
#include "dialog_layout.h"

#include <commctrl.h>

#include "author.h"
#include "resource.h"

const ControlLayout k_controlLayout[] = {
    {IDOK, "Button", "&Sort playlist by track length", 7, 85, 132, 14,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {IDC_STATIC, "Static", nullptr, 7, 7, 254, 50, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
    {IDCANCEL, "Button", "&Close", 211, 85, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {IDC_PROGRESS, "msctls_progress32", "Progress1", 7, 63, 254, 14,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, WS_BORDER},
    {IDC_STATIC, "Static", "", 7, 81, 254, 1, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME | SS_SUNKEN, 0},
};
const size_t k_controlCount = sizeof k_controlLayout / sizeof k_controlLayout[0];

const char k_dialogCaption[] = "Gen_Zemro 0.2 By " ZEMRO_AUTHOR;
const DWORD k_dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
