#pragma once

// A small CSV reader (RFC 4180) for reading files back field by field:
// quoted fields with doubled quotes, CR LF or LF between records.

#include <string>
#include <vector>

namespace quorlen::testing_support {

using CsvRecords = std::vector<std::vector<std::string>>;

inline CsvRecords readCsv(const std::string& bytes)
{
    CsvRecords records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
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
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
        } else {
            field += c;
        }
    }
    return records;
}

} // namespace quorlen::testing_support
