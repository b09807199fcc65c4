/*
 * Builds random but repeatable playlists together with the bytes expected once they are sorted by
 * length. A Generator seeded from the count draws each entry; the public functions collect the
 * entries, adapt them to their kind of list and hand them to playlistOf, which writes them in
 * drawn order and again in sorted order. All draws come from one engine, so adding, dropping or
 * moving a draw changes what is drawn after it.
 */
#include "playlist_generator.h"

#include <stdio.h>

#include <algorithm>
#include <random>
#include <vector>

#include "playlist_item.h"

namespace {

// The length is in whole seconds, or -1 where it is unknown. Title and location hold no line ends;
// appendEntry adds them.
struct Entry {
    bool hasInfoLine;
    int length;
    std::string title;
    std::string location;
};

const char *const k_syllables[] = {"ka", "lo", "mi", "ra", "ven", "tor", "el", "sa", "du", "ne", "ri", "an",
                                   "bel", "co", "fu", "ga", "ha", "jo", "ly", "mar", "no", "pe", "qui", "sto"};
const char *const k_words[] = {"Love",  "Night",  "Song",  "Blue", "Dance", "Heart", "Rain",  "Summer", "Fire",
                               "Dream", "Road",   "Light", "Time", "Home",  "Gold",  "River", "Moon",   "Wild",
                               "Again", "Forever", "Down", "Away", "Shadow", "Stone", "Girl",  "City",   "Train"};

struct Generator {
    std::mt19937 random;
    explicit Generator(uint32_t seed) : random(seed) {}
    // Gives 0 to n - 1, so n must not be 0. The standard fixes the numbers mt19937 yields for a
    // seed, but not those of its distributions, hence the plain remainder.
    uint32_t below(uint32_t n) { return (uint32_t)(random() % n); }

    std::string name(int syllables)
    {
        std::string s;
        for (int i = 0; i < syllables; ++i)
            s += k_syllables[below(sizeof k_syllables / sizeof *k_syllables)];
        // Every syllable starts with a lowercase ASCII letter, which this makes a capital; it
        // needs at least one syllable.
        s[0] = (char)(s[0] - 'a' + 'A');
        return s;
    }
    std::string words(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s += ' ';
            s += k_words[below(sizeof k_words / sizeof *k_words)];
        }
        return s;
    }

    // Most tracks last three to five minutes, whole seconds, so many share a
    // length; a few are short jingles, long mixes or streams of unknown length.
    int length()
    {
        // One draw from 0 to 99 picks the kind: below 70 gives 150 to 329 seconds, 70 to 87 gives
        // 1 to 900, 88 to 96 gives 900 to 3600, and the last three give -1.
        uint32_t kind = below(100);
        if (kind < 70)
            return 150 + (int)below(180);
        if (kind < 88)
            return 1 + (int)below(900);
        if (kind < 97)
            return 900 + (int)below(2701);
        return -1;
    }

    // The length comes before the location, because its sign decides between a stream's URL and a
    // file's path.
    Entry entry()
    {
        Entry e;
        std::string artist = name(2 + (int)below(2)) + (below(3) == 0 ? " & The " + words(1) + "s" : "");
        std::string song = words(1 + (int)below(4));
        e.length = length();
        e.title = artist + " - " + song;
        if (e.length < 0) {
            e.location = "http://radio" + std::to_string(below(900)) + ".example.net:8000/" + name(2) + ".mp3";
        } else {
            char track[8];
            snprintf(track, sizeof track, "%02u", 1 + below(16));
            e.location = "C:\\Documents and Settings\\All Users\\My Music\\" + artist + "\\" + words(2) + "\\" +
                         track + " - " + song + (below(4) == 0 ? ".ogg" : ".mp3");
        }
        // Entries the host knew nothing about come without an info line.
        e.hasInfoLine = below(20) != 0;
        return e;
    }
};

void appendEntry(std::string *to, const Entry &e)
{
    if (e.hasInfoLine)
        *to += "#EXTINF:" + std::to_string(e.length) + "," + e.title + "\r\n";
    *to += e.location + "\r\n";
}

// A stream's location of exactly `characters` characters.
std::string longLocation(Generator *generator, uint32_t episode, size_t characters)
{
    std::string location = "https://dts.example.net/redirect.mp3/track.example.org/" + generator->name(2) + "/" +
                           generator->name(2) + "/episode-" + std::to_string(episode) +
                           ".mp3?updated=" + std::to_string(1734567890 + generator->below(100000)) + "&token=";
    // The loop only appends, so the length is exact as long as the fixed start is no longer than
    // the characters asked for.
    while (location.size() < characters)
        location += (char)('a' + generator->below(26));
    return location;
}

// Sorts its own copy of the entries: makeFilesPlaylist still needs the drawn order of its own
// afterwards.
Playlist playlistOf(std::vector<Entry> entries)
{
    const uint32_t count = (uint32_t)entries.size();
    Playlist playlist;
    playlist.count = count;
    playlist.exported = "#EXTM3U\r\n";
    for (const Entry &e : entries)
        appendEntry(&playlist.exported, e);
    // An entry without an info line sorts as unknown; ties keep file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Lengths 200, 90, 200 come out as 90, 200, 200 with the earlier 200 still first. Without
        // an info line the drawn length is ignored, since the file does not show it.
        return (a.hasInfoLine ? a.length : k_unknownLength) < (b.hasInfoLine ? b.length : k_unknownLength);
    });
    playlist.sorted = "#EXTM3U\r\n";
    for (const Entry &e : entries)
        appendEntry(&playlist.sorted, e);
    return playlist;
}

} // namespace

Playlist makePlaylist(uint32_t count)
{
    // The other two makers add 1 and 2 to the count, so lists of one size from different makers
    // start from different seeds.
    Generator generator(count);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(generator.entry());
    return playlistOf(entries);
}

Playlist makeLongLocationPlaylist(uint32_t count)
{
    Generator generator(count + 1);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Title, length and info line stay as drawn; only the location is replaced.
        Entry e = generator.entry();
        e.location = longLocation(&generator, i, k_streamLocationUnits);
        entries.push_back(e);
    }
    return playlistOf(entries);
}

Playlist makeFilesPlaylist(uint32_t count, bool read)
{
    Generator generator(count + 2);
    std::vector<Entry> entries;
    entries.reserve(count);
    while (entries.size() < count) {
        Entry e = generator.entry();
        if (e.length < 0)
            continue; // a stream: no file to read
        e.hasInfoLine = true;
        // The entry's index goes before the extension, so two equal paths still differ: "03 - Blue
        // Moon.mp3" as the sixth entry becomes "03 - Blue Moon 5.mp3".
        e.location.insert(e.location.rfind('.'), " " + std::to_string(entries.size()));
        entries.push_back(e);
    }
    Playlist playlist = playlistOf(entries);
    // Only the exported text is rewritten. The same count draws the same entries for either value
    // of read, so the sorted bytes, info lines included, serve both.
    if (!read) {
        playlist.exported = "#EXTM3U\r\n";
        for (const Entry &e : entries)
            playlist.exported += e.location + "\r\n";
    }
    return playlist;
}
