// The texts of a map's global-light zones come from the map's "GlobalLight.nif": whatever
// their bytes, the scan reads at most a word and three numbers, accepts only a word that
// begins with "AmbLight" in any case, and never reads past the text's end.
//
// Input: the text (it ends at its first zero byte, as a string of the file does).

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/FieldScene.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <strings.h>

namespace global_light_text_target {

namespace {

using fuzzing::Check;

} // namespace

// Longest input: a string extra data of a node, a short line.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the text with its terminator, so that a read past it is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);
    NiColor color(-1.0f, -2.0f, -3.0f);
    const bool read = ScanAmbientLightText(text.c_str(), color);
    std::size_t start = 0;
    const std::string_view view(text.c_str());
    while (start < view.size() && std::isspace(static_cast<unsigned char>(view[start]))) {
        ++start;
    }
    const bool named = view.size() - start >= 8 && strncasecmp(view.data() + start, "AmbLight", 8) == 0;
    Check(!read || named);
    if (!read) {
        Check(color.r == -1.0f && color.g == -2.0f && color.b == -3.0f);
    }
    Check(!ScanAmbientLightText(nullptr, color));
    return 0;
}

} // namespace global_light_text_target
