#include "playlist_file.h"

#include <string.h>

static const char INFO_TAG[] = "#EXTINF";
static const size_t INFO_TAG_CHARS = sizeof(INFO_TAG) - 1;

void trimLineEnd(char *line)
{
    for (char *p = line; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            *p = '\0';
            return;
        }
    }
}

int32_t parseLength(const char *text)
{
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // Stop growing once past the 32-bit range; the value only saturates.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value <= INT32_MAX)
            value = value * 10 + (*p - '0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

// One line into the buffer, trimmed; *length gets the trimmed length. A line
// the buffer cannot hold whole (1023 characters or more before its line end)
// would be read in pieces, each taken for a line of its own, so it is
// refused instead.
static ReadResult readLine(FILE *file, char line[LINE_CHARS], size_t *length)
{
    if (!fgets(line, LINE_CHARS, file))
        return READ_END_OF_FILE;
    // One pass finds the cut and, for all but a line with a CR in it, the
    // length that fgets read: an LF is always the last character it reads.
    size_t cut = 0;
    while (line[cut] != '\0' && line[cut] != '\r' && line[cut] != '\n')
        ++cut;
    size_t read = line[cut] == '\n' ? cut + 1 : cut + strlen(line + cut);
    if (read == LINE_CHARS - 1 && line[read - 1] != '\n') {
        // A CR LF end split by the buffer still leaves the line whole.
        int c = getc(file);
        bool whole = line[read - 1] == '\r' && (c == '\n' || c == EOF);
        if (!whole)
            return READ_TOO_LONG;
    }
    line[cut] = '\0';
    *length = cut;
    return READ_OK;
}

static void copyBounded(char *to, const char *from, size_t length, size_t capacity)
{
    if (length > capacity - 1)
        length = capacity - 1;
    memcpy(to, from, length);
    to[length] = '\0';
}

ReadResult skipPlaylistHeader(FILE *file, char line[LINE_CHARS])
{
    // Whatever the first line holds, even nothing, it is not an entry; but
    // the rest of an overlong one would be taken for an entry.
    size_t length;
    return readLine(file, line, &length) == READ_TOO_LONG ? READ_TOO_LONG : READ_OK;
}

ReadResult readPlaylistEntry(FILE *file, char line[LINE_CHARS], PlaylistItem *item)
{
    size_t length;
    ReadResult result = readLine(file, line, &length);
    if (result != READ_OK)
        return result;

    item->length = UNKNOWN_LENGTH;
    item->title[0] = '\0';
    item->hasInfoLine = 0;
    if (length >= INFO_TAG_CHARS && memcmp(line, INFO_TAG, INFO_TAG_CHARS) == 0) {
        char *comma = (char *)memchr(line + INFO_TAG_CHARS, ',', length - INFO_TAG_CHARS);
        if (comma) {
            *comma = '\0';
            copyBounded(item->title, comma + 1, (size_t)(line + length - (comma + 1)), TITLE_CHARS);
        }
        // The number starts one past the tag, whatever separates them; with
        // the comma right after the tag it is read from the title's text.
        item->length = length > INFO_TAG_CHARS ? parseLength(line + INFO_TAG_CHARS + 1) : 0;
        item->hasInfoLine = 1;

        // The next line is the location, whatever it holds.
        result = readLine(file, line, &length);
        if (result != READ_OK)
            return result;
    }

    if (length >= PATH_CHARS)
        return READ_TOO_LONG;
    memcpy(item->fileName, line, length + 1);
    return READ_OK;
}

bool onlyEmptyLinesLeft(FILE *file, char line[LINE_CHARS])
{
    while (fgets(line, LINE_CHARS, file)) {
        trimLineEnd(line);
        if (line[0] != '\0')
            return false;
    }
    return true;
}

// At most capacity - 1 characters of from, as the record holds them.
static char *appendText(char *to, const char *from, size_t capacity)
{
    const char *end = (const char *)memchr(from, '\0', capacity - 1);
    size_t length = end ? (size_t)(end - from) : capacity - 1;
    memcpy(to, from, length);
    return to + length;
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

bool writePlaylistHeader(FILE *file)
{
    return fputs("#EXTM3U\n", file) >= 0;
}

bool writePlaylistItem(FILE *file, const PlaylistItem *item)
{
    // Both lines go out in one write: "#EXTINF:" + 11 digits and sign + ","
    // + title + LF + location + LF.
    char text[8 + 11 + 1 + TITLE_CHARS + PATH_CHARS + 1];
    char *end = text;
    if (item->hasInfoLine) {
        end = appendText(end, "#EXTINF:", 9);
        end = appendNumber(end, item->length);
        *end++ = ',';
        end = appendText(end, item->title, TITLE_CHARS);
        *end++ = '\n';
    }
    end = appendText(end, item->fileName, PATH_CHARS);
    *end++ = '\n';
    size_t size = (size_t)(end - text);
    return fwrite(text, 1, size, file) == size;
}
