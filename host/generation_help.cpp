/*
 * Prints the player generations as an indented list in which each entry tells how it differs from
 * the one before. printGenerations walks the table in order and compares neighbouring rows; each
 * difference becomes a clause, and clause hands its text to say, which wraps it. The column and
 * the clause count are shared between these calls, so printGenerations sets both anew for each
 * entry, and whatever prints outside say must add to the column itself if more follows on the
 * line.
 */
#include "generation_help.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "generations.h"
#include "locations.h"
#include "playlist.h"

static const int k_nameColumn = 6;
static const int k_textColumn = 23;
// This leaves 80 - 23 = 57 columns of text a line; a longer word is not split but runs past the
// width.
static const int k_lineWidth = 80;

static int g_column;
static int g_clauses; // told of this generation so far

// The words from the current column on; a word that would pass the line's
// width starts the next line at the text's column.
static void say(char *words)
{
    // strtok writes a terminator after each word, so words must be a writable buffer, not a
    // literal; runs of spaces shrink to one.
    for (char *word = strtok(words, " "); word; word = strtok(NULL, " ")) {
        int length = (int)strlen(word);
        // At the text's column the line has no text yet, so the word needs neither space nor line
        // break. Further on the space counts too: at column 74 a word of 5 ends at 80 and stays,
        // at column 75 it would reach 81 and wraps.
        if (g_column > k_textColumn && g_column + 1 + length > k_lineWidth) {
            printf("\n%*s", k_textColumn, "");
            g_column = k_textColumn;
        } else if (g_column > k_textColumn) {
            putchar(' ');
            g_column++;
        }
        fputs(word, stdout);
        g_column += length;
    }
}

// One thing the generation does, after a semicolon unless it is the first.
static void clause(const char *format, ...)
{
    if (g_clauses++ > 0) {
        putchar(';');
        g_column++;
    }
    // Longer text is cut at 639 characters without notice.
    char text[640];
    va_list values;
    va_start(values, format);
    vsnprintf(text, sizeof text, format, values);
    va_end(values);
    say(text);
}

static void tellExportPlace(ExportPlace place)
{
    // The enum's value is the index, so these strings must keep the order of ExportPlace.
    static const char *const k_places[] = {"beside zemro_host.exe", "into DATA\\Settings", "into DATA\\Playlists"};
    clause("its export goes %s", k_places[place]);
}

static void tellLimits(EntryLimits limits)
{
    switch (limits) {
    case k_olderPlayerLimits:
        clause("it reads a line %d bytes at a time, dropping the rest, and keeps %d of them of a location and %d "
               "of a title",
               k_locationChars - 1, k_usualLocationChars - 1, k_usualTitleChars - 1);
        break;
    case k_unicodePlayerLimits:
        clause("it reads a line %d bytes at a time (the rest of a longer one is the next line) and keeps %d bytes "
               "of a title; a location with :// in it, or a drive's root, it keeps up to %d UTF-16 units; any "
               "other it joins with the loaded file's folder and drops the entry, without a word, when that is "
               "over %d units; its export writes at most %d units of a location and %d of a title. These cuts, "
               "and 211's and 214's, leave the first half of a four-byte character across the limit: U+FFFD in "
               "UTF-8, '?' in ANSI",
               (int)k_unicodeLineLimit, (int)k_unicodeTitleLimit, (int)k_keptLocationUnits, (int)k_pathUnits,
               (int)k_keptLocationUnits, (int)k_exportTitleUnits);
        break;
    case k_currentPlayerLimits:
        clause("it reads a line %d UTF-16 units at a time and keeps %d units of a title, and an info line without "
               "a title loses its length too",
               (int)k_unicodeLineLimit, (int)k_unicodeTitleLimit);
        break;
    }
}

static void tellUtf8Loads(Utf8Loads loads)
{
    // In the order of Utf8Loads, whose value is the index.
    static const char *const k_loads[] = {
        "it reads every file as ANSI",
        "it reads a .m3u8 file as UTF-8 (skipping a byte order mark) and any other as ANSI",
        "it reads a file that begins with the byte order mark as UTF-8 and any other, .m3u8 or not, as ANSI",
    };
    clause("%s", k_loads[loads]);
}

// What each trait adds, in the order they are told.
static const struct {
    // Tested with &, so a row of several bits would be told as soon as one of them is new; a trait
    // without a row is not told.
    unsigned trait;
    const char *text;
} k_traitTexts[] = {
    {k_answersSettingsFolder, "335 names DATA\\Settings"},
    {k_answersPlaylistFolder, "337 names DATA\\Playlists"},
    {k_answersWideFolders, "338 and 1335 name the playlist and settings folders in UTF-16"},
    {k_unicodeText, "Unicode text: each export writes winamp.m3u in the ANSI code page (characters it cannot hold "
                    "become '?') and winamp.m3u8 in UTF-8; 214 answers an entry's location in UTF-16"},
    {k_markedUtf8, "its winamp.m3u8 begins with the byte order mark EF BB BF"},
    {k_keepsFields, "an info line's fields between its length and its comma (-1 group-title=\"News\",T) stay with "
                    "the entry and are written back"},
    {k_writesOnlyChanged, "its export writes the files only when its list was modified (at start, by a clear, by "
                          "an enqueue) since it last wrote them, else nothing"},
    {k_playlistEditor, "260 with wParam 1 answers the window of its playlist editor (0 for any other wParam), "
                       "which answers WM_USER with wParam 201 with an entry's title and length as the list holds "
                       "them now"},
    {k_answersReads, "it answers a full read of a file (291, ANSI; see --reads)"},
    {k_answersWideReads, "it answers the same read in UTF-16 (1291)"},
    {k_takesWideLoads, "it loads a file by a UTF-16 name (WM_COPYDATA 1100)"},
};

void printGenerations()
{
    const Generation *before = NULL;
    for (size_t i = 0; i < k_generationCount; i++) {
        const Generation *g = &k_generations[i];
        // printf returns the characters written: 6 of indent and a name padded to 17 make 23, the
        // text's column.
        g_column = printf("%*s%-*s", k_nameColumn, "", k_textColumn - k_nameColumn, g->name);
        g_clauses = 0;
        char start[96];
        snprintf(start, sizeof start, "%s, version 0x%04lX:%s%s%s", g->releases, (unsigned long)g->version,
                 before ? " as " : "", before ? before->name : "", before ? ", and" : "");
        // Not said through clause, so the count stays 0 and the first clause follows without a
        // semicolon, completing the "and" that start ends with for a later generation.
        say(start);
        // The bits this row has and the one before lacks; a trait that a generation lost would go
        // untold. From settings-folder to playlist-folder the shared k_answersReads cancels out
        // and k_answersPlaylistFolder remains.
        unsigned added = g->traits & ~(before ? before->traits : 0u);
        if (!before)
            clause("answers 1 to every request it does not know");
        if (!before || g->exportsTo != before->exportsTo)
            tellExportPlace(g->exportsTo);
        for (size_t t = 0; t < sizeof k_traitTexts / sizeof k_traitTexts[0]; t++) {
            if (added & k_traitTexts[t].trait)
                clause("%s", k_traitTexts[t].text);
        }
        if (!before || g->utf8Loads != before->utf8Loads)
            tellUtf8Loads(g->utf8Loads);
        if (!before || g->limits != before->limits)
            tellLimits(g->limits);
        puts(".");
        before = g;
    }
}
