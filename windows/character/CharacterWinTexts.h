#pragma once
// The texts of the character windows by table and id: the empty text for a missing entry,
// so a window without its text shows nothing instead of failing.

#include "data/TextData.h"

#include <cstdint>

namespace CharacterWinTexts {

inline const char* Text1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

inline const char* Text2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

inline const char* Text3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace CharacterWinTexts
