/*
 * Decodes SGI images, stored plain or run-length encoded, into RGB24 or RGBA32 pixels. ParseHeader
 * checks the header and leaves size, sample width, channel count and storage kind in members,
 * which the later steps depend on, so it must run first and under the same lock. ReadFile then
 * obtains an image and has one of two readers fill it plane by plane, turning the bottom-up rows
 * over. FinishChannels runs last and spreads grey images over the colour channels.
 */
#include "engine/devices/NiSGIReader.h"

#include "engine/devices/NiImageInput.h"

#include <algorithm>

bool NiSGIReader::CanReadFile(const char* extension) const {
    for (const char* known : {".sgi", ".rgb", ".rgba", ".int", ".inta"}) {
        if (NiImageInput::ExtensionIs(extension, known)) {
            return true;
        }
    }
    return false;
}

bool NiSGIReader::ParseHeader(NiImageInput& input) {
    input.SetSwap(true); // big-endian
    std::uint16_t magic = 0;
    std::uint8_t storage = 0;
    std::uint16_t dimension = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    std::uint32_t colorMap = 0;
    // The fields and skips add up to 512 bytes (20 + 84 + 4 + 404), which leaves the input at the
    // start of the pixel data or row tables.
    if (!input.ReadU16(magic) || magic != MAGIC || !input.ReadU8(storage) ||
        !input.ReadU8(m_ucBytesPerChannel) || !input.ReadU16(dimension) ||
        !input.ReadU16(m_usWidth) || !input.ReadU16(m_usHeight) || !input.ReadU16(m_usChannels) ||
        !input.ReadU32(minimum) || !input.ReadU32(maximum) || !input.Skip(84) ||
        !input.ReadU32(colorMap) || !input.Skip(404)) {
        return false;
    }
    if (storage > 1 || (m_ucBytesPerChannel != 1 && m_ucBytesPerChannel != 2) ||
        m_usChannels == 0 || m_usChannels > 4 ||
        !NiImageInput::SizeAllowed(m_usWidth, m_usHeight)) {
        return false;
    }
    m_bRunLength = storage == 1;
    // Grey with alpha (2 channels) is widened to RGBA32 and plain grey (1 channel) to RGB24;
    // FinishChannels fills in the rest.
    m_kFormat =
        (m_usChannels == 2 || m_usChannels == 4) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    return true;
}

bool NiSGIReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    // ParseHeader writes to members, so even a header read must not overlap another read on this
    // object.
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return false;
    }
    info.m_kFormat = m_kFormat;
    info.m_uiWidth = m_usWidth;
    info.m_uiHeight = m_usHeight;
    info.m_bMipmapped = false;
    info.m_uiFaces = 1;
    return true;
}

bool NiSGIReader::ReadVerbatim(NiImageInput& input, NiPixelData& image) {
    const std::uint32_t pixelBytes = image.GetPixelStride();
    const std::size_t rowBytes = std::size_t{m_usWidth} * m_ucBytesPerChannel;
    m_kBuffer.resize(rowBytes);
    // Channel planes one after another, each from the bottom row up.
    for (std::uint32_t channel = 0; channel < m_usChannels; ++channel) {
        for (std::uint32_t row = 0; row < m_usHeight; ++row) {
            if (!input.Read(m_kBuffer.data(), rowBytes)) {
                return false;
            }
            // File row 0 is the bottom one: with a height of 4 it lands in image row 3.
            std::uint8_t* out =
                image.GetPixels(0, 0) + std::size_t{m_usHeight - 1 - row} * m_usWidth * pixelBytes;
            const std::uint8_t* in = m_kBuffer.data(); // the high byte of 16-bit samples
            for (std::uint32_t x = 0; x < m_usWidth; ++x) {
                out[std::size_t{x} * pixelBytes + channel] =
                    in[std::size_t{x} * m_ucBytesPerChannel];
            }
        }
    }
    return true;
}

// Expands one row of one channel, writing every `pixelBytes`-th byte. The low seven bits of a code
// are a count; the high bit selects literal samples over a repeated one. With 8-bit samples and
// width 8, 83 0A 14 1E 05 7F (hex) gives 0A 14 1E and then five times 7F.
bool NiSGIReader::DecodeRow(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                            std::uint32_t pixelBytes, std::uint32_t channel) const {
    const std::uint32_t element = m_ucBytesPerChannel;
    // A 16-bit element holds the count in its low byte and the sample in its high byte.
    const std::uint32_t countAt = element - 1;
    std::uint32_t at = 0;
    std::uint32_t x = 0;
    while (x < m_usWidth) {
        if (at + element > length) {
            return false; // the row's bytes end before its pixels do
        }
        const std::uint8_t code = data[at + countAt];
        at += element;
        const std::uint32_t count = code & 0x7Fu;
        if (count == 0) {
            return true; // the rest of the row stays empty
        }
        // A packet may not run past the row, or it would write into the next one.
        if (count > m_usWidth - x) {
            return false;
        }
        if (code & 0x80) {
            // `at` never exceeds `length` here, so the subtraction cannot wrap.
            if (std::uint64_t{count} * element > length - at) {
                return false;
            }
            for (std::uint32_t i = 0; i < count; ++i, at += element) {
                out[std::size_t{x++} * pixelBytes + channel] = data[at];
            }
        } else {
            if (at + element > length) {
                return false;
            }
            const std::uint8_t value = data[at];
            at += element;
            for (std::uint32_t i = 0; i < count; ++i) {
                out[std::size_t{x++} * pixelBytes + channel] = value;
            }
        }
    }
    return true;
}

bool NiSGIReader::ReadRunLength(NiImageInput& input, NiPixelData& image) {
    const std::uint32_t rows = std::uint32_t{m_usHeight} * m_usChannels;
    // Checked before the tables are allocated, so that a short file cannot demand memory for them.
    if (!input.MayHold(std::uint64_t{rows} * 8)) {
        return false;
    }
    std::vector<std::uint32_t> starts(rows);
    std::vector<std::uint32_t> lengths(rows);
    if (!input.Read(starts.data(), std::uint64_t{rows} * 4) ||
        !input.Read(lengths.data(), std::uint64_t{rows} * 4)) {
        return false;
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        // The tables are read as raw bytes, so their big-endian entries are swapped here.
        starts[i] = __builtin_bswap32(starts[i]);
        lengths[i] = __builtin_bswap32(lengths[i]);
    }
    // Row offsets count from the file's start; the data follows the two tables. Rows
    // may share bytes, so the data read is the span the rows cover.
    const std::uint64_t dataStart = HEADER_SIZE + std::uint64_t{rows} * 8;
    std::uint64_t end = dataStart;
    for (std::uint32_t i = 0; i < rows; ++i) {
        // Guarantees that `starts[i] - dataStart` below cannot go negative.
        if (starts[i] < dataStart) {
            return false;
        }
        end = std::max(end, std::uint64_t{starts[i]} + lengths[i]);
    }
    // A damaged table can claim a span of gigabytes; it is refused before the buffer grows.
    if (!input.MayHold(end - dataStart) || end - dataStart > 0xFFFFFFFFu) {
        return false;
    }
    m_kBuffer.resize(end - dataStart);
    if (!input.Read(m_kBuffer.data(), m_kBuffer.size())) {
        return false;
    }
    const std::uint32_t pixelBytes = image.GetPixelStride();
    for (std::uint32_t channel = 0; channel < m_usChannels; ++channel) {
        for (std::uint32_t row = 0; row < m_usHeight; ++row) {
            // The tables list all rows of channel 0, then those of channel 1, and so on.
            const std::uint32_t i = channel * m_usHeight + row;
            std::uint8_t* out =
                image.GetPixels(0, 0) + std::size_t{m_usHeight - 1 - row} * m_usWidth * pixelBytes;
            if (!DecodeRow(m_kBuffer.data() + (starts[i] - dataStart), lengths[i], out, pixelBytes,
                           channel)) {
                return false;
            }
        }
    }
    return true;
}

// Grey images arrive with grey in byte 0 and, with two channels, alpha in byte 1. Images with
// three or four channels are already complete.
void NiSGIReader::FinishChannels(NiPixelData& image) const {
    if (m_usChannels > 2) {
        return;
    }
    const std::uint32_t pixelBytes = image.GetPixelStride();
    std::uint8_t* pixel = image.GetPixels(0, 0);
    const std::size_t count = std::size_t{m_usWidth} * m_usHeight;
    for (std::size_t i = 0; i < count; ++i, pixel += pixelBytes) {
        if (m_usChannels == 2) {
            // Alpha must move to byte 3 before the next line overwrites byte 1 with grey.
            pixel[3] = pixel[1];
        }
        pixel[1] = pixel[2] = pixel[0];
    }
}

NiPixelDataPtr NiSGIReader::ReadFile(NiBinaryStream& file, NiPixelData* existing) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return nullptr;
    }
    const std::uint64_t samples = std::uint64_t{m_usWidth} * m_usHeight * m_usChannels;
    // Only plain storage has a size that follows from the dimensions; ReadRunLength checks its own
    // data once it knows the tables.
    if (!m_bRunLength && !input.MayHold(samples * m_ucBytesPerChannel)) {
        return nullptr;
    }
    NiPixelDataPtr image =
        NiImageInput::ReuseOrCreate(existing, m_usWidth, m_usHeight, m_kFormat, 1, 1);
    if (!image) {
        return nullptr;
    }
    if (image == existing) {
        // Rows that end early leave their pixels empty, as in a new image.
        std::fill_n(image->GetPixels(0, 0), image->GetSizeInBytes(0), std::uint8_t{0});
    }
    if (!(m_bRunLength ? ReadRunLength(input, *image) : ReadVerbatim(input, *image))) {
        return nullptr;
    }
    FinishChannels(*image);
    return image;
}
