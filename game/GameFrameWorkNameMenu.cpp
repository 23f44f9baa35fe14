// The context menus the game screen opens itself: a character's name (what may be done
// with that character: whisper, party, expedition, follow, ride along, block), the screen
// sizes of the graphic options; and picking up an item lying on the ground.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "app/DisplayModeQuery.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/Party.h"
#include "game/QuestWinViews.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <cstring>
#include <memory>

namespace {

// The entries whose label is the name or the menu text table's carry the name; the
// others are the shared tagged entries.
bool NameMenuNamedTag(std::int32_t iTag) {
    return iTag == 0 || iTag == 6 || iTag == 7 || iTag == 1005 || iTag == 1014;
}

// The class value of the items that count against the bag's slots.
constexpr std::uint32_t kBagItemClass = 1;
// The tool kind of revival items, which are picked up without a question.
constexpr std::uint8_t kReviveToolKind = 3;

// An item whose kind carries item rights binds to whoever takes it, so the player is
// asked first; an item on the ground belongs to nobody yet. Revival items never ask.
bool LootNeedsConfirmation(const ItemInfo& kRow) {
    return kRow && ItemAuthority::Instance().GetAuthorityValue(kRow.GetAuthorityKind()) != 0 &&
           kRow.GetToolKind() != kReviveToolKind;
}

PopupMenuWin* NameMenuPopup(RkWin* pkWin) {
    return pkWin && IsKindOf(&PopupMenuWin::ms_RTTI, pkWin) ? static_cast<PopupMenuWin*>(pkWin) : nullptr;
}

// Opens a filled menu at the mouse, or clears and closes one left without entries.
void OpenPopupAtMouse(PopupMenuWin& kMenu, bool bFilled) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!bFilled) {
        kMenu.RemoveAllItems();
        if (pkMgr) {
            pkMgr->Close(&kMenu);
        }
        return;
    }
    kMenu.AddItem(GetMenuCloseItem());
    kMenu.FitToItems(0);
    kMenu.SetX(RkWin::ms_iMouseX);
    kMenu.SetY(RkWin::ms_iMouseY);
    if (pkMgr) {
        pkMgr->OpenPopup(nullptr, &kMenu);
    }
}

} // namespace

bool GameFrameWork::OffersRide(const Char& kNamed, const Char& kMain) {
    // A summoned mount takes passengers while one of its seats is free; the main character
    // can only take one while it is on foot.
    const Char* vehicle = kNamed.GetVehicle();
    if (!vehicle || !vehicle->IsMover() || kMain.IsRiding()) {
        return false;
    }
    return static_cast<const Mover*>(vehicle)->HasFreeSeat();
}

NameMenuFacts GameFrameWork::GatherNameMenuFacts(const char* pcName) const {
    NameMenuFacts facts;
    const MainChar* main = g_pkMainChar;
    const char* name = pcName ? pcName : "";
    facts.m_bTransformed = main && main->IsMetamorphosed();
    facts.m_bOwn = main && std::strncmp(main->GetName(), name, 20) == 0;
    const CharacterManager* characters = CharacterManager::GetInstance();
    const Char* known = characters && *name ? characters->FindPlayerByNameText(name) : nullptr;
    facts.m_bKnown = known != nullptr;
    if (known && main) {
        facts.m_fDistance = main->DistanceTo(known);
        facts.m_bRideOffered = OffersRide(*known, *main);
    }
    if (const Party* party = Party::GetInstance()) {
        facts.m_bPartyExists = party->GetMemberCount() > 0;
        facts.m_bPartyMaster = party->IsMainCharMaster();
        if (const Party::Member* member = party->FindMember(MakeCharName(name))) {
            facts.m_bPartyMember = true;
            facts.m_bPartyMemberOnline = member->m_ucOnline == 1;
        }
    }
    // On a kingdom-quest map (kind 1), the quest the list window calls current decides.
    const IKingdomQuestPlayersView* pkQuests =
        GetView<IKingdomQuestPlayersView>(GameWinSlot::KingdomQuestWin);
    facts.m_bVoteAllowed = m_uiFieldRule == 1 && pkQuests && pkQuests->CurrentQuestAllowsVote();
    if (const auto& fill = GetGameServices().m_kFillNameMenuFacts) {
        fill(name, facts);
    }
    return facts;
}

void GameFrameWork::OpenNameMenu(const char* pcName) {
    OpenNameMenuOfKind(pcName, NameMenuKind::Full);
}

void GameFrameWork::OpenShortNameMenu(const char* pcName) {
    OpenNameMenuOfKind(pcName, NameMenuKind::Short);
}

void GameFrameWork::OpenPartyNameMenu(const char* pcName) {
    OpenNameMenuOfKind(pcName, NameMenuKind::Party);
}

void GameFrameWork::OpenNameMenuOfKind(const char* pcName, NameMenuKind eKind) {
    PopupMenuWin* menu = NameMenuPopup(GetWin(GameWinSlot::PopupMenuWin));
    if (menu) {
        menu->RemoveAllItems();
    }
    m_acNameMenuName.fill('\0');
    if (pcName) {
        std::strncpy(m_acNameMenuName.data(), pcName, m_acNameMenuName.size() - 1);
    }
    m_kNameMenuTags = BuildNameMenuTags(GatherNameMenuFacts(m_acNameMenuName.data()), eKind);
    if (!menu) {
        return;
    }
    const auto owner = reinterpret_cast<std::intptr_t>(m_acNameMenuName.data());
    for (const std::int32_t tag : m_kNameMenuTags) {
        menu->AddItem(NameMenuNamedTag(tag) ? GetNameMenuItem(tag, m_acNameMenuName.data())
                                            : GetTaggedMenuItem(tag, owner));
    }
    OpenPopupAtMouse(*menu, !m_kNameMenuTags.empty());
}

void GameFrameWork::OpenDisplayModeMenu() {
    PopupMenuWin* menu = NameMenuPopup(GetWin(GameWinSlot::PopupMenuWin));
    if (!menu) {
        return;
    }
    const std::unique_ptr<DisplayModeQuery> query = MakeRendererDisplayModeQuery();
    std::uint32_t desktopWidth = 0;
    std::uint32_t desktopHeight = 0;
    const std::vector<PopupDisplayMode> modes =
        QueryResolutionModes(query.get(), desktopWidth, desktopHeight);
    FillResolutionMenu(menu, modes, GetSystemOptions().m_ucFullScreen != 0, desktopWidth,
                       desktopHeight, false);
    menu->SetX(RkWin::ms_iMouseX);
    menu->SetY(RkWin::ms_iMouseY);
    if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
        manager->OpenPopup(nullptr, menu);
    }
}

// ---- picking up -----------------------------------------------------------------------------

void GameFrameWork::PickUpItem(std::uint16_t usItemId, std::uint16_t usHandle) {
    MainChar* main = g_pkMainChar;
    if (main && main->GetQueuedCount() > 0) {
        ShowSystemMessage(TextData2::GetText(kPickUpBusyText));
        return;
    }
    if (usHandle == 0xFFFF) {
        return;
    }
    const ItemInfo row = GetItemInfo(usItemId);
    if (usItemId != kPickUpAnyItem) {
        if (!row) {
            return;
        }
        const ItemContainer& bag = ItemContainer::Instance();
        if ((row.GetItemClass() == kBagItemClass && bag.CountBagItems() >= kBagSlotCount) ||
            !bag.HasRoomFor(usItemId)) {
            ShowSystemMessage(TextData::GetText(kPickUpNoRoomText));
            return;
        }
    }
    if (LootNeedsConfirmation(row)) {
        if (const auto& confirm = GetGameServices().m_kConfirmLoot; confirm && confirm(usItemId, usHandle)) {
            return;
        }
    }
    SendItem9(usHandle);
}

void GameFrameWork::SendItem9(std::uint16_t usHandle) {
    // One pick-up at a time: 12/10 or 12/27 ends the pending one.
    ItemContainer& kBag = ItemContainer::Instance();
    if (kBag.IsItemUsePending()) {
        return;
    }
    kBag.MarkItemUsePending();
    std::uint8_t body[2];
    body[0] = static_cast<std::uint8_t>(usHandle & 0xFF);
    body[1] = static_cast<std::uint8_t>(usHandle >> 8);
    SendZoneMessage(12, 9, body, sizeof(body));
}
