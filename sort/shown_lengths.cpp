#include "shown_lengths.h"

#include "player_requests.h"
#include "playlist_file.h"
#include "run_messages.h"
#include "run_titles.h"

// "%d:%02d": minutes, then two digits of seconds under 60. Any other text,
// and a length past the 32-bit range, is no length.
static bool parseShownLength(const wchar_t *text, int32_t *seconds)
{
    const wchar_t *p = text;
    if (*p < L'0' || *p > L'9')
        return false;
    uint32_t minutes = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        minutes = minutes * 10 + (uint32_t)(*p - L'0');
        if (minutes > INT32_MAX / 60)
            return false;
    }
    if (*p++ != L':' || p[0] < L'0' || p[0] > L'5' || p[1] < L'0' || p[1] > L'9' || p[2] != L'\0')
        return false;
    uint32_t total = minutes * 60 + (uint32_t)(p[0] - L'0') * 10 + (uint32_t)(p[1] - L'0');
    if (total > INT32_MAX)
        return false;
    *seconds = (int32_t)total;
    return true;
}

// A stream's fields after the number (tvg-logo="…"), which the player keeps
// with the entry: such an entry is left as the file has it rather than lose
// them to a line of the number alone.
static bool carriesFields(const PlaylistItem *item, const char *text)
{
    if (!item->keepsInfo)
        return false;
    size_t size;
    const char *info = keptInfoText(item, text, &size);
    size_t at = size > 0 && (info[0] == '-' || info[0] == '+') ? 1 : 0;
    while (at < size && info[at] >= '0' && info[at] <= '9')
        ++at;
    return at < size;
}

const char *takeShownLengths(SortRun *run)
{
    LRESULT window = SendMessageA(run->host, WM_WA_IPC, IPC_GETWND_PE, IPC_GETWND);
    HWND editor = (HWND)window;
    // A request the player does not know answers 1.
    if ((ULONG_PTR)window <= 1 || !IsWindow(editor))
        return NULL;
    RunMemory *memory = &run->memory;
    for (uint32_t i = 0; i < run->count; ++i) {
        PlaylistEditorEntry shown;
        shown.fileindex = (int)i;
        shown.filetitle[0] = L'\0';
        shown.filelength[0] = L'\0';
        if (SendMessageW(editor, WM_USER, IPC_PE_GETINDEXTITLEW, (LPARAM)&shown) != 0)
            return NULL; // not the request it knows, or not the list it holds: no more to learn
        shown.filetitle[sizeof shown.filetitle / sizeof *shown.filetitle - 1] = L'\0';
        shown.filelength[sizeof shown.filelength / sizeof *shown.filelength - 1] = L'\0';
        int32_t seconds;
        PlaylistItem *item = &memory->items[i];
        // The player's load drops the length of an info line whose title is
        // empty: such an entry keeps the line the file gives it.
        if (!parseShownLength(shown.filelength, &seconds) || (item->hasInfoLine && item->length == seconds) ||
            shown.filetitle[0] == L'\0' || carriesFields(item, memory->text))
            continue;
        if (!giveInfoLine(memory, run->file.utf8, item, seconds, shown.filetitle))
            return k_noMemory;
    }
    return NULL;
}
