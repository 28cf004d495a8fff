#include "tables/legacy_encoding.h"

#include "engine/core/utf8_validity.h"
#include "engine/lists/list_text.h"

#include <uchardet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <utility>

namespace quorlen {

namespace {

// Decoding is done in pieces of this size, so a stop is taken within a few
// milliseconds.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// What the detector reads of a long text. It costs about 0.1 microseconds a byte
// (uchardet 0.0.7: 3.1 s of processor time for a CSV of 10^6 rows, 32 MB,
// against 7 ms for 64 KiB; README.md), and ASCII tells it nothing, so a
// long text is sampled: its lines that hold a byte past ASCII, up to this
// much of them. The whole text is still decoded, so a guess that does not
// fit every byte is never used (decodeDetected).
constexpr std::size_t kSampleBytes = std::size_t{64} << 10;

bool pastAscii(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

// The text itself when short, else its lines that hold a byte past ASCII
// (each ended by LF), up to kSampleBytes; linear in the text.
std::string detectorSample(std::string_view bytes)
{
    if (bytes.size() <= kSampleBytes)
        return std::string(bytes);
    std::string sample;
    std::size_t at = 0; // everything before it is looked at
    while (sample.size() < kSampleBytes) {
        const auto high = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), pastAscii);
        if (high == bytes.end())
            break;
        const auto pos = static_cast<std::size_t>(high - bytes.begin());
        const std::size_t before = bytes.substr(at, pos - at).find_last_of("\r\n");
        const std::size_t start = before == std::string_view::npos ? at : at + before + 1;
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        sample.append(bytes.substr(start, std::min(end - start, kSampleBytes - sample.size()))).push_back('\n');
        at = end;
    }
    return sample;
}

struct DetectorDeleter {
    void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

// An iconv conversion to UTF-8, closed on every way out.
class Converter {
public:
    explicit Converter(const std::string& from) : cd_(::iconv_open("UTF-8", from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter()
    {
        if (valid())
            ::iconv_close(cd_);
    }
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

// The labels the WHATWG Encoding Standard reads as the Windows code page
// that extends them.
std::string asBrowsersRead(std::string name)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kExtended{{
        {"ISO-8859-1", "WINDOWS-1252"},
        {"ISO-8859-9", "WINDOWS-1254"},
        {"ISO-8859-11", "WINDOWS-874"},
        {"TIS-620", "WINDOWS-874"},
    }};
    for (const auto& [label, page] : kExtended)
        if (name == label)
            return std::string(page);
    return name;
}

[[noreturn]] void noCharacter(std::string_view decoded, std::string_view bytes, std::size_t at,
                              const std::string& encoding)
{
    throw EncodingError("line " + std::to_string(lineAfter(decoded)) + ": byte " + hexByte(bytes[at]) + " (byte "
                        + std::to_string(at + 1) + " of the file) is no character in " + encoding);
}

} // namespace

std::string detectEncoding(std::string_view bytes, const ReadStop& stop)
{
    stop.check();
    const std::string sample = detectorSample(bytes);
    const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        throw std::bad_alloc(); // its only failure is memory
    uchardet_data_end(detector.get());
    return asBrowsersRead(upper(uchardet_get_charset(detector.get())));
}

bool isKnownEncoding(const std::string& name)
{
    return !name.empty() && Converter(name).valid();
}

std::string decodeText(std::string_view bytes, const std::string& encoding, const ReadStop& stop)
{
    const Converter converter(encoding);
    if (encoding.empty() || !converter.valid())
        throw EncodingError("the encoding " + encoding + " is not known");
    std::string out;
    std::size_t written = 0;
    // Most legacy text is mostly ASCII: room for the bytes and an eighth
    // more, grown when a piece needs it.
    out.resize(std::min(bytes.size() + bytes.size() / 8 + 64, kMaxDecodedBytes));
    std::size_t done = 0;                             // bytes decoded
    std::size_t end = std::min(bytes.size(), kPiece); // the piece's end
    for (bool flushed = false; !flushed;) {
        stop.check();
        char* outAt = out.data() + written;
        std::size_t outLeft = out.size() - written;
        std::size_t result = 0;
        int error = 0;
        if (done < bytes.size()) {
            // iconv's interface takes non-const input; it never writes to it.
            char* in = const_cast<char*>(bytes.data() + done);
            std::size_t inLeft = end - done;
            result = ::iconv(converter.get(), &in, &inLeft, &outAt, &outLeft);
            error = errno;
            done = static_cast<std::size_t>(in - bytes.data());
        } else {
            // The end of the text: a stateful encoding returns to its start.
            result = ::iconv(converter.get(), nullptr, nullptr, &outAt, &outLeft);
            error = errno;
            flushed = result != static_cast<std::size_t>(-1);
        }
        written = static_cast<std::size_t>(outAt - out.data());
        if (result != static_cast<std::size_t>(-1)) {
            end = std::min(bytes.size(), end + kPiece);
        } else if (error == E2BIG) {
            if (out.size() == kMaxDecodedBytes)
                throw EncodingError("decoded from " + encoding + ", it would pass 4 GiB");
            out.resize(std::min(out.size() + std::max(out.size() / 2, (end - done) * 3 + 64), kMaxDecodedBytes));
        } else if (error == EINVAL && end < bytes.size()) {
            end = std::min(bytes.size(), end + kPiece); // a character across the piece's end
        } else if (error == EINVAL) {
            throw EncodingError("its last character is cut short in " + encoding);
        } else {
            noCharacter(std::string_view(out.data(), written), bytes, done, encoding);
        }
    }
    out.resize(written);
    return out;
}

std::optional<DetectedText> decodeDetected(std::string_view bytes, const ReadStop& stop)
{
    std::string found = detectEncoding(bytes, stop);
    if (found.empty() || found == "UTF-8")
        return std::nullopt;
    try {
        std::string text = decodeText(bytes, found, stop);
        return DetectedText{std::move(found), std::move(text)};
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

} // namespace quorlen
