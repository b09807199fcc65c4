// The command line as one table: each option's name, how its value is
// read and where it goes, and its help, which --help prints in table order.
#include "command_line.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "generation_help.h"
#include "option_values.h"

// How an option's value is read, and into what kind of field.
enum OptionKind {
    // setOption ignores the value here, and parseOptions passes an empty string without taking the
    // next argument, so in "--auto-sort list.m3u" the second word is still free to be the
    // playlist.
    k_flag,       // no value: the int field becomes 1
    // Zero is a real value: --presses 0 presses nothing and --timeout-ms 0 means no limit. An
    // option that must tell "absent" from 0 needs a default outside the range, as timeoutMs has
    // with -1.
    k_count,      // 0 to 100000000, into an int
    // --current 0 is refused, since entries are numbered from 1.
    k_positive,   // the same, above 0
    // The pointer goes into argv and nothing is copied; the text is not checked while parsing
    // either, so a path that cannot be used comes to light later.
    k_text,       // the value itself, into a const char *
    // By the help's rule a negative number stands for its 32-bit pattern: -1 and 4294967295 both
    // mean 0xFFFFFFFF.
    k_answer,     // any 32-bit value, into an AnswerOverride
    // Also the kind that makes printUsage list the generations after the option's help.
    k_generation, // a player generation's name
    // The names accepted are those of exportFaultNamed; the list in the help of --export-fault is
    // separate text and has to be changed along with them.
    k_fault,      // an export fault's name
    // Apart from k_fault because the name is looked up in another set and stored as another type.
    k_editorFault, // an editor fault's name
    // Stored as text after a check of its form; whether the entries exist cannot be told until the
    // playlist is loaded.
    k_entries,    // entry numbers from 1, "2,5,9", into a const char *
    // The word is stored as k_holdForever in the same int as the counts, so that constant must not
    // be a number a count can give.
    k_hold,       // a count or "forever", into an int
    // Can be repeated: each use adds to options->plugins, while a repeat of an option with a field
    // overwrites the earlier value.
    k_plugin,     // one more plug-in to load; no field
};

// One row holds all that the parser and the help know of an option. parseOptions finds the row by
// name, setOption uses kind and field to store the value, and printUsage reads the rest.
struct OptionEntry {
    // Compared whole and in exact case with the argument, dashes included, so neither a shortened
    // name nor "--name=value" matches.
    const char *name;
    // For display alone: kind decides whether an argument is taken, so a row of any kind but
    // k_flag needs a name here for the help to show that a value follows.
    const char *value;   // the name of its value in the help ("GEN"); NULL for none
    // Must agree with the type of the member at field. setOption casts the address to the type
    // that the kind implies, and the compiler cannot notice a mismatch.
    OptionKind kind;
    // Counted in bytes from the start of Options; it may reach into a nested struct, as
    // player.generation does.
    size_t field;        // offset in Options
    // Set on the first row of a group alone, so a row inserted above that one falls under the
    // heading before it.
    const char *section; // the heading of the options from it on, after a blank line; NULL for none
    // The later lines bring their own indentation, 21 spaces to line up with the first, and the
    // last one ends in a newline because printUsage adds none.
    const char *help;    // its lines: the first beside its name, the others as they are
    // What the player does about it, a paragraph of its own after its help
    // (and a generation's list); NULL for none.
    const char *notes;
};

// A new option takes a row here and a member in Options, and a case in setOption if no kind fits.
// The initialisers go by position, so each row gives all seven values, with NULL for a section or
// notes it lacks. Names must differ, since optionNamed stops at the first match.
static const OptionEntry k_options[] = {
    {"--player", "GEN", k_generation, offsetof(Options, player.generation), "The player:",
         "the generation it stands in for (default unicode):\n",
         "The version request (0) answers the version; 211 and 214 (an index in wParam)\n"
         "answer 0 for an index outside the list, else the entry's location cut where the\n"
         "Unicode players cut it. A request that a generation above does not know, it\n"
         "answers 1, as any request a player does not know.\n"},
    {"--data-folder", "DIR", k_text, offsetof(Options, player.dataFolder), NULL,
         "DATA, the folder of Settings\\ and Playlists\\ (default: the\n"
         "                     folder of zemro_host.exe); they are made when first needed\n", NULL},
    {"--unicode-folders", NULL, k_flag, offsetof(Options, player.unicodeFolders), NULL,
         "end the names of Settings\\ and Playlists\\ in a space,\n"
         "                     \"Muzyka\" in Cyrillic, a space and the note U+1F3B5, which\n"
         "                     no ANSI code page holds; 335 and 337 answer them as on a\n"
         "                     volume without short names: converted, '?' for the rest\n", NULL},
    {"--plugin", "DLL", k_plugin, 0 /* none */, NULL,
         "load this plug-in too, before the gen_*.dll files of the\n"
         "                     Plugins folder beside zemro_host.exe (up to 8 times)\n", NULL},
    {"--current", "N", k_positive, offsetof(Options, current), NULL,
         "make entry N (from 1) of the loaded playlist current\n",
         "The current entry: the export request (120) and the position request (125)\n"
         "answer its index from 0; the set-position request (121) with an index of the\n"
         "playlist makes that entry current (any other index changes nothing) and leaves\n"
         "playback alone. Clearing (101) leaves no entry but index 0; an enqueue leaves\n"
         "the current entry as it was. The list marks it as \"> N\".\n"},
    {"--start-unmodified", NULL, k_flag, offsetof(Options, startUnmodified), NULL,
         "start with the list not modified, as if the player had\n"
         "                     written its files since it loaded it (matters to current)\n", NULL},
    {"--start-saved", NULL, k_flag, offsetof(Options, startSaved), NULL,
         "once the playlist is loaded, write the export's files of\n"
         "                     it, without a fault, and set their last write an hour\n"
         "                     back; then as --start-unmodified: a player that exported\n"
         "                     its list an hour ago and has not changed it since\n", NULL},
    {"--start-saved-without-lengths", "N,N,..", k_entries, offsetof(Options, savedWithoutLengths), NULL,
         "as --start-saved, except that\n"
         "                     entries N,N,.. (from 1) of the loaded playlist are written\n"
         "                     as their location lines alone, as if the player had not\n"
         "                     yet read their titles and lengths when it wrote; the list\n"
         "                     keeps them, as read since, and its playlist editor shows\n"
         "                     them (unicode and current)\n", NULL},
    {"--shown-title", "N,TEXT", k_text, offsetof(Options, shownTitle), NULL,
         "once started (after --dump-before), entry N's title is\n"
         "                     TEXT (escapes \\n \\r \\t \\\\; empty too), as a read of\n"
         "                     its tag since may give it; the editor shows it so\n", NULL},
    {"--reads", "FILE", k_text, offsetof(Options, reads.table), NULL,
         "what a full read of each file gives, answered to a plug-in\n"
         "                     by the generations from settings-folder (291, ANSI) and by\n"
         "                     unicode and current in UTF-16 too (1291); classic answers 1\n"
         "                     to both. FILE holds a line \"location<TAB>length<TAB>title\"\n"
         "                     a file, in UTF-8, the title with \\r, \\n, \\t and \\\\\n"
         "                     escapes; a file not in it (or without FILE, any) reads as\n"
         "                     a missing one: its file part and -1. Each name asked is\n"
         "                     printed, \"read: <name>\" (\"quick read:\" for a quick\n"
         "                     check); an empty or missing name ends the host (status 6)\n", NULL},
    {"--read-ms", "MS", k_count, offsetof(Options, reads.readMs), NULL,
         "each full read takes MS milliseconds, handling no message\n", NULL},
    {"--enqueue-during-reads", "FILE", k_text, offsetof(Options, reads.enqueueDuringReads), NULL,
         "at the first full read another program\n"
         "                     enqueues FILE, sent from a thread of its own: the host\n"
         "                     handles it when it next takes messages\n", NULL},
    {"--print-before", NULL, k_flag, offsetof(Options, printBefore), "Runs without a person:",
         "print the playlist once loaded\n", NULL},
    {"--print-only", NULL, k_flag, offsetof(Options, printOnly), NULL,
         "print the playlist and exit, showing no dialog\n", NULL},
    {"--auto-sort", NULL, k_flag, offsetof(Options, autoSort), NULL,
         "open the first plug-in's dialog, press its default\n"
         "                     button, close it, print the playlist and exit\n", NULL},
    {"--presses", "N", k_count, offsetof(Options, automation.presses), NULL,
         "press the button N times in that one opening (default 1)\n", NULL},
    {"--print-press-times", NULL, k_flag, offsetof(Options, automation.printPressTimes), NULL,
         "after each press, print \"press <n> took <ms> ms\"\n", NULL},
    {"--hold-ms", "MS", k_count, offsetof(Options, automation.holdMs), NULL,
         "keep the dialog up MS milliseconds after the last press\n", NULL},
    {"--screenshot", "FILE", k_text, offsetof(Options, automation.screenshot), NULL,
         "save the desktop as a BMP file after the last press\n", NULL},
    {"--dump", "FILE", k_text, offsetof(Options, dump), NULL,
         "at exit, write the playlist to FILE in the form of the\n"
         "                     generation's own file, its text as the playlist holds it\n"
         "                     (UTF-8 for unicode and current, with the mark for current)\n", NULL},
    {"--dump-before", "FILE", k_text, offsetof(Options, dumpBefore), NULL,
         "the same, as soon as the playlist is loaded\n", NULL},
    {"--print-positions", NULL, k_flag, offsetof(Options, printPositions), NULL,
         "print \"set position: <index>\" (wParam as a signed\n"
         "                     number) for each set-position request (121), as it\n"
         "                     arrives, whether or not it names an entry\n", NULL},
    {"--timeout-ms", "MS", k_count, offsetof(Options, timeoutMs), NULL,
         "end the process with status 5 after MS milliseconds; 0\n"
         "                     never. Default: 60000 for a run with --auto-sort or\n"
         "                     --print-only, else never: a run by hand is not ended\n", NULL},
    {"--help", NULL, k_flag, offsetof(Options, help), NULL,
         "print this and exit\n", NULL},
    {"--long-entries", NULL, k_flag, offsetof(Options, player.longEntries), "Faults, for tests:",
         "keep every entry as the file gives it, up to 4095 bytes\n"
         "                     of a line: nothing cut, joined or dropped, and the export\n"
         "                     writes it whole (a player before 5.3 keeps 259 and 255\n"
         "                     characters of a location and a title; unicode and\n"
         "                     current as above)\n", NULL},
    {"--report-version", "N", k_answer, offsetof(Options, faults.version), NULL,
         "answer the version request with N (1: a player that does\n"
         "                     not say, as it answers any request it does not know)\n", NULL},
    {"--report-count", "N", k_answer, offsetof(Options, faults.listLength), NULL,
         "answer the list length request with N, whatever the\n"
         "                     playlist holds\n", NULL},
    {"--report-current", "N", k_answer, offsetof(Options, faults.current), NULL,
         "answer the export request with N instead of the current\n"
         "                     entry's index\n"
         "                     N of these three: -2147483648 to 4294967295, a negative\n"
         "                     N as the 32-bit pattern it stands for\n", NULL},
    {"--load-fault", NULL, k_flag, offsetof(Options, faults.loadFails), NULL,
         "an enqueue (WM_COPYDATA) loads nothing\n", NULL},
    {"--pump-during-load", NULL, k_flag, offsetof(Options, faults.pumpsDuringLoad), NULL,
         "an enqueue, once it has loaded the file, handles every\n"
         "                     window message waiting (input to the plug-in's dialog\n"
         "                     too) before it returns\n", NULL},
    {"--export-fault", "KIND", k_fault, offsetof(Options, faults.exportFault), NULL,
         "make the export request go wrong; each applies to every\n"
         "                     file the export writes (for the unicode player winamp.m3u\n"
         "                     and winamp.m3u8), in its generation's folder:\n"
         "      no-file          leave no file (any old one deleted)\n"
         "      folder           leave a folder of the file's name instead\n"
         "      locked           write it, then hold it open sharing nothing, so it\n"
         "                       cannot be opened at all\n"
         "      read-only        write it and give it the read-only attribute\n"
         "      no-write-sharing write it, then hold it open sharing reading only, so it\n"
         "                       cannot be opened for writing\n"
         "      disk-full        write it with LF line ends alone, then fill its disk\n"
         "                       with winamp.m3u.fill beside it\n"
         "      stale            write it as usual, then set its last write an hour back:\n"
         "                       the playlist as it is, its time as if no new export\n"
         "      stale-m3u8       once the playlist is loaded, leave a winamp.m3u8 last\n"
         "                       written an hour ago holding as many other entries (the\n"
         "                       playlist reversed, each location after \"stale-\"); each\n"
         "                       export writes winamp.m3u alone, as m3u-only\n"
         "      m3u8-held        as stale-m3u8, and another program holds that old\n"
         "                       winamp.m3u8 open sharing reading only while the export\n"
         "                       writes: winamp.m3u is fresh, the write of winamp.m3u8\n"
         "                       fails and the old one stays\n"
         "      m3u-only         write winamp.m3u alone: a winamp.m3u8 there stays as it\n"
         "                       was (with --start-saved: the list, an hour old)\n"
         "      unwritten        write nothing and say nothing, as a write that failed:\n"
         "                       the files there stay as they were\n"
         "      cut-short        fill the disk with winamp.m3u.fill, then free half the\n"
         "                       file's size and write it: the file stops where the disk\n"
         "                       ends (at a block's end where the disk frees whole blocks)\n"
         "      no-last-line-end write it without its last CR LF\n"
         "                     A held file stays open until the next export or exit.\n", NULL},
    {"--editor-fault", "KIND", k_editorFault, offsetof(Options, faults.editorFault), NULL,
         "make the playlist editor of unicode and current go wrong:\n"
         "      silent           it answers 201 with 0 and fills nothing, as a window\n"
         "                       that does not know the request\n"
         "      none             there is none: 260 with wParam 1 answers 0\n", NULL},
    {"--hold-export", "MS", k_hold, offsetof(Options, faults.holdExportMs), NULL,
         "after each export another program (a virus scanner, say)\n"
         "                     holds each file it wrote open for MS milliseconds, sharing\n"
         "                     reading and writing but not deleting, so that the file\n"
         "                     cannot be replaced; \"forever\": until the next export or\n"
         "                     exit. It lets go from a thread of its own.\n", NULL},
    {"--export-copy", "DIR", k_text, offsetof(Options, exporting.copyFolder), NULL,
         "after each export, put a byte-exact copy of each file it\n"
         "                     left (winamp.m3u, winamp.m3u8) into DIR, and remove the\n"
         "                     copy of a file it left none of\n", NULL},
    {"--clock-lag", "S", k_count, offsetof(Options, exporting.clockLagSeconds), NULL,
         "after each export, set the last write of each file it\n"
         "                     wrote S seconds back, as a server whose clock lags does\n", NULL},
    {"--pause-after-export", "FILE", k_text, offsetof(Options, exporting.pauseFile), NULL,
         "after each export (and its faults), make FILE and\n"
         "                     wait until another program removes it, at most 20 s: a\n"
         "                     test's moment to change the export's disk\n", NULL},
};

// Ends in a single newline; the section heading of the table's first row brings the blank line
// that follows.
static const char k_usageStart[] =
    "usage: zemro_host [options] [playlist]\n"
    "\n"
    "A stand-in for the player: a window that lists a playlist, loads general-purpose\n"
    "plug-ins and answers their requests as one generation of the player does. Its\n"
    "Plug-ins menu opens a plug-in's dialog. Without a playlist named it loads\n"
    "sample.m3u from its own folder, if there; the unicode and current players\n"
    "sample.m3u8.\n";

// Describes lines that other code prints, such as "pressed <n>" from runAutoSort, so a change to
// that output has to be carried over here by hand.
static const char k_usageEnd[] =
    "A printed playlist is a line \"<label>: <N> entries\" (label before, after or\n"
    "playlist), then one line per entry, fields separated by one TAB:\n"
    "  <position from 1> <length in seconds, -1 unknown> <m:ss, empty if unknown>\n"
    "  <title> <location>\n"
    "and, when there are entries, \"current: <position from 1>\". Text is printed as\n"
    "the playlist holds it (UTF-8 for the unicode player). With --auto-sort the host\n"
    "also prints, as they happen: \"pressed <n>\" after each press has returned,\n"
    "\"message box: <caption>: <text>\" for each one dismissed (a line break in the\n"
    "text as \\n), \"progress bar: enabled|disabled <position>/<maximum>\" for each\n"
    "bar in the dialog after the last press, \"screenshot: <file>\" and \"holding <ms>\n"
    "ms\". Lines end in CR LF, as the C runtime writes text.\n";

// A status added to ExitStatus shows up in the help only once it has a row here. The rows print in
// this order, not sorted by number.
static const struct {
    ExitStatus status;
    // A second line starts with five spaces, the width of the two spaces, one digit and two spaces
    // that printUsage puts before the first.
    const char *meaning;
} k_exitStatuses[] = {
    {k_exitDone, "all went well (and --help)"},
    {k_exitNotDriven, "a message box appeared or the dialog could not be driven"},
    {k_exitBadStart, "bad command line, unreadable playlist, a --current or an entry of\n"
                     "     --start-saved-without-lengths that names no entry, a dump or a saved\n"
                     "     start not written"},
    {k_exitNoPlugin, "a named plug-in failed to load or none is loaded for --auto-sort"},
    {k_exitNoWindow, "the main window could not be made (no display)"},
    {k_exitWatchdog, "the watchdog of --timeout-ms ended the run"},
    {k_exitBadRead, "a plug-in asked a full read of an empty name, or of none"},
};

// The help's first line starts in this column, or two spaces after a
// longer name.
static const int k_helpColumn = 21;

// Prints the opening text, then the table row by row, then the closing text and the exit statuses.
// It goes to standard output, as help that was asked for; the complaint about a bad option goes to
// standard error.
void printUsage()
{
    // fputs and the "%s" formats below take the texts as plain data, so a percent sign in a help
    // text would print as itself.
    fputs(k_usageStart, stdout);
    for (size_t i = 0; i < sizeof k_options / sizeof k_options[0]; i++) {
        const OptionEntry *option = &k_options[i];
        if (option->section)
            printf("\n%s\n", option->section);
        // printf returns the number of characters written, which is the column reached: "
        // --player GEN" gives 2 + 8 + 1 + 3 = 14.
        int n = printf("  %s%s%s", option->name, option->value ? " " : "", option->value ? option->value : "");
        // Pads by printing an empty string in a field of the wanted width. With n = 14 the width
        // is 21 - 14 = 7 and the help starts in column 21. At n = 19 the width is 2, the least gap
        // allowed. From n = 20 on, as with --start-unmodified, the gap stays 2 and the first line
        // begins further right than those below it.
        printf("%*s%s", n < k_helpColumn - 1 ? k_helpColumn - n : 2, "", option->help);
        // Comes between help and notes because the help of --player ends in a colon that this list
        // completes.
        if (option->kind == k_generation)
            printGenerations();
        // The notes end in a newline of their own, so this format leaves a blank line on both
        // sides of them.
        if (option->notes)
            printf("\n%s\n", option->notes);
    }
    // The closing text also ends in a newline, so the second one here makes the blank line before
    // the heading.
    printf("\n%s\nExit status:\n", k_usageEnd);
    for (size_t i = 0; i < sizeof k_exitStatuses / sizeof k_exitStatuses[0]; i++)
        printf("  %d  %s\n", (int)k_exitStatuses[i].status, k_exitStatuses[i].meaning);
}

// Reads value as the row's kind asks and stores it in options. On false the field may already have
// been written, as with --current 0, where parseCount stores the 0 before it is refused; the
// caller must then give up on options as a whole.
static bool setOption(const OptionEntry *entry, const char *value, Options *options)
{
    // The cast to char * makes the offset count in bytes. For k_plugin the offset is a mere
    // placeholder and field goes unused.
    void *field = (char *)options + entry->field;
    switch (entry->kind) {
    case k_flag:
        *(int *)field = 1;
        return true;
    case k_count:
        return parseCount(value, (int *)field);
    case k_positive:
        // The order matters: the field holds this option's number only after parseCount has
        // succeeded.
        return parseCount(value, (int *)field) && *(int *)field > 0;
    case k_text:
        *(const char **)field = value;
        return true;
    case k_answer:
        // The parsing function gets the address of the whole AnswerOverride, so what it records
        // besides the number is its own affair.
        return parseAnswer(value, (AnswerOverride *)field);
    case k_generation:
        return playerGenerationNamed(value, (PlayerGeneration *)field);
    case k_fault:
        return exportFaultNamed(value, (ExportFault *)field);
    case k_editorFault:
        return editorFaultNamed(value, (EditorFault *)field);
    case k_entries:
        *(const char **)field = value;
        // Called for its verdict on the form alone: there is no playlist yet, so the limit is the
        // highest possible and no place is given for marks. On false the pointer is already
        // stored, but the parse ends there.
        return markEntryNumbers(value, UINT32_MAX, NULL);
    case k_hold:
        // The word is tried first and must match exactly; anything else has to pass as a count.
        if (strcmp(value, "forever") == 0) {
            *(int *)field = k_holdForever;
            return true;
        }
        return parseCount(value, (int *)field);
    case k_plugin:
        // Keeps the write below inside the array. One --plugin too many ends the parse with an
        // error instead of being dropped in silence.
        if (options->pluginCount == k_maxNamedPlugins)
            return false;
        // Keeps the order of the command line and, like k_text, points into argv.
        options->plugins[options->pluginCount++] = value;
        return true;
    }
    // Reached by a kind that has no case above; its option would be reported as bad whenever it is
    // used.
    return false;
}

// Returns the row whose name equals the argument, or NULL. NULL is not yet an error: parseOptions
// may still take the argument as the playlist.
static const OptionEntry *optionNamed(const char *name)
{
    for (size_t i = 0; i < sizeof k_options / sizeof k_options[0]; i++) {
        if (strcmp(name, k_options[i].name) == 0)
            return &k_options[i];
    }
    return NULL;
}

// Fills options from the defaults and then from the arguments, left to right, so the last use of a
// repeated option counts. It stops at the first bad argument and returns false with options half
// filled. The strings stored point into argv, which must outlive options. --help is a flag like
// the others: the arguments after it are still parsed, and a bad one among them still fails the
// parse.
bool parseOptions(int argc, char **argv, Options *options)
{
    // Must come before the defaults below. Zero stands for "not given" in the rest: flags are off,
    // texts are NULL and no plug-in is named.
    memset(options, 0, sizeof *options);
    // So that --auto-sort without --presses sorts once; zeroed, it would open and close the dialog
    // without a press.
    options->automation.presses = 1;
    // The option accepts 0 and up, so a -1 left after the parse means that it was not given. The
    // help promises a default that depends on the kind of run, and 0 already means no limit.
    options->timeoutMs = -1;
    // Set by name, so that the default does not hang on which generation has the value 0.
    options->player.generation = k_unicodePlayer;
    // Starts at 1 to pass over the program's own name.
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const OptionEntry *entry = optionNamed(arg);
        // One bare word is the playlist, before, between or after the options. A second one fails
        // this test and is reported below as a bad option, and so is a file name that starts with
        // a dash, unless it is written with a folder in front, as in ".\-list.m3u".
        if (!entry && arg[0] != '-' && !options->playlist) {
            options->playlist = arg;
            continue;
        }
        // Gives one of three results. An unknown option or a flag gets an empty string and i
        // stays; an option with a value takes the next argument and moves i past it; at the end of
        // the line it gets NULL. In "--presses 3 list.m3u" the 3 is taken at i = 1, and the loop
        // goes on with list.m3u at i = 3. The next argument is taken whatever it looks like, so
        // "--dump --help" names a dump file "--help".
        const char *value = entry && entry->kind != k_flag ? (i + 1 < argc ? argv[++i] : NULL) : "";
        // Tested in this order because setOption reads through entry and its string functions need
        // a real value.
        if (!entry || !value || !setOption(entry, value, options)) {
            // Names the option rather than the value: "--presses x" is reported as "--presses".
            fprintf(stderr, "zemro_host: bad option or missing value: %s (--help lists the options)\n", arg);
            return false;
        }
    }
    return true;
}

