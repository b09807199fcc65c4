// The Unicode player writes winamp.m3u in the ANSI code page beside
// winamp.m3u8 in UTF-8; every older one writes winamp.m3u alone, its text
// as it holds it. Faults (faults.cpp) may change how the files end up.
#include "export.h"

#include <stdlib.h>
#include <string.h>

#include "faults.h"
#include "folders.h"
#include "player.h"
#include "text_coding.h"

const char *g_exportCopyFolder;

static const char *const k_exportNames[k_maxExportFiles] = {"winamp.m3u", "winamp.m3u8"};

bool writeWholeFile(const char *path, const char *bytes, size_t size)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    while (done < size) {
        DWORD chunk = size - done < 65536 ? (DWORD)(size - done) : 65536, written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, NULL) || written == 0)
            break;
        done += written;
    }
    CloseHandle(file);
    return done == size;
}

// The files this generation's export writes, with their contents; 0 when
// the folder's name does not fit or memory runs out.
static int prepareFiles(const HostPlaylist *list, ExportFile files[k_maxExportFiles])
{
    char folder[MAX_PATH];
    if (!exportFolder(folder))
        return 0;
    int count = g_player.generation == k_unicodePlayer ? 2 : 1;
    for (int i = 0; i < count; i++) {
        ExportFile *file = &files[i];
        file->name = k_exportNames[i];
        FileForm form = {NULL, 0, 0};
        // The Unicode player's winamp.m3u is its ANSI copy.
        if (g_player.generation == k_unicodePlayer && i == 0)
            form.convert = utf8ToAnsi;
        faultForm(&form);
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
static void copyExport(const char *folder)
{
    for (int i = 0; i < k_maxExportFiles; i++) {
        char from[MAX_PATH], to[MAX_PATH];
        if (!pathInFolder(from, folder, k_exportNames[i]) || !pathInFolder(to, g_exportCopyFolder, k_exportNames[i]))
            continue;
        SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
        DWORD attributes = GetFileAttributesA(from);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileA(from, to, FALSE); /* answer not used: a missing copy shows */
        else
            DeleteFileA(to);
    }
}

LRESULT exportPlaylist(const HostPlaylist *list)
{
    letGoOfHeldFiles();
    ExportFile files[k_maxExportFiles];
    int count = prepareFiles(list, files);
    if (count > 0) {
        // A write that fails leaves what it left; the plug-in finds that.
        if (!writeWithFault(list, files, count)) {
            for (int i = 0; i < count; i++)
                writeWholeFile(files[i].path, files[i].bytes, files[i].size); /* answer not used */
        }
        if (g_exportCopyFolder) {
            char folder[MAX_PATH];
            folderOf(files[0].path, folder);
            copyExport(folder);
        }
        finishFault(files, count);
    }
    for (int i = 0; i < count; i++)
        free(files[i].bytes);
    return g_faults.overridesCurrent ? g_faults.currentAnswer : (LRESULT)list->current;
}
