// Deterministic ZIP writing with libzip.
#include "content/zip_writer.h"

#include <sys/stat.h>
#include <zip.h>

namespace quenlor::content {
namespace {

// 1 January 2007, midnight, in the MS-DOS form the ZIP directory stores.
constexpr zip_uint16_t kDosDate = ((2007 - 1980) << 9) | (1 << 5) | 1;
// Midnight; with kDosDate every member carries the same time stamp, so the bytes do not depend on
// when the archive is written.
constexpr zip_uint16_t kDosTime = 0;
// Unix mode sits in the high 16 bits of the external attributes; a folder also sets 0x10, the
// MS-DOS directory bit, in the low byte.
constexpr zip_uint32_t kFileAttributes = static_cast<zip_uint32_t>(S_IFREG | 0644) << 16;
constexpr zip_uint32_t kFolderAttributes = (static_cast<zip_uint32_t>(S_IFDIR | 0755) << 16) | 0x10;

std::string LibzipError(zip_t* archive) {
    return zip_strerror(archive);
}

} // namespace

bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members, std::string& error) {
    int code = 0;
    // ZIP_TRUNCATE ignores whatever the file held, so the archive holds only the given members.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        // A failed open leaves no archive to ask, so the message is built from the bare error
        // code.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = path.string() + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    for (const ZipMember& member : members) {
        // A trailing '/' alone marks a folder; a folder's bytes are not written.
        const bool folder = !member.name.empty() && member.name.back() == '/';
        zip_int64_t index = -1;
        if (folder) {
            index = zip_dir_add(archive, member.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The members outlive zip_close, which is when libzip reads them.
            zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
            index =
                source == nullptr ? -1 : zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // The archive takes the source only when zip_file_add succeeds, so a failed add frees
            // it here.
            if (index < 0 && source != nullptr) {
                zip_source_free(source);
            }
        }
        // Each member is added, stamped, given its attributes and, for a file, deflate at level 9;
        // the first failure abandons every change through zip_discard.
        if (index < 0 ||
            zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             folder ? kFolderAttributes : kFileAttributes) != 0 ||
            (!folder &&
             zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0)) {
            error = path.string() + ": " + member.name + ": " + LibzipError(archive);
            zip_discard(archive);
            return false;
        }
    }
    // Member data is read here; a failed close leaves the archive open, so it still has to be
    // discarded.
    if (zip_close(archive) != 0) {
        error = path.string() + ": " + LibzipError(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace quenlor::content
