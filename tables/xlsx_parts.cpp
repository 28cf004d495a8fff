#include "tables/xlsx_parts.h"

#include "tables/table_error.h"
#include "tables/xml_reader.h"

#include <algorithm>

namespace quorlen {
namespace {

// Far more than a workbook's sheets and parts; bounds what a damaged list
// can cost.
constexpr std::size_t kMaxListed = 65536;

void checkCount(std::size_t count, std::string_view what, std::string_view of)
{
    if (count >= kMaxListed)
        throw TableError(std::string(what) + " lists more than 65536 " + std::string(of));
}

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
};

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(std::string_view what) : what_(what) {}

    std::vector<Relationship> relationships;

    XmlContent start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "Relationship" && attributes["TargetMode"] != "External") {
            checkCount(relationships.size(), what_, "relationships");
            relationships.push_back({std::string(attributes["Id"]), std::string(attributes["Type"]),
                                     std::string(attributes["Target"])});
        }
        return XmlContent::Read;
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}

private:
    std::string_view what_;
};

struct SheetEntry {
    std::string name;
    std::string relationship;
};

class WorkbookHandler : public XmlHandler {
public:
    explicit WorkbookHandler(std::string_view what) : what_(what) {}

    std::vector<SheetEntry> sheets;

    XmlContent start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "sheet") {
            checkCount(sheets.size(), what_, "sheets");
            sheets.push_back({std::string(attributes["name"]), std::string(attributes["id"])});
        }
        return XmlContent::Read;
    }
    void end(std::string_view name) override { finished_ = finished_ || name == "sheets"; }
    void text(std::string_view) override {}
    bool done() const override { return finished_; }

private:
    std::string_view what_;
    bool finished_ = false;
};

// The relationships of a part, from the .rels member beside it.
std::vector<Relationship> relationshipsOf(ZipArchive& archive, std::string_view part, const ReadStop& stop)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1));
    const std::string file(slash == std::string_view::npos ? part : part.substr(slash + 1));
    const std::string rels = folder + "_rels/" + file + ".rels";
    std::optional<ZipEntry> entry = archive.find(rels);
    if (!entry)
        return {};
    const std::string what = "Cannot read file " + archive.name() + ": " + rels;
    RelationshipsHandler handler(what);
    readXml(*entry, what, kRelationshipNamespaces, handler, stop);
    return std::move(handler.relationships);
}

const Relationship* ofType(const std::vector<Relationship>& relationships, std::string_view tail)
{
    const auto it = std::find_if(relationships.begin(), relationships.end(),
                                 [&](const Relationship& r) { return endsWith(r.type, tail); });
    return it == relationships.end() ? nullptr : &*it;
}

} // namespace

std::string resolvePart(std::string_view sourcePart, std::string_view target)
{
    std::string path;
    if (!target.starts_with('/')) {
        const std::size_t slash = sourcePart.rfind('/');
        if (slash != std::string_view::npos)
            path = sourcePart.substr(0, slash + 1);
    }
    path += target;
    std::vector<std::string_view> steps;
    for (std::string_view rest = path; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
    }
    std::string out;
    for (const std::string_view step : steps)
        out.append(out.empty() ? "" : "/").append(step);
    return out;
}

XlsxParts readXlsxParts(ZipArchive& archive, const ReadStop& stop)
{
    const std::vector<Relationship> package = relationshipsOf(archive, "", stop);
    const Relationship* document = ofType(package, "/officeDocument");
    const std::string workbookPart = document ? resolvePart("", document->target) : "xl/workbook.xml";

    ZipEntry workbookEntry = archive.entry(workbookPart);
    const std::string what = "Cannot read file " + archive.name() + ": " + workbookPart;
    WorkbookHandler workbook(what);
    readXml(workbookEntry, what, kSpreadsheetNamespaces, workbook, stop);
    const std::vector<Relationship> links = relationshipsOf(archive, workbookPart, stop);

    XlsxParts parts;
    for (SheetEntry& sheet : workbook.sheets) {
        const auto link = std::find_if(links.begin(), links.end(),
                                       [&](const Relationship& r) { return r.id == sheet.relationship; });
        XlsxSheet out{std::move(sheet.name), {}, false};
        if (link != links.end()) {
            out.part = resolvePart(workbookPart, link->target);
            out.isWorksheet = endsWith(link->type, "/worksheet");
        }
        parts.sheets.push_back(std::move(out));
    }
    if (const Relationship* strings = ofType(links, "/sharedStrings"))
        parts.sharedStrings = resolvePart(workbookPart, strings->target);
    return parts;
}

} // namespace quorlen
