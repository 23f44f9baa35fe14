/*
 * Builds a yes/no dialog that belongs to one ItemUpgradeWin and works from that window's state.
 * Each time it opens, it looks at the window's material slots and at the item named in its request
 * slots, and shows an icon for each protection that is missing. The request slots must therefore
 * be filled before the dialog opens, as TryUpgrade does. Yes runs Confirm, which calls SendRequest
 * on the upgrade window, tells the player what is used up and closes; No only closes.
 */
#include "windows/items/ItemUpgradeMsgWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ItemUpgradeWin.h"

namespace {

constexpr std::uint32_t kMsgTexture = 4;
constexpr std::uint32_t kMsgYes = 0x4F5F499F;        // TextData
constexpr std::uint32_t kMsgNo = 0x45B392AC;         // TextData
constexpr std::uint32_t kMsgAsk3 = 0xA1867FCF;       // TextData3
constexpr std::uint32_t kMsgWarning3 = 0x236A4146;   // TextData3
constexpr std::uint32_t kMsgGoldTip3 = 0x2701DC06;   // TextData3
constexpr std::uint32_t kMsgBlueTip3 = 0x2200E502;   // TextData3
constexpr std::uint32_t kMsgRedTip3 = 0xD3CED007;    // TextData3
constexpr std::uint32_t kMsgUsedUp3 = 0xB95AF4F3;    // TextData3
const NiColorA kMsgWhite(1.0f, 1.0f, 1.0f, 1.0f);

const char* UpMsgText(const char* pcText) {
    return pcText ? pcText : "";
}

// The bag item of a request slot; null for "not used" or an empty cell.
Item* MsgBagItem(std::uint8_t ucSlot) {
    return ucSlot < ItemContainer::kBagSlots ? ItemContainer::Instance().GetBagItem(ucSlot) : nullptr;
}

} // namespace

ItemUpgradeMsgWin* ItemUpgradeMsgWin::New(IDirectMessenger* pkOwner, ItemUpgradeWin* pkUpgrade) {
    return NewRegisteredWindow<ItemUpgradeMsgWin>(
        [&](ItemUpgradeMsgWin& kWin) { return kWin.Create(pkOwner, pkUpgrade); });
}

bool ItemUpgradeMsgWin::Create(IDirectMessenger* pkOwner, ItemUpgradeWin* pkUpgrade) {
    // ItemUpgradeWin::Create builds this dialog before its own slots exist, so the pointer is only
    // stored here; slots are first read in OnOpen. The dialog does not own the window and never
    // deletes it.
    m_pkUpgrade = pkUpgrade;
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Panel01", "ItemUpgradeMsgWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMsgTexture);
    m_pkPanel02 = kBuilder.CreateSpr("Panel02", pkTexture);
    m_pkGoldNine = kBuilder.CreateSpr("GoldNine", pkTexture);
    m_pkBlueMile = kBuilder.CreateSpr("BlueMile", pkTexture);
    m_pkRedEye = kBuilder.CreateSpr("RedEye", pkTexture);
    const std::pair<RkWinSpr*, std::uint32_t> kTips[] = {
        {m_pkGoldNine, kMsgGoldTip3}, {m_pkBlueMile, kMsgBlueTip3}, {m_pkRedEye, kMsgRedTip3}};
    // The tooltips are fixed texts and are set once here. OnOpen later changes only which icons
    // are visible.
    for (const auto& [pkSprite, uiTip] : kTips) {
        if (pkSprite) {
            pkSprite->SetTooltipWin(GetSharedTooltipWin());
            pkSprite->SetTooltipText(UpMsgText(TextData3::GetText(uiTip)));
        }
    }
    if (RkWinBut* pkYes = kBuilder.CreateButByPrefix(CMD_YES, "Btn01", pkTexture, 3)) {
        kBuilder.CreateCaption(pkYes, UpMsgText(TextData::GetText(kMsgYes)), kMsgWhite, 5);
    }
    if (RkWinBut* pkNo = kBuilder.CreateButByPrefix(CMD_NO, "Btn02", pkTexture, 3)) {
        kBuilder.CreateCaption(pkNo, UpMsgText(TextData::GetText(kMsgNo)), kMsgWhite, 5);
    }
    if (RkWinText* pkAsk = kBuilder.CreateTextAtNode("Text01", "", kMsgWhite, 0)) {
        pkAsk->FitText(UpMsgText(TextData3::GetText(kMsgAsk3)), 0);
    }
    m_pkText02 = kBuilder.CreateTextAtNode("Text02", "", kMsgWhite, 0);
    if (m_pkText02) {
        m_pkText02->FitText(UpMsgText(TextData3::GetText(kMsgWarning3)), 0);
    }
    HideWarnings();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void ItemUpgradeMsgWin::HideWarnings() {
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkPanel02), static_cast<RkWin*>(m_pkGoldNine),
                         static_cast<RkWin*>(m_pkBlueMile), static_cast<RkWin*>(m_pkRedEye),
                         static_cast<RkWin*>(m_pkText02)}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
}

void ItemUpgradeMsgWin::OnOpen() {
    RkWinFrame::OnOpen();
    // The same dialog object is opened again for each request, so the warnings of the last opening
    // are taken down before new ones are chosen.
    HideWarnings();
    if (!m_pkUpgrade) {
        return;
    }
    auto bEmpty = [this](int i) {
        // A slot that was not created counts as empty, so its material is reported as missing.
        const ForgeSlotInvWin* pkSlot = m_pkUpgrade->GetSlot(i);
        return !pkSlot || !pkSlot->HasItem();
    };
    const Item* pkItem = MsgBagItem(m_pkUpgrade->GetRequestSlots()[0]);
    const bool bRed = bEmpty(ItemUpgradeWin::kRedSlot);
    // The level matters only for blue: without blue material, an item at level 0 gives no warning
    // and one at level 1 does. If the request names no bag item, this warning stays off, while red
    // and gold depend on their slots alone.
    const bool bBlue = bEmpty(ItemUpgradeWin::kBlueSlot) && pkItem && pkItem->GetUpgradeLevel() > 0;
    const bool bGold = bEmpty(ItemUpgradeWin::kGoldSlot);
    const std::pair<RkWinSpr*, bool> kShown[] = {{m_pkRedEye, bRed}, {m_pkBlueMile, bBlue}, {m_pkGoldNine, bGold}};
    for (const auto& [pkSprite, bOn] : kShown) {
        if (pkSprite && bOn) {
            pkSprite->Show(true);
        }
    }
    // The panel and the text are shared by the three icons, so one missing material is enough to
    // show both.
    if (bRed || bBlue || bGold) {
        if (m_pkText02) {
            m_pkText02->Show(true);
        }
        if (m_pkPanel02) {
            m_pkPanel02->Show(true);
        }
    }
}

void ItemUpgradeMsgWin::OnClose() {
    HideWarnings();
    RkWinFrame::OnClose();
}

void ItemUpgradeMsgWin::CloseSelf() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void ItemUpgradeMsgWin::Confirm() {
    if (!m_pkUpgrade) {
        CloseSelf();
        return;
    }
    // The slots are read before the request: the roulette keeps them, the result clears them.
    const std::array<std::uint8_t, 5> aucSlots = m_pkUpgrade->GetRequestSlots();
    m_pkUpgrade->SendRequest();
    // With an owner that is not a GameFrameWork this is null, and the loop below then prints
    // nothing; the dialog still closes.
    auto* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork());
    // The stone, then the red, gold and blue materials.
    for (std::size_t i : {std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{3}}) {
        // The indices follow m_aucRequest: 0 item, 1 stone, 2 red, 3 blue, 4 gold. Index 0 is left
        // out because the loop names only what is used up along with the item. A material that was
        // not placed gives null and no line.
        const Item* pkUsed = MsgBagItem(aucSlots[i]);
        if (pkUsed && pkGame) {
            pkGame->ShowSystemMessage(
                FormatChecked(UpMsgText(TextData3::GetText(kMsgUsedUp3)), {std::string(pkUsed->GetInfo().GetName())})
                    .c_str());
        }
    }
    CloseSelf();
}

void ItemUpgradeMsgWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_YES) {
        Confirm();
        return;
    }
    if (iId == CMD_NO) {
        CloseSelf();
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}
