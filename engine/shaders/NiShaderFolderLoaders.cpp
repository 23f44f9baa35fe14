/*
 * Gathers shader files folder by folder: each directory is resolved to a real path, scanned for
 * the extension, sorted, and appended to the result. Directories keep the order they were given
 * in, and path order holds only within each one. File system errors are taken as error codes, so
 * an unreadable folder shortens the list instead of throwing.
 */
#include "engine/shaders/NiShaderFolderLoaders.h"

#include "platform/PathResolver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// The extension from the path includes its dot, so the wanted one needs it too: "glow.NSB" matches
// ".nsb" but not "nsb".
bool HasExtension(const std::filesystem::path& path, const char* extension) {
    std::string text = path.extension().string();
    std::string wanted = extension;
    auto lower = [](std::string& s) {
        for (char& c : s) {
            // std::tolower is undefined for negative values other than EOF, hence the cast to
            // unsigned char first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    };
    lower(text);
    lower(wanted);
    return text == wanted;
}

void Collect(const std::filesystem::path& folder, bool recurse, const char* extension,
             std::size_t limit, std::vector<std::string>& files) {
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    if (recurse) {
        for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (files.size() >= limit) {
                return;
            }
            // An error from this check only skips the entry, because increment overwrites `error`
            // before the loop tests it again.
            if (it->is_regular_file(error) && HasExtension(it->path(), extension)) {
                files.push_back(it->path().string());
            }
        }
        return;
    }
    for (auto it = std::filesystem::directory_iterator(folder, options, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (files.size() >= limit) {
            return;
        }
        if (it->is_regular_file(error) && HasExtension(it->path(), extension)) {
            files.push_back(it->path().string());
        }
    }
}

} // namespace

std::vector<std::string> FindShaderFiles(int directoryCount, const char* const* directories,
                                         bool recurse, const char* extension, std::size_t limit) {
    std::vector<std::string> files;
    if (!directories || !extension || directoryCount <= 0) {
        return files;
    }
    for (int i = 0; i < directoryCount; ++i) {
        if (!directories[i] || !*directories[i]) {
            continue;
        }
        const platform::ResolvedPath folder =
            platform::PathResolver::Instance().Resolve(directories[i]);
        if (!folder) {
            continue;
        }
        std::vector<std::string> found;
        // Only the remaining allowance is passed on: with a limit of 10 and 7 files so far, this
        // folder may add 3. The total therefore never exceeds the limit and the subtraction cannot
        // wrap.
        Collect(folder.path, recurse, extension, limit - files.size(), found);
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}
