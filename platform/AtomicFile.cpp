#include "platform/AtomicFile.h"

#include "platform/Log.h"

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
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileReadResult::Failed;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxSize) {
        ::close(fd);
        return FileReadResult::TooLarge;
    }
    std::vector<std::uint8_t> read;
    read.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < read.size()) {
        const ssize_t count = ::read(fd, read.data() + done, read.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    ::close(fd);
    read.resize(done); // a file that shrank while it was read
    bytes = std::move(read);
    return FileReadResult::Read;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        Log(LogLevel::Warning, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t count = ::write(fd, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        Log(LogLevel::Warning, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace platform
