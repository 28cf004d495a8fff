// A table's bytes to text: legacy encodings detected and decoded, stated
// encodings, the bytes kept when nothing fits; and the decoder's failures.

#include "tables/file_text.h"

#include "engine/core/engine_error.h"
#include "tables/legacy_encoding.h"
#include "tables/table_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace std::string_literals;
using Values = std::vector<std::string>;

std::string fixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(QUORLEN_TABLE_FIXTURES) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first column's values, as the front ends read them.
Values firstColumn(const TableFile& file, const TableColumns& columns)
{
    const ColumnValues values = file.values(columns, 0);
    Values out;
    for (std::int32_t i = 0; i < values.lines.count(); ++i)
        out.emplace_back(values.lines.line(i));
    return out;
}

const Values kWestern{"laufschuhe herren", "stra\u00DFenschuhe", "gr\u00F6\u00DFe 44 schuhe", "caf\u00E9 cr\u00E8me tasse",
                      "wanderschuhe; wasserdicht", "fr\u00FChjahr sneaker"};
const Values kCyrillic{"\u043A\u0443\u043F\u0438\u0442\u044C \u043A\u0440\u043E\u0441\u0441\u043E\u0432\u043A\u0438",
                       "\u0431\u0435\u0433\u043E\u0432\u044B\u0435 \u043A\u0440\u043E\u0441\u0441\u043E\u0432\u043A\u0438 "
                       "\u043C\u0443\u0436\u0441\u043A\u0438\u0435",
                       "\u043E\u0431\u0443\u0432\u044C \u0434\u043B\u044F \u0431\u0435\u0433\u0430",
                       "\u043A\u0440\u043E\u0441\u0441\u043E\u0432\u043A\u0438 \u0434\u043B\u044F \u0437\u0430\u043B\u0430"};

// A spreadsheet's CSV saved on Windows, in its code page, is found and
// decoded, and the note names the code page.
TEST(TableText, LegacyCodePagesAreDetectedAndDecoded)
{
    struct Case {
        const char* file;
        const char* encoding;
        const char* header;
        Values keywords;
    };
    const std::vector<Case> cases{
        {"windows1252.csv", "WINDOWS-1252", "Keyword", kWestern},
        {"windows1251.csv", "WINDOWS-1251",
         "\u041A\u043B\u044E\u0447\u0435\u0432\u043E\u0435 \u0441\u043B\u043E\u0432\u043E", kCyrillic},
    };
    for (const Case& c : cases) {
        FileText text = tableText(fixtureBytes(c.file));
        EXPECT_EQ(text.notes, Values{"read as "s + c.encoding}) << c.file;
        const TableFile file = TableFile::fromContents(std::move(text.text), TableKind::Csv, c.file);
        const TableColumns columns = file.columns();
        EXPECT_EQ(columns.columns.at(0).header, c.header) << c.file;
        EXPECT_EQ(firstColumn(file, columns), c.keywords) << c.file;
    }
}

TEST(TableText, WhatIsUtf8StaysAsItIs)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        Values notes;
    };
    const std::vector<Case> cases{
        {"Utf8", "Keyword\ncaf\xC3\xA9\n", "Keyword\ncaf\xC3\xA9\n", {}},
        {"Utf8BehindItsMark", "\xEF\xBB\xBFKeyword\ncaf\xC3\xA9\n", "Keyword\ncaf\xC3\xA9\n", {}},
        {"Utf16", "\xFF\xFEK\0\n\0\xE9\0"s, "K\n\xC3\xA9", {"read as UTF-16"}},
        // 7-bit text is read as it stands, whatever it was written in.
        {"Ascii", "Keyword\nshoes\n", "Keyword\nshoes\n", {}},
    };
    for (const Case& c : cases) {
        const FileText text = tableText(c.bytes);
        EXPECT_EQ(text.text, c.text) << c.name;
        EXPECT_EQ(text.notes, c.notes) << c.name;
    }
}

// A keyword list ends at a NUL; a table holding one is refused by its line,
// before any decoding, rather than read as a cut keyword.
TEST(TableText, ANulIsRefusedByItsLine)
{
    for (const std::string& bytes : {"Keyword\nred\0caf\xE9\n"s, "Keyword\n\"red\0\"\n"s}) {
        try {
            tableText(bytes);
            ADD_FAILURE() << "read a table holding a NUL";
        } catch (const quorlen::EngineError& e) {
            EXPECT_STREQ(e.what(), "line 2 holds a NUL character, which no text table holds");
        }
    }
}

// Bytes the detector cannot place, or a text mixing encodings that no one
// encoding decodes, stay as they are, with a note naming the first.
TEST(TableText, BytesNoEncodingFitsAreKeptAndTold)
{
    const std::string bytes = "Keyword\r\nred\r\nx\x81\x8D\x8F\x90\x9D\r\n";
    const FileText text = tableText(bytes);
    EXPECT_EQ(text.text, bytes);
    EXPECT_EQ(text.notes, Values{"line 3 holds byte 0x81 at byte 2, which is not UTF-8, and no encoding was "
                                 "recognised: its bytes are kept as they are"});
}

// A stated encoding replaces detection, and tells nothing: the person said it.
TEST(TableText, AStatedEncodingIsTheFiles)
{
    const std::string cyrillic = fixtureBytes("windows1251.csv");
    // KOI8-R reads the same bytes as other letters: stated, it wins.
    const FileText koi8 = tableText(cyrillic, "KOI8-R");
    EXPECT_TRUE(koi8.notes.empty());
    EXPECT_EQ(koi8.text.substr(0, 2), "\xD0\xB9"); // 0xCA in KOI8-R is U+0439
    EXPECT_EQ(tableText(cyrillic, "windows-1251").text, tableText(cyrillic).text);
    // A UTF-16 file without its mark, which the marks alone cannot read.
    EXPECT_EQ(tableText("K\0e\0y\0\n\0r\0e\0d\0\n\0"s, "UTF-16LE").text, "Key\nred\n");
    // UTF-8 stated is UTF-8 checked.
    EXPECT_THROW(tableText("Keyword\ncaf\xE9\n", "UTF-8"), EncodingError);
}

TEST(DecodeText, FailuresNameTheLineAndTheByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* encoding;
        const char* message;
    };
    const std::vector<Case> cases{
        {"NoCharacterInTheCodePage", "Keyword\r\nred\r\nx\x81y\r\n", "WINDOWS-1252",
         "line 3: byte 0x81 (byte 16 of the file) is no character in WINDOWS-1252"},
        {"LoneCrEndsALineToo", "a\rb\rc\xFF", "UTF-8", "line 3: byte 0xFF (byte 6 of the file) is no character in UTF-8"},
        {"CutShort", "shoes \x82", "SHIFT_JIS", "its last character is cut short in SHIFT_JIS"},
        {"UnknownEncoding", "a", "NO-SUCH-ENCODING", "the encoding NO-SUCH-ENCODING is not known"},
    };
    for (const Case& c : cases) {
        try {
            decodeText(c.bytes, c.encoding);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EncodingError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

// Text is decoded in pieces of a megabyte: a character across a piece's
// end, and a stateful encoding's shifts, come out whole.
TEST(DecodeText, PiecesJoinWhole)
{
    std::string utf16;
    std::string expected;
    for (int i = 0; i < 300'000; ++i) { // 1.8 MB of UTF-16, pieces end mid-character
        utf16 += "\x41\x00\x0A\x00\x3D\xD8\x5F\xDC"s; // "A\n" and U+1F45F
        expected += "A\n\xF0\x9F\x91\x9F";
    }
    EXPECT_EQ(decodeText(utf16, "UTF-16LE"), expected);
    const std::string shifted = "\x1B$B$3$s\x1B(B shoes"; // ISO-2022-JP: back to ASCII at the end
    EXPECT_EQ(decodeText(shifted, "ISO-2022-JP"), "\xE3\x81\x93\xE3\x82\x93 shoes");
}

// The limit is a size every platform's size_t holds: were it past 32 bits
// it would wrap in WebAssembly and refuse every decoding.
TEST(DecodeText, TheLimitFitsA32BitSize)
{
    EXPECT_GT(kMaxDecodedBytes, std::uint64_t{1} << 31);
    EXPECT_LE(kMaxDecodedBytes, std::numeric_limits<std::uint32_t>::max());
}

TEST(DecodeText, AStopEndsIt)
{
    const ReadStop stop([] { return true; });
    EXPECT_THROW(decodeText("caf\xE9", "WINDOWS-1252", stop), TableReadStopped);
    EXPECT_THROW(detectEncoding("caf\xE9", stop), TableReadStopped);
}

TEST(Encodings, KnownByAnyNameIconvKnows)
{
    for (const char* name : {"WINDOWS-1252", "windows-1251", "CP1252", "latin1", "ISO-8859-15", "KOI8-R", "SHIFT_JIS",
                             "UTF-16LE", "GB18030"})
        EXPECT_TRUE(isKnownEncoding(name)) << name;
    for (const char* name : {"", "NO-SUCH-ENCODING", "windows-9999"})
        EXPECT_FALSE(isKnownEncoding(name)) << name;
}

// What the detector says of Latin-1 is what browsers read it as.
TEST(Encodings, Latin1IsReadAsWindows1252)
{
    const std::string latin1 = "Keyword\nlaufschuhe\nstra\xDF" "enschuhe\ngr\xF6\xDF" "e 44\ncaf\xE9 cr\xE8me\n";
    EXPECT_EQ(detectEncoding(latin1), "WINDOWS-1252");
}

} // namespace
} // namespace quorlen
