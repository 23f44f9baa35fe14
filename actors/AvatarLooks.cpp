// The preview actor's looks as the creation screen changes them.

#include "actors/Avatar.h"

bool Avatar::ApplyShape(const std::uint8_t* appearance, int mode) {
    if (!appearance) {
        return false;
    }
    // A preview stands on its own screen, never in the world: it is always shown.
    SetAlwaysShown(true);
    SetShapeData(appearance, nullptr);
    m_kShape.SetClassByte(static_cast<std::uint8_t>(appearance[0] >> 2 & 0x1F));
    return LoadModel(true, mode);
}
