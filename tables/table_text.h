#pragma once

#include <string>
#include <vector>

namespace quorlen {

// The text of a CSV or TSV file's bytes, read as every list is read (a
// UTF-8 mark dropped, UTF-16 behind its mark decoded), in place of the
// bytes unless they were decoded, so a large file is held once. A NUL
// character is no text a table holds: where a keyword list ends at one, a
// table is refused, naming the line. notes gets what the reader should be
// told ("read as UTF-16"). Throws TableError naming the file.
std::string tableText(std::string bytes, const std::string& name, std::vector<std::string>& notes);

} // namespace quorlen
