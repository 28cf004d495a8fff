#include "engine/figures/results_estimate.h"

#include "engine/figures/extended.h"
#include "engine/figures/number_text.h"

#include <cstdint>
#include <limits>

namespace quorlen {

std::string resultsCaption(const SlotCounts& counts, std::string_view decimalSeparator)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Extended ln10 = Extended::ln(10);

    std::int32_t product = 1;
    bool exact = true;
    double logSum = 0.0;
    for (std::int32_t count : counts) {
        if (count <= 0)
            count = 1;
        logSum = (Extended(logSum) + Extended::ln(static_cast<std::uint32_t>(count)) / ln10).toDouble();
        if (kMax / product < count)
            exact = false;
        else
            product *= count;
    }

    if (exact)
        return "Results: " + integerText(product);

    // Truncations, never rounding: the label shows 4.2e9 for 4,294,967,296.
    const auto exponent = static_cast<std::int32_t>(logSum);
    const double fraction = logSum - exponent;
    const double argument = (Extended(fraction) * ln10).toDouble();
    const Extended power = Extended::exp(argument);
    const auto tenths = static_cast<std::int32_t>((power * Extended(10)).truncated());
    return "Results: " + tenthsText(tenths, decimalSeparator) + "e" + integerText(exponent);
}

} // namespace quorlen
