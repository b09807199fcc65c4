// How the stand-in host's command line reads the values that take more
// than a word: counts, the fault options' answers and entry numbers.
#ifndef HOST_OPTION_VALUES_H
#define HOST_OPTION_VALUES_H

#include <stdint.h>

#include "faults.h"

// A count from 0 to 100000000; false for any other text.
bool parseCount(const char *text, int *value);

// An answer of the fault options: any 32-bit value, signed or not, in
// decimal or in hex (0x5066) as --help prints the versions.
bool parseAnswer(const char *text, AnswerOverride *answer);

// Sets marks[n - 1] for each entry number n of text ("2,5,9": numbers from
// 1, each followed by a comma but the last); false when text is not of that
// form or a number is over count. marks NULL to check the form alone.
bool markEntryNumbers(const char *text, uint32_t count, unsigned char *marks);

#endif
