#pragma once
// What every image reader fuzz target checks: a file is refused or gives pixel data
// whose every byte can be read, whose header agrees with it, and which the device
// converter can turn into RGBA32 (decompressing, converting through palettes and masks,
// and building a mipmap chain).

#include "engine/core/NiMemStream.h"
#include "engine/devices/NiDevImageConverter.h"

#include <cstdint>
#include <cstdlib>

namespace imagefuzz {

inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline unsigned int TouchPixels(const NiPixelData& data) {
    unsigned int sum = 0;
    for (std::uint32_t face = 0; face < data.GetNumFaces(); ++face) {
        for (std::uint32_t level = 0; level < data.GetNumMipmapLevels(); ++level) {
            const std::uint8_t* pixels = data.GetPixels(level, face);
            for (std::uint32_t i = 0; i < data.GetSizeInBytes(level); ++i) {
                sum += pixels[i];
            }
        }
    }
    return sum;
}

inline NiDevImageConverter& Converter() {
    static NiDevImageConverterPtr converter = new NiDevImageConverter;
    return *converter;
}

inline void Exercise(NiImageReader& reader, const std::uint8_t* data, std::size_t size) {
    NiMemStream headerStream(data, static_cast<unsigned int>(size));
    NiImageInfo info;
    const bool header = reader.ReadHeader(headerStream, info);
    NiMemStream stream(data, static_cast<unsigned int>(size));
    NiPixelDataPtr image = reader.ReadFile(stream, nullptr);
    if (!image) {
        return;
    }
    Check(header);
    Check(info.m_uiWidth == image->GetWidth(0) && info.m_uiHeight == image->GetHeight(0));
    Check(info.m_kFormat == image->GetPixelFormat() && info.m_uiFaces == image->GetNumFaces());
    Check(image->GetNumMipmapLevels() > 0);
    volatile unsigned int sum = TouchPixels(*image);
    (void)sum;
    if (NiPixelDataPtr rgba =
            Converter().ConvertPixelData(*image, NiPixelFormat::RGBA32, nullptr, true)) {
        sum = TouchPixels(*rgba);
    }
}

} // namespace imagefuzz
