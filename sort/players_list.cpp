#include "players_list.h"

#include <string.h>

#include "host_answer.h"
#include "player_requests.h"
#include "run_messages.h"

// Whether the UTF-16 text is, in UTF-8, the size bytes at utf8, compared as
// it is converted: a surrogate pair is one character, a lone surrogate
// U+FFFD, as the system's conversion has them.
static bool sameInUtf8(const WCHAR *wide, size_t units, const char *utf8, size_t size)
{
    const unsigned char *p = (const unsigned char *)utf8, *end = p + size;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = wide[i];
        if (c < 0x80) {
            if (p == end || *p != c)
                return false;
            ++p;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t)(wide[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        unsigned char bytes[4];
        size_t n;
        if (c < 0x800) {
            bytes[0] = (unsigned char)(0xC0 | (c >> 6));
            n = 2;
        } else if (c < 0x10000) {
            bytes[0] = (unsigned char)(0xE0 | (c >> 12));
            bytes[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            n = 3;
        } else {
            bytes[0] = (unsigned char)(0xF0 | (c >> 18));
            bytes[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            n = 4;
        }
        bytes[n - 1] = (unsigned char)(0x80 | (c & 0x3F));
        if ((size_t)(end - p) < n || memcmp(p, bytes, n) != 0)
            return false;
        p += n;
    }
    return p == end;
}

// The text at answer, units of unitSize bytes, is the size bytes at file's
// text: UTF-16 compared as it converts to UTF-8, ANSI byte for byte.
static bool sameLocation(LRESULT answer, size_t unitSize, const char *file, size_t size, ReadableRegion *known)
{
    // A location the file holds is at most this long in UTF-16, and an ANSI
    // one a path.
    size_t longest = unitSize == sizeof(WCHAR) ? k_streamLocationUnits : k_pathChars - 1;
    size_t units = answerTextLength(answer, unitSize, longest + 1, known);
    if (units > longest) // or unreadable
        return false;
    if (unitSize == sizeof(WCHAR))
        return sameInUtf8((const WCHAR *)answer, units, file, size);
    return units == size && memcmp((const char *)answer, file, size) == 0;
}

ListMatch matchPlayersList(const SortRun *run)
{
    const LPARAM request = run->file.utf8 ? IPC_GETPLAYLISTFILEW : IPC_GETPLAYLISTFILE;
    const size_t unitSize = run->file.utf8 ? sizeof(WCHAR) : sizeof(char);
    const PlaylistItem *items = run->memory.items;
    ReadableRegion known = {0, 0};
    for (uint32_t i = 0; i < run->count; ++i) {
        LRESULT answer = SendMessageA(run->host, WM_WA_IPC, (WPARAM)i, request);
        // A request the player does not know answers 1.
        if (i == 0 && answer == 1)
            return k_locationsUnknown;
        // Compared at once: the next request may change it.
        const PlaylistItem *item = &items[i];
        if (!sameLocation(answer, unitSize, run->memory.text + item->fileName, item->fileNameSize, &known))
            return k_listDiffers;
    }
    return k_listMatches;
}

// A location that is not the player's makes the file an older export's.
const char *confirmPlayersList(const SortRun *run)
{
    return matchPlayersList(run) == k_listMatches ? NULL : k_notWritten;
}
