/*
 * Shows one frame of a sprite set as a child of the window and lets that frame decide the window's
 * size and hit area. Creation from a texture first turns it into sprite data and then goes through
 * Create, which makes the base window, then the sprite set, then shows frame 0. After that m_spSpr
 * and m_iFrame are the shared state: size queries, hit tests and resizing look up the shown frame
 * through GetShownTester and have an answer ready for when it gives null. A resize or cut updates
 * the subtree in place, while a change of frame swaps the attached child.
 */
#include "ui/RkWinSpr.h"

#include "ui/RkWinFactory.h"

#include <cmath>

RkWinSpr* RkWinSpr::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinSpr>(
        [&](RkWinSpr& kWin) { return kWin.Create(x, y, pkData, pkParent, pcName, iId); });
}

RkWinSpr* RkWinSpr::NewFromTexture(NiSourceTexture* pkTexture, std::int32_t x, std::int32_t y,
                                   std::int32_t w, std::int32_t h, NiNode* pkParent,
                                   const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinSpr>([&](RkWinSpr& kWin) {
        return kWin.CreateFromTexture(pkTexture, x, y, w, h, pkParent, pcName, iId);
    });
}

RkWinSpr* RkWinSpr::NewFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                       std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                       const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinSpr>([&](RkWinSpr& kWin) {
        return kWin.CreateFromTextureRect(x, y, pkTexture, bBuildMask, tx, ty, tw, th, pkParent,
                                          pcName, iId);
    });
}

RkWinSpr* RkWinSpr::NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent, const char* pcName, std::int32_t iId) {
    // Naming the base Create bypasses the sprite set, so m_spSpr stays null: sizes and hit tests
    // come from RkWin, and SetFrame answers true without showing anything.
    return NewRegisteredWindow<RkWinSpr>(
        [&](RkWinSpr& kWin) { return kWin.RkWin::Create(x, y, w, h, pkParent, pcName, iId); });
}

// --- sizes and hit tests ------------------------------------------------------------------

RkSprData::RkHitTester* RkWinSpr::GetShownTester() const {
    RkSprData* pkData = GetSprData();
    // The sign test must come before the cast: -1, meaning no frame, would otherwise become index
    // 4294967295.
    return pkData && m_iFrame >= 0 ? pkData->GetHitTester(static_cast<std::uint32_t>(m_iFrame))
                                   : nullptr;
}

std::int32_t RkWinSpr::GetWidth() const {
    const RkSprData::RkHitTester* pkTester = GetShownTester();
    return pkTester ? static_cast<std::int32_t>(pkTester->m_uiShownWidth) : RkWin::GetWidth();
}

std::int32_t RkWinSpr::GetHeight() const {
    const RkSprData::RkHitTester* pkTester = GetShownTester();
    return pkTester ? static_cast<std::int32_t>(pkTester->m_uiShownHeight) : RkWin::GetHeight();
}

bool RkWinSpr::ToFramePoint(std::int32_t iScreenX, std::int32_t iScreenY, std::int32_t& x,
                            std::int32_t& y) const {
    const float fScale = GetScale();
    // The negated form also refuses a NaN scale, which a plain test for zero or less would let
    // through to the divisions.
    if (!(fScale > 0.0f)) {
        return false;
    }
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    GetScreenPos(sx, sy);
    // Subtracting in double keeps coordinates that are far apart from overflowing an integer. With
    // the window at 100 and a scale of 2, screen 107 gives 3.5, which ends as pixel 3.
    const double dx = (static_cast<double>(iScreenX) - sx) / fScale;
    const double dy = (static_cast<double>(iScreenY) - sy) / fScale;
    // Points left of or above the window, or too far off to be pixels of it, miss it
    // (truncating -0.5 toward zero would otherwise land on the first texel).
    if (dx < 0.0 || dy < 0.0 || dx > 2.0e9 || dy > 2.0e9) {
        return false;
    }
    // Both values now lie between 0 and 2.0e9, within the range of a signed 32-bit integer, so the
    // truncating casts are well defined.
    x = static_cast<std::int32_t>(dx);
    y = static_cast<std::int32_t>(dy);
    return true;
}

bool RkWinSpr::IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const {
    // The base test applies only without a sprite set. With a set but no shown frame the tester is
    // null and no point is inside, even though GetWidth still reports the base size.
    if (!m_spSpr) {
        return RkWin::IsInside(iScreenX, iScreenY);
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    const RkSprData::RkHitTester* pkTester = GetShownTester();
    return pkTester && ToFramePoint(iScreenX, iScreenY, x, y) && pkTester->Contains(x, y);
}

// --- sprite operations --------------------------------------------------------------------

void RkWinSpr::RefreshNode() {
    // Only this subtree: the interface pass draws without bound tests, and walking up would
    // recompute the UI root's bound over every open window for each gauge cut of a frame.
    UpdateDownPass(0.0f, false);
}

void RkWinSpr::SetSprTexture(NiTexture* pkTexture) {
    if (m_spSpr) {
        m_spSpr->SetTexture(pkTexture);
    }
}

NiSourceTexture* RkWinSpr::GetSpr() const {
    return m_spSpr ? m_spSpr->GetTexture() : nullptr;
}

std::int32_t RkWinSpr::GetSprWidth() const {
    const RkSprData::RkHitTester* pkTester = GetShownTester();
    // The fallback is the virtual GetWidth, so a subclass that overrides it also changes the
    // answer given here without a shown frame.
    return pkTester ? static_cast<std::int32_t>(pkTester->m_uiShownWidth) : GetWidth();
}

std::int32_t RkWinSpr::GetSprHeight() const {
    const RkSprData::RkHitTester* pkTester = GetShownTester();
    return pkTester ? static_cast<std::int32_t>(pkTester->m_uiShownHeight) : GetHeight();
}

void RkWinSpr::SetSprWidth(std::uint32_t w) {
    // A tester implies both sprite data and a frame index of 0 or more, which the dereference and
    // the cast below rely on.
    if (GetShownTester()) {
        GetSprData()->SetFrameWidth(static_cast<std::uint32_t>(m_iFrame), w, false);
        RefreshNode();
    }
}

void RkWinSpr::SetSprHeight(std::uint32_t h) {
    if (GetShownTester()) {
        GetSprData()->SetFrameHeight(static_cast<std::uint32_t>(m_iFrame), h, false);
        RefreshNode();
    }
}

void RkWinSpr::ResetSprWidth() {
    if (const RkSprData::RkHitTester* pkTester = GetShownTester()) {
        // The mask size stands for the frame's full size, the same one Create gives the base
        // window. Going through SetSprWidth also brings the subtree's update along.
        SetSprWidth(pkTester->m_uiMaskWidth);
    }
}

void RkWinSpr::ResetSprHeight() {
    if (const RkSprData::RkHitTester* pkTester = GetShownTester()) {
        SetSprHeight(pkTester->m_uiMaskHeight);
    }
}

void RkWinSpr::SetSprWidthCut(std::uint32_t w, bool bFromRight) {
    if (GetShownTester()) {
        GetSprData()->CutFrameWidth(static_cast<std::uint32_t>(m_iFrame), w, bFromRight);
        RefreshNode();
    }
}

void RkWinSpr::SetSprHeightCut(std::uint32_t h, bool bFromBottom) {
    if (GetShownTester()) {
        GetSprData()->CutFrameHeight(static_cast<std::uint32_t>(m_iFrame), h, bFromBottom);
        RefreshNode();
    }
}

bool RkWinSpr::SetFrame(std::uint32_t uiIndex) {
    // Again the sign test guards the cast, since -1 would compare equal to a requested index of
    // 0xFFFFFFFF.
    if (!m_spSpr || (m_iFrame >= 0 && static_cast<std::uint32_t>(m_iFrame) == uiIndex)) {
        return true;
    }
    if (m_iFrame >= 0) {
        if (NiScreenElements* pkShown = m_spSpr->GetFrame(static_cast<std::uint32_t>(m_iFrame))) {
            // The old frame leaves before the new one is looked up, so two frames are not attached
            // together.
            DetachChild(pkShown);
        }
        // Cleared before the lookup, so a request that fails below leaves the state at no frame
        // instead of naming a detached one.
        m_iFrame = -1;
    }
    // The second bound keeps the index storable in m_iFrame: 2147483648 would turn negative there
    // and read as no frame.
    NiScreenElements* pkFrame = uiIndex < m_spSpr->GetFrameCount() && uiIndex <= 0x7FFFFFFFu
                                    ? m_spSpr->GetFrame(uiIndex)
                                    : nullptr;
    if (!pkFrame) {
        return false;
    }
    // The true flag asks for the first free child slot, so the frame can take the place its
    // predecessor left instead of going after the last child.
    AttachChild(pkFrame, true);
    // A newly attached frame needs the full update and then the property state of the nodes above
    // it, which RefreshNode does not pass down.
    NiAVObject::Update(0.0f, false);
    UpdateProperties();
    m_iFrame = static_cast<std::int32_t>(uiIndex);
    return true;
}

void RkWinSpr::ClearFrame() {
    // The sprite set itself is kept, so a later SetFrame can show a frame again.
    if (m_spSpr && m_iFrame >= 0) {
        if (NiScreenElements* pkShown = m_spSpr->GetFrame(static_cast<std::uint32_t>(m_iFrame))) {
            DetachChild(pkShown);
        }
        RefreshNode();
    }
    m_iFrame = -1;
}

// --- creation -----------------------------------------------------------------------------

bool RkWinSpr::Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                      const char* pcName, std::int32_t iId) {
    const RkSprData::RkHitTester* pkFirst = pkData ? pkData->GetHitTester(0) : nullptr;
    // A null pkData leaves pkFirst null, so the second test is reached only with data. Checking
    // frame 0 here refuses unusable data before the base window is made.
    if (!pkFirst || !pkData->GetFrameData(0)) {
        return false;
    }
    // The base size is the mask size, not the shown size, so data whose first frame is currently
    // squeezed from 64 to 20 pixels still gives a base width of 64.
    if (!RkWin::Create(x, y, pkFirst->m_uiMaskWidth, pkFirst->m_uiMaskHeight, pkParent, pcName,
                       iId)) {
        return false;
    }
    // Must run before m_spSpr is replaced: the old frame is found through the old set, and would
    // stay attached as a child if the set were swapped first.
    ClearFrame();
    m_spSpr = new RkSpr(pkData);
    // ClearFrame left m_iFrame at -1, so this call does not return early as if frame 0 were
    // already shown.
    SetFrame(0);
    return true;
}

bool RkWinSpr::CreateFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                     bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                     std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                     const char* pcName, std::int32_t iId) {
    // The smart pointer keeps the new data alive until Create returns. If no data could be made,
    // Create gets null and answers false.
    RkSprDataPtr spData = CreateSprDataFromTexture(pkTexture, bBuildMask, tx, ty, tw, th);
    return Create(x, y, spData, pkParent, pcName, iId);
}

bool RkWinSpr::CreateFromTexture(NiSourceTexture* pkTexture, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h, NiNode* pkParent,
                                 const char* pcName, std::int32_t iId) {
    // No mask is asked for, and x and y serve twice: a rectangle at (32, 16) in the texture also
    // puts the window at (32, 16).
    RkSprDataPtr spData = CreateSprDataFromTexture(pkTexture, false, x, y, w, h);
    return Create(x, y, spData, pkParent, pcName, iId);
}
