// The stand-in host's folders named outside the ANSI code page
// (--unicode-folders), as the host's tests and the end-to-end ones expect
// them.
#ifndef UNICODE_FOLDER_H
#define UNICODE_FOLDER_H

// What the names of its Settings and Playlists folders end in: a space,
// "Музыка", a space and a note outside the Basic Multilingual Plane, which
// no ANSI code page holds.
static const wchar_t k_unicodeFolderEnd[] = L" \u041C\u0443\u0437\u044B\u043A\u0430 \U0001F3B5";

#endif
