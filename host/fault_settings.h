// The faults that a test can set the player's model to show, as switches:
// what the stand-in host acts on (faults.h), and the switches of the same
// faults that the tests' in-process host acts on, written once here.
#ifndef HOST_FAULT_SETTINGS_H
#define HOST_FAULT_SETTINGS_H

#include <windows.h>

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

#endif
