// The player's two encodings of text: the ANSI code page of its files
// before Unicode, and UTF-8.
#ifndef HOST_TEXT_CODING_H
#define HOST_TEXT_CODING_H

#include <windows.h>

// TextConversion functions (see playlist.h). A character the ANSI code page
// cannot hold becomes '?', as the player's own export writes it.
void ansiToUtf8(const char *from, char *to, size_t toSize);
void utf8ToAnsi(const char *from, char *to, size_t toSize);

// Text in codePage (CP_UTF8 or CP_ACP) as UTF-16, cut to fit toChars with
// the NUL.
void toWide(UINT codePage, const char *from, wchar_t *to, int toChars);

// Cuts NUL-terminated UTF-16 text to at most units, never between the two
// halves of a surrogate pair.
void cutUnits(wchar_t *text, size_t units);

#endif
