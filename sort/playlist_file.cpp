// Reading the player's playlist file into records that point into its text.
#include "playlist_file.h"

#include <string.h>

#include "entry_limits.h"
#include "line_scan.h"

// "#EXTINF", before the colon.
static const size_t k_infoTagChars = k_infoLineStartChars - 1;

static bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The number at text, read no further than end: leading white space, an
// optional sign, then decimal digits; a value out of the 32-bit range
// saturates. No digits give 0.
static int32_t parseLength(const char *text, const char *end)
{
    const char *p = text;
    while (p < end && isSpace(*p))
        ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // Stop growing once past the 32-bit range; the value only saturates.
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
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

void startReading(PlaylistReader *reader, ReadBlock readBlock, void *source, char *text, size_t capacity)
{
    reader->readBlock = readBlock;
    reader->source = source;
    reader->utf8 = false;
    reader->text = text;
    reader->capacity = capacity;
    reader->filled = 0;
    reader->at = 0;
    reader->atEnd = false;
    reader->failed = false;
    reader->lineEnded = true; // nothing read is nothing cut off
    reader->sliding = false;
    reader->byteOrderMark = false;
}

// Reads the next chunk of the file onto the end of the text. False when
// nothing was added: the file is at its end, could not be read, or the
// text has no room left.
static bool readChunk(PlaylistReader *reader)
{
    if (reader->atEnd)
        return false;
    size_t room = reader->capacity - reader->filled;
    size_t want = room < k_readChunkChars ? room : k_readChunkChars;
    char *to = reader->text + reader->filled;
    size_t got = 0;
    // A source may hand out less than asked before its end: fill the chunk.
    while (got < want) {
        size_t n = reader->readBlock(reader->source, to + got, want - got);
        if (n == k_readBlockFailed) {
            // Nothing after a failed read is to be trusted, what came
            // before it in this chunk included.
            reader->failed = true;
            reader->atEnd = true;
            return false;
        }
        if (n == 0) {
            reader->atEnd = true;
            break;
        }
        got += n;
    }
    reader->filled += got;
    return got > 0;
}

// Cuts the CR of a CR LF pair off a line that ended in an LF. A CR anywhere
// else is part of the text and stays, so that the entry is written back as
// it was.
static size_t trimLineEnd(const char *line, size_t characters)
{
    if (characters > 0 && line[characters - 1] == '\r')
        --characters;
    return characters;
}

static const size_t k_noLineFeed = (size_t)-1;

// A window drops the lines already read to make room; returns how many
// bytes it dropped: none when the text is no window or none was read.
static size_t dropReadLines(PlaylistReader *reader)
{
    if (!reader->sliding || reader->at == 0)
        return 0;
    size_t dropped = reader->at;
    memmove(reader->text, reader->text + dropped, reader->filled - dropped);
    reader->filled -= dropped;
    reader->at = 0;
    return dropped;
}

// Finds where the line at reader->at ends, reading on as far as it takes:
// *lineFeed is the offset of its LF, or k_noLineFeed when the file ends
// first. A line longer than the text can hold is refused.
static ReadResult findLineFeed(PlaylistReader *reader, size_t *lineFeed)
{
    size_t scanned = reader->at; // where the search for the line end goes on
    for (;;) {
        const char *end = reader->text + reader->filled;
        const char *found = findLineEnd(reader->text + scanned, end);
        if (found < end) {
            size_t offset = (size_t)(found - reader->text);
            if (*found == '\n') {
                *lineFeed = offset;
                return k_readOk;
            }
            // Ctrl-Z ends the file, as the runtime's text mode has it end.
            reader->filled = offset;
            reader->atEnd = true;
            break;
        }
        scanned = reader->filled;
        if (readChunk(reader))
            continue;
        if (reader->failed)
            return k_readFailed;
        if (reader->atEnd)
            break;
        size_t dropped = dropReadLines(reader);
        if (dropped == 0)
            return k_readTooLong;
        scanned -= dropped;
    }
    *lineFeed = k_noLineFeed;
    return k_readOk;
}

// Hands out the line from reader->at to lineFeed, or to the end of the text
// when it has none, and moves past it; one of more characters than the
// player writes is refused.
static ReadResult takeLine(PlaylistReader *reader, size_t lineFeed, const char **text, size_t *length)
{
    const char *start = reader->text + reader->at;
    size_t characters;
    if (lineFeed != k_noLineFeed) {
        characters = trimLineEnd(start, lineFeed - reader->at);
        reader->at = lineFeed + 1;
        reader->lineEnded = true;
    } else {
        if (reader->filled == reader->at)
            return k_readEndOfFile;
        characters = reader->filled - reader->at;
        reader->at = reader->filled;
        reader->lineEnded = false;
    }
    if (characters > longestLine(reader->utf8))
        return k_readTooLong;
    *text = start;
    *length = characters;
    return k_readOk;
}

// The next line, without its line end: *text points at it, valid until the
// next read, and *length is its length, every byte up to its line end
// counted. A line longer than the player's load reads whole is refused,
// and so is one that the text has no room left for, since the text holds
// all that the entries can fill.
static ReadResult readLine(PlaylistReader *reader, const char **text, size_t *length)
{
    size_t lineFeed;
    ReadResult result = findLineFeed(reader, &lineFeed);
    if (result != k_readOk)
        return result;
    return takeLine(reader, lineFeed, text, length);
}

ReadResult skipPlaylistHeader(PlaylistReader *reader)
{
    // Whatever the first line holds, even nothing, it is not an entry; but
    // the rest of an overlong one would be taken for an entry.
    const char *line;
    size_t length;
    ReadResult result = readLine(reader, &line, &length);
    // The current player reads a file without the mark in the ANSI code
    // page, whatever its name: the rewrite must keep it.
    reader->byteOrderMark =
        result == k_readOk && length >= k_byteOrderMarkChars && memcmp(line, k_byteOrderMark, k_byteOrderMarkChars) == 0;
    return result == k_readTooLong || result == k_readFailed ? result : k_readOk;
}

ReadResult readPlaylistEntry(PlaylistReader *reader, PlaylistItem *item)
{
    const char *line;
    size_t length;
    ReadResult result = readLine(reader, &line, &length);
    if (result != k_readOk)
        return result;

    item->length = k_unknownLength;
    item->title = 0;
    item->titleSize = 0;
    item->hasInfoLine = 0;
    item->keepsInfo = 0;
    if (length >= k_infoTagChars && memcmp(line, k_infoLineStart, k_infoTagChars) == 0) {
        const char *end = line + length;
        const char *comma = (const char *)memchr(line + k_infoTagChars, ',', length - k_infoTagChars);
        if (comma) {
            const char *title = comma + 1;
            item->title = (uint32_t)(title - reader->text);
            item->titleSize = (uint16_t)titleBytes(title, (size_t)(end - title), reader->utf8);
            // The current player writes a stream's fields after its number,
            // before the comma, and keeps them when it loads the file.
            item->keepsInfo = line[k_infoTagChars] == ':' && comma > line + k_infoTagChars;
            end = comma;
        }
        // The number starts one past the tag, whatever separates them; with
        // the comma right after the tag it is read from the title's text.
        const char *number = line + k_infoTagChars + 1;
        if (length <= k_infoTagChars)
            item->length = 0;
        else
            item->length = parseLength(number, end >= number ? end : line + length);
        item->hasInfoLine = 1;

        // The next line is the location, whatever it holds.
        result = readLine(reader, &line, &length);
        if (result != k_readOk)
            return result;
    }

    if (!locationFits(line, length, reader->utf8))
        return k_readTooLong;
    item->fileName = (uint32_t)(line - reader->text);
    item->fileNameSize = (uint16_t)length;
    return k_readOk;
}

// Once the text is full and the file goes on, the rest is looked at through
// a window of the reader's own, which holds any line the player writes
// whole; false when the line in hand is already longer than that.
static bool slideIntoWindow(PlaylistReader *reader, char *window, size_t windowChars)
{
    size_t rest = reader->filled - reader->at;
    if (rest >= windowChars)
        return false;
    memcpy(window, reader->text + reader->at, rest);
    reader->text = window;
    reader->capacity = windowChars;
    reader->filled = rest;
    reader->at = 0;
    reader->sliding = true;
    return true;
}

// The window lives only for the call: the reader is handed back its own
// block, which it slid out of once it was full, with nothing left in it to
// read.
static bool leaveWindow(PlaylistReader *reader, char *block, size_t capacity, bool nothingMore)
{
    if (reader->sliding) {
        reader->text = block;
        reader->capacity = capacity;
        reader->filled = reader->at = capacity;
        reader->sliding = false;
    }
    return nothingMore;
}

bool onlyEmptyLinesLeft(PlaylistReader *reader)
{
    static const size_t k_windowChars = 2 * k_lineChars * k_maxCharBytes;
    char window[k_windowChars];
    char *const block = reader->text;
    const size_t capacity = reader->capacity;
    const char *line;
    size_t length;
    for (;;) {
        size_t before = reader->at;
        ReadResult result = readLine(reader, &line, &length);
        if (result == k_readTooLong && reader->at == before && !reader->atEnd && !reader->sliding) {
            if (!slideIntoWindow(reader, window, k_windowChars))
                return false;
            continue;
        }
        if (result == k_readEndOfFile || result == k_readFailed)
            return leaveWindow(reader, block, capacity, true);
        if (result == k_readTooLong || length > 0)
            return leaveWindow(reader, block, capacity, false);
    }
}
