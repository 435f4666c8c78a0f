/*
 * Keeps the entries in a sorted map, where a later entry replaces an earlier one of the same name,
 * and writes them one after another through minizip; a failure at any step becomes an exception.
 */
#include "PackageWriter.h"

#include <zip.h>

#include <stdexcept>

void PackageWriter::Add(const std::string& name, const std::string& bytes, bool compress) {
    entries[name] = {bytes, compress};
}

void PackageWriter::Write(const std::string& path) const {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) throw std::runtime_error("cannot create " + path);
    for (const auto& [name, entry] : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2000;  // a fixed date: builds are byte-for-byte repeatable
        // Days count from 1, while the month, left at 0, already means January.
        info.tmz_date.tm_mday = 1;
        int method = entry.second ? Z_DEFLATED : 0;
        if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                entry.second ? 9 : 0) != ZIP_OK ||
            zipWriteInFileInZip(zf, entry.first.data(), unsigned(entry.first.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK) {
            // Closes the archive so its handle is not leaked by the throw; the partial file stays
            // at path.
            zipClose(zf, nullptr);
            throw std::runtime_error("cannot write " + name + " into " + path);
        }
    }
    if (zipClose(zf, nullptr) != ZIP_OK) throw std::runtime_error("cannot close " + path);
}
