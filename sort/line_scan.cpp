#include "line_scan.h"

#include "processor.h"

#include <stdint.h>
#include <string.h>

// The fuzzer builds once without SSE2 scanning, so that the word-at-a-time
// scan that older processors get is exercised too.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(ZEMRO_PORTABLE_SCAN)
#include <emmintrin.h>
#define ZEMRO_SSE2_SCAN 1
#endif

static const char k_ctrlZ = 0x1A;

// The runtime's memchr goes a byte at a time, and looks for one byte only.
static const char *scanFourAtATime(const char *p, const char *end)
{
    for (; end - p >= 4; p += 4) {
        uint32_t word;
        memcpy(&word, p, 4);
        uint32_t lineFeeds = word ^ 0x0A0A0A0Au, ctrlZs = word ^ 0x1A1A1A1Au;
        uint32_t zeros = ((lineFeeds - 0x01010101u) & ~lineFeeds) | ((ctrlZs - 0x01010101u) & ~ctrlZs);
        if (zeros & 0x80808080u)
            break;
    }
    while (p < end && *p != '\n' && *p != k_ctrlZ)
        ++p;
    return p;
}

#ifdef ZEMRO_SSE2_SCAN
__attribute__((target("sse2"))) static const char *scanSixteenAtATime(const char *p, const char *end)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i ctrlZ = _mm_set1_epi8(k_ctrlZ);
    for (; end - p >= 16; p += 16) {
        __m128i bytes = _mm_loadu_si128((const __m128i *)p);
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, ctrlZ));
        int found = _mm_movemask_epi8(hits);
        if (found)
            return p + __builtin_ctz((unsigned)found);
    }
    return scanFourAtATime(p, end);
}
#endif

const char *findLineEnd(const char *p, const char *end)
{
#ifdef ZEMRO_SSE2_SCAN
    if (processorHasSse2())
        return scanSixteenAtATime(p, end);
#endif
    return scanFourAtATime(p, end);
}
