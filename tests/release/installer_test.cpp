// The release's installer and uninstaller, run silently as a user would, on
// a player folder made for each test: the stand-in host copied there as
// winamp.exe, and the player's uninstall entry naming that folder. The
// installer comes from scripts/release.sh (see CMakeLists.txt beside this).
#include <gtest/gtest.h>

#include "playlist_check.h"
#include "test_files.h"
#include "version.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const char k_playerKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp";
const char k_ownKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\gen_zemro";
const char k_playerClass[] = "Winamp v1.x";
const char k_setupName[] = "gen_zemro-" ZEMRO_VERSION_TEXT "-setup.exe";
// An Abort in the script, which is how each refusal ends in silent mode.
const DWORD k_refused = 2;

// Every file under a folder with its bytes, by path below the folder.
typedef std::map<std::string, std::string> Snapshot;

void collect(const std::string &folder, const std::string &below, Snapshot *files)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*files)[below + name + "\\"] = "";
            collect(folder + "\\" + name, below + name + "\\", files);
        } else {
            (*files)[below + name] = readFileBytes(folder + "\\" + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

Snapshot snapshotOf(const std::string &folder)
{
    Snapshot files;
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        files["(no folder)"] = "";
    collect(folder, "", &files);
    return files;
}

std::string namesOf(const Snapshot &files)
{
    std::string names;
    for (const auto &file : files)
        names += file.first + " ";
    return names;
}

// The string values of a key under HKLM, or {"(none)": ""} when it is missing.
std::map<std::string, std::string> registryValues(const char *key)
{
    std::map<std::string, std::string> values;
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        values["(none)"] = "";
        return values;
    }
    for (DWORD i = 0;; i++) {
        char name[256], data[1024];
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type;
        if (RegEnumValueA(opened, i, name, &nameSize, NULL, &type, (BYTE *)data, &dataSize) != ERROR_SUCCESS)
            break;
        data[dataSize] = '\0';
        values[name] = type == REG_SZ ? std::string(data) : "(" + std::to_string(type) + ")";
    }
    RegCloseKey(opened);
    return values;
}

void setPlayerEntry(const std::string &uninstallString)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, k_playerKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "UninstallString", 0, REG_SZ, (const BYTE *)uninstallString.c_str(),
                             (DWORD)uninstallString.size() + 1),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void removeKey(const char *key)
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, key); /* answer not used: it may not be there */
}

std::string fileVersionOf(const std::string &path)
{
    DWORD ignored;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> data(size + 1);
    char *value = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\StringFileInfo\\080904E4\\FileVersion", (void **)&value, &length))
        return "(none)";
    return value;
}

class InstallerTest : public ::testing::Test {
protected:
    std::string work;   // everything of this test
    std::string player; // the player's folder, with a space as in Program Files
    std::string plugins;

    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        work = tempPath("release_" + name);
        removeTree(work);
        ASSERT_TRUE(CreateDirectoryA(work.c_str(), NULL)) << work;
        player = work + "\\Player Folder";
        plugins = player + "\\Plugins";
        removeKey(k_ownKey);
        removeKey(k_playerKey);
        ASSERT_EQ(FindWindowA(k_playerClass, NULL), (HWND)NULL) << "a player is running already";
        // Wine starts its desktop process (explorer.exe /desktop) when a
        // program first needs it, and it lives until the server stops. When
        // that happened during the first installer run below, the run's
        // output pipe never ended; started here, it holds nothing of theirs.
        GetDesktopWindow(); /* answer not used */
    }

    void TearDown() override
    {
        stopPlayer();
        removeKey(k_ownKey);
        removeKey(k_playerKey);
        removeTree(work);
    }

    // The player's folder: the host as winamp.exe and its uninstall entry.
    void makePlayer()
    {
        CreateDirectoryA(player.c_str(), NULL);
        ASSERT_TRUE(CopyFileA(besideExecutable("zemro_host.exe").c_str(), (player + "\\winamp.exe").c_str(), FALSE));
        setPlayerEntry("\"" + player + "\\UninstWA.exe\"");
    }

    DWORD run(const std::string &commandLine)
    {
        DWORD status = (DWORD)-1;
        std::string output;
        EXPECT_TRUE(runProgram(commandLine, work, &status, &output)) << commandLine;
        return status;
    }

    // Silent install; /D= names the folder unless it is empty.
    DWORD install(const std::string &folder)
    {
        std::string setup = besideExecutable("a\\dist\\") + k_setupName;
        return run("\"" + setup + "\" /S" + (folder.empty() ? "" : " /D=" + folder));
    }

    // The entry's UninstallString, with /S, as the system's list starts it.
    // The uninstaller goes on from a copy of itself, so wait for its files
    // to go.
    void uninstall()
    {
        std::map<std::string, std::string> entry = registryValues(k_ownKey);
        ASSERT_FALSE(entry["UninstallString"].empty());
        EXPECT_EQ(run(entry["UninstallString"] + " /S"), 0u);
        for (int i = 0; i < 300 && (registryValues(k_ownKey).count("(none)") == 0 ||
                                    GetFileAttributesA((plugins + "\\gen_zemro-uninstall.exe").c_str()) !=
                                        INVALID_FILE_ATTRIBUTES);
             i++)
            Sleep(100);
    }

    PROCESS_INFORMATION playerProcess = {};

    // The host from the player's folder, as the player: it loads the
    // plug-ins of its Plugins folder and shows its main window.
    void startPlayer()
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string line = "\"" + player + "\\winamp.exe\" --timeout-ms 60000";
        std::vector<char> mutableLine(line.begin(), line.end());
        mutableLine.push_back('\0');
        ASSERT_TRUE(CreateProcessA(NULL, mutableLine.data(), NULL, NULL, FALSE, 0, NULL, player.c_str(), &startup,
                                   &playerProcess));
        for (int i = 0; i < 200 && !FindWindowA(k_playerClass, NULL); i++)
            Sleep(50);
        ASSERT_NE(FindWindowA(k_playerClass, NULL), (HWND)NULL) << "the player's window did not appear";
    }

    void stopPlayer()
    {
        if (!playerProcess.hProcess)
            return;
        HWND window = FindWindowA(k_playerClass, NULL);
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(playerProcess.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(playerProcess.hProcess, 1);
        CloseHandle(playerProcess.hProcess);
        CloseHandle(playerProcess.hThread);
        playerProcess = {};
    }

    std::string builtDll()
    {
        return readFileBytes(besideExecutable("a\\release\\build\\plugin\\gen_zemro.dll"));
    }
};

TEST_F(InstallerTest, InstallsIntoTheRegisteredPlayerWhichThenSortsWithIt)
{
    makePlayer();
    ASSERT_EQ(install(""), 0u);

    EXPECT_EQ(readFileBytes(plugins + "\\gen_zemro.dll"), builtDll());
    EXPECT_EQ(namesOf(snapshotOf(player)),
              "Plugins\\ Plugins\\gen_zemro-uninstall.exe Plugins\\gen_zemro.dll winamp.exe ");
    // One version in the file name, the DLL and the entry.
    EXPECT_EQ(fileVersionOf(plugins + "\\gen_zemro.dll"), ZEMRO_VERSION_TEXT);
    std::map<std::string, std::string> entry = registryValues(k_ownKey);
    EXPECT_EQ(entry["DisplayVersion"], ZEMRO_VERSION_TEXT);
    EXPECT_EQ(entry["DisplayName"], "Gen_Zemro " ZEMRO_VERSION_TEXT " (Winamp plug-in)");
    EXPECT_EQ(entry["UninstallString"], "\"" + plugins + "\\gen_zemro-uninstall.exe\"");
    EXPECT_EQ(entry["InstallLocation"], plugins);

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

// The player's folder is the folder of the file its uninstall entry names,
// quoted or not; without an entry, Program Files\Winamp.
TEST_F(InstallerTest, FindsThePlayersFolder)
{
    char programFiles[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableA("ProgramFiles", programFiles, MAX_PATH), 0u);
    const std::string usual = std::string(programFiles) + "\\Winamp";
    ASSERT_EQ(GetFileAttributesA(usual.c_str()), INVALID_FILE_ATTRIBUTES) << usual << " is there already";

    const struct {
        const char *what;
        std::string entry; // "" for none
        std::string folder;
    } cases[] = {
        {"quoted", "\"" + player + "\\UninstWA.exe\"", player},
        {"quoted, with arguments", "\"" + player + "\\UninstWA.exe\" /S", player},
        {"not quoted", player + "\\UninstWA.exe", player},
        {"no entry", "", usual},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CreateDirectoryA(c.folder.c_str(), NULL);
        ASSERT_TRUE(CopyFileA(besideExecutable("zemro_host.exe").c_str(), (c.folder + "\\winamp.exe").c_str(), FALSE));
        removeKey(k_playerKey);
        if (!c.entry.empty())
            setPlayerEntry(c.entry);

        EXPECT_EQ(install(""), 0u);
        EXPECT_EQ(readFileBytes(c.folder + "\\Plugins\\gen_zemro.dll"), builtDll());
        EXPECT_EQ(registryValues(k_ownKey)["InstallLocation"], c.folder + "\\Plugins");

        removeTree(c.folder);
        removeKey(k_ownKey);
    }
}

TEST_F(InstallerTest, ReplacesAnOlderVersionAndUninstallsOnlyWhatItWrote)
{
    makePlayer();
    CreateDirectoryA(plugins.c_str(), NULL);
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_zemro.dll", "an older gen_zemro.dll"));
    ASSERT_TRUE(writeFileBytes(plugins + "\\gen_other.dll", "another plug-in"));
    ASSERT_TRUE(writeFileBytes(player + "\\winamp.m3u", "#EXTM3U\r\n"));

    ASSERT_EQ(install(player), 0u);
    EXPECT_EQ(readFileBytes(plugins + "\\gen_zemro.dll"), builtDll());

    uninstall();
    Snapshot left = snapshotOf(player);
    EXPECT_EQ(namesOf(left), "Plugins\\ Plugins\\gen_other.dll winamp.exe winamp.m3u ");
    EXPECT_EQ(left["Plugins\\gen_other.dll"], "another plug-in");
    EXPECT_EQ(left["winamp.exe"], readFileBytes(besideExecutable("zemro_host.exe")));
    EXPECT_EQ(registryValues(k_ownKey).count("(none)"), 1u);
    EXPECT_EQ(registryValues(k_playerKey)["UninstallString"], "\"" + player + "\\UninstWA.exe\"");
}

// A loaded DLL cannot be replaced: while the player runs, both refuse, and
// nothing changes, whether the plug-in is installed yet or not.
TEST_F(InstallerTest, RefusesWhileThePlayerRuns)
{
    makePlayer();
    startPlayer();
    Snapshot before = snapshotOf(player);
    EXPECT_EQ(install(player), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(registryValues(k_ownKey).count("(none)"), 1u);
    stopPlayer();

    ASSERT_EQ(install(player), 0u);
    startPlayer();
    before = snapshotOf(player);
    std::map<std::string, std::string> entry = registryValues(k_ownKey);
    EXPECT_EQ(install(player), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(registryValues(k_ownKey), entry);

    // Started in place (_?=), the uninstaller's own exit code comes back;
    // started otherwise it would go on from a copy and its starter would
    // end at once.
    EXPECT_EQ(run("\"" + plugins + "\\gen_zemro-uninstall.exe\" /S _?=" + plugins), k_refused);
    EXPECT_EQ(snapshotOf(player), before);
    EXPECT_EQ(registryValues(k_ownKey), entry);
}

// Started in place, the uninstaller works on the folder that _?= names. Only
// the folder that holds both of its files is its own; given any other, it
// exits as a refusal and removes nothing, not even its entry, which is how
// the user finds the files again.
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
    const Snapshot before = snapshotOf(work);
    const std::map<std::string, std::string> entry = registryValues(k_ownKey);

    const struct {
        const char *what;
        std::string argument;
    } wrong[] = {
        // Quotes name no folder: they stay part of the name.
        {"its own folder, quoted", "_?=\"" + plugins + "\""},
        {"the player's folder", "_?=" + player},
        {"a folder with a gen_zemro.dll only", "_?=" + handCopy},
        {"a folder with a copy of the uninstaller only", "_?=" + uninstallerCopy},
        {"no such folder", "_?=" + work + "\\Missing"},
    };
    for (const auto &c : wrong) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(inPlace + c.argument), k_refused);
        EXPECT_EQ(snapshotOf(work), before) << namesOf(snapshotOf(work));
        EXPECT_EQ(registryValues(k_ownKey), entry);
    }

    // Its own folder: the DLL and the entry go. The uninstaller itself is
    // running from there and so stays; started from the entry it goes on
    // from a copy and removes itself too
    // (ReplacesAnOlderVersionAndUninstallsOnlyWhatItWrote).
    EXPECT_EQ(run(inPlace + "_?=" + plugins), 0u);
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ Plugins\\gen_zemro-uninstall.exe winamp.exe ");
    EXPECT_EQ(registryValues(k_ownKey).count("(none)"), 1u);
    EXPECT_EQ(readFileBytes(handCopy + "\\gen_zemro.dll"), builtDll());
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
        EXPECT_EQ(registryValues(k_ownKey).count("(none)"), 1u);
    }
    EXPECT_EQ(namesOf(snapshotOf(player)), "winamp.exe ");
}

} // namespace
