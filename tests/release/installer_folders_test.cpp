// Which folder the installer takes and how it names it: one entry for each
// folder, whatever text names it; the options it reads; the entries of
// folders that are gone; the successor's folders; the entries that only the
// 64-bit registry holds.
#include "installer_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string withSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// A folder's one text, as Windows gives it: full, each name long.
std::string longFormOf(const std::string &folder)
{
    char full[MAX_PATH], longForm[MAX_PATH];
    if (!GetFullPathNameA(folder.c_str(), MAX_PATH, full, NULL) || !GetLongPathNameA(full, longForm, MAX_PATH))
        return folder;
    std::string text = longForm;
    if (text.size() > 3 && text.back() == '\\')
        text.pop_back();
    return text;
}

// The keys of this plug-in's entries whose InstallLocation names the folder
// in any of its texts.
std::vector<std::string> keysNaming(const std::string &folder)
{
    std::vector<std::string> keys;
    HKEY all;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, k_uninstallKeys, 0, KEY_READ, &all) != ERROR_SUCCESS)
        return keys;
    char name[256];
    for (DWORD i = 0; RegEnumKeyA(all, i, name, sizeof name) == ERROR_SUCCESS; i++) {
        const std::string key = std::string(k_uninstallKeys) + "\\" + name;
        const std::string location = registryValues(key)["InstallLocation"];
        if (!location.empty() && lstrcmpiA(longFormOf(location).c_str(), longFormOf(folder).c_str()) == 0)
            keys.push_back(key);
    }
    RegCloseKey(all);
    return keys;
}

// Installed through any text of the player's folder, over an entry that an
// earlier installer made from that text: one entry, made from the folder's
// one text, which its uninstaller removes with the files.
TEST_F(InstallerTest, OneEntryForEachFolderWhateverTextNamesIt)
{
    makePlayer();
    CreateDirectoryA((work + "\\Deploy").c_str(), NULL);
    char shortForm[MAX_PATH];
    ASSERT_NE(GetShortPathNameA(player.c_str(), shortForm, MAX_PATH), 0u);
    ASSERT_NE(lstrcmpiA(shortForm, player.c_str()), 0) << "no 8.3 name for " << player;
    std::string upper = player;
    CharUpperA(&upper[0]);
    const struct {
        const char *what;
        std::string folder;
    } forms[] = {
        {"through ..", work + "\\Deploy\\..\\Player Folder"},
        {"through .", work + "\\.\\Player Folder"},
        {"its 8.3 form", shortForm},
        {"in upper case", upper},
        {"with forward slashes", withSlashes(player)},
        {"with a final backslash", player + "\\"},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.what);
        const std::string earlierPlugins = form.folder + "\\Plugins";
        writeEntry("gen_zemro " + withSlashes(earlierPlugins),
                   {{"DisplayVersion", "0.2"}, {"InstallLocation", earlierPlugins}});

        EXPECT_EQ(install(form.folder), 0u);
        EXPECT_TRUE(isBuiltDll(plugins + "\\gen_zemro.dll")) << plugins + "\\gen_zemro.dll";
        const std::vector<std::string> keys = keysNaming(plugins);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(lstrcmpiA(keys[0].c_str(), (std::string(k_uninstallKeys) + "\\gen_zemro " + withSlashes(plugins)).c_str()),
                  0)
            << keys[0];
        const Values entry = registryValues(keys[0]);
        EXPECT_EQ(lstrcmpiA(entry.at("InstallLocation").c_str(), plugins.c_str()), 0) << entry.at("InstallLocation");

        quietUninstall(plugins);
        EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ winamp.exe ");
        EXPECT_TRUE(keysNaming(plugins).empty());
        for (const std::string &key : keysNaming(plugins))
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
    }
}

// /S, /D= and /NCRC in any case; any other option installs nothing.
TEST_F(InstallerTest, ReadsItsOptionsInAnyCaseAndRefusesOthers)
{
    makePlayer();
    const std::string portable = work + "\\Portable Winamp";
    const struct {
        const char *what;
        std::string options;
        bool installs; // into portable; else nowhere
    } cases[] = {
        {"/d= in lower case", " /S /d=" + portable, true},
        {"/s in lower case", " /s /D=" + portable, true},
        {"/NCRC", " /S /NCRC /D=" + portable, true},
        {"/ncrc and /d=", " /ncrc /S /d=" + portable, true},
        {"an unknown option", " /S /Q /D=" + portable, false},
        {"an unknown option without /D=", " /S --help", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makePlayerIn(portable);

        EXPECT_EQ(run("\"" + besideExecutable("a\\dist\\") + k_setupName + "\"" + c.options),
                  c.installs ? 0u : k_refused);
        EXPECT_EQ(namesOf(snapshotOf(player)), "winamp.exe ");
        if (c.installs) {
            EXPECT_TRUE(isBuiltDll(portable + "\\Plugins\\gen_zemro.dll")) << portable + "\\Plugins\\gen_zemro.dll";
            EXPECT_EQ(entryOf(portable + "\\Plugins")["InstallLocation"], portable + "\\Plugins");
        } else {
            EXPECT_EQ(namesOf(snapshotOf(portable)), "winamp.exe ");
        }
        EXPECT_EQ(entriesIn(work).size(), c.installs ? 1u : 0u);

        removeEntriesIn(work);
        removeTree(portable);
    }
}

// A drive letter that names no drive here, as an absent USB stick's.
char absentDrive()
{
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'D'; letter--)
        if (!(drives & (1u << (letter - 'A'))))
            return letter;
    return 0;
}

// Any run, even one that installs nothing, removes the entries whose folder
// was deleted, and no other: not one whose drive is absent.
TEST_F(InstallerTest, RemovesTheEntriesOfFoldersThatAreGone)
{
    const char drive = absentDrive();
    ASSERT_NE(drive, 0) << "every drive letter is taken";
    makePlayer();
    const std::string gone = work + "\\Deleted Winamp";
    makePlayerIn(gone);
    ASSERT_EQ(install(gone), 0u);
    ASSERT_EQ(install(player), 0u);
    const Values kept = entryOf(plugins);
    removeTree(gone);
    const std::string absent = std::string(1, drive) + ":\\Winamp\\Plugins";
    const std::string absentKey = "gen_zemro " + withSlashes(absent);
    writeEntry(absentKey, {{"DisplayVersion", ZEMRO_RELEASE_TEXT}, {"InstallLocation", absent}});

    EXPECT_EQ(install(work + "\\No Player"), k_refused);
    EXPECT_EQ(entryOf(gone + "\\Plugins").count("(none)"), 1u);
    EXPECT_EQ(entryOf(plugins), kept);
    EXPECT_EQ(registryValues(std::string(k_uninstallKeys) + "\\" + absentKey)["InstallLocation"], absent);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(k_uninstallKeys) + "\\" + absentKey).c_str());
}

// After the player's own folders, the successor's: its uninstall entry's
// folder, then its folder in either Program Files. A 64-bit WACUP, which
// cannot load the DLL, is passed over, and refused when /D= names it.
TEST_F(InstallerTest, FindsTheSuccessorsFolderAfterThePlayers)
{
    const std::string x86 = work + "\\Program Files (x86)", wide = work + "\\Program Files 64",
                      elsewhere = work + "\\Apps\\WACUP";
    const struct Successor {
        std::string folder;
        int bits;
    } none = {"", 0};
    const struct {
        const char *what;
        std::string x86, wide; // %ProgramFiles(x86)%, %ProgramW6432%: "" for not set
        std::string entry;     // the successor's UninstallString; "" for none
        Successor successor, other;
        std::string player;   // a folder with winamp.exe, or ""
        std::string expected; // where it installs; "" for nowhere
    } cases[] = {
        {"in Program Files (x86)", x86, wide, "", {x86 + "\\WACUP", 32}, none, "", x86 + "\\WACUP"},
        {"in the 64-bit Program Files", x86, wide, "", {wide + "\\WACUP", 32}, none, "", wide + "\\WACUP"},
        {"32-bit Windows: in Program Files", "", "", "", {programFiles + "\\WACUP", 32}, none, "",
         programFiles + "\\WACUP"},
        {"where its entry says", x86, wide, "\"" + elsewhere + "\\Uninstall WACUP.exe\" /S", {elsewhere, 32}, none,
         "", elsewhere},
        {"a 64-bit one alone", x86, wide, "", {wide + "\\WACUP", 64}, none, "", ""},
        {"a 64-bit one passed over for a 32-bit one", x86, wide, "\"" + elsewhere + "\\Uninstall WACUP.exe\"",
         {elsewhere, 64}, {x86 + "\\WACUP", 32}, "", x86 + "\\WACUP"},
        {"the player first", x86, wide, "", {x86 + "\\WACUP", 32}, none, x86 + "\\Winamp", x86 + "\\Winamp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CreateDirectoryA(x86.c_str(), NULL);
        CreateDirectoryA(wide.c_str(), NULL);
        CreateDirectoryA((work + "\\Apps").c_str(), NULL);
        for (const Successor &successor : {c.successor, c.other})
            if (successor.bits)
                makeSuccessorIn(successor.folder, successor.bits);
        if (!c.player.empty())
            makePlayerIn(c.player);
        if (!c.entry.empty())
            setUninstallString(HKEY_LOCAL_MACHINE, k_32, k_successorKey, REG_SZ, c.entry);
        SetEnvironmentVariableA("ProgramFiles(x86)", c.x86.empty() ? NULL : c.x86.c_str());
        SetEnvironmentVariableA("ProgramW6432", c.wide.empty() ? NULL : c.wide.c_str());

        EXPECT_EQ(install(""), c.expected.empty() ? k_refused : 0u);
        if (!c.expected.empty()) {
            EXPECT_TRUE(isBuiltDll(c.expected + "\\Plugins\\gen_zemro.dll")) << c.expected;
            EXPECT_EQ(entryOf(c.expected + "\\Plugins")["DisplayName"],
                      "Gen_Zemro " ZEMRO_RELEASE_TEXT " (Winamp plug-in, " + c.expected + ")");
        }
        EXPECT_EQ(entriesIn(work).size(), c.expected.empty() ? 0u : 1u);

        removeEntriesIn(work);
        removePlayerEntries();
        for (const std::string &folder : {x86, wide, work + "\\Apps", programFiles + "\\WACUP"})
            removeTree(folder);
    }

    makeSuccessorIn(wide, 64);
    const Snapshot before = snapshotOf(wide);
    EXPECT_EQ(install(wide), k_refused);
    EXPECT_TRUE(snapshotOf(wide) == before) << namesOf(snapshotOf(wide));
    EXPECT_EQ(entriesIn(work).size(), 0u);
}

// On 64-bit Windows the entry of the player, or of its successor, may be in
// the 64-bit registry alone, which a 32-bit installer reads only when it
// asks for that view; its own entry stays where a 32-bit program's are.
TEST_F(InstallerTest, FindsThePlayersEntryInThe64BitRegistry)
{
    if (!has64BitView())
        GTEST_SKIP() << "this Wine prefix is 32-bit: it has no 64-bit registry view (ctest runs the test again "
                        "as wow64.<its name>, in a 64-bit one)";
    const struct {
        const char *what;
        const char *key;
        std::string folder;
        bool successor;
    } cases[] = {
        {"the player's", k_playerKey, player, false},
        {"the successor's", k_successorKey, work + "\\WACUP", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.successor)
            makeSuccessorIn(c.folder, 32);
        else
            makePlayerIn(c.folder);
        setUninstallString(HKEY_LOCAL_MACHINE, k_64, c.key, REG_SZ, "\"" + c.folder + "\\Uninstall.exe\"");

        EXPECT_EQ(install(""), 0u);
        EXPECT_TRUE(isBuiltDll(c.folder + "\\Plugins\\gen_zemro.dll")) << c.folder;
        EXPECT_EQ(entryOf(c.folder + "\\Plugins")["InstallLocation"], c.folder + "\\Plugins");

        removeEntriesIn(work);
        removePlayerEntries();
        removeTree(c.folder);
    }
}

} // namespace
