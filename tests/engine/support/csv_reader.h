#pragma once

// A small CSV reader (RFC 4180) for reading files back field by field:
// quoted fields with doubled quotes, CR LF or LF between records. Text
// without a line end after it is no record.

#include <span>
#include <string>
#include <vector>

namespace quorlen::testing_support {

using CsvRecords = std::vector<std::vector<std::string>>;

// Calls `take` with the fields of each record in turn. The fields' storage
// is reused from record to record, so files of half a million rows are
// counted without holding them, in unoptimised builds too.
template <typename Take>
void forEachCsvRecord(const std::string& bytes, Take&& take)
{
    std::vector<std::string> fields(1);
    std::size_t n = 0; // the fields before the one being read
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        std::string& field = fields[n];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\r' || c == '\n') {
            if (++n == fields.size())
                fields.emplace_back();
            fields[n].clear();
            if (c != ',') {
                if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++i;
                take(std::span<const std::string>(fields.data(), n));
                n = 0;
                fields[0].clear();
            }
        } else {
            field += c;
        }
    }
}

inline CsvRecords readCsv(const std::string& bytes)
{
    CsvRecords records;
    forEachCsvRecord(bytes, [&](std::span<const std::string> fields) { records.emplace_back(fields.begin(), fields.end()); });
    return records;
}

} // namespace quorlen::testing_support
