#pragma once
// The resource folders of the game data, built once on first use. They are data paths,
// relative to the data folder and written the way the data writes them ("ResMenu\"), so
// that the path resolver finds them in any letter case.

#include <string_view>

enum class ResourceFolder {
    Menu,      // "ResMenu\"
    Map,       // "ResMap\"
    Sound,     // "ResSound\"
    Effect,    // "ResEffect\"
    Item,      // "ResItem\"
    Char,      // "ResChar\"
    System,    // "ResSystem\"
    Ctrl,      // "ResCtrl\"
    MHItem,    // "ResItem\MHItem\"
    MHField,   // "ResMap\MHField\"
    Skin,      // "Skin\"
    LuaScript, // "LuaScript\"
    Count
};

// Builds the folder table (once; later calls do nothing).
void InitResourcePaths();
// The folder, ending with a backslash.
std::string_view GetResourcePath(ResourceFolder folder);

std::string_view GetMenuResourcePath();
std::string_view GetEffectResourcePath();
std::string_view GetSystemResourcePath();
std::string_view GetSkinResourcePath();
// The character folder ("ResChar\\"); the folder table is built first when it is not yet.
std::string_view GetCharResourcePath();
