// Reading extended M3U the way a player does: blank lines and tags other
// than #EXTINF are skipped, an #EXTINF line describes the next location
// line. Each generation reads a line in pieces of its own size and keeps its
// own share of a location and a title.
#include "playlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "locations.h"

// Room for any piece of a line a player reads: 4095 bytes, or 2046 units of
// at most three bytes each.
static const size_t k_lineBytes = 8192;
// An ANSI character may take three bytes in UTF-8.
static const size_t k_convertedLineBytes = 3 * k_lineBytes;
static const size_t k_readBytes = 65536;
static const size_t k_olderLineBytes = 4095;

static const char k_infoTag[] = "#EXTINF:";

// How a line is read: so many bytes, or UTF-16 units of UTF-8 text, at a
// time; the rest of a longer line is the next line, or dropped.
struct LineRule {
    size_t limit;
    bool inUnits;
    bool restIsNextLine;
};

// The file in text mode (the files are the system's text files, CR LF on
// disk), through a window that holds at least a whole piece of a line.
struct LineReader {
    FILE *file;
    char bytes[k_readBytes];
    size_t start, end;
    bool ended;
};

// At least k_lineBytes bytes ahead of start, or all that is left.
static void fillAhead(LineReader *reader)
{
    if (reader->end - reader->start > k_lineBytes || reader->ended)
        return;
    memmove(reader->bytes, reader->bytes + reader->start, reader->end - reader->start);
    reader->end -= reader->start;
    reader->start = 0;
    while (reader->end < k_readBytes && !reader->ended) {
        size_t n = fread(reader->bytes + reader->end, 1, k_readBytes - reader->end, reader->file);
        reader->end += n;
        reader->ended = n == 0;
    }
}

static void skipPastLineEnd(LineReader *reader)
{
    for (;;) {
        fillAhead(reader);
        if (reader->start == reader->end)
            return;
        const char *from = reader->bytes + reader->start;
        const char *lineEnd = (const char *)memchr(from, '\n', reader->end - reader->start);
        if (lineEnd) {
            reader->start += (size_t)(lineEnd - from) + 1;
            return;
        }
        reader->start = reader->end;
    }
}

// The next piece of a line, without its line end; false at the end of the
// file. A character is never split: one that does not fit starts the next.
static bool readLine(LineReader *reader, const LineRule *rule, char line[k_lineBytes])
{
    fillAhead(reader);
    if (reader->start == reader->end)
        return false;
    const char *from = reader->bytes + reader->start;
    size_t left = reader->end - reader->start, at = 0, count = 0;
    while (at < left && from[at] != '\n') {
        size_t n = rule->inUnits ? characterBytes(from + at, left - at) : 1;
        size_t units = rule->inUnits ? characterUnits(n) : 1;
        if (count + units > rule->limit)
            break;
        at += n;
        count += units;
    }
    memcpy(line, from, at);
    size_t n = at;
    while (n > 0 && line[n - 1] == '\r')
        n--;
    line[n] = '\0';
    if (at < left && from[at] == '\n') {
        reader->start += at + 1;
    } else if (at < left && !rule->restIsNextLine) {
        reader->start += at;
        skipPastLineEnd(reader);
    } else {
        reader->start += at;
    }
    return true;
}

// Optional sign and decimal digits, clamped to 32 bits; no digits means
// unknown. *end is where the digits end, or text without them.
static int32_t parseLength(const char *text, const char **end)
{
    const char *p = text;
    int negative = 0;
    *end = text;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        p++;
    }
    if (*p < '0' || *p > '9')
        return k_noLength;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        if (value <= INT32_MAX)
            value = value * 10 + (*p - '0');
    }
    *end = p;
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

static void copyLength(char *to, const char *from, size_t n)
{
    memcpy(to, from, n);
    to[n] = '\0';
}

// The title as the list's player keeps it.
static void keepTitle(const HostPlaylist *list, HostEntry *entry, const char *title)
{
    size_t length = strlen(title), n;
    bool utf8 = list->utf8Text != 0;
    if (list->longEntries || list->limits == k_olderPlayerLimits) {
        size_t chars = (list->longEntries ? k_titleChars : k_usualTitleChars) - 1;
        n = cutLength(title, length, chars, sizeof entry->title - 1, utf8);
    } else if (list->limits == k_unicodePlayerLimits) {
        n = cutLength(title, length, (size_t)-1, k_unicodeTitleLimit, utf8);
    } else {
        n = unitsCutLength(title, length, k_unicodeTitleLimit);
    }
    copyLength(entry->title, title, n);
}

// The location as the list's player keeps it; false when it drops the entry.
static bool keepLocation(const HostPlaylist *list, HostEntry *entry, const char *location, const char *folder)
{
    if (list->longEntries || list->limits == k_olderPlayerLimits) {
        size_t chars = (list->longEntries ? k_locationChars : k_usualLocationChars) - 1;
        copyLength(entry->location, location,
                   cutLength(location, strlen(location), chars, sizeof entry->location - 1, list->utf8Text != 0));
        return true;
    }
    return placeLocation(location, folder, entry->location, sizeof entry->location);
}

// The fields between the length's digits and the first comma, kept only
// where both are there: a line without them has none to give back.
static void keepFields(HostEntry *entry, const char *digitsEnd, const char *comma, bool utf8)
{
    if (!comma || digitsEnd > comma)
        return;
    size_t n = cutLength(digitsEnd, (size_t)(comma - digitsEnd), (size_t)-1, sizeof entry->fields - 1, utf8);
    copyLength(entry->fields, digitsEnd, n);
}

static void readInfoLine(const HostPlaylist *list, HostEntry *entry, const char *text)
{
    const char *digitsEnd;
    entry->length = parseLength(text, &digitsEnd);
    const char *comma = strchr(text, ',');
    keepTitle(list, entry, comma ? comma + 1 : "");
    entry->fields[0] = '\0';
    if (list->keepsFields && digitsEnd > text)
        keepFields(entry, digitsEnd, comma, list->utf8Text != 0);
    entry->hasInfoLine = 1;
    // The current player takes an info line without a title for none: its
    // length goes with it, and so does the line.
    if (!list->longEntries && list->limits == k_currentPlayerLimits && entry->title[0] == '\0') {
        entry->length = k_noLength;
        entry->fields[0] = '\0';
        entry->hasInfoLine = 0;
    }
}

static void startEntry(HostEntry *entry)
{
    memset(entry, 0, sizeof *entry);
    entry->length = k_noLength;
}

// Takes a file just opened, or NULL, and closes it.
static bool beginsWithMark(FILE *file)
{
    if (!file)
        return false;
    char start[3];
    bool marked = fread(start, 1, 3, file) == 3 && memcmp(start, k_byteOrderMark, 3) == 0;
    fclose(file);
    return marked;
}

static LineRule lineRuleOf(const HostPlaylist *list, const FileReading *reading)
{
    LineRule rule = {k_olderLineBytes, false, false};
    if (list->longEntries || list->limits == k_olderPlayerLimits)
        return rule;
    rule.limit = k_unicodeLineLimit;
    rule.restIsNextLine = true;
    // The current player counts a UTF-8 file's line in UTF-16 units; an
    // ANSI file's bytes are a unit each.
    rule.inUnits = list->limits == k_currentPlayerLimits && !reading->convert && list->utf8Text;
    return rule;
}

// Appends the entries of a file just opened (NULL: none) and closes it.
static bool appendFrom(HostPlaylist *list, FILE *file, const FileReading *reading)
{
    static const FileReading k_usualReading = {NULL, 0, NULL};
    if (!reading)
        reading = &k_usualReading;
    static LineReader reader;
    reader.file = file;
    if (!reader.file)
        return false;
    reader.start = reader.end = 0;
    reader.ended = false;
    if (reading->skipMark) {
        fillAhead(&reader);
        if (reader.end >= 3 && memcmp(reader.bytes, k_byteOrderMark, 3) == 0)
            reader.start = 3;
    }
    const LineRule rule = lineRuleOf(list, reading);
    static char read[k_lineBytes];
    static char converted[k_convertedLineBytes];
    static HostEntry entry;
    startEntry(&entry);
    bool ok = true;
    while (ok && readLine(&reader, &rule, read)) {
        const char *line = read;
        if (reading->convert) {
            reading->convert(line, converted, sizeof converted);
            line = converted;
        }
        if (line[0] == '\0')
            continue;
        if (strncmp(line, k_infoTag, sizeof k_infoTag - 1) == 0) {
            readInfoLine(list, &entry, line + sizeof k_infoTag - 1);
            continue;
        }
        if (line[0] == '#')
            continue;
        if (keepLocation(list, &entry, line, reading->folder))
            ok = playlistAppend(list, &entry);
        startEntry(&entry);
    }
    fclose(reader.file);
    return ok;
}

bool fileBeginsWithMark(const char *path)
{
    return beginsWithMark(fopen(path, "rb"));
}

bool playlistAppendFile(HostPlaylist *list, const char *path, const FileReading *reading)
{
    return appendFrom(list, fopen(path, "r"), reading);
}

#ifdef _WIN32
bool fileBeginsWithMark(const wchar_t *path)
{
    return beginsWithMark(_wfopen(path, L"rb"));
}

bool playlistAppendFile(HostPlaylist *list, const wchar_t *path, const FileReading *reading)
{
    return appendFrom(list, _wfopen(path, L"r"), reading);
}
#endif
