#include "file_reads.h"

#include <stdint.h>
#include <string.h>
#include <wchar.h>

#include "open_dialogs.h"
#include "player_requests.h"
#include "players_list.h"
#include "run_messages.h"
#include "run_titles.h"

// Players from 2.90 read a file for a plug-in in ANSI, from 5.3 in UTF-16
// too; older ones do not know the request.
enum ReadRequest { k_noReads, k_ansiReads, k_wideReads };
static const ULONG_PTR k_firstReadingVersion = 0x2090;

static ReadRequest readRequestOf(LRESULT version)
{
    switch (playerTextOf(version)) {
    case k_unicodeText:
        return k_wideReads;
    case k_ansiText:
        return (ULONG_PTR)version >= k_firstReadingVersion ? k_ansiReads : k_noReads;
    default:
        return k_noReads;
    }
}

// A stream or a cd track ("cda://") could reach the network or spin a drive:
// only a file's location is read, and never an empty name, which the
// player answers with the playing file.
static bool wantsRead(const PlaylistItem *item, const char *text)
{
    if (item->hasInfoLine || item->fileNameSize == 0)
        return false;
    const char *at = text + item->fileName, *end = at + item->fileNameSize;
    while ((at = (const char *)memchr(at, ':', (size_t)(end - at))) != NULL) {
        if (end - at >= 3 && at[1] == '/' && at[2] == '/')
            return false;
        ++at;
    }
    return true;
}

// A character of either width.
static bool isSlash(unsigned c)
{
    return c == '\\' || c == '/';
}

// Where a path's root ends: a drive's letter and colon, or a network
// folder's server and share; 0 for neither.
static size_t rootLength(const WCHAR *path)
{
    if (path[0] != L'\0' && path[1] == L':')
        return 2;
    if (!isSlash(path[0]) || !isSlash(path[1]))
        return 0;
    size_t at = 2;
    for (int parts = 0; path[at]; ++at) {
        if (isSlash(path[at]) && ++parts == 2)
            break;
    }
    return at;
}

// Builds around 5.6 and 5.7 wrote a location below the playlist's folder
// relative to it, and one on the same drive without its drive letter; the
// player's loader joins both with the file's folder, and so does the read.
// How much of the folder (which ends in a backslash) goes before the
// location: none of it, its root, or all.
static size_t folderPrefix(const WCHAR *folder, const char *location, size_t size)
{
    if (size >= 2 && (location[1] == ':' || (isSlash(location[0]) && isSlash(location[1]))))
        return 0;
    return isSlash(location[0]) ? rootLength(folder) : wcslen(folder);
}

// Room for a folder and a location of a path each.
static const int k_nameUnits = 2 * (int)k_pathChars;
// The title's room: 255 characters of two UTF-16 units each, as many
// bytes in ANSI, and the NUL. What lies past them is cut anyway.
static const int k_readTitleUnits = 2 * (int)k_titleChars;

// The player's full read of a file: quickCheck 0, the length -1 and the
// title empty first, so that a player that does not know the request (it
// answers 1 and fills nothing) gives no length.
static int askRead(HWND host, const WCHAR *name, WCHAR *title)
{
    title[0] = L'\0';
    BasicFileInfoW info = {name, 0, k_unknownLength, title, k_readTitleUnits};
    SendMessageA(host, WM_WA_IPC, (WPARAM)&info, IPC_GET_BASIC_FILE_INFOW);
    title[k_readTitleUnits - 1] = L'\0';
    return info.length;
}

static int askRead(HWND host, const char *name, char *title)
{
    title[0] = '\0';
    BasicFileInfo info = {name, 0, k_unknownLength, title, k_readTitleUnits};
    SendMessageA(host, WM_WA_IPC, (WPARAM)&info, IPC_GET_BASIC_FILE_INFO);
    title[k_readTitleUnits - 1] = '\0';
    return info.length;
}

// The name of the entry's file in UTF-16, the location converted from the
// file's encoding; false when nothing of it converts.
static bool readName(const SortRun *run, const PlaylistItem *item, WCHAR name[k_nameUnits])
{
    const char *location = run->memory.text + item->fileName;
    const size_t prefix = folderPrefix(run->folder.path, location, item->fileNameSize);
    wmemcpy(name, run->folder.path, prefix);
    int units = MultiByteToWideChar(run->file.utf8 ? CP_UTF8 : CP_ACP, 0, location, (int)item->fileNameSize,
                                    name + prefix, k_nameUnits - 1 - (int)prefix);
    name[prefix + units] = L'\0';
    return units > 0;
}

// The read of the entry's file: an entry whose read gives a length and a
// title sorts by it and is written with an info line of both (the player's
// loader drops the length of an info line whose title is empty); any other
// stays as it is. False when there was no memory for the title.
static bool readWide(SortRun *run, PlaylistItem *item)
{
    WCHAR name[k_nameUnits], title[k_readTitleUnits];
    if (!readName(run, item, name))
        return true;
    int length = askRead(run->host, name, title);
    return length < 0 || !title[0] || giveInfoLine(&run->memory, run->file.utf8, item, length, title);
}

// An older player's name: a path in the ANSI code page.
static bool readAnsi(SortRun *run, PlaylistItem *item)
{
    WCHAR wide[k_nameUnits];
    char name[k_pathChars], title[k_readTitleUnits];
    if (!readName(run, item, wide) || !ansiName(wide, name))
        return true;
    int length = askRead(run->host, name, title);
    return length < 0 || !title[0] || giveAnsiInfoLine(&run->memory, item, length, title);
}

static bool closesDialog(HWND dialog, const MSG *message)
{
    const HWND to = message->hwnd;
    const bool inDialog = to == dialog || IsChild(dialog, to);
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return inDialog && message->wParam == VK_ESCAPE;
    case WM_LBUTTONUP:
        return to == GetDlgItem(dialog, IDCANCEL);
    case WM_NCLBUTTONUP:
        return to == dialog && message->wParam == HTCLOSE;
    }
    return false;
}

// A thread that takes no message for a few seconds turns its windows "not
// responding". Letting the system in lets it hand over what other threads
// and programs send meanwhile (a close of the dialog, an enqueue); of what
// is queued, only a close of the dialog is handled: Escape, a click of
// Close or of the close box, a close or Cancel posted to it. Other input is
// dropped, as all input given during a run is. A close reaches the dialog
// as its Cancel, which notes it in the run (stopSortRun).
static void letSystemIn(HWND dialog)
{
    MSG message;
    PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE);
    bool close = false;
    while (takeQueuedInput(NULL, &message))
        close = closesDialog(dialog, &message) || close;
    while (PeekMessageA(&message, dialog, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        close = true;
    // The dialog answers a close with a Cancel that it posts to itself.
    if (PeekMessageA(&message, dialog, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) && LOWORD(message.wParam) == IDCANCEL) {
        PeekMessageA(&message, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE);
        close = true;
    }
    if (close)
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The system takes a thread that has taken no message for a few seconds for
// one that hangs; a close is seen within a quarter of a second. Reads that
// the player answers at once are over before the system is first let in.
static const DWORD k_letInMs = 250;

static uint32_t unreadEntries(const SortRun *run)
{
    uint32_t reads = 0;
    for (uint32_t i = 0; i < run->count; ++i)
        reads += wantsRead(&run->memory.items[i], run->memory.text);
    return reads;
}

// Once the system was let in, the player may have taken another program's
// enqueue, or a change of its list: its count, and every location where the
// player answers them, must still be the file's.
static bool listKept(const SortRun *run)
{
    if ((uint32_t)SendMessageA(run->host, WM_WA_IPC, 0, IPC_GETLISTLENGTH) != run->count)
        return false;
    return matchPlayersList(run) != k_listDiffers;
}

const char *readUnreadEntries(SortRun *run)
{
    const ReadRequest request = readRequestOf(run->version);
    const uint32_t reads = request == k_noReads ? 0 : unreadEntries(run);
    if (reads == 0)
        return NULL;
    // Room for a title of common length a read: a title beyond it only
    // grows the block again. Without the room the reads still go on.
    static const size_t k_commonTitleBytes = 64;
    if (reads <= SIZE_MAX / k_commonTitleBytes)
        reserveTitles(&run->memory, (size_t)reads * k_commonTitleBytes); /* answer not used */
    startReads(&run->bar, reads);
    DWORD lastLetIn = GetTickCount();
    bool letIn = false;
    uint32_t done = 0;
    for (uint32_t i = 0; i < run->count; ++i) {
        PlaylistItem *item = &run->memory.items[i];
        if (!wantsRead(item, run->memory.text))
            continue;
        if (!(request == k_wideReads ? readWide(run, item) : readAnsi(run, item)))
            return k_noMemory;
        readDone(&run->bar, ++done);
        if (GetTickCount() - lastLetIn >= k_letInMs) {
            letSystemIn(run->dialog);
            lastLetIn = GetTickCount();
            letIn = true;
        }
        if (run->stopAsked)
            return k_closedDuringReads;
    }
    return !letIn || listKept(run) ? NULL : k_listChanged;
}
