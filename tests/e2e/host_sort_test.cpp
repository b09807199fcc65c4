// Sorts through the real plug-in in the stand-in host, pressing the sort
// button once and twice: the host's dump afterwards must hold the entries by
// length, unknown first, ties in their order, each entry whole, against
// expectations this file computes for itself.
#include "host_run.h"

#include "playlist_check.h"
#include "test_files.h"

#include <string>

namespace {

std::string generated(int count)
{
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < count; i++) {
        int length = (int)((i * 7919u) % 53) - 1; // many ties, some unknown
        std::string location = "C:\\Music\\Album " + std::to_string(i / 12) + "\\" + std::to_string(i) + ".mp3\n";
        if (i % 17 == 5)
            text += location;
        else
            text += "#EXTINF:" + std::to_string(length) + ",Artist " + std::to_string(i % 7) + ", take " +
                    std::to_string(i) + "\n" + location;
    }
    return text;
}

class HostSort : public HostRunTest {
protected:
    void expectSorted(const std::string &input, int presses)
    {
        size_t count = entriesOf(input).size();
        ASSERT_TRUE(writeFileBytes(work + "\\in.m3u", crlf(input)));
        HostRun r = runHost("--auto-sort --presses " + std::to_string(presses) + " --dump out.m3u in.m3u");
        EXPECT_EQ(r.status, 0u) << r.output;
        EXPECT_EQ(r.output.find("message box"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("pressed " + std::to_string(presses) + "\r\n"), std::string::npos) << r.output;
        std::string full = std::to_string(count * 3 % 65536);
        std::string bar = count ? "progress bar: enabled " + full + "/" + full : "progress bar: enabled 0/";
        EXPECT_NE(r.output.find(bar), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("after: " + std::to_string(count) + " entries\r\n"), std::string::npos);
        // The host's dump has its header even when the file it loaded had none.
        std::string dumped = input.compare(0, 7, "#EXTM3U") == 0 ? input : "#EXTM3U\n" + input;
        EXPECT_EQ(readFileBytes(work + "\\out.m3u"), crlf(sortedByLength(dumped)));
    }
};

TEST_F(HostSort, SortsByLengthUnknownFirstTiesInOrderEntriesKeptWhole)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"mixed", "#EXTM3U\n#EXTINF:305,Artist, Title, with commas\nC:\\a, b\\1.mp3\n"
                  "C:\\no info.mp3\n#EXTINF:90,Short\n2.mp3\n#EXTINF:-1,Stream\nhttp://radio/x\n"
                  "#EXTINF:0,Zero\n3.mp3\n#EXTINF:90,Also short\n4.mp3\n#EXTINF:-1,\n5.mp3\n"
                  "#EXTINF:200,\n6.mp3\n"},
        {"already in order", "#EXTM3U\n#EXTINF:1,A\na\n#EXTINF:2,B\nb\n#EXTINF:3,C\nc\n"},
        {"reverse order", "#EXTM3U\n#EXTINF:3,C\nc\n#EXTINF:2,B\nb\n#EXTINF:1,A\na\n"},
        {"all equal", "#EXTM3U\n#EXTINF:60,A\na\n#EXTINF:60,B\nb\nc\n#EXTINF:60,D\nd\n"},
        {"unknown only", "#EXTM3U\nz.mp3\n#EXTINF:-1,Y\ny.mp3\nx.mp3\n"},
        {"one entry", "#EXTM3U\n#EXTINF:42,Only\nonly.mp3\n"},
        {"the bundled sample", readFileBytes(besideExecutable("sample.m3u"))},
        {"several hundred generated", generated(400)},
    };
    for (const auto &c : cases) {
        for (int presses = 1; presses <= 2; presses++) {
            SCOPED_TRACE(std::string(c.name) + ", presses " + std::to_string(presses));
            expectSorted(c.text, presses);
        }
    }
}

TEST_F(HostSort, AnEmptyPlaylistEnablesTheBarAndChangesNothing)
{
    expectSorted("#EXTM3U\n", 1);
    expectSorted("", 2);
}


} // namespace
