#include "row_options.h"

#include "option_errors.h"

#include <string>

namespace quorlen::cli {

namespace {

constexpr const char* kNamesInFilesOnly = "--campaign, --campaign-column, --ad-group and --ad-group-column go with "
                                          "--format=google-ads or microsoft-ads";
constexpr const char* kValuesInFilesOnly = "--bid, --final-url and --status go with --format=google-ads or microsoft-ads";

// A format the engine refuses, in the words of the options.
std::string usageText(FormatProblem problem, const RowFormat& format)
{
    const std::string option = "--format=" + std::string(nameOf(format.file));
    switch (problem) {
    case FormatProblem::PrefixWithMatchTypes:
    case FormatProblem::PrefixInAFile:
        return "--prefix and --suffix go only with plain lines, not with --match, --negative or --format";
    case FormatProblem::CampaignInLines: return kNamesInFilesOnly;
    case FormatProblem::ValuesInLines: return kValuesInFilesOnly;
    case FormatProblem::NoCampaign: return option + " needs --campaign=NAME or --campaign-column=N";
    case FormatProblem::CampaignNameAndColumn: return "--campaign and --campaign-column exclude each other";
    case FormatProblem::AdGroupNameAndColumn: return "--ad-group and --ad-group-column exclude each other";
    case FormatProblem::NoAdGroup: return option + " needs --ad-group=NAME or --ad-group-column=N for positive keywords";
    case FormatProblem::NamesOnlyWithoutColumn: return "--name-only goes with --campaign-column=N or --ad-group-column=N";
    case FormatProblem::ValuesOnNegatives: return "--bid, --final-url and --status go with positive keywords, not with --negative";
    case FormatProblem::BidRefused: return "invalid value for --bid: " + formatProblemText(problem, format);
    case FormatProblem::FinalUrlRefused: return "invalid value for --final-url: " + formatProblemText(problem, format);
    case FormatProblem::BroadNegativeInMicrosoft:
        return "Microsoft Advertising takes negative keywords in phrase or exact match only: "
               "add --match=phrase, --match=exact or --match=phrase,exact";
    case FormatProblem::MatchTypeTwice: break; // matchTypes refuses it, naming the list as written
    }
    return formatProblemText(problem, format);
}

void checkListNumber(const char* option, const std::optional<std::size_t>& list, std::size_t lists)
{
    if (list && *list > lists)
        throw UsageError("invalid value for " + std::string(option) + ": '" + std::to_string(*list) + "' (1 to "
                         + std::to_string(lists) + ", the LISTs given)");
}

} // namespace

RowFormat rowFormatOf(const Options& o, std::optional<std::size_t> campaignColumn, std::optional<std::size_t> adGroupColumn)
{
    RowFormat format = o.rows;
    format.line = o.format;
    format.campaignColumn = campaignColumn;
    format.adGroupColumn = adGroupColumn;
    format.campaignNamesOnly = o.namesOnly && campaignColumn;
    format.adGroupNamesOnly = o.namesOnly && adGroupColumn;
    return format;
}

// The format's rules are the engine's, told here in the options' words; the
// rules below them are about the options themselves (one given with an
// empty value, a list number beyond the LISTs given). Those are told before
// a Microsoft broad negative, which comes last.
void checkRows(const Options& o, const RowOptionsGiven& given)
{
    const auto column = [](const std::optional<std::size_t>& list) {
        return list ? std::optional<std::size_t>(*list - 1) : std::nullopt;
    };
    const RowFormat format = rowFormatOf(o, column(o.campaignList), column(o.adGroupList));
    const auto problem = formatProblem(format);
    if (problem && problem != FormatProblem::BroadNegativeInMicrosoft)
        throw UsageError(usageText(*problem, format));
    const bool lines = format.file == FileFormat::Lines;
    if (lines && (given.campaign || given.adGroup))
        throw UsageError(kNamesInFilesOnly);
    if (lines && (given.bid || given.finalUrl))
        throw UsageError(kValuesInFilesOnly);
    if (given.campaign && o.campaignList)
        throw UsageError(usageText(FormatProblem::CampaignNameAndColumn, format));
    if (given.adGroup && o.adGroupList)
        throw UsageError(usageText(FormatProblem::AdGroupNameAndColumn, format));
    if (given.adGroup && format.adGroup.empty())
        throw UsageError("--ad-group needs a name");
    if (given.bid && format.bid.empty())
        throw UsageError("--bid needs an amount");
    if (given.finalUrl && format.finalUrl.empty())
        throw UsageError("--final-url needs a URL");
    if (!format.createAdGroups && format.file != FileFormat::MicrosoftAds)
        throw UsageError("--no-ad-group-records goes only with --format=microsoft-ads");
    checkListNumber("--campaign-column", o.campaignList, o.lists.size());
    checkListNumber("--ad-group-column", o.adGroupList, o.lists.size());
    if (o.namesOnly && !o.campaignList && !o.adGroupList)
        throw UsageError(usageText(FormatProblem::NamesOnlyWithoutColumn, format));
    const std::size_t naming = o.campaignList && o.adGroupList && *o.campaignList != *o.adGroupList ? 2 : 1;
    if (o.namesOnly && o.lists.size() <= naming)
        throw UsageError("--name-only needs a keyword list besides the lists that name campaigns and ad groups");
    if (problem)
        throw UsageError(usageText(*problem, format));
}

} // namespace quorlen::cli
