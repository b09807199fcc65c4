// The DLL's resources as stored: their language, the version record and the
// sort dialog's template, read field by field.
#include "plugin_fixture.h"

#include <string.h>

#include <string>
#include <vector>

#include "dialog_layout.h"
#include "resource.h"
#include "version.h"

namespace {

// The last parameter carries the address of the caller's vector through the enumeration. Returning
// TRUE keeps it going, so a second language is collected too instead of being hidden behind the
// first.
BOOL CALLBACK collectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<WORD> *>(found)->push_back(language);
    return TRUE;
}

TEST_F(PluginTest, ResourcesAreInBritishEnglishOnly)
{
    const struct {
        const char *what;
        LPCSTR type, name;
    } resources[] = {
        {"dialog", RT_DIALOG, MAKEINTRESOURCEA(IDD_SORT)},
        {"version", RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO)},
    };
    for (const auto &resource : resources) {
        SCOPED_TRACE(resource.what);
        std::vector<WORD> languages;
        // The result is not checked: a missing resource leaves the vector empty, and the
        // comparison below then fails.
        EnumResourceLanguagesA(module, resource.type, resource.name, collectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        EXPECT_EQ(languages, std::vector<WORD>{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)});
    }
}

TEST_F(PluginTest, VersionRecord)
{
    DWORD ignored;
    DWORD size = GetFileVersionInfoSizeA(dllPath().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(dllPath().c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // VerQueryValueA copies nothing. It returns pointers into data, so the buffer has to outlive
    // fixed, translation and each value read below.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    // The release's version, from its one place, gives the numbers and the
    // texts alike.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(ZEMRO_RELEASE_MINOR, ZEMRO_RELEASE_MAJOR));
    // MAKELONG takes the low word first. A release 1.2.3 is therefore 0x00010002 in the MS half
    // and 0x00030000 in the LS half.
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, ZEMRO_RELEASE_PATCH));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(ZEMRO_RELEASE_MINOR, ZEMRO_RELEASE_MAJOR));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, ZEMRO_RELEASE_PATCH));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    // The length is in bytes here: one pair of language and code page is two WORDs, so four bytes.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));

    const struct {
        const char *key;
        const char *value; // nullptr: any text but none
    } strings[] = {
        {"FileDescription", nullptr},
        {"FileVersion", ZEMRO_RELEASE_TEXT},
        {"ProductVersion", ZEMRO_RELEASE_TEXT},
        {"ProductName", nullptr},
        {"OriginalFilename", "gen_zemro.dll"},
    };
    for (const auto &entry : strings) {
        SCOPED_TRACE(entry.key);
        char query[128];
        // The text block is named by language and code page, four hex digits each: 0x0809 and
        // 0x04E4 give 080904e4. Taking both from the translation entry also proves that the entry
        // leads to an existing block.
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], entry.key);
        char *value = nullptr;
        ASSERT_TRUE(VerQueryValueA(data.data(), query, reinterpret_cast<void **>(&value), &length));
        if (entry.value) {
            EXPECT_STREQ(value, entry.value);
        } else {
            EXPECT_STRNE(value, "");
        }
    }
}

// Reads a dialog template as stored in the module (the DLGTEMPLATE form
// without the EX extension): fields are WORD-sized, items DWORD-aligned.
class TemplateReader {
public:
    explicit TemplateReader(const void *start) : start(static_cast<const BYTE *>(start)), at(this->start) {}

    WORD word()
    {
        WORD value;
        // Copied byte by byte, so the read does not depend on how at is aligned.
        memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    DWORD dword()
    {
        // The low half is read in a statement of its own, since the order of two word() calls
        // within one expression is not fixed. The words 0x00C8 and 0x8000 give 0x800000C8.
        DWORD low = word();
        return low | DWORD(word()) << 16;
    }
    short coordinate() { return short(word()); }

    std::string text()
    {
        std::string result;
        // The terminating zero is consumed as well, which leaves the reader on the next field.
        // Characters outside ASCII become a question mark, so they cannot match an expected text
        // by chance of code page.
        while (WORD c = word())
            result += c < 0x80 ? char(c) : '?';
        return result;
    }
    // A name or a number: none, an ordinal after 0xFFFF, or a string.
    std::string nameOrOrdinal(const char *const *ordinals = nullptr)
    {
        // Only a look ahead: at stays put, because in the string case this word is already the
        // first character and text() must read it again.
        WORD first;
        memcpy(&first, at, sizeof first);
        if (first == 0) {
            word();
            return "";
        }
        if (first == 0xFFFF) {
            word();
            WORD ordinal = word();
            // The six predefined window classes are stored as 0x80 to 0x85; 0x82 gives index 2,
            // Static. Other ordinals come back as a number, such as #7.
            if (ordinals && ordinal >= 0x80 && ordinal <= 0x85)
                return ordinals[ordinal - 0x80];
            return "#" + std::to_string(ordinal);
        }
        return text();
    }
    // Rounds the offset from the template's start up to a multiple of four: 38 becomes 40, and 40
    // stays 40.
    void alignToDword() { at = start + ((at - start + 3) & ~3); }
    void skip(size_t bytes) { at += bytes; }

private:
    // Must stay declared before at, whose initialiser reads it.
    const BYTE *start;
    const BYTE *at;
};

// The order is the rule here: an entry's index is its class ordinal minus 0x80.
const char *const k_controlClassAtoms[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

TEST_F(PluginTest, DialogTemplateAsStored)
{
    HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(IDD_SORT),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));
    ASSERT_NE(found, nullptr);
    TemplateReader reader(LockResource(LoadResource(module, found)));

    // Every read moves the reader on, so these checks have to stay in the order in which the
    // fields are stored.
    EXPECT_EQ(reader.dword(), k_dialogStyle);
    EXPECT_EQ(reader.dword(), 0u) << "extended styles";
    const WORD items = reader.word();
    EXPECT_EQ(reader.coordinate(), 0);
    EXPECT_EQ(reader.coordinate(), 0);
    EXPECT_EQ(reader.coordinate(), k_dialogWidth);
    EXPECT_EQ(reader.coordinate(), k_dialogHeight);
    EXPECT_EQ(reader.nameOrOrdinal(), "") << "menu";
    EXPECT_EQ(reader.nameOrOrdinal(), "") << "class";
    EXPECT_EQ(reader.text(), k_dialogCaption);
    EXPECT_EQ(reader.word(), 8) << "font size";
    EXPECT_EQ(reader.text(), "MS Sans Serif");

    // Fatal, because the loop indexes k_controlLayout and reads the template by the same count; a
    // mismatch would run past one of them.
    ASSERT_EQ(items, k_controlCount);
    for (size_t i = 0; i < k_controlCount; ++i) {
        const ControlLayout &want = k_controlLayout[i];
        SCOPED_TRACE(want.text ? want.text : "explanation");
        reader.alignToDword();
        EXPECT_EQ(reader.dword(), want.style) << std::hex << want.style;
        EXPECT_EQ(reader.dword(), 0u) << "extended styles";
        EXPECT_EQ(reader.coordinate(), want.x);
        EXPECT_EQ(reader.coordinate(), want.y);
        EXPECT_EQ(reader.coordinate(), want.width);
        EXPECT_EQ(reader.coordinate(), want.height);
        EXPECT_EQ(reader.word(), WORD(want.id));
        // Window class names do not depend on case, hence the comparison without it.
        EXPECT_EQ(lstrcmpiA(reader.nameOrOrdinal(k_controlClassAtoms).c_str(), want.className), 0);
        // Read even when there is no expected text, as the reader must get past it to reach the
        // creation data.
        std::string text = reader.nameOrOrdinal();
        if (want.text) {
            EXPECT_EQ(text, want.text);
        }
        reader.skip(reader.word()); // creation data
    }
}

} // namespace
