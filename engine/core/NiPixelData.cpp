/*
 * Lays out an image's mipmap levels in one block of bytes and finds the pixels of a given level
 * and face. AllocateLevels builds the width, height and offset tables from the pixel format, and
 * the getters answer from those tables after checking the level against the level count. An image
 * with no levels therefore reports zero sizes and null pixels.
 */
#include "engine/core/NiPixelData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

NiImplementRTTI(NiPixelData, NiObject);

NiPixelData::NiPixelData() = default;

NiPixelData::NiPixelData(std::uint32_t width, std::uint32_t height, const NiPixelFormat& format,
                         std::uint32_t levels, std::uint32_t faces)
    : m_kPixelFormat(format) {
    // The format must already be set, since level sizes are computed from it. If the allocation
    // fails, the members keep their defaults and the image has no levels.
    AllocateLevels(width, height, levels, faces);
}

NiPixelData::NiPixelData(const NiPixelData& other)
    : NiObject(), m_kPixelFormat(other.m_kPixelFormat), m_kPixels(other.m_kPixels),
      m_kWidths(other.m_kWidths), m_kHeights(other.m_kHeights), m_kOffsets(other.m_kOffsets),
      m_uiMipmapLevels(other.m_uiMipmapLevels), m_uiPixelStride(other.m_uiPixelStride),
      m_uiFaces(other.m_uiFaces), m_uiFaceSize(other.m_uiFaceSize) {
    // The palette is duplicated so that a change to one image's palette does not reach the other.
    // The revision is not copied and starts at 1 again.
    if (other.m_spPalette) {
        m_spPalette = new NiPalette(*other.m_spPalette);
    }
}

NiPixelData::~NiPixelData() = default;

NiObject* NiPixelData::CreateObject() {
    return new NiPixelData;
}

std::uint32_t NiPixelData::ComputeMipmapLevels(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t largest = std::max(std::max(width, height), 1u);
    // One level for each halving down to 1: 256 x 64 gives bit_width(256) = 9 levels. A size of 0
    // counts as 1.
    return static_cast<std::uint32_t>(std::bit_width(largest));
}

std::uint64_t NiPixelData::ComputeLevelSize(std::uint32_t width, std::uint32_t height,
                                            const NiPixelFormat& format) {
    if (format.IsCompressed()) {
        // Blocks cover 4 x 4 pixels and partial blocks count whole: 5 x 5 pixels at 8 bytes a
        // block take 2 x 2 x 8 = 32 bytes.
        const std::uint64_t blocksWide = (std::uint64_t{width} + 3) / 4;
        const std::uint64_t blocksHigh = (std::uint64_t{height} + 3) / 4;
        return blocksWide * blocksHigh * format.GetBlockSize();
    }
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (format.GetBitsPerPixel() < 8) {
        return pixels / 2;
    }
    return pixels * format.GetBitsPerPixel() / 8;
}

bool NiPixelData::AllocateLevels(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t faces) {
    const std::uint32_t fullChain = ComputeMipmapLevels(width, height);
    levels = levels == 0 ? fullChain : std::min(levels, fullChain);
    faces = faces == 6 ? 6 : 1;
    // The tables are built in locals and moved into the members once every level fits, so a
    // failure changes nothing. With 32-bit pixels, 8 x 4 and a full chain give level sizes 128,
    // 32, 8 and 4, and offsets 0, 128, 160, 168, 172.
    std::vector<std::uint32_t> widths(levels), heights(levels), offsets(levels + 1);
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < levels; ++i) {
        widths[i] = std::max(width >> i, 1u);
        heights[i] = std::max(height >> i, 1u);
        offsets[i] = static_cast<std::uint32_t>(offset);
        offset += ComputeLevelSize(widths[i], heights[i], m_kPixelFormat);
        // The 3 leaves room for the rounding up to words below, so neither the offsets nor the
        // face size can be cut when narrowed to 32 bits.
        if (offset * faces + 3 > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    offsets[levels] = static_cast<std::uint32_t>(offset);
    m_kWidths = std::move(widths);
    m_kHeights = std::move(heights);
    m_kOffsets = std::move(offsets);
    m_uiMipmapLevels = levels;
    m_uiFaces = faces;
    m_uiFaceSize = static_cast<std::uint32_t>(offset);
    m_uiPixelStride = m_kPixelFormat.GetBitsPerPixel() / 8u;
    // Each face's block is rounded up to a whole number of 32-bit words.
    const std::uint32_t rounded = (m_uiFaceSize + 3u) & ~3u;
    m_kPixels.assign(std::size_t{rounded} * faces, 0);
    return true;
}

std::uint32_t NiPixelData::GetWidth(std::uint32_t level) const {
    return level < m_uiMipmapLevels ? m_kWidths[level] : 0;
}

std::uint32_t NiPixelData::GetHeight(std::uint32_t level) const {
    return level < m_uiMipmapLevels ? m_kHeights[level] : 0;
}

std::uint32_t NiPixelData::GetSizeInBytes(std::uint32_t level) const {
    return level < m_uiMipmapLevels ? m_kOffsets[level + 1] - m_kOffsets[level] : 0;
}

std::uint32_t NiPixelData::GetOffsetInBytes(std::uint32_t level) const {
    // The level count itself is accepted and gives the end of the last level, which is the face
    // size. The second test covers an image whose offset table is still empty.
    return level <= m_uiMipmapLevels && level < m_kOffsets.size() ? m_kOffsets[level] : 0;
}

std::uint8_t* NiPixelData::GetPixels(std::uint32_t level, std::uint32_t face) {
    if (level >= m_uiMipmapLevels || face >= m_uiFaces) {
        return nullptr;
    }
    return m_kPixels.data() + std::size_t{face} * m_uiFaceSize + m_kOffsets[level];
}

const std::uint8_t* NiPixelData::GetPixels(std::uint32_t level, std::uint32_t face) const {
    return const_cast<NiPixelData*>(this)->GetPixels(level, face);
}
