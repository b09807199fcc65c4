// The Unicode players write winamp.m3u in the ANSI code page beside
// winamp.m3u8 in UTF-8 (the current one's marked as UTF-8); every older one
// writes winamp.m3u alone, its text as it holds it. The current player
// writes them only when its list has changed since it last did. Faults
// (faults.cpp) may change how the files end up.
#include "export.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "export_files.h"
#include "faults.h"
#include "folders.h"
#include "player.h"
#include "text_coding.h"

static ExportSettings g_settings;

static const wchar_t *const k_exportNames[k_maxExportFiles] = {L"winamp.m3u", k_utf8ExportName};

void startExport(const ExportSettings *settings)
{
    if (settings)
        g_settings = *settings;
    else
        memset(&g_settings, 0, sizeof g_settings);
}

// The files this generation's export writes, with their contents, in the
// form a fault gives them or without one, the entries bare flags without
// their info lines; 0 when the folder's name does not fit or memory runs
// out.
static int prepareFiles(const HostPlaylist *list, bool withFault, const unsigned char *bare,
                        ExportFile files[k_maxExportFiles])
{
    wchar_t folder[MAX_PATH];
    if (!exportFolder(folder))
        return 0;
    int count = unicodeText() ? 2 : 1;
    for (int i = 0; i < count; i++) {
        ExportFile *file = &files[i];
        file->name = k_exportNames[i];
        FileForm form = ownFileForm();
        // The Unicode players' winamp.m3u is their ANSI copy, unmarked.
        if (unicodeText() && i == 0) {
            form.convert = utf8ToAnsi;
            form.byteOrderMark = 0;
        }
        if (withFault)
            faultForm(&form);
        form.bareEntries = bare;
        file->bytes = pathInFolder(file->path, folder, file->name) ? playlistFormat(list, &form, &file->size) : NULL;
        if (!file->bytes) {
            while (i-- > 0)
                free(files[i].bytes);
            return 0;
        }
    }
    return count;
}

// The copies show what the latest export left: a file it left none of has
// no copy either.
static void copyExport(const wchar_t *folder)
{
    wchar_t copies[MAX_PATH];
    if (!widen(g_settings.copyFolder, copies))
        return;
    for (int i = 0; i < k_maxExportFiles; i++) {
        wchar_t from[MAX_PATH], to[MAX_PATH];
        if (!pathInFolder(from, folder, k_exportNames[i]) || !pathInFolder(to, copies, k_exportNames[i]))
            continue;
        SetFileAttributesW(to, FILE_ATTRIBUTE_NORMAL);
        DWORD attributes = GetFileAttributesW(from);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileW(from, to, FALSE); /* answer not used: a missing copy shows */
        else
            DeleteFileW(to);
    }
}

// Another program (a test's) acts on the export's files while the export
// waits: it is told so by the file, and answers by removing it.
static void pauseForAnotherProgram(const char *signal)
{
    HANDLE file = CreateFileA(signal, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        printf("pause: cannot make %s\n", signal);
        fflush(stdout);
        return;
    }
    CloseHandle(file);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(signal) != INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start >= k_pauseLimitMs) {
            printf("pause: %s still there after %lu ms\n", signal, (unsigned long)k_pauseLimitMs);
            fflush(stdout);
            DeleteFileA(signal);
            return;
        }
        Sleep(10);
    }
}

static void freeFiles(ExportFile *files, int count)
{
    for (int i = 0; i < count; i++)
        free(files[i].bytes);
}

static void copyIfAsked()
{
    wchar_t folder[MAX_PATH];
    if (g_settings.copyFolder && exportFolder(folder))
        copyExport(folder);
}

// The files as the fault has them, their times as the clock gives them.
static void writeExport(const HostPlaylist *list)
{
    ExportFile files[k_maxExportFiles];
    int count = prepareFiles(list, true, NULL, files);
    if (count == 0)
        return;
    // A write that fails leaves what it left; the plug-in finds that.
    if (!writeWithFault(files, count)) {
        for (int i = 0; i < count; i++)
            writeWholeFile(files[i].path, files[i].bytes, files[i].size); /* answer not used */
    }
    if (g_settings.clockLagSeconds) {
        for (int i = 0; i < count; i++)
            setWrittenAgo(files[i].path, g_settings.clockLagSeconds); /* answer not used: a file not there */
    }
    // Copied before a fault holds the files or fills their disk.
    copyIfAsked();
    finishFault(files, count);
    freeFiles(files, count);
}

LRESULT exportPlaylist(const HostPlaylist *list)
{
    letGoOfHeldFiles();
    if (!playerHas(k_writesOnlyChanged) || g_player.listModified) {
        writeExport(list);
        markListWritten();
    } else {
        copyIfAsked(); // of the files as they were
    }
    if (g_settings.pauseFile)
        pauseForAnotherProgram(g_settings.pauseFile);
    return overriddenCurrent((LRESULT)list->current);
}

bool startSaved(const HostPlaylist *list, const unsigned char *bare)
{
    ExportFile files[k_maxExportFiles];
    int count = prepareFiles(list, false, bare, files);
    bool saved = count > 0;
    for (int i = 0; i < count; i++)
        saved = writeWholeFile(files[i].path, files[i].bytes, files[i].size) &&
                setWrittenAgo(files[i].path, k_savedAgeSeconds) && saved;
    freeFiles(files, count);
    markListWritten();
    return saved;
}
