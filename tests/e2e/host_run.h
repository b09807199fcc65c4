// The real gen_zemro.dll inside the real stand-in host process: each test
// puts zemro_host.exe and the DLL into a folder of its own, lets the host
// sort a playlist once and compares the host's playlist before and after.
#ifndef E2E_HOST_RUN_H
#define E2E_HOST_RUN_H

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "playlist_check.h"

struct HostRun {
    DWORD status;
    std::string output; // standard output and error together
    std::string before; // the host's playlist once loaded, in its export form
    std::string after;  // and at its exit
};

// Where two exports part, entry by entry, or "" when they are equal.
std::string firstDifference(const std::string &expected, const std::string &actual);

// The "message box: <caption>: <text>" lines of a run's output.
std::vector<std::string> messageBoxesOf(const std::string &output);

class HostRunTest : public ::testing::Test {
protected:
    std::string work;       // inputs and dumps, always on the system's disk
    std::string hostFolder; // where the host runs and exports winamp.m3u
    std::string hostExe;
    std::string pluginOption; // "--plugin ..." when the DLL is not in Plugins

    void SetUp() override;
    void TearDown() override;

    // Puts the host, named exeName, into folder and gen_zemro.dll into its
    // Plugins folder, or beside the test's inputs when pluginInside is false.
    void placeHost(const std::string &folder, const std::string &exeName = "zemro_host.exe",
                   bool pluginInside = true);

    // Runs the host in its folder with these arguments after the player
    // generation, the timeout and the plug-in option; fills in the status and
    // the output.
    HostRun runHost(const std::string &arguments);

    // One press of the sort button on playlist, with the host's extra options.
    HostRun sort(const std::string &playlist, const std::string &options = "");

    // The run stopped with this one message and left the playlist as it was.
    void expectKept(const HostRun &run, const std::string &message);
    // The run went through and left the playlist sorted.
    void expectSorted(const HostRun &run);
};

#endif
