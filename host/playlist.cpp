// The playlist's storage, and writing it as extended M3U: a header, then per
// entry its info line (when it had one) and its location. (Reading:
// playlist_read.cpp.)
#include "playlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void playlistClear(HostPlaylist *list)
{
    list->count = 0;
    list->current = 0;
}

void playlistFree(HostPlaylist *list)
{
    free(list->entries);
    list->entries = NULL;
    // Zeroing the capacity along with the pointer leaves the list ready for use again: the next
    // append sees count equal to capacity and allocates afresh.
    list->count = list->capacity = list->current = 0;
}

bool playlistAppend(HostPlaylist *list, const HostEntry *entry)
{
    // Room doubles from 64 entries to 128, 256 and so on. Growing may move the array, so pointers
    // to entries do not outlive an append, and entry must not point into the list itself.
    if (list->count == list->capacity) {
        uint32_t capacity = list->capacity ? list->capacity * 2 : 64;
        HostEntry *grown = (HostEntry *)realloc(list->entries, capacity * sizeof(HostEntry));
        // The old array is still in list->entries here, so a failed append leaves the list as it
        // was.
        if (!grown)
            return false;
        list->entries = grown;
        list->capacity = capacity;
    }
    list->entries[list->count++] = *entry;
    return true;
}

// A growing buffer from malloc; failed once memory ran out.
struct Output {
    char *bytes;
    size_t size;
    size_t capacity;
    // Once set, put does nothing more, so playlistFormat can write everything and check for
    // failure once, at the end.
    bool failed;
};

static void put(Output *out, const char *text, size_t length)
{
    if (out->failed)
        return;
    if (out->size + length > out->capacity) {
        size_t capacity = out->capacity ? out->capacity : 4096;
        // With 4000 bytes held and 200 to add, 4096 is too small and the buffer grows to 8192.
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

// The text cut at limitUnits UTF-16 units as the player cuts it (0: all of
// it), converted.
static void putText(Output *out, const char *text, size_t limitUnits, TextConversion convert)
{
    // An ANSI character may take three bytes in UTF-8, and the storage holds
    // whole lines.
    static char cut[k_locationChars > k_titleChars ? k_locationChars : k_titleChars];
    static char converted[3 * sizeof cut];
    size_t length = strlen(text);
    // The cut comes before the conversion because the limit counts units of the playlist's own
    // text, not of the file's.
    if (limitUnits) {
        length = playerCut(text, length, limitUnits, cut, sizeof cut);
        text = cut;
    }
    if (convert) {
        convert(text, converted, sizeof converted);
        text = converted;
        length = strlen(text);
    }
    put(out, text, length);
}

char *playlistFormat(const HostPlaylist *list, const FileForm *form, size_t *size)
{
    static const FileForm k_usualForm = {NULL, 0, 0, 0, 0, 0, NULL};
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
        // Each line end is written ahead of what follows it, so the last one stays separate and
        // noLastLineEnd can leave it out. An empty list gives just the header and that end.
        put(&out, lineEnd, lineEndLength);
        if (entry->hasInfoLine && !(form->bareEntries && form->bareEntries[i])) {
            char tag[32];
            // The longest tag, with -2147483648, takes 19 characters, so n stays within the array.
            int n = snprintf(tag, sizeof tag, "#EXTINF:%d", (int)entry->length);
            put(&out, tag, (size_t)n);
            putText(&out, entry->fields, 0, form->convert);
            put(&out, ",", 1);
            putText(&out, entry->title, form->titleUnits, form->convert);
            put(&out, lineEnd, lineEndLength);
        }
        putText(&out, entry->location, form->locationUnits, form->convert);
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
    // The whole text is built before the file is opened, since opening empties an existing file:
    // running out of memory here leaves it untouched.
    char *bytes = playlistFormat(list, form, &size);
    if (!bytes)
        return false;
    // Binary: the lines carry their own ends.
    FILE *file = fopen(path, "wb");
    bool ok = file && fwrite(bytes, 1, size, file) == size;
    // Buffered bytes may reach the disk only on closing, so a failure there counts as a failed
    // write.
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
    // Minutes are not split into hours: 3725 seconds gives "62:05".
    snprintf(out, 16, "%d:%02d", (int)(seconds / 60), (int)(seconds % 60));
}
