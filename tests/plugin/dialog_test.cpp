// The sort dialog, opened through config the way the host opens it and
// driven from inside its own modal loop: how it opens, how it closes, how a
// sort starts, and what a run that fails shows.
#include "plugin_fixture.h"

#include <commctrl.h>
#include <stdlib.h>

#include <algorithm>

#include <string>
#include <vector>

#include "author.h"
#include "dialog_layout.h"
#include "message_texts.h"
#include "resource.h"
#include "test_files.h"

namespace {

// ---- the dialog as it opens -------------------------------------------------

// The dialog manager converts a control's position and its size each on
// their own, so the size is mapped as a size, not as a far corner.
RECT inPixels(HWND dialog, int x, int y, int width, int height)
{
    RECT units = {x, y, width, height};
    MapDialogRect(dialog, &units);
    RECT rect = {units.left, units.top, units.left + units.right, units.top + units.bottom};
    return rect;
}

RECT rectInDialog(HWND dialog, HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

std::string describe(const RECT &rect)
{
    char text[64];
    wsprintfA(text, "(%d,%d)-(%d,%d)", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

// The history sentence and the sign-off are free text; what lies between
// them, and the shape around it, is fixed.
void checkExplanation(const std::string &text)
{
    const std::string middle =
        "  It sorts your playlist by track length.\n"
        "Only songs that have the length showing (in the playlist) will be sorted - others are ignored."
        "\n\n";
    size_t at = text.find(middle);
    ASSERT_NE(at, std::string::npos) << text;
    std::string history = text.substr(0, at);
    std::string signOff = text.substr(at + middle.size());
    EXPECT_FALSE(history.empty());
    EXPECT_EQ(history.find('\n'), std::string::npos) << history;
    EXPECT_EQ(history.back(), '.') << history;
    EXPECT_EQ(signOff.find('\n'), std::string::npos) << signOff;
    EXPECT_NE(signOff.find(ZEMRO_AUTHOR), std::string::npos) << signOff;
}

void checkDialogAsOpened(HWND dialog, HWND owner)
{
    EXPECT_EQ(windowText(dialog), k_dialogCaption);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the dialog is not modal to the host's window";

    const DWORD style = DWORD(GetWindowLongA(dialog, GWL_STYLE));
    EXPECT_EQ(style & k_dialogStyle, k_dialogStyle) << std::hex << style;
    EXPECT_EQ(style & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u) << std::hex << style;

    // DS_CENTER: centred in the work area, give or take the rounding.
    RECT work, frame;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dialog, &frame);
    EXPECT_LE(abs((frame.left + frame.right) - (work.left + work.right)), 2) << describe(frame);
    EXPECT_LE(abs((frame.top + frame.bottom) - (work.top + work.bottom)), 2) << describe(frame);

    RECT client;
    GetClientRect(dialog, &client);
    RECT wantedClient = inPixels(dialog, 0, 0, k_dialogWidth, k_dialogHeight);
    EXPECT_EQ(client.right, wantedClient.right);
    EXPECT_EQ(client.bottom, wantedClient.bottom);

    LOGFONTA font = {};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(dialogFont, nullptr);
    GetObjectA(dialogFont, sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);

    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));

    HWND control = GetWindow(dialog, GW_CHILD);
    for (size_t i = 0; i < k_controlCount; ++i) {
        const ControlLayout &want = k_controlLayout[i];
        SCOPED_TRACE(want.text ? want.text : "explanation");
        ASSERT_NE(control, nullptr) << "fewer controls than the layout";
        EXPECT_EQ(WORD(GetDlgCtrlID(control)), WORD(want.id));
        EXPECT_EQ(lstrcmpiA(className(control).c_str(), want.className), 0) << className(control);
        if (want.text) {
            EXPECT_EQ(windowText(control), want.text);
        } else {
            checkExplanation(windowText(control));
        }
        const DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
        EXPECT_EQ(style | want.mayDrop, want.style) << std::hex << style;
        RECT wantRect = inPixels(dialog, want.x, want.y, want.width, want.height);
        RECT rect = rectInDialog(dialog, control);
        EXPECT_TRUE(EqualRect(&wantRect, &rect)) << describe(rect) << " want " << describe(wantRect);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "more controls than the layout";

    EXPECT_FALSE(IsWindowEnabled(bar(dialog)));
    EXPECT_EQ(barPosition(dialog), 0);
}

TEST_F(DialogTest, OpensAsTheTemplateDescribes)
{
    runDialog({[this](HWND dialog) { checkDialogAsOpened(dialog, host.window); }, closeWithButton});
    EXPECT_EQ(driver.dialogsSeen, 1);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_FALSE(IsWindow(driver.dialog)) << "config returned with the dialog still there";
    EXPECT_TRUE(IsWindowEnabled(host.window));
}

TEST_F(DialogTest, ConfigReturnsAtOnceWhenTheDialogCannotBeMade)
{
    descriptor->hDllInstance = GetModuleHandleA(nullptr); // this program has no dialog 101
    runDialog({});
    EXPECT_EQ(driver.dialogsSeen, 0);
    EXPECT_TRUE(IsWindowEnabled(host.window));
}

// ---- closing ----------------------------------------------------------------

struct UserAction {
    const char *name;
    DialogStep act;
};

std::string actionName(const ::testing::TestParamInfo<UserAction> &info) { return info.param.name; }
void PrintTo(const UserAction &action, std::ostream *out) { *out << action.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<UserAction> {};

TEST_P(CloseTest, ClosesTheDialogWithoutSorting)
{
    runDialog({GetParam().act});
    EXPECT_EQ(driver.dialogsSeen, 1);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_FALSE(IsWindow(driver.dialog));
    EXPECT_TRUE(IsWindowEnabled(host.window));
}

INSTANTIATE_TEST_SUITE_P(Dialog, CloseTest,
                         ::testing::Values(
                             UserAction{"Escape", [](HWND dialog) { pressKey(dialog, VK_ESCAPE); }},
                             UserAction{"CloseBox",
                                        [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                             UserAction{"CloseButton", closeWithButton},
                             UserAction{"AltC", [](HWND dialog) { pressAltKey(dialog, 'c'); }}),
                         actionName);

// ---- starting a sort --------------------------------------------------------

class SortTriggerTest : public DialogTest, public ::testing::WithParamInterface<UserAction> {};

// An empty playlist: the run asks for the count and stops, so all that shows
// is the request and the bar coming alive.
TEST_P(SortTriggerTest, StartsASortOnAnEmptyPlaylist)
{
    exportPlaylist(0, nullptr);
    runDialog({
        [](HWND dialog) { ASSERT_FALSE(IsWindowEnabled(bar(dialog))); },
        GetParam().act,
        [this](HWND dialog) {
            EXPECT_EQ(namesOf(host.requests), std::vector<RequestName>{k_lengthRequest});
            EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
            EXPECT_EQ(barPosition(dialog), 0);
        },
        closeWithButton,
    });
    EXPECT_TRUE(driver.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialog, SortTriggerTest,
                         ::testing::Values(
                             UserAction{"Enter", [](HWND dialog) { pressKey(dialog, VK_RETURN); }},
                             UserAction{"SortButton", [](HWND dialog) { clickButton(dialog, IDOK); }},
                             UserAction{"AltS", [](HWND dialog) { pressAltKey(dialog, 's'); }}),
                         actionName);

TEST_F(DialogTest, SortsThroughTheDialogAndOpensAfreshNextTime)
{
    exportPlaylist(2, "#EXTM3U\r\n"
                      "#EXTINF:200,Bee\r\n"
                      "b.mp3\r\n"
                      "#EXTINF:90,Ant\r\n"
                      "a.mp3\r\n");
    runDialog({
        [](HWND dialog) { pressKey(dialog, VK_RETURN); },
        [this](HWND dialog) {
            // This host answers as an older player: no folder, so the file
            // is beside its executable; its current entry is the first.
            ASSERT_EQ(namesOf(host.requests),
                      (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest,
                                                k_settingsFolderRequest, k_exportRequest, k_clearRequest,
                                                k_enqueueRequest, k_lengthRequest, k_setPositionRequest}));
            EXPECT_EQ(host.requests[6].data, host.playlistPath + std::string(1, '\0'));
            EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n"
                                                        "#EXTINF:90,Ant\r\n"
                                                        "a.mp3\r\n"
                                                        "#EXTINF:200,Bee\r\n"
                                                        "b.mp3\r\n");
            EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
            EXPECT_EQ(barMaximum(dialog), 6);
            EXPECT_EQ(barPosition(dialog), 6);
        },
        closeWithButton,
    });
    EXPECT_TRUE(driver.boxes.empty());
    HWND first = driver.dialog;
    EXPECT_FALSE(IsWindow(first));

    host.requests.clear();
    runDialog({
        [](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(bar(dialog)));
            EXPECT_EQ(barPosition(dialog), 0);
        },
        closeWithButton,
    });
    EXPECT_EQ(driver.dialogsSeen, 1);
    EXPECT_TRUE(host.requests.empty());
}

// ---- a run that fails -------------------------------------------------------

struct FailedRun {
    const char *name;
    LRESULT listLength;
    const char *exported; // what the export request writes; nullptr: no file
    const char *message;
    int barPosition;      // where the run leaves the bar; -1: not checked
};

std::string failedRunName(const ::testing::TestParamInfo<FailedRun> &info) { return info.param.name; }
void PrintTo(const FailedRun &run, std::ostream *out) { *out << run.name; }

class FailedRunTest : public DialogTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedRunTest, ShowsAnErrorAndKeepsTheDialogOpen)
{
    const FailedRun &run = GetParam();
    exportPlaylist(run.listLength, run.exported);
    runDialog({
        [](HWND dialog) { pressKey(dialog, VK_RETURN); },
        [this, &run](HWND dialog) {
            ASSERT_EQ(driver.boxes.size(), 1u);
            const MessageBoxSeen &box = driver.boxes[0];
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.text, run.message);
            EXPECT_EQ(box.owner, dialog);
            EXPECT_FALSE(box.ownerEnabled) << "the message box is not modal to the dialog";
            EXPECT_TRUE(box.hasOk);
            EXPECT_FALSE(box.hasCancel);

            EXPECT_TRUE(IsWindowEnabled(dialog));
            EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
            if (run.barPosition >= 0) {
                EXPECT_EQ(barPosition(dialog), run.barPosition);
            }
            // The folder is known before the export, memory asked for after it.
            EXPECT_EQ(namesOf(host.requests),
                      (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest,
                                                k_settingsFolderRequest, k_exportRequest}));
        },
        closeWithButton,
    });
    EXPECT_EQ(readFileBytes(host.playlistPath), run.exported ? run.exported : "(missing)")
        << "the failed run changed the exported file";
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, FailedRunTest,
    ::testing::Values(
        FailedRun{"NoExportedFile", 1, nullptr, texts::notOpenedForReading, 0},
        FailedRun{"EmptyFile", 1, "", texts::endOfFile, 0},
        FailedRun{"HeaderOnly", 1, "#EXTM3U\r\n", texts::endOfFile, 0},
        FailedRun{"FewerEntriesThanCount", 3, "#EXTM3U\r\n#EXTINF:10,Ant\r\na.mp3\r\n",
                  texts::endOfFile, 1},
        FailedRun{"CountTooLargeToAllocate", -1, "#EXTM3U\r\n", texts::noMemory, 0}),
    failedRunName);

} // namespace

// ---- a run and the dialog around it -----------------------------------------

namespace {

const char k_twoEntries[] = "#EXTM3U\r\n"
                            "#EXTINF:200,Bee\r\n"
                            "b.mp3\r\n"
                            "#EXTINF:90,Ant\r\n"
                            "a.mp3\r\n";

// A run of the two entries fills the bar to its top, 3 units an entry.
void expectFilled(HWND dialog)
{
    EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
    EXPECT_EQ(barPosition(dialog), 6);
}

void expectUntouched(HWND dialog)
{
    EXPECT_FALSE(IsWindowEnabled(bar(dialog)));
    EXPECT_EQ(barPosition(dialog), 0);
}

// Configure pressed again while the dialog is open: a second dialog beside
// the first, each of whose runs drives its own bar, and the first's bar its
// own again once the second has closed.
TEST_F(DialogTest, TwoDialogsAtOnceEachKeepTheirBar)
{
    exportPlaylist(2, k_twoEntries);
    HWND first = nullptr;
    DialogDriver second;
    second.steps = {
        [&](HWND) { clickButton(first, IDOK); },
        [&](HWND dialog) {
            ASSERT_NE(dialog, first);
            expectFilled(first);
            expectUntouched(dialog);
            SendMessageA(bar(first), PBM_SETPOS, 0, 0);
            clickButton(dialog, IDOK);
        },
        [&](HWND dialog) {
            expectFilled(dialog);
            EXPECT_EQ(barPosition(first), 0) << "the second dialog's run drove the first's bar";
        },
        closeWithButton,
    };
    runDialog({
        openASecond(&second, &first),
        [](HWND dialog) { clickButton(dialog, IDOK); },
        [](HWND dialog) { expectFilled(dialog); },
        closeWithButton,
    });
    EXPECT_EQ(captionsAndTexts(driver.boxes), std::vector<std::string>{});
    EXPECT_EQ(captionsAndTexts(second.boxes), std::vector<std::string>{});
}

size_t exportsOf(const RecordingHost &host)
{
    std::vector<RequestName> names = namesOf(host.requests);
    return size_t(std::count(names.begin(), names.end(), k_exportRequest));
}

// While one dialog's run goes on, the other's sort button is disabled too,
// and a click the user gives it meanwhile waits in the queue: it is dropped
// with the run's own input, and starts no second run once the first ends.
HWND g_otherDialog;
bool g_otherSortEnabled;

void clickTheOtherDuringTheExport(RecordingHost *, LPARAM number, bool answered)
{
    if (number != IPC_WRITEPLAYLIST || !answered)
        return;
    HWND sort = GetDlgItem(g_otherDialog, IDOK);
    g_otherSortEnabled = IsWindowEnabled(sort) != FALSE;
    postClick(sort);
}

TEST_F(DialogTest, AClickOnTheOtherDialogsSortDuringARunStartsNoSecondRun)
{
    exportPlaylist(2, k_twoEntries);
    HWND first = nullptr;
    DialogDriver second;
    second.steps = {
        [&](HWND dialog) {
            g_otherDialog = dialog;
            host.onRequest = clickTheOtherDuringTheExport;
            clickButton(first, IDOK);
            host.onRequest = nullptr;
        },
        [&](HWND dialog) {
            EXPECT_FALSE(g_otherSortEnabled) << "the other dialog's sort button took input during the run";
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(first, IDOK)));
            expectFilled(first);
            expectUntouched(dialog);
        },
        closeWithButton,
    };
    runDialog({openASecond(&second, &first), closeWithButton});
    EXPECT_EQ(exportsOf(host), 1u);
    EXPECT_EQ(captionsAndTexts(second.boxes), std::vector<std::string>{});
}

// A host that handles messages inside a request may open a dialog during a
// run (the player calls config again): its sort button is disabled from the
// start, and enabled again in every dialog once the run ends.
winampGeneralPurposePlugin *g_plugin;
DialogDriver *g_duringRun;
bool g_openedSortEnabled;

void openADialogDuringTheExport(RecordingHost *host, LPARAM number, bool answered)
{
    if (number != IPC_WRITEPLAYLIST || !answered)
        return;
    host->onRequest = nullptr;
    g_duringRun->run(host->window, [] { g_plugin->config(); });
}

TEST_F(DialogTest, ADialogOpenedDuringARunShowsItsSortDisabled)
{
    exportPlaylist(2, k_twoEntries);
    DialogDriver opened;
    opened.steps = {
        [](HWND dialog) {
            g_openedSortEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
            clickButton(dialog, IDOK);
        },
        closeWithButton,
    };
    g_plugin = descriptor;
    g_duringRun = &opened;
    runDialog({
        [this](HWND dialog) {
            host.onRequest = openADialogDuringTheExport;
            clickButton(dialog, IDOK);
        },
        [&](HWND dialog) {
            EXPECT_EQ(opened.dialogsSeen, 1);
            EXPECT_EQ(opened.next, opened.steps.size());
            EXPECT_FALSE(g_openedSortEnabled) << "the dialog opened during the run showed its sort enabled";
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            expectFilled(dialog);
        },
        closeWithButton,
    });
    EXPECT_EQ(exportsOf(host), 1u);
}

// The dialog that a run shows its box over is the dialog that the user
// sees: a close that reaches it meanwhile waits for the box, and is then
// honoured.
HWND g_toClose;
UINT g_closeMessage;
WPARAM g_closeWParam;

void closeDuringTheExport(RecordingHost *, LPARAM number, bool answered)
{
    if (number == IPC_WRITEPLAYLIST && answered)
        PostMessageA(g_toClose, g_closeMessage, g_closeWParam, 0);
}

TEST_F(DialogTest, ACloseDuringAMessageBoxEndsTheDialogAfterTheBox)
{
    const struct {
        const char *name;
        UINT message;
        WPARAM wParam;
    } closes[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"IDCANCEL", WM_COMMAND, IDCANCEL}};
    for (const auto &close : closes) {
        SCOPED_TRACE(close.name);
        exportPlaylist(1, nullptr); // no file: the run stops with a box
        g_closeMessage = close.message;
        g_closeWParam = close.wParam;
        host.onRequest = closeDuringTheExport;
        runDialog({[](HWND dialog) {
            g_toClose = dialog;
            pressKey(dialog, VK_RETURN);
        }});
        ASSERT_EQ(captionsAndTexts(driver.boxes),
                  std::vector<std::string>{texts::errorBox(texts::notOpenedForReading)});
        EXPECT_TRUE(driver.boxes[0].ownerVisible) << "the dialog ended under its box";
        EXPECT_FALSE(IsWindow(driver.dialog));
    }
}

// A window that takes WM_USER for a message of its own answers every
// request with a number: a dialog's DM_GETDEFID answers its default button,
// 0x534B0001, which points nowhere. The folder is then no answer, and the
// run stops at the count it was given, with its box.
INT_PTR CALLBACK plainDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

LONG WINAPI endAtOnce(EXCEPTION_POINTERS *)
{
    return EXCEPTION_EXECUTE_HANDLER;
}

TEST_F(DialogTest, AParentWhoseAnswersPointNowhereGetsABoxNotACrash)
{
    // Should it crash, the process ends at once rather than wait for a
    // debugger.
    SetUnhandledExceptionFilter(endAtOnce);
    HWND parent = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_SORT), nullptr, plainDialog, 0);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(SendMessageA(parent, WM_WA_IPC, 0, IPC_GETM3UDIRECTORY), MAKELRESULT(IDOK, DC_HASDEFID));
    descriptor->hwndParent = parent;
    driver.steps = {[](HWND dialog) { pressKey(dialog, VK_RETURN); }, closeWithButton};
    EXPECT_TRUE(driver.run(parent, [this] { descriptor->config(); }));
    DestroyWindow(parent);
    EXPECT_EQ(driver.next, driver.steps.size());
    EXPECT_EQ(captionsAndTexts(driver.boxes), std::vector<std::string>{texts::errorBox(texts::noMemory)});
}

} // namespace
