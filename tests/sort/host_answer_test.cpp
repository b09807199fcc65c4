// The player's pointer answers, read only where memory is readable: text
// that runs to the end of what may be read, in each way the memory after it
// may be closed to reading, and answers that are no pointer at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include "host_answer.h"

namespace {

// Two readable pages, each a region of its own, then one that the case
// closes to reading (or leaves readable).
struct Pages {
    char *base = nullptr;
    DWORD page = 0;

    explicit Pages(DWORD lastProtection)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page = info.dwPageSize;
        base = static_cast<char *>(VirtualAlloc(nullptr, 3 * page, MEM_RESERVE, PAGE_NOACCESS));
        if (!base)
            return;
        VirtualAlloc(base, page, MEM_COMMIT, PAGE_READWRITE);
        VirtualAlloc(base + page, page, MEM_COMMIT, PAGE_READWRITE);
        DWORD old;
        VirtualProtect(base + page, page, PAGE_EXECUTE_READWRITE, &old); // another region
        if (lastProtection)
            VirtualAlloc(base + 2 * page, page, MEM_COMMIT, lastProtection);
    }
    ~Pages() { VirtualFree(base, 0, MEM_RELEASE); }

    // Where the readable pages end.
    char *end() const { return base + 2 * page; }
};

struct AnswerCase {
    const char *name;
    DWORD after;       // the last page: 0 reserved only, else committed so
    size_t fromEnd;    // the text starts this many bytes before the readable end
    const char *bytes; // written there, size of them; every other byte is 0
    size_t size;
    size_t unitSize;
    size_t limit;
    size_t expected;
};

const size_t k_no = k_unreadableAnswer;
const size_t k_page = 4096;

TEST(HostAnswer, ReadsTextOnlyWhereTheMemoryIsReadable)
{
    const AnswerCase cases[] = {
        {"ShortText", 0, 64, "C:\\Music", 8, 1, 260, 8},
        {"EmptyText", 0, 64, "", 0, 1, 260, 0},
        {"NulIsTheLastReadableByte", 0, 4, "abc", 4, 1, 260, 3},
        {"NoNulBeforeAnUncommittedPage", 0, 4, "abcd", 4, 1, 260, k_no},
        {"NoNulBeforeANoAccessPage", PAGE_NOACCESS, 4, "abcd", 4, 1, 260, k_no},
        {"NoNulBeforeAGuardPage", PAGE_READWRITE | PAGE_GUARD, 4, "abcd", 4, 1, 260, k_no},
        {"LimitReachedAtTheEnd", 0, 4, "abcd", 4, 1, 4, 4},
        {"RunsOnIntoAReadablePage", PAGE_READONLY, 4, "abcd", 4, 1, 260, 4},
        {"AcrossTwoRegions", 0, k_page + 3, "abcdef", 6, 1, 260, 6},
        {"WideText", 0, 8, "a\0b\0c\0", 6, 2, 1040, 3},
        {"WideWithoutNul", 0, 4, "a\0b\0", 4, 2, 1040, k_no},
        {"WideUnitAcrossTheEnd", 0, 3, "a\0b", 3, 2, 1040, k_no},
        {"WideUnitIntoAReadablePage", PAGE_READONLY, 3, "a\0b", 3, 2, 1040, 2},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        Pages pages(c.after);
        ASSERT_NE(pages.base, nullptr);
        ASSERT_EQ(pages.page, k_page);
        char *at = pages.end() - c.fromEnd;
        memcpy(at, c.bytes, c.size);
        ReadableRegion known = {0, 0};
        EXPECT_EQ(answerTextLength((LRESULT)at, c.unitSize, c.limit, &known), c.expected);
    }
}

TEST(HostAnswer, AnAnswerThatIsNoPointerIsNoText)
{
    Pages freed(0);
    ASSERT_NE(freed.base, nullptr);
    char *gone = freed.base;
    VirtualFree(freed.base, 0, MEM_RELEASE);
    freed.base = nullptr;
    const LRESULT answers[] = {0, 1, 0xFFFF, (LRESULT)gone, (LRESULT)0x534B0001};
    for (LRESULT answer : answers) {
        SCOPED_TRACE(answer);
        MEMORY_BASIC_INFORMATION region;
        if (answer == (LRESULT)0x534B0001 && VirtualQuery((void *)answer, &region, sizeof region) &&
            region.State == MEM_COMMIT)
            continue; // this process happens to have memory there
        ReadableRegion known = {0, 0};
        EXPECT_EQ(answerTextLength(answer, 1, 260, &known), k_unreadableAnswer);
        EXPECT_EQ(answerTextLength(answer, 2, 1040, &known), k_unreadableAnswer);
    }
}

TEST(HostAnswer, APassRemembersOnlyTheRegionItsAnswersLayIn)
{
    // Answers of one pass in a region already asked about need no question;
    // one outside it is asked about as ever.
    Pages pages(0), freed(0);
    ASSERT_NE(pages.base, nullptr);
    ASSERT_NE(freed.base, nullptr);
    char *gone = freed.base;
    VirtualFree(freed.base, 0, MEM_RELEASE);
    freed.base = nullptr;
    memcpy(pages.end() - 8, "abc\0de\0", 8);
    ReadableRegion known = {0, 0};
    EXPECT_EQ(answerTextLength((LRESULT)(pages.end() - 8), 1, 260, &known), 3u);
    EXPECT_EQ(known.end, (ULONG_PTR)pages.end());
    EXPECT_EQ(answerTextLength((LRESULT)(pages.end() - 4), 1, 260, &known), 2u);
    EXPECT_EQ(answerTextLength((LRESULT)gone, 1, 260, &known), k_unreadableAnswer);
    EXPECT_EQ(answerTextLength((LRESULT)(pages.end() - 1), 1, 260, &known), 0u);
}

TEST(HostAnswer, EachAnswerIsReadAsTheMemoryIsThen)
{
    // The player answered the first entry from the start of a block, then
    // freed the rest of it before it answered the next one inside it.
    const size_t k_block = 65536;
    char *block = static_cast<char *>(VirtualAlloc(nullptr, k_block, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    memcpy(block, "C:\\a.mp3", 9);
    memcpy(block + 2 * k_page, "C:\\b.mp3", 9);
    // One pass: the region the first answer lay in is known.
    ReadableRegion known = {0, 0};
    EXPECT_EQ(answerTextLength((LRESULT)block, 1, 260, &known), 8u);
    EXPECT_EQ(answerTextLength((LRESULT)(block + 2 * k_page), 1, 260, &known), 8u);
    ASSERT_TRUE(VirtualFree(block + k_page, k_block - k_page, MEM_DECOMMIT));
    EXPECT_EQ(answerTextLength((LRESULT)(block + 2 * k_page), 1, 260, &known), k_unreadableAnswer);
    EXPECT_EQ(answerTextLength((LRESULT)(block + 2 * k_page), 2, 1040, &known), k_unreadableAnswer);
    EXPECT_EQ(answerTextLength((LRESULT)block, 1, 260, &known), 8u);
    VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace
