#include "progress_bar.h"

#include <windows.h>
#include <commctrl.h>

#include "run_state.h"

static void updateBar(BarUpdate update, uint32_t value)
{
    switch (update) {
    case k_barStart:
        // The 16-bit message wherever the range fits it; only a larger one
        // needs the 32-bit message.
        if (value <= 0xFFFF)
            SendMessageA(progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, value));
        else
            SendMessageA(progressBar, PBM_SETRANGE32, 0, (LPARAM)value);
        SendMessageA(progressBar, PBM_SETSTEP, 1, 0);
        break;
    case k_barStep:
        SendMessageA(progressBar, PBM_STEPIT, 0, 0);
        break;
    case k_barPosition:
        SendMessageA(progressBar, PBM_SETPOS, value, 0);
        break;
    }
}

static uint32_t tickCount()
{
    return GetTickCount();
}

const ProgressSink k_barSink = {updateBar, tickCount};
