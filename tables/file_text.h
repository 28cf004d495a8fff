#pragma once

#include "tables/read_stop.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlen {

// A file's text, and what the user should be told of how it was read, one
// note each, without the file's name ("read as WINDOWS-1252").
struct FileText {
    std::string text;
    std::vector<std::string> notes;
};

// The text of a CSV or TSV file's bytes. Read as every list is (a UTF-8
// mark dropped, UTF-16 behind its mark decoded: ListText, but a NUL is
// refused, naming its line); when that is not valid UTF-8, as a spreadsheet's "CSV" saved
// on Windows is not, it is decoded from the encoding the detector finds,
// with the note "read as WINDOWS-1252". When it finds none, or one that
// does not decode every byte, the bytes stay as they are, with a note
// naming the first that is not UTF-8: lines written as text keep them, and
// a platform's file refuses them.
//
// A stated encoding (any iconv name) is the file's instead: its bytes are
// decoded from it, then read as above (a mark dropped, a NUL refused),
// and nothing is detected.
//
// Throws EngineError for UTF-16 or UTF-32 that ListText refuses and for a
// NUL, and
// EncodingError (legacy_encoding.h) for bytes that are no character of the
// stated encoding; the messages leave the file's name to the caller.
FileText tableText(std::string bytes, const std::optional<std::string>& stated = {}, const ReadStop& stop = {});

// The bytes of a plain list for keywordList: as they are (a plain list
// keeps its bytes: lines written as text write them back unchanged), or
// decoded to UTF-8 from a stated encoding. Throws as tableText does.
std::string listBytes(std::string bytes, const std::optional<std::string>& stated, const ReadStop& stop = {});

} // namespace quorlen
