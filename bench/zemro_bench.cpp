// The whole sort run, timed inside the plug-in's own dialog with its visible
// progress bar, owned by a host window that answers the run's requests as
// the player does, against the floors of copying the same playlist line by
// line through the same C runtime and in one block through the system's
// calls. Prints one table of medians and whether each target holds.
// usage: zemro_bench [--check] [gen_zemro.dll]
//   --check  exit with 1 when a target is missed; without it the table is
//            all, and a missed target is only shown as MISSED
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "host_interface.h"
#include "reads_measure.h"
#include "recording_host.h"
#include "report.h"
#include "resource.h"
#include "run_measure.h"
#include "run_timing.h"
#include "test_files.h"


namespace {

const UINT k_startMessage = WM_APP + 1;

RecordingHost g_host;
std::vector<SizeFigures> g_results;
UnchangedFigures g_unchanged;
LongLocationFigures g_longLocations;
ReadsFigures g_reads;

// The dialog from the plug-in's resource script, built into this program;
// the runs start once it is up, as if the sort button had been pressed once
// per run.
INT_PTR CALLBACK benchDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        startMeasuring(&g_host, dialog);
        PostMessageA(dialog, k_startMessage, 0, 0);
        return TRUE;
    case k_startMessage:
        // The template leaves showing to the dialog manager, which would wait
        // for an empty queue; the bar must be on screen from the first run.
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
        pumpMessages();
        for (uint32_t count : k_sizes)
            g_results.push_back(measureSize(&g_host, dialog, count));
        g_unchanged = measureUnchangedList(&g_host, dialog, k_unchangedListSize);
        g_longLocations = measureLongLocations(&g_host, dialog, k_longLocationSize);
        g_reads = measureReads(&g_host, dialog);
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int main(int argc, char **argv)
{
    std::string dllPath = besideExecutable("..\\plugin\\gen_zemro.dll");
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--check") == 0)
            check = true;
        else
            dllPath = argv[i];
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The host's window belongs to this program, so winamp.m3u lives beside it.
    if (!openRecordingHost(&g_host, instance)) {
        fprintf(stderr, "the host window could not be made\n");
        return 1;
    }
    ShowWindow(g_host.window, SW_SHOW);

    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SORT), g_host.window, benchDialogProc, 0);
    closeRecordingHost(&g_host);
    DeleteFileA(g_host.playlistPath.c_str());
    if (g_results.size() != k_sizeCount) {
        fprintf(stderr, "the benchmark dialog did not run\n");
        return 1;
    }
    printTable(g_results);
    printUnchangedList(g_unchanged);
    printLongLocations(g_longLocations, g_results);
    printReads(g_reads);
    bool allHold = printTargets(g_results, g_unchanged, g_longLocations, g_reads, dllPath);
    return check && !allHold ? 1 : 0;
}
