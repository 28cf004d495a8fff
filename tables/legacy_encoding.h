#pragma once

#include "tables/read_stop.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorlen {

// The one place that knows a character set detector and iconv: text in a
// legacy encoding (a Windows code page, ISO 8859, KOI8, Shift_JIS ...) is
// recognised and decoded here, and nowhere else. uchardet and iconv are
// both C interfaces that Emscripten builds (uchardet with its CMake, iconv
// in its libc), so this file is all a WebAssembly build adds for them.

// Bytes that are no character of the encoding they are read in, or an
// encoding that cannot be read; the message names the line and the byte
// and leaves the file's name to the caller.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most text a decoding gives, as the table reader takes at most: a
// legacy byte becomes up to three bytes of UTF-8, so a large file is
// refused here rather than tripled first. Stated in 32 bits, as a table's
// offsets are: 4 << 30 in a 32-bit size_t (WebAssembly's) is 0.
inline constexpr std::size_t kMaxDecodedBytes = std::numeric_limits<std::uint32_t>::max();

// The encoding that text which is not UTF-8 is most likely in, by uchardet,
// as an iconv name in upper case ("WINDOWS-1252"), or empty when it finds
// none. A text past 64 KiB is judged by a sample of its lines that hold
// bytes past ASCII, so the cost is bounded whatever its length. ISO-8859-1, ISO-8859-9 and ISO-8859-11 are given as the Windows
// code pages that hold them and more (WINDOWS-1252, -1254, WINDOWS-874), as
// the WHATWG Encoding Standard reads those labels: a file that says Latin-1
// is, in practice, Windows-1252, and its 0x80 to 0x9F are € ‘ ’ “ ” …, never
// control characters. May say "UTF-8" of text that is nearly so.
std::string detectEncoding(std::string_view bytes, const ReadStop& stop = {});

// Whether iconv decodes text from `name` (any name or alias it knows, in
// any case).
bool isKnownEncoding(const std::string& name);

// `bytes` in `encoding`, as UTF-8. Throws EncodingError for an encoding
// iconv does not know, for bytes that are no character of it ("line 3:
// byte 0x81 (byte 57 of the file) is no character in WINDOWS-1252"; the
// line counted as the text decoded so far has it), for a last character cut
// short, and for text that would pass kMaxDecodedBytes; TableReadStopped
// when `stop` asks, between pieces of a megabyte.
std::string decodeText(std::string_view bytes, const std::string& encoding, const ReadStop& stop = {});

// Text decoded from the encoding the detector found in its bytes.
struct DetectedText {
    std::string encoding; // "WINDOWS-1252"
    std::string text;     // UTF-8
};

// bytes decoded from the encoding detectEncoding finds, or nothing when it
// finds none, or UTF-8, or an encoding that does not decode every byte (a
// file mixing encodings): a guess that fits is used, never forced.
std::optional<DetectedText> decodeDetected(std::string_view bytes, const ReadStop& stop = {});

} // namespace quorlen
