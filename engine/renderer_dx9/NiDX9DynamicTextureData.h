#pragma once
// The device texture of a dynamic texture. Devices that support dynamic textures give one
// texture the game locks with DISCARD; others give a device texture plus a system-memory
// copy the game locks, which the renderer copies into the device texture at unlock.

#include "engine/renderer_dx9/NiDX9TextureData.h"
#include "engine/renderer_dx9/NiDynamicTexture.h"

class NiDX9DynamicTextureData : public NiDX9TextureData {
public:
    // Uses the global renderer; stores the data in the texture. Null when the device
    // refuses either texture.
    static NiDX9DynamicTextureData* Create(NiDynamicTexture* texture);
    // Takes the texture off the renderer's list; releases the system-memory copy.
    ~NiDX9DynamicTextureData() override;

    NiDX9DynamicTextureData* AsDynamicTextureData() override { return this; }
    virtual IDirect3DTexture9* GetSysMemTexture() const { return m_pkSysMemTexture; }
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void SetLocked(bool locked) { m_bLocked = locked; }

private:
    NiDX9DynamicTextureData(NiTexture* texture, NiDX9Renderer* renderer)
        : NiDX9TextureData(texture, renderer) {}

    IDirect3DTexture9* m_pkSysMemTexture = nullptr;
    bool m_bLocked = false;
};
