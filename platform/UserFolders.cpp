/*
 * Works out where the program runs from and where it may write, from environment variables with
 * fallbacks. The data, cache and runtime lookups pass a base folder to one helper, which appends
 * the application's subfolder and creates what is missing with mode 0700. The log folder builds on
 * the data folder, which also stands in when the private runtime folder is refused. Nothing is
 * cached, so a changed environment shows at the next call.
 */
#include "platform/UserFolders.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kAppFolder = "lodestar";

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// A variable set to an empty string counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : fallback;
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return (home && *home) ? std::string(home) : std::string("/tmp");
}

// Creates every missing folder of the path with the given mode; true when it exists.
bool MakeFolders(const std::string& path, mode_t mode) {
    std::string partial;
    for (size_t i = 0; i < path.size(); ++i) {
        partial += path[i];
        // For "/a/b/" this tries "/a/" and then "/a/b/"; i > 0 skips the root, and the second test
        // catches a last part without a slash.
        if ((path[i] == '/' && i > 0) || i + 1 == path.size()) {
            if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) {
                Log(LogLevel::Warning, "cannot create folder %s: %s", partial.c_str(),
                    std::strerror(errno));
                return false;
            }
        }
    }
    return true;
}

// The path comes back even when creation fails; MakeFolders has then logged a warning.
std::string AppFolderUnder(const std::string& base, mode_t mode) {
    std::string folder = WithSlash(base) + kAppFolder + "/";
    MakeFolders(folder, mode);
    return folder;
}

} // namespace

std::string ProgramPath() {
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    // readlink writes no terminating zero, so the string is built from the length.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string UserDataFolder() {
    return AppFolderUnder(EnvOr("XDG_DATA_HOME", Home() + "/.local/share"), 0700);
}

std::string UserCacheFolder() {
    return AppFolderUnder(EnvOr("XDG_CACHE_HOME", Home() + "/.cache"), 0700);
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return AppFolderUnder(runtime, 0700);
    }
    // Without a runtime folder, a private one of our own: created 0700 and refused
    // when somebody else owns it.
    std::string folder = "/tmp/" + std::string(kAppFolder) + "-" + std::to_string(::getuid()) + "/";
    MakeFolders(folder, 0700);
    // MakeFolders leaves the owner and mode of an existing folder alone, so both are checked here:
    // 0755 & 077 leaves 055, which is refused.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        Log(LogLevel::Error, "runtime folder %s is not private; using the data folder",
            folder.c_str());
        return UserDataFolder();
    }
    return folder;
}

std::string DocumentsFolder() { return WithSlash(EnvOr("XDG_DOCUMENTS_DIR", Home())); }

std::string LogFolder() {
    std::string folder = UserDataFolder() + "logs/";
    MakeFolders(folder, 0700);
    return folder;
}

} // namespace platform
