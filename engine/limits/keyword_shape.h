#pragma once

#include <cstdint>
#include <string_view>

namespace quorlen {

// The characters Google Ads names as invalid in keywords. All are ASCII, so
// a byte never mistakes part of a UTF-8 sequence for one. Microsoft
// Advertising documents no such list.
inline constexpr std::string_view kGoogleAdsRefusedChars = ",!@%^*()={};~`<>?\\|";

// Whether a byte is one of kGoogleAdsRefusedChars.
bool refusedByGoogle(char byte);

// What the ad platforms' limits see of a text. Characters are Unicode
// code points of UTF-8, and a byte that is not part of valid UTF-8 counts as
// one; words are maximal runs of characters other than space and tab. Both
// are counted only up to a cap one past the largest limit (100 characters,
// 10 words), so a shape is small and shapes of long texts compare equal.
// Whether the text starts and ends inside a word decides whether words merge
// where two texts are joined. A join holds a refused character when either
// side does.
struct KeywordShape {
    static constexpr int kCharCap = 101;
    static constexpr int kWordCap = 11;

    std::uint8_t chars = 0; // min(characters, kCharCap); 0 only for the empty text
    std::uint8_t words = 0; // min(words, kWordCap)
    bool startsInWord = false;
    bool endsInWord = false;
    bool refused = false; // holds a character of kGoogleAdsRefusedChars

    bool empty() const { return chars == 0; }
    friend bool operator==(const KeywordShape&, const KeywordShape&) = default;
};

KeywordShape shapeOf(std::string_view text);

// The characters of a text as the shapes count them, without a cap.
std::size_t characterCount(std::string_view text);

// The shape of text a directly followed by text b. Exact under the caps: a
// join never has fewer words than either side, and words merge only where
// both sides have one. Each side's bytes are read on their own, so the bytes
// of one character split between a and b (invalid UTF-8 in both) count one
// by one, as they do in the lines they came from.
KeywordShape joined(const KeywordShape& a, const KeywordShape& b);

} // namespace quorlen
