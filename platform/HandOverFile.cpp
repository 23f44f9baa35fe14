/*
 * Resolves a hand-over name to a path in the runtime folder, checks the file's kind, owner and
 * mode, then reads and deletes it. The caller gets a HandOverResult, and bytes is written only on
 * Taken.
 */
#include "platform/HandOverFile.h"

#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The full path of a hand-over file, or empty when the name leads out of the runtime
// folder.
std::string HandOverPath(std::string_view name) {
    const std::filesystem::path given(name);
    const std::string file = given.filename().string();
    if (file.empty() || file == "." || file == "..") {
        return {};
    }
    const std::filesystem::path folder(RuntimeFolder());
    // A bare name skips this check; for a path, canonical resolves links and dots on both sides,
    // so another spelling of the runtime folder still matches.
    if (given.has_parent_path()) {
        std::error_code error;
        const auto parent = std::filesystem::canonical(given.parent_path(), error);
        const auto runtime = std::filesystem::canonical(folder, error);
        if (error || parent != runtime) {
            return {};
        }
    }
    return (folder / file).string();
}

} // namespace

HandOverResult TakeHandOverFile(std::string_view name, std::size_t maxSize, std::string& bytes) {
    const std::string path = HandOverPath(name);
    if (path.empty()) {
        return HandOverResult::Refused;
    }
    struct stat status {};
    // lstat reports on a link itself, so the S_ISREG test below turns links away.
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? HandOverResult::Missing : HandOverResult::Failed;
    }
    // The mask 07777 keeps the set-id and sticky bits too, so both 0640 and 04600 are refused.
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 07777) != 0600) {
        return HandOverResult::Refused;
    }
    std::vector<std::uint8_t> read;
    const FileReadResult result = ReadWholeFile(path, read, maxSize);
    if (result == FileReadResult::Missing || result == FileReadResult::Failed) {
        return result == FileReadResult::Missing ? HandOverResult::Missing : HandOverResult::Failed;
    }
    ::unlink(path.c_str());
    if (result == FileReadResult::TooLarge) {
        return HandOverResult::TooLarge;
    }
    bytes.assign(read.begin(), read.end());
    return HandOverResult::Taken;
}

} // namespace platform
