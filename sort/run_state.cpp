/*
 * Holds the state a run shares; its start resets everything but progressBar.
 */
#include "run_state.h"

uint32_t itemCount;
uint32_t compareCount;
HWND__ *progressBar;

void startRunState(uint32_t count)
{
    itemCount = count;
    compareCount = 0;
}
