// The CSV reader against a plain character-by-character model of the same
// rules, on random texts whose fields are long enough to cross the reader's
// sixteen-byte steps at every offset; and the column read straight from the
// text against the column read from the whole table.

#include "tables/byte_search.h"
#include "tables/csv_table.h"
#include "tables/table_columns.h"
#include "tests/tables/table_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using test::Rows;
using test::rowsOf;

// The rules one character at a time: a quote opens a quoted field only at a
// field's start; after its close, text runs on to the delimiter. Rows whose
// cells are all empty are dropped, and so are a row's trailing empty cells.
Rows modelRows(std::string_view text, char delimiter)
{
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool atStart = true;
    const auto endField = [&] {
        row.push_back(field);
        field.clear();
        atStart = true;
    };
    const auto endRow = [&] {
        endField();
        while (!row.empty() && row.back().empty())
            row.pop_back();
        if (!row.empty())
            rows.push_back(row);
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == '"' && atStart) {
            quoted = true;
            atStart = false;
        } else if (c == delimiter) {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRow();
        } else {
            field += c;
            atStart = false;
        }
    }
    if (!text.empty())
        endRow();
    return rows;
}

using test::linesOf;

// Texts of fields of 0 to 40 bytes drawn from letters and the characters
// that matter, a third of them quoted, every quote closed.
std::string randomCsv(std::mt19937& rng, char delimiter)
{
    static constexpr std::string_view kPlain = "abcdefgh \t;,\"";
    static constexpr std::string_view kQuoted = "abc,;\t\r\n\"";
    std::uniform_int_distribution<int> rowsOf(0, 6), fieldsOf(1, 4), lengthOf(0, 40), third(0, 2);
    std::string text;
    for (int r = rowsOf(rng); r > 0; --r) {
        for (int fields = fieldsOf(rng), f = fields; f > 0; --f) {
            const bool quoted = third(rng) == 0;
            const std::string_view alphabet = quoted ? kQuoted : kPlain;
            std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
            std::string field;
            for (int n = lengthOf(rng); n > 0; --n) {
                const char c = alphabet[pick(rng)];
                if (quoted)
                    field += c == '"' ? "\"\"" : std::string(1, c);
                else if (c != delimiter && (c != '"' || !field.empty())) // a quote inside a plain field is text
                    field += c;
            }
            // Now and then the start of a report's summary row, so the two
            // readers' summary rows are compared too.
            if (f == fields && third(rng) == 0)
                field = third(rng) == 0 ? "\xC2\xA9" "2026 Microsoft Corporation" : "Total: " + field;
            text += quoted ? "\"" + field + "\"" : field;
            if (quoted && third(rng) == 0)
                text += "x\"y"; // text after the closing quote runs on to the delimiter
            if (f > 1)
                text += delimiter;
        }
        text += third(rng) == 0 ? "\r\n" : third(rng) == 0 ? "\r" : "\n";
    }
    return text;
}

TEST(CsvReference, ReaderAgreesWithTheModel)
{
    std::mt19937 rng(19);
    for (int i = 0; i < 3000; ++i) {
        const char delimiter = ",;\t"[i % 3];
        const std::string text = randomCsv(rng, delimiter);
        const Table table = readCsv(text, delimiter, "r.csv");
        ASSERT_EQ(rowsOf(table), modelRows(text, delimiter)) << testing::PrintToString(text);

        const TableColumns columns = tableColumns(table);
        for (std::size_t column = 0; column < 5; ++column) {
            const ColumnValues whole = columnValues(table, columns, column);
            const ColumnValues straight = csvColumnValues(text, delimiter, "r.csv", csvColumn(columns, column));
            ASSERT_EQ(linesOf(straight), linesOf(whole)) << testing::PrintToString(text) << " column " << column;
            ASSERT_EQ(straight.emptyCells, whole.emptyCells) << testing::PrintToString(text) << " column " << column;
            ASSERT_EQ(straight.headerRepeats, whole.headerRepeats) << testing::PrintToString(text) << " column " << column;
            ASSERT_EQ(straight.outsideCells, whole.outsideCells) << testing::PrintToString(text) << " column " << column;
            ASSERT_EQ(straight.summaryRows, whole.summaryRows) << testing::PrintToString(text) << " column " << column;
        }
    }
}

TEST(ByteSearch, AgreesWithAByteLoopAtEveryOffset)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 15);
    for (int length = 0; length < 5000; length += 1 + length / 8) {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += "ab\n\r\",;xyzxyzxyz"[pick(rng)];
        std::size_t breaks = 0;
        for (const char c : text)
            breaks += c == '\n' || c == '\r' ? 1u : 0u;
        EXPECT_EQ(countLineBreaks(text.data(), text.size()), breaks) << length;
        for (std::size_t from = 0; from <= text.size(); from += 1 + text.size() / 20) {
            const std::size_t any = text.find_first_of(";\n\r", from);
            EXPECT_EQ(findAnyOf(text.data(), from, text.size(), ';', '\n', '\r'),
                      any == std::string::npos ? text.size() : any);
            const std::size_t quote = text.find('"', from);
            const std::size_t at = quote == std::string::npos ? text.size() : quote;
            bool lineBreak = false;
            EXPECT_EQ(findQuote(text.data(), from, text.size(), lineBreak), at);
            EXPECT_EQ(lineBreak, text.substr(from, at - from).find_first_of("\r\n") != std::string::npos);
        }
    }
}

} // namespace
} // namespace quorlen
