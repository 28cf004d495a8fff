#include "tables/csv_table.h"

#include "tables/byte_search.h"
#include "tables/table_error.h"

#include <array>
#include <string>

namespace quorlen {
namespace {

// A quoted field with no closing quote, found at this offset.
struct UnclosedQuote {
    std::size_t at;
};

// Splits comma-separated text into fields and rows for a sink that takes
// field(text, mayHoldBreaks) and endRow(). A field's text stays valid until
// the next field.
template <typename Sink>
class CsvScanner {
public:
    CsvScanner(std::string_view text, char delimiter, Sink& sink) : text_(text), delimiter_(delimiter), sink_(sink) {}

    // Reads the next row; false at the end of the text. Throws UnclosedQuote.
    bool row()
    {
        if (pos_ >= text_.size())
            return false;
        for (;;) {
            if (text_[pos_] == '"')
                quoted();
            else
                sink_.field(plain(), false);
            if (sink_.rowDone()) {
                skipRow();
                break;
            }
            if (pos_ >= text_.size())
                break;
            const char c = text_[pos_++];
            if (c == delimiter_) {
                if (pos_ >= text_.size()) {
                    sink_.field({}, false);
                    break;
                }
                continue;
            }
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            break;
        }
        sink_.endRow();
        return true;
    }

private:
    // Up to the next delimiter or line break.
    std::string_view plain()
    {
        const std::size_t begin = pos_;
        pos_ = findAnyOf(text_.data(), pos_, text_.size(), delimiter_, '\n', '\r');
        return text_.substr(begin, pos_ - begin);
    }

    // From the end of a field to the start of the next row, past quoted
    // fields, without splitting the fields between: one search per row
    // instead of one per field once a sink has what it needs of the row.
    void skipRow()
    {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        for (;;) {
            const std::size_t at = findAnyOf(data, pos_, size, '"', '\n', '\r');
            if (at >= size) {
                pos_ = size;
                return;
            }
            pos_ = at + 1;
            if (data[at] == '"') {
                if (data[at - 1] == delimiter_) // opens a quoted field; otherwise a quote in a plain one
                    skipQuoted(at);
                continue;
            }
            if (data[at] == '\r' && pos_ < size && data[pos_] == '\n')
                ++pos_;
            return;
        }
    }

    // Past the closing quote of the field opened at open (pos_ just after it).
    void skipQuoted(std::size_t open)
    {
        bool breaks = false;
        for (;;) {
            pos_ = closingQuote(pos_, open, breaks) + 1;
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return;
            ++pos_; // a doubled quote
        }
    }

    std::size_t closingQuote(std::size_t from, std::size_t open, bool& breaks) const
    {
        const std::size_t at = findQuote(text_.data(), from, text_.size(), breaks);
        if (at >= text_.size())
            throw UnclosedQuote{open};
        return at;
    }

    bool endsField(std::size_t i) const
    {
        return i >= text_.size() || text_[i] == delimiter_ || text_[i] == '\n' || text_[i] == '\r';
    }

    void quoted()
    {
        const std::size_t open = pos_++;
        bool breaks = false;
        std::size_t close = closingQuote(pos_, open, breaks);
        if (endsField(close + 1)) { // the usual case: no doubled quote, nothing after the close
            sink_.field(text_.substr(pos_, close - pos_), breaks);
            pos_ = close + 1;
            return;
        }
        field_.clear();
        for (;;) {
            field_.append(text_.substr(pos_, close - pos_));
            pos_ = close + 1;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field_ += '"';
                close = closingQuote(++pos_, open, breaks);
                continue;
            }
            break;
        }
        field_.append(plain());
        sink_.field(field_, breaks);
    }

    std::string_view text_;
    char delimiter_;
    Sink& sink_;
    std::size_t pos_ = 0;
    std::string field_;
};

// Reads every row, naming the file when a quoted field is never closed.
template <typename Sink>
void scan(std::string_view text, char delimiter, Sink& sink, const std::string& name)
{
    CsvScanner<Sink> scanner(text, delimiter, sink);
    try {
        while (!sink.full() && scanner.row()) {
        }
    } catch (const UnclosedQuote& unclosed) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < unclosed.at; ++i)
            line += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n') ? 1u : 0u;
        throw TableError("Cannot read file " + name + ": the quoted field that starts on line " + std::to_string(line)
                         + " has no closing quote");
    }
}

struct BuilderSink {
    TableBuilder& builder;
    std::size_t maxRows;
    std::size_t rows = 0;

    void field(std::string_view text, bool mayHoldBreaks)
    {
        if (mayHoldBreaks)
            builder.addCell(text);
        else
            builder.addCellWithoutBreaks(text);
    }
    void endRow() { rows += builder.endRow() ? 1u : 0u; }
    bool full() const { return rows >= maxRows; }
    bool rowDone() const { return false; }
};

// Keeps one column of the rows from firstRow on. Rows are counted as the
// table builder counts them: a row whose fields are all empty is none.
struct ColumnSink {
    ColumnValues& values;
    const std::string& name;
    std::size_t firstRow;
    std::size_t column;
    std::size_t row = 0;
    std::size_t field_ = 0;
    bool rowFilled = false;
    bool cellFilled = false;

    void field(std::string_view text, bool mayHoldBreaks)
    {
        if (!text.empty()) {
            rowFilled = true;
            if (field_ == column && row >= firstRow) {
                addValue(values, text, mayHoldBreaks, name);
                cellFilled = true;
            }
        }
        ++field_;
    }
    void endRow()
    {
        if (rowFilled) {
            values.emptyCells += row >= firstRow && !cellFilled ? 1u : 0u;
            ++row;
        }
        field_ = 0;
        rowFilled = cellFilled = false;
    }
    bool full() const { return false; }
    // Once its cell is taken, the rest of the row does not matter.
    bool rowDone() const { return cellFilled; }
};

// How a delimiter splits the first rows: the header row's field count, and
// how many rows from it on have that many fields.
struct CountingSink {
    std::size_t fields = 0;
    std::size_t nonEmpty = 0;
    std::size_t headerFields = 0; // 0 until a row with two non-empty fields
    std::size_t matching = 0;
    std::size_t rows = 0;

    void field(std::string_view text, bool)
    {
        ++fields;
        nonEmpty += text.empty() ? 0u : 1u;
    }
    void endRow()
    {
        ++rows;
        if (headerFields == 0 && nonEmpty >= 2)
            headerFields = fields;
        if (headerFields != 0 && nonEmpty > 0 && fields == headerFields)
            ++matching;
        fields = nonEmpty = 0;
    }
    bool full() const { return rows >= 200; }
    bool rowDone() const { return false; }
};

} // namespace

char csvDelimiter(std::string_view text)
{
    constexpr std::array<char, 3> kDelimiters{',', ';', '\t'};
    char best = ',';
    std::size_t bestScore = 0;
    for (const char delimiter : kDelimiters) {
        CountingSink counts;
        try {
            scan(text, delimiter, counts, {});
        } catch (const TableError&) {
            // Judged on the rows before an unclosed quote; reading reports it.
        }
        if (counts.matching > bestScore) {
            best = delimiter;
            bestScore = counts.matching;
        }
    }
    return best;
}

Table readCsv(std::string_view text, char delimiter, std::string name, std::size_t maxRows)
{
    TableBuilder builder(name);
    BuilderSink sink{builder, maxRows};
    try {
        scan(text, delimiter, sink, name);
    } catch (const std::length_error& tooLarge) {
        throw TableError("Cannot read file " + name + ": " + tooLarge.what());
    }
    return std::move(builder).finish();
}

ColumnValues csvColumnValues(std::string_view text, char delimiter, const std::string& name, std::size_t firstRow,
                             std::size_t column)
{
    ColumnValues values;
    // Room for a line per break and every byte: more than is used costs
    // only address space, and the lines are never copied as they grow.
    values.lines.reserve(countLineBreaks(text.data(), text.size()) + 1, text.size());
    ColumnSink sink{values, name, firstRow, column};
    scan(text, delimiter, sink, name);
    return values;
}

} // namespace quorlen
