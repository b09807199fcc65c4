/*
 * Turns option text into checked numbers: the whole text must be one number in range, else the
 * output stays untouched.
 */
#include "option_values.h"

#include <stdint.h>
#include <stdlib.h>

bool parseCount(const char *text, int *value)
{
    char *end;
    long n = strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 0 || n > 100000000)
        return false;
    *value = (int)n;
    return true;
}

bool parseAnswer(const char *text, AnswerOverride *answer)
{
    char *end;
    // In hex as --help prints the versions (0x5066), else in decimal.
    bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    long long n = strtoll(hex ? text + 2 : text, &end, hex ? 16 : 10);
    // strtoll itself would accept a sign after the 0x.
    if (hex && (end == text + 2 || text[2] == '-' || text[2] == '+'))
        return false;
    if (end == text || *end != '\0' || n < INT32_MIN || n > (long long)UINT32_MAX)
        return false;
    answer->given = 1;
    // Kept as 32 unsigned bits: -1 and 0xFFFFFFFF give the same answer.
    answer->value = (LRESULT)(DWORD)n;
    return true;
}
