#pragma once
// The resource folders the actor models are read from (data paths, ending with a
// backslash) and the class lines in the order the preloads visit them.

#include <cstdint>

namespace actor_folders {
constexpr const char* kChar = "ResChar\\";
constexpr const char* kItem = "ResItem\\";
constexpr const char* kSystem = "ResSystem\\";
constexpr const char* kCtrl = "ResCtrl\\";
constexpr const char* kMenu = "ResMenu\\";
constexpr std::uint8_t kClassLines[6] = {1, 6, 11, 16, 21, 26};
} // namespace actor_folders
