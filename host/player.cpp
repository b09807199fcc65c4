// Each generation is a version number, the folder its export goes to and the
// encoding of its text; the requests and the export read them from here.
#include "player.h"

#include <string.h>

#include "folders.h"
#include "locations.h"
#include "requests.h"
#include "text_coding.h"

Player g_player = {k_classicPlayer, 0x2081, "", "", 1, 0};

static const struct {
    const char *name;
    PlayerGeneration generation;
    LRESULT version;
} k_generations[] = {
    {"classic", k_classicPlayer, 0x2081},
    {"settings-folder", k_settingsFolderPlayer, 0x2095},
    {"playlist-folder", k_playlistFolderPlayer, 0x5012},
    {"unicode", k_unicodePlayer, 0x5066},
    {"current", k_currentPlayer, 0x5092},
};

void markListModified()
{
    g_player.listModified = 1;
}

void markListWritten()
{
    g_player.listModified = 0;
}

bool playerGenerationNamed(const char *name, PlayerGeneration *generation)
{
    for (size_t i = 0; i < sizeof k_generations / sizeof k_generations[0]; i++) {
        if (strcmp(name, k_generations[i].name) == 0) {
            *generation = k_generations[i].generation;
            return true;
        }
    }
    return false;
}

// The full name of the named folder, else the executable's, without a final
// backslash; false when it does not fit.
static bool dataFolderOf(const char *named, char folder[MAX_PATH])
{
    if (named) {
        DWORD n = GetFullPathNameA(named, MAX_PATH, folder, NULL);
        if (n == 0 || n >= MAX_PATH)
            return false;
    } else if (!executableFolder(folder)) {
        return false;
    }
    // A drive's root comes with its backslash; no folder name ends in one.
    size_t length = strlen(folder);
    if (length > 0 && folder[length - 1] == '\\')
        folder[length - 1] = '\0';
    return true;
}

void startPlayer(const PlayerSettings *settings, HostPlaylist *list)
{
    g_player.generation = settings->generation;
    for (size_t i = 0; i < sizeof k_generations / sizeof k_generations[0]; i++) {
        if (k_generations[i].generation == settings->generation)
            g_player.version = k_generations[i].version;
    }
    char data[MAX_PATH];
    bool found = dataFolderOf(settings->dataFolder, data);
    if (!found || !pathInFolder(g_player.settingsFolder, data, "Settings"))
        g_player.settingsFolder[0] = '\0';
    if (!found || !pathInFolder(g_player.playlistFolder, data, "Playlists"))
        g_player.playlistFolder[0] = '\0';
    markListModified(); // its list is loaded at start
    g_player.longEntries = settings->longEntries;
    list->utf8Text = unicodeText();
    list->keepsFields = settings->generation == k_currentPlayer;
    list->longEntries = settings->longEntries;
    list->limits = settings->generation == k_currentPlayer ? k_currentPlayerLimits
                   : unicodeText()                          ? k_unicodePlayerLimits
                                                            : k_olderPlayerLimits;
}

// The data folder too: a folder named on the command line need not be there.
static bool createIfMissing(const char *folder)
{
    if (!folder[0])
        return false;
    char data[MAX_PATH];
    folderOf(folder, data);
    CreateDirectoryA(data, NULL);   /* answer not used: it may be there already */
    CreateDirectoryA(folder, NULL); /* the same */
    return true;
}

bool exportFolder(char folder[MAX_PATH])
{
    switch (g_player.generation) {
    case k_classicPlayer:
        return executableFolder(folder);
    case k_settingsFolderPlayer:
        lstrcpynA(folder, g_player.settingsFolder, MAX_PATH);
        break;
    case k_playlistFolderPlayer:
    case k_unicodePlayer:
    case k_currentPlayer:
        lstrcpynA(folder, g_player.playlistFolder, MAX_PATH);
        break;
    }
    return createIfMissing(folder);
}

LRESULT folderAnswer(LPARAM request)
{
    static char answer[MAX_PATH];
    const char *folder = NULL;
    if (request == k_requestSettingsFolder && g_player.generation >= k_settingsFolderPlayer)
        folder = g_player.settingsFolder;
    else if (request == k_requestPlaylistFolder && g_player.generation >= k_playlistFolderPlayer)
        folder = g_player.playlistFolder;
    if (!folder)
        return 1;
    createIfMissing(folder); /* answer not used: the name is the answer */
    lstrcpynA(answer, folder, MAX_PATH);
    return (LRESULT)answer;
}

bool unicodeText()
{
    return g_player.generation >= k_unicodePlayer;
}

bool hasPlaylistEditor()
{
    return g_player.generation >= k_unicodePlayer;
}

UINT playlistCodePage()
{
    return unicodeText() ? CP_UTF8 : CP_ACP;
}

static bool endsWithNoCase(const char *text, const char *end)
{
    size_t n = strlen(text), m = strlen(end);
    return n >= m && lstrcmpiA(text + n - m, end) == 0;
}

bool loadPlaylistFile(HostPlaylist *list, const char *path)
{
    markListModified();
    if (!unicodeText())
        return playlistAppendFile(list, path);
    bool utf8 = g_player.generation == k_currentPlayer ? fileBeginsWithMark(path) : endsWithNoCase(path, ".m3u8");
    // A name given relative to the working folder is the host's to complete.
    char full[MAX_PATH], folder[MAX_PATH];
    DWORD n = GetFullPathNameA(path, MAX_PATH, full, NULL);
    folderOf(n > 0 && n < MAX_PATH ? full : path, folder);
    FileReading reading = {utf8 ? NULL : ansiToUtf8, utf8, folder};
    return playlistAppendFile(list, path, &reading);
}

FileForm ownFileForm()
{
    FileForm form = {NULL, 0, 0, g_player.generation == k_currentPlayer, 0, 0, NULL};
    if (unicodeText() && !g_player.longEntries) {
        form.locationUnits = k_keptLocationUnits;
        form.titleUnits = k_exportTitleUnits;
    }
    return form;
}

LRESULT locationAnswer(const HostPlaylist *list, WPARAM index)
{
    static char answer[k_locationChars];
    if (index >= list->count)
        return 0;
    const char *location = list->entries[index].location;
    size_t length = strlen(location);
    if (!unicodeText()) {
        length = cutLength(location, length, k_keptLocationUnits, sizeof answer - 1, false);
        memcpy(answer, location, length);
        answer[length] = '\0';
        return (LRESULT)answer;
    }
    static char cut[k_locationChars];
    playerCut(location, length, k_keptLocationUnits, cut, sizeof cut);
    utf8ToAnsi(cut, answer, sizeof answer);
    return (LRESULT)answer;
}

LRESULT locationWideAnswer(const HostPlaylist *list, WPARAM index)
{
    static wchar_t answer[k_locationChars];
    if (!unicodeText())
        return 1;
    if (index >= list->count)
        return 0;
    // Cut as the player cuts: a high surrogate may be left alone at the end.
    toWide(CP_UTF8, list->entries[index].location, answer, k_locationChars);
    answer[k_keptLocationUnits] = L'\0';
    return (LRESULT)answer;
}
