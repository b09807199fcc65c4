// Where a Unicode player's loader puts a location it reads: a stream's or a
// drive's root as written, anything else in the loaded file's folder, within
// the system's path limit or not at all. Portable: Windows paths as text.
#ifndef HOST_LOCATIONS_H
#define HOST_LOCATIONS_H

#include <stddef.h>

// A location with "://" in it, or a drive's root, is kept up to this many
// UTF-16 units; the export and the location requests stop there too.
static const size_t k_keptLocationUnits = 1039;
// A joined local path is held in MAX_PATH units, its NUL among them.
static const size_t k_pathUnits = 259;

// The UTF-8 location as the player keeps it, into out (outSize bytes with
// the NUL): kept and cut at k_keptLocationUnits when it has "://" or is a
// drive's root (a four-byte character across the limit leaves U+FFFD, one
// unit, where the player keeps its lone high surrogate, which its export
// writes so); else joined with folder (a relative one lands in it, one
// that begins with a single backslash on its drive), its "." and ".."
// resolved. False when the joined path is over k_pathUnits: the player
// drops the entry without a word.
bool placeLocation(const char *location, const char *folder, char *out, size_t outSize);

#endif
