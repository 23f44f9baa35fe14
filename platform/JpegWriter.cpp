#include "platform/JpegWriter.h"

#include "platform/AtomicFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform {
namespace {

// The library reports fatal errors by jumping back here instead of ending the process.
struct ErrorManager {
    jpeg_error_mgr m_kBase;
    std::jmp_buf m_kJump;
    bool m_bWarned;
};

void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->m_kJump, 1);
}

void OnMessage(j_common_ptr) {}

// A warning of the decoder (level -1: damaged data, a cut stream) is noted.
void JpegOnDecodeMessage(j_common_ptr info, int level) {
    if (level < 0) {
        reinterpret_cast<ErrorManager*>(info->err)->m_bWarned = true;
    }
}

// Only plain values live in this frame: the jump skips no destructor.
bool Compress(const JpegImage& image, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.m_kBase);
    errors.m_kBase.error_exit = OnError;
    errors.m_kBase.output_message = OnMessage;
    if (setjmp(errors.m_kJump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = image.m_uiWidth;
    info.image_height = image.m_uiHeight;
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_YCbCr);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.m_pucRows) +
                       static_cast<std::size_t>(info.next_scanline) * image.m_uiPitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Only plain values live in this frame: the jump skips no destructor (`out` belongs to
// the caller).
bool JpegDecompress(const std::uint8_t* bytes, std::size_t size, JpegPixels& out) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.m_kBase);
    errors.m_kBase.error_exit = OnError;
    errors.m_kBase.output_message = OnMessage;
    errors.m_kBase.emit_message = JpegOnDecodeMessage;
    if (setjmp(errors.m_kJump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 ||
        std::uint64_t{info.image_width} * info.image_height > kMaxJpegDecodePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    // Each colour sample covers its 2 x 2 pixels as it was written, unblended.
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.m_uiWidth = info.output_width;
    out.m_uiHeight = info.output_height;
    out.m_kRgb.resize(std::size_t{info.output_width} * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.m_kRgb.data() + std::size_t{info.output_scanline} * info.output_width * 3;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            break;
        }
    }
    const bool complete = info.output_scanline == info.output_height;
    if (complete) {
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return complete && !errors.m_bWarned;
}

} // namespace

bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, JpegPixels& out) {
    out = JpegPixels{};
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) {
        return false;
    }
    if (!JpegDecompress(bytes, size, out)) {
        out = JpegPixels{};
        return false;
    }
    return true;
}

bool EncodeJpeg(const JpegImage& image, int quality, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!image.m_pucRows || image.m_uiWidth == 0 || image.m_uiHeight == 0 ||
        image.m_uiWidth > JPEG_MAX_DIMENSION || image.m_uiHeight > JPEG_MAX_DIMENSION ||
        image.m_uiPitch / 3 < image.m_uiWidth || quality < 1 || quality > 100) {
        return false;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = Compress(image, quality, &buffer, &size);
    if (encoded && buffer) {
        out.assign(buffer, buffer + size);
    }
    std::free(buffer);
    return encoded && !out.empty();
}

bool WriteJpegFile(const std::string& path, const JpegImage& image, int quality) {
    std::vector<std::uint8_t> bytes;
    return EncodeJpeg(image, quality, bytes) &&
           WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace platform
