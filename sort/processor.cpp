/*
 * Tests bits of one cpuid answer, kept from the first question on; builds for other architectures
 * answer false to both.
 */
#include "processor.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

static unsigned g_features;  // the feature bits of cpuid leaf 1 (edx)
static bool g_asked;

static unsigned features()
{
    if (!g_asked) {
        unsigned eax, ebx, ecx, edx;
        // When leaf 1 is unsupported edx is left unset, so 0 makes both extensions read as absent.
        g_features = __get_cpuid(1, &eax, &ebx, &ecx, &edx) ? edx : 0;
        g_asked = true;
    }
    return g_features;
}

bool processorHasSse()
{
    return (features() & bit_SSE) != 0;
}

bool processorHasSse2()
{
    return (features() & bit_SSE2) != 0;
}
#else
bool processorHasSse()
{
    return false;
}

bool processorHasSse2()
{
    return false;
}
#endif
