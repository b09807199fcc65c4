// The editor answers from the list as it stands, as the player's does: the
// title and length a lazy read has found since the last export are there,
// though the playlist files may lack them. Its window is a Unicode one, so
// that a plug-in's SendMessageW reaches it as sent.
#include "playlist_editor.h"

#include <string.h>

#include "faults.h"
#include "player.h"
#include "text_coding.h"

static const wchar_t k_editorClass[] = L"Zemro stand-in playlist editor";

// The title's room, its NUL among it.
static const size_t k_shownTitleUnits = sizeof(((EditorEntryText *)0)->title) / sizeof(wchar_t) - 1;

LRESULT entryTextAnswer(const HostPlaylist *list, EditorEntryText *text)
{
    if (text->index < 0 || (uint32_t)text->index >= list->count)
        return 1;
    const HostEntry *entry = &list->entries[text->index];
    static wchar_t title[k_titleChars];
    toWide(playlistCodePage(), shownTitle(entry), title, k_titleChars);
    cutUnits(title, k_shownTitleUnits);
    lstrcpynW(text->title, title, (int)k_shownTitleUnits + 1);
    if (entry->length >= 0) {
        char length[16];
        formatLength(entry->length, length);
        toWide(CP_ACP, length, text->length, sizeof text->length / sizeof(wchar_t));
    }
    return 0;
}

static LRESULT CALLBACK editorWindowProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(editor, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTW *)lParam)->lpCreateParams);
        break;
    case k_editorMessage:
        if (wParam != k_editorEntryText || !lParam || editorFault() == k_editorSilent)
            return 0;
        return entryTextAnswer((const HostPlaylist *)GetWindowLongPtrW(editor, GWLP_USERDATA),
                               (EditorEntryText *)lParam);
    }
    return DefWindowProcW(editor, message, wParam, lParam);
}

HWND createPlaylistEditor(HWND owner, const HostPlaylist *list)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrW(owner, GWLP_HINSTANCE);
    WNDCLASSW windowClass;
    if (!GetClassInfoW(instance, k_editorClass, &windowClass)) {
        memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = editorWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = k_editorClass;
        if (!RegisterClassW(&windowClass))
            return NULL;
    }
    return CreateWindowExW(0, k_editorClass, L"Playlist editor", WS_POPUP, 0, 0, 0, 0, owner, NULL, instance,
                           (void *)list);
}

LRESULT windowAnswer(HWND editor, WPARAM which)
{
    if (!playerHas(k_playlistEditor))
        return 1;
    if (which != k_playlistEditorWindow || editorFault() == k_editorNone)
        return 0;
    return (LRESULT)editor;
}
