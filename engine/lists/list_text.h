#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// How a list's bytes were read as text.
enum class ListEncoding : std::uint8_t {
    Bytes,    // as they stand: UTF-8, Latin-1, any bytes at all
    Utf8Mark, // UTF-8 behind a byte-order mark, which was dropped
    Utf16Le,  // UTF-16 little-endian behind its mark, decoded to UTF-8
    Utf16Be,  // UTF-16 big-endian behind its mark, decoded to UTF-8
};

std::ostream& operator<<(std::ostream& out, ListEncoding encoding);

// What reading a list's bytes as text did, for the notes a front end shows.
struct ListReading {
    ListEncoding encoding = ListEncoding::Bytes;
    // The line, from 1, on which a NUL ended the text, when one did.
    std::optional<std::size_t> nulLine;

    // What the user should be told, one note each, without the list's name
    // (the caller puts it in front): "read as UTF-16", "a NUL character on
    // line 3 ends the list; what follows it is left out". A dropped UTF-8
    // mark is no news: many editors save UTF-8 that way.
    std::vector<std::string> notes() const;
    bool operator==(const ListReading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListReading& reading);

// The line, from 1, that the text after `before` starts on: CR LF, a lone CR
// and a lone LF each end a line, as the split into lines has it.
std::size_t lineAfter(std::string_view before);

// The text of a list's bytes, the one way every list comes in: a UTF-8
// byte-order mark is a signature and is dropped; UTF-16 behind its mark is
// decoded to UTF-8; the text ends at the first NUL (U+0000 in UTF-16); every
// other byte stays as it is. Holds a view of the file's bytes unless it
// decoded them, so they must outlive it.
//
// Throws EngineError, with a message that leaves the file's name for the
// caller to put in front, for UTF-16 that cannot be decoded (an unpaired
// surrogate, with its line; an odd number of bytes), for UTF-32 behind its
// mark, and for a file without
// a mark whose start is plainly UTF-16: cutting that at its first NUL would
// lose the list without a word.
class ListText {
public:
    explicit ListText(std::string_view fileBytes);

    // The bytes to split into lines.
    std::string_view bytes() const { return decoded_ ? std::string_view(*decoded_) : plain_; }
    const ListReading& reading() const { return reading_; }

private:
    std::string_view plain_;
    std::optional<std::string> decoded_;
    ListReading reading_;
};

} // namespace quorlen
