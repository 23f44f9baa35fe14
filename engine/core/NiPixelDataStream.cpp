// Stream, equality, copies and debug strings of pixel data.

#include "engine/core/NiPixelData.h"

#include "engine/core/NiStream.h"

#include <algorithm>

namespace {
// From this version on the pixel format reads its own fields; older files hold a format code, four
// channel masks and a bit count.
constexpr std::uint32_t kCurrentFormatVersion = NiStream::GetVersion(10, 3, 0, 3);
constexpr std::uint32_t kExtraSkippedWordVersion = NiStream::GetVersion(10, 0, 1, 11);
// Files from this version on store a face count after the offsets.
constexpr std::uint32_t kFaceCountVersion = NiStream::GetVersion(10, 3, 0, 6);
} // namespace

// Sets the pixel format from either file layout and leaves the stream at the palette link that
// LoadBinary reads next.
bool NiPixelData::LoadFormat(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() >= kCurrentFormatVersion) {
        return m_kPixelFormat.LoadBinary(in);
    }
    std::uint32_t code = 0;
    std::uint32_t masks[4] = {};
    std::uint32_t bits = 0;
    std::uint32_t skipped[3] = {};
    // These words are read just to move past them. Taking the wrong number would shift every later
    // field by four bytes.
    const unsigned int skippedCount = stream.GetFileVersion() >= kExtraSkippedWordVersion ? 3 : 2;
    if (!in.ReadUInt32(code) || !in.ReadValues(masks, 4) || !in.ReadUInt32(bits) ||
        !in.ReadValues(skipped, skippedCount)) {
        return false;
    }
    m_kPixelFormat = NiPixelFormat::FromOldFile(code, bits, masks[0], masks[1], masks[2], masks[3]);
    return true;
}

// Expects the three tables to be sized for the level count already, as LoadBinary does. Each level
// is judged by its own width and height; they need not halve from one level to the next.
bool NiPixelData::CheckLoadedLayout() const {
    if (m_uiMipmapLevels == 0 || m_uiMipmapLevels > MAX_LEVELS ||
        (m_uiFaces != 1 && m_uiFaces != 6)) {
        return false;
    }
    // An uncompressed format under 8 bits, such as an unknown one with no bit count, says too
    // little about its pixel size. For those the stride from the file is used to work out the
    // bytes needed.
    const bool knownLayout = m_kPixelFormat.IsCompressed() || m_kPixelFormat.GetBitsPerPixel() >= 8;
    if (knownLayout && m_uiPixelStride != m_kPixelFormat.GetBitsPerPixel() / 8u) {
        return false;
    }
    if (m_kOffsets[0] != 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_uiMipmapLevels; ++i) {
        // Offsets may not run backwards, or the unsigned subtraction below would wrap to a huge
        // span.
        if (m_kWidths[i] == 0 || m_kHeights[i] == 0 || m_kOffsets[i + 1] < m_kOffsets[i]) {
            return false;
        }
        // Every level must hold at least the bytes its size needs in this format.
        const std::uint64_t span = m_kOffsets[i + 1] - m_kOffsets[i];
        std::uint64_t needed = ComputeLevelSize(m_kWidths[i], m_kHeights[i], m_kPixelFormat);
        if (!knownLayout) {
            needed = std::uint64_t{m_kWidths[i]} * m_kHeights[i] * m_uiPixelStride;
        }
        if (span < needed) {
            return false;
        }
    }
    // LoadBinary multiplies face size by face count in 32 bits, so the product must fit: with 6
    // faces a face may take at most 715,827,882 bytes.
    return std::uint64_t{m_kOffsets[m_uiMipmapLevels]} * m_uiFaces <= 0xFFFFFFFFull;
}

// Reads format, palette link, level count, stride, one width, height and offset per level, the end
// offset, the face count and then the pixels. Once the level count has been read, later failures
// reset it to 0, so the getters offer no level of a half-read image.
bool NiPixelData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiObject::LoadBinary(stream) || !LoadFormat(stream) || !stream.ReadLinkId() ||
        !in.ReadUInt32(m_uiMipmapLevels) || !in.ReadUInt32(m_uiPixelStride)) {
        return false;
    }
    // Tested before the tables are sized from it, so a damaged count cannot ask for a huge
    // allocation.
    if (m_uiMipmapLevels == 0 || m_uiMipmapLevels > MAX_LEVELS) {
        stream.MarkDamaged("pixel data with an impossible level count");
        m_uiMipmapLevels = 0;
        return false;
    }
    m_kWidths.assign(m_uiMipmapLevels, 0);
    m_kHeights.assign(m_uiMipmapLevels, 0);
    m_kOffsets.assign(m_uiMipmapLevels + 1, 0);
    for (std::uint32_t i = 0; i < m_uiMipmapLevels; ++i) {
        if (!in.ReadUInt32(m_kWidths[i]) || !in.ReadUInt32(m_kHeights[i]) ||
            !in.ReadUInt32(m_kOffsets[i])) {
            m_uiMipmapLevels = 0;
            return false;
        }
    }
    m_uiFaces = 1;
    // The entry after the last level's offset is the face size, which lets a level's size be the
    // difference of two neighbours.
    if (!in.ReadUInt32(m_kOffsets[m_uiMipmapLevels]) ||
        (stream.GetFileVersion() >= kFaceCountVersion && !in.ReadUInt32(m_uiFaces))) {
        m_uiMipmapLevels = 0;
        return false;
    }
    if (!CheckLoadedLayout()) {
        stream.MarkDamaged("pixel data whose sizes do not fit its format");
        m_uiMipmapLevels = 0;
        return false;
    }
    // Taken from the table only after the layout check, which bounds the product used for the
    // read.
    m_uiFaceSize = m_kOffsets[m_uiMipmapLevels];
    // Grows only with the bytes actually present.
    if (!in.ReadArray(m_kPixels, m_uiFaceSize * m_uiFaces)) {
        stream.MarkDamaged("pixel data shorter than its sizes");
        m_uiMipmapLevels = 0;
        m_kPixels.clear();
        return false;
    }
    return true;
}

// Takes exactly one linked object, matching the one link id read in LoadBinary; taking more or
// fewer would put later links out of step.
void NiPixelData::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spPalette = NiDynamicCast<NiPalette>(linked);
    // A null link simply means no palette. Only an object of another class counts as damage, and
    // it leaves the palette null.
    if (linked && !m_spPalette) {
        stream.MarkDamaged("pixel-data palette link to another kind of object");
    }
}

bool NiPixelData::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    // The palette is registered too, as SaveBinary writes a link to it.
    if (m_spPalette) {
        m_spPalette->RegisterForSaving(stream);
    }
    return true;
}

// Writes the fields in the order LoadBinary reads them for files that hold a face count, so the
// two must change together.
bool NiPixelData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && m_kPixelFormat.SaveBinary(out) &&
              stream.SaveLinkID(m_spPalette) && out.WriteUInt32(m_uiMipmapLevels) &&
              out.WriteUInt32(m_uiPixelStride);
    for (std::uint32_t i = 0; ok && i < m_uiMipmapLevels; ++i) {
        ok = out.WriteUInt32(m_kWidths[i]) && out.WriteUInt32(m_kHeights[i]) &&
             out.WriteUInt32(m_kOffsets[i]);
    }
    const std::uint32_t total = GetTotalSizeInBytes();
    // The face size fills the place of the final offset entry. The pixels follow without the
    // padding that AllocateLevels may have added at the end.
    ok = ok && out.WriteUInt32(m_uiFaceSize) && out.WriteUInt32(m_uiFaces);
    return ok && (total == 0 || out.Write(m_kPixels.data(), total) == total);
}

bool NiPixelData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // This cast needs the base comparison to have turned away null and objects of other classes.
    const auto* data = static_cast<const NiPixelData*>(other);
    if (m_kPixelFormat != data->m_kPixelFormat) {
        return false;
    }
    // A palette on the other side alone does not make the images differ.
    if (m_spPalette && !m_spPalette->EqualsObject(data->m_spPalette)) {
        return false;
    }
    // Equal tables and face counts mean equal byte totals, so the pixel comparison below cannot
    // run past the other image's data. The revision is left out.
    if (m_uiMipmapLevels != data->m_uiMipmapLevels || m_uiPixelStride != data->m_uiPixelStride ||
        m_kWidths != data->m_kWidths || m_kHeights != data->m_kHeights ||
        m_kOffsets != data->m_kOffsets || m_uiFaces != data->m_uiFaces) {
        return false;
    }
    const std::uint32_t total = GetTotalSizeInBytes();
    return std::equal(m_kPixels.begin(), m_kPixels.begin() + total, data->m_kPixels.begin());
}

void NiPixelData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPixelData"));
    strings.push_back(NiMakeDebugUInt("Width", GetWidth(0)));
    strings.push_back(NiMakeDebugUInt("Height", GetHeight(0)));
    strings.push_back(NiMakeDebugUInt("m_uiMipmapLevels", m_uiMipmapLevels));
    strings.push_back(NiMakeDebugUInt("m_uiFaces", m_uiFaces));
    strings.push_back(NiMakeDebugUInt("TotalSizeInBytes", GetTotalSizeInBytes()));
    strings.push_back(NiMakeDebugUInt("FaceSizeInBytes", m_uiFaceSize));
}
