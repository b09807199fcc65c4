// An empty module. The test host's window belongs to a copy of it, so that
// the host's folder (where the playlist file lives) is one the test chooses.
#include <windows.h>

extern "C" __declspec(dllexport) int testModuleMarker()
{
    return 1;
}
