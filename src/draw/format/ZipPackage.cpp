#include "draw/format/ZipPackage.h"

#include "draw/model/DrawError.h"

#include <zip.h>

#include <system_error>
#include <unistd.h>

namespace qm::draw {

namespace {

constexpr zip_uint32_t kDeflateLevel = 3;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw DrawError("Cannot write the drawing file " + path.string() + ": " + reason);
}

[[noreturn]] void abandon(zip_t* archive, const std::filesystem::path& temp, const std::filesystem::path& path) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    fail(path, reason);
}

}  // namespace

void writeZipPackage(const std::vector<PackagePart>& parts, const std::filesystem::path& path,
                     PackageCompression compression) {
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        fail(path, text);
    }
    for (const auto& part : parts) {
        // The buffers stay alive in `parts` until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            abandon(archive, temp, path);
        }
        // Deflate's level 3, the last of its quick ones: the page part of a
        // large drawing (tens of megabytes of cells) packs in about 60 % of
        // the time level 4 takes, into a file about 8 % larger; level 6 takes
        // over twice as long for a file a fifth smaller.
        const bool stored = compression == PackageCompression::Stored;
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : kDeflateLevel) != 0)
            abandon(archive, temp, path);
    }
    if (zip_close(archive) != 0) abandon(archive, temp, path);
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        const std::string reason = ec.message();
        std::filesystem::remove(temp, ec);
        fail(path, reason);
    }
}

}  // namespace qm::draw
