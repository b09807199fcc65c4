// A run that fails loses nothing of a working install: a repair whose files
// or entry cannot be replaced, an upgrade that meets a full disk, and an
// install that follows an uninstall at once.
#include "installer_fixture.h"

#include <aclapi.h>

#include <string>

namespace {

// Held by another program, as a scanner or an indexer holds a file: read,
// without leave to delete or move it.
HANDLE hold(const std::string &path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// The key's access for everyone, as an administrator's policy may set it.
bool setKeyAccess(const std::string &key, DWORD access)
{
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, READ_CONTROL | WRITE_DAC, &opened) != ERROR_SUCCESS)
        return false;
    char everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    CreateWellKnownSid(WinWorldSid, NULL, everyone, &size);
    EXPLICIT_ACCESSA grant = {};
    grant.grfAccessPermissions = access;
    grant.grfAccessMode = SET_ACCESS;
    grant.grfInheritance = NO_INHERITANCE;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    grant.Trustee.ptstrName = everyone;
    PACL acl = NULL;
    bool done = SetEntriesInAclA(1, &grant, NULL, &acl) == ERROR_SUCCESS &&
                SetSecurityInfo(opened, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                NULL, NULL, acl, NULL) == ERROR_SUCCESS;
    LocalFree(acl);
    RegCloseKey(opened);
    return done;
}

// A file held by another program cannot be moved aside, nor an entry that
// is read-only written: the repair gives up and leaves all as it was.
TEST_F(InstallerTest, ARepairThatFailsLeavesTheWorkingInstallAsItWas)
{
    makePlayer();
    ASSERT_EQ(install(player), 0u);
    const Snapshot before = snapshotOf(player);
    const Values entry = entryOf(plugins);
    const std::string key = entriesIn(work).begin()->first;
    const struct {
        const char *what;
        std::string held; // a file held while it runs, or "" for the entry made read-only
    } cases[] = {
        {"the uninstaller held", plugins + "\\gen_zemro-uninstall.exe"},
        {"the DLL held", plugins + "\\gen_zemro.dll"},
        {"the entry read-only", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.held.empty())
            ASSERT_TRUE(setKeyAccess(key, KEY_READ));
        else
            ASSERT_NE(held = hold(c.held), INVALID_HANDLE_VALUE);

        const DWORD status = install(player);
        if (c.held.empty())
            ASSERT_TRUE(setKeyAccess(key, KEY_ALL_ACCESS));
        else
            CloseHandle(held);
        EXPECT_EQ(status, k_refused);
        EXPECT_TRUE(snapshotOf(player) == before) << namesOf(snapshotOf(player));
        EXPECT_EQ(entryOf(plugins), entry);
    }
}

// The installer's window as a user answers it: "I Agree" and "Install"
// (button 1) while they can be pressed, else Cancel; in a box, Cancel, Yes
// (to "Are you sure you want to quit?") or OK.
DWORD WINAPI answerTheInstaller(void *done)
{
    const std::string title = "Gen_Zemro " ZEMRO_RELEASE_TEXT " Setup";
    while (!*(volatile bool *)done) {
        Sleep(300);
        HWND window = NULL;
        while ((window = FindWindowExA(NULL, window, "#32770", NULL)) != NULL) {
            char caption[256] = "";
            GetWindowTextA(window, caption, sizeof caption);
            if (std::string(caption).compare(0, title.size(), title) != 0 || !IsWindowVisible(window))
                continue;
            int button = IDCANCEL;
            if (GetDlgItem(window, 0xFFFF))
                button = GetDlgItem(window, IDCANCEL) ? IDCANCEL : GetDlgItem(window, IDYES) ? IDYES : IDOK;
            else if (IsWindowEnabled(GetDlgItem(window, IDOK)))
                button = IDOK;
            PostMessageA(window, WM_COMMAND, button, 0);
            break;
        }
    }
    return 0;
}

// On a small disk of its own, filled but for a little room: too little for
// the new DLL, or enough for it but not for the uninstaller. Silently, the
// write fails; a user finds Install disabled, since the page counts the
// space both files need, and gives up.
TEST_F(InstallerTest, AnUpgradeOnAFullDiskLeavesTheWorkingInstallAsItWas)
{
    const std::string disk = besideExecutable("small-disk"), diskPlayer = disk + "\\Winamp",
                      filler = disk + "\\filler";
    removeTree(diskPlayer);
    DeleteFileA(filler.c_str());
    makePlayerIn(diskPlayer);
    ASSERT_EQ(install(diskPlayer), 0u);
    const Snapshot before = snapshotOf(diskPlayer);
    const Values entry = entryOf(diskPlayer + "\\Plugins");
    const struct {
        const char *what;
        ULONGLONG room;
        bool silent;
    } cases[] = {
        {"no room for the DLL", 16 * 1024, true},
        {"room for the DLL only", 64 * 1024, true},
        {"room for the DLL only, interactive", 64 * 1024, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ULARGE_INTEGER free;
        ASSERT_TRUE(GetDiskFreeSpaceExA(disk.c_str(), &free, NULL, NULL));
        ASSERT_GT(free.QuadPart, c.room);
        ASSERT_TRUE(writeFileBytes(filler, std::string((size_t)(free.QuadPart - c.room), 'x')));

        if (c.silent) {
            EXPECT_EQ(install(diskPlayer), k_refused);
        } else {
            volatile bool done = false;
            HANDLE answering = CreateThread(NULL, 0, answerTheInstaller, (void *)&done, 0, NULL);
            EXPECT_NE(run("\"" + besideExecutable("a\\dist\\") + k_setupName + "\" /D=" + diskPlayer), 0u);
            done = true;
            WaitForSingleObject(answering, INFINITE);
            CloseHandle(answering);
        }
        DeleteFileA(filler.c_str());
        EXPECT_TRUE(snapshotOf(diskPlayer) == before) << namesOf(snapshotOf(diskPlayer));
        EXPECT_EQ(entryOf(diskPlayer + "\\Plugins"), entry);
    }
    removeEntriesIn(disk);
    removeTree(diskPlayer);
}

// A deployment tool's "uninstall, then install": the quiet uninstall returns
// while a copy of the uninstaller waits to delete it, and the install that
// follows at once writes a new one of the same name. In some rounds a
// scanner holds the uninstaller while it is removed, so that the copy must
// wait until the scanner lets go: an install meanwhile cannot move the held
// file aside and gives up, and the install after it meets the copy at work.
TEST_F(InstallerTest, UninstallThenInstallLeavesTheNewInstallWhole)
{
    makePlayer();
    ASSERT_EQ(install(player), 0u);
    const std::string uninstaller = plugins + "\\gen_zemro-uninstall.exe";
    const int rounds = 16;
    int broken = 0;
    for (int round = 0; round < rounds; round++) {
        const bool scanned = round % 4 == 3;
        HANDLE held = INVALID_HANDLE_VALUE;
        ASSERT_EQ(run(entryOf(plugins)["QuietUninstallString"], scanned ? uninstaller : "", &held), 0u);
        const DWORD status = install(player);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        if (scanned && status == k_refused)
            ASSERT_EQ(install(player), 0u);
        else
            ASSERT_EQ(status, 0u);
        // The copy tries again every 200 ms.
        Sleep(400);
        if (!exists(uninstaller) || !isBuiltDll(plugins + "\\gen_zemro.dll") || entryOf(plugins).count("(none)"))
            broken++;
    }
    EXPECT_EQ(broken, 0) << "rounds of " << rounds << " after which the new install was not whole";
}

} // namespace
