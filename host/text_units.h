// Measuring the playlist's text the ways the players do: in bytes, in
// characters of UTF-8, and in the UTF-16 units that the Unicode players hold
// their text in, and cutting it as they do. Portable: no conversion, only
// counting.
#ifndef HOST_TEXT_UNITS_H
#define HOST_TEXT_UNITS_H

#include <stddef.h>

// The bytes of the well-formed UTF-8 sequence that text[0..left) starts
// with (no overlong form, no surrogate, nothing above U+10FFFF), or 1 for a
// byte that starts none: the player's conversion makes each such byte a
// character of its own.
size_t characterBytes(const char *text, size_t left);

// The UTF-16 units of a character of that many bytes: a four-byte sequence
// is a surrogate pair, anything else one unit.
inline size_t characterUnits(size_t bytes)
{
    return bytes == 4 ? 2 : 1;
}

// The length of the longest start of text[0..length) that holds at most
// limitChars characters in at most limitBytes bytes, and ends where a
// character ends. When utf8, a character is a well-formed UTF-8 sequence or
// a byte that is part of none; else a byte.
size_t cutLength(const char *text, size_t length, size_t limitChars, size_t limitBytes, bool utf8);

// The length of the longest start of the UTF-8 text[0..length) that holds at
// most limitUnits UTF-16 units, ending where a character ends.
size_t unitsCutLength(const char *text, size_t length, size_t limitUnits);

// U+FFFD, the replacement character, in UTF-8.
static const char k_replacementCharacter[] = "\xEF\xBF\xBD";

// The player's own cut of the UTF-8 text[0..length) at limitUnits UTF-16
// units, into out (outSize bytes with the NUL; what does not fit is cut at
// a character): it cuts its UTF-16 at the limit, a high surrogate left alone
// at the end included, and the system's conversion to UTF-8 makes that half
// of a four-byte character U+FFFD. Returns the bytes written.
size_t playerCut(const char *text, size_t length, size_t limitUnits, char *out, size_t outSize);

// The UTF-16 units of the UTF-8 text[0..length).
size_t utf16Units(const char *text, size_t length);

#endif
