/*
 * Offers the items of one reward as a row of icons and sends the picked one to the game. Create
 * builds all icons hidden and measures their spacing; SetReward fills and centres as many as the
 * reward has rows; Choose moves the pick between icons, and Ok sends it. m_bChosen and m_uiChosen
 * carry the pick from Choose to Ok, and the index counts only while m_bChosen is set.
 */
#include "windows/quest/CollectRwChoiceWin.h"

#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectTables.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kRwChoiceLayout = "Game\\Collect_RwChoice.nif";
constexpr std::uint32_t kRwChoiceText = 0x0C42803F;
constexpr std::uint32_t kRwChoiceOkText = 0xBAEAE224;
constexpr std::uint32_t kRwChoiceCancelText = 0xA6E6DFD7;
constexpr int kRwChoiceButtonFont = 7;

} // namespace

CollectRwChoiceInv* CollectRwChoiceInv::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<CollectRwChoiceInv>(
        [&](CollectRwChoiceInv& kIcon) { return kIcon.Create(x, y, pkParent); });
}

// The flag is stored even for an icon without an item, but the mark shows only when there is one.
void CollectRwChoiceInv::SetChosen(bool bChosen) {
    m_bChosen = bChosen;
    SetMarked(bChosen && GetItem() != nullptr);
}

void CollectRwChoiceInv::Update(float fTime) {
    if (m_bChosen) {
        // The item can change while the icon stays chosen, so the mark is worked out again on each
        // update.
        SetMarked(GetItem() != nullptr);
    }
    ItemIcon::Update(fTime);
}

CollectRwChoiceWin* CollectRwChoiceWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CollectRwChoiceWin>(pkOwner);
}

GameFrameWork* CollectRwChoiceWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// A missing icon node or icon fails the whole window: SetReward, Choose and Ok use the icon
// pointers without testing them.
bool CollectRwChoiceWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, tx = 0, ty = 0;
    if (!LoadLayout(kRwChoiceLayout, spLayout) || !CollectNodePos(spLayout, "Frame", fx, fy) ||
        !CollectNodePos(spLayout, "TextWin", tx, ty) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CollectRwChoiceWin")) {
        return false;
    }
    const CollectOrigin kAt{spLayout, fx, fy};
    CollectNodeText(kAt, "TextWin", this, 0, 5, TextData2::GetText(kRwChoiceText));
    for (std::uint32_t i = 0; i < kIcons; ++i) {
        char acNode[16];
        // Layout nodes count from 1, so icon 0 stands at Reward01 and icon 4 at Reward05.
        std::snprintf(acNode, sizeof(acNode), "Reward%02u", i + 1);
        std::int32_t x = 0, y = 0;
        if (!CollectNodePos(spLayout, acNode, x, y)) {
            return false;
        }
        m_apkIcons[i] = CollectRwChoiceInv::New(x - fx, y - fy, this);
        if (!m_apkIcons[i]) {
            return false;
        }
        m_apkIcons[i]->SetCommandId(CMD_ICON);
        // The index travels back as the data of CMD_ICON and reaches Choose from OnCommand.
        m_apkIcons[i]->SetCommandData(static_cast<std::intptr_t>(i));
        m_apkIcons[i]->Show(false);
    }
    m_iFirstX = m_apkIcons[0]->GetX();
    // Free space between two neighbours: icons at 20 and 60 with a width of 32 leave a gap of 8.
    // Both values must be read here, since SetReward moves the icons away from their layout
    // places.
    m_iGap = m_apkIcons[1]->GetX() - m_iFirstX - m_apkIcons[0]->GetWidth();
    m_pkOk = CollectButton(kAt, "OkBtnNor", "OkBtnClick", "OkBtnOver", "OkBtnDisable", this, CMD_OK);
    CollectTextOn(m_pkOk, kRwChoiceButtonFont, 5, TextData2::GetText(kRwChoiceOkText));
    RkWinBut* pkCancel = CollectButton(kAt, "CancelBtnNor", "CancelBtnClick", "CancelBtnOver", nullptr, this,
                                       CMD_CANCEL);
    CollectTextOn(pkCancel, kRwChoiceButtonFont, 5, TextData2::GetText(kRwChoiceCancelText));
    CenterOnScreen(this);
    return true;
}

void CollectRwChoiceWin::SetReward(std::uint32_t uiRewardId, bool bOkEnabled) {
    m_uiRewardId = uiRewardId;
    if (m_pkOk) {
        m_pkOk->Enable(bOkEnabled);
    }
    // A refill asks for a new choice.
    m_bChosen = false;
    // Every icon is emptied and hidden first, so a reward with fewer items leaves none of the
    // previous reward's behind.
    for (CollectRwChoiceInv* pkIcon : m_apkIcons) {
        pkIcon->SetItem(nullptr, false);
        pkIcon->SetChosen(false);
        pkIcon->SetMarked(false);
        pkIcon->Show(false);
    }
    const std::uint32_t uiRows = std::min(CountCollectRewardRows(uiRewardId), kIcons);
    const std::int32_t iStep = m_apkIcons[0]->GetWidth() + m_iGap;
    for (std::uint32_t i = 0; i < uiRows; ++i) {
        const DataRow kRow = FindCollectRewardRow(uiRewardId, i);
        const ItemInfo kInfo =
            GetItemInfoByName(kRow.Text(CollectRewardRow::kItemAt, CollectRewardRow::kItemSize));
        // A name without item info, or an item that cannot be created, skips its row. That icon
        // stays hidden and the others keep their places, so icon i still stands for row i.
        Item* pkItem = kInfo ? ItemFactory::CreateById(kInfo.GetId()) : nullptr;
        if (!pkItem) {
            continue;
        }
        CollectRwChoiceInv* pkIcon = m_apkIcons[i];
        pkIcon->SetItem(pkItem, false);
        if (RkWinText* pkCount = pkIcon->GetCountText()) {
            pkCount->SetTextFormat("%u", static_cast<unsigned>(kRow.U16(CollectRewardRow::kCountAt)));
            pkCount->Show(true);
        }
        // The row shifts right by half the room of the unused icons. With a step of 40 and 2 rows
        // the shift is 3 * 40 / 2 = 60, so the icons stand at m_iFirstX + 60 and + 100; with 5
        // rows it is 0.
        pkIcon->SetPos(m_iFirstX + static_cast<std::int32_t>(kIcons - uiRows) * iStep / 2 +
                           static_cast<std::int32_t>(i) * iStep,
                       pkIcon->GetY());
        pkIcon->Show(true);
    }
}

void CollectRwChoiceWin::Choose(std::uint32_t uiIndex) {
    if (uiIndex >= kIcons) {
        m_bChosen = false;
        return;
    }
    // The old icon is cleared before the new one is set, so choosing the same icon twice leaves it
    // chosen.
    m_apkIcons[m_uiChosen]->SetChosen(false);
    m_apkIcons[uiIndex]->SetChosen(true);
    // Picking an icon without an item counts as no pick, and Ok then keeps waiting.
    m_bChosen = m_apkIcons[uiIndex]->GetItem() != nullptr;
    m_uiChosen = uiIndex;
}

// The claim names the item by its id, not by its place in the row. The reward id goes out as 16
// bits, the width it has in the reward table. Closing is posted as an event once a pick exists,
// even if no game framework was there to send to.
void CollectRwChoiceWin::Ok() {
    // Without a pick for this reward the window waits for one.
    if (!m_bChosen || m_uiChosen >= kIcons) {
        return;
    }
    if (GameFrameWork* pkGame = Game()) {
        if (Item* pkItem = m_apkIcons[m_uiChosen]->GetItem()) {
            pkGame->SendCollectRewardReq(static_cast<std::uint16_t>(m_uiRewardId), pkItem->GetItemId());
        }
    }
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void CollectRwChoiceWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        Ok();
        return;
    case CMD_CANCEL:
        // Forgetting the pick keeps a later OK from sending it.
        m_bChosen = false;
        m_uiChosen = 0;
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case CMD_ICON:
        Choose(static_cast<std::uint32_t>(data));
        return;
    default:
        return;
    }
}
