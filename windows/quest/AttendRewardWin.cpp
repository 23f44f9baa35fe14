/*
 * Builds the reward message once in Create and fills it in SetReward, which finds the row by id
 * and picks the title and line from its kind and day count. Only the frame and the title are
 * required. The other controls may stay null when their nodes are missing, so code that uses them
 * later tests each one. OK plays a sound and closes the window through the window manager.
 */
#include "windows/quest/AttendRewardWin.h"

#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiSystem.h"
#include "ui/FontSlots.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/AttendRewardRows.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRewardTitleFont = 7;
constexpr int kRewardTextFont = 3;
constexpr int kRewardCentred = 5;
constexpr int kRewardLeftMiddle = 4;
constexpr std::uint32_t kRewardOkText = 0x4F5F499F;

const NiColorA kRewardWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Title and line (TextData2) of the weekly gift, the whole month and another day count.
constexpr std::uint32_t kRewardTexts[3][2] = {
    {0x6C9DDED9, 0x69ADE1D1}, {0x80CFF8D2, 0x84879985}, {0xD414371B, 0x90D2F0CF}};

// An unknown text id becomes an empty string, so the controls are not handed a null.
const char* RewardText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

const char* TextOrEmpty(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

} // namespace

AttendRewardWin* AttendRewardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<AttendRewardWin>(pkOwner);
}

bool AttendRewardWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        // The hook is a pointer that may be unset; the failure is then reported by the return
        // value alone.
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\AttendMsg.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "AttendRewardWin", nullptr) ||
        !GetLayoutNodeRect(spLayout, "Title", x, y, w, h)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateCloseBut("CloseBtnNor", "CloseBtnClick", "CloseBtnOver");
    // Node positions are in layout coordinates, so the frame's corner is subtracted: a title at x
    // 110 in a frame at 100 lands at 10. The size is raised to at least 1 before the cast, since a
    // negative value would become a huge unsigned one.
    m_pkTitle = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                               static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kRewardTitleFont), this,
                               nullptr, 0);
    if (!m_pkTitle) {
        return false;
    }
    m_pkTitle->SetAlign(kRewardCentred);
    m_pkTitle->Enable(false);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    m_pkMessage = kBuilder.CreateTextAtNode("Text01", "", kRewardWhite, kRewardCentred);
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", nullptr)) {
        pkSlot->Enable(false);
    }
    // The "Image" sprite gives the icon its position. Without that node there is no icon and
    // m_pkIcon stays null.
    if (RkWinSpr* pkImage = kBuilder.CreateSpr("Image", nullptr)) {
        pkImage->Enable(false);
        m_pkIcon = ItemIcon::New(pkImage->GetX(), pkImage->GetY(), this);
    }
    m_pkItemName = kBuilder.CreateTextAtNode("Text02", "", kRewardWhite, kRewardLeftMiddle);
    // The list holds copies of the two pointers, which is enough because only the objects are
    // changed, not the members.
    for (RkWinText* pkText : {m_pkMessage, m_pkItemName}) {
        if (pkText) {
            pkText->SetFont(GetFontByIndex(kRewardTextFont));
        }
    }
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkBtnNor", "OkBtnClick", "OkBtnOver", nullptr, nullptr)) {
        if (RkWinText* pkCaption = kBuilder.CreateCaption(pkOk, "", kRewardWhite, kRewardCentred)) {
            pkCaption->SetFont(GetFontByIndex(kRewardTextFont));
            const char* pcOk = TextData::GetText(kRewardOkText);
            pkCaption->SetText(pcOk ? pcOk : "");
        }
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void AttendRewardWin::SetReward(std::uint32_t uiId, Item* pkItem) {
    const auto kRow = FindAttendReward(uiId);
    // Leaves early before touching a control, so an unknown id or a null item keeps whatever the
    // window showed before.
    if (!pkItem || !kRow) {
        return;
    }
    // Picks the row of kRewardTexts. A weekly gift gives 0 whatever its count; any other kind
    // gives 1 for 28 days and 2 otherwise, so a month reward for 20 days uses the third pair.
    const std::size_t uiLook = kRow->m_uiKind == AttendRewardRow::kWeekly ? 0
                               : kRow->m_ucCount == kWholeMonthDays       ? 1
                                                                          : 2;
    if (m_pkTitle) {
        m_pkTitle->SetText(RewardText2(kRewardTexts[uiLook][0]));
    }
    if (m_pkMessage) {
        m_pkMessage->SetText(RewardText2(kRewardTexts[uiLook][1]));
    }
    if (m_pkIcon) {
        m_pkIcon->SetItem(pkItem, false);
        m_pkIcon->SetCountShown(true);
    }
    if (m_pkItemName) {
        const ItemInfo kInfo = GetItemInfo(pkItem->GetItemId());
        // The temporary string supplies the terminating zero and lives until the end of this
        // statement, long enough for the call to read it. An item without info clears the name of
        // an earlier reward.
        m_pkItemName->SetText(kInfo ? std::string(kInfo.GetName()).c_str() : "");
    }
}

void AttendRewardWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId != CMD_OK) {
        return;
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kOkSound);
    }
    // Closing comes last, so no member is used after the manager has taken the window down.
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        pkWindows->Close(this);
    }
}

const char* AttendRewardWin::GetTitleText() const {
    return TextOrEmpty(m_pkTitle);
}

const char* AttendRewardWin::GetMessageText() const {
    return TextOrEmpty(m_pkMessage);
}

const char* AttendRewardWin::GetItemNameText() const {
    return TextOrEmpty(m_pkItemName);
}
