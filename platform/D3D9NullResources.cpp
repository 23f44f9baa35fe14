/*
 * Implements the null device's surfaces, textures and buffers with plain memory in place of a
 * graphics card. Each surface or buffer holds a byte vector, and a lock marks it as locked and
 * hands out a pointer into that vector until the matching unlock. Texture and cube calls pick a
 * surface through SurfaceSet and forward to it, while volume calls go to a level store of their
 * own. Lock and unlock results pass through Record, which writes the call and its outcome to the
 * log, if there is one, and returns the result unchanged.
 */
#include "platform/D3D9NullObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::null_d3d9 {

// A function-local static exists from its first use, so objects created during static
// initialisation are counted too. The signature is the one RefCounted takes as its LiveCount
// parameter.
std::atomic<std::uint32_t>& LiveObjects() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

std::string ResultText(HRESULT result) {
    if (const char* name = D3DResultName(result)) {
        return name;
    }
    // Eight hex digits, the "0x" and the terminator need 11 characters. The cast prints a negative
    // HRESULT as its bit pattern.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(result));
    return text;
}

// Hands the result back so that callers can log and return in one statement. The arguments are C
// varargs and must match the format exactly; a std::string has to be passed as c_str().
HRESULT Record(D3D9CallLog* log, HRESULT result, const char* format, ...) {
    if (!log) {
        return result;
    }
    char call[512];
    va_list args;
    va_start(args, format);
    // Cuts the text at 511 characters and still terminates it. The result is appended afterwards,
    // so a long call never loses its outcome.
    std::vsnprintf(call, sizeof(call), format, args);
    va_end(args);
    log->Add(std::string(call) + " -> " + ResultText(result));
    return result;
}

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

void LevelLayout(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t& pitch,
                 std::uint32_t& rows) {
    if (const std::uint32_t block = D3DFormatBlockBytes(format)) {
        // Compressed formats are stored as 4x4 blocks, rounded up. With 8-byte blocks, a 10x6
        // level is 3 blocks wide and 2 high: pitch 24, rows 2, 48 bytes in total.
        pitch = (width + 3) / 4 * block;
        rows = (height + 3) / 4;
        return;
    }
    // Unknown formats get one byte per pixel so every lock still has memory behind it.
    const std::uint32_t bits = std::max<std::uint32_t>(D3DFormatBits(format), 8);
    // Rows are packed without padding: 10 pixels of 16 bits give a pitch of 20.
    pitch = width * (bits / 8);
    rows = height;
}

// Halves the larger side until it reaches 1: 256x64 passes through 256, 128 and so on down to 1,
// which makes 9 levels. A size of zero still gives 1.
std::uint32_t FullChainLevels(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size >>= 1) {
        ++levels;
    }
    return levels;
}

// --- surfaces -----------------------------------------------------------------------------

NullSurface::NullSurface(DeviceStatePtr state, const D3DSURFACE_DESC& desc, ID3D9Unknown* container)
    : NullResource<IDirect3DSurface9>(std::move(state), container), m_kDesc(desc) {
    LevelLayout(desc.Format, desc.Width, desc.Height, m_uiPitch, m_uiRows);
    // The cast comes before the multiplication so that a large surface does not wrap at 32 bits.
    // The vector is not resized in this code afterwards, which keeps locked pointers valid.
    m_kBytes.assign(static_cast<std::size_t>(m_uiPitch) * m_uiRows, 0);
}

HRESULT NullSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_kDesc;
    return D3D_OK;
}

// Allows one lock at a time: a second attempt fails and leaves the first in force. The flags are
// logged but have no effect on the lock.
HRESULT NullSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) {
    HRESULT result = D3D_OK;
    std::size_t offset = 0;
    if (!locked || m_bLocked) {
        result = D3DERR_INVALIDCALL;
    } else if (rect) {
        // The sign tests come first, so the casts to unsigned only see positive edges. Empty or
        // reversed rectangles are refused as well.
        const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
                            rect->top < rect->bottom &&
                            static_cast<std::uint32_t>(rect->right) <= m_kDesc.Width &&
                            static_cast<std::uint32_t>(rect->bottom) <= m_kDesc.Height;
        if (!inside) {
            result = D3DERR_INVALIDCALL;
        } else if (const std::uint32_t block = D3DFormatBlockBytes(m_kDesc.Format)) {
            // Rounds down to the block that holds the corner. With a pitch of 24 and 8-byte
            // blocks, left 8 and top 4 give 1 * 24 + 2 * 8 = 40.
            offset = static_cast<std::size_t>(rect->top / 4) * m_uiPitch +
                     static_cast<std::size_t>(rect->left / 4) * block;
        } else {
            // Uses the same 8-bit minimum as LevelLayout; a different one would put the offset out
            // of step with the pitch.
            const std::uint32_t bytes =
                std::max<std::uint32_t>(D3DFormatBits(m_kDesc.Format), 8) / 8;
            offset = static_cast<std::size_t>(rect->top) * m_uiPitch +
                     static_cast<std::size_t>(rect->left) * bytes;
        }
    }
    // The caller's structure is written only on success, while failed attempts are still logged
    // below.
    if (Succeeded(result)) {
        m_bLocked = true;
        locked->Pitch = static_cast<std::int32_t>(m_uiPitch);
        locked->pBits = m_kBytes.empty() ? nullptr : m_kBytes.data() + offset;
    }
    if (rect) {
        return Record(Log(), result, "Surface::LockRect(%d, %d, %d, %d, 0x%X)", rect->left,
                      rect->top, rect->right, rect->bottom, flags);
    }
    return Record(Log(), result, "Surface::LockRect(null, 0x%X)", flags);
}

HRESULT NullSurface::UnlockRect() {
    const HRESULT result = m_bLocked ? D3D_OK : D3DERR_INVALIDCALL;
    m_bLocked = false;
    return Record(Log(), result, "Surface::UnlockRect()");
}

// --- textures -----------------------------------------------------------------------------

void SurfaceSet::Build(DeviceStatePtr state, ID3D9Unknown* container, const D3DSURFACE_DESC& top,
                       std::uint32_t levels, std::uint32_t faces) {
    // Kept as the stride for Get: surfaces are stored face by face, with all levels of one face
    // together.
    m_uiLevels = levels;
    for (std::uint32_t face = 0; face < faces; ++face) {
        for (std::uint32_t level = 0; level < levels; ++level) {
            D3DSURFACE_DESC desc = top;
            // Each side stops at 1 by itself, so an 8x2 top gives 4x1, 2x1 and 1x1. The level must
            // stay below 32 for the shift to be defined.
            desc.Width = std::max(top.Width >> level, 1u);
            desc.Height = std::max(top.Height >> level, 1u);
            m_kSurfaces.push_back(new NullSurface(state, desc, container));
        }
    }
}

// The set owns its surfaces and deletes them directly. They live as long as the texture that holds
// the set, whatever their own reference count would say.
SurfaceSet::~SurfaceSet() {
    for (NullSurface* surface : m_kSurfaces) {
        delete surface;
    }
}

NullSurface* SurfaceSet::Get(std::uint32_t face, std::uint32_t level) const {
    const std::size_t index = static_cast<std::size_t>(face) * m_uiLevels + level;
    // The level needs its own test: with 4 levels, face 0 and level 4 would give index 4, which is
    // level 0 of face 1. The size test catches faces past the end.
    if (level >= m_uiLevels || index >= m_kSurfaces.size()) {
        return nullptr;
    }
    return m_kSurfaces[index];
}

NullTexture::NullTexture(DeviceStatePtr state, const D3DSURFACE_DESC& top, std::uint32_t levels)
    : NullResource<IDirect3DTexture9>(state, nullptr) {
    // The base class has already taken its copy of the state, so the parameter can be moved here.
    m_kLevels.Build(std::move(state), this, top, levels, 1);
}

HRESULT NullTexture::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
    NullSurface* surface = m_kLevels.Get(0, level);
    return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

// The caller receives a reference and has to release it. On failure the out pointer is left
// untouched.
HRESULT NullTexture::GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface) {
    NullSurface* found = m_kLevels.Get(0, level);
    if (!surface || !found) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd(found);
    return D3D_OK;
}

HRESULT NullTexture::LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                              std::uint32_t flags) {
    // Each level keeps its own lock flag, so different levels can be locked together. The surface
    // writes the log line, so the level number is not in it, and a bad level is refused without
    // one.
    NullSurface* surface = m_kLevels.Get(0, level);
    return surface ? surface->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT NullTexture::UnlockRect(std::uint32_t level) {
    NullSurface* surface = m_kLevels.Get(0, level);
    return surface ? surface->UnlockRect() : D3DERR_INVALIDCALL;
}

NullCubeTexture::NullCubeTexture(DeviceStatePtr state, const D3DSURFACE_DESC& top,
                                 std::uint32_t levels)
    : NullResource<IDirect3DCubeTexture9>(state, nullptr) {
    m_kLevels.Build(std::move(state), this, top, levels, 6);
}

HRESULT NullCubeTexture::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
    // Face 0 can answer for all six, because Build gives every face the same sizes.
    NullSurface* surface = m_kLevels.Get(0, level);
    return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT NullCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level,
                                           IDirect3DSurface9** surface) {
    NullSurface* found = face < 6 ? m_kLevels.Get(face, level) : nullptr;
    if (!surface || !found) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd(found);
    return D3D_OK;
}

HRESULT NullCubeTexture::LockRect(D3DCUBEMAP_FACES face, std::uint32_t level,
                                  D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) {
    NullSurface* surface = face < 6 ? m_kLevels.Get(face, level) : nullptr;
    return surface ? surface->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT NullCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) {
    NullSurface* surface = face < 6 ? m_kLevels.Get(face, level) : nullptr;
    return surface ? surface->UnlockRect() : D3DERR_INVALIDCALL;
}

HRESULT NullVolumeTexture::GetLevelDesc(std::uint32_t level, D3DVOLUME_DESC* desc) {
    return m_kLevels.GetDesc(level, desc);
}

HRESULT NullVolumeTexture::LockBox(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                                   std::uint32_t flags) {
    // The result is recorded here whatever it is, so a bad level shows up in the log, unlike with
    // the other textures.
    const HRESULT result = m_kLevels.Lock(level, locked, box, flags);
    return Record(Log(), result, "VolumeTexture::LockBox(%u, 0x%X)", level, flags);
}

HRESULT NullVolumeTexture::UnlockBox(std::uint32_t level) {
    std::uint32_t flags = 0;
    const HRESULT result = m_kLevels.Unlock(level, flags);
    return Record(Log(), result, "VolumeTexture::UnlockBox(%u)", level);
}

// --- buffers, declarations, shaders ---------------------------------------------------------

template <class Interface, class Desc>
HRESULT NullBuffer<Interface, Desc>::Lock(std::uint32_t offset, std::uint32_t size, void** data,
                                          std::uint32_t flags) {
    HRESULT result = D3D_OK;
    // Added in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and pass the
    // check below.
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
    // Size 0 asks for the whole buffer and is accepted only at offset 0.
    if (!data || m_bLocked || end > m_kBytes.size() || (size == 0 && offset != 0)) {
        result = D3DERR_INVALIDCALL;
    } else {
        m_bLocked = true;
        *data = m_kBytes.empty() ? nullptr : m_kBytes.data() + offset;
    }
    // The base class depends on the template parameters, so Log is found only through this->.
    return Record(this->Log(), result, "%s::Lock(%u, %u, 0x%X)",
                  m_kDesc.Type == D3DRTYPE_VERTEXBUFFER ? "VertexBuffer" : "IndexBuffer", offset,
                  size, flags);
}

template <class Interface, class Desc> HRESULT NullBuffer<Interface, Desc>::Unlock() {
    const HRESULT result = m_bLocked ? D3D_OK : D3DERR_INVALIDCALL;
    m_bLocked = false;
    return Record(this->Log(), result, "%s::Unlock()",
                  m_kDesc.Type == D3DRTYPE_VERTEXBUFFER ? "VertexBuffer" : "IndexBuffer");
}

// The member bodies live in this source file, so other sources can link only against the
// instantiations listed here. A new buffer type needs its own line.
template class NullBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class NullBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

} // namespace platform::null_d3d9
