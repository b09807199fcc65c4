// What the user gives while a run keeps the dialog busy: keys that reach the
// system's input queue during the export (real input, as the keyboard gives
// it, to the window in the foreground) and clicks on the sort button, and a
// host that handles messages inside its load. Each is given at a moment the
// test knows: the export has written its files and waits until the input is
// in the queue, so that the run goes on to its box, or its end, with the
// input waiting there.
//
// Real input goes to whatever window is in front: these tests take turns.
#include "host_run.h"
#include "reference_playlist.h"

#include "dialog_driver.h"
#include "message_texts.h"
#include "resource.h"
#include "test_files.h"

#include <string>
#include <vector>

namespace {

const char k_playlist[] = "#EXTM3U\r\n#EXTINF:200,Bee\r\nC:\\Music\\b.mp3\r\n#EXTINF:90,Ant\r\nC:\\Music\\a.mp3\r\n"
                          "#EXTINF:120,Cow\r\nC:\\Music\\c.mp3\r\n";

enum Input { k_return, k_space, k_escape, k_click, k_closeClick, k_closeBox, k_closeMessage, k_escapePosted };

struct UserInput {
    const char *name;
    Input input;
};

struct User {
    // The file whose coming gives the moment: the export's pause (made once it
    // has written its files; it waits until the file is gone), or the export's
    // last file, for input given during what follows the export.
    std::string moment;
    bool pauses = false; // the moment is the export's pause, let go of once the input is given
    std::string hostExe;
    Input input;
    // What the user found: the plug-in's dialog in front, and the moment to
    // give the input.
    bool sortDialogInFront = false;
    bool given = false;
};

void pressKey(WORD key)
{
    INPUT inputs[2] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

// Escape as the system queues it for a dialog whose focus is on no control
// (its Sort button, disabled during a run, had it): to the dialog itself.
void postEscape(HWND dialog)
{
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(dialog, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

// The same on the caption's close box, in screen coordinates.
void clickCloseBox(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    LPARAM box = MAKELPARAM(rect.right - 8, rect.top + 8);
    PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCLOSE, box);
    PostMessageA(dialog, WM_NCLBUTTONUP, HTCLOSE, box);
}

// From Vista on, which the build's headers are set below.
extern "C" __declspec(dllimport) BOOL WINAPI QueryFullProcessImageNameA(HANDLE, DWORD, LPSTR, PDWORD);
const DWORD k_queryLimitedInformation = 0x1000;

struct DialogSearch {
    const std::string *exe;
    HWND found;
};

bool belongsTo(HWND window, const std::string &exe)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(k_queryLimitedInformation, FALSE, id);
    if (!process)
        return false;
    char path[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    bool same = QueryFullProcessImageNameA(process, 0, path, &size) && lstrcmpiA(path, exe.c_str()) == 0;
    CloseHandle(process);
    return same;
}

BOOL CALLBACK matchSortDialog(HWND window, LPARAM parameter)
{
    DialogSearch *search = reinterpret_cast<DialogSearch *>(parameter);
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDOK) || !GetDlgItem(window, IDC_PROGRESS) ||
        !belongsTo(window, *search->exe))
        return TRUE;
    search->found = window;
    return FALSE;
}

// The plug-in's dialog (its sort button and its bar) in the host run from exe.
HWND sortDialogOf(const std::string &exe)
{
    DialogSearch search = {&exe, nullptr};
    EnumWindows(matchSortDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Other tests' windows come and go on the same display: the input goes only
// to this run's dialog, brought to the front when another is there.
void giveInput(User *user)
{
    HWND dialog = nullptr;
    for (DWORD tries = 0; !dialog && tries < 500; ++tries, Sleep(2))
        dialog = sortDialogOf(user->hostExe);
    if (dialog && GetForegroundWindow() != dialog)
        SetForegroundWindow(dialog);
    user->sortDialogInFront = dialog && GetForegroundWindow() == dialog;
    if (!user->sortDialogInFront)
        return;
    switch (user->input) {
    case k_return:
        pressKey(VK_RETURN);
        break;
    case k_space:
        pressKey(VK_SPACE);
        break;
    case k_escape:
        pressKey(VK_ESCAPE);
        break;
    case k_click:
        postClick(GetDlgItem(dialog, IDOK));
        break;
    case k_closeClick:
        postClick(GetDlgItem(dialog, IDCANCEL));
        break;
    case k_closeBox:
        clickCloseBox(dialog);
        break;
    case k_escapePosted:
        postEscape(dialog);
        break;
    case k_closeMessage:
        // As another program closes it: the send returns once it is handled.
        SendMessageTimeoutA(dialog, WM_CLOSE, 0, 0, SMTO_NORMAL, 20000, nullptr);
        break;
    }
    user->given = true;
}

DWORD WINAPI giveInputAtItsMoment(void *parameter)
{
    User *user = static_cast<User *>(parameter);
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(user->moment.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > 20000)
            return 0;
        Sleep(2);
    }
    giveInput(user);
    if (user->pauses)
        DeleteFileA(user->moment.c_str());
    return 0;
}

class DialogInput : public HostRunTest {
protected:
    // One press of the sort button, the user's input given during its export
    // (which waits for it), or, with a slow step, once the export (the Unicode
    // player's, which writes winamp.m3u8 last) is written, during that step.
    HostRun sortWithInput(Input input, const std::string &options, const std::string &playlist = k_playlist,
                          const std::string &slowStep = "")
    {
        User user;
        user.pauses = slowStep.empty();
        user.moment = user.pauses ? work + "\\export pause" : exportFolder(k_unicodePlayer) + "\\winamp.m3u8";
        DeleteFileA(user.moment.c_str()); // an earlier run's
        user.input = input;
        user.hostExe = hostExe;
        HANDLE thread = CreateThread(nullptr, 0, giveInputAtItsMoment, &user, 0, nullptr);
        const std::string when = user.pauses ? " --pause-after-export \"" + user.moment + "\"" : slowStep;
        HostRun run = sort(playlist, options + when);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        EXPECT_TRUE(user.given) << (user.pauses ? "the export did not pause\n" : "the export's file did not appear\n")
                                << run.output;
        EXPECT_TRUE(user.sortDialogInFront) << "not the plug-in's dialog in front";
        return run;
    }
};

// A key that would dismiss a box (Enter, Space, Escape), given while the run
// was busy, is gone before the run's box shows: the box waits to be read.
TEST_F(DialogInput, AKeyGivenDuringARunLeavesItsMessageBoxToBeRead)
{
    const UserInput keys[] = {{"Return", k_return}, {"Space", k_space}, {"Escape", k_escape}};
    const std::string notLoaded = texts::errorBox(texts::keptIn);
    for (const UserInput &key : keys) {
        SCOPED_TRACE(key.name);
        HostRun run = sortWithInput(key.input, "--load-fault");
        std::vector<std::string> boxes = messageBoxesOf(run.output);
        EXPECT_NE(run.output.find("pressed 1\r\n"), std::string::npos) << run.output;
        // Every key is tried, so that each shows whether it dismissed the box.
        EXPECT_EQ(boxes.size(), 1u) << "the box was not there for the host to read\n" << run.output;
        if (boxes.size() == 1)
            EXPECT_EQ(boxes[0].compare(0, notLoaded.size(), notLoaded), 0) << boxes[0];
    }
}

// A press of the sort button given while a run was busy starts no second
// run after it: the playlist is sorted once and its current entry set once.
TEST_F(DialogInput, APressGivenDuringARunStartsNoSecondRun)
{
    const UserInput presses[] = {{"Return", k_return}, {"Click", k_click}};
    for (const UserInput &press : presses) {
        SCOPED_TRACE(press.name);
        HostRun run = sortWithInput(press.input, "--print-positions");
        expectSorted(run);
        EXPECT_EQ(printedLines(run.output, "set position: ").size(), 1u) << run.output;
    }
}

// A host that handles the waiting messages inside its load hands the dialog
// the click that waited: no run starts inside the run, which goes through
// and puts the current entry where it went.
TEST_F(DialogInput, AHostThatHandlesMessagesInsideItsLoadGetsOneRun)
{
    HostRun run = sortWithInput(k_click, "--print-positions --pump-during-load");
    expectSorted(run);
    EXPECT_EQ(printedLines(run.output, "set position: "), std::vector<std::string>{"2"}) << run.output;
}

// The player's reads of the files its list holds unread are the longest part
// of a run: the dialog's Close, Escape, its close box or a close sent to it
// during them ends the run there. Nothing is cleared, no box shows, both
// files stay as the export wrote them, and the dialog closes.
TEST_F(DialogInput, ACloseDuringThePlayersReadsEndsTheRunThere)
{
    // Each given to this run's dialog, not to the display, where another
    // test's window may take it.
    const UserInput closes[] = {
        {"Close", k_closeClick}, {"Escape", k_escapePosted}, {"close box", k_closeBox}, {"WM_CLOSE", k_closeMessage}};
    // A run that went on would put the known entry last.
    const std::string unread = "#EXTM3U\r\n#EXTINF:100,Known\r\nC:\\k.mp3\r\nC:\\a.mp3\r\nC:\\b.mp3\r\nC:\\c.mp3\r\n"
                               "C:\\d.mp3\r\nC:\\e.mp3\r\n";
    ASSERT_TRUE(writeFileBytes(work + "\\reads.txt", "C:\\a.mp3\t50\tA\nC:\\b.mp3\t40\tB\nC:\\c.mp3\t30\tC\n"
                                                     "C:\\d.mp3\t20\tD\nC:\\e.mp3\t10\tE\n"));
    for (const UserInput &close : closes) {
        SCOPED_TRACE(close.name);
        HostRun run = sortWithInput(close.input, "--reads \"" + work + "\\reads.txt\"" + copyOption(), unread,
                                    " --read-ms 400");
        EXPECT_EQ(run.status, 1u) << run.output;
        EXPECT_EQ(messageBoxesOf(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_NE(run.output.find("pressed 1\r\ndialog closed by itself after the last press\r\n"), std::string::npos)
            << run.output;
        EXPECT_LT(printedLines(run.output, "read: ").size(), 5u) << "the reads went on";
        EXPECT_EQ(firstDifference(run.before, run.after), "");
        expectAsExported(k_unicodePlayer);
    }
}

} // namespace
