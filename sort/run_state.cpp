/*
 * Gives the shared variables their single definition, zero or null at program start.
 */
#include "run_state.h"

uint32_t itemCount;
uint32_t compareCount;
HWND__ *progressBar;
