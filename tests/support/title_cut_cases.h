// A title is display text: the player holds 255 characters of it, and the
// run keeps a longer one's first 255. One table for the reader
// (tests/sort) and for the real DLL in the stand-in host (tests/e2e). In
// UTF-8 a character is a well-formed sequence (no overlong form, no
// surrogate, nothing above U+10FFFF), or a byte that is part of none,
// passed through as it is: the cut may fall between two bytes of a broken
// sequence. In 8-bit text each byte is a character.
#ifndef TITLE_CUT_CASES_H
#define TITLE_CUT_CASES_H

#include <string>

inline std::string repeatedText(const std::string &text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

struct TitleCutCase {
    const char *name;
    std::string title;
    size_t utf8BytesKept; // the title's first bytes a winamp.m3u8 keeps
};

static const std::string k_sun = "\xE6\x97\xA5";       // 3 bytes
static const std::string k_face = "\xF0\x9F\x98\x80";  // 4 bytes
static const std::string k_alpha = "\xCE\xB1";         // 2 bytes
static const std::string k_zhe = "\xD0\xB6";           // 2 bytes
static const std::string k_note = "\xF0\x9F\x8E\xB5";  // 4 bytes

static const TitleCutCase k_titleCutCases[] = {
    {"255 characters of three bytes: whole", repeatedText(k_sun, 255), 255 * 3},
    {"256 characters of three bytes", repeatedText(k_sun, 256), 255 * 3},
    {"300 characters of three bytes", repeatedText(k_sun, 300), 255 * 3},
    {"four-byte characters", repeatedText(k_face, 256), 255 * 4},
    {"two-byte characters", repeatedText(k_alpha, 400), 255 * 2},
    {"300 characters of two bytes", repeatedText(k_zhe, 300), 255 * 2},
    {"characters of one to four bytes", "a" + repeatedText(k_zhe + k_sun + k_note, 100), 1 + 84 * 9 + 2 + 3},
    {"the cut right after a character", std::string(254, 'a') + k_sun + "zz", 254 + 3},
    {"a character across byte 255", std::string(253, 'a') + k_face + "zz", 253 + 4 + 1},
    {"stray continuation bytes after text", std::string(253, 'a') + "\x80\x80\x80", 255},
    {"stray continuation bytes, then characters", repeatedText("\x80", 100) + repeatedText(k_zhe, 200),
     100 + 155 * 2},
    {"a lead byte not continued", std::string(254, 'a') + "\xE6" "bc", 255},
    {"a character, then continuations alone", std::string(250, 'a') + "\xE6" + std::string(8, '\x80'), 250 + 1 + 6},
    {"overlong forms, a byte each", repeatedText("\xC0\xAF", 150), 255},
    {"surrogates, a byte each", repeatedText("\xED\xA0\x80", 100), 255},
    {"above U+10FFFF, a byte each", repeatedText("\xF4\x90\x80\x80", 70), 255},
    {"a sequence broken by ASCII", repeatedText("\xE6\x97" "a", 100), 255},
};

#endif
