#include "engine/lists/kept_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quorlen {
namespace {

// A hash as wide as size_t is where size_t has 32 bits (WebAssembly): the
// table must find duplicates whatever width its hash has.
struct Hash32 {
    std::uint32_t operator()(std::string_view form) const
    {
        const std::uint64_t wide = std::hash<std::string_view>{}(form);
        return static_cast<std::uint32_t>(wide ^ (wide >> 32));
    }
};

// A hash of few values, so that most forms share a slot and a tag.
struct Hash32Colliding {
    std::uint32_t operator()(std::string_view form) const { return Hash32{}(form) & 0x80000003u; }
};

static_assert(hashTag(std::uint64_t{0x1234567890ABCDEF}) == 0x12345678u);
static_assert(hashTag(std::uint32_t{0x90ABCDEF}) == 0x90ABCDEFu);

TEST(HashTagTest, TakesTheTopBitsOfEveryWidth)
{
    EXPECT_EQ(hashTag(std::uint64_t{0xFFFFFFFF00000000}), 0xFFFFFFFFu);
    EXPECT_EQ(hashTag(std::uint64_t{0x00000000FFFFFFFF}), 0u);
    for (const std::uint32_t hash : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0xCAFEF00Du})
        EXPECT_EQ(hashTag(hash), hash);
}

template <typename Hash>
class KeptFormsTest : public testing::Test {};
using Hashes = testing::Types<std::hash<std::string_view>, Hash32, Hash32Colliding>;
TYPED_TEST_SUITE(KeptFormsTest, Hashes);

TYPED_TEST(KeptFormsTest, FindsComposedTwins)
{
    PaddedLines kept;
    KeptForms<TypeParam> forms(kept, 8);
    const auto add = [&](std::string_view line) {
        const bool added = !forms.add(line, line, kept.count()).has_value();
        if (added)
            kept.append(line);
        return added;
    };
    EXPECT_TRUE(add("caf\xC3\xA9"));     // é precomposed
    EXPECT_FALSE(add("cafe\xCC\x81"));   // e and a combining acute
    EXPECT_TRUE(add("cafe"));
    EXPECT_FALSE(add("cafe"));
    EXPECT_TRUE(add("e\xCC\x81t\xC3\xA9")); // kept by its composition
    EXPECT_FALSE(add("\xC3\xA9te\xCC\x81"));
    EXPECT_TRUE(add(""));
    EXPECT_FALSE(add(""));
    // A repeat names the kept line it repeats, also by a composed form.
    EXPECT_EQ(forms.add("cafe\xCC\x81", "cafe\xCC\x81", kept.count()), std::optional<std::int32_t>(0));
    EXPECT_EQ(forms.add("\xC3\xA9te\xCC\x81", "\xC3\xA9te\xCC\x81", kept.count()), std::optional<std::int32_t>(2));
}

TYPED_TEST(KeptFormsTest, KeepsWhatASetKeeps)
{
    std::mt19937 random(25);
    std::uniform_int_distribution<int> letter('a', 'e');
    std::uniform_int_distribution<int> length(0, 4);
    constexpr int kLines = 3000;
    PaddedLines kept;
    KeptForms<TypeParam> forms(kept, kLines);
    std::unordered_set<std::string> seen;
    for (int i = 0; i < kLines; ++i) {
        std::string line(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : line)
            c = static_cast<char>(letter(random));
        const bool added = !forms.add(line, line, kept.count()).has_value();
        ASSERT_EQ(added, seen.insert(line).second) << line;
        if (added)
            kept.append(line);
    }
}

} // namespace
} // namespace quorlen
