/*
 * Turns rows of blue, green, red bytes into a JPEG in memory, and JPEG bytes back into red, green,
 * blue rows, with libjpeg bound at run time. The public functions check their arguments, fetch the
 * shared function table from Jpeg() and pass it to Compress or JpegDecompress. Those two own the
 * libjpeg objects and turn the library's fatal errors into a false return by way of setjmp. The
 * file writer encodes completely in memory first and then hands the bytes to WriteFileAtomically.
 */
#include "platform/JpegWriter.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform {
namespace {

// libjpeg's functions, bound when the first picture is encoded or decoded.
struct JpegLibrary {
    std::string m_kError; // empty once every function is bound
    // The pointer types are taken from the declarations in jpeglib.h. decltype does not evaluate
    // its operand, so naming the functions here creates no link-time need for the library.
    decltype(&::jpeg_std_error) jpeg_std_error = nullptr;
    decltype(&::jpeg_CreateCompress) jpeg_CreateCompress = nullptr;
    decltype(&::jpeg_mem_dest) jpeg_mem_dest = nullptr;
    decltype(&::jpeg_set_defaults) jpeg_set_defaults = nullptr;
    decltype(&::jpeg_set_colorspace) jpeg_set_colorspace = nullptr;
    decltype(&::jpeg_set_quality) jpeg_set_quality = nullptr;
    decltype(&::jpeg_start_compress) jpeg_start_compress = nullptr;
    decltype(&::jpeg_write_scanlines) jpeg_write_scanlines = nullptr;
    decltype(&::jpeg_finish_compress) jpeg_finish_compress = nullptr;
    decltype(&::jpeg_destroy_compress) jpeg_destroy_compress = nullptr;
    decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress = nullptr;
    decltype(&::jpeg_mem_src) jpeg_mem_src = nullptr;
    decltype(&::jpeg_read_header) jpeg_read_header = nullptr;
    decltype(&::jpeg_start_decompress) jpeg_start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) jpeg_read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) jpeg_finish_decompress = nullptr;
    decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress = nullptr;
};

// Null (the reason logged once) when the library or one of its functions is missing.
const JpegLibrary* Jpeg() {
    // The lambda runs once, on the first call, even if several threads arrive together. Its
    // outcome is kept: after a failed load, later calls return null without trying again.
    static const JpegLibrary library = [] {
        JpegLibrary api;
        SharedLibrary file(CLIENT_JPEG_LIBRARY);
        file.Bind(api.jpeg_std_error, "jpeg_std_error");
        file.Bind(api.jpeg_CreateCompress, "jpeg_CreateCompress");
        file.Bind(api.jpeg_mem_dest, "jpeg_mem_dest");
        file.Bind(api.jpeg_set_defaults, "jpeg_set_defaults");
        file.Bind(api.jpeg_set_colorspace, "jpeg_set_colorspace");
        file.Bind(api.jpeg_set_quality, "jpeg_set_quality");
        file.Bind(api.jpeg_start_compress, "jpeg_start_compress");
        file.Bind(api.jpeg_write_scanlines, "jpeg_write_scanlines");
        file.Bind(api.jpeg_finish_compress, "jpeg_finish_compress");
        file.Bind(api.jpeg_destroy_compress, "jpeg_destroy_compress");
        file.Bind(api.jpeg_CreateDecompress, "jpeg_CreateDecompress");
        file.Bind(api.jpeg_mem_src, "jpeg_mem_src");
        file.Bind(api.jpeg_read_header, "jpeg_read_header");
        file.Bind(api.jpeg_start_decompress, "jpeg_start_decompress");
        file.Bind(api.jpeg_read_scanlines, "jpeg_read_scanlines");
        file.Bind(api.jpeg_finish_decompress, "jpeg_finish_decompress");
        file.Bind(api.jpeg_destroy_decompress, "jpeg_destroy_decompress");
        // Read after the last Bind, so that one test covers the whole table.
        api.m_kError = file.Error();
        if (!api.m_kError.empty()) {
            Log(LogLevel::Warning, "JPEG pictures unavailable: %s", api.m_kError.c_str());
        }
        return api;
    }();
    return library.m_kError.empty() ? &library : nullptr;
}

// The library reports fatal errors by jumping back here instead of ending the process.
struct ErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to this base, and the handlers cast
    // it to ErrorManager.
    jpeg_error_mgr m_kBase;
    std::jmp_buf m_kJump;
    bool m_bWarned;
};

// libjpeg expects error_exit not to return. The jump makes setjmp return 1 in the function that
// owns the failing object.
void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->m_kJump, 1);
}

// Replaces the default handler, which prints to stderr.
void OnMessage(j_common_ptr) {}

// A warning of the decoder (level -1: damaged data, a cut stream) is noted.
void JpegOnDecodeMessage(j_common_ptr info, int level) {
    // Levels of 0 and above are trace messages and leave the flag alone. The decoder carries on
    // after a warning, so the flag is judged once decoding is over.
    if (level < 0) {
        reinterpret_cast<ErrorManager*>(info->err)->m_bWarned = true;
    }
}

// Only plain values live in this frame: the jump skips no destructor.
bool Compress(const JpegLibrary& jpeg, const JpegImage& image, int quality, unsigned char** buffer,
              unsigned long* size) {
    // Zeroed so that jpeg_destroy_compress finds no memory manager to release if creating the
    // object fails.
    jpeg_compress_struct info{};
    ErrorManager errors{};
    // Fills in the default handlers, so the replacements have to follow it. The error manager must
    // be in place before creation, which can already report an error.
    info.err = jpeg.jpeg_std_error(&errors.m_kBase);
    errors.m_kBase.error_exit = OnError;
    errors.m_kBase.output_message = OnMessage;
    if (setjmp(errors.m_kJump)) {
        jpeg.jpeg_destroy_compress(&info);
        return false;
    }
    // The library compares this version and structure size with its own and raises a fatal error
    // on a mismatch, which ends in the false return above.
    jpeg.jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(info));
    // The caller passes a null buffer and size 0, so the library allocates the memory itself; the
    // caller frees it.
    jpeg.jpeg_mem_dest(&info, buffer, size);
    info.image_width = image.m_uiWidth;
    info.image_height = image.m_uiHeight;
    info.input_components = 3;
    // A libjpeg-turbo colour space that takes the rows as they are, with no swap of red and blue.
    // It is set before jpeg_set_defaults, which reads it.
    info.in_color_space = JCS_EXT_BGR;
    jpeg.jpeg_set_defaults(&info);
    jpeg.jpeg_set_colorspace(&info, JCS_YCbCr);
    // Set after jpeg_set_colorspace, which fills comp_info with its own factors. Brightness at 2 x
    // 2 against colour at 1 x 1 gives one colour sample per four pixels: a 640 x 480 picture has
    // 320 x 240 colour planes.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    jpeg.jpeg_set_quality(&info, quality, TRUE);
    jpeg.jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The row offset is widened before multiplying, so it is not cut to 32 bits.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(image.m_pucRows) +
                       static_cast<std::size_t>(info.next_scanline) * image.m_uiPitch;
        jpeg.jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg.jpeg_finish_compress(&info);
    jpeg.jpeg_destroy_compress(&info);
    return true;
}

// Only plain values live in this frame: the jump skips no destructor (`out` belongs to
// the caller).
bool JpegDecompress(const JpegLibrary& jpeg, const std::uint8_t* bytes, std::size_t size,
                    JpegPixels& out) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg.jpeg_std_error(&errors.m_kBase);
    errors.m_kBase.error_exit = OnError;
    errors.m_kBase.output_message = OnMessage;
    errors.m_kBase.emit_message = JpegOnDecodeMessage;
    if (setjmp(errors.m_kJump)) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    jpeg.jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    // The header's size is checked before memory is reserved for the pixels. 4096 x 4096 is
    // exactly the limit and passes; 8192 x 4096 is refused.
    if (jpeg.jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 ||
        std::uint64_t{info.image_width} * info.image_height > kMaxJpegDecodePixels) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after jpeg_read_header, which chooses default output settings, and before
    // jpeg_start_decompress, which applies them.
    info.out_color_space = JCS_RGB;
    // Each colour sample covers its 2 x 2 pixels as it was written, unblended.
    info.do_fancy_upsampling = FALSE;
    jpeg.jpeg_start_decompress(&info);
    // The buffer and row offsets below count on three bytes per pixel.
    if (info.output_components != 3) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    out.m_uiWidth = info.output_width;
    out.m_uiHeight = info.output_height;
    out.m_kRgb.resize(std::size_t{info.output_width} * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            out.m_kRgb.data() + std::size_t{info.output_scanline} * info.output_width * 3;
        // Leaving when no row arrives avoids looping forever on the same scanline.
        if (jpeg.jpeg_read_scanlines(&info, &row, 1) != 1) {
            break;
        }
    }
    const bool complete = info.output_scanline == info.output_height;
    // jpeg_finish_decompress raises a fatal error if rows are still unread. Warnings it gives
    // itself still count, because the flag is read afterwards.
    if (complete) {
        jpeg.jpeg_finish_decompress(&info);
    }
    jpeg.jpeg_destroy_decompress(&info);
    return complete && !errors.m_bWarned;
}

} // namespace

bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, JpegPixels& out) {
    out = JpegPixels{};
    // unsigned long has 32 bits on Windows, so a larger size would be cut by the cast in
    // JpegDecompress.
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) {
        return false;
    }
    const JpegLibrary* jpeg = Jpeg();
    // A failed decode may have filled some rows already; the reset drops them.
    if (!jpeg || !JpegDecompress(*jpeg, bytes, size, out)) {
        out = JpegPixels{};
        return false;
    }
    return true;
}

bool EncodeJpeg(const JpegImage& image, int quality, std::vector<std::uint8_t>& out) {
    out.clear();
    // Dividing the pitch avoids overflow in 3 x width. For width 5, a pitch of 16 gives 5 and
    // passes, while 14 gives 4 and fails.
    if (!image.m_pucRows || image.m_uiWidth == 0 || image.m_uiHeight == 0 ||
        image.m_uiWidth > JPEG_MAX_DIMENSION || image.m_uiHeight > JPEG_MAX_DIMENSION ||
        image.m_uiPitch / 3 < image.m_uiWidth || quality < 1 || quality > 100) {
        return false;
    }
    const JpegLibrary* jpeg = Jpeg();
    if (!jpeg) {
        return false;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = Compress(*jpeg, image, quality, &buffer, &size);
    if (encoded && buffer) {
        out.assign(buffer, buffer + size);
    }
    // Pairs with the library's malloc and runs after success and failure alike; free accepts null.
    std::free(buffer);
    return encoded && !out.empty();
}

bool WriteJpegFile(const std::string& path, const JpegImage& image, int quality) {
    std::vector<std::uint8_t> bytes;
    return EncodeJpeg(image, quality, bytes) &&
           WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace platform
