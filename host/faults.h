// Faults a test can inject into the host's side of the requests; none by
// default. The player's normal behaviour lives elsewhere (export.cpp,
// host_window.cpp), which asks here what a fault changes.
#ifndef HOST_FAULTS_H
#define HOST_FAULTS_H

#include <windows.h>
#include "export_files.h"
#include "fault_settings.h"
#include "playlist.h"

// The faults from here on (settings all zero for none), and none from here
// on. Each lets go of the files the faults held.
void startFaults(const FaultSettings *settings);
void stopFaults();

// Once the starting list is loaded: what a fault finds in the export's
// folder before any export (an earlier export's winamp.m3u8).
void prepareFaultAtStart(const HostPlaylist *list);

// The fault of a command-line name ("no-file", "locked", ...); false for
// a name that is none.
bool exportFaultNamed(const char *name, ExportFault *fault);

// The editor fault of a command-line name ("silent", "none"); false for a
// name that is none.
bool editorFaultNamed(const char *name, EditorFault *fault);

EditorFault editorFault();

// The player's own answer to a request, or the fault's override of it
// when one is given.
LRESULT overriddenVersion(LRESULT own);
LRESULT overriddenListLength(LRESULT own);
LRESULT overriddenCurrent(LRESULT own);

// An enqueue loads nothing.
bool loadFails();

// An enqueue handles the window messages waiting, input included, once the
// file's entries are in the list, as a player that shows its list while it
// loads: inside the plug-in's request.
bool pumpsDuringLoad();

// Before an export: files the last one holds open are let go (those held
// for a time by another program keep their time).
void letGoOfHeldFiles();

// The line ends the fault gives the export's files.
void faultForm(FileForm *form);

// Writes (or does not write) the files the fault's way. False when the
// fault leaves the writing to the export.
bool writeWithFault(const ExportFile *files, int count);

// Once the files are written: holds them open, marks them read-only or
// fills their disk, as the fault has it.
void finishFault(const ExportFile *files, int count);

#endif
