#include "tables/csv_table.h"

#include "tables/byte_search.h"
#include "tables/summary_rows.h"
#include "tables/table_error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

namespace quorlen {
namespace {

constexpr std::array<char, 3> kDelimiters{',', ';', '\t'};

// What stops a scan, with the offset its message names the line of.
struct CsvFault {
    enum Kind { UnclosedQuote, LongField, TooManyColumns } kind;
    std::size_t at;
};

// Splits comma-separated text into fields and rows for a sink that takes
// field(text, mayHoldBreaks, lastInRow) and endRow(). A field's text stays
// valid until the next field.
template <typename Sink>
class CsvScanner {
public:
    CsvScanner(std::string_view text, CsvLayout layout, Sink& sink)
        : text_(text), delimiter_(layout.delimiter), sink_(sink), pos_(std::min(layout.start, text.size()))
    {
    }

    // Reads the next row; false at the end of the text. Throws CsvFault.
    bool row()
    {
        if (pos_ >= text_.size())
            return false;
        const std::size_t rowStart = pos_;
        for (std::size_t fields = 1;; ++fields) {
            if (fields > kMaxTableColumns)
                throw CsvFault{CsvFault::TooManyColumns, rowStart};
            bool breaks = false;
            const std::string_view text = text_[pos_] == '"' ? quoted(breaks) : plain();
            sink_.field(text, breaks, pos_ >= text_.size() || text_[pos_] != delimiter_);
            if (sink_.rowDone()) {
                skipRow();
                break;
            }
            if (pos_ >= text_.size())
                break;
            const char c = text_[pos_++];
            if (c == delimiter_) {
                if (pos_ >= text_.size()) {
                    if (fields + 1 > kMaxTableColumns)
                        throw CsvFault{CsvFault::TooManyColumns, rowStart};
                    sink_.field({}, false, true);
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
    // The end of a search for a field that starts at begin: no further
    // than a field may reach.
    std::size_t bound(std::size_t begin) const { return std::min(text_.size(), begin + kMaxCsvFieldBytes + 1); }

    // Up to the next delimiter or line break.
    std::string_view plain()
    {
        const std::size_t begin = pos_;
        const std::size_t end = bound(begin);
        pos_ = findAnyOf(text_.data(), pos_, end, delimiter_, '\n', '\r');
        if (pos_ - begin > kMaxCsvFieldBytes)
            throw CsvFault{CsvFault::LongField, begin};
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
        const std::size_t end = bound(open);
        const std::size_t at = findQuote(text_.data(), from, end, breaks);
        if (at >= text_.size())
            throw CsvFault{CsvFault::UnclosedQuote, open};
        if (at >= end)
            throw CsvFault{CsvFault::LongField, open};
        return at;
    }

    bool endsField(std::size_t i) const
    {
        return i >= text_.size() || text_[i] == delimiter_ || text_[i] == '\n' || text_[i] == '\r';
    }

    std::string_view quoted(bool& breaks)
    {
        const std::size_t open = pos_++;
        std::size_t close = closingQuote(pos_, open, breaks);
        if (endsField(close + 1)) { // the usual case: no doubled quote, nothing after the close
            const std::string_view text = text_.substr(pos_, close - pos_);
            pos_ = close + 1;
            return text;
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
        if (field_.size() > kMaxCsvFieldBytes)
            throw CsvFault{CsvFault::LongField, open};
        return field_;
    }

    std::string_view text_;
    char delimiter_;
    Sink& sink_;
    std::size_t pos_;
    std::string field_;
};

// The line, from 1, of an offset: CR LF, LF and CR each end one.
std::size_t lineOf(std::string_view text, std::size_t at)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        line += text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ? 1u : 0u;
    return line;
}

std::string faultMessage(std::string_view text, const CsvFault& fault, const std::string& name)
{
    const std::string line = std::to_string(lineOf(text, fault.at));
    std::string why;
    switch (fault.kind) {
    case CsvFault::UnclosedQuote:
        why = "the quoted field that starts on line " + line + " has no closing quote";
        break;
    case CsvFault::LongField:
        why = "the field that starts on line " + line
              + " is longer than 1 MiB, which no spreadsheet cell holds (at most 32,767 characters)";
        break;
    case CsvFault::TooManyColumns:
        why = "the row on line " + line + " has more than 16,384 columns, the most a spreadsheet has";
        break;
    }
    return "Cannot read file " + name + ": " + why;
}

// Reads every row, naming the file and line of a fault; asks stop every few
// thousand rows.
template <typename Sink>
void scan(std::string_view text, CsvLayout layout, Sink& sink, const std::string& name, const ReadStop& stop)
{
    CsvScanner<Sink> scanner(text, layout, sink);
    try {
        for (std::size_t rows = 1; !sink.full() && scanner.row(); ++rows)
            if (rows % 4096 == 0)
                stop.check();
    } catch (const CsvFault& fault) {
        throw TableError(faultMessage(text, fault, name));
    }
}

struct BuilderSink {
    TableBuilder& builder;
    std::size_t maxRows;
    std::size_t rows = 0;

    void field(std::string_view text, bool mayHoldBreaks, bool)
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

// Whether a field holds one of the candidate delimiters other than the
// file's own.
bool holdsOtherDelimiter(std::string_view text, char delimiter)
{
    return std::any_of(kDelimiters.begin(), kDelimiters.end(), [&](char d) {
        return d != delimiter && std::memchr(text.data(), d, text.size()) != nullptr;
    });
}

// Keeps one column of the rows from firstRow on. Rows are counted as the
// table builder counts them: a row whose fields are all empty is none.
class ColumnSink {
public:
    ColumnSink(ColumnValues& values, const std::string& name, const CsvColumn& column, char delimiter)
        : values_(values), name_(name), c_(column), delimiter_(delimiter)
    {
        for (std::size_t i = 0; i < c_.header.size(); ++i)
            if (!c_.header[i].empty())
                headerFields_ = i + 1;
    }

    void field(std::string_view text, bool mayHoldBreaks, bool lastInRow)
    {
        const bool inTable = row_ >= c_.firstRow;
        if (matching_)
            matching_ = inTable && text == (field_ < c_.header.size() ? std::string_view(c_.header[field_]) : "");
        if (summaries_ && (field_ == 0 || summary_.summary()))
            summary_.cell(field_, inTable ? text : std::string_view());
        if (!text.empty()) {
            rowFilled_ = true;
            if (inTable && field_ == c_.column) {
                if (field_ == 0 && lastInRow && c_.width >= 2 && holdsOtherDelimiter(text, delimiter_))
                    ++otherDelimiter_;
                // A repeated header or a summary row, unless the rest of the row differs
                if (matching_ || summary_.summary()) {
                    held_.assign(text);
                    heldBreaks_ = mayHoldBreaks;
                } else {
                    addValue(values_, text, mayHoldBreaks, name_);
                }
                cellFilled_ = true;
            } else if (inTable && field_ >= c_.width && c_.width == 1) {
                ++outside_;
            }
        }
        ++field_;
    }
    void endRow()
    {
        if (rowFilled_) {
            if (row_ >= c_.firstRow) {
                if (matching_ && field_ >= headerFields_) {
                    ++values_.headerRepeats;
                } else if (summary_.summary()) {
                    ++values_.summaryRows;
                } else {
                    if (!held_.empty())
                        addValue(values_, held_, heldBreaks_, name_);
                    values_.emptyCells += cellFilled_ ? 0u : 1u;
                    values_.outsideCells += outside_;
                    values_.otherDelimiterRows += otherDelimiter_;
                }
            }
            ++row_;
        }
        field_ = 0;
        outside_ = otherDelimiter_ = 0;
        rowFilled_ = cellFilled_ = false;
        matching_ = !c_.header.empty();
        held_.clear();
    }
    bool full() const { return false; }
    // Once its cell is taken, the rest of the row does not matter, unless
    // the row may repeat the header or be a summary row, or the table has
    // one column.
    bool rowDone() const { return cellFilled_ && !matching_ && !summary_.summary() && c_.width != 1; }

private:
    ColumnValues& values_;
    const std::string& name_;
    const CsvColumn& c_;
    char delimiter_;
    std::size_t headerFields_ = 0; // the header up to its last name
    std::size_t row_ = 0;
    std::size_t field_ = 0;
    std::size_t outside_ = 0;
    std::size_t otherDelimiter_ = 0;
    bool rowFilled_ = false;
    bool cellFilled_ = false;
    bool matching_ = !c_.header.empty();
    const bool summaries_ = mayHoldSummaryRows(!c_.header.empty(), c_.width);
    SummaryRowCheck summary_;
    std::string held_;
    bool heldBreaks_ = false;
};

// How a delimiter splits the first rows: the header row's field count, and
// how many rows from it on have that many fields.
struct CountingSink {
    std::size_t fields = 0;
    std::size_t nonEmpty = 0;
    std::size_t headerFields = 0; // 0 until a row with two non-empty fields
    std::size_t matching = 0;
    std::size_t rows = 0;

    void field(std::string_view text, bool, bool)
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

// The offset past a first line `sep=X` (X one character), or nothing.
std::optional<std::size_t> sepLineEnd(std::string_view text)
{
    if (text.size() < 5 || text.substr(0, 4) != "sep=" || text[4] == '\r' || text[4] == '\n' || text[4] == '"')
        return std::nullopt;
    std::size_t end = 5;
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    if (end == 5 && end < text.size())
        return std::nullopt; // more than one character on the line
    return end;
}

// Whether each of the first rows (two or more) holds some ASCII punctuation
// mark the same number of times, as rows split by a delimiter that none of
// the candidates is would: a list of one column has no such mark.
bool looksDelimited(std::string_view text)
{
    std::array<std::size_t, 128> first{};
    std::array<bool, 128> same{};
    same.fill(true);
    std::size_t rows = 0;
    for (std::size_t at = 0; at < text.size() && rows < 200;) {
        std::size_t end = text.find_first_of("\r\n", at);
        end = end == std::string_view::npos ? text.size() : end;
        std::array<std::size_t, 128> counts{};
        for (std::size_t i = at; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 128 && std::ispunct(c) != 0 && c != '"')
                ++counts[c];
        }
        if (end > at) {
            for (std::size_t k = 0; k < counts.size(); ++k)
                same[k] = same[k] && (rows == 0 || counts[k] == first[k]);
            if (rows++ == 0)
                first = counts;
        }
        at = end + 1;
    }
    for (std::size_t k = 0; k < first.size(); ++k)
        if (rows >= 2 && same[k] && first[k] > 0)
            return true;
    return false;
}

} // namespace

CsvLayout csvLayout(std::string_view text, const ReadStop& stop)
{
    if (const auto start = sepLineEnd(text))
        return CsvLayout(text[4], *start);
    CsvLayout best(',');
    best.split = false;
    std::size_t bestScore = 0;
    for (const char delimiter : kDelimiters) {
        stop.check();
        CountingSink counts;
        try {
            scan(text, delimiter, counts, {}, {});
        } catch (const TableError&) {
            // Judged on the rows before a fault; reading reports it.
        }
        if (counts.matching > bestScore) {
            best = CsvLayout(delimiter);
            bestScore = counts.matching;
        }
    }
    if (bestScore == 0)
        best.split = !looksDelimited(text);
    return best;
}

char csvDelimiter(std::string_view text)
{
    return csvLayout(text).delimiter;
}

Table readCsv(std::string_view text, CsvLayout layout, std::string name, std::size_t maxRows, const ReadStop& stop)
{
    TableBuilder builder(name);
    BuilderSink sink{builder, maxRows};
    try {
        scan(text, layout, sink, name, stop);
    } catch (const std::length_error& tooLarge) {
        throw TableError("Cannot read file " + name + ": " + tooLarge.what());
    }
    return std::move(builder).finish();
}

CsvColumn csvColumn(const TableColumns& columns, std::size_t column)
{
    CsvColumn where;
    where.firstRow = columns.headerRow + (columns.firstRowHoldsNames ? 1 : 0);
    where.column = column;
    where.width = columns.columns.size();
    if (columns.firstRowHoldsNames)
        for (const TableColumn& c : columns.columns)
            where.header.push_back(c.header);
    return where;
}

ColumnValues csvColumnValues(std::string_view text, CsvLayout layout, const std::string& name, const CsvColumn& column,
                             const ReadStop& stop)
{
    ColumnValues values;
    values.delimiter = layout.delimiter;
    // Room for a line per break and every byte: more than is used costs
    // only address space, and the lines are never copied as they grow.
    values.lines.reserve(countLineBreaks(text.data(), text.size()) + 1, text.size());
    ColumnSink sink(values, name, column, layout.delimiter);
    scan(text, layout, sink, name, stop);
    return values;
}

} // namespace quorlen
