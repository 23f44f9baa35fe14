/*
 * Finds a texture by name in the palette's own map first and then, if the flag allows, among the
 * live textures.
 */
#include "engine/core/NiTexturePalette.h"

#include "engine/core/NiSourceTexture.h"

#include <strings.h>

NiTexture* NiDefaultTexturePalette::GetTexture(const char* name, const NiTexture* requester) {
    if (!name) {
        return nullptr;
    }
    NiTexturePtr texture;
    // An entry that maps to the requester itself counts as a miss and falls through to the wider
    // search.
    if (m_kHash.Lookup(name, texture) && texture != requester) {
        return texture;
    }
    if (!m_bSearchGlobalTextureList) {
        return nullptr;
    }
    // Held for the whole walk, because textures link and unlink themselves under this lock. The
    // oldest match wins.
    RecursiveLockGuard guard(NiTexture::GetListLock());
    for (NiTexture* walk = NiTexture::GetListHead(); walk; walk = walk->GetListNext()) {
        if (walk == requester) {
            continue;
        }
        auto* source = NiDynamicCast<NiSourceTexture>(walk);
        if (source && source->GetFilename() && ::strcasecmp(source->GetFilename(), name) == 0) {
            return source;
        }
    }
    return nullptr;
}

void NiDefaultTexturePalette::SetTexture(const char* name, NiTexture* texture) {
    if (name) {
        m_kHash.SetAt(name, texture);
    }
}
