/*
 * Checks that the pixel vector matches the given dimensions, then lets libpng's simplified API
 * write the PNG to a file or into memory.
 */
#include "engine/devices/NiPNGWriter.h"

#include <png.h>

#include <cstdio>

bool NiWritePNGFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint8_t>& rgb) {
    // A 2 x 2 picture needs exactly 12 bytes; libpng reads the rows without knowing the vector's
    // size.
    if (width == 0 || height == 0 || rgb.size() != std::size_t{width} * height * 3) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::vector<std::uint8_t> NiEncodePNGRgba(std::uint32_t width, std::uint32_t height,
                                          const std::vector<std::uint8_t>& rgba) {
    if (width == 0 || height == 0 || rgba.size() != std::size_t{width} * height * 4) {
        return {};
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> bytes;
    // With a null buffer libpng only reports the size needed; the second call encodes into the
    // buffer.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) != 0) {
            // `size` now holds the bytes actually written.
            bytes.resize(size);
        } else {
            bytes.clear();
        }
    }
    png_image_free(&image);
    return bytes;
}
