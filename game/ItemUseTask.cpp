/*
 * Carries out the use of one bag item, from the player's request to the server's reply. OnStart
 * reads the item's rows and either refuses with a text, opens a yes/no box, hands the item to
 * another window or the main character, or sends the use request at once. A box answer comes back
 * through OnMessage and a yes goes on in AnswerYes, while a sent request waits for OnPacket.
 * Update runs beside that wait and breaks a skill cast when the player walks. Selections of a
 * second item go on after the task is done, so their state lives in static flags and in the
 * framework's inventory mode, and both must be cleared together.
 */
#include "game/ItemUseTask.h"

#include "actors/AbStateInfectee.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/SkillCooldown.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "effects/SoundMgr.h"
#include "game/ActServices.h"
#include "app/NetMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/ItemServices.h"
#include "game/ItemWinViews.h"
#include "ui/MsgBox.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::int32_t kYesNoBox = 2;
constexpr std::uint32_t kRideStateKind = 75;
constexpr std::uint32_t kSkillCastTime = 203; // ActiveSkill row: cast time in ms
// Second byte of the 12/21 body, the same for every item sent by SendUse.
constexpr std::uint8_t kUseTarget = 9;
// Riding rows: a value other than 0 at 130 when the mount takes no feed; the feed item's
// info name at 132 ("-" for none).
constexpr std::size_t kRidingNoFeed = 130;
// The two-byte no-feed value fills 130 and 131, so the feed name starts right behind it and runs
// through byte 163.
constexpr std::size_t kRidingFeed = 132;
constexpr std::size_t kRidingFeedSize = 32;
constexpr std::uint32_t kUseClassEquipment = 1;
constexpr std::uint32_t kUseClassRepairKit = 2;
constexpr char kRepairKitSound[] = "SFX_EndureKit";

// The player's role in the mini house it stands in (2 the owner, who may repair).
int MiniHouseRole() {
    return FieldScene::Instance().GetMiniHouse().GetRole();
}

// The display name cut before its first "(".
std::string CutName(std::string_view kName) {
    // With "Hat(7 Days)" the bracket is at 3 and the result is "Hat", the same as for "Hat(30
    // Days)". A space in front of the bracket stays in the result, and a name without a bracket
    // comes back whole.
    const std::size_t uiAt = kName.find('(');
    return std::string(uiAt == std::string_view::npos ? kName : kName.substr(0, uiAt));
}

// Whether one of the worn items (the thirty equipment cells) has the cut display name.
bool IsWornName(std::string_view kCut) {
    // The worn names are cut here, but the argument is compared as it comes, so the caller has to
    // pass a name that already went through CutName. Empty cells are skipped.
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t uiCell = 0; uiCell < ItemContainer::kEquipSlots; ++uiCell) {
        if (const Item* pkWorn = kItems.GetEquipItem(uiCell);
            pkWorn && CutName(pkWorn->GetInfo().GetName()) == kCut) {
            return true;
        }
    }
    return false;
}

bool IsSelectionName(std::string_view kName) {
    // OnStart asks before using these, and AnswerYes keeps them out of its plain request even when
    // their confirm flag is 0. A name added here therefore needs its own branch in AnswerYes, or
    // it falls through to the use-class tests there.
    return kName == "EnchantSocketAdd" || kName == "EnchantSocketReload" ||
           kName == "RandomOption_Recover";
}

} // namespace

GameFrameWork* ItemUseTask::ms_pkGame = nullptr;

GameFrameWork* ItemUseTask::Game() {
    // Looked up on each call and possibly null, which is why the callers test the result before
    // using it.
    return ms_pkGame ? ms_pkGame : GameFrameWork::Find();
}

// Static because a selection goes on after the task that started it has finished. Each flag blocks
// a second start of its own selection until it is cleared.
bool ItemUseTask::ms_bRepairSelecting = false;
bool ItemUseTask::ms_bItemSelecting = false;
bool ItemUseTask::ms_bOptionSelecting = false;

ItemUseTask::ItemUseTask() = default;

ItemUseTask::~ItemUseTask() = default;

std::int32_t ItemUseTask::GetInventoryState() {
    return GameFrameWork::GetInventoryMode();
}

void ItemUseTask::SetInventoryState(std::int32_t iState) {
    GameFrameWork::SetInventoryMode(iState);
}

void ItemUseTask::ResetInventoryState() {
    // Mode and flags go together: with the mode idle but a flag still set, the matching Start
    // method would turn down every later try.
    SetInventoryState(INV_IDLE);
    ms_bRepairSelecting = false;
    ms_bItemSelecting = false;
    ms_bOptionSelecting = false;
}

Item* ItemUseTask::SlotItem() const {
    // The lower bound has to be tested before the cast, since the initial slot -1 would turn into
    // 4294967295 as an unsigned index. Out of range gives null, just as callers must expect for a
    // cell without an item.
    return m_iSlot >= 0 && m_iSlot < static_cast<std::int32_t>(ItemContainer::kBagSlots)
               ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(m_iSlot))
               : nullptr;
}

void ItemUseTask::Refuse(const std::string& kText) {
    // The message carries only a pointer to the characters, so the text is kept in the member and
    // not in a temporary. The task is finished afterwards, so a caller has nothing more to do than
    // return.
    m_kLastText = kText;
    Send(kTextMessage, const_cast<char*>(m_kLastText.c_str()), ROUTE_UP);
    SetState(STATE_DONE);
}

void ItemUseTask::AskBox(const std::string& kText) {
    m_kBoxText = kText;
    // The text goes in as an argument of "%s" because it holds an item or player name, and a
    // percent sign in it must not be read as a format.
    if (MsgBox* pkBox = ShowMsgBox(kYesNoBox, "%s", {kText.c_str()})) {
        // Makes this task the receiver of the answer, which OnMessage takes as kBoxAnswerMessage.
        pkBox->SetParentTarget(this);
    }
}

void ItemUseTask::PostFrameworkMessage(std::int32_t iKind) {
    // A window message to the game screen with the slot: queued as a framework message the
    // same number would be a quick-slot key (44-91) and use a quick slot instead.
    if (GameFrameWork* pkGame = Game()) {
        // The message gets the address of this local, so a receiver has to copy the slot before it
        // returns and must not keep the pointer.
        std::int32_t iSlot = m_iSlot;
        pkGame->OnMessage(static_cast<std::uint32_t>(iKind), &iSlot, nullptr);
    }
}

void ItemUseTask::SendUse() {
    const std::uint8_t body[2] = {static_cast<std::uint8_t>(m_iSlot), kUseTarget};
    NetMgr::Instance().SendToZone(12, 21, body, sizeof(body));
    // Cleared for the new request, so that the next 12/26 counts as its first one and Update
    // watches for walking again.
    m_bCastFinished = false;
}

void ItemUseTask::SendNameItemUse(std::int32_t iSlot) {
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(iSlot);
    NetMgr::Instance().SendToZone(45, 16, &ucSlot, 1);
}

void ItemUseTask::OnStart() {
    // The order of the tests below decides the outcome, as a later one may replace the use kind
    // chosen earlier. Each early return leaves the task either finished or waiting for a box; only
    // running through to the end sends the request.
    m_iUseKind = USE_NONE;
    // 0xFFFF means no skill; OnPacket tests for it before it starts a cooldown.
    m_usSkill = 0xFFFF;
    m_kBoxText.clear();
    m_kLastText.clear();
    GameFrameWork* pkGame = Game();
    Item* pkItem = SlotItem();
    // While an item-on-item use is open, a further use ends here without any text.
    if (!pkGame || !pkGame->GetWin(GameWinSlot::InventoryWin) || GetInventoryState() == INV_ITEM_ON_ITEM ||
        !pkItem) {
        SetState(STATE_DONE);
        return;
    }
    const ItemServices& kServices = GetItemServices();
    // The trade messages keep the framework's trading flag; the hook may say so too.
    if (pkGame->GetTradeSlots().m_bTrading || (kServices.m_kIsTradeOpen && kServices.m_kIsTradeOpen())) {
        Refuse(TextData::GetText(kTradeOpenText));
        return;
    }
    const ItemInfo& kRow = pkItem->GetInfo();
    const std::string kName(kRow.GetName());
    const std::string_view kInfoName = kRow.GetIndexName();
    // The owner's repair kit shows its slot in the repair window at once; the dimmed
    // inventory shows that the kit is in hand.
    if (kRow.GetUseClass() == kUseClassRepairKit && MiniHouseRole() == MiniHouseRoom::kRoleOwner &&
        pkGame->GetWin(GameWinSlot::MHRepairObjWin)) {
        // There is no return after this, so the kit still passes the tests below. If a box follows
        // and the player says no, OnMessage sets the slot back to 0 and undims the inventory.
        pkGame->ShowRepairKitSlot(m_iSlot);
        if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
            pkInventory->DimAllSlots();
        }
    }
    if (IsSelectionName(kInfoName)) {
        // The selection itself starts in AnswerYes, once the player has agreed.
        m_iUseKind = USE_CONFIRM;
        AskBox(FormatChecked(TextData::GetText(kConfirmText), {kName.c_str()}));
        return;
    }
    if (kRow.GetUseClass() == kUseClassEquipment) {
        // A count below the maximum, say 7 of 10, goes straight to the repair selection. At 10 of
        // 10 the player is asked first, and a yes leads to the same selection through AnswerYes.
        if (pkItem->GetCount() != pkItem->GetMaxStack()) {
            StartRepairSelection(m_iSlot); // worn equipment
            // The task can end at once because the selection is held by the inventory mode and the
            // static flag, not by this task.
            SetState(STATE_DONE);
            return;
        }
        m_iUseKind = USE_CONFIRM;
        AskBox(FormatChecked(TextData::GetText(kConfirmText), {kName.c_str()}));
        return;
    }
    // The mystery vault's key opens the vault only with the LP it asks; using it answers
    // the vault, whose window goes.
    if (std::uint16_t usVaultKey = 0;
        ItemContainer::Instance().FindMysteryVaultItem(&usVaultKey) &&
        ItemLocation::GetKind(usVaultKey) == ItemLocation::kBag &&
        ItemLocation::GetSlot(usVaultKey) == static_cast<std::uint16_t>(m_iSlot)) {
        const std::uint32_t uiNeed = kRow.GetLpRequirement();
        // With a need of 100, an LP of 99 is refused and 100 passes. The vault window is closed
        // and the answer sent only after this test, and the key then goes on through the rest of
        // the method like other items.
        if (AccountCharData::Instance().GetLP() < uiNeed) {
            Refuse(FormatChecked(TextData2::GetText(kVaultLpText), {uiNeed}));
            return;
        }
        pkGame->CloseSlot(GameWinSlot::MysteryVaultWin);
        pkGame->SendMysteryVaultAnswer();
    }
    const std::string_view kSkillName = kRow.GetUseSkillName();
    const ActSkillInfoTab* pkSkills = ActSkillInfoTab::GetInstance();
    // A missing table, an empty name or "-" gives an empty row, which tests false below and makes
    // the use a plain one.
    const ActiveSkillInfo kSkill =
        pkSkills && !kSkillName.empty() && kSkillName != "-" ? pkSkills->FindByName(kSkillName)
                                                               : ActiveSkillInfo();
    if (kSkill) {
        m_usSkill = kSkill.GetId();
        // These two skills may be used again while their cooldown still runs; the others are
        // stopped here.
        if (kSkillName != "UseSilverWings" && kSkillName != "UseRide" && !IsSkillCooldownOver(m_usSkill)) {
            Refuse(TextData::GetText(kCooldownText));
            return;
        }
        MainChar* pkMain = g_pkMainChar;
        // The metamorphosis test is reached only on foot. A riding player is refused just for
        // "UseRide", and only when the first state is of kind kRideStateKind; other skill items go
        // on.
        if (pkMain && pkMain->IsRiding()) {
            if (kSkillName == "UseRide" && pkMain->FirstAbStateIs(kRideStateKind)) {
                Refuse(TextData2::GetText(kRideText));
                return;
            }
        } else if (pkMain && pkMain->IsMetamorphosed()) {
            Refuse(TextData::GetText(kBusyText));
            return;
        }
        const std::uint32_t uiCast = kSkill.U32(kSkillCastTime);
        if (pkItem->GetItemClass() == 35) {
            // The skill path takes the item over: the move-mode machine sends 12/78.
            if (pkGame->GetSkillCastState() == 0 && pkMain) {
                // Skill and slot are stored before the interaction is requested, so both are in
                // place when it begins. If a cast state other than 0 is set, the use simply ends
                // with nothing handed over.
                pkMain->SetPendingSkill(m_usSkill);
                pkMain->SetItemSkill(true, static_cast<std::uint8_t>(m_iSlot));
                pkMain->RequestInteraction(4);
            }
            SetState(STATE_DONE);
            return;
        }
        // A cast time of 0 needs no bar, while 1500 opens one that runs for 1.5 seconds. The
        // distinction matters later too: only a cast can be broken by walking or by the cancel
        // message.
        if (uiCast == 0) {
            m_iUseKind = USE_INSTANT_SKILL;
        } else {
            m_iUseKind = USE_CAST_SKILL;
            // Made on the first cast and kept in the member, so later casts open the same window
            // again.
            if (!m_spCastBar) {
                m_spCastBar = MakeTaskWindow(GameWinClass::CastingProgressWin, this, 1);
            }
            OpenGameWin(m_spCastBar);
            if (m_spCastBar) {
                m_spCastBar->Show(false);
            }
            if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spCastBar)) {
                pkBar->StartBar(uiCast);
            }
        }
    } else {
        m_iUseKind = USE_PLAIN;
    }
    // An item whose kind binds on use asks first while it is still unbound.
    if (ItemAuthority::Instance().GetAuthorityValue(kRow.GetAuthorityKind()) != 0 &&
        Item::GetBelongState(pkItem) == 0) {
        m_iUseKind = USE_BIND_CONFIRM;
        AskBox(FormatChecked(TextData2::GetText(kBindText), {CutName(kName).c_str()}));
        return;
    }
    const std::string_view kViewName = pkItem->GetViewInfo().GetIndexName();
    // While the skill path holds an item use of its own (the pending item flag), the
    // confirmations below do not apply.
    if (kRow.GetUseKind() == 4 && pkItem->GetItemClass() != 24 &&
        !(g_pkMainChar && g_pkMainChar->HasItemSkill())) {
        m_iUseKind = USE_CONFIRM;
        if (kViewName == "Roar") {
            // The LP is tested before the window is asked for, so a player with too little sees
            // the refusal instead. Having just enough passes.
            if (AccountCharData::Instance().GetLP() < kRow.GetLpRequirement()) {
                Refuse(TextData::GetText(kRoarLpText));
            } else {
                PostFrameworkMessage(kRoarMessage);
                SetState(STATE_DONE);
            }
            return;
        }
        if (kViewName == "ProdReload01") {
            PostFrameworkMessage(kProdReloadMessage);
            SetState(STATE_DONE);
            return;
        }
        // With the flag set, the question shows the full name and the worn-name test is left out.
        // Without it, the cut name is used both for the comparison and in the text.
        if (kRow.GetConfirmFlag()) {
            AskBox(FormatChecked(TextData::GetText(kConfirmText), {kName.c_str()}));
            return;
        }
        // An item named like one the player wears asks with its own text.
        const std::string kCut = CutName(kName);
        AskBox(FormatChecked(TextData::GetText(IsWornName(kCut) ? kWornNameText : kConfirmText),
                             {kCut.c_str()}));
        return;
    }
    if (kRow.GetUseKind() == 0 && pkItem->GetItemClass() == 13) {
        m_iUseKind = USE_PLAIN;
        // The game screen takes over with the slot, so no use request is sent from here and the
        // task ends.
        PostFrameworkMessage(kItemSlotMessage);
        SetState(STATE_DONE);
        return;
    }
    // The ring is offered to the player in the target; without one nothing is asked.
    if (kRow.GetUseKind() == 0 && kViewName == "ProposeRing") {
        m_iUseKind = USE_PLAIN;
        const Char* pkTarget = g_pkMainChar ? g_pkMainChar->GetTarget() : nullptr;
        if (pkTarget && pkTarget != g_pkMainChar && !pkTarget->IsNpc() && !pkTarget->IsMob()) {
            AskBox(FormatChecked(TextData::GetText(kProposeText), {pkTarget->GetName()}));
        } else {
            SetState(STATE_DONE);
        }
        return;
    }
    // Feed for the ride pet under the player: only what its riding row eats. A ride
    // without a row counts as one that takes no feed.
    if (const MainChar* pkMain = g_pkMainChar;
        pkItem->GetItemClass() == 22 && pkMain && pkMain->GetRideModel()) {
        const RidePetTable* pkRides = RidePetTable::GetInstance();
        const DataRow kRide = pkRides ? pkRides->GetRowById(static_cast<std::uint16_t>(
                                            pkMain->GetShape().GetRideId()))
                                      : DataRow();
        // A row too short for the 32-byte field must not be read, so it is treated like one that
        // names "-".
        const std::string_view kFeed =
            kRide.Has(kRidingFeed, kRidingFeedSize) ? kRide.Text(kRidingFeed, kRidingFeedSize) : "-";
        if (!kRide.Has(kRidingNoFeed, 2) || kRide.U16(kRidingNoFeed) != 0 || kFeed == "-") {
            Refuse(TextData::GetText(kNoFoodText));
            return;
        }
        // The names must match exactly, and the comparison uses the item's info name, not its
        // display name or view name.
        if (kFeed != kInfoName) {
            Refuse(TextData::GetText(kWrongFoodText));
            return;
        }
    }
    // Reached by whatever needed no question or window. The task keeps running until 12/22 arrives
    // or, for a cast, until it is broken.
    SendUse();
}

void ItemUseTask::Update(float) {
    // After 12/26 the cast counts as finished and walking no longer breaks it, even though the
    // task may still be waiting for 12/22.
    if (GetState() != STATE_RUNNING || m_iUseKind != USE_CAST_SKILL || m_bCastFinished) {
        return;
    }
    if (g_pkMainChar && g_pkMainChar->IsMoving()) {
        // Walking breaks the cast.
        if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spCastBar)) {
            pkBar->ClearTimer();
        }
        // The empty 12/25 tells the server that the cast was broken off; the cancel message in
        // OnMessage sends the same one.
        NetMgr::Instance().SendToZone(12, 25, nullptr, 0);
        SetState(STATE_DONE);
    }
}

bool ItemUseTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t,
                           const void*) {
    // The result says whether the packet was taken, and only 12/22 and 12/26 are.
    if (iDepartment != 12) {
        return false;
    }
    if (iCommand == 22) {
        // Ends the task whatever its use kind, without looking at the payload.
        SetState(STATE_DONE);
        return true;
    }
    if (iCommand == 26) {
        // A repeated 12/26 is still taken but does nothing, so it cannot start the cooldown or
        // finish the bar a second time.
        if (!m_bCastFinished) {
            m_bCastFinished = true;
            // A plain use sets no skill and starts no cooldown here. The cooldown counts from the
            // arrival of this packet, not from the start of the cast.
            if ((m_iUseKind == USE_INSTANT_SKILL || m_iUseKind == USE_CAST_SKILL) && m_usSkill != 0xFFFF) {
                StartSkillCooldown(m_usSkill, g_fAppTime, 0.0f, 0.0f);
            }
            if (m_iUseKind == USE_CAST_SKILL) {
                if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spCastBar)) {
                    pkBar->Finish();
                }
            }
        }
        return true;
    }
    return false;
}

void ItemUseTask::AnswerYes(Item* pkItem) {
    // The branches are tried from top to bottom and the first match wins, so their order is part
    // of the rules. Most of them end at the common SetState below; SendUse and the refusal of a
    // repair kit return on their own.
    const ItemInfo& kRow = pkItem->GetInfo();
    const std::string_view kViewName = pkItem->GetViewInfo().GetIndexName();
    const std::string_view kInfoName = kRow.GetIndexName();
    GameFrameWork* pkGame = Game();
    if (kViewName == "GuildName" || kViewName == "GuildTendency") {
        OpenGuildDialog(kViewName);
    } else if (kRow.GetConfirmFlag() == 0 && !IsSelectionName(kInfoName) &&
               kRow.GetUseClass() != kUseClassEquipment) {
        if (pkGame) {
            // This comes before the tests by name and use class, so an item with confirm flag 0
            // never gets to the roar, wing or repair kit branches. Unlike after SendUse, the task
            // does not wait for 12/22 here.
            pkGame->SendItemUseReq(static_cast<std::uint8_t>(m_iSlot));
        }
        m_bCastFinished = false;
    } else if (!pkItem->GetViewInfo()) {
        // nothing more
    } else if (kRow.GetUseClass() == 4 || kRow.GetUseClass() == 5) {
        SendNameItemUse(m_iSlot);
    } else if (kViewName == "Roar") {
        PostFrameworkMessage(kRoarMessage);
    } else if (kViewName == "GoddessWing") {
        PostFrameworkMessage(kItemSlotMessage);
    } else if (kViewName == "EnchantSocketAdd") {
        StartItemSelection(m_iSlot, ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(m_iSlot)));
    } else if (kInfoName == "EnchantSocketReload") {
        // The gem removal window takes the item the reload works on.
        std::uint16_t usLocation = 0;
        // The item is searched for in the container and not taken from m_iSlot, since the gem
        // window works with a location. If it or the window is missing, the task ends with nothing
        // opened.
        if (pkGame && ItemContainer::Instance().FindEnchantSocketReloadItem(&usLocation) &&
            pkGame->GetWin(GameWinSlot::EnchantGemDeleteWin)) {
            pkGame->OpenSlot(GameWinSlot::InventoryWin);
            if (auto* pkGems = pkGame->GetView<IEnchantGemView>(GameWinSlot::EnchantGemDeleteWin)) {
                // Set before the gem window is opened, so the window already has its item when it
                // comes up.
                pkGems->SetTargetItem(usLocation, nullptr);
            }
            pkGame->OpenSlot(GameWinSlot::EnchantGemDeleteWin);
        }
    } else if (kInfoName == "RandomOption_Recover") {
        StartOptionRecoverySelection(m_iSlot, ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(m_iSlot)));
    } else if (kRow.GetUseClass() == kUseClassEquipment) {
        StartRepairSelection(m_iSlot);
    } else if (StartItemOnItemUse(m_iSlot)) {
        // the option-recovery window takes the item
    } else if (kRow.GetUseClass() != kUseClassRepairKit) {
        // Also reached by use class 6 when the option window is missing, because
        // StartItemOnItemUse then returns false.
        SendUse();
        return; // waits for 12/22
    } else if (!UseRepairKit()) {
        Refuse(TextData2::GetText(kRepairKitText));
        return;
    }
    SetState(STATE_DONE);
}

bool ItemUseTask::UseRepairKit() {
    // Tested before anything is changed, so a false result leaves the room, the sound and the
    // windows as they were.
    if (MiniHouseRole() != MiniHouseRoom::kRoleOwner) {
        return false;
    }
    // The room's edit mode (not its placing mode): the owner now picks the piece to repair.
    FieldScene::Instance().SetMiniHouseEditMode(MiniHouseRoom::kRepairMouseMode);
    const NiPoint3* pkAt = g_pkMainChar ? g_pkMainChar->GetNodePosition() : nullptr;
    if (SoundMgr* pkSounds = SoundMgr::GetInstance(); pkSounds && pkAt) {
        pkSounds->PlaySoundAt(kRepairKitSound, *pkAt);
    }
    GameFrameWork* pkGame = Game();
    // The windows are optional: without them the room is still in repair mode, so the method
    // reports success all the same.
    if (pkGame && pkGame->GetWin(GameWinSlot::MHRepairObjWin) && pkGame->GetWin(GameWinSlot::InventoryWin)) {
        pkGame->ShowRepairKitSlot(m_iSlot);
        if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
            pkInventory->DimAllSlots();
        }
    }
    return true;
}

void ItemUseTask::OpenGuildDialog(std::string_view kViewName) {
    const ItemServices& kServices = GetItemServices();
    // Copied because the dialog answers later, when the task is already done and may hold another
    // slot. The callbacks capture only this value and call static methods, so they do not touch
    // the task.
    const std::int32_t iSlot = m_iSlot;
    if (kViewName == "GuildName") {
        if (kServices.m_kOpenGuildNameWin) {
            kServices.m_kOpenGuildNameWin(TextData2::GetText(kGuildNameTitle), TextData2::GetText(kGuildNameMessage),
                                          [iSlot](const std::string& kName) { SendGuildName(kName, iSlot); });
        }
        return;
    }
    if (kServices.m_kOpenGuildTendencyWin) {
        const char* apcLines[3] = {TextData2::GetText(kTendencyLines[0]), TextData2::GetText(kTendencyLines[1]),
                                   TextData2::GetText(kTendencyLines[2])};
        kServices.m_kOpenGuildTendencyWin(TextData2::GetText(kTendencyTitle), apcLines,
                                          [iSlot](std::int32_t iChoice) { SendGuildTendency(iChoice, iSlot); });
    }
}

void ItemUseTask::SendGuildName(const std::string& kName, std::int32_t iSlot) {
    // The limit counts bytes, not letters: 16 fit and 17 are refused, so a name in a multi-byte
    // encoding reaches it sooner. The test must stay ahead of the copy below, which has no bound
    // of its own.
    if (kName.size() > kGuildNameBytes) {
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowSystemMessage(TextData::GetText(kGuildNameLongText));
        }
        return;
    }
    // Dropped without a text, unlike a name that is too long.
    if (IsEmptyOrBlankEdged(kName.c_str())) {
        return;
    }
    // 17 bytes in all. A five-letter ASCII name fills bytes 0 to 4, bytes 5 to 15 stay zero and
    // byte 16 holds the slot; a name of 16 bytes has no zero behind it.
    std::array<std::uint8_t, kGuildNameBytes + 1> aucBody{};
    std::copy(kName.begin(), kName.end(), aucBody.begin());
    aucBody[kGuildNameBytes] = static_cast<std::uint8_t>(iSlot);
    NetMgr::Instance().SendToZone(29, 172, aucBody.data(), aucBody.size());
}

void ItemUseTask::SendGuildTendency(std::int32_t iChoice, std::int32_t iSlot) {
    // The slot comes first here, while the name message has it last. A choice other than 1, such
    // as 2 or -1, is sent as 0.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(iSlot), static_cast<std::uint8_t>(iChoice == 1 ? 1 : 0)};
    NetMgr::Instance().SendToZone(29, 180, aucBody, sizeof(aucBody));
}

void ItemUseTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (uiId == kBoxAnswerMessage && pvData) {
        // A window that started the use (a quick-slot bar waiting with a charged action)
        // hears the answer too; the game screen does not need it.
        if (IDirectMessenger* pkRequester = GetParentTarget(); pkRequester && pkRequester != Game()) {
            pkRequester->OnMessage(kBoxAnswerMessage, pvData, this);
        }
        Item* pkItem = SlotItem();
        // 0 is the yes answer; every other value counts as no.
        if (*static_cast<int*>(pvData) == 0) {
            // The item is fetched anew, as the cell may have been emptied while the box was open.
            // In that case the task just ends.
            if (pkItem) {
                AnswerYes(pkItem);
            } else {
                SetState(STATE_DONE);
            }
            return;
        }
        if (pkItem && pkItem->GetInfo().GetUseClass() == kUseClassRepairKit) {
            if (GameFrameWork* pkGame = Game()) {
                // Takes back what OnStart showed for the kit, namely its slot in the repair window
                // and the dimmed inventory.
                pkGame->ShowRepairKitSlot(0);
                if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
                    pkInventory->UndimAllSlots();
                }
            }
        }
        SetState(STATE_DONE);
        return;
    }
    // Ignored for the other use kinds, which have no cast to break.
    if (uiId == kCastCancelMessage && m_iUseKind == USE_CAST_SKILL) {
        if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spCastBar)) {
            pkBar->ClearTimer();
        }
        NetMgr::Instance().SendToZone(12, 25, nullptr, 0);
        SetState(STATE_DONE);
    }
}

bool ItemUseTask::StartRepairSelection(std::int32_t iSlot) {
    GameFrameWork* pkGame = Game();
    // A repair selection already running and an inventory busy with something else are told apart
    // by their texts. Both refusals also finish the task.
    if (ms_bRepairSelecting) {
        Refuse(TextData2::GetText(kRepairBusyText));
        return false;
    }
    if (GetInventoryState() != INV_IDLE) {
        Refuse(TextData2::GetText(kStateBusyText));
        return false;
    }
    if (pkGame) {
        RkWin* pkInventory = pkGame->GetWin(GameWinSlot::InventoryWin);
        if (pkInventory && pkInventory->IsShown()) {
            // The inventory is closed before the mode changes and opened again after it, so that
            // it comes up already in INV_REPAIR.
            pkGame->CloseSlot(GameWinSlot::InventoryWin);
        }
        if (IInventoryView* pkView = pkGame->GetInventoryView()) {
            pkView->MarkCellBusy(iSlot);
        }
    }
    SetInventoryState(INV_REPAIR);
    if (pkGame) {
        pkGame->OpenSlot(GameWinSlot::InventoryWin);
        if (auto* pkRepair = pkGame->GetView<IItemRepairView>(GameWinSlot::ItemRepairWin)) {
            pkRepair->TakeRepairSlot(iSlot);
        }
    }
    // Mode and flag are set even when there is no framework, whereas the two selections below give
    // up without one.
    ms_bRepairSelecting = true;
    return true;
}

bool ItemUseTask::StartItemSelection(std::int32_t iSlot, std::uint16_t) {
    GameFrameWork* pkGame = Game();
    // A running selection or a missing window is turned down without a text; only a busy inventory
    // mode gives one. The location argument is not used, the slot is enough.
    if (ms_bItemSelecting || !pkGame || !pkGame->GetWin(GameWinSlot::InventoryWin)) {
        return false;
    }
    if (GetInventoryState() != INV_IDLE) {
        Refuse(TextData::GetText(kBusyText));
        return false;
    }
    if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
        pkInventory->MarkCellBusy(iSlot);
    }
    SetInventoryState(INV_ITEM_SELECT);
    ms_bItemSelecting = true;
    return true;
}

bool ItemUseTask::StartOptionRecoverySelection(std::int32_t iSlot, std::uint16_t) {
    GameFrameWork* pkGame = Game();
    // Works like StartItemSelection but depends on the option window, which gets the slot before
    // the mode changes.
    if (ms_bOptionSelecting || !pkGame || !pkGame->GetWin(GameWinSlot::RandomOptionWin)) {
        return false;
    }
    if (GetInventoryState() != INV_IDLE) {
        Refuse(TextData::GetText(kBusyText));
        return false;
    }
    if (auto* pkOption = pkGame->GetView<IRandomOptionView>(GameWinSlot::RandomOptionWin)) {
        pkOption->TakeRepairSlot(iSlot);
    }
    SetInventoryState(INV_OPTION);
    ms_bOptionSelecting = true;
    return true;
}

bool ItemUseTask::StartItemOnItemUse(std::int32_t iSlot) {
    GameFrameWork* pkGame = Game();
    Item* pkItem = SlotItem();
    // The item tested is the one in m_iSlot, while the window below gets the argument, so a caller
    // has to pass the task's own slot, as AnswerYes does.
    if (!pkItem || pkItem->GetInfo().GetUseClass() != 6 || !pkGame ||
        !pkGame->GetWin(GameWinSlot::RandomOptionWin)) {
        return false;
    }
    // Set without asking for INV_IDLE first and without a flag of its own. As long as this mode
    // stands, OnStart ends every new use at once.
    SetInventoryState(INV_ITEM_ON_ITEM);
    if (auto* pkOption = pkGame->GetView<IRandomOptionView>(GameWinSlot::RandomOptionWin)) {
        pkOption->TakeRepairSlot(iSlot);
    }
    pkGame->SetToolCell(iSlot);
    return true;
}
