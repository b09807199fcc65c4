// A window in the test's own process that answers the plug-in's requests
// with what the test sets and records them, and a recorder of the messages
// a progress bar is sent. One host is open at a time.
//
// It is no model of the player: what each generation answers, the limits
// of its loader and the faults it can show are the stand-in host's
// (host/generations.h, host/faults.h), tried through zemro_host itself; of
// those faults it takes the same switches (host/fault_settings.h). This
// host keeps only what a test inside the run's own process alone needs:
// each answer set on its own (a count or a pointer no player gives, the
// export's exact bytes and times), every request and bar message in the
// order it came, the time spent inside the reads' answers, and hooks that
// act while a request is being answered.
#ifndef RECORDING_HOST_H
#define RECORDING_HOST_H

#include <windows.h>

#include "fault_settings.h"

#include <string>
#include <utility>
#include <vector>

// A request as it reached the host: the message, its number (lParam of
// WM_WA_IPC, dwData of WM_COPYDATA) and what a WM_COPYDATA carried.
struct HostRequest {
    UINT message;
    LPARAM number;
    std::string data; // all cbData bytes
    WPARAM wParam;
};

// A request's message and number alone, to compare with the requests a run
// is expected to make.
typedef std::pair<UINT, LPARAM> RequestName;
extern const RequestName k_lengthRequest;
extern const RequestName k_versionRequest;
extern const RequestName k_exportRequest;
extern const RequestName k_clearRequest;
extern const RequestName k_enqueueRequest;
extern const RequestName k_setPositionRequest;
extern const RequestName k_wideFolderRequest; // the playlist folder in UTF-16, which this host does not know
extern const RequestName k_playlistFolderRequest;
extern const RequestName k_settingsFolderRequest;
extern const RequestName k_locationRequest;
std::vector<RequestName> namesOf(const std::vector<HostRequest> &requests);

// A read of a file (1291) as it reached the host, before the host filled
// anything: the record's name, quickCheck, length and title as the run set
// them.
struct ReadAsked {
    std::wstring name;
    int quickCheck;
    int length;
    std::wstring title;
    int titleChars;
};

struct FileRead {
    std::wstring location;
    int length;
    std::wstring title;
};

struct BarMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const BarMessage &o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

// The export fault of a host whose export writes its files or not.
inline ExportFault exportWrites(bool writes)
{
    return writes ? k_exportNormal : k_exportUnwritten;
}

struct RecordingHost {
    // Set before a run.
    LRESULT count = 0;    // the answer to the list length request, until a clear
    LRESULT version = 1;  // the answer to the version request: 1, a host that does not say
    LRESULT current = 0;  // the export's answer: the current entry's index
    // The stand-in host's fault switches, of which this host acts on three:
    // an export that writes nothing (k_exportUnwritten), an enqueue that loads
    // nothing (loadFails) and an editor that answers 0 and fills nothing
    // (k_editorSilent). None by default.
    FaultSettings faults = {};
    std::string exported; // the bytes the export writes
    // Players from 5.3 write a UTF-8 copy beside it, at every export.
    bool exportsUtf8 = false;
    std::string exportedUtf8;
    // A written file gets a last-write time this far in the past.
    int exportAgeSeconds = 0;
    // A file the export writes over keeps its last-write time, as on a disk
    // whose stamps are two seconds apart when the write falls within them.
    bool exportKeepsWriteTime = false;
    // The answers of a later player to the folder requests, which the export
    // then writes into; empty: answered 1, as an older player does.
    std::string playlistFolder;
    std::string settingsFolder;
    // Answered to the playlist folder request as it is, when not 0.
    LRESULT playlistFolderAnswer = 0;
    // A Unicode player's list, which it answers the location request from
    // (0 past its end); without it, the request is one it does not know.
    bool knowsLocations = false;
    std::vector<std::wstring> locations;
    // Pointers answered to the location request as they are, in place of
    // locations, when not empty: where the player's memory may no longer be.
    std::vector<LRESULT> locationPointers;
    // What the player's playlist editor shows of each entry (request 201 to
    // the window that IPC_GETWND names): its title and its length as the
    // editor writes it ("m:ss"; "" for none shown, which leaves the record's
    // field as it was). Without it the player knows no IPC_GETWND.
    bool showsEntries = false;
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    // A Unicode player's full read of a file (1291): what a read of each
    // file gives, its length and title; a location not among them reads as
    // a missing file, its name and -1. Without readsFiles the request is
    // one it does not know. Each read takes readMs, and readSeconds adds up
    // the time spent inside the reads' answers.
    bool readsFiles = false;
    std::vector<FileRead> reads; // in list order, as a run asks them
    size_t nextRead = 0;         // where the next read is looked for first
    DWORD readMs = 0;
    double readSeconds = 0;
    // False: the host keeps no lists, so that a benchmark's probes see the
    // run's own memory alone.
    bool records = true;
    // Called as a request arrives (answered false) and once it has been
    // answered (true), with the request's number.
    void (*onRequest)(RecordingHost *, LPARAM number, bool answered) = nullptr;
    void (*onBarMessage)(RecordingHost *, const BarMessage &) = nullptr;

    // Filled in by openRecordingHost, and the paths again by each export.
    HWND window = nullptr;
    HWND editor = nullptr;    // the playlist editor's window
    std::string folder;       // the folder of the window's module
    std::string playlistPath; // winamp.m3u where the export writes
    std::string utf8PlaylistPath; // winamp.m3u8 beside it

    // What happened.
    std::vector<HostRequest> requests;
    std::vector<ReadAsked> readsAsked;
    std::vector<BarMessage> barMessages;
    unsigned long reloadedEntries = 0; // in the file the last enqueue named
    // The list's length once it was cleared: what the enqueue loaded.
    bool cleared = false;
    unsigned long listLength = 0;
};

// Creates the host's window as belonging to module: the player exports
// beside its own executable, and the run looks for the file in the folder
// of the module that owns the host's window.
bool openRecordingHost(RecordingHost *host, HINSTANCE module);
void closeRecordingHost(RecordingHost *host);

// Records every PBM_ message bar is sent in the open host's barMessages,
// before the bar handles it.
void recordProgressBar(HWND bar);

#endif
