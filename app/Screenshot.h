#pragma once
// Screenshots: what the player sees (the frame last shown, interface included) saved as a
// JPEG file. The numbered kind goes to the user's documents folder, in the sub-folder the
// localized text names, as "screenshot000.jpg" ... "screenshot999.jpg", "screenshot1000.jpg"
// ..., taking the first number that is free; the dated kind is named after the local time,
// the world and the character. Every failure returns false without a message: the
// caller decides what to show.

#include "platform/D3D9Interfaces.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class NiDX9Renderer;

// The localized name of the screenshot folder under the documents folder.
constexpr std::uint32_t SCREENSHOT_FOLDER_TEXT_ID = 0x283C958D;

// The numbered screenshot; the file's path goes to `pathOut` when it fits `capacity`
// (terminator included).
bool TakeScreenshot(NiDX9Renderer* renderer, HWND window, char* pathOut, std::size_t capacity);
// The dated screenshot "YYYY_MM_DD_hh_mm_ss_w<world>_<name>.jpg" (then "_1", "_2", ...
// while taken) in the "screenshots" folder of the documents folder. `worldNumber` is the
// chosen world (0 for none), `characterName` the main character's name in code page 949
// (null or empty: "NoName").
bool TakeDatedScreenshot(NiDX9Renderer* renderer, HWND window, char* pathOut, std::size_t capacity,
                         std::int32_t worldNumber = 0, const char* characterName = nullptr);
// The capture itself into `path`.
bool CaptureFrontBuffer(NiDX9Renderer* renderer, HWND window, char* pathOut, std::size_t capacity,
                        const std::string& path);

// --- steps of the capture (tested on their own) -------------------------------------------

// A region of a captured image: left, top, right, bottom, right and bottom outside.
struct ScreenshotRegion {
    std::int32_t m_iLeft = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iRight = 0;
    std::int32_t m_iBottom = 0;
};

// Rows of blue, green, red bytes.
struct ScreenshotImage {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRows; // 3 x width bytes per row, top row first
};

// The region of a 32-bit ARGB surface (clamped to it) as 24-bit rows; false for an empty
// region, another surface format or a surface that cannot be read.
bool CopySurfaceRegionRgb(IDirect3DSurface9* surface, ScreenshotRegion region,
                          ScreenshotImage& image);
// The image as a JPEG file (quality 100, colour halved both ways).
bool WriteSurfaceJpeg(const ScreenshotImage& image, const std::string& path);

// The first free numbered name in the folder ("screenshot007.jpg"); empty when none is
// free below the limit.
std::string NextScreenshotFileName(const std::string& folder);
// The first free dated name for the stem ("stem.jpg", "stem_1.jpg", ...).
std::string NextDatedFileName(const std::string& folder, const std::string& stem);
// The stem for a local time, world and name.
std::string DatedScreenshotStem(const std::tm& localTime, std::int32_t worldNumber,
                                const char* characterName);
