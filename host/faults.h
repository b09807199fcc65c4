// Faults a test can inject into the host's side of the requests; none by
// default. The player's normal behaviour lives elsewhere (export.cpp,
// host_window.cpp), which asks here what a fault changes.
#ifndef HOST_FAULTS_H
#define HOST_FAULTS_H

#include <windows.h>
#include "export_files.h"
#include "playlist.h"

// Each applies to every file the export writes (both of the Unicode
// player's), except the two about winamp.m3u8 alone.
enum ExportFault {
    k_exportNormal,
    k_exportNoFile,          // leaves no file behind
    k_exportFolder,          // leaves a folder of the file's name
    k_exportLocked,          // writes it, then holds it open sharing nothing
    k_exportReadOnly,        // writes it and marks it read-only
    k_exportNoWriteSharing,  // writes it, then holds it open sharing reading only
    k_exportDiskFull,        // writes it with LF line ends, then fills its disk
    k_exportStale,           // writes it, then sets its time an hour back
    k_exportStaleM3u8,       // winamp.m3u fresh, winamp.m3u8 an hour old with other entries from the start
    k_exportM3u8Held,        // as k_exportStaleM3u8, the old winamp.m3u8 held so the export cannot write it
    k_exportM3uOnly,         // writes winamp.m3u alone; a winamp.m3u8 there stays as it was
    k_exportUnwritten,       // writes nothing at all, and says nothing: the files there stay as they were
    k_exportCutShort,        // its disk fills while it is written, halfway
    k_exportNoLastLineEnd,   // writes it without its last line end
};

// What the playlist editor (playlist_editor.h) does instead of answering.
enum EditorFault {
    k_editorNormal,
    k_editorSilent, // answers 0 to what it is asked and fills nothing, as a window that does not know it
    k_editorNone,   // is not there: the request for the editor's window answers 0
};

// An answer given instead of the player's own, when given.
struct AnswerOverride {
    int given;
    LRESULT value;
};

// The files of an export are held this long by another program: for good.
static const int k_holdForever = -1;

struct FaultSettings {
    AnswerOverride version;    // to the version request
    AnswerOverride listLength; // to the list length request
    AnswerOverride current;    // to the export request
    ExportFault exportFault;
    EditorFault editorFault;
    int loadFails;             // an enqueue loads nothing
    int pumpsDuringLoad;       // an enqueue handles the messages waiting once it has loaded
    int holdExportMs;          // after each export another program holds its files
                               // this long (0: not at all; k_holdForever)
};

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
