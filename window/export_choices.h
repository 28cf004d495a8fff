#pragma once

#include "engine/rows/row_format.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorlen {

// Files of at most this many rows when an export is split, until the user
// picks another size. Neither platform's documented limit on the rows of
// one import file could be verified, so this is a conservative size that
// both take and that a spreadsheet opens whole.
inline constexpr std::uint64_t kDefaultRowsPerFile = 100000;

// What the export dialog was last confirmed with; the next showing starts
// from there.
struct ExportChoices {
    bool broad = true;
    bool phrase = false;
    bool exact = false;
    bool negative = false;
    bool everyOrder = false; // the rows once for every order of the columns
    // The campaign last typed: a file's name is no campaign of the account's.
    QString campaign;
    std::optional<std::size_t> campaignSlot; // the slot whose keywords name the campaign
    QString adGroup;
    std::optional<std::size_t> adGroupSlot; // the slot whose keywords name the ad group
    bool namesOnly = false; // those columns name and give the keyword no part
    QString bid;
    QString finalUrl;
    std::optional<KeywordStatus> status; // none: the platform's default
    bool createAdGroups = true;          // the Microsoft file's Ad Group records
    bool split = false;
    std::uint64_t rowsPerFile = kDefaultRowsPerFile;
};

} // namespace quorlen
