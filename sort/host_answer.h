// The player's pointer answers, read only where they point: a host that
// answers a request with a number that is no pointer (a window that takes
// WM_USER for a message of its own) must not bring the player down.
#ifndef HOST_ANSWER_H
#define HOST_ANSWER_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// What answerTextLength says of an answer that is not readable text.
const size_t k_unreadableAnswer = SIZE_MAX;

// The units (unitSize bytes each: 1 for ANSI, 2 for UTF-16) before the NUL
// of the text at answer, looking at no more than limit units: limit when
// none of them is the NUL. k_unreadableAnswer when an answer below the
// lowest pointer, or when any unit looked at lies in memory that is not
// committed and readable as the system says at this answer: what it said of
// an earlier answer may no longer hold. The text may then be read up to
// that length.
size_t answerTextLength(LRESULT answer, size_t unitSize, size_t limit);

#endif
