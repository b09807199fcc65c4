// A picture of what the tests and the demo leave on the screen.
#ifndef HOST_SCREENSHOT_H
#define HOST_SCREENSHOT_H

// The whole desktop as a 24-bit BMP file.
bool saveDesktopBitmap(const char *path);

#endif
