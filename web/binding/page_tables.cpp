#include "page_tables.h"

#include "engine/core/engine_error.h"
#include "tables/file_text.h"
#include "tables/legacy_encoding.h"
#include "tables/table_error.h"

namespace quorlen::web {

PageTable::PageTable(std::string bytes, const std::string& name)
{
    const std::optional<TableKind> kind = tableKind(name);
    if (!kind)
        throw TableError(name + " is no table: a table's name ends in .csv, .tsv, .xlsx or .ods");
    if (isWorkbook(*kind)) {
        file_.emplace(TableFile::fromContents(std::move(bytes), *kind, name));
    } else {
        FileText text;
        try {
            text = tableText(std::move(bytes));
        } catch (const EngineError& e) {
            throw EngineError("Cannot read file " + name + ": " + e.what());
        } catch (const EncodingError& e) {
            throw EngineError("Cannot read file " + name + ": " + e.what());
        }
        notes_ = std::move(text.notes);
        file_.emplace(TableFile::fromContents(std::move(text.text), *kind, name));
    }
    notes_.insert(notes_.end(), file_->notes().begin(), file_->notes().end());
}

PageTable::Column PageTable::column(bool firstRowHoldsNames, std::size_t column) const
{
    const TableColumns columns = file_->columns(firstRowHoldsNames);
    if (column >= columns.columns.size())
        throw TableError(file_->name() + " has no column " + std::to_string(column + 1));
    const ColumnValues values = file_->values(columns, column);
    return {values.text(), valuesNote(columns, column, values)};
}

bool isTableName(const std::string& name)
{
    return isTableFile(name);
}

} // namespace quorlen::web
