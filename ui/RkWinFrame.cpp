/*
 * Runs a frame window that is dragged with the left button, sticks to the screen's edges and is
 * built from layout files. ProcessInput turns the shared mouse state into a capture and a proposed
 * position, which MoveSnapped corrects one edge at a time before moving the window. Grab offsets
 * and tracked positions carry a drag from one input step to the next. On the creation side a
 * layout tree is loaded, from disk or from bytes cached by path, and its named nodes supply the
 * sprite data for the frame and its child sprites.
 */
#include "ui/RkWinFrame.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiStream.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One axis of the snapping: the proposed position, the edge's flags and the tracked and
// grab values of the axis.
struct SnapAxis {
    // The references write through to the frame's members and to the caller's proposed position;
    // the saved grab and the cursor are only read, so they are copies.
    std::int32_t& m_iPos;
    std::int32_t& m_iTrack;
    std::int32_t& m_iGrab;
    std::int32_t m_iSavedGrab;
    std::int32_t m_iCursor;
};

// The near edge (left or top) against the screen's edge at `iEdge`.
void SnapNearEdge(SnapAxis& kAxis, bool& bSnapped, std::int32_t iEdge) {
    const std::int32_t d = RkWinFrame::kSnapDistance;
    if (!bSnapped) {
        // Example with a snap distance of 10, edge 0 and grab -100: cursor 105 proposes 5, so the
        // frame sticks at 0 with track 5 and grab -105. Cursor 108 proposes 3, the track becomes 8
        // and the frame stays. Cursor 112 proposes 4, the track becomes 12 and the frame comes
        // loose.
        if (std::abs(kAxis.m_iPos - iEdge) <= d) {
            bSnapped = true;
            kAxis.m_iTrack = kAxis.m_iPos;
            kAxis.m_iGrab = iEdge - kAxis.m_iCursor;
            kAxis.m_iPos = iEdge;
        }
        return;
    }
    // While stuck, the proposed position differs from the edge by the cursor's movement.
    kAxis.m_iTrack += kAxis.m_iPos - iEdge;
    if (std::abs(kAxis.m_iTrack - iEdge) > d) {
        bSnapped = false;
        kAxis.m_iTrack = kAxis.m_iPos;
        // The saved grab is the offset from the press, so from the next step on the frame is back
        // under the cursor where it was first gripped.
        kAxis.m_iGrab = kAxis.m_iSavedGrab;
    } else {
        kAxis.m_iPos = iEdge;
        kAxis.m_iGrab = iEdge - kAxis.m_iCursor;
    }
}

// The far edge (right or bottom) of a frame `iSize` pixels long against `iEdge`.
void SnapFarEdge(SnapAxis& kAxis, bool& bSnapped, std::int32_t iEdge, std::int32_t iSize) {
    const std::int32_t d = RkWinFrame::kSnapDistance;
    // Edges are inclusive, hence the - 1: a frame 200 long against edge 799 sticks at 600 and
    // covers 600 to 799.
    const std::int32_t iStuckPos = iEdge - (iSize - 1);
    const std::int32_t iOff = kAxis.m_iPos + iSize - 1 - iEdge;
    if (!bSnapped) {
        if (std::abs(iOff) <= d) {
            bSnapped = true;
            kAxis.m_iTrack = kAxis.m_iPos;
            kAxis.m_iPos = iStuckPos;
            kAxis.m_iGrab = iStuckPos - kAxis.m_iCursor;
        }
        return;
    }
    // iOff equals the proposed position minus iStuckPos, which is the cursor's movement since the
    // last step, because the grab was rebased to the stuck position.
    kAxis.m_iTrack += iOff;
    if (std::abs(kAxis.m_iTrack + iSize - 1 - iEdge) > d) {
        bSnapped = false;
        kAxis.m_iTrack = kAxis.m_iPos;
        kAxis.m_iGrab = kAxis.m_iSavedGrab;
    } else {
        kAxis.m_iPos = iStuckPos;
        kAxis.m_iGrab = iStuckPos - kAxis.m_iCursor;
    }
}

// A layout must hold exactly one top-level object, and that must be a node. The smart pointer
// keeps the tree alive after the caller's stream is gone.
bool FinishLayoutLoad(NiStream& kStream, bool bLoaded, NiNodePtr& spRoot) {
    if (!bLoaded || kStream.GetObjectCount() != 1) {
        return false;
    }
    spRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    return spRoot != nullptr;
}

NiTexturePalette* SharedPalette() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    return pkMgr ? pkMgr->GetTexturePalette() : nullptr;
}

// Layout files are small; a larger one is no layout and is not kept.
constexpr std::size_t kMaxCachedLayoutBytes = 16u << 20;

std::map<std::string, std::vector<std::uint8_t>>& CachedLayoutBytes() {
    static std::map<std::string, std::vector<std::uint8_t>> kCache;
    return kCache;
}

bool ReadLayoutBytes(const std::string& kPath, std::vector<std::uint8_t>& kBytes) {
    std::unique_ptr<NiBinaryStream> spFile = NiFile::Open(kPath.c_str(), NiFile::READ_ONLY);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    constexpr unsigned int kChunk = 64u << 10;
    kBytes.clear();
    for (;;) {
        const std::size_t uiOld = kBytes.size();
        kBytes.resize(uiOld + kChunk);
        const unsigned int uiRead = spFile->Read(kBytes.data() + uiOld, kChunk);
        kBytes.resize(uiOld + uiRead);
        // A short read marks the end: 150000 bytes arrive as 65536, 65536 and 18928. A file that
        // is an exact multiple of the chunk takes one more read of 0 bytes, and an empty file
        // counts as a failure.
        if (uiRead < kChunk) {
            return !kBytes.empty();
        }
        if (kBytes.size() > kMaxCachedLayoutBytes) {
            return false;
        }
    }
}

} // namespace

RkWinFrame::RkWinFrame() {
    ResetDragState();
}

// --- creation -----------------------------------------------------------------------------

bool RkWinFrame::CreateEmpty(std::int32_t x, std::int32_t y, NiNode* pkParent,
                             IDirectMessenger* pkOwner, const char* pcName, std::int32_t iId) {
    // There is no sprite data to give a size, so the plain window creation is used with a 1 by 1
    // placeholder.
    if (!RkWin::Create(x, y, 1, 1, pkParent, pcName, iId)) {
        return false;
    }
    ClearFrame();
    m_spSpr = nullptr;
    Show(false);
    SetOwner(pkOwner);
    return true;
}

bool RkWinFrame::CreateFromTexture(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                   bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                   std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                   IDirectMessenger* pkOwner, const char* pcName,
                                   std::int32_t iId) {
    RkSprDataPtr spData = CreateSprDataFromTexture(pkTexture, bBuildMask, tx, ty, tw, th);
    return CreateFrame(x, y, spData, pkParent, pkOwner, pcName, iId);
}

bool RkWinFrame::CreateFrame(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                             IDirectMessenger* pkOwner, const char* pcName, std::int32_t iId) {
    if (!RkWinSpr::Create(x, y, pkData, pkParent, pcName, iId)) {
        return false;
    }
    Show(false);
    // Has to follow the creation, since it reads the window's new position.
    ResetDragState();
    SetOwner(pkOwner);
    return true;
}

// --- messages -----------------------------------------------------------------------------

void RkWinFrame::Dispatch(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The owner framework sees the message first, and the frame's own handling follows in either
    // case.
    if (m_pkOwnerFrameWork) {
        m_pkOwnerFrameWork->Dispatch(uiId, pvData, pkFrom);
    }
    RkWinSpr::Dispatch(uiId, pvData, pkFrom);
}

void RkWinFrame::ForwardToParents(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (m_pkOwnerFrameWork) {
        m_pkOwnerFrameWork->Dispatch(uiId, pvData, pkFrom);
    }
    RkWinSpr::ForwardToParents(uiId, pvData, pkFrom);
}

// --- dragging -----------------------------------------------------------------------------

void RkWinFrame::ResetDragState() {
    // The snapped flags are left alone. A frame released while stuck is still stuck at the next
    // press, and its track then starts from the edge itself.
    m_iTrackX = GetX();
    m_iTrackY = GetY();
}

void RkWinFrame::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    // A drag whose release went to another window (the manager drops the capture once no
    // button is held) has ended: the next press starts a new one with fresh grab offsets.
    if (m_bDragging && ms_pkCaptureWin != this) {
        m_bDragging = false;
    }
    Bool& kPressed = ms_kLButtonPressed;
    Bool& kReleased = ms_kLButtonReleased;
    // One extra count each, so that the base step cannot use the states up: the frame
    // decides below whether it consumes them.
    for (Bool* pkState : {&kPressed, &kReleased}) {
        if (pkState->m_iCount != 0) {
            ++pkState->m_iCount;
        }
    }
    RkWinSpr::ProcessInput(bTook);
    // Clears marks left by the base step, so that a mark seen at the end is the frame's own
    // decision.
    kPressed.m_bMarker = false;
    kReleased.m_bMarker = false;

    if (kPressed.IsSet()) {
        if (bTook) {
            kPressed.m_bMarker = true;
        }
        if (bTook && m_bMovable && !ms_pkCaptureWin) {
            ms_pkCaptureWin = this;
            if (!m_bDragging) {
                m_bDragging = true;
                // The offset is window minus cursor: a frame at 100 gripped at 130 gets -30, and
                // cursor 150 then proposes 120. Snapping rewrites the grab, while the saved copy
                // stays as it was at the press.
                m_iGrabX = m_iSavedGrabX = GetX() - ms_iMouseX;
                m_iGrabY = m_iSavedGrabY = GetY() - ms_iMouseY;
            }
        } else {
            m_bDragging = false;
        }
    } else if (kReleased.IsSet()) {
        // Only the capturing frame uses up the release; otherwise it stays available to other
        // windows.
        if (ms_pkCaptureWin == this) {
            ms_pkCaptureWin = nullptr;
            kReleased.m_bMarker = true;
            ResetDragState();
        }
        m_bDragging = false;
    }

    // Leaving the screen ends the drag before the move below, so the frame stays at its last
    // position.
    if (ms_iMouseX < ms_iScreenLeft || ms_iMouseX > ms_iScreenRight || ms_iMouseY < ms_iScreenTop ||
        ms_iMouseY > ms_iScreenBottom) {
        m_bDragging = false;
        if (ms_pkCaptureWin == this) {
            ms_pkCaptureWin = nullptr;
        }
    }

    if (m_bDragging && ms_pkCaptureWin == this) {
        MoveSnapped(ms_iMouseX + m_iGrabX, ms_iMouseY + m_iGrabY);
    }

    // One Consume pairs with the extra count added above; a marked state gets a second, which is
    // the frame's own use of it.
    for (Bool* pkState : {&kPressed, &kReleased}) {
        if (pkState->m_bMarker) {
            pkState->Consume();
        }
        pkState->m_bMarker = false;
        pkState->Consume();
    }
}

void RkWinFrame::MoveSnapped(std::int32_t x, std::int32_t y) {
    // x and y are bound by reference, so each snap changes what SetPos receives. The far edges run
    // last and work on the near edges' result.
    SnapAxis kX{x, m_iTrackX, m_iGrabX, m_iSavedGrabX, ms_iMouseX};
    SnapAxis kY{y, m_iTrackY, m_iGrabY, m_iSavedGrabY, ms_iMouseY};
    if (m_bSnapLeft) {
        SnapNearEdge(kX, m_bSnappedLeft, ms_iScreenLeft);
    }
    if (m_bSnapTop) {
        SnapNearEdge(kY, m_bSnappedTop, ms_iScreenTop);
    }
    if (m_bSnapRight) {
        SnapFarEdge(kX, m_bSnappedRight, ms_iScreenRight, GetWidth());
    }
    if (m_bSnapBottom) {
        SnapFarEdge(kY, m_bSnappedBottom, ms_iScreenBottom, GetHeight());
    }
    SetPos(x, y);
}

void RkWinFrame::PlaceAtScreenRatio(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx,
                                    float fy) {
    RkWinRect kBounds;
    GetBoundsRect(kBounds);
    // Horizontally the fraction places the right side, vertically the top: in an 800 by 600 area,
    // 1.0 and 0.25 with a right bound of 200 give 600, 150.
    const double dx = static_cast<double>(uiAreaW) * fx - kBounds.m_iRight;
    const double dy = static_cast<double>(uiAreaH) * fy;
    // Out-of-range fractions keep the position a number the window can stand at.
    auto toPos = [](double v) {
        // Converting a double outside the integer's range is undefined, so the value is clamped
        // first; infinities and NaN become 0.
        return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v, -1.0e9, 1.0e9)) : 0;
    };
    SetPos(toPos(dx), toPos(dy));
}

// --- the window-file convention -----------------------------------------------------------

bool RkWinFrame::LoadLayout(const char* pcRelativePath, NiNodePtr& spRoot) {
    spRoot = nullptr;
    if (!pcRelativePath) {
        return false;
    }
    const std::string kPath = std::string(GetMenuResourcePath()) + pcRelativePath;
    return LoadNifNode(kPath.c_str(), spRoot, SharedPalette());
}

bool RkWinFrame::LoadLayoutFromMemory(const void* pvBytes, std::uint32_t uiSize,
                                      NiNodePtr& spRoot) {
    spRoot = nullptr;
    if (!pvBytes) {
        return false;
    }
    NiStream kStream;
    if (NiTexturePalette* pkPalette = SharedPalette()) {
        kStream.SetTexturePalette(pkPalette);
    }
    return FinishLayoutLoad(kStream, kStream.LoadFromMemory(pvBytes, uiSize), spRoot);
}

bool RkWinFrame::LoadCachedLayout(const char* pcRelativePath, NiNodePtr& spRoot) {
    spRoot = nullptr;
    if (!pcRelativePath) {
        return false;
    }
    const std::string kPath = std::string(GetMenuResourcePath()) + pcRelativePath;
    auto& kCache = CachedLayoutBytes();
    auto it = kCache.find(kPath);
    // The bytes are kept, not the tree, so each call builds a tree of its own. A failed read
    // stores nothing, and the next call tries the file again.
    if (it == kCache.end()) {
        std::vector<std::uint8_t> kBytes;
        if (!ReadLayoutBytes(kPath, kBytes)) {
            return false;
        }
        it = kCache.emplace(kPath, std::move(kBytes)).first;
    }
    return LoadNifNodeFromMemory(it->second.data(), static_cast<std::uint32_t>(it->second.size()),
                                 kPath.c_str(), spRoot, SharedPalette());
}

void RkWinFrame::ReleaseLayoutCache() {
    CachedLayoutBytes().clear();
}

bool RkWinFrame::CreateFrameFromLayout(NiAVObject* pkRoot, const char* pcNode,
                                       IDirectMessenger* pkOwner, const char* pcName,
                                       NiSourceTexture* pkTheme) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkRoot, pcNode, x, y, pkTheme);
    // The node's layout position is dropped: the frame starts hidden at 0, 0 without a parent, and
    // the caller places it.
    return spData && CreateFrame(0, 0, spData, nullptr, pkOwner, pcName, 0);
}

RkWinSpr* RkWinFrame::AddLayoutSprite(NiAVObject* pkRoot, const char* pcNode, std::int32_t iId,
                                      NiSourceTexture* pkTheme) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkRoot, pcNode, x, y, pkTheme);
    // The frame is the sprite's parent, so it must be created before sprites are added.
    return spData ? RkWinSpr::New(x, y, spData, this, pcNode, iId) : nullptr;
}

NiSourceTexture* RkWinFrame::OpenPanelFrame(const char* pcLayoutFile, IDirectMessenger* pkOwner,
                                            const char* pcName, NiNodePtr& spLayout, UIUtil& kBuilder) {
    if (!LoadLayout(pcLayoutFile, spLayout)) {
        return nullptr;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return nullptr;
    }
    std::int32_t px = 0, py = 0;
    // Panel01 is read only for its texture, which becomes the theme of the frame; its position
    // goes unused.
    RkSprDataPtr spPanel = CreateSprDataFromLayout(spLayout, "Panel01", px, py);
    NiSourceTexture* pkTheme = spPanel ? spPanel->GetTexture() : nullptr;
    if (!pkTheme || !CreateFrameFromLayout(spLayout, "Frame", pkOwner, pcName, pkTheme)) {
        return nullptr;
    }
    // The builder is touched only once everything has succeeded, but spLayout may already hold the
    // tree when null is returned. The frame stands at 0, 0, so its layout position is handed over
    // as the origin.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    return pkTheme;
}
