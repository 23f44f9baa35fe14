#pragma once
// Hand-over files: small private files another program of the player's (the launcher)
// leaves in the runtime folder for the client to take once at start-up.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class HandOverResult {
    Taken,    // read and deleted
    Missing,  // no such file
    Refused,  // not a private file of the runtime folder: left alone
    TooLarge, // larger than allowed: deleted unread
    Failed,   // could not be read
};

// Takes a hand-over file: `name` is a file name in the runtime folder or a path whose
// folder is the runtime folder. Only a regular file (not a link) that this user owns,
// with mode 0600, is taken: its bytes (at most `maxSize`) go to `bytes` and the file is
// deleted, so it is read once. Anything else is refused and left where it is.
HandOverResult TakeHandOverFile(std::string_view name, std::size_t maxSize, std::string& bytes);

} // namespace platform
