// The installer tests' fixture and what its tests share.
#include "installer_fixture.h"

#include <algorithm>
#include <vector>

static void collect(const std::string &folder, const std::string &below, Snapshot *files)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        // The search also returns the folder itself and its parent; following them would recurse
        // without end.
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
    // The marker tells a missing folder from an empty one, whose snapshot has no entries. The call
    // to collect then finds nothing and returns.
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        files["(no folder)"] = "";
    collect(folder, "", &files);
    return files;
}

std::string namesOf(const Snapshot &files)
{
    std::string names;
    // A map iterates in key order, so equal sets of names give equal strings.
    for (const auto &file : files)
        names += file.first + " ";
    return names;
}

Values registryValues(const std::string &key)
{
    Values values;
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        values["(none)"] = "";
        return values;
    }
    for (DWORD i = 0;; i++) {
        char name[256], data[1024];
        // Both sizes are set anew in each round, as RegEnumValueA overwrites them with the lengths
        // it found. One byte of data is held back for the terminator written below, since registry
        // strings may be stored without one.
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type;
        if (RegEnumValueA(opened, i, name, &nameSize, NULL, &type, (BYTE *)data, &dataSize) != ERROR_SUCCESS)
            break;
        data[dataSize] = '\0';
        // Types other than REG_SZ and REG_DWORD keep only their number: a REG_EXPAND_SZ value
        // reads (2), whatever its text, so a test can tell it from a plain string.
        if (type == REG_SZ)
            values[name] = data;
        else if (type == REG_DWORD)
            values[name] = std::to_string(*(const DWORD *)data);
        else
            values[name] = "(" + std::to_string(type) + ")";
    }
    RegCloseKey(opened);
    return values;
}

static bool startsWithNoCase(const std::string &text, const std::string &start)
{
    // The length is checked first because CompareStringA is told to read start.size() characters
    // of both texts. Its answer 2 means equal; 0 would be a failure.
    return text.size() >= start.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(),
                                                         (int)start.size(), start.c_str(), (int)start.size()) == 2;
}

// The entries of the list of installed programs whose InstallLocation lies
// in folder, by key: the installer's, whatever it names its keys, and none
// that a reader's own installs in the prefix left.
std::map<std::string, Values> entriesIn(const std::string &folder)
{
    std::map<std::string, Values> entries;
    HKEY all;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, k_uninstallKeys, 0, KEY_READ, &all) != ERROR_SUCCESS)
        return entries;
    char name[256];
    for (DWORD i = 0; RegEnumKeyA(all, i, name, sizeof name) == ERROR_SUCCESS; i++) {
        std::string key = std::string(k_uninstallKeys) + "\\" + name;
        Values values = registryValues(key);
        // The added backslash keeps a sibling out: Player does not match Player2\Plugins. An entry
        // without InstallLocation reads as empty text and is passed over.
        if (startsWithNoCase(values["InstallLocation"], folder + "\\"))
            entries[key] = values;
    }
    RegCloseKey(all);
    return entries;
}

// The one entry whose InstallLocation is the Plugins folder given, or
// {"(none)": ""}; a second one fails the test.
Values entryOf(const std::string &plugins)
{
    Values found = {{"(none)", ""}};
    int count = 0;
    // entriesIn matches only what lies below a folder, so it is given the parent: for
    // C:\w\Player\Plugins it searches C:\w\Player. The comparison inside then drops entries for
    // other folders there.
    for (const auto &entry : entriesIn(plugins.substr(0, plugins.rfind('\\')))) {
        Values values = entry.second;
        if (lstrcmpiA(values["InstallLocation"].c_str(), plugins.c_str()) == 0) {
            found = values;
            count++;
        }
    }
    EXPECT_LE(count, 1) << "entries for " << plugins;
    return found;
}

void setUninstallString(HKEY root, REGSAM view, const char *keyName, DWORD type, const std::string &uninstallString)
{
    HKEY key;
    // view picks the 32-bit or 64-bit side of the registry, which matters under
    // HKEY_LOCAL_MACHINE. An existing key is opened and its other values stay.
    ASSERT_EQ(RegCreateKeyExA(root, keyName, 0, NULL, 0, KEY_WRITE | view, NULL, &key, NULL), ERROR_SUCCESS);
    // The size given for a registry string includes its terminating zero, hence the one added.
    EXPECT_EQ(RegSetValueExA(key, "UninstallString", 0, type, (const BYTE *)uninstallString.c_str(),
                             (DWORD)uninstallString.size() + 1),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void removePlayerEntries()
{
    /* answers not used: they may not be there */
    for (const char *key : {k_playerKey, k_successorKey}) {
        // Both views are cleared, as setUninstallString can write to either.
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key, k_32, 0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key, k_64, 0);
        RegDeleteKeyA(HKEY_CURRENT_USER, key);
    }
}

void writeEntry(const std::string &keyName, const Values &values)
{
    HKEY key;
    // No view flag is passed, so the entry lands in this process's default view, the one
    // registryValues and entriesIn read.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(k_uninstallKeys) + "\\" + keyName).c_str(), 0, NULL, 0,
                              KEY_WRITE, NULL, &key, NULL),
              ERROR_SUCCESS);
    for (const auto &value : values)
        RegSetValueExA(key, value.first.c_str(), 0, REG_SZ, (const BYTE *)value.second.c_str(),
                       (DWORD)value.second.size() + 1);
    RegCloseKey(key);
}

void removeEntriesIn(const std::string &folder)
{
    // entriesIn has built its map and closed its key before the first deletion, so removing keys
    // cannot shift the indexes of a running enumeration.
    for (const auto &entry : entriesIn(folder))
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, entry.first.c_str());
}

bool has64BitView()
{
    BOOL wow64 = FALSE;
    // True for a 32-bit process on 64-bit Windows. A failed call counts as no.
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

bool exists(const std::string &path)
{
    // Folders count as well as files.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool goesSoon(const std::string &path)
{
    // Up to 300 waits of 100 ms, about 30 seconds. The path is looked up once more afterwards, so
    // the last wait counts too.
    for (int i = 0; i < 300 && exists(path); i++)
        Sleep(100);
    return !exists(path);
}

std::string fileVersionOf(const std::string &path)
{
    DWORD ignored;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    // The extra byte keeps the buffer from being empty when there is no version resource and size
    // is 0.
    std::vector<char> data(size + 1);
    char *value = nullptr;
    UINT length = 0;
    // The order matters: nothing is read when size is 0, and value is set only by a successful
    // query. The block name is fixed, so a file that keeps its version under another language or
    // code page gives (none).
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\StringFileInfo\\080904E4\\FileVersion", (void **)&value, &length))
        return "(none)";
    return value;
}

// The folders the installer looks in when no entry names the player: each
// test gives them folders of its own, so that a player a reader set up by
// hand in the prefix's Program Files changes nothing here.
static const char *const k_programFilesVariables[] = {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"};

void InstallerTest::SetUp()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have a slash in their names, which would ask for a subfolder: Refuses/0
    // becomes Refuses_0.
    std::replace(name.begin(), name.end(), '/', '_');
    work = tempPath("release_" + name);
    // A run that was broken off may have left the folder behind, and CreateDirectoryA fails on one
    // that exists.
    removeTree(work);
    ASSERT_TRUE(CreateDirectoryA(work.c_str(), NULL)) << work;
    player = work + "\\Player Folder";
    plugins = player + "\\Plugins";
    programFiles = work + "\\Program Files";
    CreateDirectoryA(programFiles.c_str(), NULL);
    // These changes reach the installer because run passes no environment block, so the child
    // inherits this process's own.
    for (const char *variable : k_programFilesVariables)
        SetEnvironmentVariableA(variable, NULL);
    SetEnvironmentVariableA("ProgramFiles", programFiles.c_str());
    removePlayerEntries();
    // The player is found by window class alone. With another one open, startPlayer would take its
    // window for the new one and stopPlayer would close it.
    ASSERT_EQ(FindWindowA(k_playerClass, NULL), (HWND)NULL) << "a player is running already";
    // Wine starts its desktop process (explorer.exe /desktop) when a
    // program first needs it, and it lives until the server stops. When
    // that happened during the first installer run below, the run's
    // output pipe never ended; started here, it holds nothing of theirs.
    GetDesktopWindow(); /* answer not used */
}

void InstallerTest::TearDown()
{
    // The player goes first: Windows does not delete a program file that is running or a DLL that
    // is loaded, so removeTree would leave them behind.
    stopPlayer();
    removeEntriesIn(work);
    removePlayerEntries();
    removeTree(work);
}

void InstallerTest::makePlayerIn(const std::string &folder)
{
    // Creates just the last level, so the parent must exist. An existing folder is fine, as the
    // answer is not used.
    CreateDirectoryA(folder.c_str(), NULL);
    ASSERT_TRUE(CopyFileA(besideExecutable("zemro_host.exe").c_str(), (folder + "\\winamp.exe").c_str(), FALSE));
}

void InstallerTest::makePlayer()
{
    makePlayerIn(player);
    // The path is quoted because the player's folder has a space in it. No UninstWA.exe is made;
    // the entry merely names where it would be.
    setUninstallString(HKEY_LOCAL_MACHINE, k_32, k_playerKey, REG_SZ, "\"" + player + "\\UninstWA.exe\"");
}

void InstallerTest::makeSuccessorIn(const std::string &folder, int bits)
{
    CreateDirectoryA(folder.c_str(), NULL);
    const std::string built = besideExecutable(bits == 64 ? "wacup64.exe" : "wacup32.exe");
    ASSERT_TRUE(CopyFileA(built.c_str(), (folder + "\\wacup.exe").c_str(), FALSE)) << built;
}

// Started without this program's standard streams, so that no process the
// installer or the uninstaller leaves behind (the uninstaller's copy, which
// deletes it) holds a stream open and the run ends when its process does.
DWORD InstallerTest::run(const std::string &commandLine, const std::string &hold, HANDLE *held)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // CreateProcessA takes a writable command line, so it gets a copy of its own with a
    // terminating zero.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION process;
    // With a file to hold, the process starts suspended; otherwise it could get to that file
    // before the handle below is open.
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, hold.empty() ? 0 : CREATE_SUSPENDED, NULL, work.c_str(),
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start (error " << GetLastError() << ") " << commandLine;
        return (DWORD)-1;
    }
    // The handle stays open when this returns, and the caller closes it. It is not set when the
    // process could not be started.
    if (!hold.empty()) {
        *held = CreateFileA(hold.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_NE(*held, INVALID_HANDLE_VALUE) << hold;
        ResumeThread(process.hThread);
    }
    // Stays at this value after a timeout, so a caller that expects 0 or k_refused sees a mismatch
    // as well as the failure added below.
    DWORD status = (DWORD)-1;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &status);
    } else {
        ADD_FAILURE() << "still running after two minutes, ended: " << commandLine;
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return status;
}

DWORD InstallerTest::installWith(const std::string &options)
{
    // The options follow /S directly, so text that is not empty has to begin with a space.
    return run("\"" + besideExecutable("a\\dist\\") + k_setupName + "\" /S" + options);
}

DWORD InstallerTest::install(const std::string &folder)
{
    // The folder stands last and without quotes even when it has a space: the arguments then read
    // /S /D=C:\w\Player Folder.
    return installWith(folder.empty() ? "" : " /D=" + folder);
}

static std::string previousSetup()
{
    return besideExecutable("previous\\dist\\gen_zemro-0.2-setup.exe");
}

bool InstallerTest::havePrevious()
{
    return exists(previousSetup());
}

DWORD InstallerTest::installPrevious(const std::string &folder)
{
    return run("\"" + previousSetup() + "\" /S /D=" + folder);
}

void InstallerTest::uninstall(const std::string &pluginsFolder)
{
    // Read before the run, since the uninstaller removes the entry that holds the command.
    Values entry = entryOf(pluginsFolder);
    ASSERT_FALSE(entry["UninstallString"].empty());
    EXPECT_EQ(run(entry["UninstallString"] + " /S"), 0u);
    // Waits until both the entry and the uninstaller's file are gone, for about 30 seconds at
    // most. Running out of time is no failure here, so a test has to check the outcome itself.
    for (int i = 0; i < 300 && (entryOf(pluginsFolder).count("(none)") == 0 ||
                                exists(pluginsFolder + "\\gen_zemro-uninstall.exe"));
         i++)
        Sleep(100);
}

void InstallerTest::quietUninstall(const std::string &pluginsFolder)
{
    Values entry = entryOf(pluginsFolder);
    ASSERT_FALSE(entry["QuietUninstallString"].empty());
    // Nothing is added to the command: the entry's own text must already make the run silent, or
    // it would wait for an answer until run ends it.
    EXPECT_EQ(run(entry["QuietUninstallString"]), 0u);
    EXPECT_TRUE(goesSoon(pluginsFolder + "\\gen_zemro-uninstall.exe"));
}

void InstallerTest::startPlayer()
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string line = "\"" + player + "\\winamp.exe\" --timeout-ms 60000";
    std::vector<char> mutableLine(line.begin(), line.end());
    mutableLine.push_back('\0');
    ASSERT_TRUE(CreateProcessA(NULL, mutableLine.data(), NULL, NULL, FALSE, 0, NULL, player.c_str(), &startup,
                               &playerProcess));
    // Up to 200 waits of 50 ms, about ten seconds. The process handle alone would not do, as the
    // window appears some time after the start.
    for (int i = 0; i < 200 && !FindWindowA(k_playerClass, NULL); i++)
        Sleep(50);
    ASSERT_NE(FindWindowA(k_playerClass, NULL), (HWND)NULL) << "the player's window did not appear";
}

void InstallerTest::stopPlayer()
{
    // TearDown calls this for every test, including those that started no player.
    if (!playerProcess.hProcess)
        return;
    HWND window = FindWindowA(k_playerClass, NULL);
    // Posted, not sent, so a player that hangs cannot block the test. It gets ten seconds to close
    // by itself and is then ended.
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(playerProcess.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(playerProcess.hProcess, 1);
    CloseHandle(playerProcess.hProcess);
    CloseHandle(playerProcess.hThread);
    // Cleared so that a second call, such as TearDown's after a test stopped the player itself,
    // does not use closed handles.
    playerProcess = {};
}

std::string InstallerTest::builtDll()
{
    // Comes from below the same folder a as the installer that installWith runs.
    return readFileBytes(besideExecutable("a\\release\\build\\plugin\\gen_zemro.dll"));
}

bool InstallerTest::isBuiltDll(const std::string &path)
{
    return readFileBytes(path) == builtDll();
}

size_t InstallerTest::installedBytes()
{
    // The sum is in bytes, so a comparison with EstimatedSize has to convert it to KB first.
    return readFileBytes(plugins + "\\gen_zemro.dll").size() +
           readFileBytes(plugins + "\\gen_zemro-uninstall.exe").size();
}
