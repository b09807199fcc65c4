#include "option_values.h"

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
    if (hex && (end == text + 2 || text[2] == '-' || text[2] == '+'))
        return false;
    if (end == text || *end != '\0' || n < INT32_MIN || n > (long long)UINT32_MAX)
        return false;
    answer->given = 1;
    answer->value = (LRESULT)(DWORD)n;
    return true;
}

bool markEntryNumbers(const char *text, uint32_t count, unsigned char *marks)
{
    for (const char *at = text;; at++) {
        if (*at < '0' || *at > '9')
            return false;
        char *end;
        unsigned long n = strtoul(at, &end, 10);
        if (n == 0 || n > count)
            return false;
        if (marks)
            marks[n - 1] = 1;
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        at = end;
    }
}
