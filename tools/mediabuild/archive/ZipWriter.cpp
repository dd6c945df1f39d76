/*
 * Writes the entries to path + ".tmp" with minizip, deflating each at level 9 with the same file
 * info, and renames that file to path only after the archive has closed without error. Missing
 * parent directories are created first.
 */
#include "archive/ZipWriter.h"

#include <filesystem>
#include <stdexcept>
#include <zip.h>
#include <zlib.h>

namespace media
{

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    std::string temporary = path + ".tmp";
    zipFile zip = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + temporary);
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2027, info.tmz_date.tm_mon = 4, info.tmz_date.tm_mday = 14;
    for (const ZipEntry& entry : entries)
    {
        // The && chain stops at the first step that does not return ZIP_OK. The handle is then
        // closed before the throw, so the temporary file is not left open.
        bool ok =
            zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                9) == ZIP_OK &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
            zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
        {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write " + entry.name + " into " + temporary);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot finish " + temporary);
    // The finished archive takes the final name only here. An earlier throw leaves any existing
    // file at path as it was.
    std::filesystem::rename(temporary, target);
}

} // namespace media
