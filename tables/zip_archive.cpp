#include "tables/zip_archive.h"

#include "tables/table_error.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quorlen {
namespace {

// zip_error_t with its clean-up tied to scope.
class ZipError {
public:
    explicit ZipError(int code) { zip_error_init_with_code(&error_, code); }
    ZipError() { zip_error_init(&error_); }
    ~ZipError() { zip_error_fini(&error_); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &error_; }

    // What a person reads: the system's reason where there is one.
    std::string reason()
    {
        switch (zip_error_code_zip(&error_)) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
            return "not a zip file (a workbook is one)";
        case ZIP_ER_NOENT:
            return std::strerror(ENOENT);
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
            if (zip_error_system_type(&error_) == ZIP_ET_SYS)
                return std::strerror(zip_error_code_system(&error_));
            break;
        default:
            break;
        }
        return zip_error_strerror(&error_);
    }

private:
    zip_error_t error_;
};

std::string cannotRead(const std::string& name)
{
    return "Cannot read file " + name + ": ";
}

constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kZipMember("PK\x03\x04", 4);
// The stream of an encrypted Office document, as its compound file's
// directory names it (UTF-16).
constexpr std::string_view kEncryptedPackage("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
constexpr std::size_t kLookedAt = std::size_t{1} << 20;

// Why a file that is no zip archive is not read, from its first bytes: a
// compound file is an Excel 97-2003 workbook or a password-protected one
// (Excel encrypts a workbook into one); a zip's start without its directory
// is a file cut short.
std::string notZipReason(std::string_view start)
{
    if (start.empty())
        return "it is empty";
    if (start.starts_with(kCompoundFile)) {
        if (start.find(kEncryptedPackage) != std::string_view::npos)
            return "the workbook is password-protected; save it without a password";
        return "it is an Excel 97-2003 workbook, which is not read: save it as .xlsx";
    }
    if (start.starts_with(kZipMember))
        return "it is damaged or cut short (its zip directory is missing)";
    return "not a zip file (a workbook is one)";
}

std::string startOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string start(kLookedAt, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return start;
}

bool notZip(int code)
{
    return code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS;
}

} // namespace

void ZipEntry::Close::operator()(zip_file* file) const
{
    zip_fclose(file);
}

std::size_t ZipEntry::read(std::span<char> buffer)
{
    const zip_int64_t n = zip_fread(file_.get(), buffer.data(), buffer.size());
    if (n < 0)
        throw TableError(what_ + " is damaged (" + zip_file_strerror(file_.get()) + ")");
    return static_cast<std::size_t>(n);
}

void ZipArchive::Discard::operator()(zip* archive) const
{
    zip_discard(archive); // read only: nothing to write back
}

ZipArchive ZipArchive::open(const std::string& path, std::string name)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw TableError("Cannot open file " + name + ": it is a folder");
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        if (notZip(code))
            throw TableError(cannotRead(name) + notZipReason(startOfFile(path)));
        ZipError error(code);
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN)
            throw TableError("Cannot open file " + name + ": " + error.reason());
        throw TableError(cannotRead(name) + error.reason());
    }
    return ZipArchive(archive, std::move(name)).checked();
}

ZipArchive ZipArchive::fromBytes(std::string_view bytes, std::string name)
{
    ZipError error;
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get());
    if (source == nullptr)
        throw TableError(cannotRead(name) + error.reason());
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, error.get());
    if (archive == nullptr) {
        zip_source_free(source); // the archive owns it only once opened
        if (notZip(zip_error_code_zip(error.get())))
            throw TableError(cannotRead(name) + notZipReason(bytes.substr(0, kLookedAt)));
        throw TableError(cannotRead(name) + error.reason());
    }
    return ZipArchive(archive, std::move(name)).checked();
}

// libzip opens an empty file as an archive without members; to a person
// that file is just empty.
ZipArchive ZipArchive::checked() &&
{
    if (zip_get_num_entries(archive_.get(), 0) <= 0)
        throw TableError(cannotRead(name_) + "it is empty");
    return std::move(*this);
}

std::optional<ZipEntry> ZipArchive::find(const std::string& member)
{
    zip_int64_t index = zip_name_locate(archive_.get(), member.c_str(), 0);
    if (index < 0)
        index = zip_name_locate(archive_.get(), member.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_file* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        const int code = zip_error_code_zip(zip_get_error(archive_.get()));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            throw TableError(cannotRead(name_) + "the workbook is password-protected; save it without a password");
        throw TableError(cannotRead(name_) + member + " is damaged (" + zip_strerror(archive_.get()) + ")");
    }
    return ZipEntry(file, cannotRead(name_) + member);
}

ZipEntry ZipArchive::entry(const std::string& member)
{
    std::optional<ZipEntry> found = find(member);
    if (!found)
        throw TableError(cannotRead(name_) + "it has no " + member + " (not a workbook, or a damaged one)");
    return std::move(*found);
}

} // namespace quorlen
