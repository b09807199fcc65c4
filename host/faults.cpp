// Each fault leaves the export's files the way a real system sometimes
// does: missing, in the way, locked by another program, read-only, on a
// full disk, left over from an earlier export, cut short; or makes the
// player answer what it should not, or load nothing.
#include "faults.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "folders.h"
#include "player.h"

static FaultSettings g_settings;

// The files the faults hold open until the next export; the process's end
// closes them too.
static const int k_maxHeld = 8;
static HANDLE g_held[k_maxHeld];
static int g_heldCount;

// How old a stale file is: an hour.
static const LONGLONG k_staleSeconds = 3600;

static const char k_staleLocationPrefix[] = "stale-";

void startFaults(const FaultSettings *settings)
{
    letGoOfHeldFiles();
    g_settings = *settings;
}

void stopFaults()
{
    letGoOfHeldFiles();
    memset(&g_settings, 0, sizeof g_settings);
}

bool exportFaultNamed(const char *name, ExportFault *fault)
{
    static const struct {
        const char *name;
        ExportFault fault;
    } k_faults[] = {{"no-file", k_exportNoFile},
                    {"folder", k_exportFolder},
                    {"locked", k_exportLocked},
                    {"read-only", k_exportReadOnly},
                    {"no-write-sharing", k_exportNoWriteSharing},
                    {"disk-full", k_exportDiskFull},
                    {"stale", k_exportStale},
                    {"stale-m3u8", k_exportStaleM3u8},
                    {"m3u8-held", k_exportM3u8Held},
                    {"m3u-only", k_exportM3uOnly},
                    {"unwritten", k_exportUnwritten},
                    {"cut-short", k_exportCutShort},
                    {"no-last-line-end", k_exportNoLastLineEnd}};
    for (size_t i = 0; i < sizeof k_faults / sizeof k_faults[0]; i++) {
        if (strcmp(name, k_faults[i].name) == 0) {
            *fault = k_faults[i].fault;
            return true;
        }
    }
    return false;
}

bool editorFaultNamed(const char *name, EditorFault *fault)
{
    static const struct {
        const char *name;
        EditorFault fault;
    } k_faults[] = {{"silent", k_editorSilent}, {"none", k_editorNone}};
    for (size_t i = 0; i < sizeof k_faults / sizeof k_faults[0]; i++) {
        if (strcmp(name, k_faults[i].name) == 0) {
            *fault = k_faults[i].fault;
            return true;
        }
    }
    return false;
}

EditorFault editorFault()
{
    return g_settings.editorFault;
}

static LRESULT overridden(const AnswerOverride *fault, LRESULT own)
{
    return fault->given ? fault->value : own;
}

LRESULT overriddenVersion(LRESULT own)
{
    return overridden(&g_settings.version, own);
}

LRESULT overriddenListLength(LRESULT own)
{
    return overridden(&g_settings.listLength, own);
}

LRESULT overriddenCurrent(LRESULT own)
{
    return overridden(&g_settings.current, own);
}

bool loadFails()
{
    return g_settings.loadFails != 0;
}

bool pumpsDuringLoad()
{
    return g_settings.pumpsDuringLoad != 0;
}

static void holdOpen(const wchar_t *path, DWORD sharing)
{
    if (g_heldCount == k_maxHeld)
        return;
    HANDLE file = CreateFileW(path, GENERIC_READ, sharing, NULL, OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE)
        g_held[g_heldCount++] = file;
}

void letGoOfHeldFiles()
{
    while (g_heldCount > 0)
        CloseHandle(g_held[--g_heldCount]);
}

void faultForm(FileForm *form)
{
    // LF alone makes the file smaller than the plug-in's CR LF rewrite, which
    // then outgrows the space the file held.
    form->lineFeedsOnly = g_settings.exportFault == k_exportDiskFull;
    form->noLastLineEnd = g_settings.exportFault == k_exportNoLastLineEnd;
}

// Fills the disk through filler from its current end: afterwards not one
// more byte fits.
static void fillUp(HANDLE filler)
{
    static char block[65536];
    SetFilePointer(filler, 0, NULL, FILE_END);
    DWORD written;
    for (DWORD size = sizeof block; size > 0; size /= 2) {
        while (WriteFile(filler, block, size, &written, NULL) && written == size) {
        }
    }
}

// The filler of a disk that holds path: path.fill beside it.
static HANDLE openFiller(const wchar_t *path)
{
    wchar_t filler[MAX_PATH + 8];
    lstrcpynW(filler, path, MAX_PATH);
    lstrcatW(filler, L".fill");
    return CreateFileW(filler, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
}

// Takes every free byte of the disk that holds path, so that the next file
// to grow there meets a full disk.
static void fillDiskOf(const wchar_t *path)
{
    HANDLE filler = openFiller(path);
    if (filler == INVALID_HANDLE_VALUE)
        return;
    fillUp(filler);
    CloseHandle(filler);
}

// Fills the disk, then frees half of each file's size just before writing
// it, so that each stops about halfway (where a disk frees whole blocks,
// at a block's end).
static void writeCutShort(const ExportFile *files, int count)
{
    for (int i = 0; i < count; i++)
        DeleteFileW(files[i].path); // the space an old export held would count
    HANDLE filler = openFiller(files[0].path);
    if (filler == INVALID_HANDLE_VALUE)
        return;
    for (int i = 0; i < count; i++) {
        fillUp(filler);
        LARGE_INTEGER size;
        if (GetFileSizeEx(filler, &size)) {
            LONGLONG freed = (LONGLONG)(files[i].size / 2);
            size.QuadPart = size.QuadPart > freed ? size.QuadPart - freed : 0;
            SetFilePointerEx(filler, size, NULL, FILE_BEGIN);
            SetEndOfFile(filler);
        }
        writeWholeFile(files[i].path, files[i].bytes, files[i].size); /* answer not used: it fails */
    }
    CloseHandle(filler);
}

// The playlist reversed, each location marked: as many entries, other ones.
static void writeOtherEntries(const HostPlaylist *list, const wchar_t *path)
{
    HostPlaylist other = *list;
    other.entries = (HostEntry *)malloc((list->count ? list->count : 1) * sizeof(HostEntry));
    if (!other.entries)
        return;
    for (uint32_t i = 0; i < list->count; i++) {
        HostEntry *entry = &other.entries[i];
        *entry = list->entries[list->count - 1 - i];
        snprintf(entry->location, sizeof entry->location, "%s%s", k_staleLocationPrefix,
                 list->entries[list->count - 1 - i].location);
    }
    // In the generation's own form: the current player's marked as UTF-8.
    FileForm form = ownFileForm();
    size_t size;
    char *bytes = playlistFormat(&other, &form, &size);
    if (bytes)
        writeWholeFile(path, bytes, size); /* answer not used: a missing file shows */
    free(bytes);
    free(other.entries);
}

static bool oldM3u8Path(wchar_t path[MAX_PATH])
{
    wchar_t folder[MAX_PATH];
    return exportFolder(folder) && pathInFolder(path, folder, k_utf8ExportName);
}

// An earlier export's winamp.m3u8, there before this one's: other entries,
// an hour old.
void prepareFaultAtStart(const HostPlaylist *list)
{
    wchar_t path[MAX_PATH];
    ExportFault fault = g_settings.exportFault;
    if ((fault == k_exportStaleM3u8 || fault == k_exportM3u8Held) && oldM3u8Path(path)) {
        writeOtherEntries(list, path);
        setWrittenAgo(path, k_staleSeconds); /* answer not used: a missing file shows */
    }
}

// Another program keeps the old winamp.m3u8 open sharing reading only, so
// that this export's write of it fails, as it would.
static void holdOldM3u8()
{
    wchar_t path[MAX_PATH];
    if (oldM3u8Path(path))
        holdOpen(path, FILE_SHARE_READ);
}

static void writeAllBut(const wchar_t *name, const ExportFile *files, int count)
{
    for (int i = 0; i < count; i++) {
        if (lstrcmpW(files[i].name, name) != 0)
            writeWholeFile(files[i].path, files[i].bytes, files[i].size); /* answer not used */
    }
}

bool writeWithFault(const ExportFile *files, int count)
{
    switch (g_settings.exportFault) {
    case k_exportNoFile:
    case k_exportFolder:
        for (int i = 0; i < count; i++) {
            DeleteFileW(files[i].path);
            if (g_settings.exportFault == k_exportFolder)
                CreateDirectoryW(files[i].path, NULL);
        }
        return true;
    case k_exportStale:
        for (int i = 0; i < count; i++) {
            writeWholeFile(files[i].path, files[i].bytes, files[i].size); /* answer not used */
            setWrittenAgo(files[i].path, k_staleSeconds);             /* the same */
        }
        return true;
    case k_exportStaleM3u8:
    case k_exportM3uOnly:
        writeAllBut(k_utf8ExportName, files, count);
        return true;
    case k_exportM3u8Held:
        holdOldM3u8();
        return false; // the export tries every file, and fails at the one held
    case k_exportUnwritten:
        return true;
    case k_exportCutShort:
        writeCutShort(files, count);
        return true;
    default:
        return false;
    }
}

// The files another program holds for a time, let go of from a thread of
// its own: the host's thread may be inside a plug-in that sleeps while it
// waits for them, where no timer of the host's would fire.
struct TimedHold {
    HANDLE files[k_maxExportFiles];
    int count;
    DWORD ms;
};

static DWORD WINAPI letGoLater(LPVOID parameter)
{
    TimedHold *hold = (TimedHold *)parameter;
    Sleep(hold->ms);
    for (int i = 0; i < hold->count; i++)
        CloseHandle(hold->files[i]);
    free(hold);
    return 0;
}

// As a virus scanner holds a file it looks at: reading and writing shared,
// deleting (and so replacing) not.
static void holdLikeAScanner(const ExportFile *files, int count)
{
    static const DWORD k_scannerSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (g_settings.holdExportMs == k_holdForever) {
        for (int i = 0; i < count; i++)
            holdOpen(files[i].path, k_scannerSharing);
        return;
    }
    TimedHold *hold = (TimedHold *)calloc(1, sizeof *hold);
    if (!hold)
        return;
    hold->ms = (DWORD)g_settings.holdExportMs;
    for (int i = 0; i < count; i++) {
        HANDLE file = CreateFileW(files[i].path, GENERIC_READ, k_scannerSharing, NULL, OPEN_EXISTING, 0, NULL);
        if (file != INVALID_HANDLE_VALUE)
            hold->files[hold->count++] = file;
    }
    HANDLE thread = CreateThread(NULL, 0, letGoLater, hold, 0, NULL);
    if (thread) {
        CloseHandle(thread);
    } else {
        hold->ms = 0;
        letGoLater(hold);
    }
}

void finishFault(const ExportFile *files, int count)
{
    ExportFault fault = g_settings.exportFault;
    for (int i = 0; i < count; i++) {
        if (fault == k_exportLocked)
            holdOpen(files[i].path, 0);
        else if (fault == k_exportNoWriteSharing)
            holdOpen(files[i].path, FILE_SHARE_READ);
        else if (fault == k_exportReadOnly)
            SetFileAttributesW(files[i].path, FILE_ATTRIBUTE_READONLY);
    }
    if (fault == k_exportDiskFull)
        fillDiskOf(files[0].path);
    if (g_settings.holdExportMs != 0)
        holdLikeAScanner(files, count);
}
