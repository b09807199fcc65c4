// A plain, slow reading and sorting of an exported playlist, written from
// the rules docs/players.md gives and sharing nothing with the plug-in's own
// reader and writer: what a run must tell the user, or the exact bytes of
// the file it must leave. The fuzzer holds the plug-in to it. Beyond the
// first rules: a byte order mark is kept, and so is the text of an info
// line between its "#EXTINF:" and its comma.
#ifndef REFERENCE_PLAYLIST_H
#define REFERENCE_PLAYLIST_H

#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "message_texts.h"
#include "playlist_check.h"

struct ReferenceOutcome {
    std::string message; // what the user is told; empty when the file is sorted
    std::string sorted;  // the file a sort leaves
    // The outcome rests on the file's first neededAtLeast bytes and on no
    // byte past neededAtMost, a read at the file's end counted as one more
    // byte: a read that fails before the first is the run's failure, one
    // past the second changes nothing.
    size_t neededAtLeast;
    size_t neededAtMost;
};

namespace reference {

// What the player's load keeps whole: a line of a winamp.m3u of 1022
// bytes, one of a winamp.m3u8 of 2045; a location of 259 bytes (ANSI) or
// 259 UTF-16 units, one that holds "://" of 1038 units (UTF-8).
const size_t k_longestLine = 1022;
const size_t k_longestUtf8Line = 2045;
const size_t k_longestLocation = 259;
const size_t k_longestStreamLocation = 1038;
const size_t k_longestTitle = 255;    // the longest title it holds
const size_t k_windowBytes = 8192;  // what the run looks past its block through

inline bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The bytes of the character at i: a well-formed UTF-8 sequence (no
// overlong form, no surrogate, nothing past U+10FFFF) is one character,
// any other byte one of its own. An ANSI file has a character a byte.
inline size_t characterAt(const std::string &s, size_t i, size_t end, bool utf8)
{
    unsigned char c = (unsigned char)s[i];
    if (!utf8 || c < 0x80)
        return 1;
    size_t length;
    uint32_t code, lowest;
    if ((c & 0xE0) == 0xC0) {
        length = 2, code = c & 0x1F, lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, code = c & 0x0F, lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, code = c & 0x07, lowest = 0x10000;
    } else {
        return 1;
    }
    if (end - i < length)
        return 1;
    for (size_t k = 1; k < length; ++k) {
        if (!isContinuation((unsigned char)s[i + k]))
            return 1;
        code = code << 6 | ((unsigned char)s[i + k] & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 1;
    return length;
}

// UTF-16 units: a character of four bytes is two, any other one.
inline size_t unitsIn(const std::string &s, size_t start, size_t end)
{
    size_t units = 0;
    for (size_t i = start; i < end;) {
        size_t bytes = characterAt(s, i, end, true);
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

inline bool locationKept(const std::string &s, size_t start, size_t end, bool utf8)
{
    if (!utf8)
        return end - start <= k_longestLocation;
    bool stream = s.substr(start, end - start).find("://") != std::string::npos;
    return unitsIn(s, start, end) <= (stream ? k_longestStreamLocation : k_longestLocation);
}

// Where the first characters characters of s[start, end) end.
inline size_t afterCharacters(const std::string &s, size_t start, size_t end, size_t characters, bool utf8)
{
    size_t i = start;
    for (; i < end && characters > 0; --characters)
        i += characterAt(s, i, end, utf8);
    return i;
}

// Leading white space, a sign, digits; out of the 32-bit range it stays at
// its end; no digits are 0.
inline int32_t numberIn(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return (int32_t)std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, value));
}

struct Entry {
    bool hasInfo;
    std::string infoText; // between "#EXTINF:" and the comma, when written back as read
    bool keepsInfoText;
    int32_t length;
    std::string title;
    std::string location;
};

// One line as the run sees it: text mode's CR LF as LF, Ctrl-Z the end.
struct Line {
    bool atEnd;      // no line was left
    size_t start;    // its text: [start, end)
    size_t end;
    bool ended;      // it had its LF
    size_t next;     // where the line after it starts
    size_t needed;   // bytes read to see its end
};

struct Reading {
    const std::string &file;
    bool utf8;
    size_t textEnd;  // the first Ctrl-Z, or the file's end
    size_t endRead;  // the bytes read to find that end
    size_t capacity; // what the run's block holds of the file
    size_t at = 0;
};

inline Line lineAt(const Reading &r, size_t at)
{
    Line line = {};
    if (at >= r.textEnd) {
        line.atEnd = true;
        line.needed = r.endRead;
        return line;
    }
    size_t lineFeed = r.file.find('\n', at);
    line.start = at;
    if (lineFeed != std::string::npos && lineFeed < r.textEnd) {
        line.end = lineFeed > at && r.file[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        line.ended = true;
        line.next = lineFeed + 1;
        line.needed = lineFeed + 1;
    } else {
        line.end = r.textEnd;
        line.next = r.textEnd;
        line.needed = r.endRead;
    }
    return line;
}

} // namespace reference

inline ReferenceOutcome referenceSort(const std::string &file, uint32_t count, bool utf8)
{
    using namespace reference;
    ReferenceOutcome out;
    // A header and, for each entry, an info line and a location, each as
    // long as the player writes them: the most the entries can fill.
    const size_t longestLine = utf8 ? k_longestUtf8Line : k_longestLine;
    const uint64_t lineBytes = longestLine + 2;
    const uint64_t limit = lineBytes * (1 + 2 * (uint64_t)count);
    Reading r = {file, utf8, file.size(), file.size() + 1, 0};
    size_t ctrlZ = file.find('\x1A');
    if (ctrlZ != std::string::npos)
        r.textEnd = ctrlZ, r.endRead = ctrlZ + 1;
    r.capacity = (size_t)std::min<uint64_t>(file.size(), limit) + 1;

    auto refuse = [&](const char *message, size_t needed) {
        out.message = message;
        out.neededAtLeast = out.neededAtMost = needed;
        return out;
    };
    // A line of the header or the entries: one whose end lies past the
    // block, or that is longer than the player writes, is refused.
    bool tooLong = false;
    auto nextLine = [&](size_t &at) {
        Line line = lineAt(r, at);
        if (line.needed > r.capacity) {
            tooLong = true;
            line.needed = r.capacity;
        } else if (!line.atEnd && line.end - line.start > longestLine) {
            tooLong = true;
        }
        at = line.next;
        return line;
    };

    size_t at = 0;
    Line header = nextLine(at);
    if (tooLong)
        return refuse(texts::entryTooLong, header.needed);
    bool lastEnded = header.atEnd || header.ended;
    size_t lastNeeded = header.needed;
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry = {};
        entry.length = -1;
        Line line = nextLine(at);
        if (tooLong)
            return refuse(texts::entryTooLong, line.needed);
        if (line.atEnd)
            return refuse(lastEnded ? texts::endOfFile : texts::incomplete, line.needed);
        std::string text = file.substr(line.start, line.end - line.start);
        if (text.compare(0, 7, "#EXTINF") == 0) {
            entry.hasInfo = true;
            size_t comma = text.find(',', 7);
            std::string number = text.size() <= 7 ? "" : text.substr(8);
            if (comma != std::string::npos) {
                size_t titleStart = line.start + comma + 1;
                entry.title = file.substr(titleStart, afterCharacters(file, titleStart, line.end, k_longestTitle, utf8) -
                                                          titleStart);
                if (comma >= 8)
                    number = text.substr(8, comma - 8);
            }
            entry.length = numberIn(number);
            entry.keepsInfoText = text.compare(0, 8, "#EXTINF:") == 0 &&
                                  comma != std::string::npos && comma >= 8;
            if (entry.keepsInfoText)
                entry.infoText = text.substr(8, comma - 8);
            lastEnded = line.ended;
            line = nextLine(at);
            if (tooLong)
                return refuse(texts::entryTooLong, line.needed);
            if (line.atEnd)
                return refuse(lastEnded ? texts::endOfFile : texts::incomplete, line.needed);
        }
        if (!locationKept(file, line.start, line.end, utf8))
            return refuse(texts::entryTooLong, line.needed);
        entry.location = file.substr(line.start, line.end - line.start);
        lastEnded = line.ended;
        lastNeeded = line.needed;
        entries.push_back(entry);
    }
    // The player ends every line: without its end the export was cut short.
    if (!lastEnded)
        return refuse(texts::incomplete, lastNeeded);

    // Nothing but empty lines may follow. Past the block the run looks
    // through a window: a line longer than it may be judged before its end.
    for (;;) {
        Line line = lineAt(r, at);
        at = line.next;
        if (line.atEnd)
            break;
        if (line.end > line.start) {
            out = refuse(texts::moreItems, line.needed);
            if (line.needed - line.start > k_windowBytes)
                out.neededAtLeast = line.start + k_windowBytes;
            return out;
        }
    }
    out.neededAtLeast = out.neededAtMost = r.endRead;

    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.length < b.length; });
    if (file.compare(0, 3, "\xEF\xBB\xBF") == 0)
        out.sorted = "\xEF\xBB\xBF";
    out.sorted += "#EXTM3U\r\n";
    for (const Entry &e : entries) {
        if (e.hasInfo)
            out.sorted += "#EXTINF:" + (e.keepsInfoText ? e.infoText : std::to_string(e.length)) + "," + e.title +
                          "\r\n";
        out.sorted += e.location + "\r\n";
    }
    return out;
}

// What a sort of an export must leave, for every entry the export holds:
// the tests' one oracle of a sorted file, its titles cut as a run cuts them
// (in UTF-8 text, utf8). A file the reference refuses gives the refusal.
inline std::string referenceSorted(const std::string &exported, bool utf8)
{
    ReferenceOutcome outcome = referenceSort(exported, (uint32_t)entriesOf(exported).size(), utf8);
    return outcome.message.empty() ? outcome.sorted : "(refused: " + outcome.message + ")";
}

#endif
