#include "engine/figures/results_estimate.h"

#include "engine/figures/extended_float.h"
#include "engine/figures/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorlen {

std::string resultsCaption(const SlotCounts& counts, std::string_view decimalSeparator)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const long double ln10 = std::log(10.0L);

    std::int32_t product = 1;
    bool exact = true;
    double logSum = 0.0;
    for (std::int32_t count : counts) {
        if (count <= 0)
            count = 1;
        logSum = static_cast<double>(static_cast<long double>(logSum)
                                     + std::log(static_cast<long double>(count)) / ln10);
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
    const auto argument = static_cast<double>(static_cast<long double>(fraction) * ln10);
    const long double power = std::exp(static_cast<long double>(argument));
    const auto tenths = static_cast<std::int32_t>(power * 10.0L);
    return "Results: " + tenthsText(tenths, decimalSeparator) + "e" + integerText(exponent);
}

} // namespace quorlen
