#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorlen {

// The canonical composition (Unicode NFC) of lines, the form duplicates are
// found in: "café" typed with a precomposed é and with e and a combining
// acute are one keyword. Keeps one buffer for all lines, so a million lines
// cost no allocation each.
class ComposedForm {
public:
    // line's composition when it differs from line, valid until the next
    // call; nothing when line is its own (as ASCII and most Latin text is)
    // or is not valid UTF-8, whose bytes then stand for themselves.
    std::optional<std::string_view> ifDifferent(std::string_view line);

private:
    std::vector<std::int32_t> buffer_;
};

} // namespace quorlen
