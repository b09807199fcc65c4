// The stand-in host's command line: its options, each with its help, from
// one table, and the statuses it ends with.
#ifndef HOST_COMMAND_LINE_H
#define HOST_COMMAND_LINE_H

#include <stdint.h>

#include "automation.h"
#include "export.h"
#include "faults.h"
#include "option_values.h"
#include "file_info.h"
#include "player.h"

// The statuses the host ends with; --help says what each means.
enum ExitStatus {
    k_exitDone = 0,      // all went well (and --help)
    k_exitNotDriven = 1, // a message box appeared or the dialog could not be driven
    k_exitBadStart = 2,  // a bad command line, or what it names could not be read or written
    k_exitNoPlugin = 3,  // a named plug-in failed to load, or none is there for --auto-sort
    k_exitNoWindow = 4,  // the main window could not be made (no display)
    k_exitWatchdog = 5,  // the watchdog of --timeout-ms ended the run
    k_exitBadRead = k_badReadStatus, // a plug-in asked a read of an empty name, or of none
};

static const int k_maxNamedPlugins = 8;
static const int k_automatedTimeoutMs = 60000;

struct Options {
    const char *playlist;
    const char *plugins[k_maxNamedPlugins];
    int pluginCount;
    int printBefore;
    int printOnly;
    int autoSort;
    int printPositions;
    int help;
    AutoOptions automation;
    const char *dump;
    const char *dumpBefore;
    int timeoutMs; // -1 when not given
    int current;   // from 1; 0 when not given
    int startUnmodified;
    int startSaved;
    const char *savedWithoutLengths; // entry numbers from 1, "2,5,9"; NULL when not given
    const char *shownTitle;          // "N,TEXT", TEXT with escapes; NULL when not given
    PlayerSettings player;
    FaultSettings faults;
    ExportSettings exporting;
    ReadSettings reads;
};

// Reads the command line into options; false, with the reason on standard
// error, for an option the host does not know or a value it cannot take.
bool parseOptions(int argc, char **argv, Options *options);

// The usage, every option with its help and the exit statuses, on
// standard output.
void printUsage();

#endif
