#pragma once
// The values of the data layer that are ours to choose, read through the settings module
// (built-in defaults, overridable by the settings file). The table writers in tools/ read
// the same accessors, so files they write load in the client.

#include <cstddef>
#include <cstdint>
#include <vector>

class DataSettings {
public:
    // Bytes of the key of the .zrn body scramble.
    static constexpr std::size_t kZrnBodyKeySize = 32;

    // The key of the .zrn body scramble: setting "zrn_body_key", 32 bytes in hex.
    static std::vector<std::uint8_t> ZrnBodyKey();
};
