// Finding the ends of a playlist's lines, most of the time its reading takes.
#ifndef LINE_SCAN_H
#define LINE_SCAN_H

// The first LF or Ctrl-Z at or after p, or end. Every other byte, a NUL
// too, is text: a location comes back as it was.
const char *findLineEnd(const char *p, const char *end);

#endif
