#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace quorlen {

// One member of an open zip archive, read front to back.
class ZipEntry {
public:
    // Fills the start of buffer; 0 at the end. Throws TableError when the
    // member is damaged.
    std::size_t read(std::span<char> buffer);

private:
    friend class ZipArchive;
    struct Close {
        void operator()(zip_file* file) const;
    };
    ZipEntry(zip_file* file, std::string what) : file_(file), what_(std::move(what)) {}

    std::unique_ptr<zip_file, Close> file_;
    std::string what_; // "Cannot read file NAME: " and the member's name
};

// A zip archive (the container of .xlsx and .ods workbooks), opened from a
// file or from bytes that outlive it. Failures throw TableError naming the
// file (name) and the reason.
class ZipArchive {
public:
    static ZipArchive open(const std::string& path, std::string name);
    static ZipArchive fromBytes(std::string_view bytes, std::string name);

    // The member of that name; spelt in another case when no member has the
    // exact name. Nothing when there is neither.
    std::optional<ZipEntry> find(const std::string& member);
    // The same, but a missing member is an error ("… has no MEMBER").
    ZipEntry entry(const std::string& member);

    const std::string& name() const { return name_; }

private:
    struct Discard {
        void operator()(zip* archive) const;
    };
    ZipArchive(zip* archive, std::string name) : archive_(archive), name_(std::move(name)) {}
    ZipArchive checked() &&;

    std::unique_ptr<zip, Discard> archive_;
    std::string name_;
};

} // namespace quorlen
