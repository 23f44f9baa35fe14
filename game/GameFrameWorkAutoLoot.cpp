// The world steps of a frame that follow the characters: the dropped items near and far,
// the mini monster's looting, and the windows laid out again after a display change; and
// what the game answers of its own state to the layers below (the action waiting for the
// equipment, the aimed ground skill's area).

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/DisplayState.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "game/Party.h"
#include "world/DropItemManager.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <vector>

namespace {

// The main character's placed position (its root node), or its node position.
NiPoint3 LootViewer(const MainChar& main) {
    if (const WdFadeNode* node = main.GetRootNode()) {
        return node->GetTranslate();
    }
    return *main.GetNodePosition();
}

} // namespace

void GameFrameWork::FollowDisplayMode() {
    DisplayState& display = GetDisplayState();
    if (display.m_bDisplayApplied) {
        // The window manager already took the new size (RkWin's screen size).
        RelayoutWindows();
        display.m_bRelayoutDone = true;
        display.m_bDisplayApplied = false;
    }
    if (m_bGraphicsApplied) {
        if (display.m_bRelayoutDone) {
            ResetWindowLayout();
            display.m_bRelayoutDone = false;
        }
        m_bGraphicsApplied = false;
    }
}

void GameFrameWork::UpdateDropItems() {
    DropItemManager* drops = DropItemManager::GetInstance();
    MainChar* main = g_pkMainChar;
    if (!drops || !main) {
        return;
    }
    drops->Update(LootViewer(*main), main->GetViewDistance());
}

void GameFrameWork::LootWithMiniMonster() {
    MainChar* main = g_pkMainChar;
    if (!main || !main->GetShape().GetAutoLootFlag() || main->IsInMode45()) {
        return;
    }
    if (ItemContainer::Instance().IsInventoryFull()) {
        // The mini monster is switched off once; the reply (4/189) ends its loot flag.
        if (!main->IsLootStoppedFull()) {
            const std::uint8_t off = 0;
            SendZoneMessage(4, 188, &off, 1);
            main->SetLootStoppedFull(true);
        }
        return;
    }
    AutoLoot(1);
}

bool GameFrameWork::IsPartyLootRestricted() {
    const Party* party = Party::GetInstance();
    return party && party->GetMemberCount() > 0 && party->GetLootRule(0) != kFreeLootRule;
}

bool GameFrameWork::PickUpAllowedItem(std::uint16_t usItemId) const {
    const MainChar* main = g_pkMainChar;
    if (!main || !main->GetShape().GetAutoLootFlag()) {
        return false;
    }
    // One pick-up at a time: the pending one ends with its reply.
    if (ItemContainer::Instance().IsItemUsePending()) {
        return false;
    }
    return usItemId == kPickUpAnyItem || static_cast<bool>(GetItemInfo(usItemId));
}

void GameFrameWork::AutoLoot(std::int32_t iMode) {
    DropItemManager* drops = DropItemManager::GetInstance();
    MainChar* main = g_pkMainChar;
    if (!drops || !main) {
        return;
    }
    struct Candidate {
        float m_fDistance;
        const DropItem* m_pkItem;
    };
    const NiPoint3 at = LootViewer(*main);
    std::vector<Candidate> near;
    for (const auto& item : drops->GetItems()) {
        const NiNode* node = item ? item->GetNode() : nullptr;
        if (!node) {
            continue;
        }
        const float distance = (node->GetTranslate() - at).Length();
        if (distance <= kAutoLootRange) {
            near.push_back({distance, item.get()});
        }
    }
    std::stable_sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) {
        return a.m_fDistance < b.m_fDistance;
    });
    // The mini monster leaves a party's drops to its loot rule: it picks up only under the
    // free rule (0, the rule of a party just made).
    if (iMode != 0 && IsPartyLootRestricted()) {
        return;
    }
    for (const Candidate& candidate : near) {
        const DropItem& item = *candidate.m_pkItem;
        if (iMode == 0) {
            PickUpItem(item.GetItemId(), item.GetHandle());
            return;
        }
        if (PickUpAllowedItem(item.GetItemId())) {
            SendItem9(item.GetHandle());
            return;
        }
    }
}

void GameFrameWork::RunDeferredEquipAction() {
    // Taken out first: the action may defer another one.
    std::function<void()> action = std::move(m_kDeferredEquipAction);
    m_kDeferredEquipAction = nullptr;
    if (action) {
        action();
    }
}

int GameFrameWork::GetAimedSkillTargetKind() const {
    if (m_iSkillCastState != 1 || !g_pkMainChar) {
        return -1;
    }
    const ActiveSkillInfo row = GetActiveSkillInfo(g_pkMainChar->GetPendingSkill());
    return row ? row.GetAreaTargetKind() : -1;
}
