/*
 * Builds action records and turns semantic codes into control numbers. MapSemanticToControl picks
 * the device by its kind bit and hands game-pad and mouse codes to their own functions, while
 * keyboard codes are decoded in place.
 */
#include "engine/devices/NiAction.h"

NiAction::NiAction(const char* name, std::uint32_t appData, std::uint32_t semantic,
                   std::uint32_t control, std::uint32_t flags, std::int32_t rangeLow,
                   std::int32_t rangeHigh, std::uint32_t modifiers, void* context)
    : m_kName(name), m_uiAppData(appData), m_uiSemantic(semantic), m_uiControl(control),
      m_uiFlags(flags), m_iRangeLow(rangeLow), m_iRangeHigh(rangeHigh), m_uiModifiers(modifiers),
      m_pvContext(context) {}

std::int32_t MapSemanticToControl(std::uint32_t semantic) {
    if (semantic & NiAction::GAMEPAD) {
        return MapGamePadSemantic(semantic);
    }
    if (semantic & NiAction::MOUSE) {
        return MapMouseSemantic(semantic);
    }
    if (semantic & NiAction::KEYBOARD) {
        constexpr std::uint32_t kNoKeyBits = NiAction::KEYBOARD | 0x00010000u;
        // Both bits must be set for the refusal: 0x20010000 gives -1, while 0x2000001E goes on and
        // gives 0x1E.
        if ((semantic & kNoKeyBits) == kNoKeyBits) {
            return -1;
        }
        return static_cast<std::int32_t>(semantic & ~NiAction::KEYBOARD);
    }
    return -1;
}

// Compares the whole code, so an extra bit ends in -1; 0x10000105 gives button 5.
std::int32_t MapGamePadSemantic(std::uint32_t semantic) {
    switch (semantic) {
    case 0x10000001u:
        return 0x00010001;
    case 0x10000002u:
        return 0x00010002;
    case 0x10000003u:
        return 0x00020001;
    case 0x10000004u:
        return 0x00020002;
    default:
        break;
    }
    if (semantic >= 0x10000100u && semantic <= 0x1000010Fu) {
        return static_cast<std::int32_t>(semantic - 0x10000100u);
    }
    return -1;
}

// The two ranges overlap in their results: 0x40000001 and 0x40001000 both give 0, so the number
// alone does not tell which was named.
std::int32_t MapMouseSemantic(std::uint32_t semantic) {
    if (semantic >= 0x40000001u && semantic <= 0x40000003u) {
        return static_cast<std::int32_t>(semantic - 0x40000001u);
    }
    if (semantic >= 0x40001000u && semantic <= 0x40001007u) {
        return static_cast<std::int32_t>(semantic - 0x40001000u);
    }
    return -1;
}
