// The reader takes the file in binary mode and handles line ends itself; it
// must see the same lines as the C runtime's text mode does.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "bytes_reader.h"
#include "playlist_file.h"
#include "test_files.h"

namespace {

std::vector<std::string> linesInTextMode(const std::string &path)
{
    std::vector<std::string> lines;
    FILE *file = fopen(path.c_str(), "rt");
    char line[k_lineChars];
    // Text mode has turned each CR LF into an LF already.
    while (fgets(line, k_lineChars, file)) {
        size_t length = strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[length - 1] = '\0';
        lines.push_back(line);
    }
    fclose(file);
    return lines;
}

// Every line of the file as the location of an entry of its own.
std::vector<std::string> linesOfTheReader(const std::string &path)
{
    std::vector<std::string> lines;
    BytesReader r(readFileBytes(path));
    PlaylistItem item;
    // The first line, read as an entry too, stands for the header.
    while (readPlaylistEntry(&r.reader, &item) == k_readOk)
        lines.push_back(r.fileNameOf(item));
    return lines;
}

TEST(TextMode, ReaderSeesTheRuntimesLines)
{
    std::string nearChunkEnd(k_readChunkChars - 1, 'x');
    for (size_t i = 100; i < nearChunkEnd.size(); i += 101)
        nearChunkEnd[i] = '\n';
    const std::string cases[] = {
        "h\na\r\nb\n",
        "h\na\rb\r\n",
        "h\na\r",
        "h\na\r\r\n",
        "h\n\r\n\r\n",
        "h\nab\x1A" "cd\n",
        "h\na\r\x1A",
        "h\r\n\x1A",
        "h\na\n\r",
        "h\na\r\r",
        "h\n\n\n",
        nearChunkEnd + "\r\nafter\r\n",
        nearChunkEnd + "\r\r\nafter\r\n",
        nearChunkEnd + "\x1A" "after\r\n",
    };
    std::string path = tempPath("text_mode");
    for (const std::string &bytes : cases) {
        ASSERT_TRUE(writeFileBytes(path, bytes));
        EXPECT_EQ(linesOfTheReader(path), linesInTextMode(path)) << bytes.substr(0, 40);
    }
    remove(path.c_str());
}

} // namespace
