/*
 * Finds out which pixel formats the device supports, picks defaults from them, and creates and
 * locks the device side of textures. InitializeTextureDefaults fills the format tables first,
 * since the default formats, the default images and the fallback texture are all drawn from them.
 * Source textures and cube maps get their renderer data on demand under a shared lock. Dynamic
 * textures are written between LockDynamicTexture and UnLockDynamicTexture, which must agree on
 * the texture used: the device texture where the device can lock it, otherwise a system-memory
 * copy that is uploaded on unlock.
 */
#include "engine/renderer_dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9Globals.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9SourceCubeMapData.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <cstring>

void NiDX9Renderer::BuildTextureFormatTable(std::uint32_t table, std::uint32_t usage,
                                            D3DRESOURCETYPE resourceType) {
    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
        // Palettised formats are not offered to the device here, and their entries are left
        // untouched.
        if (index == TEX_PAL8 || index == TEX_PALA8) {
            continue;
        }
        const D3DFORMAT d3dFormat = GetD3DFormatOfTextureFormat(index);
        auto* format = new NiPixelFormat;
        D3DFormatToPixelFormat(d3dFormat, *format);
        // The entry carries its own table index, so the index can be read back from the format
        // alone.
        format->SetExtraData(index);
        // The table owns its entries. Freeing the old one lets the table be built again, but
        // pointers handed out earlier become invalid.
        delete m_aapkTextureFormats[table][index];
        m_aapkTextureFormats[table][index] = nullptr;
        // Only an exact D3D_OK counts.
        if (d3d->CheckDeviceFormat(m_uiAdapter, m_eDevType, m_eAdapterFormat, usage, resourceType,
                                   d3dFormat) == D3D_OK) {
            m_aapkTextureFormats[table][index] = format;
        } else {
            delete format;
        }
    }
}

// Returns false just when the plain texture table has no usable default; the other tables may lack
// one and then hold null for both format and image.
bool NiDX9Renderer::InitializeTextureDefaults() {
    BuildTextureFormatTable(TEXTURE_TABLE, 0, D3DRTYPE_TEXTURE);
    BuildTextureFormatTable(RENDER_TARGET_TABLE, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE);
    BuildTextureFormatTable(CUBE_TABLE, 0, D3DRTYPE_CUBETEXTURE);
    BuildTextureFormatTable(RENDER_TARGET_CUBE_TABLE, D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE);

    // 5-6-5, 5-5-5, 8-8-8, 4-4-4-4, 5-5-5-1, 8-8-8-8.
    static constexpr std::uint32_t kDefaultOrder[] = {TEX_RGB565,   TEX_RGB555,   TEX_RGB888,
                                                      TEX_RGBA4444, TEX_RGBA5551, TEX_RGBA8888};
    for (std::uint32_t table = 0; table < TABLE_COUNT; ++table) {
        m_apkDefaultTextureFormat[table] = nullptr;
        std::uint32_t defaultIndex = TEX_NUM;
        // The first supported format in the list wins: with no 5-6-5 or 5-5-5 but with 8-8-8, the
        // default is 8-8-8.
        for (const std::uint32_t index : kDefaultOrder) {
            if (m_aapkTextureFormats[table][index]) {
                defaultIndex = index;
                break;
            }
        }
        if (defaultIndex == TEX_NUM) {
            m_aspDefaultTextureData[table] = nullptr;
            continue;
        }
        // This points into the table and owns nothing, so it has to be set again after each
        // rebuild, as this loop does.
        m_apkDefaultTextureFormat[table] = m_aapkTextureFormats[table][defaultIndex];
        // The default image is 4 by 4 with every byte 0xFF.
        auto* image = new NiPixelData(4, 4, *m_apkDefaultTextureFormat[table], 1, 1);
        std::memset(image->GetPixels(0, 0), 0xFF, image->GetTotalSizeInBytes());
        m_aspDefaultTextureData[table] = image;
        if (table == TEXTURE_TABLE) {
            m_eDefaultTextureFormat = defaultIndex;
        }
    }

    const NiPixelFormat* textureDefault = m_apkDefaultTextureFormat[TEXTURE_TABLE];
    if (!textureDefault) {
        return false;
    }
    NiPixelData::SetProceduralFormat(*textureDefault);

    // The default shader's stand-in texture: one black and one white texel.
    NiPixelDataPtr fallback = new NiPixelData(2, 1, *textureDefault, 1, 1);
    std::uint8_t* texels = fallback->GetPixels(0, 0);
    // Whole bytes per texel: a 16-bit format gives 2, so bytes 0 and 1 are cleared and bytes 2 and
    // 3 are filled.
    const std::uint32_t bytes = textureDefault->GetBitsPerPixel() / 8;
    std::memset(texels, 0x00, bytes);
    std::memset(texels + bytes, 0xFF, bytes);
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = NiTexture::PIX_DEFAULT;
    prefs.m_eAlphaFmt = 0;
    prefs.m_eMipMapped = NiTexture::MIP_NO;
    m_spFallbackTexture = NiSourceTexture::CreateFromPixelData(fallback, prefs);
    return true;
}

// Looks for an equal format in the plain texture table. The result still belongs to the table;
// null means no supported entry matches.
const NiPixelFormat* NiDX9Renderer::FindTextureFormat(const NiPixelFormat& format) const {
    for (const NiPixelFormat* entry : m_aapkTextureFormats[TEXTURE_TABLE]) {
        if (entry && *entry == format) {
            return entry;
        }
    }
    return nullptr;
}

bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* texture) {
    if (!texture) {
        return false;
    }
    RecursiveLockGuard guard(GetSourceDataLock());
    // Tested under the lock, so a thread that waited while another created the data finds it and
    // does not create it twice.
    if (texture->GetRendererData()) {
        return true;
    }
    return NiDX9SourceTextureData::Create(texture, this) != nullptr;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* texture) {
    if (!texture) {
        return false;
    }
    RecursiveLockGuard guard(GetSourceDataLock());
    if (texture->GetRendererData()) {
        return true;
    }
    return NiDX9SourceCubeMapData::Create(texture, this) != nullptr;
}

// --- dynamic textures ---------------------------------------------------------------------

namespace {

NiDX9DynamicTextureData* DynamicDataOf(NiDynamicTexture* texture) {
    // A null texture, missing renderer data or data of another class all end as null here.
    auto* data = texture ? dynamic_cast<NiDX9TextureData*>(texture->GetRendererData()) : nullptr;
    return data ? data->AsDynamicTextureData() : nullptr;
}

} // namespace

// Returns the texel memory of level 0 and its row pitch in bytes, or null with a pitch of 0. A
// texture already locked is refused, so each successful lock needs its unlock before the next.
void* NiDX9Renderer::LockDynamicTexture(NiDynamicTexture* texture, std::int32_t& pitch) {
    pitch = 0;
    NiDX9DynamicTextureData* data = DynamicDataOf(texture);
    if (!data || data->IsLocked()) {
        return nullptr;
    }
    IDirect3DTexture9* target = m_bDynamicTexturesCapable
                                    ? static_cast<IDirect3DTexture9*>(data->GetDeviceTexture())
                                    : data->GetSysMemTexture();
    if (!target) {
        return nullptr;
    }
    D3DLOCKED_RECT locked{};
    const HRESULT result =
        target->LockRect(0, &locked, nullptr, m_bDynamicTexturesCapable ? D3DLOCK_DISCARD : 0);
    if (Failed(result)) {
        NiDX9Trace("NiDX9Renderer::LockDynamicTexture Failed> LockRect - %s",
                   GetD3DErrorName(result));
        return nullptr;
    }
    pitch = locked.Pitch;
    data->SetLocked(true);
    return locked.pBits;
}

// Ends the lock taken by LockDynamicTexture and, on the system-memory path, copies the result to
// the device. It returns false if the texture was not locked.
bool NiDX9Renderer::UnLockDynamicTexture(NiDynamicTexture* texture) {
    NiDX9DynamicTextureData* data = DynamicDataOf(texture);
    if (!data || !data->IsLocked()) {
        return false;
    }
    auto* deviceTexture = static_cast<IDirect3DTexture9*>(data->GetDeviceTexture());
    IDirect3DTexture9* locked =
        m_bDynamicTexturesCapable ? deviceTexture : data->GetSysMemTexture();
    if (!locked) {
        return false;
    }
    HRESULT result = locked->UnlockRect(0);
    if (Failed(result)) {
        NiDX9Trace("NiDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - %s",
                   GetD3DErrorName(result));
        // The texture stays marked as locked here, so the unlock can be tried again.
        return false;
    }
    if (!m_bDynamicTexturesCapable) {
        if (!deviceTexture) {
            return false;
        }
        // UpdateTexture copies from system memory to the device texture, and the source must be
        // unlocked before that.
        result = m_pkD3DDevice9->UpdateTexture(locked, deviceTexture);
        if (Failed(result)) {
            NiDX9Trace("NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - %s",
                       GetD3DErrorName(result));
            // The copy is unlocked: a later lock and unlock try the copy again.
            data->SetLocked(false);
            return false;
        }
    }
    data->SetLocked(false);
    return true;
}
