/*
 * Loads the built plug-in DLL, takes its descriptor from the exported function and drives the
 * dialog that config opens. The DLL is loaded first and freed last, so the recording host opens
 * and closes while the plug-in is still in memory. The host's window and the module go into the
 * descriptor before a step can run, because config takes no arguments.
 */
#include "plugin_fixture.h"

#include <commctrl.h>

#include <utility>

#include "resource.h"
#include "test_files.h"

std::string dllPath()
{
    return besideExecutable("gen_zemro.dll");
}

void PluginTest::SetUp()
{
    module = LoadLibraryA(dllPath().c_str());
    ASSERT_NE(module, nullptr) << dllPath();
    getPlugin = reinterpret_cast<winampGetGeneralPurposePluginProc>(
        reinterpret_cast<void *>(GetProcAddress(module, "winampGetGeneralPurposePlugin")));
    ASSERT_NE(getPlugin, nullptr);
    descriptor = getPlugin();
    ASSERT_NE(descriptor, nullptr);
}

void PluginTest::TearDown()
{
    if (module)
        FreeLibrary(module);
}

void DialogTest::SetUp()
{
    PluginTest::SetUp();
    // An ASSERT in the base's SetUp returns from that function alone; without this check the code
    // below would write through a null descriptor.
    if (HasFatalFailure())
        return;
    host.faults.exportFault = k_exportUnwritten;
    ASSERT_TRUE(openRecordingHost(&host, GetModuleHandleA(nullptr)));
    DeleteFileA(host.playlistPath.c_str());
    descriptor->hwndParent = host.window;
    descriptor->hDllInstance = module;
}

void DialogTest::TearDown()
{
    // GoogleTest calls TearDown even after SetUp failed, so the window may never have been opened.
    if (host.window) {
        closeRecordingHost(&host);
        DeleteFileA(host.playlistPath.c_str());
    }
    PluginTest::TearDown();
}

void DialogTest::runDialog(std::vector<DialogStep> steps)
{
    driver.steps = std::move(steps);
    ASSERT_TRUE(driver.run(host.window, [this] { descriptor->config(); }));
    EXPECT_EQ(driver.next, driver.steps.size()) << "the dialog closed before its last step";
    EXPECT_FALSE(driver.leftOpen) << "the dialog stayed open after its last step";
}

void DialogTest::exportPlaylist(LRESULT count, const char *text)
{
    host.count = count;
    host.cleared = false; // the list holds count entries again
    host.faults.exportFault = exportWrites(text != nullptr);
    if (text)
        host.exported = text;
}

DialogStep DialogTest::openASecond(DialogDriver *second, HWND *first)
{
    // The pointers are captured, not what they point to: both must outlive the runDialog call that
    // executes this step.
    return [this, second, first](HWND dialog) {
        *first = dialog;
        ASSERT_TRUE(second->run(host.window, [this] { descriptor->config(); }));
        EXPECT_EQ(second->next, second->steps.size());
        EXPECT_FALSE(second->leftOpen);
    };
}

HWND bar(HWND dialog)
{
    return GetDlgItem(dialog, IDC_PROGRESS);
}

int barPosition(HWND dialog)
{
    return int(SendMessageA(bar(dialog), PBM_GETPOS, 0, 0));
}

int barMaximum(HWND dialog)
{
    // FALSE asks for the range's high limit, TRUE for its low one.
    return int(SendMessageA(bar(dialog), PBM_GETRANGE, FALSE, 0));
}

void closeWithButton(HWND dialog)
{
    clickButton(dialog, IDCANCEL);
}
