// Keeps Wine's desktop process alive for a whole test run. That process
// ends as soon as the last window on its desktop is gone, and the next
// program that makes a window starts it anew, handing it its own standard
// streams: while any other test's window stays open it then holds that
// program's output pipe, and ctest waits for the pipe's end long after the
// program itself ended. Started once with its streams detached
// (scripts/common.sh), this hidden window keeps the first desktop process,
// which holds no test's pipe, until the run's wineserver is stopped. The
// file its command line names is made once the window is there: no test may
// start before, or its program would start the desktop process itself.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    WNDCLASSA keeperClass = {};
    keeperClass.lpfnWndProc = DefWindowProcA;
    keeperClass.hInstance = instance;
    keeperClass.lpszClassName = "ZemroDesktopKeeper";
    RegisterClassA(&keeperClass);
    if (!CreateWindowA("ZemroDesktopKeeper", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, instance, NULL))
        return 1;
    HANDLE ready = CreateFileA(commandLine, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready != INVALID_HANDLE_VALUE)
        CloseHandle(ready);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
