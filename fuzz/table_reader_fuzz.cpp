// Any bytes, read as a table file the way a front end reads one (contents to
// columns to a column's values), must either give a table or fail with a
// TableError: no other exception, no crash, no sanitizer report, and no
// input that runs for seconds or takes gigabytes (libFuzzer's -timeout and
// -rss_limit_mb catch those). Bytes that start as a zip archive does are
// read as .xlsx and as .ods, others as CSV and as TSV, so the fixtures seed
// the corpus as they are.

#include "tables/table_error.h"
#include "tables/table_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void read(std::string_view bytes, quorlen::TableKind kind)
{
    try {
        const quorlen::TableFile file = quorlen::TableFile::fromContents(std::string(bytes), kind, "fuzz");
        for (const bool names : {true, false}) {
            const quorlen::TableColumns columns = file.columns(names);
            const std::size_t count = std::min<std::size_t>(columns.columns.size(), 3);
            for (std::size_t column = 0; column < count; ++column)
                static_cast<void>(file.values(columns, column).text());
        }
    } catch (const quorlen::TableError&) {
        // a refusal with a reason is a good answer to bad bytes
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with("PK")) {
        read(bytes, quorlen::TableKind::Xlsx);
        read(bytes, quorlen::TableKind::Ods);
    } else {
        read(bytes, quorlen::TableKind::Csv);
        read(bytes, quorlen::TableKind::Tsv);
    }
    return 0;
}
