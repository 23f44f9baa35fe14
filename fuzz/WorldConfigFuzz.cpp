// "Default.conf" is a file of the data folder: whatever it holds, reading it ends with a
// result, and every object it made can be found again by its name.

#include "effects/WorldConfigList.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Longest input: a configuration text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    WorldConfigList list;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    list.LoadText(text);
    if (list.GetCount() > size) {
        std::abort(); // every object needs at least its header's bytes
    }
    bool value = false;
    if (CWorldConfig* world = list.Find("WorldSetting")) {
        world->GetBool("Ground_DL_Enable", value);
    }
    return 0;
}
