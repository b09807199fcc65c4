// Driving a plug-in's modal dialog with nobody at the keyboard: open it
// through config, press its default button, close it.
#ifndef HOST_AUTOMATION_H
#define HOST_AUTOMATION_H

#include <windows.h>

struct AutoOptions {
    int presses;            // how many times the sort button is pressed
    int holdMs;             // how long the dialog stays up after the last press
    const char *screenshot; // BMP of the desktop after the last press, or NULL
    int printPressTimes;    // print how long each press took
};

struct AutoResult {
    int dialogFound;
    int pressesDone;
    int messageBoxes;        // message boxes seen and dismissed
    char caption[384];       // of the last one, as the playlist's text is printed
    char text[1536];
    int screenshotFailed;
};

// Calls the plug-in's config and drives the dialog from a thread timer,
// which fires inside the dialog's modal loop (and inside any message box's).
// Events are printed on standard output, one line each: a line break inside
// a message box's text is printed as the two characters \n. Returns 0 when the dialog was
// found, pressed and closed and no message box appeared.
int runAutoSort(int pluginIndex, const AutoOptions *options, AutoResult *result);

#endif
