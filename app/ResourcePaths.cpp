/*
 * Keeps a table of folder paths indexed by ResourceFolder and hands out views into it.
 * GetResourcePath builds the table on demand, so callers need not call InitResourcePaths first;
 * the named getters go through it.
 */
#include "app/ResourcePaths.h"

#include <array>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t kFolderCount = static_cast<std::size_t>(ResourceFolder::Count);

// A once_flag can be neither copied nor moved, so the flag and its table stay together in one
// static object.
struct Folders {
    std::once_flag m_kBuilt;
    std::array<std::string, kFolderCount> m_akPaths;
};

// A local static is constructed on first use, so the table also works when called from another
// static object's constructor.
Folders& GetFolders() {
    static Folders folders;
    return folders;
}

} // namespace

void InitResourcePaths() {
    Folders& folders = GetFolders();
    // Threads that arrive during the first build wait here until it has finished, so none sees a
    // half-filled table.
    std::call_once(folders.m_kBuilt, [&folders] {
        auto set = [&folders](ResourceFolder folder, std::string path) {
            folders.m_akPaths[static_cast<std::size_t>(folder)] = std::move(path);
        };
        set(ResourceFolder::Menu, "ResMenu\\");
        set(ResourceFolder::Map, "ResMap\\");
        set(ResourceFolder::Sound, "ResSound\\");
        set(ResourceFolder::Effect, "ResEffect\\");
        set(ResourceFolder::Item, "ResItem\\");
        set(ResourceFolder::Char, "ResChar\\");
        set(ResourceFolder::System, "ResSystem\\");
        set(ResourceFolder::Ctrl, "ResCtrl\\");
        set(ResourceFolder::MHItem, "ResItem\\MHItem\\");
        set(ResourceFolder::MHField, "ResMap\\MHField\\");
        set(ResourceFolder::Skin, "Skin\\");
        set(ResourceFolder::LuaScript, "LuaScript\\");
    });
}

std::string_view GetResourcePath(ResourceFolder folder) {
    const auto index = static_cast<std::size_t>(folder);
    // Count itself and values cast from outside the enum give an empty view.
    if (index >= kFolderCount) {
        return {};
    }
    InitResourcePaths();
    // The strings do not change after the build, so the view stays valid until static objects are
    // destroyed.
    return GetFolders().m_akPaths[index];
}

std::string_view GetMenuResourcePath() {
    return GetResourcePath(ResourceFolder::Menu);
}

std::string_view GetEffectResourcePath() {
    return GetResourcePath(ResourceFolder::Effect);
}

std::string_view GetSystemResourcePath() {
    return GetResourcePath(ResourceFolder::System);
}

std::string_view GetSkinResourcePath() {
    return GetResourcePath(ResourceFolder::Skin);
}

std::string_view GetCharResourcePath() {
    return GetResourcePath(ResourceFolder::Char);
}
