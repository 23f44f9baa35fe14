#pragma once
// The program whose compiled-program cache entries the hlsl_program_cache target reads and
// the seed writer writes.

namespace fuzzing {

constexpr const char* kHlslCacheSeedBuild = "seed-build";
constexpr const char* kHlslCacheSeedSource = "float4 main() : COLOR0 { return 1; }\n";
constexpr const char* kHlslCacheSeedEntry = "main";
constexpr const char* kHlslCacheSeedProfile = "ps_2_0";

} // namespace fuzzing
