/*
 * Builds the mount window's parts from the layout, keeps face, gauge and texts in step with the
 * hunger value, and judges feed dropped on the window. BuildFromLayout comes first, since it fills
 * the part pointers the other methods work on. SetHunger, StartEating and Update share the eating
 * timer: while it runs, a new hunger value leaves the face alone, and its end picks the face from
 * the latest value. RouteDrop claims drops over the window, while CanDropHere decides on an item
 * with the derived window's CheckFeed.
 */
#include "windows/character/MountStatusWin.h"

#include "actors/PortraitCache.h"
#include "app/GameFrameClock.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/ItemUseTask.h"
#include "ui/DropContents.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/HudGauge.h"

#include <algorithm>

namespace {

constexpr int kMountFont = 0;
constexpr int kMountAlignLeft = 0;
// Where a feed item comes from: the bag.
constexpr std::int32_t kMountBagSource = 0;

} // namespace

bool MountStatusWin::BuildFromLayout(IDirectMessenger* pkOwner, const char* pcName, std::uint32_t uiNameLimit,
                                     int iSpeedAlign, float fTop) {
    m_pkOwner = pkOwner;
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Frame", pcName, pkOwner)) {
        return false;
    }
    Enable(true);
    SetDropTarget(true);
    m_pkPanel03 = kLayout.Sprite("Panel03");
    m_pkPortrait = kLayout.Sprite("FaceCut_Mon");
    if (m_pkPortrait) {
        m_pkPortrait->SetSprTexture(GetNamedPortraitTexture(kDefaultFace));
    }
    m_pkPanel04 = kLayout.Sprite("Panel04");
    m_pkPanel02 = kLayout.Sprite("Panel02");
    m_pkStartCap = kLayout.Bar("Fill_HP_Start", RkWinBar::KEEP_LEFT);
    m_pkEndCap = kLayout.Bar("Fill_HP_End", RkWinBar::KEEP_LEFT);
    m_pkBar = kLayout.Bar("Fill_HP", RkWinBar::KEEP_LEFT);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (kLayout.NodeRect("CharName", x, y, w, h)) {
        // The size is raised to at least 1 before the cast, because a negative width would turn
        // into a huge unsigned one: -1 becomes 4294967295.
        m_pkName = RkWinAbbreviateText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                            static_cast<std::uint32_t>(std::max(h, 1)),
                                            CreateFontByIndex(kMountFont, 0), this, nullptr, 0, uiNameLimit, true,
                                            GetSharedTooltipWin(), RkWinAbbreviateText::kDefaultWidthReserve);
        if (m_pkName) {
            m_pkName->SetText("TestName");
        }
    }
    m_pkHungerText = kLayout.Text("Num_Hungry", kMountFont, kMountAlignLeft, kHudWhite, 0, 0, "-1000X1000");
    m_pkSpeedText = kLayout.Text("Num_Velocity", kMountFont, iSpeedAlign, kHudWhite, 0, 0, "-");
    // The derived window adds its parts while the layout is still at hand; kLayout ends with this
    // method.
    AddParts(kLayout);
    AlignInParentY(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0, fTop);
    return true;
}

void MountStatusWin::SetFaces(std::string_view normal, std::string_view hungry, std::string_view eating) {
    m_aspFaces[FACE_NORMAL] = GetNamedPortraitTexture(normal);
    m_aspFaces[FACE_HUNGRY] = GetNamedPortraitTexture(hungry);
    m_aspFaces[FACE_EATING] = GetNamedPortraitTexture(eating);
}

void MountStatusWin::ShowFace(Face eFace) {
    m_eFace = eFace;
    // A face without a texture is still recorded in m_eFace, but the portrait keeps the picture it
    // had.
    if (m_pkPortrait && m_aspFaces[eFace]) {
        m_pkPortrait->SetSprTexture(m_aspFaces[eFace]);
    }
}

void MountStatusWin::RedrawHunger() {
    // The gauge is set even when folded. The caps wait for the details, because ShowWin would
    // bring them back on a folded window. With a maximum of 1000, hunger 0 shows neither cap, 400
    // the start cap only, and 1000 both.
    SetGauge(m_pkBar, static_cast<float>(m_iMaximum), static_cast<float>(m_iHunger));
    if (m_bDetails && HasHunger()) {
        ShowWin(m_pkStartCap, m_iHunger > 0);
        ShowWin(m_pkEndCap, m_iHunger == m_iMaximum);
        SetValueText(m_pkHungerText, m_iHunger, m_iMaximum);
    }
}

void MountStatusWin::SetHunger(std::int32_t iValue) {
    m_iHunger = iValue;
    RedrawHunger();
    if (!IsEating()) {
        ShowFace(iValue > 0 ? FACE_NORMAL : FACE_HUNGRY);
    }
}

void MountStatusWin::StartEating() {
    ShowFace(FACE_EATING);
    m_kEating.m_fDuration = kEatingSeconds;
    m_kEating.Start(g_fAppTime, CountdownTimer::EXPIRED);
}

void MountStatusWin::ShowDetails(bool bShow) {
    // Set before the redraw below, which tests m_bDetails. The portrait and Panel04 are not
    // touched here, so folding leaves them as they are.
    m_bDetails = bShow;
    ShowWin(m_pkName, bShow);
    ShowWin(m_pkSpeedText, bShow);
    ShowWin(m_pkPanel03, bShow);
    const bool bHunger = bShow && HasHunger();
    // The casts give the braced list one element type; the parts are of different classes and the
    // loop could not deduce one.
    for (RkWin* pkPart : {static_cast<RkWin*>(m_pkHungerText), static_cast<RkWin*>(m_pkBar),
                          static_cast<RkWin*>(m_pkStartCap), static_cast<RkWin*>(m_pkEndCap),
                          static_cast<RkWin*>(m_pkPanel02)}) {
        ShowWin(pkPart, bHunger);
    }
    // The caps then follow the value again.
    if (bHunger) {
        RedrawHunger();
    }
}

void MountStatusWin::ProcessInput(bool& bTook) {
    if (m_pkPortrait && ms_kRButtonReleased.IsSet() && m_pkPortrait->IsInside(ms_iMouseX, ms_iMouseY)) {
        ShowDetails(!m_bDetails);
    }
    // The base class gets the input whether or not the click folded the window, and bTook is not
    // changed by the fold itself.
    RkWinFrame::ProcessInput(bTook);
}

void MountStatusWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_kEating.Update(fTime) == CountdownTimer::EXPIRED) {
        // Hunger may have changed during the meal without touching the face, so the face is chosen
        // afresh from the current value.
        ShowFace(m_iHunger > 0 ? FACE_NORMAL : FACE_HUNGRY);
    }
}

void MountStatusWin::WriteSpeed(std::int32_t iSpeed, const std::string& suffix) {
    if (m_pkSpeedText) {
        // The suffix is joined after formatting, so a percent sign in it is plain text.
        m_pkSpeedText->SetText((FormatChecked(HudText2(kSpeedText), {iSpeed}) + suffix).c_str());
    }
}

void MountStatusWin::ShowSystemText(std::uint32_t uiText) const {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->ShowSystemMessage(HudText(uiText));
    }
}

bool MountStatusWin::RouteDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    if (!IsShown() || !IsInside(x, y)) {
        return false;
    }
    // The result of the drop does not matter to the caller: true means the drop landed here, even
    // if the item is refused.
    HandleDrop(pkDrag, x, y);
    return true;
}

bool MountStatusWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    const DropContents* pkContents = pkDrag ? pkDrag->m_pkContents : nullptr;
    if (!pkContents || pkContents->m_iLocation != kMountBagSource || pkContents->m_iKind != DropContents::KIND_ITEM ||
        !pkContents->m_pkItem) {
        // Only this refusal asks for the drag to be kept. The refusals further down concern real
        // bag items and leave the flag alone.
        RkWinMgr::ms_bKeepDrag = true;
        return false;
    }
    const Item& kItem = *pkContents->m_pkItem;
    // Other item classes are refused without a message, so CheckFeed sees nothing but feed.
    if (kItem.GetItemClass() != kFeedItemClass) {
        return false;
    }
    switch (CheckFeed(kItem)) {
    case FeedCheck::Ignore:
        return false;
    case FeedCheck::NoFeed:
        ShowSystemText(kNoFeedText);
        return false;
    case FeedCheck::WrongFeed:
        ShowSystemText(kWrongFeedText);
        return false;
    case FeedCheck::Use:
        break;
    }
    if (ItemUseTask* pkTask = ItemUseTask::GetInstance()) {
        pkTask->SetItemSlot(pkContents->m_iSlot);
        if (m_pkOwner) {
            pkTask->SetParentTarget(m_pkOwner);
        }
    }
    return true;
}
