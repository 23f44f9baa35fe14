/*
 * Turns a path as the game data spells it into one that exists on disk, in two stages. The text is
 * first split into components without touching the disk. The components are then tried below the
 * root exactly as spelled, and after that matched folder by folder against cached listings that
 * ignore case. The root and the listings are shared state under one mutex: public methods that use
 * them take it, and the Locked helpers expect it held. The mutex is not recursive, so code holding
 * it must call the helpers and not those public methods.
 */
#include "platform/PathResolver.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace platform {
namespace {

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Appends the first `count` parts, which must not exceed parts.size(). A base of "/" gets no
// second slash: "/" with {"a", "b"} and count 1 gives "/a".
std::string Join(std::string base, const std::vector<std::string>& parts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (base.empty() || base.back() != '/') {
            base += '/';
        }
        base += parts[i];
    }
    return base;
}

std::string WithoutTrailingSlash(std::string path) {
    // Stops at one character so that "/" does not become an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The root as an absolute path: the resolver's answers are real paths that callers hand
// back to it (a folder listing's files opened in turn), and a relative one would be
// joined to the root a second time.
std::string AbsoluteRoot(const std::string& root) {
    if (root.empty()) {
        return root;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(root, error);
    // Normalising can leave a slash at the end ("/data/x/.." becomes "/data/"), hence the second
    // trim. If no absolute path can be formed, the root is kept as given.
    return WithoutTrailingSlash(error ? root : absolute.lexically_normal().string());
}

} // namespace

const char* PathErrorText(PathError error) {
    switch (error) {
    case PathError::None:
        return "ok";
    case PathError::Empty:
        return "empty path";
    case PathError::Invalid:
        return "invalid path";
    case PathError::EscapesRoot:
        return "path leaves the data folder";
    case PathError::NotFound:
        return "file not found";
    }
    return "?";
}

// Purely lexical: "c:\Data\.\x\..\a.nif" loses its drive, skips the empty part and ".", drops "x"
// at "..", and yields {"Data", "a.nif"}.
PathComponents SplitDataPath(std::string_view path) {
    PathComponents result;
    if (path.empty()) {
        result.error = PathError::Empty;
        return result;
    }
    // A string_view may carry a NUL, but stat() would stop reading there and test a shorter path
    // than the one requested.
    if (path.find('\0') != std::string_view::npos) {
        result.error = PathError::Invalid;
        return result;
    }
    // Tested before the '/' case, so "c:/x" stays relative to the data root instead of becoming
    // absolute.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'))) {
        path.remove_prefix(2); // a drive means the data root
    } else if (path[0] == '/') {
        result.absolute = true;
    }
    size_t start = 0;
    // `<=` allows one last empty part when the path is empty or ends in a separator; it is skipped
    // below. After the final part, start is size + 1 and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        // At the top, an absolute path stays at "/", while a relative one is refused: in
        // "a/../../b" the first ".." removes "a" and the second finds nothing left.
        if (part == "..") {
            if (!result.parts.empty()) {
                result.parts.pop_back();
            } else if (!result.absolute) {
                result.error = PathError::EscapesRoot;
                result.parts.clear();
                return result;
            }
        } else if (!part.empty() && part != ".") {
            result.parts.emplace_back(part);
        }
        start = end + 1;
    }
    return result;
}

PathResolver& PathResolver::Instance() {
    static PathResolver resolver;
    return resolver;
}

void PathResolver::SetDataRoot(std::string_view root) {
    std::lock_guard lock(m_mutex);
    m_root = AbsoluteRoot(WithoutTrailingSlash(std::string(root)));
    m_rootSet = true;
    // The next lookups list their folders afresh.
    m_listings.clear();
}

std::string PathResolver::DataRoot() {
    std::lock_guard lock(m_mutex);
    return RootLocked();
}

std::string PathResolver::RootLocked() {
    // The environment is read once, on first need, and an empty variable counts as unset. A root
    // given through SetDataRoot beforehand means it is not read at all.
    if (!m_rootSet) {
        const char* env = std::getenv("CLIENT_DATA_DIR");
        m_root = AbsoluteRoot(
            WithoutTrailingSlash((env && *env) ? std::string(env) : ProgramFolder()));
        m_rootSet = true;
    }
    return m_root;
}

void PathResolver::ForgetListings() {
    std::lock_guard lock(m_mutex);
    m_listings.clear();
}

namespace {

// A listing made this long after the folder last changed holds every entry of that change:
// folder times are kept at a coarse step, so an entry added just after the listing may
// leave the folder's time as it was.
constexpr std::int64_t kSettledListingNs = 1'000'000'000;

// The folder's last change (its entries added, removed or renamed); -1 when it cannot be
// read.
std::int64_t FolderChangeNs(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return -1;
    }
    return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

std::int64_t WallClockNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

} // namespace

// The returned reference points into the map: it stays valid while other folders are added, but a
// reload overwrites its contents and erasing the folder ends it.
const PathResolver::Listing& PathResolver::ListingLocked(const std::string& folder, bool reload) {
    auto found = m_listings.find(folder);
    if (found != m_listings.end() && !reload) {
        return found->second;
    }
    Listing listing;
    // Taken before the entries are read. A change during the listing then gives the folder a later
    // time than the one stored, and a later miss notices it.
    listing.changedNs = FolderChangeNs(folder);
    // With a change at 10.0 s, a listing made at 10.4 s is not settled and one made at 11.5 s is.
    // An unreadable time (-1) is never settled.
    listing.settled =
        listing.changedNs >= 0 && WallClockNs() - listing.changedNs > kSettledListingNs;
    std::error_code error;
    // The error_code overloads make a missing or unreadable folder end the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        listing.names.push_back(it->path().filename().string());
    }
    // FindEntryLocked relies on this order for its binary search and for a repeatable choice
    // between case variants: "A.nif" sorts before "a.nif".
    std::sort(listing.names.begin(), listing.names.end());
    return m_listings[folder] = std::move(listing);
}

std::string PathResolver::FindEntryLocked(const std::string& folder, const std::string& name) {
    // The first pass accepts a cached listing, the second forces a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Listing& listing = ListingLocked(folder, attempt == 1);
        if (std::binary_search(listing.names.begin(), listing.names.end(), name)) {
            return name;
        }
        const std::string* first = nullptr;
        int matches = 0;
        // The order is case-sensitive, so variants need not be neighbours and the whole listing is
        // scanned.
        for (const std::string& entry : listing.names) {
            if (EqualsNoCase(entry, name)) {
                if (!first) {
                    first = &entry;
                }
                ++matches;
            }
        }
        if (first) {
            if (matches > 1) {
                Log(LogLevel::Warning, "%s: %d names differ only by case from '%s'; using '%s'",
                    folder.c_str(), matches, name.c_str(), first->c_str());
            }
            return *first;
        }
        // Not in the listing: the folder is read again only when it may have changed since
        // (a missing file asked for every frame costs a look at the folder's time, not a
        // listing).
        if (attempt == 0 && listing.settled && FolderChangeNs(folder) == listing.changedNs) {
            break;
        }
    }
    return {};
}

// Extends `path` in place with the spelling found on disk. On failure it holds only the part
// matched so far, so callers report the wanted path instead.
bool PathResolver::WalkLocked(std::string& path, const std::vector<std::string>& parts,
                              size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const std::string entry = FindEntryLocked(path.empty() ? "/" : path, parts[i]);
        if (entry.empty()) {
            return false;
        }
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        path += entry;
    }
    return true;
}

ResolvedPath PathResolver::Resolve(std::string_view path) {
    const PathComponents split = SplitDataPath(path);
    if (split.error != PathError::None) {
        return {split.error, std::string(path)};
    }
    std::lock_guard lock(m_mutex);
    const std::string base = split.absolute ? std::string("/") : RootLocked();
    const std::string wanted = Join(base, split.parts, split.parts.size());
    // A correctly spelled path costs one stat() and needs no listing.
    if (Exists(wanted)) {
        return {PathError::None, wanted};
    }
    std::string found = base;
    if (!WalkLocked(found, split.parts, split.parts.size())) {
        return {PathError::NotFound, wanted};
    }
    return {PathError::None, found};
}

ResolvedPath PathResolver::ResolveForWrite(std::string_view path) {
    const PathComponents split = SplitDataPath(path);
    if (split.error != PathError::None) {
        return {split.error, std::string(path)};
    }
    // Paths such as "c:\" or "." name no file to write. This also keeps the subtraction below from
    // wrapping.
    if (split.parts.empty()) {
        return {PathError::Invalid, std::string(path)};
    }
    std::lock_guard lock(m_mutex);
    const std::string base = split.absolute ? std::string("/") : RootLocked();
    const size_t folders = split.parts.size() - 1;
    const std::string wanted = Join(base, split.parts, split.parts.size());
    std::string folder = Join(base, split.parts, folders);
    if (!Exists(folder)) {
        // The walk starts again from the base, since any of the joined folder names may differ in
        // case.
        folder = base;
        if (!WalkLocked(folder, split.parts, folders)) {
            return {PathError::NotFound, wanted};
        }
    }
    const std::string& name = split.parts.back();
    // If "Config.ini" exists and "config.ini" is requested, the existing spelling is returned, so
    // writing does not create a second variant. This must precede the erase, because the lookup
    // itself may cache the listing.
    std::string entry = FindEntryLocked(folder, name);
    // The folder is about to change: its cached listing would be stale.
    m_listings.erase(folder);
    return {PathError::None, Join(folder, {entry.empty() ? name : entry}, 1)};
}

} // namespace platform
