/*
 * Keeps the mip levels of a volume texture in ordinary memory and lends them out through locks.
 * CheckVolumeResource judges a request against the device profile; Build then sizes and zeroes one
 * byte buffer per level, and Lock and Unlock give access to one level at a time. A locked pointer
 * leads straight into that buffer, so another Build makes it invalid.
 */
#include "platform/D3D9VolumeLevels.h"

#include "platform/D3D9FormatInfo.h"
#include "platform/D3D9NullDevice.h"

#include <algorithm>

namespace platform::d3d9 {

namespace {

// A level larger than this is refused rather than allocated: no volume the game uses
// comes near it, and a corrupt file must not ask for gigabytes.
constexpr std::uint64_t kVolumeLevelsMaxBytes = 256ull << 20;

} // namespace

HRESULT CheckVolumeResource(const D3D9NullProfile& profile, std::uint32_t usage,
                            D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                            std::uint32_t depth) {
    const D3DCAPS9& caps = profile.m_kCaps;
    const std::uint32_t extent = caps.MaxVolumeExtent;
    // The cap bit and the extent are tested together; a side equal to the extent is still
    // accepted.
    if ((caps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP) == 0 || width == 0 || height == 0 ||
        depth == 0 || width > extent || height > extent || depth > extent) {
        return D3DERR_INVALIDCALL;
    }
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC)) {
        return D3DERR_INVALIDCALL;
    }
    for (D3DFORMAT known : profile.m_kTextureFormats) {
        if (known == format) {
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

std::uint32_t VolumeLevels::FullChain(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t depth) {
    std::uint32_t levels = 1;
    // The longest side decides the length: 8 x 2 x 1 goes through 8, 4, 2, 1 and gives 4 levels.
    for (std::uint32_t size = std::max({width, height, depth}); size > 1; size >>= 1) {
        ++levels;
    }
    return levels;
}

HRESULT VolumeLevels::Build(const D3DVOLUME_DESC& top, std::uint32_t levels) {
    const std::uint32_t bits = D3DFormatBits(top.Format);
    // Pitches are whole bytes, so a format of unknown size or with a fraction of a byte per pixel
    // cannot be stored.
    if (top.Width == 0 || top.Height == 0 || top.Depth == 0 || bits == 0 || bits % 8 != 0) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t full = FullChain(top.Width, top.Height, top.Depth);
    if (levels == 0) {
        levels = full;
    }
    if (levels > full) {
        return D3DERR_INVALIDCALL;
    }
    // Widened before multiplying: 4096 x 4096 x 256 at 4 bytes is 2^34, which would wrap to 0 in
    // 32 bits. The limit applies to the top level alone.
    const std::uint64_t topBytes =
        std::uint64_t{top.Width} * top.Height * top.Depth * (bits / 8);
    if (topBytes > kVolumeLevelsMaxBytes) {
        return D3DERR_INVALIDCALL;
    }
    m_kLevels.assign(levels, Level{});
    for (std::uint32_t i = 0; i < levels; ++i) {
        Level& level = m_kLevels[i];
        level.m_kDesc = top;
        level.m_kDesc.Type = D3DRTYPE_VOLUME;
        // Each side halves on its own and stops at 1, so level 2 of 8 x 2 x 1 is 2 x 1 x 1.
        level.m_kDesc.Width = std::max(top.Width >> i, 1u);
        level.m_kDesc.Height = std::max(top.Height >> i, 1u);
        level.m_kDesc.Depth = std::max(top.Depth >> i, 1u);
        level.m_uiRowPitch = level.m_kDesc.Width * (bits / 8);
        level.m_uiSlicePitch = level.m_uiRowPitch * level.m_kDesc.Height;
        level.m_kBytes.assign(std::size_t{level.m_uiSlicePitch} * level.m_kDesc.Depth, 0);
    }
    return D3D_OK;
}

HRESULT VolumeLevels::GetDesc(std::uint32_t level, D3DVOLUME_DESC* desc) const {
    if (!desc || level >= m_kLevels.size()) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_kLevels[level].m_kDesc;
    return D3D_OK;
}

HRESULT VolumeLevels::Lock(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                           std::uint32_t flags) {
    // A level takes one lock at a time; a second one fails until Unlock.
    if (!locked || level >= m_kLevels.size() || m_kLevels[level].m_bLocked) {
        return D3DERR_INVALIDCALL;
    }
    Level& at = m_kLevels[level];
    std::size_t offset = 0;
    if (box) {
        const D3DVOLUME_DESC& d = at.m_kDesc;
        const bool inside = box->Left < box->Right && box->Top < box->Bottom &&
                            box->Front < box->Back && box->Right <= d.Width &&
                            box->Bottom <= d.Height && box->Back <= d.Depth;
        if (!inside) {
            return D3DERR_INVALIDCALL;
        }
        const std::uint32_t bytes = D3DFormatBits(d.Format) / 8;
        // With 4-byte pixels in a 4 x 4 x 4 level, Left 1, Top 2, Front 1 gives 64 + 32 + 4 = 100.
        offset = std::size_t{box->Front} * at.m_uiSlicePitch +
                 std::size_t{box->Top} * at.m_uiRowPitch + std::size_t{box->Left} * bytes;
    }
    at.m_bLocked = true;
    // Kept so that Unlock can tell its caller how the level was locked.
    at.m_uiLockFlags = flags;
    locked->RowPitch = static_cast<std::int32_t>(at.m_uiRowPitch);
    locked->SlicePitch = static_cast<std::int32_t>(at.m_uiSlicePitch);
    locked->pBits = at.m_kBytes.data() + offset;
    return D3D_OK;
}

HRESULT VolumeLevels::Unlock(std::uint32_t level, std::uint32_t& flags) {
    if (level >= m_kLevels.size() || !m_kLevels[level].m_bLocked) {
        return D3DERR_INVALIDCALL;
    }
    m_kLevels[level].m_bLocked = false;
    flags = m_kLevels[level].m_uiLockFlags;
    return D3D_OK;
}

} // namespace platform::d3d9
