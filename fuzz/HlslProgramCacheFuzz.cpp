// Entries of the compiled-program cache come from the player's cache folder, where any
// bytes may stand: whatever the bytes, reading an entry for one program either refuses
// it or gives tokens that, written again for the same program, make the same bytes.
//
// Input: the entry's bytes.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/HlslProgramCacheSeed.h"
#include "platform/HlslProgramCache.h"

#include <cstdint>
#include <vector>

namespace hlsl_program_cache_target {

namespace {

using fuzzing::Check;

using fuzzing::kHlslCacheSeedBuild;
using fuzzing::kHlslCacheSeedEntry;
using fuzzing::kHlslCacheSeedProfile;
using fuzzing::kHlslCacheSeedSource;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<std::uint32_t> tokens;
    if (!platform::HlslProgramCache::ReadRecord(bytes, kHlslCacheSeedBuild, kHlslCacheSeedSource,
                                                kHlslCacheSeedEntry, kHlslCacheSeedProfile,
                                                tokens)) {
        Check(tokens.empty());
        return 0;
    }
    Check(!tokens.empty());
    Check(platform::HlslProgramCache::WriteRecord(kHlslCacheSeedBuild, kHlslCacheSeedSource,
                                                  kHlslCacheSeedEntry, kHlslCacheSeedProfile,
                                                  tokens) == bytes);
    return 0;
}

} // namespace hlsl_program_cache_target
