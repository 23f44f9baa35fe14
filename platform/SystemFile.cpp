/*
 * Opens, reads, writes, measures and closes files through POSIX calls, with descriptors as plain
 * ints that the caller owns and must close. To replace a file as a whole, a caller takes a
 * descriptor from CreateFileBeside, fills it with WriteSystemFile, closes it and renames the
 * temporary file itself. The path checks look at the file system at that moment only, so a later
 * open can still fail.
 */
#include "platform/SystemFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenSystemFile(const std::string& path, SystemFileMode mode) {
    switch (mode) {
    case SystemFileMode::Read:
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    case SystemFileMode::Truncate:
        // Without O_CREAT a missing file is an error here instead of a new empty file.
        return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    case SystemFileMode::Append:
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    // Reached only by a value outside the enumerators; errno is set so that this failure has a
    // reason too.
    errno = EINVAL;
    return -1;
}

int CreateFileBeside(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned int> counter{0};
    int descriptor = -1;
    // Only a taken name (EEXIST) is worth another try, up to 16 names; O_EXCL makes the open fail
    // instead of reusing a file that is already there.
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        // The process id separates processes and the counter separates calls within one: "a.dat"
        // in process 812 gives "a.dat.tmp-812-1" first.
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (descriptor >= 0 && ::stat(path.c_str(), &old) == 0) {
        ::fchmod(descriptor, old.st_mode & 07777);
    }
    return descriptor;
}

std::size_t ReadSystemFile(int descriptor, void* destination, std::size_t size) {
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t total = 0;
    // One read may deliver less than asked, so the loop goes on from `total`. A short result does
    // not tell the end of the file from an error.
    while (total < size) {
        const ssize_t got = ::read(descriptor, out + total, size - total);
        if (got > 0) {
            total += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return total;
}

std::ptrdiff_t ReadSomeSystemFile(int descriptor, void* destination, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(descriptor, destination, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

std::size_t WriteSystemFile(int descriptor, const void* source, std::size_t size) {
    const auto* in = static_cast<const unsigned char*>(source);
    std::size_t total = 0;
    while (total < size) {
        const ssize_t put = ::write(descriptor, in + total, size - total);
        if (put > 0) {
            total += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return total;
}

bool SeekSystemFile(int descriptor, std::int64_t offset, int origin) {
    // lseek returns the new position, so 0 is a success and only a negative value is a failure.
    return ::lseek(descriptor, static_cast<off_t>(offset), origin) >= 0;
}

std::uint64_t SystemFileSize(int descriptor) {
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || info.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool IsFolderFile(int descriptor) {
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CloseSystemFile(int descriptor) {
    return ::close(descriptor) == 0;
}

bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool MayWriteFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return !S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
    }
    const std::size_t slash = path.rfind('/');
    // "a/b.txt" is looked up in "a", "/b.txt" in "/" and "b.txt" in ".".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SyncToDisk(std::FILE* file) {
    // The stream's own buffer must reach the system first, because fsync knows nothing of bytes
    // still held by stdio.
    return file && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

std::optional<std::uint64_t> PlainFileSize(std::FILE* file) {
    struct stat info {};
    if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    struct stat info {};
    // errno still belongs to mkdir here; it is tested before stat can overwrite it.
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
