#pragma once
// Finds files named the way the game data names them: Windows-style relative paths
// ("ResSystem\ItemInfo.zrn") in any letter case, below one data root.
//
// - Backslashes and slashes both separate; repeated separators and "." collapse.
// - A drive letter ("c:\data\x.nif") or a leading backslash means the data root.
// - A path that begins with '/' is an absolute path of this system (the program's own
//   folders); it is matched the same way but not confined.
// - ".." may not climb above the data root: such paths are refused.
// - Each component matches an entry of its folder exactly, else ignoring ASCII case;
//   among several case-only variants the first in sorted order wins (and is logged).
// Folder listings are cached; a miss re-reads the folder once before giving up.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PathError { None, Empty, Invalid, EscapesRoot, NotFound };

const char* PathErrorText(PathError error);

struct ResolvedPath {
    PathError error = PathError::None;
    // The path on disk; on failure, the path that was looked for (for messages).
    std::string path;

    explicit operator bool() const { return error == PathError::None; }
};

// The lexical half of resolving: separators, drive letters, "." and "..".
struct PathComponents {
    PathError error = PathError::None;
    bool absolute = false;
    std::vector<std::string> parts;
};
PathComponents SplitDataPath(std::string_view path);

class PathResolver {
public:
    static PathResolver& Instance();

    // Relative paths start here. Until set: $CLIENT_DATA_DIR, else the program folder.
    void SetDataRoot(std::string_view root);
    std::string DataRoot();

    // An existing file or folder.
    ResolvedPath Resolve(std::string_view path);

    // A file about to be written: its folders must exist; the file itself keeps an
    // existing entry's spelling, or the name as given.
    ResolvedPath ResolveForWrite(std::string_view path);

    // Forgets every cached folder listing.
    void ForgetListings();

private:
    struct Listing {
        std::vector<std::string> names; // sorted
        // The folder's change time when it was listed, and whether the listing was made
        // long enough after that change to be complete: then, while the folder's change
        // time stays the same, a name missing from the listing is missing from the folder.
        std::int64_t changedNs = 0;
        bool settled = false;
    };

    std::string RootLocked();
    // The entry of `folder` that matches `name`, or empty when there is none.
    std::string FindEntryLocked(const std::string& folder, const std::string& name);
    const Listing& ListingLocked(const std::string& folder, bool reload);
    // Walks `parts` below `base`; false when a component is missing.
    bool WalkLocked(std::string& path, const std::vector<std::string>& parts, size_t count);

    std::mutex m_mutex;
    std::string m_root;
    bool m_rootSet = false;
    std::map<std::string, Listing> m_listings;
};

} // namespace platform
