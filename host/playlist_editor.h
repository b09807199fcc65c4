// The player's playlist editor: a window of the host's own that answers a
// plug-in in the host's process what the playlist shows of each entry.
#ifndef HOST_PLAYLIST_EDITOR_H
#define HOST_PLAYLIST_EDITOR_H

#include <windows.h>
#include "playlist.h"
#include "requests.h"

// Registers the editor's class (once) and creates its window, owned by the
// main window and so destroyed with it, showing list. The main window's
// own list is what a person sees; the editor stays hidden.
HWND createPlaylistEditor(HWND owner, const HostPlaylist *list);

// The answer to the request for a window (260): the editor for
// k_playlistEditorWindow, 0 for any other window the host does not have
// (and for the editor when a fault takes it away); 1 from a generation
// that has no editor to give, as a player answers a request it does not
// know.
LRESULT windowAnswer(HWND editor, WPARAM which);

// The answer to k_editorEntryText: 0 when text->index lies in the list,
// with its shown title in UTF-16, cut to 255 units, and its length as
// "m:ss" (the minutes may pass 59) when the list knows it, else the length
// left as it was; 1 for an index outside the list, with nothing filled.
LRESULT entryTextAnswer(const HostPlaylist *list, EditorEntryText *text);

#endif
