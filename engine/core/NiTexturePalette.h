#pragma once
// Maps image file names to textures, so that several loads naming one image share one
// texture. The default palette keeps a reference to each texture it maps; with
// search-all-textures set it also finds any live source texture of the name (letter
// case ignored) when the name is not mapped.

#include "engine/core/NiRefObject.h"
#include "engine/core/NiTStringMap.h"
#include "engine/core/NiTexture.h"

class NiTexturePalette : public NiRefObject {
public:
    // The texture for the name, never `requester`; null when there is none.
    virtual NiTexture* GetTexture(const char* name, const NiTexture* requester) = 0;
    virtual void SetTexture(const char* name, NiTexture* texture) = 0;
    virtual void SetSearchAllTextures(bool search) = 0;
    virtual bool GetSearchAllTextures() const = 0;
};

using NiTexturePalettePtr = NiPointer<NiTexturePalette>;

class NiDefaultTexturePalette : public NiTexturePalette {
public:
    explicit NiDefaultTexturePalette(bool searchAllTextures = false)
        : m_kHash(37, true), m_bSearchGlobalTextureList(searchAllTextures) {}

    NiTexture* GetTexture(const char* name, const NiTexture* requester) override;
    // Replaces the entry's texture or adds an entry.
    void SetTexture(const char* name, NiTexture* texture) override;
    void SetSearchAllTextures(bool search) override { m_bSearchGlobalTextureList = search; }
    bool GetSearchAllTextures() const override { return m_bSearchGlobalTextureList; }

    unsigned int GetCount() const { return m_kHash.GetCount(); }

private:
    NiTStringMap<NiTexturePtr> m_kHash;
    bool m_bSearchGlobalTextureList;
};

using NiDefaultTexturePalettePtr = NiPointer<NiDefaultTexturePalette>;
