#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"

std::uint32_t NiD3DShaderConstantMap::GetAttributeEntryCount() const {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < GetEntryCount(); ++i) {
        const char* key = nullptr;
        std::uint32_t shaderRegister = 0;
        std::uint32_t flags = 0;
        if (GetEntry(i, key, shaderRegister, flags) && (flags >> 28) == ATTRIBUTE_KIND) {
            ++count;
        }
    }
    return count;
}
