// The --player help: each generation of the table as --help prints it, its
// numbers from the constants the host's code uses.
#ifndef HOST_GENERATION_HELP_H
#define HOST_GENERATION_HELP_H

// Each generation's name, releases and version, then what it does beyond
// the one before it, wrapped below the help's column.
void printGenerations();

#endif
