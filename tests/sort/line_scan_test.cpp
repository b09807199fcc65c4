// Finding the ends of a playlist's lines: sixteen bytes at a time where the
// processor has SSE2, four at a time where it has not (the fuzzer's
// portable build), a byte at a time at the end of the text.
#include <gtest/gtest.h>

#include <string>

#include "bytes_reader.h"
#include "line_scan.h"
#include "playlist_file.h"

namespace {

using namespace std::string_literals;

TEST(LineScan, TheFirstLineFeedOrCtrlZWhereverItLies)
{
    // Every place in and around a sixteen-byte step and a four-byte word,
    // from every start within a step.
    for (size_t size = 0; size <= 40; ++size) {
        for (size_t at = 0; at <= size; ++at) {
            for (char end : {'\n', '\x1A'}) {
                std::string text(size, 'x');
                if (at < size)
                    text[at] = end;
                for (size_t start = 0; start <= at && start < 17; ++start) {
                    const char *found = findLineEnd(text.data() + start, text.data() + size);
                    EXPECT_EQ(found - text.data(), (ptrdiff_t)at) << size << " " << at << " " << start;
                }
            }
        }
    }
}

TEST(LineScan, EveryOtherByteIsText)
{
    // A NUL, a CR, the bytes next to LF and Ctrl-Z, and the high bytes of
    // UTF-8: none of them ends a line.
    std::string text = "\0\r\x09\x0B\x19\x1B\x80\xFF\xEF\xBB\xBF"s;
    text += text + text;
    EXPECT_EQ(findLineEnd(text.data(), text.data() + text.size()), text.data() + text.size());
    const std::string both = std::string(20, 'a') + "\x1A" + "\n";
    EXPECT_EQ(findLineEnd(both.data(), both.data() + both.size()) - both.data(), 20);
}

// The reader ends the file at a Ctrl-Z the scan finds, far enough from the
// file's end that the sixteen-byte scan is the one that sees it.
TEST(LineScan, ACtrlZTheWideScanSeesEndsTheFile)
{
    const std::string file = "#EXTM3U\na\n\x1A" "b\n" + std::string(20, 'c') + "\n";
    BytesReader r(file);
    PlaylistItem item;
    ASSERT_EQ(skipPlaylistHeader(&r.reader), k_readOk);
    ASSERT_EQ(readPlaylistEntry(&r.reader, &item), k_readOk);
    EXPECT_EQ(r.fileNameOf(item), "a");
    EXPECT_EQ(readPlaylistEntry(&r.reader, &item), k_readEndOfFile);
}

} // namespace
