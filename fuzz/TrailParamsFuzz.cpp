// Weapon trails read their parameters from the first text key of a model node: whatever
// the text says, it gives parameters or none, and accepted parameters read back the same
// from their own written form.

#include "effects/AfterImgEff.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace trail_params_target {

// Longest input: a key text well past the 255 characters that are read.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto params = TrailParams::Parse(text);
    if (!params) {
        return 0;
    }
    if (!std::isfinite(params->m_fWidth) || !std::isfinite(params->m_fExpandTime)) {
        return 0;
    }
    char again[128];
    std::snprintf(again, sizeof(again), "Type %d ExpandTime %.9g Width %.9g", params->m_iType,
                  static_cast<double>(params->m_fExpandTime), static_cast<double>(params->m_fWidth));
    const auto reread = TrailParams::Parse(again);
    fuzzing::Check(reread.has_value());
    fuzzing::Check(reread->m_iType == params->m_iType);
    fuzzing::Check(reread->m_fWidth == params->m_fWidth);
    fuzzing::Check(reread->m_fExpandTime == params->m_fExpandTime);
    return 0;
}

} // namespace trail_params_target
