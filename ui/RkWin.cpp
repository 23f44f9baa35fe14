/*
 * Keeps a window's place, size, state and hit testing on top of a scene-graph node. The size is
 * stored unscaled and scaled when read; the position is the node's local translation, and screen
 * positions are summed over the window ancestors at each call, so hit tests need no updated world
 * transform. Alignment runs from GetBoundsRect through RectExtent and CalcCenteredPosByRatio to
 * SetPos. Mouse state, capture, screen size and sound flags are static and shared by all windows,
 * and the destructor takes a dying window out of the shared pointers.
 */
#include "ui/RkWin.h"

#include "app/AppServices.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

NiImplementRTTI(RkWin, NiNode);

std::int32_t RkWin::ms_iMouseX = 0;
std::int32_t RkWin::ms_iMouseY = 0;
std::int32_t RkWin::ms_iMouseDX = 0;
std::int32_t RkWin::ms_iMouseDY = 0;
std::int32_t RkWin::ms_iWheel = 0;
bool RkWin::ms_bShiftPressed = false;
bool RkWin::ms_bCtrlDown = false;
bool RkWin::ms_bAltPressed = false;
RkWin::Bool RkWin::ms_kLButtonDown;
RkWin::Bool RkWin::ms_kLButtonPressed;
RkWin::Bool RkWin::ms_kLButtonReleased;
RkWin::Bool RkWin::ms_kRButtonDown;
RkWin::Bool RkWin::ms_kRButtonPressed;
RkWin::Bool RkWin::ms_kRButtonReleased;
RkWin::Bool RkWin::ms_kMButtonDown;
RkWin::Bool RkWin::ms_kMButtonPressed;
RkWin::Bool RkWin::ms_kMButtonReleased;
// A plain pointer that holds no reference; null means that no window has the mouse captured.
RkWin* RkWin::ms_pkCaptureWin = nullptr;
std::int32_t RkWin::ms_iScreenLeft = 0;
std::int32_t RkWin::ms_iScreenTop = 0;
// The right and bottom edges are inclusive, hence one less than the width and height.
std::int32_t RkWin::ms_iScreenRight = RkWinCamera::kDefaultWidth - 1;
std::int32_t RkWin::ms_iScreenBottom = RkWinCamera::kDefaultHeight - 1;
std::uint32_t RkWin::ms_uiScreenWidth = RkWinCamera::kDefaultWidth;
std::uint32_t RkWin::ms_uiScreenHeight = RkWinCamera::kDefaultHeight;
bool RkWin::ms_bOpenSoundArmed = false;
bool RkWin::ms_bCloseSoundArmed = false;

namespace {

// Both limits are the largest float magnitude below 2 to the 31st, so whatever lies strictly
// between them converts to the integer without overflow.
std::int32_t Truncate(float f) {
    // Positions far outside the screen are pinned rather than overflowing the integer.
    if (!(f > -2147483520.0f)) {
        // The negated test above also lets NaN in; it is the one value unequal to itself and
        // becomes 0.
        return f != f ? 0 : INT32_MIN;
    }
    if (f >= 2147483520.0f) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(f);
}

// For an area of 800, a size of 200 and a ratio of 0.5, 799 * 0.5 truncates to 399, and less 100
// that gives 299. The position is signed 64-bit, so subtracting half the size cannot wrap.
std::int32_t CenterOnAxis(std::uint32_t uiArea, std::uint32_t uiSize, float fRatio) {
    const float fArea = static_cast<float>(uiArea) - 1.0f;
    std::int64_t iPos =
        static_cast<std::int64_t>(Truncate(fArea * fRatio)) - static_cast<std::int64_t>(uiSize / 2);
    if (iPos < 0) {
        iPos = 0;
    }
    // This limit comes last and wins for a box larger than its area: a size of 150 in an area of
    // 100 ends at -50, with the far edges flush.
    if (iPos + static_cast<std::int64_t>(uiSize) > static_cast<std::int64_t>(uiArea)) {
        iPos = static_cast<std::int64_t>(uiArea) - static_cast<std::int64_t>(uiSize);
    }
    return static_cast<std::int32_t>(iPos);
}

void PlayOpenCloseSound() {
    // The sound callback may be unset, in which case nothing is played.
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(static_cast<int>(RkWin::kOpenCloseSound), 0);
    }
}

} // namespace

void CalcCenteredPosByRatio(std::uint32_t uiAreaW, std::uint32_t uiAreaH, std::uint32_t uiW,
                            std::uint32_t uiH, float fx, float fy, std::int32_t& iX,
                            std::int32_t& iY) {
    iX = CenterOnAxis(uiAreaW, uiW, fx);
    iY = CenterOnAxis(uiAreaH, uiH, fy);
}

NiColorA ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

RkWin::RkWin() = default;

RkWin::~RkWin() {
    // The capture pointer must not stay behind: while it is set, IsActive is false for every
    // window but the one it names.
    if (ms_pkCaptureWin == this) {
        ms_pkCaptureWin = nullptr;
    }
    // The drag record is a part of its source window: a drag must not outlive it.
    if (RkWinMgr::ms_pkDrag && RkWinMgr::ms_pkDrag->m_pkSource == this) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
    if (RkWinMgr::ms_pkHoverWin == this) {
        RkWinMgr::ms_pkHoverWin = nullptr;
    }
    // The tooltip text is an array owned by the window; deleting null is harmless.
    delete[] m_pcTooltipText;
}

RkWin* RkWin::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                  NiNode* pkParent, const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWin>(
        [&](RkWin& kWin) { return kWin.Create(x, y, w, h, pkParent, pcName, iId); });
}

RkWin* RkWin::FromObject(NiAVObject* pkObject) {
    return static_cast<RkWin*>(DynamicCastToType(&RkWin::ms_RTTI, pkObject));
}

// --- sizes and positions ------------------------------------------------------------------

std::int32_t RkWin::GetWidth() const {
    // The product is cut, not rounded: 101 at scale 0.5 gives 50.
    return Truncate(GetScale() * static_cast<float>(m_uiWidth));
}

std::int32_t RkWin::GetHeight() const {
    return Truncate(GetScale() * static_cast<float>(m_uiHeight));
}

void RkWin::GetSize(std::int32_t& w, std::int32_t& h) const {
    w = GetWidth();
    h = GetHeight();
}

std::int32_t RkWin::GetX() const {
    return Truncate(GetTranslate().x);
}

std::int32_t RkWin::GetY() const {
    return Truncate(GetTranslate().y);
}

void RkWin::SetX(std::int32_t x) {
    // The whole translation is read and written back, so that the other two coordinates keep their
    // values.
    NiPoint3 kPos = GetTranslate();
    kPos.x = static_cast<float>(x);
    SetTranslate(kPos);
}

void RkWin::SetY(std::int32_t y) {
    NiPoint3 kPos = GetTranslate();
    kPos.y = static_cast<float>(y);
    SetTranslate(kPos);
}

void RkWin::GetPos(std::int32_t& x, std::int32_t& y) const {
    x = GetX();
    y = GetY();
}

void RkWin::GetClientRect(RkWinRect& kRect) const {
    kRect.m_iLeft = 0;
    // Edges are inclusive: a width of 100 gives 0 to 99, and a width of 0 gives a right edge of
    // -1, which RectExtent turns back into 0.
    kRect.m_iRight = GetWidth() - 1;
    kRect.m_iTop = 0;
    kRect.m_iBottom = GetHeight() - 1;
}

void RkWin::GetClientRectLTRB(RECT& kRect) const {
    kRect.left = 0;
    kRect.top = 0;
    kRect.right = GetWidth() - 1;
    kRect.bottom = GetHeight() - 1;
}

// Child bounds are relative to the child, so its position is added before the union. A window 100
// wide with a child 50 wide at x = 90 gets a right edge of 49 + 90 = 139. Hidden children count as
// well.
void RkWin::GetBoundsRect(RkWinRect& kRect) const {
    GetClientRect(kRect);
    std::int32_t index = 0;
    while (const RkWin* pkChild = GetNextChildWin(index)) {
        RkWinRect kChild;
        pkChild->GetBoundsRect(kChild);
        const std::int32_t x = pkChild->GetX();
        const std::int32_t y = pkChild->GetY();
        kRect.m_iLeft = std::min(kRect.m_iLeft, kChild.m_iLeft + x);
        kRect.m_iRight = std::max(kRect.m_iRight, kChild.m_iRight + x);
        kRect.m_iTop = std::min(kRect.m_iTop, kChild.m_iTop + y);
        kRect.m_iBottom = std::max(kRect.m_iBottom, kChild.m_iBottom + y);
    }
}

// Adds plain local positions; no scale or rotation of an ancestor enters the sum.
void RkWin::GetScreenPos(std::int32_t& x, std::int32_t& y) const {
    x = GetX();
    y = GetY();
    for (const RkWin* pkParent = GetParentWin(); pkParent; pkParent = pkParent->GetParentWin()) {
        x += pkParent->GetX();
        y += pkParent->GetY();
    }
}

void RkWin::GetScreenRect(RECT& kRect) const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetScreenPos(x, y);
    kRect.left = x;
    kRect.top = y;
    kRect.right = x + GetWidth() - 1;
    kRect.bottom = y + GetHeight() - 1;
}

void RkWin::ClientToScreen(std::int32_t& x, std::int32_t& y) const {
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    GetScreenPos(sx, sy);
    x += sx;
    y += sy;
}

void RkWin::ScreenToClient(std::int32_t& x, std::int32_t& y) const {
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    GetScreenPos(sx, sy);
    x -= sx;
    y -= sy;
}

namespace {

// Counts both edges, so 0 to 99 is 100, and an inverted range is 0. The 64-bit difference keeps
// extreme edges from overflowing.
std::uint32_t RectExtent(std::int32_t iLow, std::int32_t iHigh) {
    const std::int64_t iSize = static_cast<std::int64_t>(iHigh) - iLow + 1;
    return iSize > 0 ? static_cast<std::uint32_t>(iSize) : 0u;
}

} // namespace

// The size being centred is that of the bounds, child windows included. Only x is taken from the
// calculation; the caller's y is used unchanged.
void RkWin::AlignInParentX(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx, std::int32_t y) {
    RkWinRect kBounds;
    GetBoundsRect(kBounds);
    std::int32_t x = 0;
    std::int32_t iUnused = 0;
    CalcCenteredPosByRatio(uiAreaW, uiAreaH, RectExtent(kBounds.m_iLeft, kBounds.m_iRight),
                           RectExtent(kBounds.m_iTop, kBounds.m_iBottom), fx, 0.0f, x, iUnused);
    SetPos(x, y);
}

void RkWin::AlignInParentY(std::uint32_t uiAreaW, std::uint32_t uiAreaH, std::int32_t x, float fy) {
    RkWinRect kBounds;
    GetBoundsRect(kBounds);
    std::int32_t iUnused = 0;
    std::int32_t y = 0;
    CalcCenteredPosByRatio(uiAreaW, uiAreaH, RectExtent(kBounds.m_iLeft, kBounds.m_iRight),
                           RectExtent(kBounds.m_iTop, kBounds.m_iBottom), 0.0f, fy, iUnused, y);
    SetPos(x, y);
}

void RkWin::AlignInParentOffset(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx, float fy) {
    RkWinRect kBounds;
    GetBoundsRect(kBounds);
    std::int32_t x = 0;
    std::int32_t y = 0;
    CalcCenteredPosByRatio(uiAreaW, uiAreaH, RectExtent(kBounds.m_iLeft, kBounds.m_iRight),
                           RectExtent(kBounds.m_iTop, kBounds.m_iBottom), fx, fy, x, y);
    SetPos(x, y);
}

void RkWin::SetPos(std::int32_t x, std::int32_t y) {
    SetX(x);
    SetY(y);
    // The class name is needed here: RkWin declares its own Update(float), the per-frame hook,
    // which hides the node's two-argument one.
    NiAVObject::Update(0.0f, false);
}

// --- state --------------------------------------------------------------------------------

void RkWin::EnableChildren(bool bEnable) {
    // The index is the walk's cursor, and GetNextChildWin moves it past the window it returns. The
    // window itself keeps its state; only those below it change.
    std::int32_t index = 0;
    while (RkWin* pkChild = GetNextChildWin(index)) {
        pkChild->Enable(bEnable);
        pkChild->EnableChildren(bEnable);
    }
}

void RkWin::EnableChildButtons(bool bEnable) {
    std::int32_t index = 0;
    while (RkWin* pkChild = GetNextChildWin(index)) {
        if (IsKindOf(&RkWinBut::ms_RTTI, pkChild)) {
            pkChild->Enable(bEnable);
        }
        // Goes below windows that are not buttons too, so buttons nested in plain panels are
        // reached.
        pkChild->EnableChildButtons(bEnable);
    }
}

void RkWin::OnOpen() {
    // Needs both the window's own flag and the shared one. Unlike OnClose, this leaves the shared
    // flag set.
    if (m_bPlaySound && ms_bOpenSoundArmed) {
        PlayOpenCloseSound();
    }
}

void RkWin::OnClose() {
    if (m_bPlaySound && ms_bCloseSoundArmed) {
        PlayOpenCloseSound();
        // One close of a window tree plays the sound once.
        ms_bCloseSoundArmed = false;
    }
}

void RkWin::BringToFront() {
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->BringToFront(this);
    }
}

// The material is made on first use and then kept. GetAlpha comes through here too, so merely
// reading the alpha attaches a property to the node.
NiMaterialProperty* RkWin::GetOrMakeMaterial() {
    if (!m_spMaterial) {
        m_spMaterial = new NiMaterialProperty();
        // The window's own material must not darken it under emissive-only lighting.
        m_spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        AddProperty(m_spMaterial);
        UpdateProperties();
    }
    return m_spMaterial;
}

void RkWin::SetAlpha(float fAlpha) {
    // Written as a negation so that NaN also ends at 0.
    if (!(fAlpha >= 0.0f)) {
        fAlpha = 0.0f;
    } else if (fAlpha > 1.0f) {
        fAlpha = 1.0f;
    }
    GetOrMakeMaterial()->SetAlpha(fAlpha);
}

float RkWin::GetAlpha() {
    return GetOrMakeMaterial()->GetAlpha();
}

void RkWin::SetScale(float fScale) {
    if (!(fScale >= 0.0f)) {
        fScale = 0.0f;
    }
    // An unchanged scale skips the node update.
    if (fScale != NiAVObject::GetScale()) {
        NiAVObject::SetScale(fScale);
        NiAVObject::Update(0.0f, false);
    }
}

void RkWin::SetRotation(float fAngle) {
    NiMatrix3 kRotation;
    kRotation.MakeZRotation(fAngle);
    SetRotate(kRotation);
    NiAVObject::Update(0.0f, false);
}

bool RkWin::IsActive() const {
    // Ancestors count for visibility only: a disabled parent leaves its children active unless
    // EnableChildren passes the state down. While the mouse is captured, even the children of the
    // capturing window are inactive.
    return m_bEnable && IsShownWithParents() && (!ms_pkCaptureWin || ms_pkCaptureWin == this);
}

// Rebuilds the child array without gaps, in the same order, which matters because the last child
// window is the front-most. With 12 slots and 9 children there are 3 gaps: a threshold of 3 leaves
// the array alone, 2 compacts it. Slot indices taken before the call may no longer fit.
void RkWin::CompactChildren(std::uint32_t uiThreshold) {
    const std::uint32_t uiEmpty = m_kChildren.GetSize() - m_kChildren.GetEffectiveSize();
    if (uiEmpty <= uiThreshold) {
        return;
    }
    // Smart pointers keep the children alive while the array is empty, since it may hold the only
    // reference to them.
    std::vector<NiAVObjectPtr> kKept;
    kKept.reserve(m_kChildren.GetEffectiveSize());
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i)) {
            kKept.emplace_back(pkChild);
        }
    }
    m_kChildren.RemoveAll();
    for (NiAVObjectPtr& spChild : kKept) {
        m_kChildren.Add(spChild);
    }
    // The array was changed directly and not through the overrides of AttachChild and the like, so
    // the cached window slots must be marked stale by hand.
    m_bChildWinSlotsStale = true;
}

bool RkWin::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                   NiNode* pkParent, const char* pcName, std::int32_t iId) {
    // Position, size and state are set before the attachment, so the update that comes with it
    // already works with the final values.
    SetX(x);
    SetY(y);
    SetWidth(w);
    SetHeight(h);
    SetName(pcName);
    m_iId = iId;
    Enable(true);
    Show(true);
    if (pkParent) {
        // A parent window takes the child through AttachChildWin. Any other node gets it by a
        // plain attachment, followed by the property and transform updates spelled out here.
        // Without a parent the window stays unattached.
        if (RkWin* pkParentWin = FromObject(pkParent)) {
            pkParentWin->AttachChildWin(this);
        } else {
            pkParent->AttachChild(this);
            pkParent->UpdateProperties();
            pkParent->Update(0.0f, true);
        }
    }
    return true;
}

// IsInside wants screen coordinates, so the conversion comes only after the test. On a miss the
// outputs are left untouched.
bool RkWin::HitTest(std::int32_t x, std::int32_t y, std::int32_t* px, std::int32_t* py) {
    if (!IsInside(x, y)) {
        return false;
    }
    ScreenToClient(x, y);
    if (px) {
        *px = x;
    }
    if (py) {
        *py = y;
    }
    return true;
}

bool RkWin::IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const {
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        GetScreenPos(x, y);
        sx = x;
        sy = y;
    }
    // 64-bit so that windows far off the screen cannot wrap into it.
    const std::int64_t x = static_cast<std::int64_t>(iScreenX) - sx;
    const std::int64_t y = static_cast<std::int64_t>(iScreenY) - sy;
    // The far edge is excluded: a window at 100 that is 50 wide takes 100 to 149. A window of zero
    // width or height is never hit.
    return x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight();
}
