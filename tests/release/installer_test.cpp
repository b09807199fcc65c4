// The installer's main paths: where it installs, what it writes, what it
// refuses, and what its uninstaller removes.
#include "installer_fixture.h"

#include "playlist_check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST_F(InstallerTest, InstallsIntoTheRegisteredPlayerWhichThenSortsWithIt)
{
    makePlayer();
    ASSERT_EQ(install(""), 0u);

    EXPECT_TRUE(isBuiltDll(plugins + "\\gen_zemro.dll")) << plugins + "\\gen_zemro.dll";
    EXPECT_EQ(namesOf(snapshotOf(player)),
              "Plugins\\ Plugins\\gen_zemro-uninstall.exe Plugins\\gen_zemro.dll winamp.exe ");
    // One version in the file name, the DLL and the entry.
    EXPECT_EQ(fileVersionOf(plugins + "\\gen_zemro.dll"), ZEMRO_RELEASE_TEXT);
    Values entry = entryOf(plugins);
    const std::string uninstaller = plugins + "\\gen_zemro-uninstall.exe";
    EXPECT_EQ(entry["DisplayVersion"], ZEMRO_RELEASE_TEXT);
    EXPECT_EQ(entry["DisplayName"], "Gen_Zemro " ZEMRO_RELEASE_TEXT " (Winamp plug-in, " + player + ")");
    EXPECT_EQ(entry["Publisher"], "Martin and the gen_zemro contributors");
    EXPECT_EQ(entry["DisplayIcon"], uninstaller);
    const size_t bytes = installedBytes();
    EXPECT_GE(std::stoul(entry["EstimatedSize"]), bytes / 1024) << bytes;
    EXPECT_LE(std::stoul(entry["EstimatedSize"]), (bytes + 1023) / 1024) << bytes;
    EXPECT_EQ(entry["UninstallString"], "\"" + uninstaller + "\"");
    EXPECT_EQ(entry["QuietUninstallString"], "\"" + uninstaller + "\" /S _?=" + plugins);
    EXPECT_EQ(entry["InstallLocation"], plugins);
    EXPECT_EQ(entriesIn(work).size(), 1u);

    // The player, started from its folder, finds the plug-in in Plugins.
    const std::string playlist = "#EXTM3U\r\n"
                                 "#EXTINF:300,Long\r\nC:\\music\\long.mp3\r\n"
                                 "#EXTINF:-1,Stream\r\nhttp://radio.example/stream\r\n"
                                 "#EXTINF:95,Short\r\nC:\\music\\short.mp3\r\n"
                                 "C:\\music\\unscanned.mp3\r\n"
                                 "#EXTINF:95,Short too\r\nC:\\music\\short2.mp3\r\n";
    ASSERT_TRUE(writeFileBytes(work + "\\in.m3u", playlist));
    DWORD status = (DWORD)-1;
    std::string output;
    ASSERT_TRUE(runProgram("\"" + player + "\\winamp.exe\" --timeout-ms 30000 --auto-sort --dump-before \"" + work +
                               "\\before.m3u\" --dump \"" + work + "\\after.m3u\" \"" + work + "\\in.m3u\"",
                           player, &status, &output));
    EXPECT_EQ(status, 0u) << output;
    std::string before = readFileBytes(work + "\\before.m3u");
    EXPECT_EQ(entriesOf(before).size(), 5u) << before;
    EXPECT_EQ(readFileBytes(work + "\\after.m3u"), sortedByLength(before)) << output;
}

// The first folder that holds winamp.exe: the one the player's entry names
// (HKLM, then HKCU), written as players and users write it; then Program
// Files, the 32-bit one first.
TEST_F(InstallerTest, FindsThePlayersFolder)
{
    const std::string old = work + "\\Old Winamp", x86 = work + "\\Program Files (x86)",
                      wide = work + "\\Program Files 64", usual = programFiles + "\\Winamp";
    // The player's folder, from the drive on, with %SystemDrive% for its drive.
    ASSERT_EQ(player.substr(1, 1), ":");
    const std::string expandable = "%SystemDrive%" + player.substr(2);
    const std::string forward = [&] {
        std::string text = player;
        std::replace(text.begin(), text.end(), '\\', '/');
        return text;
    }();

    const struct {
        const char *what;
        HKEY root; // the entry's, when entry is not ""
        DWORD type;
        std::string entry;
        std::string x86, wide; // %ProgramFiles(x86)%, %ProgramW6432%: "" for not set
        std::string folder;    // where the player is, and so the install
    } cases[] = {
        {"quoted", HKEY_LOCAL_MACHINE, REG_SZ, "\"" + player + "\\UninstWA.exe\"", "", "", player},
        {"quoted, with arguments", HKEY_LOCAL_MACHINE, REG_SZ, "\"" + player + "\\UninstWA.exe\" /S", "", "", player},
        {"not quoted", HKEY_LOCAL_MACHINE, REG_SZ, player + "\\UninstWA.exe", "", "", player},
        {"not quoted, with arguments", HKEY_LOCAL_MACHINE, REG_SZ, player + "\\UninstWA.exe /S", "", "", player},
        {"forward slashes", HKEY_LOCAL_MACHINE, REG_SZ, "\"" + forward + "/UninstWA.exe\"", "", "", player},
        {"mixed slashes", HKEY_LOCAL_MACHINE, REG_SZ, player + "/UninstWA.exe", "", "", player},
        {"the folder with a trailing backslash", HKEY_LOCAL_MACHINE, REG_SZ, "\"" + player + "\\\\UninstWA.exe\"", "",
         "", player},
        {"a leading space", HKEY_LOCAL_MACHINE, REG_SZ, " \"" + player + "\\UninstWA.exe\"", "", "", player},
        {"an expandable string", HKEY_LOCAL_MACHINE, REG_EXPAND_SZ, "\"" + expandable + "\\UninstWA.exe\"", "", "",
         player},
        {"only the user's", HKEY_CURRENT_USER, REG_SZ, "\"" + player + "\\UninstWA.exe\"", "", "", player},
        {"an old folder, the player in Program Files", HKEY_LOCAL_MACHINE, REG_SZ, "\"" + old + "\\UninstWA.exe\"", "",
         "", usual},
        {"no entry", nullptr, REG_SZ, "", "", "", usual},
        {"no entry, 64-bit Windows", nullptr, REG_SZ, "", x86, wide, x86 + "\\Winamp"},
        {"no entry, the player in the 64-bit Program Files", nullptr, REG_SZ, "", x86, wide, wide + "\\Winamp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CreateDirectoryA(old.c_str(), NULL);
        CreateDirectoryA(x86.c_str(), NULL);
        CreateDirectoryA(wide.c_str(), NULL);
        makePlayerIn(c.folder);
        removePlayerEntries();
        if (c.root)
            setUninstallString(c.root, k_32, k_playerKey, c.type, c.entry);
        SetEnvironmentVariableA("ProgramFiles(x86)", c.x86.empty() ? NULL : c.x86.c_str());
        SetEnvironmentVariableA("ProgramW6432", c.wide.empty() ? NULL : c.wide.c_str());

        EXPECT_EQ(install(""), 0u);
        EXPECT_TRUE(isBuiltDll(c.folder + "\\Plugins\\gen_zemro.dll")) << c.folder + "\\Plugins\\gen_zemro.dll";
        EXPECT_EQ(entryOf(c.folder + "\\Plugins")["InstallLocation"], c.folder + "\\Plugins");
        EXPECT_EQ(entriesIn(work).size(), 1u);

        removeEntriesIn(work);
        removeTree(c.folder);
        removeTree(old);
        removeTree(x86);
        removeTree(wide);
    }
}

// A /D= names the folder, quoted or not: the player's is never taken in its
// place, whether or not the folder named holds the player.
TEST_F(InstallerTest, InstallsOnlyWhereDNames)
{
    makePlayer();
    const std::string portable = work + "\\Portable Winamp";
    const struct {
        const char *what;
        std::string options;
        bool holdsPlayer;
    } cases[] = {
        {"not quoted", " /D=" + portable, true},
        {"quoted", " /D=\"" + portable + "\"", true},
        {"the whole option quoted", " \"/D=" + portable + "\"", true},
        {"not quoted, no player there", " /D=" + portable, false},
        {"quoted, no player there", " /D=\"" + portable + "\"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CreateDirectoryA(portable.c_str(), NULL);
        if (c.holdsPlayer)
            makePlayerIn(portable);
        const Snapshot before = snapshotOf(portable);

        EXPECT_EQ(installWith(c.options), c.holdsPlayer ? 0u : k_refused);
        EXPECT_EQ(namesOf(snapshotOf(player)), "winamp.exe ");
        if (c.holdsPlayer) {
            EXPECT_TRUE(isBuiltDll(portable + "\\Plugins\\gen_zemro.dll")) << portable + "\\Plugins\\gen_zemro.dll";
            EXPECT_EQ(entryOf(portable + "\\Plugins")["InstallLocation"], portable + "\\Plugins");
        } else {
            EXPECT_EQ(snapshotOf(portable), before) << namesOf(snapshotOf(portable));
        }
        EXPECT_EQ(entriesIn(work).size(), c.holdsPlayer ? 1u : 0u);

        removeEntriesIn(work);
        removeTree(portable);
    }
}

// Each copy of the player keeps an entry of its own, which names its folder:
// removing one copy's plug-in leaves the other's entry, files and all.
TEST_F(InstallerTest, TwoCopiesOfThePlayerKeepAnEntryEach)
{
    makePlayer();
    const std::string portable = work + "\\Portable Winamp", portablePlugins = portable + "\\Plugins";
    makePlayerIn(portable);
    ASSERT_EQ(install(""), 0u);
    ASSERT_EQ(install(portable), 0u);
    EXPECT_EQ(entriesIn(work).size(), 2u);
    EXPECT_EQ(entryOf(plugins)["DisplayName"], "Gen_Zemro " ZEMRO_RELEASE_TEXT " (Winamp plug-in, " + player + ")");
    EXPECT_EQ(entryOf(portablePlugins)["DisplayName"],
              "Gen_Zemro " ZEMRO_RELEASE_TEXT " (Winamp plug-in, " + portable + ")");
    const Values portableEntry = entryOf(portablePlugins);
    const Snapshot portableFiles = snapshotOf(portable);

    uninstall(plugins);
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ winamp.exe ");
    EXPECT_EQ(entryOf(plugins).count("(none)"), 1u);
    EXPECT_EQ(entryOf(portablePlugins), portableEntry);
    EXPECT_EQ(snapshotOf(portable), portableFiles);

    ASSERT_EQ(install(""), 0u);
    const Values playerEntry = entryOf(plugins);
    uninstall(portablePlugins);
    EXPECT_EQ(namesOf(snapshotOf(portable)), "Plugins\\ winamp.exe ");
    EXPECT_EQ(entryOf(plugins), playerEntry);
    EXPECT_EQ(entriesIn(work).size(), 1u);
}

// Over an older version, in its one shared entry: one entry afterwards.
TEST_F(InstallerTest, ReplacesAnOlderVersionAndUninstallsOnlyWhatItWrote)
{
    makePlayer();
    CreateDirectoryA(plugins.c_str(), NULL);
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_zemro.dll", "an older gen_zemro.dll"));
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_zemro-uninstall.exe", "an older uninstaller"));
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_other.dll", "another plug-in"));
    ASSERT_TRUE(writeFileBytes(player + "\\winamp.m3u", "#EXTM3U\r\n"));
    HKEY shared;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, k_sharedKey, 0, NULL, 0, KEY_WRITE, NULL, &shared, NULL),
              ERROR_SUCCESS);
    RegSetValueExA(shared, "InstallLocation", 0, REG_SZ, (const BYTE *)plugins.c_str(), (DWORD)plugins.size() + 1);
    RegCloseKey(shared);

    ASSERT_EQ(install(player), 0u);
    EXPECT_TRUE(isBuiltDll(plugins + "\\gen_zemro.dll")) << plugins + "\\gen_zemro.dll";
    EXPECT_EQ(entriesIn(work).size(), 1u);

    uninstall(plugins);
    Snapshot left = snapshotOf(player);
    EXPECT_EQ(namesOf(left), "Plugins\\ Plugins\\gen_other.dll winamp.exe winamp.m3u ");
    EXPECT_EQ(left["Plugins\\gen_other.dll"], "another plug-in");
    EXPECT_EQ(left["winamp.exe"], readFileBytes(besideExecutable("zemro_host.exe")));
    EXPECT_EQ(entriesIn(work).size(), 0u);
    Values playerEntry = registryValues(k_playerKey);
    EXPECT_EQ(playerEntry["UninstallString"], "\"" + player + "\\UninstWA.exe\"");
}

// A loaded DLL cannot be replaced: while the player runs, both refuse, and
// nothing changes, whether the plug-in is installed yet or not. The quiet
// uninstall's exit code is the uninstaller's own, which tools record.
TEST_F(InstallerTest, RefusesWhileThePlayerRuns)
{
    makePlayer();
    startPlayer();
    Snapshot before = snapshotOf(player);
    EXPECT_EQ(install(player), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(entriesIn(work).size(), 0u);
    stopPlayer();

    ASSERT_EQ(install(player), 0u);
    startPlayer();
    before = snapshotOf(player);
    const Values entry = entryOf(plugins);
    EXPECT_EQ(install(player), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(entryOf(plugins), entry);

    EXPECT_EQ(run(entry.at("QuietUninstallString")), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(entryOf(plugins), entry);
    stopPlayer();

    // Done when it returns: the DLL and the entry gone; the uninstaller
    // itself a moment later.
    EXPECT_EQ(run(entry.at("QuietUninstallString")), 0u);
    EXPECT_EQ(entriesIn(work).size(), 0u);
    EXPECT_FALSE(exists(plugins + "\\gen_zemro.dll"));
    EXPECT_TRUE(goesSoon(plugins + "\\gen_zemro-uninstall.exe"));
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ winamp.exe ");
}

// After the player's own uninstall took winamp.exe and the DLL, the entry
// and the uninstaller that is left still go, and nothing else.
TEST_F(InstallerTest, RemovesAnEntryWhoseDllIsGone)
{
    makePlayer();
    ASSERT_EQ(install(player), 0u);
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_other.dll", "another plug-in"));
    ASSERT_TRUE(DeleteFileA((player + "\\winamp.exe").c_str()));
    ASSERT_TRUE(DeleteFileA((plugins + "\\gen_zemro.dll").c_str()));

    quietUninstall(plugins);
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ Plugins\\gen_other.dll ");
    EXPECT_EQ(entriesIn(work).size(), 0u);
}

// An uninstaller that cannot be written: the DLL goes again, no entry names
// the missing file, and the run fails.
TEST_F(InstallerTest, UndoesTheInstallWhenTheUninstallerCannotBeWritten)
{
    makePlayer();
    // A folder where the uninstaller would go.
    CreateDirectoryA(plugins.c_str(), NULL);
    ASSERT_TRUE(CreateDirectoryA((plugins + "\\gen_zemro-uninstall.exe").c_str(), NULL));

    EXPECT_EQ(install(player), k_refused);
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ Plugins\\gen_zemro-uninstall.exe\\ winamp.exe ");
    EXPECT_EQ(entriesIn(work).size(), 0u);
}

// Started in place, the uninstaller works on the folder that _?= names: the
// one that holds the uninstaller. Given any other, it exits as a refusal and
// removes nothing, not even its entry, which is how the user finds the files
// again.
TEST_F(InstallerTest, UninstallsOnlyFromTheFolderThatHoldsItsFiles)
{
    makePlayer();
    ASSERT_EQ(install(player), 0u);
    const std::string inPlace = "\"" + plugins + "\\gen_zemro-uninstall.exe\" /S ";
    const std::string handCopy = work + "\\By Hand", uninstallerCopy = work + "\\Uninstaller Copy";
    CreateDirectoryA(handCopy.c_str(), NULL);
    ASSERT_TRUE(writeFileBytes(handCopy + "\\gen_zemro.dll", builtDll()));
    CreateDirectoryA(uninstallerCopy.c_str(), NULL);
    ASSERT_TRUE(CopyFileA((plugins + "\\gen_zemro-uninstall.exe").c_str(),
                          (uninstallerCopy + "\\gen_zemro-uninstall.exe").c_str(), FALSE));
    Snapshot before = snapshotOf(work);
    const Values entry = entryOf(plugins);

    const struct {
        const char *what;
        std::string argument;
    } wrong[] = {
        // Quotes name no folder: they stay part of the name.
        {"its own folder, quoted", "_?=\"" + plugins + "\""},
        {"the player's folder", "_?=" + player},
        {"a folder with a gen_zemro.dll only", "_?=" + handCopy},
        {"no such folder", "_?=" + work + "\\Missing"},
    };
    for (const auto &c : wrong) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(inPlace + c.argument), k_refused);
        EXPECT_EQ(snapshotOf(work), before) << namesOf(snapshotOf(work));
        EXPECT_EQ(entryOf(plugins), entry);
    }

    // A folder with an uninstaller but no DLL is one whose DLL has gone:
    // the uninstaller goes too, and nothing else, this folder's entry
    // included.
    EXPECT_EQ(run(inPlace + "_?=" + uninstallerCopy), 0u);
    before.erase("Uninstaller Copy\\gen_zemro-uninstall.exe");
    EXPECT_EQ(snapshotOf(work), before) << namesOf(snapshotOf(work));
    EXPECT_EQ(entryOf(plugins), entry);

    EXPECT_EQ(run(inPlace + "_?=" + plugins), 0u);
    EXPECT_TRUE(goesSoon(plugins + "\\gen_zemro-uninstall.exe"));
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ winamp.exe ");
    EXPECT_EQ(entriesIn(work).size(), 0u);
    EXPECT_TRUE(isBuiltDll(handCopy + "\\gen_zemro.dll")) << handCopy + "\\gen_zemro.dll";
}

TEST_F(InstallerTest, RefusesAFolderWithoutThePlayer)
{
    makePlayer(); // registered, but the folder given is another
    const struct {
        const char *what;
        std::string folder;
        std::vector<std::string> files; // made before the run
    } cases[] = {
        {"no such folder", work + "\\Missing", {}},
        {"an empty folder", work + "\\Empty", {""}},
        {"a Plugins folder but no player", work + "\\NoPlayer", {"Plugins\\", "Plugins\\gen_other.dll"}},
        {"the player one level down", work + "\\Above", {"Winamp\\", "Winamp\\winamp.exe"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string &file : c.files) {
            CreateDirectoryA(c.folder.c_str(), NULL);
            if (file.empty())
                continue;
            if (file.back() == '\\')
                CreateDirectoryA((c.folder + "\\" + file).c_str(), NULL);
            else
                ASSERT_TRUE(writeFileBytes(c.folder + "\\" + file, "x"));
        }
        Snapshot before = snapshotOf(c.folder);
        EXPECT_EQ(install(c.folder), k_refused);
        EXPECT_EQ(snapshotOf(c.folder), before) << namesOf(snapshotOf(c.folder));
        EXPECT_EQ(entriesIn(work).size(), 0u);
    }
    EXPECT_EQ(namesOf(snapshotOf(player)), "winamp.exe ");
}

} // namespace
