// What the host's test plug-in saw of the host, for the tests to inspect.
#ifndef TEST_PLUGIN_H
#define TEST_PLUGIN_H

#include <windows.h>

static const char k_testPluginDescription[] = "Host test plug-in";
// The text of the message box the plug-in shows for an empty playlist.
static const char k_testPluginEmptyText[] = "The playlist is empty";

struct TestPluginRecord {
    HINSTANCE ownModule;     // from the load entry
    HWND parentAtInit;       // the descriptor's handles as init found them
    HINSTANCE instanceAtInit;
    int initCalls;
    int configCalls;
    int quitCalls;
    int presses;
    int lastCount;           // the host's answer to the list length request
    LRESULT lastExportAnswer; // and to the export request
    char reloadedFrom[MAX_PATH]; // the file the last press enqueued
};

typedef TestPluginRecord *(*TestPluginRecordProc)();

#endif
