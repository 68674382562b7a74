#include "draw/format/ZipPackage.h"

#include "draw/format/FileReplacement.h"
#include "draw/model/DrawError.h"

#include <zip.h>

namespace qm::draw {

namespace {

constexpr zip_uint32_t kDeflateLevel = 3;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw DrawError("Cannot write the drawing file " + path.string() + ": " + reason);
}

// The package is made in memory, then put in place as one file: the zip
// library's own temporary would carry a longer name than the file's.
class MemoryArchive {
public:
    explicit MemoryArchive(const std::filesystem::path& path) : path_(path) {
        zip_error_t error;
        zip_error_init(&error);
        buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (buffer_) archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
        if (!archive_) {
            const std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            if (buffer_) zip_source_free(buffer_);
            fail(path_, reason);
        }
        zip_error_fini(&error);
        // Kept past zip_close, which writes the package into it.
        zip_source_keep(buffer_);
    }
    ~MemoryArchive() {
        if (archive_) zip_discard(archive_);
        zip_source_free(buffer_);
    }
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;

    zip_t* archive() const { return archive_; }
    [[noreturn]] void abandon() const { fail(path_, zip_strerror(archive_)); }

    // Closes the archive and answers the package's bytes.
    std::string close() {
        if (zip_close(archive_) != 0) abandon();
        archive_ = nullptr;
        zip_stat_t st;
        zip_stat_init(&st);
        std::string bytes;
        if (zip_source_stat(buffer_, &st) == 0 && zip_source_open(buffer_) == 0) {
            bytes.resize(st.size);
            const zip_int64_t read = zip_source_read(buffer_, bytes.data(), st.size);
            zip_source_close(buffer_);
            if (read == static_cast<zip_int64_t>(st.size)) return bytes;
        }
        fail(path_, zip_error_strerror(zip_source_error(buffer_)));
    }

private:
    std::filesystem::path path_;
    zip_source_t* buffer_ = nullptr;
    zip_t* archive_ = nullptr;
};

}  // namespace

void writeZipPackage(const std::vector<PackagePart>& parts, const std::filesystem::path& path,
                     PackageCompression compression) {
    MemoryArchive package(path);
    zip_t* archive = package.archive();
    for (const auto& part : parts) {
        // The buffers stay alive in `parts` until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            package.abandon();
        }
        // Deflate's level 3, the last of its quick ones: the page part of a
        // large drawing (tens of megabytes of cells) packs in about 60 % of
        // the time level 4 takes, into a file about 8 % larger; level 6 takes
        // over twice as long for a file a fifth smaller.
        const bool stored = compression == PackageCompression::Stored;
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : kDeflateLevel) != 0)
            package.abandon();
    }
    replaceFileContent(path, package.close());
}

}  // namespace qm::draw
