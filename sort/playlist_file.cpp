#include "playlist_file.h"

#include <string.h>

// The fuzzer builds without SSE2 scanning, so that the word-at-a-time scan
// that older processors get is exercised too.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(ZEMRO_PORTABLE_SCAN)
#include <cpuid.h>
#include <emmintrin.h>
#define ZEMRO_SSE2_SCAN 1
#endif

static const char k_infoTag[] = "#EXTINF";
static const size_t k_infoTagChars = sizeof(k_infoTag) - 1;
static const char k_ctrlZ = 0x1A;

const char k_playlistHeader[] = "#EXTM3U\r\n";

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

void startReading(PlaylistReader *reader, ReadBlock readBlock, void *source)
{
    reader->readBlock = readBlock;
    reader->source = source;
    reader->utf8Titles = false;
    reader->at = 0;
    reader->end = 0;
    reader->lastChunk = false;
    reader->failed = false;
    reader->lineEnded = true; // nothing read is nothing cut off
}

static size_t readFromStream(void *source, char *to, size_t size)
{
    FILE *file = (FILE *)source;
    size_t got = fread(to, 1, size, file);
    return got < size && ferror(file) ? k_readBlockFailed : got;
}

void startReading(PlaylistReader *reader, FILE *file)
{
    startReading(reader, readFromStream, file);
}

// The next chunk of the file, up to a Ctrl-Z byte, which ends the file as
// the runtime's text mode has it end. False when nothing is left.
static bool readChunk(PlaylistReader *reader)
{
    if (reader->lastChunk)
        return false;
    reader->at = 0;
    reader->end = 0;
    // A source may hand out less than asked before its end: fill the chunk.
    while (reader->end < k_readChunkChars) {
        size_t got = reader->readBlock(reader->source, reader->chunk + reader->end, k_readChunkChars - reader->end);
        if (got == k_readBlockFailed) {
            // Nothing after a failed read is to be trusted, what came
            // before it in this chunk included.
            reader->end = 0;
            reader->failed = true;
            reader->lastChunk = true;
            return false;
        }
        if (got == 0) {
            reader->lastChunk = true;
            break;
        }
        reader->end += got;
    }
    const char *stop = (const char *)memchr(reader->chunk, k_ctrlZ, reader->end);
    if (stop) {
        reader->end = (size_t)(stop - reader->chunk);
        reader->lastChunk = true;
    }
    return reader->end > 0;
}

// Cuts the line end off a line of the given characters and returns how many
// are left: its LF is not counted, and the CR of a CR LF pair goes with it.
// A CR anywhere else is part of the text and stays, so that the entry is
// written back as it was.
static size_t trimLineEnd(const char *line, size_t characters, bool endedByLineFeed)
{
    if (endedByLineFeed && characters > 0 && line[characters - 1] == '\r')
        --characters;
    return characters;
}

// A NUL ends the text, as it would in the record.
static size_t textLength(const char *line, size_t characters)
{
    const char *nul = (const char *)memchr(line, '\0', characters);
    return nul ? (size_t)(nul - line) : characters;
}

// A line that crosses the end of the chunk is gathered in reader->line.
static ReadResult gatherLine(PlaylistReader *reader, const char **text, size_t *length)
{
    size_t taken = 0; // characters of the line so far, its LF not counted
    bool ended = false;
    while (taken < k_lineChars && (reader->at < reader->end || readChunk(reader))) {
        const char *start = reader->chunk + reader->at;
        size_t available = reader->end - reader->at;
        const char *lineFeed = (const char *)memchr(start, '\n', available);
        size_t piece = lineFeed ? (size_t)(lineFeed - start) : available;
        size_t room = k_lineChars - 1 - taken;
        memcpy(reader->line + taken, start, piece < room ? piece : room);
        taken += piece;
        reader->at += piece;
        if (lineFeed) {
            ++reader->at;
            ended = true;
            break;
        }
    }
    if (reader->failed)
        return k_readFailed;
    if (!ended && taken == 0)
        return k_readEndOfFile;
    reader->lineEnded = ended;
    // More than the buffer holds is too long whatever its last character.
    if (taken > k_lineChars - 1)
        return k_readTooLong;
    *text = reader->line;
    *length = trimLineEnd(reader->line, taken, ended);
    return k_readOk;
}

// The first LF or NUL at or after p, or end. Finding line ends is most of
// the reading, and the runtime's memchr goes a byte at a time.
static const char *scanFourAtATime(const char *p, const char *end)
{
    for (; end - p >= 4; p += 4) {
        uint32_t word;
        memcpy(&word, p, 4);
        uint32_t lineFeeds = word ^ 0x0A0A0A0Au;
        uint32_t zeros = ((word - 0x01010101u) & ~word) | ((lineFeeds - 0x01010101u) & ~lineFeeds);
        if (zeros & 0x80808080u)
            break;
    }
    while (p < end && *p != '\n' && *p != '\0')
        ++p;
    return p;
}

#ifdef ZEMRO_SSE2_SCAN
__attribute__((target("sse2"))) static const char *scanSixteenAtATime(const char *p, const char *end)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        __m128i bytes = _mm_loadu_si128((const __m128i *)p);
        int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, zero)));
        if (found)
            return p + __builtin_ctz((unsigned)found);
    }
    return scanFourAtATime(p, end);
}

static int g_hasSse2 = -1; // not yet asked

static bool hasSse2()
{
    if (g_hasSse2 < 0) {
        unsigned eax, ebx, ecx, edx;
        g_hasSse2 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) ? 1 : 0;
    }
    return g_hasSse2 == 1;
}
#endif

static const char *findLineFeedOrNul(const char *p, const char *end)
{
#ifdef ZEMRO_SSE2_SCAN
    if (hasSse2())
        return scanSixteenAtATime(p, end);
#endif
    return scanFourAtATime(p, end);
}

// The next line, without its line end: *text points at it, valid until the
// next read, and *length is its length. A line the line buffer cannot hold
// whole (1023 characters or more before its line end) would come in pieces,
// each taken for a line of its own, so it is refused.
static ReadResult readLine(PlaylistReader *reader, const char **text, size_t *length)
{
    const char *start = reader->chunk + reader->at;
    const char *end = reader->chunk + reader->end;
    const char *found = findLineFeedOrNul(start, end);
    const char *nul = NULL;
    if (found < end && *found == '\0') {
        nul = found;
        found = (const char *)memchr(found, '\n', (size_t)(end - found));
        if (!found)
            found = end;
    }
    if (found < end) {
        reader->at += (size_t)(found - start) + 1;
        reader->lineEnded = true;
        size_t characters = trimLineEnd(start, (size_t)(found - start), true);
        if (characters >= k_lineChars - 1)
            return k_readTooLong;
        *text = start;
        *length = nul && nul < start + characters ? (size_t)(nul - start) : characters;
        return k_readOk;
    }
    ReadResult result = gatherLine(reader, text, length);
    if (result != k_readOk)
        return result;
    if (*length >= k_lineChars - 1)
        return k_readTooLong;
    *length = textLength(*text, *length);
    return k_readOk;
}

// A title cut at a fixed byte count may end inside a UTF-8 character: cut
// back to where that character starts. Only a character that the bytes
// beyond the cut would have completed counts; anything else, valid UTF-8 or
// not, is kept as it is.
static size_t utf8Boundary(const char *text, size_t cut, size_t length)
{
    size_t start = cut;
    while (start > 0 && cut - start < 3 && ((unsigned char)text[start - 1] & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return cut;
    size_t lead = start - 1;
    unsigned char first = (unsigned char)text[lead];
    size_t characterBytes = first >= 0xF0 && first < 0xF8 ? 4 : first >= 0xE0 && first < 0xF0 ? 3
                          : first >= 0xC0 && first < 0xE0 ? 2 : 0;
    if (characterBytes == 0 || lead + characterBytes <= cut || lead + characterBytes > length)
        return cut;
    for (size_t i = cut; i < lead + characterBytes; ++i) {
        if (((unsigned char)text[i] & 0xC0) != 0x80)
            return cut;
    }
    return lead;
}

static void copyText(char *to, const char *from, size_t length)
{
    memcpy(to, from, length);
    to[length] = '\0';
}

ReadResult skipPlaylistHeader(PlaylistReader *reader)
{
    // Whatever the first line holds, even nothing, it is not an entry; but
    // the rest of an overlong one would be taken for an entry.
    const char *line;
    size_t length;
    ReadResult result = readLine(reader, &line, &length);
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
    item->title[0] = '\0';
    item->hasInfoLine = 0;
    if (length >= k_infoTagChars && memcmp(line, k_infoTag, k_infoTagChars) == 0) {
        const char *end = line + length;
        const char *comma = (const char *)memchr(line + k_infoTagChars, ',', length - k_infoTagChars);
        if (comma) {
            size_t titleLength = (size_t)(end - (comma + 1));
            if (titleLength > k_titleChars - 1)
                titleLength = reader->utf8Titles ? utf8Boundary(comma + 1, k_titleChars - 1, titleLength)
                                                 : k_titleChars - 1;
            copyText(item->title, comma + 1, titleLength);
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

    if (length >= k_pathChars)
        return k_readTooLong;
    copyText(item->fileName, line, length);
    return k_readOk;
}

bool onlyEmptyLinesLeft(PlaylistReader *reader)
{
    const char *line;
    size_t length;
    for (;;) {
        ReadResult result = readLine(reader, &line, &length);
        if (result == k_readEndOfFile || result == k_readFailed)
            return true;
        if (result == k_readTooLong || length > 0)
            return false;
    }
}

// At most capacity - 1 characters of from, as the record holds them. A
// record's text never holds an LF (lines end there), so the scan for line
// ends finds its NUL.
static char *appendText(char *to, const char *from, size_t capacity)
{
    size_t length = (size_t)(findLineFeedOrNul(from, from + capacity - 1) - from);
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

char *formatPlaylistItem(char *to, const PlaylistItem *item)
{
    if (item->hasInfoLine) {
        memcpy(to, "#EXTINF:", 8);
        to = appendNumber(to + 8, item->length);
        *to++ = ',';
        to = appendLineEnd(appendText(to, item->title, k_titleChars));
    }
    return appendLineEnd(appendText(to, item->fileName, k_pathChars));
}

bool writePlaylistHeader(FILE *file)
{
    return fwrite(k_playlistHeader, 1, k_playlistHeaderChars, file) == k_playlistHeaderChars;
}

bool writePlaylistItem(FILE *file, const PlaylistItem *item)
{
    char text[k_itemTextChars];
    size_t size = (size_t)(formatPlaylistItem(text, item) - text);
    return fwrite(text, 1, size, file) == size;
}
