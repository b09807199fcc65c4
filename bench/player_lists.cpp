/*
 * Turns the text of an exported list into a player's answers about it: UTF-16 locations, the
 * titles and lengths an editor displays, and the results of file reads. The three public functions
 * split the text with entriesOf and cut their pieces out of each entry by its separators, so they
 * rely on its lines ending in CR LF.
 */
#include "player_lists.h"

#include <windows.h>
#include <wchar.h>

#include "playlist_check.h"

static std::wstring wideOf(const std::string &utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    // One wide character per byte is always room enough, as no UTF-8 sequence becomes more UTF-16
    // units than it has bytes; the resize then trims to the count written.
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], (int)wide.size()));
    return wide;
}

// An entry's last line, less its CR LF.
static std::string locationOf(const ExportedEntry &entry)
{
    const std::string &text = entry.text;
    // For "#EXTINF:5,A\r\nb.mp3\r\n", 20 characters, end is 18, the line feed before it is at 12,
    // and the five characters from 13 are "b.mp3".
    size_t end = text.size() - 2;
    size_t start = end == 0 ? 0 : text.rfind('\n', end - 1) + 1; // npos + 1: the entry's only line
    return text.substr(start, end - start);
}

// The title of an entry's info line.
static std::wstring titleOf(const ExportedEntry &entry)
{
    // The first comma ends the length, so later commas stay in the title.
    size_t comma = entry.text.find(','), end = entry.text.find('\r');
    return wideOf(entry.text.substr(comma + 1, end - comma - 1));
}

std::vector<std::wstring> locationsOf(const std::string &exported)
{
    std::vector<std::wstring> locations;
    for (const ExportedEntry &entry : entriesOf(exported))
        locations.push_back(wideOf(locationOf(entry)));
    return locations;
}

std::vector<std::pair<std::wstring, std::wstring>> shownOf(const std::string &exported)
{
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    for (const ExportedEntry &entry : entriesOf(exported)) {
        std::wstring title, length;
        if (entry.text.compare(0, 8, "#EXTINF:") == 0) {
            title = titleOf(entry);
            // A negative length leaves the text empty; 185 gives "3:05".
            if (entry.length >= 0) {
                wchar_t text[16];
                swprintf(text, 16, L"%ld:%02ld", entry.length / 60, entry.length % 60);
                length = text;
            }
        }
        shown.push_back({title, length});
    }
    return shown;
}

std::vector<FileRead> readsOf(const std::string &exported)
{
    std::vector<FileRead> reads;
    for (const ExportedEntry &entry : entriesOf(exported))
        reads.push_back({wideOf(locationOf(entry)), (int)entry.length, titleOf(entry)});
    return reads;
}
