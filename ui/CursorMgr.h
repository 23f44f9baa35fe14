#pragma once
// The game's mouse cursor. Sixteen cursor shapes are read from their cursor files at
// start-up and kept in two forms: as the window system's colour cursors (the device
// cursor, used when the window system makes them) and as 32 x 32 cells of one 128 x 128
// atlas drawn by the software cursor (RkCursor) otherwise. While an item is dragged the
// cursor is the item's picture and shape changes are refused.
//
// Frame order (the application shell): positions on every mouse move, then each frame
// UpdateDragItemCursor and, after drawing, DrawCursor; ReapplyHardwareCursorShape after a
// device reset.

#include "platform/ColorCursor.h"

#include "engine/core/NiPointer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IconSlotWin;
class NiCamera;
class NiRenderer;
class RenderTextureTarget;
class RkCursor;
class RkWinSpr;

// One cursor shape: the window system's cursor (null when not made) and the picture it
// was made from (0xAARRGGBB, top row first), with its size and hot spot.
struct CursorShape {
    bool m_bLoaded = false;
    platform::ColorCursor m_hCursor = nullptr;
    std::vector<std::uint32_t> m_kPixels;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::int32_t m_iHotSpotX = 0;
    std::int32_t m_iHotSpotY = 0;
};

class CursorMgr {
public:
    static constexpr std::int32_t kShapeCount = 16;
    // The shape index before any shape was applied.
    static constexpr std::int32_t kNoShape = 17;
    static constexpr std::uint32_t kAtlasSide = 128;
    static constexpr std::uint32_t kCellSide = 32;

    static std::array<CursorShape, kShapeCount> ms_aShapes;
    static std::int32_t ms_iShape;
    static bool ms_bEnabled;
    static bool ms_bHardware;
    static bool ms_bHardwareSupported;
    static bool ms_bItemCursor;
    // Whether the device cursor shows (the window system's cursor).
    static bool ms_bDeviceCursorShown;
    static RkCursor* ms_pkSoftCursor;
    // The dragged item's picture: the 32 x 32 target it is rendered into, the icon slot
    // rendered (a window of its own while the drag lasts), the frame drawn around it
    // ("Game\ItemCursor.nif"), the camera that frames it, and the picture read back
    // (0xAARRGGBB, alpha 255, top row first).
    static std::unique_ptr<RenderTextureTarget> ms_pkItemTarget;
    static NiPointer<IconSlotWin> ms_spItemIcon;
    static NiPointer<RkWinSpr> ms_spItemFrame;
    static NiPointer<NiCamera> ms_spItemCamera;
    static std::vector<std::uint32_t> ms_kItemPixels;
    static platform::ColorCursor ms_hItemCursor;
    // Why the last InitCursor failed.
    static std::string ms_kError;
};

// The cursor file of a shape below the menu resource folder ("cursor\NorCursor.cur");
// null outside 0-15.
const char* GetCursorFileName(std::int32_t iIndex);

// Start-up: the shape files, the atlas, the software cursor, the cursor mode and shape 0.
// False at the first failing step (CursorMgr::ms_kError says which).
bool InitCursor(NiRenderer* pkRenderer);
// Frees the window system's cursors, the pictures and the software cursor.
void ShutdownCursor();
void ReleaseCursorDeviceObjects();

// Refused (false) while the item picture is the cursor. Hardware: true for the current
// index, false above 15, else the shape is stored and applied. Software: the shape is
// stored and shown; true.
bool SetCursorShape(std::int32_t iIndex);
bool ApplyHardwareCursorShape(std::int32_t iIndex);
// Applies the current shape again in hardware mode (after a device reset, and after the
// window system showed its own cursor).
void ReapplyHardwareCursorShape();
// The window system moves its cursor itself: the position is only kept.
void SetHardwareCursorPos(std::int32_t x, std::int32_t y);
void SetSoftwareCursorPos(std::int32_t x, std::int32_t y);
// Nothing while the cursor is disabled; otherwise shows or hides the cursor of the mode.
void ShowGameCursor(bool bShow);
void SetCursorEnabled(bool bEnable);
void SetHardwareCursorMode(bool bHardware);
bool IsHardwareCursorSupported();
// Draws the software cursor; nothing in hardware mode.
void DrawCursor();
// The software cursor, which also tells the window manager where the pointer is.
RkCursor* GetCursorObject();
// The dragged-item cursor step (every frame).
void UpdateDragItemCursor();
// The pointer position of a mouse move, for the cursor of either mode.
void SetGameCursorPos(std::int32_t x, std::int32_t y);
// After the window system showed its own arrow (activation, the pointer entering): the
// device cursor shows again exactly when it is the game cursor.
void RestoreGameCursor();
