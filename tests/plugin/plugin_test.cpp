// Loads the built gen_zemro.dll the way the host does and drives its sort
// dialog from inside the dialog's own modal loop, with a real owner window
// standing in for the host's main window.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "author.h"
#include "host_interface.h"
#include "resource.h"

namespace {

// A modal loop that never ends would hang the whole test run.
DWORD WINAPI watchdog(void *)
{
    // In a normal run the process exits while this thread still sleeps, so the lines below are
    // reached after a full minute and not before.
    Sleep(60000);
    fputs("watchdog: the test did not finish within a minute\n", stderr);
    // Ends the process from outside the stuck thread, which could not be asked to return. The exit
    // code 3 is nonzero, so the runner sees a failure.
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

// The static object's constructor runs before main, so the one minute covers all tests of the
// program together, not one test at a time. Closing the handle does not stop the thread.
struct WatchdogStarter {
    WatchdogStarter() { CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr)); }
} watchdogStarter;

std::string exeFolder()
{
    char path[MAX_PATH];
    // Cutting at the last backslash leaves no trailing separator: C:\out\tests.exe becomes C:\out.
    // The callers therefore add their own backslash before the file name.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return path;
}

// The build copies the freshly linked DLL next to this program.
std::string dllPath() { return exeFolder() + "\\gen_zemro.dll"; }

// The run looks for the playlist in the folder of the owner window's module,
// which is this program.
std::string playlistPath() { return exeFolder() + "\\winamp.m3u"; }

// Returns false when the file cannot be opened and then leaves bytes as it was. An empty file
// gives true and an empty string, which is how FailedRunTest tells an empty export from no export
// at all. Binary mode keeps the CR LF pairs for exact comparison.
bool readFile(const std::string &path, std::string *bytes)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes->clear();
    char chunk[4096];
    size_t got;
    // The last chunk is usually short, so the count read is appended, not the buffer's size. A
    // read of zero bytes ends the loop.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes->append(chunk, got);
    fclose(file);
    return true;
}

// Replaces any file already there. Binary mode matters: text mode would turn the "\r\n" in a
// test's playlist into "\r\r\n". The ASSERT returns from this function alone, so hostProc still
// answers the request and the test is marked as failed.
void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string windowText(HWND window)
{
    // Starts empty, so a null window or a failed call yields an empty string. Text beyond 1023
    // characters is cut.
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string className(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// ---- the stand-in host ------------------------------------------------------

// One request as it reached the host's window: the message, and the request
// number (lParam for WM_WA_IPC, dwData for WM_COPYDATA).
typedef std::pair<UINT, LPARAM> Request;

// Both halves of the pair are compared, so the same request number under another message does not
// match. Tests list these in the order they expect in Host::requests.
const Request lengthRequest(WM_WA_IPC, IPC_GETLISTLENGTH);
const Request exportRequest(WM_WA_IPC, IPC_WRITEPLAYLIST);
const Request clearRequest(WM_WA_IPC, IPC_DELETE);
const Request enqueueRequest(WM_COPYDATA, IPC_PLAYFILE);

struct Host {
    HWND window = nullptr;
    LRESULT listLength = 0;
    bool exportsFile = false; // whether the export request writes exportText
    std::string exportText;
    std::vector<Request> requests;
    std::string enqueued; // the file name of the last enqueue request
};

// hostProc and tick are plain callbacks with no pointer to the fixture, so they reach the running
// test's state through this and driver. DialogTest sets both in SetUp and clears them in TearDown;
// no request may reach the window outside that span.
Host *host;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WA_IPC:
        // Recorded before it is answered, so requests keeps the order of arrival even for request
        // numbers that get the plain 0 below.
        host->requests.push_back(Request(message, lParam));
        if (lParam == IPC_GETLISTLENGTH)
            return host->listLength;
        if (lParam == IPC_WRITEPLAYLIST && host->exportsFile)
            writeFile(playlistPath(), host->exportText);
        return 0;
    case WM_COPYDATA: {
        const COPYDATASTRUCT *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        host->requests.push_back(Request(message, data->dwData));
        // Copied now, since the sender's buffer is valid only while the message is handled. The
        // length is cbData, not the first zero byte, so a terminator that the sender counted stays
        // in the string and the test can check for it.
        host->enqueued.assign(static_cast<const char *>(data->lpData), data->cbData);
        return TRUE;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createHostWindow()
{
    static ATOM hostClass;
    // A window class can be registered once per process under one name, while each DialogTest
    // makes a new window. The static atom is zero on the first call and skips the registration
    // later.
    if (!hostClass) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = hostProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ZemroTestHost";
        hostClass = RegisterClassA(&windowClass);
    }
    // Without WS_VISIBLE the window stays hidden, yet it can still own a dialog and be disabled by
    // it.
    return CreateWindowExA(0, "ZemroTestHost", "Stand-in host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// ---- driving the modal dialog -----------------------------------------------

struct MessageBoxSeen {
    // Text and flags are copied while the box is open, because its handles mean nothing once tick
    // has closed it and the steps look at the record later.
    std::string caption;
    std::string text;
    HWND owner;
    bool ownerEnabled; // whether the box let its owner take input
    bool hasOk, hasCancel;
};

// One step runs on one timer tick inside the dialog's loop. Input that a step
// posts is handled before the next tick, since the system makes a timer
// message only when no posted message is waiting.
typedef std::function<void(HWND dialog)> Step;

// The state of one runDialog call. tick advances it from inside the dialog's loop, and the test
// reads it from the steps and after config has returned.
struct Driver {
    std::vector<Step> steps;
    // Index of the step to run next, and so also the number of steps already started.
    size_t next = 0;
    HWND dialog = nullptr; // the last dialog seen
    int dialogsSeen = 0;
    bool leftOpen = false; // the dialog outlived its last step
    std::vector<MessageBoxSeen> boxes;
};

Driver *driver;

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK matchOwnedDialog(HWND window, LPARAM lParam)
{
    OwnedSearch *search = reinterpret_cast<OwnedSearch *>(lParam);
    // "#32770" is the system's class for dialog boxes, message boxes included. The same search
    // therefore finds the sort dialog when given the host's window and an error box when given the
    // sort dialog; the owner tells them apart.
    if (className(window) == "#32770" && GetWindow(window, GW_OWNER) == search->owner &&
        IsWindowVisible(window)) {
        search->found = window;
        // FALSE stops the enumeration, so the first match stands. With no match found keeps its
        // null.
        return FALSE;
    }
    return TRUE;
}

// The visible dialog box of this thread that owner owns, if any.
HWND findOwnedDialog(HWND owner)
{
    OwnedSearch search = {owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), matchOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Takes one action per call: record and close a message box, or run the next step, or end a dialog
// that has run out of steps. The timer belongs to no window, so whichever modal loop is running on
// the thread dispatches it, the message box's own loop as well as the dialog's.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    // Ticks may come before the dialog is visible or after it has closed; they use up no step.
    HWND dialog = findOwnedDialog(host->window);
    if (!dialog)
        return;
    // A handle other than the last one counts as a new dialog, so one that stays open through many
    // ticks is counted once.
    if (dialog != driver->dialog) {
        driver->dialog = dialog;
        ++driver->dialogsSeen;
    }
    // Checked before the steps: an open box has disabled the dialog, and a step run now would act
    // on a dialog that cannot answer as the test expects.
    if (HWND box = findOwnedDialog(dialog)) {
        MessageBoxSeen seen;
        seen.caption = windowText(box);
        // A message box keeps its text in the child control with the id 0xFFFF.
        seen.text = windowText(GetDlgItem(box, 0xFFFF));
        seen.owner = GetWindow(box, GW_OWNER);
        seen.ownerEnabled = IsWindowEnabled(dialog) != FALSE;
        seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
        seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
        driver->boxes.push_back(seen);
        // Closes the box as a click on OK would. Returning afterwards leaves the next step to a
        // later tick, when the code that showed the box can have gone on.
        SendMessageA(box, WM_COMMAND, IDOK, 0);
        return;
    }
    if (driver->next < driver->steps.size()) {
        // next moves on before the step is called. A step that sends a message may end up in a
        // nested modal loop where tick fires again, and the same step must not start a second time
        // there.
        driver->steps[driver->next++](dialog);
        return;
    }
    // No steps are left but the dialog is still up. Ending it lets config return, so runDialog
    // reports a failed test instead of the run hanging until the watchdog.
    driver->leftOpen = true;
    EndDialog(dialog, 0);
}

// Input as the user gives it: posted to the control with the focus, so that
// the dialog's own loop sees it first.
HWND focusIn(HWND dialog)
{
    // GetFocus is null when no window of this thread has the focus; the key then goes to the
    // dialog itself.
    HWND focus = GetFocus();
    return focus ? focus : dialog;
}

// Posted, not sent: the modal loop turns Enter into the default button and Escape into IDCANCEL
// while it fetches messages, and a sent message would bypass that. The final 1 is the repeat
// count.
void pressKey(HWND dialog, WPARAM key) { PostMessageA(focusIn(dialog), WM_KEYDOWN, key, 1); }

void pressAltKey(HWND dialog, char letter)
{
    // The dialog manager matches the letter against the character after & in the button texts: 'c'
    // finds "&Close" and 's' finds "&Sort playlist by track length".
    PostMessageA(focusIn(dialog), WM_SYSCHAR, letter, 1 | (1 << 29)); // bit 29: Alt held
}

// Sent, so the call returns after the button has handled the click, unlike the posted keys above,
// whose effect shows at a later tick.
void clickButton(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

const Step closeWithButton = [](HWND dialog) { clickButton(dialog, IDCANCEL); };

HWND bar(HWND dialog) { return GetDlgItem(dialog, IDC_PROGRESS); }
int barPosition(HWND dialog) { return int(SendMessageA(bar(dialog), PBM_GETPOS, 0, 0)); }
// FALSE selects the upper limit; TRUE would give the lower one.
int barMaximum(HWND dialog) { return int(SendMessageA(bar(dialog), PBM_GETRANGE, FALSE, 0)); }

// ---- fixtures ---------------------------------------------------------------

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA(dllPath().c_str());
        ASSERT_NE(module, nullptr) << dllPath();
        // The cast goes through void * because a direct cast between unrelated function pointer
        // types draws a warning from some compilers.
        getPlugin = reinterpret_cast<winampGetGeneralPurposePluginProc>(
            reinterpret_cast<void *>(GetProcAddress(module, "winampGetGeneralPurposePlugin")));
        ASSERT_NE(getPlugin, nullptr);
        descriptor = getPlugin();
        ASSERT_NE(descriptor, nullptr);
    }

    void TearDown() override
    {
        // TearDown runs after a failed SetUp as well, so the module may be missing. Once it is
        // freed, getPlugin and descriptor point into unloaded memory.
        if (module)
            FreeLibrary(module);
    }

    HMODULE module = nullptr;
    winampGetGeneralPurposePluginProc getPlugin = nullptr;
    winampGeneralPurposePlugin *descriptor = nullptr;
};

// The host's side of config: its window and the module's instance written
// into the descriptor, then config called with a script for the dialog.
class DialogTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // A failed ASSERT in the base class only returns from the base SetUp. Without this check
        // the code below would write through a null descriptor.
        if (HasFatalFailure())
            return;
        host = &hostState;
        driver = &driverState;
        hostState.window = createHostWindow();
        ASSERT_NE(hostState.window, nullptr);
        // A playlist left by an earlier run would look like a fresh export to a test whose host
        // writes no file.
        DeleteFileA(playlistPath().c_str());
        descriptor->hwndParent = hostState.window;
        descriptor->hDllInstance = module;
    }

    void TearDown() override
    {
        // The window goes while host still points at its state, and the module is unloaded last.
        // The check covers a SetUp that stopped before the window was made.
        if (hostState.window)
            DestroyWindow(hostState.window);
        DeleteFileA(playlistPath().c_str());
        host = nullptr;
        driver = nullptr;
        PluginTest::TearDown();
    }

    // Opens the dialog through config and runs steps in it, one per tick.
    // Returns when config does.
    void runDialog(std::vector<Step> steps)
    {
        // A second call in the same test starts again at step 0 with no dialogs or boxes seen.
        // hostState is not reset here, so such a test clears the recorded requests itself.
        driverState = Driver();
        driverState.steps = std::move(steps);
        // With no window given, the system picks the timer's id and the message loop calls tick
        // directly, about every 10 ms.
        UINT_PTR timer = SetTimer(nullptr, 0, 10, tick);
        ASSERT_NE(timer, 0u);
        // Blocks until the dialog has closed; all the steps run inside this call.
        descriptor->config();
        KillTimer(nullptr, timer);
        // If a dialog given three steps closes during the second, next is 2 against a size of 3.
        EXPECT_EQ(driverState.next, driverState.steps.size()) << "the dialog closed before its last step";
        EXPECT_FALSE(driverState.leftOpen) << "the dialog stayed open after its last step";
    }

    void exportPlaylist(LRESULT count, const char *text)
    {
        hostState.listLength = count;
        // An empty text is still a file, of zero bytes; a null pointer means that none is written.
        // In the null case the old exportText stays but goes unused.
        hostState.exportsFile = text != nullptr;
        if (text)
            hostState.exportText = text;
    }

    Host hostState;
    Driver driverState;
};

// ---- the descriptor and the export ------------------------------------------

bool inModule(HMODULE module, const void *address)
{
    HMODULE found = nullptr;
    // The first flag makes the second argument an address inside a module instead of a module
    // name. The other leaves the load count alone, so the one FreeLibrary in TearDown still
    // balances the one LoadLibraryA.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char *>(address), &found);
    return found == module;
}

TEST_F(PluginTest, ExportReturnsTheSameDescriptorOnEveryCall)
{
    EXPECT_EQ(getPlugin(), descriptor);
    EXPECT_EQ(getPlugin(), descriptor);
    EXPECT_TRUE(inModule(module, descriptor)) << "the descriptor is not the module's own static record";
}

TEST_F(PluginTest, DescriptorAsLoaded)
{
    EXPECT_EQ(descriptor->version, 0x10);
    ASSERT_NE(descriptor->description, nullptr);
    EXPECT_STREQ(descriptor->description, ZEMRO_AUTHOR "'s Zemro v0.2");
    // PluginTest, unlike DialogTest, writes nothing into the descriptor, so these are the values
    // that the module was loaded with.
    EXPECT_EQ(descriptor->hwndParent, nullptr);
    EXPECT_EQ(descriptor->hDllInstance, nullptr);
    ASSERT_NE(descriptor->init, nullptr);
    ASSERT_NE(descriptor->config, nullptr);
    ASSERT_NE(descriptor->quit, nullptr);
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->init)));
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->config)));
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->quit)));
}

TEST_F(PluginTest, InitAndQuitLeaveTheDescriptorAlone)
{
    // A copy of the whole record, compared byte by byte below, so a change to any field shows. The
    // second init checks that the plugin can be started again after quit.
    const winampGeneralPurposePlugin before = *descriptor;
    EXPECT_EQ(descriptor->init(), 0);
    descriptor->quit();
    EXPECT_EQ(descriptor->init(), 0);
    EXPECT_EQ(0, memcmp(&before, descriptor, sizeof before));
}

// ---- resources --------------------------------------------------------------

BOOL CALLBACK collectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<WORD> *>(found)->push_back(language);
    // TRUE asks for the next language, so a resource stored in several languages lists them all.
    return TRUE;
}

TEST_F(PluginTest, ResourcesAreInBritishEnglishOnly)
{
    const struct {
        const char *what;
        LPCSTR type, name;
    } resources[] = {
        {"dialog", RT_DIALOG, MAKEINTRESOURCEA(IDD_SORT)},
        {"version", RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO)},
    };
    for (const auto &resource : resources) {
        SCOPED_TRACE(resource.what);
        std::vector<WORD> languages;
        EnumResourceLanguagesA(module, resource.type, resource.name, collectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        // The list must hold exactly this one language. It also fails when the resource is
        // missing, as the list is then empty.
        EXPECT_EQ(languages, std::vector<WORD>{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)});
    }
}

TEST_F(PluginTest, VersionRecord)
{
    DWORD ignored;
    DWORD size = GetFileVersionInfoSizeA(dllPath().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    // The pointers that VerQueryValueA hands back point into this buffer, so it has to outlive
    // fixed, translation and value.
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(dllPath().c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    // The high word holds the major number and the low word the minor one. MAKELONG takes the low
    // word first, so MAKELONG(2, 0) is 0.2.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 0));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 0));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    // One translation is a pair of WORDs, the language and the code page, hence at least four
    // bytes.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));

    const struct {
        const char *key;
        const char *value; // nullptr: any text but none
    } strings[] = {
        {"FileDescription", nullptr},
        {"FileVersion", "0.2"},
        {"ProductVersion", "0.2"},
        {"ProductName", nullptr},
        {"OriginalFilename", "gen_zemro.dll"},
    };
    for (const auto &entry : strings) {
        SCOPED_TRACE(entry.key);
        char query[128];
        // The string block is named by language and code page as eight hex digits; language 0x0809
        // with code page 0x04b0 gives 080904b0. Taking both from the record avoids assuming the
        // code page here.
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], entry.key);
        char *value = nullptr;
        ASSERT_TRUE(VerQueryValueA(data.data(), query, reinterpret_cast<void **>(&value), &length));
        if (entry.value) {
            EXPECT_STREQ(value, entry.value);
        } else {
            EXPECT_STRNE(value, "");
        }
    }
}

// One control as the template should hold it, with position and size in dialog units. The stored
// template and the live dialog are both checked against the same rows.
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

// The order of the rows matters: both tests walk this table in step with the controls, by template
// order in one and by window order in the other.
const ControlLayout controlLayout[] = {
    {IDOK, "Button", "&Sort playlist by track length", 7, 85, 132, 14,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {IDC_STATIC, "Static", nullptr, 7, 7, 254, 50, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
    {IDCANCEL, "Button", "&Close", 211, 85, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {IDC_PROGRESS, "msctls_progress32", "Progress1", 7, 63, 254, 14,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, WS_BORDER},
    {IDC_STATIC, "Static", "", 7, 81, 254, 1, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME | SS_SUNKEN, 0},
};

const char dialogCaption[] = "Gen_Zemro 0.2 By " ZEMRO_AUTHOR;
const DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;

// Reads a dialog template as stored in the module (the DLGTEMPLATE form
// without the EX extension): fields are WORD-sized, items DWORD-aligned.
class TemplateReader {
public:
    // The parameter hides the member of the same name, so at is set from this->start, which is
    // ready because it is declared first. start is kept as the base that alignToDword counts from.
    explicit TemplateReader(const void *start) : start(static_cast<const BYTE *>(start)), at(this->start) {}

    WORD word()
    {
        // Copied bytewise, so a WORD can be read whatever the alignment of at.
        WORD value;
        memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    DWORD dword()
    {
        // The low word is read in a statement of its own. Two word() calls in one expression could
        // run in either order and swap the halves.
        DWORD low = word();
        return low | DWORD(word()) << 16;
    }
    short coordinate() { return short(word()); }

    std::string text()
    {
        std::string result;
        // Reads up to and including the zero WORD. Characters from 0x80 up become '?', so a
        // comparison with plain ASCII text fails on them instead of passing by chance.
        while (WORD c = word())
            result += c < 0x80 ? char(c) : '?';
        return result;
    }
    // A name or a number: none, an ordinal after 0xFFFF, or a string.
    std::string nameOrOrdinal(const char *const *ordinals = nullptr)
    {
        WORD first;
        // Looks at the WORD without moving at, because in the string case it is the first
        // character and text() has to read it again.
        memcpy(&first, at, sizeof first);
        if (first == 0) {
            word();
            return "";
        }
        if (first == 0xFFFF) {
            word();
            WORD ordinal = word();
            // The six predefined classes have the ordinals 0x80 to 0x85, so 0x82 picks entry 2,
            // "Static". Without a table the same value comes back as "#130".
            if (ordinals && ordinal >= 0x80 && ordinal <= 0x85)
                return ordinals[ordinal - 0x80];
            return "#" + std::to_string(ordinal);
        }
        return text();
    }
    // Rounds the offset from the start up to a multiple of four: 18 gives 21 & ~3 = 20, while 20
    // stays 20.
    void alignToDword() { at = start + ((at - start + 3) & ~3); }
    void skip(size_t bytes) { at += bytes; }

private:
    const BYTE *start;
    const BYTE *at;
};

// Indexed by ordinal minus 0x80 in nameOrOrdinal, so the order is fixed by Windows.
const char *const controlClassAtoms[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

TEST_F(PluginTest, DialogTemplateAsStored)
{
    HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(IDD_SORT),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));
    ASSERT_NE(found, nullptr);
    // The resource memory belongs to the loaded module and needs no release; it stays valid until
    // TearDown frees the module.
    TemplateReader reader(LockResource(LoadResource(module, found)));

    // From here on the reads have to follow the stored order exactly. A field left out or read at
    // the wrong width would shift all later ones.
    EXPECT_EQ(reader.dword(), dialogStyle);
    EXPECT_EQ(reader.dword(), 0u) << "extended styles";
    const WORD items = reader.word();
    EXPECT_EQ(reader.coordinate(), 0);
    EXPECT_EQ(reader.coordinate(), 0);
    EXPECT_EQ(reader.coordinate(), 268);
    EXPECT_EQ(reader.coordinate(), 106);
    EXPECT_EQ(reader.nameOrOrdinal(), "") << "menu";
    EXPECT_EQ(reader.nameOrOrdinal(), "") << "class";
    EXPECT_EQ(reader.text(), dialogCaption);
    // The font size and name are present because the style includes DS_SETFONT; without that style
    // the items would start here.
    EXPECT_EQ(reader.word(), 8) << "font size";
    EXPECT_EQ(reader.text(), "MS Sans Serif");

    // Fatal on purpose: with too few stored items the loop would read past the end of the
    // template.
    ASSERT_EQ(items, sizeof controlLayout / sizeof controlLayout[0]);
    for (const ControlLayout &want : controlLayout) {
        SCOPED_TRACE(want.text ? want.text : "explanation");
        reader.alignToDword();
        EXPECT_EQ(reader.dword(), want.style) << std::hex << want.style;
        EXPECT_EQ(reader.dword(), 0u) << "extended styles";
        EXPECT_EQ(reader.coordinate(), want.x);
        EXPECT_EQ(reader.coordinate(), want.y);
        EXPECT_EQ(reader.coordinate(), want.width);
        EXPECT_EQ(reader.coordinate(), want.height);
        // An id is stored in 16 bits, so -1 is read as 65535. Narrowing the wanted id the same way
        // makes the two agree.
        EXPECT_EQ(reader.word(), WORD(want.id));
        // Window class names ignore case, and the control may store its class as an ordinal or as
        // a string.
        EXPECT_EQ(lstrcmpiA(reader.nameOrOrdinal(controlClassAtoms).c_str(), want.className), 0);
        std::string text = reader.nameOrOrdinal();
        if (want.text) {
            EXPECT_EQ(text, want.text);
        }
        // The WORD gives the number of bytes of creation data after it; it is zero for a control
        // that has none.
        reader.skip(reader.word()); // creation data
    }
}

// ---- the dialog as it opens -------------------------------------------------

// The dialog manager converts a control's position and its size each on
// their own, so the size is mapped as a size, not as a far corner.
RECT inPixels(HWND dialog, int x, int y, int width, int height)
{
    // The width goes in as right and the height as bottom, so each is rounded by itself. With a
    // vertical base unit of 13, y 7 and height 50 give 11 + 81 = 92, while mapping the corner 57
    // would give 93.
    RECT units = {x, y, width, height};
    MapDialogRect(dialog, &units);
    RECT rect = {units.left, units.top, units.left + units.right, units.top + units.bottom};
    return rect;
}

RECT rectInDialog(HWND dialog, HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    // The RECT is handled as its two corner points, which turns screen coordinates into the
    // dialog's client coordinates, the ones inPixels works in.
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
    // Stops here when the block is missing, since the two substr calls below need a real offset.
    ASSERT_NE(at, std::string::npos) << text;
    std::string history = text.substr(0, at);
    std::string signOff = text.substr(at + middle.size());
    EXPECT_FALSE(history.empty());
    EXPECT_EQ(history.find('\n'), std::string::npos) << history;
    EXPECT_EQ(history.back(), '.') << history;
    EXPECT_EQ(signOff.find('\n'), std::string::npos) << signOff;
    EXPECT_NE(signOff.find(ZEMRO_AUTHOR), std::string::npos) << signOff;
}

// Runs as a step inside the dialog's loop. A failed ASSERT ends just this step, and the next tick
// goes on to close the dialog.
void checkDialogAsOpened(HWND dialog)
{
    EXPECT_EQ(windowText(dialog), dialogCaption);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), host->window);
    EXPECT_FALSE(IsWindowEnabled(host->window)) << "the dialog is not modal to the host's window";

    const DWORD style = DWORD(GetWindowLongA(dialog, GWL_STYLE));
    // Only the wanted bits are compared, because a live window carries others too, such as
    // WS_VISIBLE. The next line rules out the bits that would change its kind or let it be
    // resized.
    EXPECT_EQ(style & dialogStyle, dialogStyle) << std::hex << style;
    EXPECT_EQ(style & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u) << std::hex << style;

    // DS_CENTER: centred in the work area, give or take the rounding.
    RECT work, frame;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dialog, &frame);
    // The sum of two opposite edges is twice the centre, which avoids halving odd numbers. A
    // difference of 2 between the sums is one pixel.
    EXPECT_LE(abs((frame.left + frame.right) - (work.left + work.right)), 2) << describe(frame);
    EXPECT_LE(abs((frame.top + frame.bottom) - (work.top + work.bottom)), 2) << describe(frame);

    RECT client;
    GetClientRect(dialog, &client);
    RECT wantedClient = inPixels(dialog, 0, 0, 268, 106);
    EXPECT_EQ(client.right, wantedClient.right);
    EXPECT_EQ(client.bottom, wantedClient.bottom);

    LOGFONTA font = {};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(dialogFont, nullptr);
    GetObjectA(dialogFont, sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    HDC screen = GetDC(nullptr);
    // A negative height is the character height without the internal leading. At 96 dots per inch,
    // 8 points give 8 * 96 / 72 = 10.67, rounded to -11.
    EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);

    // The default button is the one that Enter presses, which the Enter case of SortTriggerTest
    // depends on.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));

    // Controls are created in template order and each is placed below the one before, so walking
    // down from the first child follows controlLayout.
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlLayout &want : controlLayout) {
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
        // Adding mayDrop first lets a progress bar pass with or without WS_BORDER. For the other
        // rows it is 0, and a missing or extra style fails.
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
    runDialog({checkDialogAsOpened, closeWithButton});
    EXPECT_EQ(driverState.dialogsSeen, 1);
    EXPECT_TRUE(hostState.requests.empty());
    EXPECT_FALSE(IsWindow(driverState.dialog)) << "config returned with the dialog still there";
    EXPECT_TRUE(IsWindowEnabled(hostState.window));
}

TEST_F(DialogTest, ConfigReturnsAtOnceWhenTheDialogCannotBeMade)
{
    // The dialog is looked up in this instance, so creating it fails and config has nothing to
    // wait for.
    descriptor->hDllInstance = GetModuleHandleA(nullptr); // this program has no dialog 101
    // With no steps, runDialog expects next to be 0, which holds when tick finds no dialog.
    runDialog({});
    EXPECT_EQ(driverState.dialogsSeen, 0);
    EXPECT_TRUE(IsWindowEnabled(hostState.window));
}

// ---- closing ----------------------------------------------------------------

struct UserAction {
    const char *name;
    Step act;
};

// The test framework accepts just letters, digits and underscores in these names, so the cases are
// called "CloseBox" and "AltC" without spaces.
std::string actionName(const ::testing::TestParamInfo<UserAction> &info) { return info.param.name; }
void PrintTo(const UserAction &action, std::ostream *out) { *out << action.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<UserAction> {};

TEST_P(CloseTest, ClosesTheDialogWithoutSorting)
{
    // The single step has to close the dialog by itself. If it does not, a later tick sets
    // leftOpen and runDialog fails.
    runDialog({GetParam().act});
    EXPECT_EQ(driverState.dialogsSeen, 1);
    EXPECT_TRUE(hostState.requests.empty());
    EXPECT_FALSE(IsWindow(driverState.dialog));
    EXPECT_TRUE(IsWindowEnabled(hostState.window));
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
    // The action and its check are separate steps, because a posted key is handled after the step
    // that posted it has returned.
    runDialog({
        [](HWND dialog) { ASSERT_FALSE(IsWindowEnabled(bar(dialog))); },
        GetParam().act,
        [](HWND dialog) {
            EXPECT_EQ(host->requests, std::vector<Request>{lengthRequest});
            EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
            EXPECT_EQ(barPosition(dialog), 0);
        },
        closeWithButton,
    });
    EXPECT_TRUE(driverState.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialog, SortTriggerTest,
                         ::testing::Values(
                             UserAction{"Enter", [](HWND dialog) { pressKey(dialog, VK_RETURN); }},
                             UserAction{"SortButton", [](HWND dialog) { clickButton(dialog, IDOK); }},
                             UserAction{"AltS", [](HWND dialog) { pressAltKey(dialog, 's'); }}),
                         actionName);

TEST_F(DialogTest, SortsThroughTheDialogAndOpensAfreshNextTime)
{
    // The longer track comes first, so a run that wrote the file back unsorted would not pass.
    exportPlaylist(2, "#EXTM3U\r\n"
                      "#EXTINF:200,Bee\r\n"
                      "b.mp3\r\n"
                      "#EXTINF:90,Ant\r\n"
                      "a.mp3\r\n");
    runDialog({
        [](HWND dialog) { pressKey(dialog, VK_RETURN); },
        [](HWND dialog) {
            // The order counts: the playlist is exported before it is cleared, and cleared before
            // the sorted file is enqueued, or the old entries would stay beside the new ones.
            EXPECT_EQ(host->requests,
                      (std::vector<Request>{lengthRequest, exportRequest, clearRequest, enqueueRequest}));
            // The sent length includes the terminating zero. It is added as a one-character
            // string, since appending the literal "\0" would add nothing.
            EXPECT_EQ(host->enqueued, playlistPath() + std::string(1, '\0'));
            std::string sorted;
            EXPECT_TRUE(readFile(playlistPath(), &sorted));
            EXPECT_EQ(sorted, "#EXTM3U\r\n"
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
    EXPECT_TRUE(driverState.boxes.empty());
    // Kept because the next runDialog resets driverState.
    HWND first = driverState.dialog;
    EXPECT_FALSE(IsWindow(first));

    hostState.requests.clear();
    runDialog({
        [](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(bar(dialog)));
            EXPECT_EQ(barPosition(dialog), 0);
        },
        closeWithButton,
    });
    // One, not two, since the count restarted with the second runDialog.
    EXPECT_EQ(driverState.dialogsSeen, 1);
    EXPECT_TRUE(hostState.requests.empty());
}

// ---- a run that fails -------------------------------------------------------

struct FailedRun {
    const char *name;
    LRESULT listLength;
    const char *exported; // what the export request writes; nullptr: no file
    const char *message;  // nullptr: any text
    int barPosition;      // where the run leaves the bar; -1: not checked
};

std::string failedRunName(const ::testing::TestParamInfo<FailedRun> &info) { return info.param.name; }
void PrintTo(const FailedRun &run, std::ostream *out) { *out << run.name; }

class FailedRunTest : public DialogTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedRunTest, ShowsAnErrorAndKeepsTheDialogOpen)
{
    // The reference is captured by a step below, which is sound because config has returned, and
    // the steps with it, before this function ends.
    const FailedRun &run = GetParam();
    exportPlaylist(run.listLength, run.exported);
    runDialog({
        [](HWND dialog) { pressKey(dialog, VK_RETURN); },
        [&run](HWND dialog) {
            // The box appeared after the first step posted Enter. A tick of its own recorded and
            // closed it, so this step finds it in the list with the dialog enabled again.
            ASSERT_EQ(driver->boxes.size(), 1u);
            const MessageBoxSeen &box = driver->boxes[0];
            EXPECT_EQ(box.caption, "Error");
            if (run.message) {
                EXPECT_EQ(box.text, run.message);
            }
            EXPECT_EQ(box.owner, dialog);
            EXPECT_FALSE(box.ownerEnabled) << "the message box is not modal to the dialog";
            EXPECT_TRUE(box.hasOk);
            EXPECT_FALSE(box.hasCancel);

            EXPECT_TRUE(IsWindowEnabled(dialog));
            EXPECT_TRUE(IsWindowEnabled(bar(dialog)));
            if (run.barPosition >= 0) {
                EXPECT_EQ(barPosition(dialog), run.barPosition);
            }
            // The run stopped before the clear request, so the host's own list is left as it was.
            EXPECT_EQ(host->requests, (std::vector<Request>{lengthRequest, exportRequest}));
        },
        closeWithButton,
    });
    std::string after;
    if (run.exported) {
        EXPECT_TRUE(readFile(playlistPath(), &after));
        EXPECT_EQ(after, run.exported) << "the failed run changed the exported file";
    } else {
        // Neither the host nor the failed run may have created the file.
        EXPECT_FALSE(readFile(playlistPath(), &after));
    }
}

// With a count of 3 and a single entry in the file, the bar stays at 1. The count of -1 is there
// for the allocation error and expects the bar still at 0.
INSTANTIATE_TEST_SUITE_P(
    Dialog, FailedRunTest,
    ::testing::Values(
        FailedRun{"NoExportedFile", 1, nullptr, nullptr, -1},
        FailedRun{"EmptyFile", 1, "", "Reached end of file before all items read", 0},
        FailedRun{"HeaderOnly", 1, "#EXTM3U\r\n", "Reached end of file before all items read", 0},
        FailedRun{"FewerEntriesThanCount", 3, "#EXTM3U\r\n#EXTINF:10,Ant\r\na.mp3\r\n",
                  "Reached end of file before all items read", 1},
        FailedRun{"CountTooLargeToAllocate", -1, "#EXTM3U\r\n", "Could not allocate memory for items", 0}),
    failedRunName);

} // namespace
