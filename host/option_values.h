// The values of the host's options, read from their text.
#ifndef HOST_OPTION_VALUES_H
#define HOST_OPTION_VALUES_H

#include "faults.h"

// A count from 0 to 100000000, in decimal; false for any other text.
bool parseCount(const char *text, int *value);

// An answer of the fault options: any 32-bit value, signed or not, in
// decimal or, after 0x, in hex as --help prints the versions.
bool parseAnswer(const char *text, AnswerOverride *answer);

#endif
