// The running generation's folders and answers; what each generation does
// is its row of k_generations.
#include "player.h"

#include <string.h>

#include "folders.h"
#include "locations.h"
#include "requests.h"
#include "text_coding.h"

Player g_player = {k_classicPlayer, L"", L"", 1, 0};

const Generation *playerGeneration()
{
    return &k_generations[g_player.generation];
}

bool playerHas(unsigned trait)
{
    return (playerGeneration()->traits & trait) != 0;
}

void markListModified()
{
    g_player.listModified = 1;
}

void markListWritten()
{
    g_player.listModified = 0;
}

// The full name of the named folder, else the executable's, without a final
// backslash; false when it does not fit.
static bool dataFolderOf(const char *named, wchar_t folder[MAX_PATH])
{
    wchar_t given[MAX_PATH];
    if (named) {
        DWORD n = widen(named, given) ? GetFullPathNameW(given, MAX_PATH, folder, NULL) : 0;
        if (n == 0 || n >= MAX_PATH)
            return false;
    } else if (!executableFolder(folder)) {
        return false;
    }
    // A drive's root comes with its backslash; no folder name ends in one.
    size_t length = (size_t)lstrlenW(folder);
    if (length > 0 && folder[length - 1] == L'\\')
        folder[length - 1] = L'\0';
    return true;
}

// One of the player's folders in data, its name marked when asked; empty
// when it does not fit.
static void nameFolder(wchar_t folder[MAX_PATH], const wchar_t *data, const wchar_t *name, bool marked)
{
    wchar_t full[64];
    lstrcpyW(full, name);
    if (marked)
        lstrcatW(full, k_unicodeFolderMark);
    if (!data || !pathInFolder(folder, data, full))
        folder[0] = L'\0';
}

void startPlayer(const PlayerSettings *settings, HostPlaylist *list)
{
    g_player.generation = settings->generation;
    wchar_t data[MAX_PATH];
    const wchar_t *found = dataFolderOf(settings->dataFolder, data) ? data : NULL;
    nameFolder(g_player.settingsFolder, found, L"Settings", settings->unicodeFolders != 0);
    nameFolder(g_player.playlistFolder, found, L"Playlists", settings->unicodeFolders != 0);
    markListModified(); // its list is loaded at start
    g_player.longEntries = settings->longEntries;
    list->utf8Text = unicodeText();
    list->keepsFields = playerHas(k_keepsFields);
    list->longEntries = settings->longEntries;
    list->limits = playerGeneration()->limits;
}

// The data folder too: a folder named on the command line need not be there.
static bool createIfMissing(const wchar_t *folder)
{
    if (!folder[0])
        return false;
    wchar_t data[MAX_PATH];
    folderOf(folder, data);
    CreateDirectoryW(data, NULL);   /* answer not used: it may be there already */
    CreateDirectoryW(folder, NULL); /* the same */
    return true;
}

bool exportFolder(wchar_t folder[MAX_PATH])
{
    switch (playerGeneration()->exportsTo) {
    case k_besideExecutable:
        return executableFolder(folder);
    case k_intoSettingsFolder:
        lstrcpynW(folder, g_player.settingsFolder, MAX_PATH);
        break;
    case k_intoPlaylistFolder:
        lstrcpynW(folder, g_player.playlistFolder, MAX_PATH);
        break;
    }
    return createIfMissing(folder);
}

// Which folder each request names, and the trait of the generations that
// answer it.
static const struct {
    LPARAM request;
    unsigned trait;
    bool settings; // else the playlist folder
    bool wide;
} k_folderRequests[] = {
    {k_requestSettingsFolder, k_answersSettingsFolder, true, false},
    {k_requestPlaylistFolder, k_answersPlaylistFolder, false, false},
    {k_requestPlaylistFolderWide, k_answersWideFolders, false, true},
    {k_requestSettingsFolderWide, k_answersWideFolders, true, true}, // from 5.58: both Unicode players
};

LRESULT folderAnswer(LPARAM request)
{
    static char answer[MAX_PATH];
    static wchar_t wideAnswer[MAX_PATH];
    for (size_t i = 0; i < sizeof k_folderRequests / sizeof k_folderRequests[0]; i++) {
        if (k_folderRequests[i].request != request || !playerHas(k_folderRequests[i].trait))
            continue;
        const wchar_t *folder = k_folderRequests[i].settings ? g_player.settingsFolder : g_player.playlistFolder;
        createIfMissing(folder); /* answer not used: the name is the answer */
        if (k_folderRequests[i].wide) {
            lstrcpynW(wideAnswer, folder, MAX_PATH);
            return (LRESULT)wideAnswer;
        }
        // Made from the UTF-16 name, as the player makes it, on a volume
        // that has no short names to give instead.
        if (!WideCharToMultiByte(CP_ACP, 0, folder, -1, answer, MAX_PATH, NULL, NULL))
            answer[0] = '\0';
        return (LRESULT)answer;
    }
    return 1;
}

bool unicodeText()
{
    return playerHas(k_unicodeText);
}

UINT playlistCodePage()
{
    return unicodeText() ? CP_UTF8 : CP_ACP;
}

static bool endsWithNoCase(const wchar_t *text, const wchar_t *end)
{
    size_t n = (size_t)lstrlenW(text), m = (size_t)lstrlenW(end);
    return n >= m && lstrcmpiW(text + n - m, end) == 0;
}

bool loadPlaylistFile(HostPlaylist *list, const wchar_t *path)
{
    markListModified();
    Utf8Loads rule = playerGeneration()->utf8Loads;
    if (rule == k_noUtf8Loads)
        return playlistAppendFile(list, path);
    bool utf8 = rule == k_utf8ByMark ? fileBeginsWithMark(path) : endsWithNoCase(path, L".m3u8");
    // A name given relative to the working folder is the host's to complete.
    wchar_t full[MAX_PATH], folder[MAX_PATH];
    DWORD n = GetFullPathNameW(path, MAX_PATH, full, NULL);
    folderOf(n > 0 && n < MAX_PATH ? full : path, folder);
    // Joined with locations, in their UTF-8.
    char folderText[4 * MAX_PATH];
    if (!WideCharToMultiByte(CP_UTF8, 0, folder, -1, folderText, sizeof folderText, NULL, NULL))
        folderText[0] = '\0';
    FileReading reading = {utf8 ? NULL : ansiToUtf8, utf8, folderText};
    return playlistAppendFile(list, path, &reading);
}

FileForm ownFileForm()
{
    FileForm form = {NULL, 0, 0, playerHas(k_markedUtf8), 0, 0, NULL};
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
