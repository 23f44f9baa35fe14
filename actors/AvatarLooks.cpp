#include "actors/Avatar.h"

namespace {
// The preview screens load their actors in creation mode.
constexpr int kAvatarLooksPreviewMode = 2;
} // namespace

// The part exchange of single looks waits for CharShape's hair and face swap; until then
// a change loads the model again with the new bytes, which shows the same result.
bool Avatar::ApplyHair(const std::uint8_t* shape) {
    return ApplyShape(shape, kAvatarLooksPreviewMode);
}

bool Avatar::ApplyHairColor(const std::uint8_t* shape) {
    return ApplyShape(shape, kAvatarLooksPreviewMode);
}

bool Avatar::ApplyFace(const std::uint8_t* shape) {
    return ApplyShape(shape, kAvatarLooksPreviewMode);
}

bool Avatar::ApplyShape(const std::uint8_t* shape, int mode) {
    if (!shape) {
        return false;
    }
    m_kShape.SetAppearanceBytes(shape);
    m_kShape.SetClassByte(static_cast<std::uint8_t>(shape[0] >> 2 & 0x1F));
    return LoadModel(true, mode);
}
