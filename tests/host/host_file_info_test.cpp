// The player's full read of a file in this process (file_info.cpp), sent as
// a plug-in sends it: which generations know 291 and 1291, what a read gives
// from the table of files, and a read asked of no name.
#include <gtest/gtest.h>

#include "host_player_fixture.h"

#include <stddef.h>
#include <string>

#include "file_info.h"
#include "host_interface.h"
#include "requests.h"
#include "test_files.h"

namespace {

// The requests travel through SendMessage as a bare address, so nothing but equal sizes and
// offsets makes the two records agree. Twenty bytes are five fields of four bytes each, pointers
// included: a 64-bit build stops here.
static_assert(sizeof(FileInfoRequest) == sizeof(BasicFileInfo) && sizeof(FileInfoRequest) == 20 &&
                  offsetof(FileInfoRequest, quickCheck) == offsetof(BasicFileInfo, quickCheck) &&
                  offsetof(FileInfoRequest, length) == offsetof(BasicFileInfo, length) &&
                  offsetof(FileInfoRequest, title) == offsetof(BasicFileInfo, title) &&
                  offsetof(FileInfoRequest, titleChars) == offsetof(BasicFileInfo, titlelen),
              "the host's record has the player's layout");
static_assert(sizeof(FileInfoRequestWide) == sizeof(BasicFileInfoW) &&
                  offsetof(FileInfoRequestWide, titleChars) == offsetof(BasicFileInfoW, titlelen),
              "the host's wide record has the player's layout");

// What a request left behind: its answer, and the length and title fields as they stand
// afterwards, changed or not. The title is a copy, since the buffer it was read into ends with the
// helper.
struct Read {
    LRESULT answer;
    int length;
    std::wstring title;
};

class HostFileInfoTest : public HostPlayerFixture {
protected:
    // The reads are ended before the base class tears down, so that no table stays in force for
    // the next test.
    void TearDown() override
    {
        startFileReads(NULL);
        HostPlayerFixture::TearDown();
    }

    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    void useTable(const std::string &table)
    {
        ASSERT_TRUE(writeFileBytes(at("reads.txt"), table));
        // Named, not a temporary: the settings hold only a pointer to its text, which must last
        // through the call.
        std::string path = at("reads.txt");
        ReadSettings settings = {path.c_str(), 0, NULL};
        ASSERT_TRUE(startFileReads(&settings));
    }

    Read readWide(const wchar_t *name, int quickCheck = 0, int titleChars = 64)
    {
        // "kept" and the length 99 are marks. A player that does not know the request leaves both,
        // while a read that finds no row gives -1 and the file's name. titleChars must not exceed
        // the 64 units here.
        wchar_t title[64] = L"kept";
        FileInfoRequestWide info = {name, quickCheck, 99, title, titleChars};
        LRESULT answer = SendMessageA(window, WM_WA_IPC, (WPARAM)&info, IPC_GET_BASIC_FILE_INFOW);
        return {answer, info.length, title};
    }

    // Through the ANSI request, the title widened again to compare.
    Read readAnsi(const char *name)
    {
        char title[64] = "kept";
        FileInfoRequest info = {name, 0, 99, title, 64};
        LRESULT answer = SendMessageA(window, WM_WA_IPC, (WPARAM)&info, IPC_GET_BASIC_FILE_INFO);
        return {answer, info.length, wideOf(title)};
    }
};

// A row is name, length and title, parted by tabs. The doubled backslashes put escapes into the
// file itself, which the read turns into a line break, a tab and a backslash; \x is none of them
// and stays as two characters. The rows end differently, one in CRLF and one in LF.
const char k_table[] = "C:\\Music\\One.mp3\t305\tLine\\r\\nbreak\\tand \\\\ and \\x\r\n"
                       "C:\\Music\\note.mp3\t7\tab\xF0\x9F\x8E\xB5\n";

TEST_F(HostFileInfoTest, EachGenerationAnswersTheReadsItKnows)
{
    const struct {
        PlayerGeneration generation;
        bool ansi, wide;
    } cases[] = {
        {k_classicPlayer, false, false},       {k_settingsFolderPlayer, true, false},
        {k_playlistFolderPlayer, true, false}, {k_unicodePlayer, true, true},
        {k_currentPlayer, true, true},
    };
    useTable(k_table);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.generation);
        become(c.generation);
        Read ansi = readAnsi("C:\\Music\\One.mp3"), wide = readWide(L"C:\\Music\\One.mp3");
        // An answer of 1 means that the request was not known.
        EXPECT_EQ(ansi.answer, c.ansi ? 0 : 1);
        EXPECT_EQ(ansi.length, c.ansi ? 305 : 99);
        EXPECT_EQ(wide.answer, c.wide ? 0 : 1);
        EXPECT_EQ(wide.title, c.wide ? L"Line\r\nbreak\tand \\ and \\x" : L"kept");
    }
}

TEST_F(HostFileInfoTest, AReadGivesItsFilesRowAndAnyOtherFileReadsAsAMissingOne)
{
    useTable(k_table);
    // The room counts the closing null. The note takes two UTF-16 units, so "ab" and the note need
    // 5; with 4 only half of it would fit, and the title stops at "ab".
    const struct {
        const char *name;
        const wchar_t *file;
        int quickCheck, titleChars;
        int length;
        const wchar_t *title;
    } cases[] = {
        {"named in another case", L"c:\\music\\ONE.mp3", 0, 64, 305, L"Line\r\nbreak\tand \\ and \\x"},
        {"a quick check", L"C:\\Music\\One.mp3", 1, 64, -1, L"One.mp3"},
        {"not in the table", L"C:\\Music\\other.mp3", 0, 64, -1, L"other.mp3"},
        {"its title cut to the room", L"C:\\Music\\note.mp3", 0, 5, 7, L"ab\xD83C\xDFB5"},
        {"never inside a character", L"C:\\Music\\note.mp3", 0, 4, 7, L"ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Read read = readWide(c.file, c.quickCheck, c.titleChars);
        // 0 even without a row: the answer does not tell whether the file was found.
        EXPECT_EQ(read.answer, 0);
        EXPECT_EQ(read.length, c.length);
        EXPECT_EQ(read.title, c.title);
    }
}

// The player answers an empty name with the playing file and crashes on
// none: the host says so and ends.
TEST_F(HostFileInfoTest, AReadOfNoNameOrOfAnEmptyOneEndsTheHost)
{
    // EXPECT_EXIT runs the read in a child process, so the host's end does not take the test
    // program with it, and matches the text against what the child wrote to stderr.
    EXPECT_EXIT(readWide(L""), ::testing::ExitedWithCode(k_badReadStatus), "a read of an empty name");
    EXPECT_EXIT(readWide(nullptr), ::testing::ExitedWithCode(k_badReadStatus), "a read of no name");
    become(k_settingsFolderPlayer);
    EXPECT_EXIT(readAnsi(""), ::testing::ExitedWithCode(k_badReadStatus), "a read of an empty name");
}

} // namespace
