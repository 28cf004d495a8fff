#pragma once

#include "tables/table_file.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlen::web {

// A table file loaded into the page, read as far as choosing a column
// needs, as the window's column chooser reads it: a CSV or TSV decoded to
// text first (with its notes), a workbook from its bytes.
class PageTable {
public:
    // Throws TableError, or EngineError and EncodingError worded with the
    // file's name, for a file that cannot be read.
    PageTable(std::string bytes, const std::string& name);

    // What the user should be told about the file as a whole.
    const std::vector<std::string>& notes() const { return notes_; }
    // The columns to choose from.
    TableColumns columns(bool firstRowHoldsNames) const { return file_->columns(firstRowHoldsNames); }

    // One column's values as a text box takes them, and the note on what
    // reading it left out (empty when nothing was).
    struct Column {
        std::string text;
        std::string note;
    };
    Column column(bool firstRowHoldsNames, std::size_t column) const;

private:
    std::optional<TableFile> file_;
    std::vector<std::string> notes_;
};

// Whether a file of this name is read as a table (by its name alone).
bool isTableName(const std::string& name);

} // namespace quorlen::web
