/*
 * Wraps a binary stream for the image readers and counts every byte that arrives. The constructor
 * works out, where the stream type allows it, how much data there can be; the reads add to the
 * consumed count, and the difference is the bound that MayHold and Skip test against. Two static
 * helpers check image sizes and supply the pixel data to fill.
 */
#include "engine/devices/NiImageInput.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiMemStream.h"

#include <algorithm>
#include <bit>
#include <strings.h>

static_assert(std::endian::native == std::endian::little,
              "the image readers assume a little-endian machine");

// Both limits matter: 8192 x 8192 is exactly 2^26 pixels and passes, while 16384 x 16384 keeps
// within the side limit but has 2^28 pixels and is refused.
bool NiImageInput::SizeAllowed(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
           std::uint64_t{width} * height <= MAX_PIXELS;
}

NiPixelDataPtr NiImageInput::ReuseOrCreate(NiPixelData* existing, std::uint32_t width,
                                           std::uint32_t height, const NiPixelFormat& format,
                                           std::uint32_t levels, std::uint32_t faces) {
    // Zero asks for the full mipmap chain. It is resolved before the comparison below, which would
    // otherwise never match an existing full chain.
    if (levels == 0) {
        levels = NiPixelData::ComputeMipmapLevels(width, height);
    }
    if (existing && existing->GetWidth(0) == width && existing->GetHeight(0) == height &&
        existing->GetPixelFormat() == format && existing->GetNumMipmapLevels() == levels &&
        existing->GetNumFaces() == faces) {
        existing->MarkAsChanged();
        return existing;
    }
    NiPixelDataPtr created = new NiPixelData(width, height, format, levels, faces);
    // The constructor cannot return a failure, so a layout that did not come out as asked is
    // recognised by its level or face count.
    if (created->GetNumMipmapLevels() != levels || created->GetNumFaces() != faces) {
        return nullptr;
    }
    return created;
}

bool NiImageInput::ExtensionIs(const char* extension, const char* wanted) {
    return extension && ::strcasecmp(extension, wanted) == 0;
}

NiImageInput::NiImageInput(NiBinaryStream& stream)
    : m_kStream(stream), m_bSavedSwap(stream.GetEndianSwap()), m_uiStartBound(UNKNOWN_SIZE) {
    if (auto* memory = dynamic_cast<NiMemStream*>(&stream)) {
        m_uiStartBound = memory->GetDataSize() - memory->GetReadPosition();
    } else if (auto* file = dynamic_cast<NiFile*>(&stream)) {
        const unsigned int size = file->GetFileSize();
        // Files past 4 GB report all ones: no bound then.
        if (size != 0xFFFFFFFFu && file->GetMode() == NiFile::READ_ONLY) {
            // The whole size is taken, whatever the current position. If part of the file was read
            // earlier the bound is too high, but it is still an upper bound.
            m_uiStartBound = size;
        }
    }
}

NiImageInput::~NiImageInput() {
    m_kStream.SetEndianSwap(m_bSavedSwap);
}

std::uint64_t NiImageInput::GetRemainingBound() const {
    if (m_uiStartBound == UNKNOWN_SIZE) {
        return UNKNOWN_SIZE;
    }
    // Clamped at zero, since the unsigned subtraction would otherwise wrap to a huge bound.
    return m_uiStartBound > m_uiConsumed ? m_uiStartBound - m_uiConsumed : 0;
}

bool NiImageInput::Read(void* destination, std::uint64_t bytes) {
    auto* out = static_cast<std::uint8_t*>(destination);
    while (bytes > 0) {
        // The stream takes an unsigned int count, so large reads go in pieces of at most 1 GiB:
        // 2.5 GiB becomes 1, 1 and 0.5.
        const auto chunk = static_cast<unsigned int>(std::min<std::uint64_t>(bytes, 1u << 30));
        const unsigned int got = m_kStream.Read(out, chunk);
        // Counted before the check, so the bytes of a short read are included.
        m_uiConsumed += got;
        if (got != chunk) {
            return false;
        }
        out += chunk;
        bytes -= chunk;
    }
    return true;
}

bool NiImageInput::Skip(std::uint64_t bytes) {
    // Refused up front, so a skip known to be too long consumes nothing.
    if (!MayHold(bytes)) {
        return false;
    }
    std::uint8_t scratch[4096];
    while (bytes > 0) {
        const auto chunk =
            static_cast<unsigned int>(std::min<std::uint64_t>(bytes, sizeof scratch));
        // Skipping reads and discards, which keeps the consumed count right without a seek: 10000
        // bytes go as 4096, 4096 and 1808.
        if (!Read(scratch, chunk)) {
            return false;
        }
        bytes -= chunk;
    }
    return true;
}

bool NiImageInput::ReadU8(std::uint8_t& value) {
    const bool ok = m_kStream.ReadValue(value);
    m_uiConsumed += ok ? 1 : 0;
    return ok;
}

bool NiImageInput::ReadU16(std::uint16_t& value) {
    const bool ok = m_kStream.ReadValue(value);
    m_uiConsumed += ok ? 2 : 0;
    return ok;
}

bool NiImageInput::ReadU32(std::uint32_t& value) {
    const bool ok = m_kStream.ReadValue(value);
    m_uiConsumed += ok ? 4 : 0;
    return ok;
}
