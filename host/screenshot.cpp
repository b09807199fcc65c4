// The desktop through a DIB section, written as a bottom-up BMP file: the
// form any image tool reads without help.
#include "screenshot.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

bool saveDesktopBitmap(const char *path)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    int stride = (width * 3 + 3) & ~3;
    // A window painted just now may not be on the screen yet: Wine puts it
    // there when the thread next waits for messages.
    MsgWaitForMultipleObjects(0, NULL, FALSE, 0, QS_ALLINPUT); /* answer not used */
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as BMP files store it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    bool ok = false;
    FILE *file = NULL;
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
        SelectObject(memory, old);
        GdiFlush();
    }
    if (ok)
        file = fopen(path, "wb");
    if (file) {
        BITMAPFILEHEADER header;
        memset(&header, 0, sizeof header);
        header.bfType = 0x4D42; // "BM"
        header.bfOffBits = sizeof header + sizeof info.bmiHeader;
        header.bfSize = header.bfOffBits + (DWORD)stride * height;
        ok = fwrite(&header, sizeof header, 1, file) == 1 &&
             fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file) == 1 &&
             fwrite(bits, (size_t)stride * height, 1, file) == 1;
        if (fclose(file) != 0)
            ok = false;
    } else {
        ok = false;
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return ok;
}
