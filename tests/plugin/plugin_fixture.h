// The built gen_zemro.dll loaded the way the host loads it, and its sort
// dialog opened through config with the recording host's window standing in
// for the host's main window.
#ifndef PLUGIN_FIXTURE_H
#define PLUGIN_FIXTURE_H

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "host_interface.h"
#include "recording_host.h"

// The build copies the freshly linked DLL next to the test program.
std::string dllPath();

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HMODULE module = nullptr;
    winampGetGeneralPurposePluginProc getPlugin = nullptr;
    winampGeneralPurposePlugin *descriptor = nullptr;
};

// The host's side of config: its window and the module's instance written
// into the descriptor, then config called with steps for the dialog. The
// host's window belongs to this program, so the run's playlist is the
// winamp.m3u beside it.
class DialogTest : public PluginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the dialog through config and runs steps in it, one per tick.
    // Returns when config does.
    void runDialog(std::vector<DialogStep> steps);

    // The host's answer to the length request and what its export writes;
    // nullptr: the export writes no file.
    void exportPlaylist(LRESULT count, const char *text);

    // A step: Configure pressed again while the dialog is open, and a second
    // dialog beside it, driven by second until it closes; first is set to
    // the dialog of the step.
    DialogStep openASecond(DialogDriver *second, HWND *first);

    RecordingHost host;
    DialogDriver driver;
};

// The dialog's bar, where it stands and its range's top.
HWND bar(HWND dialog);
int barPosition(HWND dialog);
int barMaximum(HWND dialog);

// The user's way out: the Close button.
void closeWithButton(HWND dialog);

#endif
