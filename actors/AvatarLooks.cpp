// The preview actor's looks as the creation screen changes them.

#include "actors/Avatar.h"
#include "actors/CarToonShader.h"

bool Avatar::ApplyShape(const std::uint8_t* appearance, int mode) {
    if (!appearance) {
        return false;
    }
    // A preview stands on its own screen, never in the world: it is always shown.
    SetAlwaysShown(true);
    SetShapeData(appearance, nullptr);
    m_kShape.SetClassByte(static_cast<std::uint8_t>(appearance[0] >> 2 & 0x1F));
    if (!LoadModel(true, mode)) {
        return false;
    }
    // Being always shown gave the model the plain shading of map objects; a preview is a
    // player's figure and wears the outlined shading the room's width is set for.
    CarToonShader::GetInstance().Apply(GetRootNode());
    return true;
}
