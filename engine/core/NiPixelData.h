#pragma once
// An image in memory: the pixels of every mipmap level of every face (one, or six for a
// cube map) in one block, described by a pixel format and, for palettized formats, a
// palette. Level i is max(width >> i, 1) by max(height >> i, 1); face f begins at
// f x the face size; a level's pixels begin at the face's start plus the level's offset.
//
// Images read from files are checked before they are kept: level sizes and offsets must
// fit the format and the bytes present, so every level can be read in full.

#include "engine/core/NiObject.h"
#include "engine/core/NiPalette.h"
#include "engine/core/NiPixelFormat.h"

#include <cstdint>
#include <vector>

class NiTexture;

class NiPixelData : public NiObject {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MAX_LEVELS = 32;

    // No levels and no pixels: the state a file load starts from.
    NiPixelData();
    // `levels` 0 makes the full chain down to 1 x 1; `faces` is 1 or 6. The pixels are
    // zeroed. An image whose size does not fit 32 bits gets no levels.
    NiPixelData(std::uint32_t width, std::uint32_t height, const NiPixelFormat& format,
                std::uint32_t levels = 1, std::uint32_t faces = 1);
    // Copies the format, the sizes, every pixel and (deeply) the palette.
    NiPixelData(const NiPixelData& other);
    NiPixelData& operator=(const NiPixelData&) = delete;
    ~NiPixelData() override;
    static NiObject* CreateObject();

    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* palette) { m_spPalette = palette; }

    std::uint32_t GetWidth(std::uint32_t level = 0) const;
    std::uint32_t GetHeight(std::uint32_t level = 0) const;
    std::uint32_t GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    std::uint32_t GetNumFaces() const { return m_uiFaces; }
    // Bytes per pixel (bits / 8; 0 for block-compressed formats).
    std::uint32_t GetPixelStride() const { return m_uiPixelStride; }
    // Bytes of one level of one face.
    std::uint32_t GetSizeInBytes(std::uint32_t level = 0) const;
    std::uint32_t GetOffsetInBytes(std::uint32_t level) const;
    std::uint32_t GetFaceSizeInBytes() const { return m_uiFaceSize; }
    std::uint32_t GetTotalSizeInBytes() const { return m_uiFaceSize * m_uiFaces; }
    // The first byte of a level of a face; null for a level or face that is not there.
    std::uint8_t* GetPixels(std::uint32_t level = 0, std::uint32_t face = 0);
    const std::uint8_t* GetPixels(std::uint32_t level = 0, std::uint32_t face = 0) const;

    // Raised by MarkAsChanged; the renderer compares it with the revision it uploaded.
    std::uint32_t GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }

    // The full chain's level count for a size.
    static std::uint32_t ComputeMipmapLevels(std::uint32_t width, std::uint32_t height);
    // Bytes of one level of that size in that format (64-bit: sizes from files may be
    // anything).
    static std::uint64_t ComputeLevelSize(std::uint32_t width, std::uint32_t height,
                                          const NiPixelFormat& format);

    // --- placeholder images ------------------------------------------------------------
    // For a kind with its top bit set, the image of the installed generator (by default a
    // cached 32 x 32 two-colour checker in the procedural format); null otherwise.
    using ProceduralImageGenerator = NiPixelData* (*)(NiTexture* texture, std::uint32_t kind);
    static NiPixelData* GetProceduralImage(NiTexture* texture, std::uint32_t kind);
    // Null restores the built-in generator; returns the one replaced.
    static ProceduralImageGenerator SetProceduralImageGenerator(ProceduralImageGenerator generator);
    static NiPixelData* BuiltInProceduralImage(NiTexture* texture, std::uint32_t kind);
    // The renderer's format for placeholders; drops every cached image.
    static void SetProceduralFormat(const NiPixelFormat& format);
    static const NiPixelFormat& GetProceduralFormat();
    static void ReleaseProceduralImages();

    // Cloning shares the image (NiObject's clone), as textures are shared.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Sizes every level from level 0 and allocates zeroed pixels; false (no levels) when
    // the sizes do not fit 32 bits.
    bool AllocateLevels(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                        std::uint32_t faces);
    bool LoadFormat(NiStream& stream);
    // Level sizes, offsets and face count against the format; false for data that could
    // not be read safely.
    bool CheckLoadedLayout() const;

    NiPixelFormat m_kPixelFormat;
    NiPalettePtr m_spPalette;
    std::vector<std::uint8_t> m_kPixels;
    std::vector<std::uint32_t> m_kWidths;
    std::vector<std::uint32_t> m_kHeights;
    std::vector<std::uint32_t> m_kOffsets; // levels + 1 entries; the last is the face size
    std::uint32_t m_uiMipmapLevels = 0;
    std::uint32_t m_uiPixelStride = 0;
    std::uint32_t m_uiRevID = 1;
    std::uint32_t m_uiFaces = 1;
    std::uint32_t m_uiFaceSize = 0;
};

NiSmartPointer(NiPixelData);
