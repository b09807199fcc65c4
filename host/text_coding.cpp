// Both conversions go through UTF-16, the way the player holds its text.
#include "text_coding.h"

#include <string.h>

#include "playlist.h"

// Room for a line of either kind (see playlist.cpp) as UTF-16.
static const int k_wideChars = 3 * 4096 + 1;

static int widen(UINT codePage, const char *from, wchar_t *wide)
{
    int n = MultiByteToWideChar(codePage, 0, from, -1, wide, k_wideChars);
    if (n == 0) { // longer than any line: keep what fits
        wide[k_wideChars - 1] = L'\0';
        return k_wideChars - 1;
    }
    return n - 1;
}

void ansiToUtf8(const char *from, char *to, size_t toSize)
{
    static wchar_t wide[k_wideChars];
    static char utf8[4 * k_wideChars];
    int chars = widen(CP_ACP, from, wide);
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, chars, utf8, sizeof utf8, NULL, NULL);
    size_t kept = cutLength(utf8, (size_t)n, (size_t)-1, toSize - 1, true);
    memcpy(to, utf8, kept);
    to[kept] = '\0';
}

void utf8ToAnsi(const char *from, char *to, size_t toSize)
{
    static wchar_t wide[k_wideChars];
    int chars = widen(CP_UTF8, from, wide);
    // No best fit: a Greek alpha is no "a", but a character the page cannot
    // hold. Whole characters are dropped from the end until the rest fits.
    int n = 0;
    while (chars > 0) {
        n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, chars, to, (int)toSize - 1, "?", NULL);
        if (n > 0)
            break;
        chars--;
        if (chars > 0 && wide[chars] >= 0xDC00 && wide[chars] <= 0xDFFF &&
            wide[chars - 1] >= 0xD800 && wide[chars - 1] <= 0xDBFF)
            chars--;
    }
    to[n] = '\0';
}

void toWide(UINT codePage, const char *from, wchar_t *to, int toChars)
{
    static wchar_t wide[k_wideChars];
    widen(codePage, from, wide);
    lstrcpynW(to, wide, toChars);
}

void cutUnits(wchar_t *text, size_t units)
{
    if ((size_t)lstrlenW(text) <= units)
        return;
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF)
        units--;
    text[units] = L'\0';
}
