// Randomized differential runs: random playlists, each sorted once by the
// real plug-in in the real host; the host's playlist afterwards must hold
// exactly the entries it held before, byte for byte, by length, ties in
// their order. The checker reads the host's own dumps, never the file the
// plug-in wrote.
//
// Each seed also picks the player generation the host stands in for, so
// that the runs spread over all of them: the ANSI players get 8-bit text,
// the Unicode ones UTF-8 text in any script, the current one mostly after
// the mark (without it, it reads the text as ANSI) and its streams' fields.
//
// ZEMRO_E2E_SEED picks the first playlist's seed (else one at random), and
// ZEMRO_E2E_RUNS how many playlists there are in all (default 300), spread
// over the shards below. A failing playlist is printed with its seed and
// kept beside the test program.
#include "host_run.h"
#include "reference_playlist.h"

#include "test_files.h"

#include <stdint.h>
#include <stdlib.h>
#include <random>
#include <string>

namespace {

const int k_shards = 6;
const int k_defaultRuns = 300;

uint32_t environmentNumber(const char *name, uint32_t otherwise)
{
    const char *text = getenv(name);
    return text && *text ? (uint32_t)strtoul(text, NULL, 10) : otherwise;
}

// A random playlist file as a person or another player might have left it,
// and the number of entries a player finds in it.
class PlaylistMaker {
public:
    PlaylistMaker(uint32_t seed, bool utf8, bool current) : random(seed), utf8(utf8), current(current) {}

    std::string make(size_t *entries)
    {
        lineEnd = pick(3); // 0: CR LF, 1: LF, 2: either, line by line
        std::string text = current && pick(4) ? k_utf8Mark : "";
        text += pick(10) ? "#EXTM3U" + end() : "";
        size_t count = size();
        *entries = count;
        for (size_t i = 0; i < count; i++) {
            text += clutter();
            if (pick(100) < 85)
                text += infoLine();
            text += location() + end();
        }
        if (pick(10) == 0)
            text += infoLine(); // an info line with nothing after it describes nothing
        else if (pick(5) == 0 && text.size() > 1 && text.back() == '\n')
            text.resize(text.size() - (text[text.size() - 2] == '\r' ? 2 : 1)); // no line end at the end
        return text;
    }

private:
    std::mt19937 random;
    bool utf8;    // text as the Unicode players hold it, else 8-bit ANSI text
    bool current; // the current player's: a mark first, stream fields
    int lineEnd = 0;
    std::string pool[4]; // recent lengths, for ties

    uint32_t pick(uint32_t n) { return random() % n; }

    std::string end() { return lineEnd == 0 || (lineEnd == 2 && pick(2)) ? "\r\n" : "\n"; }

    // Mostly small, some hundreds, a few thousands: each run costs a process.
    size_t size()
    {
        uint32_t kind = pick(100);
        if (kind < 3)
            return 0;
        if (kind < 65)
            return 1 + pick(20);
        if (kind < 94)
            return 21 + pick(280);
        return 300 + pick(2700);
    }

    // A character beyond ASCII: any byte of the upper half for the ANSI
    // players, a character of two, three or four bytes in UTF-8 for the
    // Unicode one.
    std::string wideLetter()
    {
        if (!utf8)
            return std::string(1, (char)(0x80 + pick(0x80)));
        uint32_t kind = pick(3), c;
        if (kind == 0)
            c = 0x80 + pick(0x780);
        else if (kind == 1)
            c = 0x800 + pick(0x10000 - 0x800 - 0x800); // below the surrogates...
        else
            c = 0x10000 + pick(0x100000);
        if (kind == 1 && c >= 0xD800)
            c += 0x800; // ...and above them
        std::string out;
        if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
        }
        return out + (char)(0x80 | (c & 0x3F));
    }

    // Up to most characters, in at most mostBytes bytes.
    std::string text(size_t most, const char *alphabet, size_t mostBytes)
    {
        size_t n = pick((uint32_t)most + 1);
        std::string out;
        size_t letters = strlen(alphabet);
        for (size_t i = 0; i < n; i++) {
            std::string letter = pick(20) ? std::string(1, alphabet[pick((uint32_t)letters)]) : wideLetter();
            if (out.size() + letter.size() > mostBytes)
                break;
            out += letter;
        }
        return out;
    }

    std::string length()
    {
        static const char *const odd[] = {"-1", "0", "2147483647", "-2147483648", "99999999999", "-99999999999",
                                          "+42", "007", "abc", "", "12abc", "-0"};
        uint32_t kind = pick(10);
        if (kind < 2)
            return odd[pick(sizeof odd / sizeof odd[0])];
        if (kind == 2)
            return std::to_string((int32_t)random()); // anywhere in the 32-bit range
        if (kind < 5 && !pool[0].empty())
            return pool[pick(4)];
        std::string value = std::to_string((int)pick(3600) - (pick(20) ? 0 : 1800));
        pool[pick(4)] = value;
        return value;
    }

    // What a stream may carry between its length and the comma.
    std::string fields()
    {
        static const char *const some[] = {" tvg-logo=\"http://example.net/logo.png\" group-title=\"News\"",
                                           " tvg-id=\"x.1\"", " group-title=\"Радио 日本\"", "abc", " "};
        return current && pick(8) == 0 ? some[pick(sizeof some / sizeof some[0])] : "";
    }

    std::string infoLine()
    {
        std::string line = "#EXTINF:" + length();
        uint32_t kind = pick(20);
        if (kind == 0)
            return line + end(); // no comma, no title
        line += fields();
        // 255 characters may be more bytes than the plug-in keeps, but never
        // a line longer than it can read.
        std::string title = kind == 1 ? std::string(255, 'T')
                                      : text(kind == 2 ? 255 : 40, "abcdefghij XYZ,,,.-'()&!#;:\t01", 900);
        return line + "," + title + end();
    }

    std::string location()
    {
        uint32_t kind = pick(30);
        std::string out;
        if (kind == 0)
            out = std::string(259, 'L');
        else if (kind == 1)
            out = "http://radio.example/stream?x=1,y=#2";
        else
            out = "C:\\Music\\" + text(kind == 2 ? 250 : 30, "abcdefg hij,#.-_()[]\\/0123456789", 245) + ".mp3";
        return out;
    }

    // Lines a player skips between entries.
    std::string clutter()
    {
        static const char *const lines[] = {"", "#EXTGRP:Group, one", "#EXTVLCOPT:network-caching=1000",
                                            "# a comment", "#extinf:5,lower case is no info line", "#PLAYLIST:x",
                                            "#EXTINF:77,Second thoughts"};
        std::string out;
        while (pick(12) == 0)
            out += std::string(lines[pick(sizeof lines / sizeof lines[0])]) + end();
        return out;
    }
};

class RandomPlaylists : public HostRunTest, public ::testing::WithParamInterface<int> {};

std::string keepFailing(uint32_t seed, bool utf8, const std::string &playlist)
{
    std::string path = besideExecutable("failed-playlist-" + std::to_string(seed) + (utf8 ? ".m3u8" : ".m3u"));
    writeFileBytes(path, playlist);
    return path;
}

TEST_P(RandomPlaylists, SortedWholeByLengthTiesInOrder)
{
    static const uint32_t base = environmentNumber("ZEMRO_E2E_SEED", std::random_device{}());
    const uint32_t runs = environmentNumber("ZEMRO_E2E_RUNS", k_defaultRuns);
    for (uint32_t index = (uint32_t)GetParam(); index < runs; index += k_shards) {
        const uint32_t seed = base + index;
        const PlayerGeneration player = k_allPlayers[seed % k_playerCount];
        size_t entries = 0;
        const std::string playlist = PlaylistMaker(seed, unicodePlayer(player), player == k_currentPlayer).make(&entries);
        HostRun run = sort(playlist, "", player);
        std::vector<std::string> boxes = messageBoxesOf(run.output);
        // Titles longer than the plug-in keeps come back cut, and only they.
        std::string problem = firstDifference(referenceSorted(run.before, unicodePlayer(player)), run.after);
        if (run.status != 0)
            problem = "exit status " + std::to_string(run.status);
        else if (!boxes.empty())
            problem = "a message box: " + boxes[0];
        else if (entriesOf(run.before).size() != entries)
            problem = "the host loaded " + std::to_string(entriesOf(run.before).size()) + " entries, not " +
                      std::to_string(entries);
        if (problem.empty())
            continue;
        ADD_FAILURE() << "seed " << seed << " (player " << playerOption(player) << ", " << entries
                      << " entries): " << problem
                      << "\nrerun it alone with ZEMRO_E2E_SEED=" << seed << " ZEMRO_E2E_RUNS=1"
                      << "\nthe playlist is kept in " << keepFailing(seed, unicodePlayer(player), playlist) << "\nhost output:\n"
                      << run.output.substr(0, 4000)
                      << (playlist.size() <= 4000 ? "\nthe playlist:\n" + playlist : std::string());
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomPlaylists, ::testing::Range(0, k_shards));

} // namespace
