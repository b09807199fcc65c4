/*
 * Measures and cuts text by stepping through it one sequence at a time. characterBytes sets each
 * step of the UTF-8 loops; it returns at least 1 and no more than the bytes left, so they end
 * exactly at or before length. cutLength counts characters and bytes, wholeCharactersEnd UTF-16
 * units, and playerCut applies the unit limit first and the room in out second.
 */
#include "text_units.h"

#include <string.h>

// left must be at least 1, as the first byte is read before left is checked.
size_t characterBytes(const char *text, size_t left)
{
    const unsigned char *bytes = (const unsigned char *)text;
    unsigned char first = bytes[0], low = 0x80, high = 0xBF;
    size_t n;
    if (first >= 0xC2 && first <= 0xDF) {
        n = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        n = 3;
        low = first == 0xE0 ? 0xA0 : low;   // shorter forms are overlong
        high = first == 0xED ? 0x9F : high; // ED A0 and above are surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        n = 4;
        low = first == 0xF0 ? 0x90 : low;
        high = first == 0xF4 ? 0x8F : high; // above U+10FFFF
    } else {
        return 1;
    }
    // Testing left first keeps bytes[1] inside the text; a sequence cut off by the end counts byte
    // by byte.
    if (left < n || bytes[1] < low || bytes[1] > high)
        return 1;
    for (size_t i = 2; i < n; i++) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 1;
    }
    return n;
}

size_t cutLength(const char *text, size_t length, size_t limitChars, size_t limitBytes, bool utf8)
{
    if (!utf8) {
        size_t n = length < limitChars ? length : limitChars;
        return n < limitBytes ? n : limitBytes;
    }
    size_t chars = 0, end = 0;
    while (end < length && chars < limitChars) {
        size_t n = characterBytes(text + end, length - end);
        if (end + n > limitBytes)
            break;
        end += n;
        chars++;
    }
    return end;
}

// The end of the whole characters within limitUnits, and their units.
static size_t wholeCharactersEnd(const char *text, size_t length, size_t limitUnits, size_t *units)
{
    size_t end = 0;
    *units = 0;
    while (end < length) {
        size_t n = characterBytes(text + end, length - end);
        if (*units + characterUnits(n) > limitUnits)
            break;
        end += n;
        *units += characterUnits(n);
    }
    return end;
}

size_t unitsCutLength(const char *text, size_t length, size_t limitUnits)
{
    size_t units;
    return wholeCharactersEnd(text, length, limitUnits, &units);
}

size_t playerCut(const char *text, size_t length, size_t limitUnits, char *out, size_t outSize)
{
    size_t units;
    size_t end = wholeCharactersEnd(text, length, limitUnits, &units);
    // outSize must be at least 1, or the subtraction wraps round.
    size_t kept = cutLength(text, end, (size_t)-1, outSize - 1, true);
    // Only a character of two units can stop short of the limit.
    bool half = end < length && units < limitUnits && kept == end && kept + 3 < outSize;
    memcpy(out, text, kept);
    // With "a", a four-byte character and limitUnits 2, end and units are both 1, so out receives
    // four bytes and the NUL, which needs outSize 5.
    if (half) {
        memcpy(out + kept, k_replacementCharacter, 3);
        kept += 3;
    }
    out[kept] = '\0';
    return kept;
}

size_t utf16Units(const char *text, size_t length)
{
    size_t units = 0;
    for (size_t end = 0; end < length;) {
        size_t n = characterBytes(text + end, length - end);
        end += n;
        units += characterUnits(n);
    }
    return units;
}
