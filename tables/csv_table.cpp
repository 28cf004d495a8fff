#include "tables/csv_table.h"

#include "tables/table_error.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace quorlen {
namespace {

// A quoted field with no closing quote, found at this offset.
struct UnclosedQuote {
    std::size_t at;
};

// Splits comma-separated text into fields and rows for a sink that takes
// field(text, mayHoldBreaks) and endRow().
template <typename Sink>
class CsvScanner {
public:
    CsvScanner(std::string_view text, char delimiter, Sink& sink)
        : text_(text), delimiter_(delimiter), sink_(sink)
    {
    }

    // Reads the next row; false at the end of the text. Throws UnclosedQuote.
    bool row()
    {
        if (pos_ >= text_.size())
            return false;
        for (;;) {
            if (text_[pos_] == '"')
                quoted();
            else
                plain();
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
    std::string_view rest()
    {
        const std::size_t start = pos_;
        const char* const data = text_.data();
        const std::size_t n = text_.size();
        std::size_t i = pos_;
        while (i < n && data[i] != delimiter_ && data[i] != '\n' && data[i] != '\r')
            ++i;
        pos_ = i;
        return text_.substr(start, i - start);
    }

    void plain() { sink_.field(rest(), false); }

    void quoted()
    {
        const std::size_t open = pos_++;
        std::size_t close = text_.find('"', pos_);
        if (close == std::string_view::npos)
            throw UnclosedQuote{open};
        const bool simple = close + 1 >= text_.size() || text_[close + 1] == delimiter_
                            || text_[close + 1] == '\n' || text_[close + 1] == '\r';
        if (simple) { // the usual case: no doubled quote, nothing after the close
            sink_.field(text_.substr(pos_, close - pos_), true);
            pos_ = close + 1;
            return;
        }
        field_.clear();
        for (;;) {
            field_.append(text_.substr(pos_, close - pos_));
            pos_ = close + 1;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field_ += '"';
                close = text_.find('"', ++pos_);
                if (close == std::string_view::npos)
                    throw UnclosedQuote{open};
                continue;
            }
            break;
        }
        field_.append(rest());
        sink_.field(field_, true);
    }

    std::string_view text_;
    char delimiter_;
    Sink& sink_;
    std::size_t pos_ = 0;
    std::string field_;
};

struct BuilderSink {
    TableBuilder& builder;

    void field(std::string_view text, bool mayHoldBreaks)
    {
        if (mayHoldBreaks)
            builder.addCell(text);
        else
            builder.addCellWithoutBreaks(text);
    }
    void endRow() { builder.endRow(); }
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
};

constexpr std::size_t kSampleRows = 200;

std::size_t lineOf(std::string_view text, std::size_t at)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= at || text[i + 1] != '\n')))
            ++line;
    return line;
}

} // namespace

char csvDelimiter(std::string_view text)
{
    constexpr std::array<char, 3> kDelimiters{',', ';', '\t'};
    char best = ',';
    std::size_t bestScore = 0;
    for (const char delimiter : kDelimiters) {
        CountingSink counts;
        CsvScanner<CountingSink> scanner(text, delimiter, counts);
        try {
            while (counts.rows < kSampleRows && scanner.row()) {
            }
        } catch (const UnclosedQuote&) {
            // Judged on the rows before it; reading the table reports it.
        }
        if (counts.matching > bestScore) {
            best = delimiter;
            bestScore = counts.matching;
        }
    }
    return best;
}

Table readCsv(std::string_view text, char delimiter, std::string name)
{
    TableBuilder builder(name);
    builder.reserve(text.size());
    BuilderSink sink{builder};
    CsvScanner<BuilderSink> scanner(text, delimiter, sink);
    try {
        while (scanner.row()) {
        }
    } catch (const UnclosedQuote& unclosed) {
        throw TableError("Cannot read file " + name + ": the quoted field that starts on line "
                         + std::to_string(lineOf(text, unclosed.at)) + " has no closing quote");
    }
    return std::move(builder).finish();
}

} // namespace quorlen
