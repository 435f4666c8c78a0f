#include "menu/ConfigFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The file that writing to path reaches: symbolic links followed, also to a
// file that is not there yet; empty for a loop of links.
fs::path WriteTarget(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {};
}

// A file-size limit ends the process at the first byte past it unless its
// signal is ignored: while the settings are written, the write fails instead
// and the old bytes are kept.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &saved);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &saved, nullptr); }

private:
    struct sigaction saved {};
};

// Writes all of data at the descriptor's offset; false when any of it fails.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in folder last through a power cut.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Replace { kDone, kWriteFailed, kRefused, kNoScratch };

// Writes the text beside target, syncs it and renames it over target, so a
// failed write or a power cut leaves the previous file whole. The new file
// takes the old one's owner and mode. Only a plain file of one name that the
// game could open for writing itself is replaced so (or one not there yet,
// where the folder takes a new file); a file it could not is refused, and
// anything else, or a scratch file that cannot be made, is left to the
// direct write.
Replace ReplaceByRename(const fs::path& target, const std::string& text) {
    if (target.empty()) return Replace::kNoScratch;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Replace::kNoScratch;
    if (exists && (!S_ISREG(old.st_mode) || old.st_nlink != 1)) return Replace::kNoScratch;
    if (exists) {
        // The folder's rights alone would let a read-only file be renamed over.
        const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) return Replace::kRefused;
        ::close(probe);
    }

    // A scratch file left by an earlier run is made afresh; a folder of that name stays.
    const std::string scratch = target.string() + ".new";
    ::unlink(scratch.c_str());
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Replace::kNoScratch;
    const bool sameOwnerAndMode =
        !exists || (::fchown(fd, old.st_uid, old.st_gid) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0);
    if (!sameOwnerAndMode) {
        ::close(fd);
        ::unlink(scratch.c_str());
        return Replace::kNoScratch;
    }
    // On the disk before the rename: a power cut then cannot leave an empty file.
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(scratch.c_str());
        return Replace::kWriteFailed;
    }
    if (std::rename(scratch.c_str(), target.c_str()) != 0) {
        ::unlink(scratch.c_str());
        return Replace::kNoScratch;
    }
    SyncFolder(target.parent_path());
    return Replace::kDone;
}

// Rewrites the file in place, as a plain write does (through links, into a
// read-only folder), but without cutting it first: the new text overwrites
// the old from the start and the file is then cut to its length, so a text
// no longer than the old one needs no new space. A write that fails puts
// back the bytes it covered and the old length.
void WriteInPlace(const char* name, const std::string& text) {
    int fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES) fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string covered;   // the old bytes the new text lies over
    if (regular && readable) {
        covered.resize(static_cast<size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(text.size()))));
        const ssize_t n = ::pread(fd, covered.data(), covered.size(), 0);
        covered.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    bool ok = WriteAll(fd, text.data(), text.size());
    if (ok && regular) ok = ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    if (!ok && regular && ::lseek(fd, 0, SEEK_SET) == 0) {
        WriteAll(fd, covered.data(), covered.size());
        ::ftruncate(fd, st.st_size);
    }
    ::close(fd);
}

}  // namespace

void WriteConfigFile(const char* name, const std::string& text) {
    FileSizeSignalIgnored limitFailsTheWrite;
    const Replace replaced = ReplaceByRename(WriteTarget(name), text);
    if (replaced == Replace::kNoScratch) WriteInPlace(name, text);
}
