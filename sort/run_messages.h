// What the run tells the user when it stops, each in the words a message
// box shows it. A run that stops leaves the player's list as it was.
// One object each (inline), so that a step can tell which one it got.
#ifndef RUN_MESSAGES_H
#define RUN_MESSAGES_H

// Every message box of the run has this caption and a single OK button.
inline const char k_errorCaption[] = "Error";

inline const char k_noMemory[] = "Could not allocate memory for items";
inline const char k_pathTooLong[] = "Playlist file path is too long";
inline const char k_notWritten[] = "The player did not write its playlist file";
inline const char k_notOpenedForReading[] = "Could not open playlist file for reading";
inline const char k_notRead[] = "Could not read playlist file";
inline const char k_endOfFile[] = "Reached end of file before all items read";
inline const char k_incomplete[] = "Playlist file is incomplete";
inline const char k_entryTooLong[] = "Playlist entry is too long to sort";
inline const char k_moreItems[] = "Playlist file holds more items than expected";
inline const char k_notOpenedForWriting[] = "Could not open playlist file for writing";
inline const char k_notWrittenBack[] = "Could not write playlist file";
inline const char k_listChanged[] = "The playlist changed while it was being sorted; it was left as it is.";

// Shown by no box: the user closed the dialog while the player read files
// for the run, which ends there.
inline const char k_closedDuringReads[] = "";

// When the player does not take the sorted file: the first part, then
// where its entries are kept, or what the user must do to keep them.
inline const char k_notLoaded[] = "The player did not load the sorted playlist. ";
inline const char k_keptIn[] = "Its entries are kept in ";
inline const char k_copyBefore[] = "Copy ";
inline const char k_copyAfter[] = " to another name before you close the player, which would write over it.";

#endif
