// The extended type against the x87 unit the figures were first defined in,
// and against 113-bit quad arithmetic where the x87 unit's own logarithm and
// exponential (microcode, not correctly rounded) are not the reference.
// Built for x86-64 with GCC only.

#include "engine/figures/extended.h"
#include "engine/figures/number_text.h"
#include "engine/figures/progress_meter.h"
#include "engine/figures/results_estimate.h"

#include "tests/engine/support/long_double_bridge.h"
#include "tests/engine/support/reference_stride.h"
#include "tests/engine/support/x87_figures.h"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace quorlen {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "these tests compare with the x87 type");

using test::fromLongDouble;
using test::toLongDouble;

// Sanitizer builds run the exhaustive loops on every n-th value only.
constexpr auto kStride = static_cast<std::uint32_t>(testing_support::kReferenceStride);

long double nearestLongDouble(__float128 value)
{
    return static_cast<long double>(value); // rounds to nearest, ties to even
}

bool withinOneUlp(long double a, long double b)
{
    return a == b || a == std::nextafter(b, HUGE_VALL) || a == std::nextafter(b, -HUGE_VALL);
}

// Operands across magnitudes, with significands of every length and pairs
// close enough to cancel.
class Operands {
public:
    long double next()
    {
        std::uint64_t significand = rng_() | (std::uint64_t{1} << 63);
        if (rng_() % 4 == 0)
            significand &= ~std::uint64_t{0} << (rng_() % 64);
        const int exponent = static_cast<int>(rng_() % 160) - 80;
        const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent - 63);
        return rng_() % 2 == 0 ? magnitude : -magnitude;
    }
    long double near(long double a)
    {
        return a * (1 + std::ldexp(1.0L, -static_cast<int>(rng_() % 70)));
    }
    std::uint64_t raw() { return rng_(); }

private:
    std::mt19937_64 rng_{20261217};
};

TEST(ExtendedX87, ArithmeticMatchesBitForBit)
{
    Operands operands;
    for (std::uint32_t i = 0; i < 300000 / kStride; ++i) {
        const long double a = operands.next();
        const long double b = operands.raw() % 3 == 0 ? operands.near(a) : operands.next();
        const Extended x = fromLongDouble(a), y = fromLongDouble(b);
        ASSERT_EQ(toLongDouble(x), a);
        ASSERT_EQ(toLongDouble(x + y), a + b) << std::hexfloat << a << " + " << b;
        ASSERT_EQ(toLongDouble(x - y), a - b) << std::hexfloat << a << " - " << b;
        ASSERT_EQ(toLongDouble(x * y), a * b) << std::hexfloat << a << " * " << b;
        ASSERT_EQ(toLongDouble(x / y), a / b) << std::hexfloat << a << " / " << b;
        ASSERT_EQ(x.toDouble(), static_cast<double>(a)) << std::hexfloat << a;
        ASSERT_EQ(x < y, a < b);
        ASSERT_EQ(x == y, a == b);
        const long double small = std::ldexp(a, -static_cast<int>(operands.raw() % 64));
        if (std::fabs(small) < 0x1p62L) {
            ASSERT_EQ(fromLongDouble(small).truncated(), static_cast<std::int64_t>(small));
        }
        const double d = static_cast<double>(b);
        ASSERT_EQ(toLongDouble(Extended(d)), static_cast<long double>(d));
    }
}

TEST(ExtendedX87, ConstantsOfTheFigures)
{
    EXPECT_EQ(toLongDouble(Extended(5) / Extended(100)), 0.05L);
    EXPECT_EQ(toLongDouble(Extended::ln(10)), std::log(10.0L));
    volatile long double ten = 10; // not folded: the x87 unit's own
    EXPECT_EQ(toLongDouble(Extended::ln(10)), logl(ten));
}

// Every count a column can hold: the logarithm is log2 n times the rounded
// ln 2 (the quad value, rounded once), within one unit of the x87 unit's
// result; and the step of the estimate, fed the x87 logarithm, matches the
// x87 arithmetic bit for bit.
TEST(ExtendedX87, LogarithmStepForEveryCount)
{
    const __float128 ln2Rounded = 0xb17217f7d1cf79acp-64L;
    const long double ln10 = std::log(10.0L);
    const Extended ln10Extended = Extended::ln(10);
    double logSum = 0.0;
    std::uint32_t x87Differs = 0;
    for (std::uint32_t n = 1; n <= 2000000; n += kStride) {
        const long double x87 = logl(static_cast<long double>(n));
        const Extended mine = Extended::ln(n);
        ASSERT_TRUE(withinOneUlp(toLongDouble(mine), x87)) << n;
        if (toLongDouble(mine) != x87)
            ++x87Differs;
        if (n % 16 == 1 || n < 4096) {
            ASSERT_EQ(toLongDouble(mine), nearestLongDouble(ln2Rounded * log2q(static_cast<__float128>(n)))) << n;
        }

        const double expected = static_cast<double>(static_cast<long double>(logSum) + x87 / ln10);
        const double step = (Extended(logSum) + fromLongDouble(x87) / ln10Extended).toDouble();
        ASSERT_EQ(step, expected) << "count " << n << " after " << std::hexfloat << logSum;
        logSum = expected < 40 ? expected : expected - 37.0;
    }
    // The x87 microcode misses the correctly rounded value now and then.
    RecordProperty("x87LogarithmOneUnitOff", static_cast<int>(x87Differs));
}

// e^x as the estimate takes it: x = fraction × ln 10 for a fraction in [0, 1).
// Correctly rounded (quad reference); within one unit of x87's expl; and
// the tenth it shows the same as x87's, including every argument next to
// the ones where e^x × 10 crosses a whole number.
TEST(ExtendedX87, ExponentialOverTheEstimateDomain)
{
    const long double ln10 = std::log(10.0L);
    std::mt19937_64 rng(17);
    const auto check = [&](double x) {
        const long double mine = toLongDouble(Extended::exp(x));
        const long double x87 = expl(static_cast<long double>(x));
        ASSERT_EQ(mine, nearestLongDouble(expq(static_cast<__float128>(x)))) << std::hexfloat << x;
        ASSERT_TRUE(withinOneUlp(mine, x87)) << std::hexfloat << x;
        ASSERT_EQ(static_cast<std::int32_t>(mine * 10.0L), static_cast<std::int32_t>(x87 * 10.0L)) << std::hexfloat << x;
    };
    for (std::uint32_t i = 0; i < 200000 / kStride; ++i) {
        const double fraction = std::ldexp(static_cast<double>(rng() >> 15), -49);
        check(static_cast<double>(static_cast<long double>(fraction) * ln10));
    }
    for (int k = 10; k < 100; ++k) {
        double x = static_cast<double>(std::log(static_cast<long double>(k) / 10.0L));
        for (int i = 0; i < 2000 && x > 0; ++i)
            x = std::nextafter(x, 0.0);
        for (int i = 0; i < 4000; i += static_cast<int>(kStride), x = std::nextafter(x, 3.0))
            check(x);
    }
}

TEST(ExtendedX87, CaptionsMatchTheX87Rule)
{
    std::mt19937_64 rng(25);
    std::uniform_int_distribution<std::int32_t> count(0, 2000000);
    std::uniform_int_distribution<int> used(0, 4);
    for (std::uint32_t i = 0; i < 30000 / kStride; ++i) {
        SlotCounts counts{};
        for (auto& c : counts)
            c = used(rng) == 0 ? 1 : count(rng);
        ASSERT_EQ(resultsCaption(counts, "."), test::x87Caption(counts, "."))
            << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " " << counts[4];
    }
    for (std::int32_t a = 1; a <= 2000000; a += static_cast<std::int32_t>(kStride) * 37) {
        for (std::int32_t b : {2147, 46341, 1999999, 2000000}) {
            const SlotCounts counts{a, b, 1, a, 1};
            ASSERT_EQ(resultsCaption(counts, ","), test::x87Caption(counts, ",")) << a << " " << b;
        }
    }
}

TEST(ExtendedX87, DecimalTextMatchesTheFortyDigitConversion)
{
    Operands operands;
    for (std::uint32_t i = 0; i < 100000 / kStride; ++i) {
        const long double value = std::ldexp(operands.next(), -static_cast<int>(operands.raw() % 40));
        ASSERT_EQ(decimalText(fromLongDouble(value), "."), test::x87DecimalText(value, ".")) << std::hexfloat << value;
    }
    for (std::int32_t tenths = 0; tenths <= 1000; ++tenths)
        ASSERT_EQ(tenthsText(tenths, "."),
                  test::x87DecimalText(static_cast<long double>(tenths) * static_cast<long double>(0.1), "."));
}

TEST(ExtendedX87, ProgressFiguresMatchTheX87Chain)
{
    std::mt19937_64 rng(33);
    std::uniform_real_distribution<double> magnitude(0.0, 15.0);
    for (int i = 0; i < 40; ++i) {
        const double total = std::floor(std::pow(10.0, magnitude(rng))) + 1;
        ProgressMeter meter(total, ".");
        test::X87Progress reference(total);
        const auto lines = static_cast<std::uint64_t>(std::min(total, 200000.0 / kStride));
        for (std::uint64_t line = 1; line <= lines; ++line) {
            meter.addLine();
            ASSERT_EQ(meter.tenths(), reference.addLine()) << "total " << total << " line " << line;
        }
    }
}

} // namespace
} // namespace quorlen
