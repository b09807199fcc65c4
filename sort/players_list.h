// Confirming that a file the export left as it was is the player's list as
// it stands: from 5.64 the player writes nothing for an unchanged list, and
// its file may then be its list or an older export of another.
#ifndef PLAYERS_LIST_H
#define PLAYERS_LIST_H

#include "run_record.h"

// How the player's list compares with the run's entries, as read from its
// file: each entry's location is asked of the player (214 for a winamp.m3u8,
// 211 for a winamp.m3u) and compared with the file's, byte for byte as it
// converts. k_locationsUnknown when the player does not know the request.
enum ListMatch { k_listMatches, k_listDiffers, k_locationsUnknown };
ListMatch matchPlayersList(const SortRun *run);

// For the run's file that the export left unchanged, once its entries are
// read whole: k_notWritten when it is not the player's list, location for
// location, or NULL.
const char *confirmPlayersList(const SortRun *run);

#endif
