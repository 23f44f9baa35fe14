/*
 * Reads and replaces whole files through POSIX descriptors. The reader fills a local buffer and
 * hands it over only on success, so the caller's bytes survive every failure. The writer runs a
 * chain of steps on a temporary file, where the first failure skips the remaining ones except the
 * close, and the rename comes last.
 */
#include "platform/AtomicFile.h"

#include "platform/Log.h"
#include "platform/SystemFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileReadResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                             std::size_t maxSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing
                                                   : FileReadResult::Failed;
    }
    struct stat status {};
    // Opening a folder read-only succeeds, so the type is checked here, on the descriptor that
    // will be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileReadResult::Failed;
    }
    // Checked before the buffer is sized; a file of exactly maxSize bytes still passes.
    if (static_cast<std::uint64_t>(status.st_size) > maxSize) {
        ::close(fd);
        return FileReadResult::TooLarge;
    }
    std::vector<std::uint8_t> read;
    read.resize(static_cast<std::size_t>(status.st_size));
    // Up to the size seen: a file that shrank meanwhile ends early, a read the system
    // refuses (a bad sector, a file system gone) fails the whole read.
    std::size_t total = 0;
    while (total < read.size()) {
        const std::ptrdiff_t got = ReadSomeSystemFile(fd, read.data() + total, read.size() - total);
        if (got < 0) {
            ::close(fd);
            return FileReadResult::Failed;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // If 100 bytes were expected and 60 came, the result holds 60 without trailing zeros.
    read.resize(total);
    bytes = std::move(read);
    return FileReadResult::Read;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    // mkstemp fills in the six X's in place; staying beside the target keeps the rename within one
    // file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        Log(LogLevel::Warning, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    ok = ok && WriteSystemFile(fd, data, size) == size;
    ok = ok && ::fsync(fd) == 0;
    // The close stands left of the && so that it runs even after a failed step.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        Log(LogLevel::Warning, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace platform
