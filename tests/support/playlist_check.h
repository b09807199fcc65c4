// The tests' own reading of a playlist in the host's export form, apart
// from the plug-in's reader: what a sort must leave is computed from this.
#ifndef PLAYLIST_CHECK_H
#define PLAYLIST_CHECK_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

// One entry of the export: its lines as the host wrote them.
struct ExportedEntry {
    std::string text;
    long length; // -1 without an info line
};

// The UTF-8 byte order mark that the current player's winamp.m3u8 begins with.
const char k_utf8Mark[] = "\xEF\xBB\xBF";

inline size_t markSize(const std::string &exported)
{
    return exported.compare(0, 3, k_utf8Mark) == 0 ? 3 : 0;
}

// An info line belongs to the location line after it.
inline std::vector<ExportedEntry> entriesOf(const std::string &exported)
{
    std::vector<ExportedEntry> entries;
    std::string pending;
    long length = -1;
    size_t start = markSize(exported);
    bool header = true;
    while (start < exported.size()) {
        size_t end = exported.find('\n', start);
        end = end == std::string::npos ? exported.size() : end + 1;
        std::string line = exported.substr(start, end - start);
        start = end;
        if (header) {
            header = false;
            if (line.compare(0, 7, "#EXTM3U") == 0)
                continue;
        }
        if (line.compare(0, 8, "#EXTINF:") == 0) {
            pending = line;
            // The number as the plug-in takes it: beyond 32 bits, saturated.
            long long number = strtoll(line.c_str() + 8, NULL, 10);
            length = (long)std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, number));
            continue;
        }
        entries.push_back({pending + line, length});
        pending.clear();
        length = -1;
    }
    return entries;
}


// What a sort must leave: the same entries, by length, ties in their order,
// each as the host wrote it; the mark stays where the file had it.
inline std::string sortedByLength(const std::string &exported)
{
    std::vector<ExportedEntry> entries = entriesOf(exported);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExportedEntry &a, const ExportedEntry &b) { return a.length < b.length; });
    size_t mark = markSize(exported);
    std::string out = exported.compare(mark, 7, "#EXTM3U") == 0 ? exported.substr(0, exported.find('\n') + 1) : "";
    for (const ExportedEntry &e : entries)
        out += e.text;
    return out;
}


// Text as a failure message shows it: line ends and other bytes outside
// printable ASCII escaped, the whole cut after 200 characters.
inline std::string shownBytes(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out.size() > 200 ? out.substr(0, 200) + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

// Where two exports part, entry by entry, or "" when they are equal: what
// a failed comparison of two playlists shows.
inline std::string firstDifference(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return "";
    std::vector<ExportedEntry> want = entriesOf(expected), got = entriesOf(actual);
    for (size_t i = 0; i < want.size() || i < got.size(); i++) {
        if (i < want.size() && i < got.size() && want[i].text == got[i].text)
            continue;
        return "entry " + std::to_string(i + 1) + " of " + std::to_string(want.size()) + " expected, " +
               std::to_string(got.size()) + " present: expected " +
               (i < want.size() ? "\"" + shownBytes(want[i].text) + "\"" : "none") + ", found " +
               (i < got.size() ? "\"" + shownBytes(got[i].text) + "\"" : "none");
    }
    return "the header differs: expected \"" + shownBytes(expected.substr(0, expected.find('\n') + 1)) +
           "\", found \"" + shownBytes(actual.substr(0, actual.find('\n') + 1)) + "\"";
}

// Fixtures are written with LF for reading; crlf gives them CR LF ends.
inline std::string crlf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

#endif
