// The preview actor's looks as the creation screen changes them.

#include "actors/Avatar.h"

namespace {
constexpr int kAvatarLooksCreationMode = 2;
} // namespace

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

// Face, hair and colour parts are bound while the model loads, so each change loads it
// again with the new bytes.
void Avatar::ApplyFace(const std::uint8_t* appearance) {
    ApplyShape(appearance, kAvatarLooksCreationMode);
}

void Avatar::ApplyHair(const std::uint8_t* appearance) {
    ApplyShape(appearance, kAvatarLooksCreationMode);
}

void Avatar::ApplyHairColor(const std::uint8_t* appearance) {
    ApplyShape(appearance, kAvatarLooksCreationMode);
}
