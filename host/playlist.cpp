// Reading and writing extended M3U the way a player does: blank lines and
// tags other than #EXTINF are skipped, an #EXTINF line describes the next
// location line.
#include "playlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const int k_lineChars = 4096;

static const char k_infoTag[] = "#EXTINF:";

static void copyBounded(char *to, size_t size, const char *from, size_t fromLength)
{
    size_t n = fromLength < size - 1 ? fromLength : size - 1;
    memcpy(to, from, n);
    to[n] = '\0';
}

// Optional sign and decimal digits, clamped to 32 bits; no digits means unknown.
static int32_t parseLength(const char *text)
{
    const char *p = text;
    int negative = 0;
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

static void parseInfoLine(const char *line, HostEntry *entry, size_t titleChars)
{
    const char *text = line + sizeof k_infoTag - 1;
    entry->length = parseLength(text);
    const char *comma = strchr(text, ',');
    if (comma)
        copyBounded(entry->title, titleChars, comma + 1, strlen(comma + 1));
    else
        entry->title[0] = '\0';
    entry->hasInfoLine = 1;
}

void playlistClear(HostPlaylist *list)
{
    list->count = 0;
}

void playlistFree(HostPlaylist *list)
{
    free(list->entries);
    list->entries = NULL;
    list->count = list->capacity = 0;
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

bool playlistAppendFile(HostPlaylist *list, const char *path)
{
    // Text mode: the files are the system's text files, CR LF on disk.
    FILE *file = fopen(path, "r");
    if (!file)
        return false;
    static char line[k_lineChars];
    size_t titleChars = list->longEntries ? k_titleChars : k_usualTitleChars;
    size_t locationChars = list->longEntries ? k_locationChars : k_usualLocationChars;
    HostEntry entry;
    memset(&entry, 0, sizeof entry);
    entry.length = k_noLength;
    bool ok = true;
    while (ok && readLine(file, line)) {
        if (line[0] == '\0')
            continue;
        if (strncmp(line, k_infoTag, sizeof k_infoTag - 1) == 0) {
            parseInfoLine(line, &entry, titleChars);
            continue;
        }
        if (line[0] == '#')
            continue;
        copyBounded(entry.location, locationChars, line, strlen(line));
        ok = playlistAppend(list, &entry);
        memset(&entry, 0, sizeof entry);
        entry.length = k_noLength;
    }
    fclose(file);
    return ok;
}

bool playlistWriteFile(const HostPlaylist *list, const char *path, bool lineFeedsOnly)
{
    FILE *file = fopen(path, lineFeedsOnly ? "wb" : "w");
    if (!file)
        return false;
    fputs("#EXTM3U\n", file);
    for (uint32_t i = 0; i < list->count; i++) {
        const HostEntry *entry = &list->entries[i];
        if (entry->hasInfoLine)
            fprintf(file, "#EXTINF:%d,%s\n", (int)entry->length, entry->title);
        fputs(entry->location, file);
        fputc('\n', file);
    }
    bool ok = !ferror(file);
    if (fclose(file) != 0)
        ok = false;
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
