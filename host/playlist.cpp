// Reading and writing extended M3U the way a player does: blank lines and
// tags other than #EXTINF are skipped, an #EXTINF line describes the next
// location line.
#include "playlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const int k_lineChars = 4096;
// An ANSI character may take three bytes in UTF-8.
static const int k_convertedLineChars = 3 * k_lineChars;

static const char k_infoTag[] = "#EXTINF:";

// The bytes of the well-formed UTF-8 sequence that text starts with (no
// overlong form, no surrogate, nothing above U+10FFFF), or 1 for a byte that
// starts none: the player's conversion makes each such byte a character of
// its own.
static size_t characterBytes(const unsigned char *text, size_t left)
{
    unsigned char first = text[0], low = 0x80, high = 0xBF;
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
    if (left < n || text[1] < low || text[1] > high)
        return 1;
    for (size_t i = 2; i < n; i++) {
        if ((text[i] & 0xC0) != 0x80)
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
        size_t n = characterBytes((const unsigned char *)text + end, length - end);
        if (end + n > limitBytes)
            break;
        end += n;
        chars++;
    }
    return end;
}

static void copyCut(char *to, size_t size, size_t limitChars, bool utf8, const char *from)
{
    size_t n = cutLength(from, strlen(from), limitChars, size - 1, utf8);
    memcpy(to, from, n);
    to[n] = '\0';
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

// Reads one line without its end; the rest of a line too long for the
// buffer is dropped. False at the end of the file.
static bool readLine(FILE *file, char line[k_lineChars])
{
    if (!fgets(line, k_lineChars, file))
        return false;
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] != '\n' && !feof(file)) {
        int c;
        while ((c = fgetc(file)) != EOF && c != '\n') {
        }
    }
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        line[--n] = '\0';
    return true;
}

void playlistClear(HostPlaylist *list)
{
    list->count = 0;
    list->current = 0;
}

void playlistFree(HostPlaylist *list)
{
    free(list->entries);
    list->entries = NULL;
    list->count = list->capacity = list->current = 0;
}

bool playlistAppend(HostPlaylist *list, const HostEntry *entry)
{
    if (list->count == list->capacity) {
        uint32_t capacity = list->capacity ? list->capacity * 2 : 64;
        HostEntry *grown = (HostEntry *)realloc(list->entries, capacity * sizeof(HostEntry));
        if (!grown)
            return false;
        list->entries = grown;
        list->capacity = capacity;
    }
    list->entries[list->count++] = *entry;
    return true;
}

static void startEntry(HostEntry *entry)
{
    memset(entry, 0, sizeof *entry);
    entry->length = k_noLength;
}

bool fileBeginsWithMark(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    char start[3];
    bool marked = fread(start, 1, 3, file) == 3 && memcmp(start, k_byteOrderMark, 3) == 0;
    fclose(file);
    return marked;
}

// The fields between the length's digits and the first comma, kept only
// where both are there: a line without them has none to give back.
static void keepFields(HostEntry *entry, const char *digitsEnd, const char *comma, bool utf8)
{
    if (!comma || digitsEnd > comma)
        return;
    size_t n = cutLength(digitsEnd, (size_t)(comma - digitsEnd), (size_t)-1, sizeof entry->fields - 1, utf8);
    memcpy(entry->fields, digitsEnd, n);
    entry->fields[n] = '\0';
}

bool playlistAppendFile(HostPlaylist *list, const char *path, TextConversion convert, bool skipMark)
{
    // Text mode: the files are the system's text files, CR LF on disk.
    FILE *file = fopen(path, "r");
    if (!file)
        return false;
    static char read[k_lineChars];
    static char converted[k_convertedLineChars];
    size_t titleChars = (list->longEntries ? k_titleChars : k_usualTitleChars) - 1;
    size_t locationChars = (list->longEntries ? k_locationChars : k_usualLocationChars) - 1;
    bool utf8 = list->utf8Text != 0;
    static HostEntry entry;
    startEntry(&entry);
    bool ok = true, first = true;
    while (ok && readLine(file, read)) {
        const char *line = read;
        if (first && skipMark && strncmp(read, k_byteOrderMark, 3) == 0)
            line += 3;
        first = false;
        if (convert) {
            convert(line, converted, sizeof converted);
            line = converted;
        }
        if (line[0] == '\0')
            continue;
        if (strncmp(line, k_infoTag, sizeof k_infoTag - 1) == 0) {
            const char *text = line + sizeof k_infoTag - 1, *digitsEnd;
            entry.length = parseLength(text, &digitsEnd);
            const char *comma = strchr(text, ',');
            copyCut(entry.title, sizeof entry.title, titleChars, utf8, comma ? comma + 1 : "");
            entry.fields[0] = '\0';
            if (list->keepsFields && digitsEnd > text)
                keepFields(&entry, digitsEnd, comma, utf8);
            entry.hasInfoLine = 1;
            continue;
        }
        if (line[0] == '#')
            continue;
        copyCut(entry.location, sizeof entry.location, locationChars, utf8, line);
        ok = playlistAppend(list, &entry);
        startEntry(&entry);
    }
    fclose(file);
    return ok;
}

// A growing buffer from malloc; failed once memory ran out.
struct Output {
    char *bytes;
    size_t size;
    size_t capacity;
    bool failed;
};

static void put(Output *out, const char *text, size_t length)
{
    if (out->failed)
        return;
    if (out->size + length > out->capacity) {
        size_t capacity = out->capacity ? out->capacity : 4096;
        while (capacity < out->size + length)
            capacity *= 2;
        char *grown = (char *)realloc(out->bytes, capacity);
        if (!grown) {
            out->failed = true;
            return;
        }
        out->bytes = grown;
        out->capacity = capacity;
    }
    memcpy(out->bytes + out->size, text, length);
    out->size += length;
}

static void putText(Output *out, const char *text, TextConversion convert)
{
    static char converted[k_convertedLineChars];
    if (convert) {
        convert(text, converted, sizeof converted);
        text = converted;
    }
    put(out, text, strlen(text));
}

char *playlistFormat(const HostPlaylist *list, const FileForm *form, size_t *size)
{
    static const FileForm k_usualForm = {NULL, 0, 0, 0};
    if (!form)
        form = &k_usualForm;
    const char *lineEnd = form->lineFeedsOnly ? "\n" : "\r\n";
    size_t lineEndLength = strlen(lineEnd);
    Output out = {NULL, 0, 0, false};
    if (form->byteOrderMark)
        put(&out, k_byteOrderMark, 3);
    put(&out, "#EXTM3U", 7);
    for (uint32_t i = 0; i < list->count; i++) {
        const HostEntry *entry = &list->entries[i];
        put(&out, lineEnd, lineEndLength);
        if (entry->hasInfoLine) {
            char tag[32];
            int n = snprintf(tag, sizeof tag, "#EXTINF:%d", (int)entry->length);
            put(&out, tag, (size_t)n);
            putText(&out, entry->fields, form->convert);
            put(&out, ",", 1);
            putText(&out, entry->title, form->convert);
            put(&out, lineEnd, lineEndLength);
        }
        putText(&out, entry->location, form->convert);
    }
    if (!form->noLastLineEnd)
        put(&out, lineEnd, lineEndLength);
    if (out.failed) {
        free(out.bytes);
        return NULL;
    }
    *size = out.size;
    return out.bytes;
}

bool playlistWriteFile(const HostPlaylist *list, const char *path, const FileForm *form)
{
    size_t size;
    char *bytes = playlistFormat(list, form, &size);
    if (!bytes)
        return false;
    // Binary: the lines carry their own ends.
    FILE *file = fopen(path, "wb");
    bool ok = file && fwrite(bytes, 1, size, file) == size;
    if (file && fclose(file) != 0)
        ok = false;
    free(bytes);
    return ok;
}

void formatLength(int32_t seconds, char out[16])
{
    if (seconds < 0) {
        out[0] = '\0';
        return;
    }
    snprintf(out, 16, "%d:%02d", (int)(seconds / 60), (int)(seconds % 60));
}
