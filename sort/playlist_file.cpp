#include "playlist_file.h"

#include <string.h>

static const char INFO_TAG[] = "#EXTINF";
static const size_t INFO_TAG_CHARS = sizeof(INFO_TAG) - 1;
static const char CTRL_Z = 0x1A;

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

void startReading(PlaylistReader *reader, FILE *file)
{
    reader->file = file;
    reader->at = 0;
    reader->end = 0;
    reader->lastChunk = false;
}

// The next chunk of the file, up to a Ctrl-Z byte, which ends the file as
// the runtime's text mode has it end. False when nothing is left.
static bool readChunk(PlaylistReader *reader)
{
    if (reader->lastChunk)
        return false;
    reader->at = 0;
    reader->end = fread(reader->chunk, 1, READ_CHUNK_CHARS, reader->file);
    const char *stop = (const char *)memchr(reader->chunk, CTRL_Z, reader->end);
    if (stop) {
        reader->end = (size_t)(stop - reader->chunk);
        reader->lastChunk = true;
    } else if (reader->end < READ_CHUNK_CHARS) {
        reader->lastChunk = true;
    }
    return reader->end > 0;
}

// Cuts the line end off a line of the given characters and returns how many
// are left: its LF never enters the buffer, and the CR of a CR LF pair goes
// with it. A CR anywhere else is part of the text and stays, so that the
// entry is written back as it was.
static size_t trimLineEnd(char *line, size_t characters, bool endedByLineFeed)
{
    if (endedByLineFeed && characters > 0 && line[characters - 1] == '\r')
        --characters;
    line[characters] = '\0';
    return characters;
}

// The next line into reader->line, without its line end; *length gets its
// length. A line the line buffer cannot hold whole (1023 characters or more
// before its line end) would come in pieces, each taken for a line of its
// own, so it is refused.
static ReadResult readLine(PlaylistReader *reader, size_t *length)
{
    size_t taken = 0; // characters of the line so far, its LF not counted
    bool ended = false;
    while (taken < LINE_CHARS && (reader->at < reader->end || readChunk(reader))) {
        const char *start = reader->chunk + reader->at;
        size_t available = reader->end - reader->at;
        const char *lineFeed = (const char *)memchr(start, '\n', available);
        size_t piece = lineFeed ? (size_t)(lineFeed - start) : available;
        size_t room = LINE_CHARS - 1 - taken;
        memcpy(reader->line + taken, start, piece < room ? piece : room);
        taken += piece;
        reader->at += piece;
        if (lineFeed) {
            ++reader->at;
            ended = true;
            break;
        }
    }
    if (!ended && taken == 0)
        return READ_END_OF_FILE;
    // More than the buffer holds is too long whatever its last character.
    if (taken > LINE_CHARS - 1 || trimLineEnd(reader->line, taken, ended) >= LINE_CHARS - 1)
        return READ_TOO_LONG;
    *length = strlen(reader->line);
    return READ_OK;
}

static void copyBounded(char *to, const char *from, size_t length, size_t capacity)
{
    if (length > capacity - 1)
        length = capacity - 1;
    memcpy(to, from, length);
    to[length] = '\0';
}

ReadResult skipPlaylistHeader(PlaylistReader *reader)
{
    // Whatever the first line holds, even nothing, it is not an entry; but
    // the rest of an overlong one would be taken for an entry.
    size_t length;
    return readLine(reader, &length) == READ_TOO_LONG ? READ_TOO_LONG : READ_OK;
}

ReadResult readPlaylistEntry(PlaylistReader *reader, PlaylistItem *item)
{
    char *line = reader->line;
    size_t length;
    ReadResult result = readLine(reader, &length);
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
        result = readLine(reader, &length);
        if (result != READ_OK)
            return result;
    }

    if (length >= PATH_CHARS)
        return READ_TOO_LONG;
    memcpy(item->fileName, line, length + 1);
    return READ_OK;
}

bool onlyEmptyLinesLeft(PlaylistReader *reader)
{
    size_t length;
    for (;;) {
        ReadResult result = readLine(reader, &length);
        if (result == READ_END_OF_FILE)
            return true;
        if (result == READ_TOO_LONG || length > 0)
            return false;
    }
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

// Lines end in CR LF, written out as such: the file is written in binary
// mode, because the runtime's text mode converts every LF one character at
// a time and so costs more than all the rest of the writing.
static char *appendLineEnd(char *to)
{
    *to++ = '\r';
    *to++ = '\n';
    return to;
}

bool writePlaylistHeader(FILE *file)
{
    return fputs("#EXTM3U\r\n", file) >= 0;
}

bool writePlaylistItem(FILE *file, const PlaylistItem *item)
{
    // Both lines go out in one write: "#EXTINF:", sign and 10 digits, ",",
    // the title and a line end, then the location and a line end.
    char text[8 + 11 + 1 + (TITLE_CHARS - 1) + 2 + (PATH_CHARS - 1) + 2];
    char *end = text;
    if (item->hasInfoLine) {
        end = appendText(end, "#EXTINF:", 9);
        end = appendNumber(end, item->length);
        *end++ = ',';
        end = appendText(end, item->title, TITLE_CHARS);
        end = appendLineEnd(end);
    }
    end = appendText(end, item->fileName, PATH_CHARS);
    end = appendLineEnd(end);
    size_t size = (size_t)(end - text);
    return fwrite(text, 1, size, file) == size;
}
