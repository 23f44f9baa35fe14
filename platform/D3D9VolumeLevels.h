#pragma once
// The levels of a volume texture as both back ends keep them: a CPU copy per level
// (rows, then slices) behind a box lock. Only uncompressed formats with a fixed pixel
// size are stored.

#include "platform/D3D9Structs.h"
#include "platform/D3D9Types.h"

namespace platform {
struct D3D9NullProfile;
}

#include <cstdint>
#include <vector>

namespace platform::d3d9 {

// Whether a device with that profile makes such a volume texture: the volume cap, sides
// within the volume extent, a plain texture format, no render-target, depth or dynamic use.
HRESULT CheckVolumeResource(const D3D9NullProfile& profile, std::uint32_t usage,
                            D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                            std::uint32_t depth);

class VolumeLevels {
public:
    // Levels 0 makes the full chain. D3DERR_INVALIDCALL for a zero side, a format without
    // a fixed pixel size, more levels than the chain has, or a level too large to hold.
    HRESULT Build(const D3DVOLUME_DESC& top, std::uint32_t levels);

    std::uint32_t Levels() const { return static_cast<std::uint32_t>(m_kLevels.size()); }
    HRESULT GetDesc(std::uint32_t level, D3DVOLUME_DESC* desc) const;
    // A null box locks the whole level; a box must lie inside it and not be empty.
    HRESULT Lock(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                 std::uint32_t flags);
    // The lock's flags through `flags`; D3DERR_INVALIDCALL when the level is not locked.
    HRESULT Unlock(std::uint32_t level, std::uint32_t& flags);

    const D3DVOLUME_DESC& Desc(std::uint32_t level) const { return m_kLevels[level].m_kDesc; }
    const std::vector<std::uint8_t>& Bytes(std::uint32_t level) const {
        return m_kLevels[level].m_kBytes;
    }

    // The longest side's chain length.
    static std::uint32_t FullChain(std::uint32_t width, std::uint32_t height,
                                   std::uint32_t depth);

private:
    struct Level {
        D3DVOLUME_DESC m_kDesc{};
        std::uint32_t m_uiRowPitch = 0;
        std::uint32_t m_uiSlicePitch = 0;
        std::vector<std::uint8_t> m_kBytes;
        bool m_bLocked = false;
        std::uint32_t m_uiLockFlags = 0;
    };
    std::vector<Level> m_kLevels;
};

} // namespace platform::d3d9
