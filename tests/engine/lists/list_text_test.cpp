#include "engine/lists/list_text.h"

#include "engine/core/engine_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace std::string_literals;

enum class Mark { None, Utf16 };

// The UTF-16 bytes of units, in either byte order, behind the byte-order
// mark when asked for one.
std::string utf16(std::u16string_view units, bool bigEndian, Mark mark = Mark::Utf16)
{
    std::string out;
    const auto put = [&](char16_t u) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (mark == Mark::Utf16)
        put(u'\xFEFF');
    for (const char16_t u : units)
        put(u);
    return out;
}

std::string le(std::u16string_view units, Mark mark = Mark::Utf16)
{
    return utf16(units, false, mark);
}

std::string be(std::u16string_view units, Mark mark = Mark::Utf16)
{
    return utf16(units, true, mark);
}

struct Case {
    const char* name;
    std::string bytes;
    std::string text;          // the text read, when it reads
    ListReading reading;       // ... and what reading it did
    std::string error = {};

// A failing row is named, not dumped as bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}    // or the whole message it is refused with
};

class ListTextTest : public testing::TestWithParam<Case> {};

TEST_P(ListTextTest, ReadsTheTextOrSaysWhyNot)
{
    const Case& c = GetParam();
    if (!c.error.empty()) {
        try {
            const ListText text(c.bytes);
            ADD_FAILURE() << "read as \"" << text.bytes() << "\"";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        return;
    }
    const ListText text(c.bytes);
    EXPECT_EQ(text.bytes(), c.text);
    EXPECT_EQ(text.reading(), c.reading);
}

constexpr auto kBytes = ListEncoding::Bytes;
constexpr auto kUtf8Mark = ListEncoding::Utf8Mark;
constexpr auto kLe = ListEncoding::Utf16Le;
constexpr auto kBe = ListEncoding::Utf16Be;

const std::string kUnmarked
    = "looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with a mark";

const std::string kUtf32 = "is UTF-32, which is not read; save it as UTF-8 or UTF-16";

// Mixed scripts, a surrogate pair and every UTF-8 length, with CR LF.
const std::u16string kWords = u"red car\r\n\u0141\u00F3d\u017A \u6771\u4EAC\r\n\U0001F600\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF";
const std::string kWordsUtf8 = "red car\r\n\u0141\u00F3d\u017A \u6771\u4EAC\r\n\U0001F600\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF";

INSTANTIATE_TEST_SUITE_P(
    Cases, ListTextTest,
    testing::Values(
        Case{"Empty", "", "", {kBytes, {}}},
        Case{"Utf8Unchanged", "caf\u00E9\r\nred car\n", "caf\u00E9\r\nred car\n", {kBytes, {}}},
        Case{"Latin1Unchanged", "caf\xE9\n\xFF\xA0\x80", "caf\xE9\n\xFF\xA0\x80", {kBytes, {}}},
        Case{"Utf8MarkDropped", "\xEF\xBB\xBFred\r\ncar", "red\r\ncar", {kUtf8Mark, {}}},
        Case{"Utf8MarkOnlyAtTheStart", "red\xEF\xBB\xBF\n\xEF\xBB\xBF", "red\xEF\xBB\xBF\n\xEF\xBB\xBF", {kBytes, {}}},
        Case{"Utf8MarkAlone", "\xEF\xBB\xBF", "", {kUtf8Mark, {}}},
        Case{"NulEndsTheText", "a\nb\rc\0d\ne"s, "a\nb\rc", {kBytes, 3}},
        Case{"NulAfterCrLfIsOnTheNextLine", "a\r\n\0b"s, "a\r\n", {kBytes, 2}},
        Case{"NulAfterLoneCr", "a\r\0\nb"s, "a\r", {kBytes, 2}},
        Case{"LeadingNul", "\0a"s, "", {kBytes, 1}},
        Case{"NulBehindUtf8Mark", "\xEF\xBB\xBF" "a\n\0"s, "a\n", {kUtf8Mark, 2}},
        // NULs on both sides of the byte pairs are no UTF-16.
        Case{"NulsOnBothSides", "\0\0\0\0ab\nc"s, "", {kBytes, 1}},
        Case{"OneNulInLatin1", "ab\xE9\0" "cd"s, "ab\xE9", {kBytes, 1}},
        Case{"Utf16LeDecoded", le(kWords), kWordsUtf8, {kLe, {}}},
        Case{"Utf16BeDecoded", be(kWords), kWordsUtf8, {kBe, {}}},
        Case{"Utf16MarkAlone", le(u""), "", {kLe, {}}},
        // The window read this as one keyword "\xFF\xFEr" once.
        Case{"Utf16LeNotCutAtItsFirstNul", le(u"r\r\ns\r\n"), "r\r\ns\r\n", {kLe, {}}},
        Case{"Utf16InnerMarkKept", be(u"a\uFEFFb"), "a\uFEFFb", {kBe, {}}},
        Case{"Utf16NulEndsTheText", le(u"a\r\nb"s + u'\0' + u"c\xD800"), "a\r\nb", {kLe, 2}},
        Case{"UnpairedHighAtTheEnd", le(u"a\r\nb\r\nc\xD83D"), "", {}, "line 3: an unpaired UTF-16 surrogate (0xD83D)"},
        Case{"UnpairedHighBeforeALetter", be(u"\xD800x"), "", {}, "line 1: an unpaired UTF-16 surrogate (0xD800)"},
        Case{"UnpairedHighBeforeAHigh", be(u"a\n\xDBFF\xDBFF\xDC00"), "", {}, "line 2: an unpaired UTF-16 surrogate (0xDBFF)"},
        Case{"UnpairedLow", le(u"a\rb\n\xDC00"), "", {}, "line 3: an unpaired UTF-16 surrogate (0xDC00)"},
        Case{"LowBeforeHigh", le(u"\xDFFF\xD800"), "", {}, "line 1: an unpaired UTF-16 surrogate (0xDFFF)"},
        Case{"Utf16OddByteCount", le(u"ab") + "c", "", {},
             "its last UTF-16 character is cut short (an odd number of bytes)"},
        // UTF-32's little-endian mark starts with UTF-16's.
        Case{"Utf32LeRefused", "\xFF\xFE\0\0r\0\0\0\n\0\0\0"s, "", {}, kUtf32},
        Case{"Utf32BeRefused", "\0\0\xFE\xFF\0\0\0r"s, "", {}, kUtf32},
        Case{"UnmarkedUtf16Le", le(u"red car\r\nblue\r\n", Mark::None), "", {}, kUnmarked},
        Case{"UnmarkedUtf16Be", be(u"red car\r\nblue\r\n", Mark::None), "", {}, kUnmarked},
        // Only spaces and line ends have a NUL here: still plainly UTF-16.
        Case{"UnmarkedCyrillic", le(u"\u043A\u043E\u0442 \u043F\u0451\u0441\r\n\u0434\u043E\u043C\r\n", Mark::None),
             "", {}, kUnmarked},
        Case{"UnmarkedUtf16OfOneLetterIsJustANul", le(u"a", Mark::None), "a", {kBytes, 1}}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// A list's bytes are read in place, not copied: a million lines load in a
// fraction of a second.
TEST(ListText, ViewsBytesItNeedNotDecode)
{
    const std::string plain = "red\ncar";
    EXPECT_EQ(ListText(plain).bytes().data(), plain.data());
    const std::string marked = "\xEF\xBB\xBFred";
    EXPECT_EQ(ListText(marked).bytes().data(), marked.data() + 3);
}

TEST(ListText, NotesSayWhatTheUserShouldHear)
{
    struct Row {
        ListReading reading;
        std::vector<std::string> notes;
    };
    const std::string nul3 = "a NUL character on line 3 ends the list; what follows it is left out";
    for (const Row& row : std::vector<Row>{
             {{kBytes, {}}, {}},
             {{kUtf8Mark, {}}, {}},
             {{kLe, {}}, {"read as UTF-16"}},
             {{kBe, {}}, {"read as UTF-16"}},
             {{kBytes, 3}, {nul3}},
             {{kBe, 3}, {"read as UTF-16", nul3}},
         })
        EXPECT_EQ(row.reading.notes(), row.notes) << row.reading;
}

} // namespace
} // namespace quorlen
