// The texts of the run's message boxes, word for word as the user reads
// them, held once for every test. The product keeps its own copies: a test
// compares what a box showed with these, so that a text changed in the
// product alone fails.
#ifndef MESSAGE_TEXTS_H
#define MESSAGE_TEXTS_H

#include <string>

namespace texts {

inline const char noMemory[] = "Could not allocate memory for items";
inline const char pathTooLong[] = "Playlist file path is too long";
inline const char notWritten[] = "The player did not write its playlist file";
inline const char notOpenedForReading[] = "Could not open playlist file for reading";
inline const char notRead[] = "Could not read playlist file";
inline const char endOfFile[] = "Reached end of file before all items read";
inline const char incomplete[] = "Playlist file is incomplete";
inline const char entryTooLong[] = "Playlist entry is too long to sort";
inline const char moreItems[] = "Playlist file holds more items than expected";
inline const char notOpenedForWriting[] = "Could not open playlist file for writing";
inline const char notWrittenBack[] = "Could not write playlist file";
inline const char listChanged[] = "The playlist changed while it was being sorted; it was left as it is.";

// The player did not take the sorted file: the path of the kept copy
// follows the first; the second and third go around the player's file,
// when even the copy failed.
inline const char keptIn[] = "The player did not load the sorted playlist. Its entries are kept in ";
inline const char copyBefore[] = "The player did not load the sorted playlist. Copy ";
inline const char copyAfter[] = " to another name before you close the player, which would write over it.";

// A box as the tests record it: its caption "Error", ": ", its text.
inline std::string errorBox(const std::string &text)
{
    return "Error: " + text;
}

} // namespace texts

#endif
