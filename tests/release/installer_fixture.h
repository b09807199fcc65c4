// The release's installer and uninstaller, run silently as a user or a
// deployment tool would, on player folders made for each test: the
// stand-in host copied there as winamp.exe, and the player's uninstall
// entry naming that folder. The installer comes from scripts/release.sh
// (see CMakeLists.txt beside this).
#ifndef INSTALLER_FIXTURE_H
#define INSTALLER_FIXTURE_H

#include <gtest/gtest.h>

#include "test_files.h"
#include "version.h"

#include <windows.h>

#include <map>
#include <string>

const char k_uninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char k_playerKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp";
const char k_successorKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WACUP";
// Where 0.2 and earlier kept the one entry that every install shared.
const char k_sharedKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\gen_zemro";
const char k_playerClass[] = "Winamp v1.x";
const char k_setupName[] = "gen_zemro-" ZEMRO_RELEASE_TEXT "-setup.exe";
// An Abort in the script, which is how each refusal ends in silent mode.
const DWORD k_refused = 2;
const REGSAM k_32 = KEY_WOW64_32KEY, k_64 = KEY_WOW64_64KEY;

// Every file under a folder with its bytes, by path below the folder.
typedef std::map<std::string, std::string> Snapshot;
Snapshot snapshotOf(const std::string &folder);
std::string namesOf(const Snapshot &files);

// The values of a key under HKLM, DWORDs as numbers, or {"(none)": ""} when
// it is missing.
typedef std::map<std::string, std::string> Values;
Values registryValues(const std::string &key);
// The entries of the list of installed programs whose InstallLocation lies
// in folder, by key: the installer's, whatever it names its keys, and none
// that a reader's own installs in the prefix left.
std::map<std::string, Values> entriesIn(const std::string &folder);
// The one entry whose InstallLocation is the Plugins folder given, or
// {"(none)": ""}; a second one fails the test.
Values entryOf(const std::string &plugins);
// An entry as an earlier release left it, under the key's name given.
void writeEntry(const std::string &keyName, const Values &values);
void removeEntriesIn(const std::string &folder);

void setUninstallString(HKEY root, REGSAM view, const char *key, DWORD type, const std::string &uninstallString);
void removePlayerEntries();

bool has64BitView();
bool exists(const std::string &path);
// An uninstaller started in place cannot delete itself while it runs: a copy
// of it does, once it has ended.
bool goesSoon(const std::string &path);
std::string fileVersionOf(const std::string &path);

class InstallerTest : public ::testing::Test {
protected:
    std::string work;   // everything of this test
    std::string player; // the player's folder, with a space as in Program Files
    std::string plugins;
    std::string programFiles; // what %ProgramFiles% names for the installer

    void SetUp() override;
    void TearDown() override;

    // A folder that holds the player: the host as winamp.exe.
    void makePlayerIn(const std::string &folder);
    // The player's folder and its uninstall entry.
    void makePlayer();
    // A folder that holds the successor: a wacup.exe of 32 or 64 bits.
    void makeSuccessorIn(const std::string &folder, int bits);

    // The program's exit code; one that has not ended after two minutes (a
    // window waits for an answer) fails the test and is ended. When hold
    // names a file, *held gets a handle to it, opened once the program has
    // started and before it runs, as a scanner holds a file: read, without
    // leave to delete it.
    DWORD run(const std::string &commandLine, const std::string &hold = "", HANDLE *held = nullptr);
    // Silent install with the options given, /D= among them.
    DWORD installWith(const std::string &options);
    // Silent install; /D= names the folder unless it is empty.
    DWORD install(const std::string &folder);
    // The same with the previous release's installer (see CMakeLists.txt):
    // false when it was not built.
    bool havePrevious();
    DWORD installPrevious(const std::string &folder);
    // The entry's UninstallString, with /S, as the system's list starts it.
    // The uninstaller goes on from a copy of itself, so wait for its files
    // to go.
    void uninstall(const std::string &pluginsFolder);
    // The entry's QuietUninstallString, as a deployment tool runs it: done
    // when it returns, but for the uninstaller's own file, which goes a
    // moment later.
    void quietUninstall(const std::string &pluginsFolder);

    PROCESS_INFORMATION playerProcess = {};
    // The host from the player's folder, as the player: it loads the
    // plug-ins of its Plugins folder and shows its main window.
    void startPlayer();
    void stopPlayer();

    std::string builtDll();
    // Compared, not printed: a DLL's bytes make no message.
    bool isBuiltDll(const std::string &path);
    // Both files' bytes, which the entry's EstimatedSize gives in KB.
    size_t installedBytes();
};

#endif
