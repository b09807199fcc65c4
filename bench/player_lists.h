// What the benchmark's host holds of a generated list, as the player would
// hold it: each entry's location, what its playlist editor shows of each,
// and what its read of each file gives.
#ifndef PLAYER_LISTS_H
#define PLAYER_LISTS_H

#include <string>
#include <utility>
#include <vector>

#include "recording_host.h"

// The list as the player holds it, location by location, in UTF-16: each
// entry's last line, less its CR LF.
std::vector<std::wstring> locationsOf(const std::string &exported);

// What the player's playlist editor shows of each entry: the export's own
// titles and lengths, so that asking for them changes nothing.
std::vector<std::pair<std::wstring, std::wstring>> shownOf(const std::string &exported);

// What the player's read of each entry's file gives, in list order: the
// length and title of the entry's info line in a list whose every entry has
// one.
std::vector<FileRead> readsOf(const std::string &exported);

#endif
