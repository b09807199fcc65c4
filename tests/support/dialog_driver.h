// Driving modal dialogs and catching message boxes from a test. A modal
// loop runs on the thread that opened it, so both work from inside that
// loop: the driver from a thread timer, the catcher from a WH_CBT hook.
#ifndef DIALOG_DRIVER_H
#define DIALOG_DRIVER_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct MessageBoxSeen {
    std::string caption;
    std::string text;
    HWND owner;
    bool ownerEnabled; // whether the box let its owner take input
    bool ownerVisible; // a box whose owner was ended under it has a hidden owner
    bool hasOk, hasCancel;
};

// "caption: text", as the tests list the boxes a run showed.
std::string captionAndText(const MessageBoxSeen &box);
std::vector<std::string> captionsAndTexts(const std::vector<MessageBoxSeen> &boxes);

// While it lives, records every message box this thread shows and dismisses
// it with OK as soon as it is activated: for code that shows its boxes from
// inside one call, such as the run.
class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    std::vector<MessageBoxSeen> boxes;

private:
    HHOOK hook;
};

// One step runs on one timer tick inside the dialog's loop. Input that a step
// posts is handled before the next tick, since the system makes a timer
// message only when no posted message is waiting.
typedef std::function<void(HWND dialog)> DialogStep;

struct DialogDriver {
    std::vector<DialogStep> steps;

    // What the last run saw.
    size_t next = 0;         // the steps done
    HWND dialog = nullptr;   // the last dialog seen
    int dialogsSeen = 0;
    bool leftOpen = false;   // the dialog outlived its last step, and the driver ended it
    std::vector<MessageBoxSeen> boxes; // those the dialog owned, each dismissed with OK

    // Calls open, which is to show a modal dialog owned by owner, and runs
    // the steps in that dialog; returns when open does. A run that does not
    // end within a minute ends the whole process. False when no timer could
    // be set, and open was not called. A step may run another driver, for a
    // second dialog of the same owner: that one drives the dialog that the
    // drivers around it do not.
    bool run(HWND owner, const std::function<void()> &open);

    DialogDriver *outerDriver() const { return outer; }

private:
    DialogDriver *outer = nullptr; // the driver whose step runs this one
};

// Input as the user gives it: posted to the control with the focus, so that
// the dialog's own loop sees it first.
void pressKey(HWND dialog, WPARAM key);
void pressAltKey(HWND dialog, char letter);
void clickButton(HWND dialog, int id);
// A click in the middle of control, posted to it as the system queues a real
// one: it waits in the queue while its thread is busy. (A click at a place
// on the screen may reach another test's window there.)
void postClick(HWND control);

std::string windowText(HWND window);
std::string className(HWND window);

#endif
