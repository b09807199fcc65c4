// Writing the entries back in the player's own form.
#include "playlist_file.h"

#include <string.h>

// A step of the text's slack at a time, the last one past the end: the
// text it is read from and the block it goes to both have room for that.
static const size_t k_copyStep = k_textSlack;
static_assert(k_copyStep == 16, "the copies are of sixteen bytes, which the compiler makes two moves");
static_assert(k_itemTextChars >= 2 * (k_utf8LineBytes + 2) + k_copyStep, "an item's room holds a step's overshoot");

static char *appendText(char *to, const char *from, size_t size)
{
    for (size_t i = 0; i < size; i += k_copyStep)
        memcpy(to + i, from + i, k_copyStep);
    return to + size;
}

static char *appendNumber(char *to, int32_t value)
{
    char digits[12];
    int count = 0;
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *to++ = '-';
    while (count)
        *to++ = digits[--count];
    return to;
}

// Lines end in CR LF, written out as such: the file is written in binary
// mode, because the runtime's text mode converts every LF one character at
// a time and so costs more than all the rest of the writing.
static char *appendLineEnd(char *to)
{
    *to++ = '\r';
    *to++ = '\n';
    return to;
}

char *formatPlaylistHeader(char *to, bool byteOrderMark)
{
    if (byteOrderMark) {
        memcpy(to, k_byteOrderMark, k_byteOrderMarkChars);
        to += k_byteOrderMarkChars;
    }
    memcpy(to, k_playlistHeader, k_playlistHeaderChars);
    return to + k_playlistHeaderChars;
}

// The text between "#EXTINF:" and the comma of a kept info line, found
// again from the comma back to where its line starts: the record needs no
// room for it. A line always ends before an info line, the header's at least.
const char *keptInfoText(const PlaylistItem *item, const char *text, size_t *size)
{
    const char *comma = text + item->title - 1;
    const char *line = comma;
    while (line > text && line[-1] != '\n')
        --line;
    const char *info = line + k_infoLineStartChars;
    *size = (size_t)(comma - info);
    return info;
}

char *formatPlaylistItem(char *to, const PlaylistItem *item, const char *text)
{
    if (item->hasInfoLine) {
        memcpy(to, k_infoLineStart, k_infoLineStartChars);
        if (item->keepsInfo) {
            size_t size;
            const char *info = keptInfoText(item, text, &size);
            to = appendText(to + k_infoLineStartChars, info, size);
        } else {
            to = appendNumber(to + k_infoLineStartChars, item->length);
        }
        *to++ = ',';
        to = appendLineEnd(appendText(to, text + item->title, item->titleSize));
    }
    return appendLineEnd(appendText(to, text + item->fileName, item->fileNameSize));
}
