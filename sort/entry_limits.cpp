// What the player's own load keeps whole of its playlist file, counted as
// it counts: bytes of a winamp.m3u; of a winamp.m3u8, bytes of a line,
// UTF-16 units of a location and characters of a title.
#include "entry_limits.h"

size_t longestLine(bool utf8)
{
    return utf8 ? k_utf8LineBytes : k_lineChars - 2;
}

static_assert(k_utf8LineBytes >= k_lineChars - 2, "the writer's room holds the longer of the two lines");

static uint64_t maxLineBytes(bool utf8)
{
    return longestLine(utf8) + 2;
}

uint64_t playlistTextLimit(uint32_t count, bool utf8)
{
    // A header line, then per entry at most an info line and its location.
    uint64_t line = maxLineBytes(utf8);
    return line + (uint64_t)count * 2 * line;
}

// The bytes of the well-formed UTF-8 sequence at p (no overlong form, no
// surrogate, nothing above U+10FFFF), or 1 for a byte that starts none:
// such a byte is a character of its own, and passes through as it is.
static size_t characterBytes(const unsigned char *p, const unsigned char *end)
{
    unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    size_t bytes;
    unsigned char low = 0x80, high = 0xBF; // what may follow the lead byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        bytes = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        bytes = 3;
        if (lead == 0xE0)
            low = 0xA0; // shorter forms are overlong
        else if (lead == 0xED)
            high = 0x9F; // higher ones are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 1;
    }
    if ((size_t)(end - p) < bytes || p[1] < low || p[1] > high)
        return 1;
    for (size_t i = 2; i < bytes; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 1;
    }
    return bytes;
}

// The bytes of the first chars characters of text, or size when it holds
// no more. The file's own counting: a UTF-8 file counts characters, an
// ANSI one bytes.
static size_t bytesOfChars(const char *text, size_t size, size_t chars, bool utf8)
{
    if (size <= chars)
        return size; // no character is shorter than a byte
    if (!utf8)
        return chars;
    const unsigned char *p = (const unsigned char *)text, *end = p + size;
    for (; chars > 0 && p < end; --chars)
        p += characterBytes(p, end);
    return (size_t)(p - (const unsigned char *)text);
}

// The UTF-16 units of text as the player counts a location: two for a
// character of four UTF-8 bytes, one for any other and for a byte that is
// part of none. Counting stops once past limit.
static size_t unitsOf(const char *text, size_t size, size_t limit)
{
    const unsigned char *p = (const unsigned char *)text, *end = p + size;
    size_t units = 0;
    while (p < end && units <= limit) {
        size_t bytes = characterBytes(p, end);
        units += bytes == 4 ? 2 : 1;
        p += bytes;
    }
    return units;
}

static bool holdsScheme(const char *text, size_t size)
{
    for (size_t i = 0; i + 3 <= size; ++i) {
        if (text[i] == ':' && text[i + 1] == '/' && text[i + 2] == '/')
            return true;
    }
    return false;
}

// A Unicode player keeps a stream's location as written; any other it
// joins with the file's folder within the path limit, and drops the entry
// when that does not fit. An ANSI player holds 259 bytes of either.
bool locationFits(const char *text, size_t size, bool utf8)
{
    const size_t k_localChars = k_pathChars - 1;
    if (size <= k_localChars)
        return true; // it has no more units than bytes
    if (!utf8)
        return false;
    size_t limit = holdsScheme(text, size) ? k_streamLocationUnits : k_localChars;
    return unitsOf(text, size, limit) <= limit;
}

size_t titleBytes(const char *text, size_t size, bool utf8)
{
    return bytesOfChars(text, size, k_titleChars - 1, utf8);
}
