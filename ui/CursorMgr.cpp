/*
 * Reads the cursor pictures and keeps each in two forms, a window-system cursor and a cell of the
 * software cursor's atlas, then decides which one the player sees. InitCursor must come first,
 * since the other functions work on the CursorMgr statics it fills; ShutdownCursor empties them
 * again. A shape request goes from SetCursorShape through StoreAndApplyShape to the platform or to
 * RkCursor, depending on ms_bHardware. UpdateDragItemCursor watches the window manager's drag: at
 * its start the item is rendered, read back and made the cursor, and at its end shape 0 returns.
 * Meanwhile ms_bItemCursor makes SetCursorShape refuse.
 */
#include "ui/CursorMgr.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"
#include "platform/AppWindow.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "ui/CursorFile.h"
#include "ui/IconSlotWin.h"
#include "ui/RenderTextureTarget.h"
#include "ui/RkCursor.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <cstring>

#include <memory>

std::array<CursorShape, CursorMgr::kShapeCount> CursorMgr::ms_aShapes;
// kNoShape (17) lies outside 0-15, so the first request for shape 0 counts as a change and is
// applied.
std::int32_t CursorMgr::ms_iShape = CursorMgr::kNoShape;
bool CursorMgr::ms_bEnabled = true;
bool CursorMgr::ms_bHardware = true;
bool CursorMgr::ms_bHardwareSupported = false;
bool CursorMgr::ms_bItemCursor = false;
bool CursorMgr::ms_bDeviceCursorShown = false;
RkCursor* CursorMgr::ms_pkSoftCursor = nullptr;
std::unique_ptr<RenderTextureTarget> CursorMgr::ms_pkItemTarget;
NiPointer<IconSlotWin> CursorMgr::ms_spItemIcon;
NiPointer<RkWinSpr> CursorMgr::ms_spItemFrame;
NiPointer<NiCamera> CursorMgr::ms_spItemCamera;
std::vector<std::uint32_t> CursorMgr::ms_kItemPixels;
platform::ColorCursor CursorMgr::ms_hItemCursor = nullptr;
std::string CursorMgr::ms_kError;

namespace {

// The position in this table is the shape index. Indices 11 and 12 name the same file, which is
// read twice so that each index has its own picture and cursor.
constexpr const char* kCursorMgrFiles[CursorMgr::kShapeCount] = {
    "cursor\\NorCursor.cur",     "cursor\\AtkCursor.cur",     "cursor\\DropCursor.cur",
    "cursor\\DropCursor2.cur",   "cursor\\NonCastCursor.cur", "cursor\\CastCursor.cur",
    "cursor\\NpcCursor.cur",     "cursor\\MiningCursor.cur",  "cursor\\CollectCursor.cur",
    "cursor\\QuestCursor.cur",   "cursor\\Scroll.cur",        "cursor\\repairCursor.cur",
    "cursor\\repairCursor.cur",  "cursor\\Enchant.cur",       "cursor\\RecoverCusror.cur",
    "cursor\\PutOnClear.cur",
};

// Cursor files are small; anything larger is not one.
constexpr unsigned int kCursorMgrMaxFileBytes = 1u << 20;

// Returns false so that a failing step can record its reason and leave in one statement.
bool CursorMgrFail(const std::string& kWhy) {
    CursorMgr::ms_kError = kWhy;
    return false;
}

// Fails for a file that cannot be opened, is empty or exceeds the size limit.
bool CursorMgrReadFile(const std::string& kPath, std::vector<std::uint8_t>& kBytes) {
    std::unique_ptr<NiBinaryStream> spFile = NiFile::Open(kPath.c_str(), NiFile::READ_ONLY);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    // Read in pieces: a buffer of the largest size, zeroed for each of the sixteen small
    // files, cost more than the reading itself.
    kBytes.clear();
    unsigned char aucPiece[16384];
    for (;;) {
        const unsigned int uiRead = spFile->Read(aucPiece, sizeof(aucPiece));
        kBytes.insert(kBytes.end(), aucPiece, aucPiece + uiRead);
        // Tested after each piece, so the buffer outgrows the limit by at most one piece. Exactly
        // 1 MiB (64 pieces of 16384 bytes) still passes; one more byte fails.
        if (kBytes.size() > kCursorMgrMaxFileBytes) {
            return false;
        }
        // A short read marks the end of the file. A file of exactly 16384 bytes needs a second
        // read, which returns 0 and ends the loop.
        if (uiRead < sizeof(aucPiece)) {
            break;
        }
    }
    return !kBytes.empty();
}

// Stops at the first bad file; shapes stored before it stay loaded. m_hCursor is left alone here,
// because CreateCursorSurfaces makes the handles from the stored pictures.
bool LoadCursorFiles() {
    for (std::int32_t i = 0; i < CursorMgr::kShapeCount; ++i) {
        const std::string kPath = std::string(GetMenuResourcePath()) + kCursorMgrFiles[i];
        std::vector<std::uint8_t> kBytes;
        if (!CursorMgrReadFile(kPath, kBytes)) {
            return CursorMgrFail(kPath + ": cannot be read");
        }
        CursorImage kImage;
        std::string kError;
        if (!ReadCursorFile(kBytes.data(), kBytes.size(), kImage, kError)) {
            return CursorMgrFail(kPath + ": " + kError);
        }
        CursorShape& kShape = CursorMgr::ms_aShapes[static_cast<std::size_t>(i)];
        kShape.m_bLoaded = true;
        kShape.m_kPixels = std::move(kImage.m_kPixels);
        kShape.m_uiWidth = kImage.m_uiWidth;
        kShape.m_uiHeight = kImage.m_uiHeight;
        kShape.m_iHotSpotX = kImage.m_iHotSpotX;
        kShape.m_iHotSpotY = kImage.m_iHotSpotY;
    }
    return true;
}

// The window system's cursor of every shape, where the window system makes them.
void CreateCursorSurfaces() {
    if (!CursorMgr::ms_bHardwareSupported) {
        return;
    }
    for (CursorShape& kShape : CursorMgr::ms_aShapes) {
        // Shapes that already have a handle are skipped, so a repeated call makes just the missing
        // cursors and does not lose a live handle by overwriting it.
        if (kShape.m_bLoaded && !kShape.m_hCursor) {
            kShape.m_hCursor = platform::CreateColorCursor(
                kShape.m_kPixels.data(), static_cast<int>(kShape.m_uiWidth),
                static_cast<int>(kShape.m_uiHeight), kShape.m_iHotSpotX, kShape.m_iHotSpotY);
        }
    }
}

// The atlas: the shapes' top-left 32 x 32 pixels in a 4 x 4 grid of cells in index order.
// A picture smaller than a cell leaves the rest of its cell transparent.
NiSourceTexturePtr BuildCursorAtlas() {
    // The shape table has to exist before SetShapeRecord fills its entries in the loop below.
    RkCursor::AllocShapeTable(CursorMgr::kShapeCount);
    NiPixelDataPtr spPixels =
        new NiPixelData(CursorMgr::kAtlasSide, CursorMgr::kAtlasSide, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* pucAtlas = spPixels->GetPixels();
    if (!pucAtlas) {
        return nullptr;
    }
    std::uint32_t uiPenX = 0;
    std::uint32_t uiPenY = 0;
    for (std::int32_t i = 0; i < CursorMgr::kShapeCount; ++i) {
        const CursorShape& kShape = CursorMgr::ms_aShapes[static_cast<std::size_t>(i)];
        // A shape without a picture takes no cell and gets no record; the next loaded shape uses
        // the cell instead.
        if (!kShape.m_bLoaded) {
            continue;
        }
        // Guards the pixel writes below: sixteen cells fill the grid exactly, so a further one
        // would start at row 128, past the end of the atlas.
        if (uiPenY + CursorMgr::kCellSide > CursorMgr::kAtlasSide) {
            return nullptr;
        }
        // Larger pictures are cropped to the cell, so a shape cannot write into its neighbours.
        const std::uint32_t uiRows = std::min(kShape.m_uiHeight, CursorMgr::kCellSide);
        const std::uint32_t uiColumns = std::min(kShape.m_uiWidth, CursorMgr::kCellSide);
        for (std::uint32_t y = 0; y < uiRows; ++y) {
            for (std::uint32_t x = 0; x < uiColumns; ++x) {
                // The source row length is the picture's full width, not the cropped column count;
                // otherwise each row of a picture wider than 32 would start at the wrong pixel.
                const std::uint32_t uiArgb = kShape.m_kPixels[std::size_t{y} * kShape.m_uiWidth + x];
                // Shape 5 has its cell at (32, 32), so its first pixel starts at byte (32 * 128 +
                // 32) * 4 = 16512.
                std::uint8_t* p =
                    pucAtlas + (std::size_t{uiPenY + y} * CursorMgr::kAtlasSide + uiPenX + x) * 4;
                // The picture holds 0xAARRGGBB while the atlas wants the bytes red, green, blue,
                // alpha: 0xFF204060 becomes 20 40 60 FF.
                p[0] = static_cast<std::uint8_t>(uiArgb >> 16);
                p[1] = static_cast<std::uint8_t>(uiArgb >> 8);
                p[2] = static_cast<std::uint8_t>(uiArgb);
                p[3] = static_cast<std::uint8_t>(uiArgb >> 24);
            }
        }
        RkCursor::SetShapeRecord(i, kShape.m_iHotSpotX, kShape.m_iHotSpotY,
                                 static_cast<std::int32_t>(uiPenX),
                                 static_cast<std::int32_t>(uiPenY));
        // Wraps when the next cell would not fit. From x = 64 the test gives 64 + 64 = 128, which
        // still fits, so the pen moves to 96; from 96 it gives 160, so the pen returns to 0 one
        // row lower.
        if (uiPenX + 2 * CursorMgr::kCellSide > CursorMgr::kAtlasSide) {
            uiPenX = 0;
            uiPenY += CursorMgr::kCellSide;
        } else {
            uiPenX += CursorMgr::kCellSide;
        }
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_eMipMapped = NiTexture::MIP_NO;
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// Needs the pictures of LoadCursorFiles, from which the atlas is built. Without a renderer or a
// default render target group the screen size is passed as 0 x 0.
bool BuildSoftwareCursor(NiRenderer* pkRenderer) {
    NiSourceTexturePtr spAtlas = BuildCursorAtlas();
    if (!spAtlas) {
        return CursorMgrFail("the cursor atlas cannot be made");
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (NiRenderTargetGroup* pkGroup =
            pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr) {
        iWidth = static_cast<std::int32_t>(pkGroup->GetWidth(0));
        iHeight = static_cast<std::int32_t>(pkGroup->GetHeight(0));
    }
    CursorMgr::ms_pkSoftCursor = RkCursor::Create(pkRenderer, 0, iWidth, 0, iHeight, 4, 0, spAtlas);
    if (!CursorMgr::ms_pkSoftCursor) {
        return CursorMgrFail("the software cursor cannot be made");
    }
    return true;
}

// Shows or hides the device cursor (the window system's).
void ShowDeviceCursor(bool bShow) {
    // The flag remembers what the game asked for; RestoreGameCursor reads it after the window
    // system has changed the cursor by itself.
    CursorMgr::ms_bDeviceCursorShown = bShow;
    platform::ShowSystemCursor(bShow);
}

// Shows or hides the software cursor. The engine cursor counts its show calls; the
// manager's calls set a state instead, so that one hide always hides it (start-up and
// the mode switch would otherwise leave it shown through a disable).
void ShowSoftCursor(bool bShow) {
    RkCursor* pkCursor = CursorMgr::ms_pkSoftCursor;
    // Repeats until the count is on the wanted side of zero: with a count of 2, a hide calls
    // Show(false) twice, while a show calls nothing. A missing cursor ends the loop at once.
    while (pkCursor && bShow != (pkCursor->GetShowCount() > 0)) {
        pkCursor->Show(bShow);
    }
}

// Shape storage and application without the dragged-item test.
bool StoreAndApplyShape(std::int32_t iIndex) {
    // SetCursorShape adds the drag test in front of this; InitCursor and the end of a drag call it
    // directly.
    if (CursorMgr::ms_bHardware) {
        if (iIndex == CursorMgr::ms_iShape) {
            return true;
        }
        if (iIndex > CursorMgr::kShapeCount - 1) {
            return false;
        }
        // Stored before it is applied, so ReapplyHardwareCursorShape can set the shape again
        // later, whatever the platform call returned.
        CursorMgr::ms_iShape = iIndex;
        return ApplyHardwareCursorShape(iIndex);
    }
    if (iIndex != CursorMgr::ms_iShape) {
        CursorMgr::ms_iShape = iIndex;
        if (CursorMgr::ms_pkSoftCursor) {
            CursorMgr::ms_pkSoftCursor->SetShape(iIndex);
        }
    }
    return true;
}

// The item frame ("ItemCurser" of "Game\ItemCursor.nif"), loaded once.
RkWinSpr* ItemCursorFrame() {
    // A failed load leaves the pointer null, so the next drag tries again and the item is drawn
    // without a frame until then.
    if (!CursorMgr::ms_spItemFrame) {
        NiNodePtr spScene;
        const std::string kPath = std::string(GetMenuResourcePath()) + "Game\\ItemCursor.nif";
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData;
        if (LoadNifNode(kPath.c_str(), spScene)) {
            spData = CreateSprDataFromLayout(spScene, "ItemCurser", x, y);
        }
        if (spData) {
            CursorMgr::ms_spItemFrame = RkWinSpr::New(0, 0, spData, nullptr, nullptr, 0);
        }
    }
    return CursorMgr::ms_spItemFrame;
}

// Made on the first drag and kept until ShutdownCursor.
NiCamera* ItemCursorCamera() {
    if (!CursorMgr::ms_spItemCamera) {
        NiCamera* pkCamera = new NiCamera;
        pkCamera->SetTranslate(NiPoint3(0.0f, 0.0f, -100.0f));
        // The up vector points to negative y, so y grows downwards in the picture as it does in
        // window coordinates.
        pkCamera->LookAt(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));
        // An orthographic view of 32 x 32 units (-15.5 to 16.5) gives one unit per pixel of the 32
        // x 32 target. The half-unit offset from a window edge at -16 matches Direct3D 9, where
        // pixel centres lie on whole coordinates.
        pkCamera->SetViewFrustum(NiFrustum(-15.5f, 16.5f, 15.5f, -16.5f, 0.01f, 10000.0f, true));
        // Brings the world transform up to date with the new position and direction before the
        // camera is used for rendering.
        pkCamera->Update(0.0f, false);
        CursorMgr::ms_spItemCamera = pkCamera;
    }
    return CursorMgr::ms_spItemCamera;
}

// The rendered picture read back from the device, every pixel opaque (0xAARRGGBB); empty
// when the device or its surfaces are missing.
std::vector<std::uint32_t> ReadItemCursorPixels(NiRenderedTexture* pkTexture) {
    // The cast gives null when the current renderer is not the Direct3D 9 one, which ends in the
    // empty result.
    auto* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    auto* pkD3DTexture = static_cast<IDirect3DTexture9*>(GetD3DTexture(pkTexture));
    if (!pkDevice || !pkD3DTexture) {
        return {};
    }
    // GetSurfaceLevel adds a reference, so every path after its success has to reach the Release
    // at the end.
    IDirect3DSurface9* pkRendered = nullptr;
    if (pkD3DTexture->GetSurfaceLevel(0, &pkRendered) != D3D_OK || !pkRendered) {
        return {};
    }
    D3DSURFACE_DESC kDesc{};
    pkRendered->GetDesc(&kDesc);
    IDirect3DSurface9* pkCopy = nullptr;
    std::vector<std::uint32_t> kPixels;
    // The size must match because MakeDragItemCursor hands the pixels on as a 32 x 32 block
    // without passing their real count. The copy lies in system memory with the same size and
    // format, as GetRenderTargetData requires.
    if (kDesc.Width == CursorMgr::kCellSide && kDesc.Height == CursorMgr::kCellSide &&
        pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format,
                                              D3DPOOL_SYSTEMMEM, &pkCopy) == D3D_OK &&
        pkCopy && pkDevice->GetRenderTargetData(pkRendered, pkCopy) == D3D_OK) {
        D3DLOCKED_RECT kLocked{};
        if (pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            kPixels.resize(std::size_t{kDesc.Width} * kDesc.Height);
            for (std::uint32_t y = 0; y < kDesc.Height; ++y) {
                // Rows are found through the pitch, since the driver may pad them beyond 32 * 4 =
                // 128 bytes.
                const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                     std::size_t{y} * static_cast<std::size_t>(kLocked.Pitch);
                for (std::uint32_t x = 0; x < kDesc.Width; ++x) {
                    std::uint32_t uiPixel = 0;
                    std::memcpy(&uiPixel, pucRow + std::size_t{x} * 4, 4);
                    kPixels[std::size_t{y} * kDesc.Width + x] = uiPixel | 0xFF000000u;
                }
            }
            pkCopy->UnlockRect();
        }
    }
    // The copy can exist even when reading or locking it failed, so it is released outside the
    // success branch.
    if (pkCopy) {
        pkCopy->Release();
    }
    pkRendered->Release();
    return kPixels;
}

// Builds the dragged item's picture and makes it the cursor.
void MakeDragItemCursor(const DropContents* pkContents) {
    // Placed at (-16, -16) so that a 32 x 32 slot lies around the origin, where ItemCursorCamera
    // looks.
    IconSlotWin* pkSlot = IconSlotWin::New(-16, -16, nullptr);
    if (!pkSlot) {
        return;
    }
    pkSlot->SetFromContents(pkContents);
    if (RkWinSpr* pkFrame = ItemCursorFrame()) {
        pkSlot->AttachChild(pkFrame);
    }
    // Updates the transforms of the slot and the frame just attached, which the rendering depends
    // on.
    pkSlot->NiAVObject::Update(0.0f, false);
    // Stored before anything below can give up, so ReleaseDragItemCursor finds the slot even when
    // no picture was made.
    CursorMgr::ms_spItemIcon = pkSlot;
    CursorMgr::ms_kItemPixels.clear();
    if (RenderTextureTarget* pkTarget = CursorMgr::ms_pkItemTarget.get()) {
        pkTarget->SetCamera(ItemCursorCamera());
        pkTarget->SetScene(pkSlot);
        pkTarget->SetBackground(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        if (pkTarget->Render()) {
            CursorMgr::ms_kItemPixels = ReadItemCursorPixels(pkTarget->GetTexture());
        }
        // The target outlives the drag, so it must not keep the slot as its scene after the slot
        // is destroyed.
        pkTarget->SetScene(nullptr);
    }
    // Without a picture the cursor shown so far simply stays.
    if (CursorMgr::ms_kItemPixels.empty()) {
        return;
    }
    if (CursorMgr::ms_bHardware) {
        // The previous item's cursor is kept until here or ShutdownCursor. It is no longer the
        // current one, because the end of a drag applies shape 0.
        platform::FreeColorCursor(CursorMgr::ms_hItemCursor);
        CursorMgr::ms_hItemCursor = platform::CreateColorCursor(
            CursorMgr::ms_kItemPixels.data(), static_cast<int>(CursorMgr::kCellSide),
            static_cast<int>(CursorMgr::kCellSide), 0, 0);
        platform::SetColorCursor(CursorMgr::ms_hItemCursor);
    } else if (CursorMgr::ms_pkSoftCursor) {
        CursorMgr::ms_pkSoftCursor->SetItemImage(CursorMgr::ms_kItemPixels.data());
    }
}

void ReleaseDragItemCursor() {
    if (CursorMgr::ms_spItemIcon) {
        // The frame is shared by all drags, so it is taken off the slot before the slot is
        // destroyed and can be attached to the next one.
        if (CursorMgr::ms_spItemFrame) {
            CursorMgr::ms_spItemIcon->DetachChild(CursorMgr::ms_spItemFrame);
        }
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(CursorMgr::ms_spItemIcon);
        }
        CursorMgr::ms_spItemIcon = nullptr;
    }
}

} // namespace

const char* GetCursorFileName(std::int32_t iIndex) {
    return iIndex >= 0 && iIndex < CursorMgr::kShapeCount ? kCursorMgrFiles[iIndex] : nullptr;
}

bool InitCursor(NiRenderer* pkRenderer) {
    CursorMgr::ms_kError.clear();
    if (!LoadCursorFiles()) {
        return false;
    }
    // Has to be set before CreateCursorSurfaces, which makes nothing while the flag is false.
    CursorMgr::ms_bHardwareSupported = IsHardwareCursorSupported();
    CreateCursorSurfaces();
    if (!BuildSoftwareCursor(pkRenderer)) {
        return false;
    }
    // The mode comes before the shape, because StoreAndApplyShape chooses between the platform and
    // the software cursor by it.
    SetHardwareCursorMode(CursorMgr::ms_bHardwareSupported);
    StoreAndApplyShape(0);
    // Set before ShowGameCursor, which ignores calls while the cursor is disabled.
    CursorMgr::ms_bEnabled = true;
    ShowGameCursor(true);
    // Not checked for null: without this target InitCursor still succeeds and drags go on with the
    // ordinary cursor.
    CursorMgr::ms_pkItemTarget = RenderTextureTarget::New(pkRenderer, 5);
    return true;
}

void ReleaseCursorDeviceObjects() {
    for (CursorShape& kShape : CursorMgr::ms_aShapes) {
        platform::FreeColorCursor(kShape.m_hCursor);
        // The null handle keeps a later call from freeing the same cursor twice; the pictures stay
        // in place.
        kShape.m_hCursor = nullptr;
    }
}

void ShutdownCursor() {
    CursorMgr::ms_pkItemTarget.reset();
    CursorMgr::ms_spItemCamera = nullptr;
    // The slot goes before the frame, because this call still needs ms_spItemFrame in order to
    // detach it.
    ReleaseDragItemCursor();
    ReleaseCursorDeviceObjects();
    platform::FreeColorCursor(CursorMgr::ms_hItemCursor);
    CursorMgr::ms_hItemCursor = nullptr;
    CursorMgr::ms_kItemPixels.clear();
    if (CursorMgr::ms_spItemFrame) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(CursorMgr::ms_spItemFrame);
        }
        CursorMgr::ms_spItemFrame = nullptr;
    }
    for (CursorShape& kShape : CursorMgr::ms_aShapes) {
        kShape = CursorShape();
    }
    // The window manager has to let go of the software cursor before ReleaseInstance below, or it
    // would keep a pointer to a released object.
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance();
        pkWindows && pkWindows->GetCursor() == CursorMgr::ms_pkSoftCursor) {
        pkWindows->SetCursor(nullptr);
    }
    CursorMgr::ms_pkSoftCursor = nullptr;
    RkCursor::ReleaseInstance();
    RkCursor::FreeShapeTable();
    // Back to the starting values, so that a later InitCursor sees shape 0 as a change and applies
    // it.
    CursorMgr::ms_iShape = CursorMgr::kNoShape;
    CursorMgr::ms_bEnabled = true;
    CursorMgr::ms_bHardware = true;
    CursorMgr::ms_bHardwareSupported = false;
    CursorMgr::ms_bItemCursor = false;
    CursorMgr::ms_bDeviceCursorShown = false;
}

bool SetCursorShape(std::int32_t iIndex) {
    if (CursorMgr::ms_bItemCursor) {
        return false;
    }
    return StoreAndApplyShape(iIndex);
}

bool ApplyHardwareCursorShape(std::int32_t iIndex) {
    if (iIndex < 0 || iIndex >= CursorMgr::kShapeCount) {
        return false;
    }
    return platform::SetColorCursor(CursorMgr::ms_aShapes[static_cast<std::size_t>(iIndex)].m_hCursor);
}

void ReapplyHardwareCursorShape() {
    if (CursorMgr::ms_bHardware && CursorMgr::ms_iShape != CursorMgr::kNoShape) {
        ApplyHardwareCursorShape(CursorMgr::ms_iShape);
    }
}

void SetHardwareCursorPos(std::int32_t, std::int32_t) {}

void SetSoftwareCursorPos(std::int32_t x, std::int32_t y) {
    if (CursorMgr::ms_pkSoftCursor) {
        CursorMgr::ms_pkSoftCursor->SetPosition(0.0f, x, y);
    }
}

void SetGameCursorPos(std::int32_t x, std::int32_t y) {
    if (CursorMgr::ms_bHardware) {
        SetHardwareCursorPos(x, y);
    }
    // The software cursor keeps the position in both modes: the window manager reads it.
    SetSoftwareCursorPos(x, y);
}

void ShowGameCursor(bool bShow) {
    if (!CursorMgr::ms_bEnabled) {
        return;
    }
    if (CursorMgr::ms_bHardware) {
        ShowDeviceCursor(bShow);
    } else {
        ShowSoftCursor(bShow);
    }
}

// The order differs between the branches because ShowGameCursor does nothing while ms_bEnabled is
// false: enabling sets the flag before showing, and disabling hides before clearing it.
void SetCursorEnabled(bool bEnable) {
    if (bEnable) {
        CursorMgr::ms_bEnabled = true;
        ShowGameCursor(true);
    } else {
        ShowGameCursor(false);
        CursorMgr::ms_bEnabled = false;
    }
}

// Hides one cursor before showing the other, so the two are not on screen together. It calls the
// show helpers directly and thus does not pass the ms_bEnabled test of ShowGameCursor.
void SetHardwareCursorMode(bool bHardware) {
    CursorMgr::ms_bHardware = bHardware;
    if (bHardware) {
        ShowSoftCursor(false);
        ShowDeviceCursor(true);
    } else {
        ShowDeviceCursor(false);
        ShowSoftCursor(true);
    }
}

bool IsHardwareCursorSupported() {
    return platform::AreColorCursorsSupported();
}

void DrawCursor() {
    if (!CursorMgr::ms_bHardware && CursorMgr::ms_pkSoftCursor) {
        CursorMgr::ms_pkSoftCursor->Draw();
    }
}

RkCursor* GetCursorObject() {
    return CursorMgr::ms_pkSoftCursor;
}

void UpdateDragItemCursor() {
    const RkWinDrop* pkDrag = RkWinMgr::ms_pkDrag;
    // Comparing the drag with ms_bItemCursor finds its start and its end; on the frames between,
    // neither branch runs.
    if (pkDrag && !CursorMgr::ms_bItemCursor) {
        // A drag without contents leaves the flag clear, so this is tested again on the next
        // frame.
        if (!pkDrag->m_pkContents) {
            return;
        }
        MakeDragItemCursor(pkDrag->m_pkContents);
        // Set even when no picture could be made, so a failed rendering is not repeated on every
        // frame of the drag.
        CursorMgr::ms_bItemCursor = true;
    } else if (!pkDrag && CursorMgr::ms_bItemCursor) {
        CursorMgr::ms_bItemCursor = false;
        // Shape 0 is applied even when it is the stored one.
        StoreAndApplyShape(1);
        // ms_iShape kept its value during the drag. If it was 0, a plain request for 0 would
        // return early in hardware mode and leave the item picture up; going through 1 first makes
        // it a change.
        StoreAndApplyShape(0);
        ReleaseDragItemCursor();
    }
}

void RestoreGameCursor() {
    const bool bShown = CursorMgr::ms_bDeviceCursorShown;
    // Calls the platform directly, not ShowDeviceCursor, so a hide meant for the system arrow does
    // not overwrite ms_bDeviceCursorShown. In software mode the arrow stays hidden.
    platform::ShowSystemCursor(false);
    if (CursorMgr::ms_bHardware && bShown) {
        ShowDeviceCursor(true);
        ReapplyHardwareCursorShape();
    }
}
