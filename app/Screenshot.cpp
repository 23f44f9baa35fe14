/*
 * Saves the frame on screen as a JPEG under a name not yet taken. The two entry points differ only
 * in folder and naming: each makes its folder, searches for a free name and passes the full path
 * to CaptureFrontBuffer. That function takes the size from the back buffer, has the device copy
 * the front buffer into a temporary surface, and lets CopySurfaceRegionRgb turn it into packed
 * rows for WriteSurfaceJpeg. Nothing is kept between calls, and folders are joined to names
 * directly, so a folder string must end with a separator.
 */
#include "app/Screenshot.h"

#include "data/TextData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/Cp949.h"
#include "platform/JpegWriter.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

// Numbers searched for a free file name; past this the folder counts as full.
constexpr std::uint32_t MAX_NUMBERED = 1000000;
constexpr int JPEG_QUALITY = 100;

// The error-code form does not throw on a file system error; such an error counts as "does not
// exist".
bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// create_directories also returns false when the folder is already there, so its result is ignored
// and the final state decides. A plain file of that name gives false.
bool MakeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

// Game texts are code page 949; file names are UTF-8.
std::string FileNameText(const char* cp949) {
    return platform::Cp949ToUtf8Lossy(cp949 ? cp949 : "");
}

// Returns true even when the path is not copied, because the picture is already saved by then. A
// path of 20 characters needs a capacity of at least 21; with less, the caller's buffer stays
// untouched.
bool CopyPath(const std::string& path, char* pathOut, std::size_t capacity) {
    if (pathOut && path.size() < capacity) {
        std::memcpy(pathOut, path.c_str(), path.size() + 1);
    }
    return true;
}

} // namespace

std::string NextScreenshotFileName(const std::string& folder) {
    // The longest name, "screenshot999999.jpg", takes 21 bytes with its terminator.
    char name[32];
    // The search starts from 0 on each call, so a number freed by deleting a file is used again.
    for (std::uint32_t number = 0; number < MAX_NUMBERED; ++number) {
        std::snprintf(name, sizeof(name), number < 1000 ? "screenshot%03u.jpg" : "screenshot%u.jpg",
                      number);
        if (!Exists(folder + name)) {
            return name;
        }
    }
    return {};
}

// The plain stem is tried first and numbers follow only when it is taken, up to 999999. An empty
// result means that no name was free.
std::string NextDatedFileName(const std::string& folder, const std::string& stem) {
    if (!Exists(folder + stem + ".jpg")) {
        return stem + ".jpg";
    }
    for (std::uint32_t number = 1; number < MAX_NUMBERED; ++number) {
        std::string name = stem + "_" + std::to_string(number) + ".jpg";
        if (!Exists(folder + name)) {
            return name;
        }
    }
    return {};
}

std::string DatedScreenshotStem(const std::tm& localTime, std::int32_t worldNumber,
                                const char* characterName) {
    const std::string name =
        characterName && *characterName ? FileNameText(characterName) : std::string("NoName");
    // Room for the worst case: seven numbers of at most 11 characters and 8 separator characters
    // make 85, plus the terminator. The character name has no fixed length and is therefore
    // appended as a string afterwards.
    char stem[96];
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025_01. A full stem looks
    // like "2025_01_05_09_03_07_w2_NoName".
    std::snprintf(stem, sizeof(stem), "%04d_%02d_%02d_%02d_%02d_%02d_w%d_",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min, localTime.tm_sec, worldNumber);
    return stem + name;
}

bool TakeScreenshot(NiDX9Renderer* renderer, HWND window, char* pathOut, std::size_t capacity) {
    std::string folder = platform::DocumentsFolder();
    const std::string sub = FileNameText(TextData2::GetText(SCREENSHOT_FOLDER_TEXT_ID));
    // A name that could leave the documents folder is not used.
    if (!sub.empty() && sub.find('/') == std::string::npos && sub != "." && sub != "..") {
        folder += sub + "/";
    }
    // With no usable sub-folder name, the picture goes straight into the documents folder.
    if (!MakeFolder(folder)) {
        return false;
    }
    const std::string name = NextScreenshotFileName(folder);
    // An empty name must stop here, or the folder path itself would be taken as the file to write.
    return !name.empty() && CaptureFrontBuffer(renderer, window, pathOut, capacity, folder + name);
}

bool TakeDatedScreenshot(NiDX9Renderer* renderer, HWND window, char* pathOut, std::size_t capacity,
                         std::int32_t worldNumber, const char* characterName) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        return false;
    }
    const std::string folder = platform::DocumentsFolder() + "screenshots/";
    if (!MakeFolder(folder)) {
        return false;
    }
    std::string stem = DatedScreenshotStem(local, worldNumber, characterName);
    // Names cannot hold a folder separator.
    std::replace(stem.begin(), stem.end(), '/', '_');
    const std::string name = NextDatedFileName(folder, stem);
    return !name.empty() && CaptureFrontBuffer(renderer, window, pathOut, capacity, folder + name);
}

bool CaptureFrontBuffer(NiDX9Renderer* renderer, HWND, char* pathOut, std::size_t capacity,
                        const std::string& path) {
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device) {
        return false;
    }
    // The front buffer is the window's own image: its size is the back buffer's.
    IDirect3DSurface9* back = nullptr;
    D3DSURFACE_DESC desc{};
    if (Failed(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || !back) {
        return false;
    }
    const HRESULT described = back->GetDesc(&desc);
    // GetBackBuffer hands out a reference that must be given back. Only the size is needed, so it
    // is released before the result is checked and no return path keeps it.
    back->Release();
    if (Failed(described) || desc.Width == 0 || desc.Height == 0) {
        return false;
    }
    IDirect3DSurface9* capture = nullptr;
    // GetFrontBufferData delivers A8R8G8B8 into a surface the processor can read, and this is also
    // one of the two formats CopySurfaceRegionRgb accepts.
    if (Failed(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_SCRATCH, &capture)) ||
        !capture) {
        return false;
    }
    ScreenshotImage image;
    const ScreenshotRegion whole{0, 0, static_cast<std::int32_t>(desc.Width),
                                 static_cast<std::int32_t>(desc.Height)};
    const bool captured = Succeeded(device->GetFrontBufferData(0, capture)) &&
                          CopySurfaceRegionRgb(capture, whole, image);
    // The pixels are in the image by now, so the surface is released before the result is tested,
    // for success and failure alike.
    capture->Release();
    if (!captured || !WriteSurfaceJpeg(image, path)) {
        return false;
    }
    return CopyPath(path, pathOut, capacity);
}

bool CopySurfaceRegionRgb(IDirect3DSurface9* surface, ScreenshotRegion region,
                          ScreenshotImage& image) {
    D3DSURFACE_DESC desc{};
    if (!surface || Failed(surface->GetDesc(&desc)) ||
        (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)) {
        return false;
    }
    // Clamps the region to the surface: -10 to 50 on a surface 40 wide becomes 0 to 40. The 64-bit
    // comparison keeps a negative right or bottom edge negative beside the unsigned surface size,
    // so such a region ends up empty and is refused.
    region.m_iLeft = std::max(region.m_iLeft, 0);
    region.m_iTop = std::max(region.m_iTop, 0);
    region.m_iRight = std::min<std::int64_t>(region.m_iRight, desc.Width);
    region.m_iBottom = std::min<std::int64_t>(region.m_iBottom, desc.Height);
    const std::int64_t width = std::int64_t{region.m_iRight} - region.m_iLeft;
    const std::int64_t height = std::int64_t{region.m_iBottom} - region.m_iTop;
    if (width <= 0 || height <= 0) {
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (Failed(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)) || !locked.pBits ||
        locked.Pitch < static_cast<std::int64_t>(desc.Width) * 4) {
        return false;
    }
    // The image is first changed here, after the last check, so a false result leaves the caller's
    // image as it was.
    image.m_uiWidth = static_cast<std::uint32_t>(width);
    image.m_uiHeight = static_cast<std::uint32_t>(height);
    image.m_kRows.resize(static_cast<std::size_t>(width) * height * 3);
    const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
    std::uint8_t* out = image.m_kRows.data();
    for (std::int64_t y = 0; y < height; ++y) {
        // Surface rows are Pitch bytes apart, which may be more than the width x 4, while the
        // output has no gaps. With left 2, top 1 and a pitch of 256, the first pixel is at byte
        // 264.
        const std::uint8_t* row =
            bits + (region.m_iTop + y) * locked.Pitch + std::int64_t{region.m_iLeft} * 4;
        for (std::int64_t x = 0; x < width; ++x) {
            // Memory order of ARGB words: blue, green, red, alpha.
            *out++ = row[x * 4];
            *out++ = row[x * 4 + 1];
            *out++ = row[x * 4 + 2];
        }
    }
    surface->UnlockRect();
    return true;
}

bool WriteSurfaceJpeg(const ScreenshotImage& image, const std::string& path) {
    // Rows shorter than the stated size would make the writer read past the buffer; a larger
    // buffer is accepted.
    if (image.m_uiWidth == 0 || image.m_uiHeight == 0 ||
        image.m_kRows.size() < static_cast<std::size_t>(image.m_uiWidth) * image.m_uiHeight * 3) {
        return false;
    }
    // The last value is the length of one row, 3 bytes per pixel without padding: 5760 for a width
    // of 1920.
    const platform::JpegImage jpeg{image.m_kRows.data(), image.m_uiWidth, image.m_uiHeight,
                                   image.m_uiWidth * 3};
    return platform::WriteJpegFile(path, jpeg, JPEG_QUALITY);
}
