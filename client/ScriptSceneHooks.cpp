// The script services that reach into the game screen's windows and the field scene: the
// elements the tutorial blinks and locks, the commands and shop lists it drives, its game
// queries, the option bytes, the free effects and posed models, the map objects shown or
// hidden, and the camera controller.

#include "client/ServiceHookTables.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "data/AccountCharData.h"
#include "data/SkillTables.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "game/GameFrameWork.h"
#include "script/ScriptServices.h"
#include "ui/DropContents.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/SkillIcon.h"
#include "windows/character/CharInfoWin.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"
#include "windows/character/SkillInvWin.h"
#include "windows/character/SkillWin.h"
#include "windows/items/InvWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ItemShopInvWin.h"
#include "windows/items/ItemShopWin.h"
#include "windows/items/NPCSkillWin.h"
#include "windows/items/NPCSoulWin.h"
#include "windows/items/NpcShopLists.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The sequence a posed model shows the first frame of.
constexpr NiActorManager::SequenceID kPosedSequence = 101000;
// The shortcut slots the tutorial looks at for a free one.
constexpr std::uint32_t kTutorialShortCutSlots = 18;
// The row the skill window's blink falls back to when no row shows the skill.
constexpr int kLastSkillRow = 7;

RkWin* ScriptWin(ScriptWindow window) {
    const auto& find = GetScriptServices().m_kFindWindow;
    return find ? find(window) : nullptr;
}

// The main quick-slot bar of the game screen.
ShortCutWin* MainShortCutBar() {
    GameFrameWork* game = GameFrameWork::Find();
    if (!game) {
        return nullptr;
    }
    for (RkWin* win : game->GetShortCutBars()) {
        auto* bar = dynamic_cast<ShortCutWin*>(win);
        if (bar && bar->IsMainBar()) {
            return bar;
        }
    }
    return nullptr;
}

// The first of the tutorial's shortcut slots without a shortcut; slot 0 when all are used.
std::uint32_t FirstFreeShortCutSlot() {
    const ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
    for (std::uint32_t slot = 0; shortcuts && slot < kTutorialShortCutSlots; ++slot) {
        if (!shortcuts->GetShortCut(slot)) {
            return slot;
        }
    }
    return 0;
}

// The skill window's row that shows the skill, else its last row; null for an unknown
// skill or without the window.
RkWin* SkillRowOf(const char* name) {
    auto* skills = dynamic_cast<SkillWin*>(ScriptWin(ScriptWindow::Skill));
    ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo row = table && name ? table->FindByName(name) : ActiveSkillInfo();
    if (!skills || !row) {
        return nullptr;
    }
    for (int i = 0; i <= kLastSkillRow; ++i) {
        SkillInvWin* icon = skills->GetRowIcon(i);
        if (icon && static_cast<std::uint16_t>(icon->GetSkillId()) == row.GetId()) {
            return icon;
        }
    }
    return skills->GetRowIcon(kLastSkillRow);
}

RkWin* HookFindElement(TutorialElement element, int index, const char* name) {
    switch (element) {
    case TutorialElement::InventoryItem: {
        auto* inventory = dynamic_cast<InventoryWin*>(ScriptWin(ScriptWindow::Inventory));
        const std::int32_t slot = inventory && name ? inventory->FindSlotByItemName(name) : InventoryWin::kNoBagSlot;
        return slot != InventoryWin::kNoBagSlot ? inventory->GetBagIcon(slot) : nullptr;
    }
    case TutorialElement::ShortCutSlot: {
        ShortCutWin* bar = MainShortCutBar();
        const std::uint32_t slot = index < 0 ? FirstFreeShortCutSlot() : static_cast<std::uint32_t>(index);
        return bar ? bar->GetIcon(static_cast<std::int32_t>(slot % kTutorialShortCutSlots)) : nullptr;
    }
    case TutorialElement::FreeStatButton: {
        auto* sheet = dynamic_cast<CharInfoWin*>(ScriptWin(ScriptWindow::FreeStat));
        return sheet ? sheet->GetRaiseButton(index) : nullptr;
    }
    case TutorialElement::SkillRow:
        return SkillRowOf(name);
    case TutorialElement::ItemShopEntry: {
        auto* shop = dynamic_cast<ItemShopWin*>(ScriptWin(ScriptWindow::ItemShop));
        return shop && index >= 0 ? shop->GetSlot(static_cast<std::size_t>(index)) : nullptr;
    }
    case TutorialElement::StoneShopSlot: {
        // The soul-stone shop's HP (0) and SP (1) buttons.
        auto* stones = dynamic_cast<NPCSoulWin*>(ScriptWin(ScriptWindow::SoulShop));
        return stones ? stones->GetButton(index) : nullptr;
    }
    case TutorialElement::SkillShopEntry: {
        auto* skills = dynamic_cast<NPCSkillWin*>(ScriptWin(ScriptWindow::SkillShop));
        return skills && index >= 0 ? skills->GetSlot(static_cast<std::size_t>(index)) : nullptr;
    }
    }
    return nullptr;
}

bool HookSendCommand(ScriptWindow window, std::int32_t command, std::int32_t data) {
    RkWin* win = ScriptWin(window);
    RkWinMgr* manager = RkWinMgr::GetInstance();
    return win && manager && manager->IsRegistered(win) &&
           RkWin::SendEvent(win, RkWin::EVENT_COMMAND, command, static_cast<std::intptr_t>(data));
}

std::vector<std::uint16_t> ShopItemIds(const ShopEntryList& list) {
    std::vector<std::uint16_t> ids;
    ids.reserve(list.GetCount());
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        ids.push_back(list.GetEntry(i)->GetItemId());
    }
    return ids;
}

// The item shop's weapon, armour and goods lists (kinds 0-2); the skill shop's active
// lists of the class lines 1, 6, 11, 16 and 21 (kinds 0-4).
std::vector<std::uint16_t> HookShopList(ScriptWindow window, int kind) {
    if (window == ScriptWindow::ItemShop) {
        switch (kind) {
        case 0:
            return ShopItemIds(NpcShopLists::GetShopWeaponList());
        case 1:
            return ShopItemIds(NpcShopLists::GetShopArmorList());
        case 2:
            return ShopItemIds(NpcShopLists::GetShopGoodsList());
        default:
            return {};
        }
    }
    if (window == ScriptWindow::SkillShop && kind >= 0 && kind <= 4) {
        return ShopItemIds(NpcShopLists::GetSkillShopList(static_cast<std::size_t>(kind), true));
    }
    return {};
}

// The skill the player drags with the mouse: its id, or 0xFFFF for none.
std::uint16_t DraggedSkillId() {
    const RkWinDrop* drag = RkWinMgr::ms_pkDrag;
    if (!drag) {
        return 0xFFFF;
    }
    if (const auto* icon = dynamic_cast<const SkillIcon*>(drag->m_pkSource)) {
        return static_cast<std::uint16_t>(icon->GetSkillId());
    }
    if (drag->m_pkContents && drag->m_pkContents->m_iKind == DropContents::KIND_SKILL) {
        return drag->m_pkContents->m_usSkillId;
    }
    return 0xFFFF;
}

bool HookQuery(TutorialQuery query, const char* name) {
    if (!name) {
        return false;
    }
    switch (query) {
    case TutorialQuery::HasItem:
    case TutorialQuery::IsEquipped: {
        auto* inventory = dynamic_cast<InventoryWin*>(ScriptWin(ScriptWindow::Inventory));
        if (!inventory) {
            return false;
        }
        return query == TutorialQuery::HasItem
                   ? inventory->FindSlotByItemName(name) != InventoryWin::kNoBagSlot
                   : inventory->FindEquipSlotByItemName(name) != InventoryWin::kNoEquipSlot;
    }
    case TutorialQuery::IsSkillSelected: {
        ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
        const ActiveSkillInfo row = table ? table->FindByName(name) : ActiveSkillInfo();
        const std::uint16_t dragged = DraggedSkillId();
        return row && dragged != 0xFFFF && dragged == row.GetId();
    }
    }
    return false;
}

// The character option bytes of the option window's system page.
std::size_t ScriptOptionOffset(ScriptOption option) {
    switch (option) {
    case ScriptOption::ShowNPCName:
        return 8;
    case ScriptOption::ShowHPBar:
        return 11;
    case ScriptOption::ShowSPBar:
        return 12;
    case ScriptOption::ShowInterface:
        return 13;
    case ScriptOption::ShowBasicInfo:
        return 52;
    case ScriptOption::PlayGuide:
        return 53;
    }
    return 0;
}

void HookSetOption(ScriptOption option, bool on) {
    if (std::uint8_t* flag = GetGameOptions().FlagAt(ScriptOptionOffset(option))) {
        *flag = on ? 1 : 0;
    }
}

void HookCloseShops() {
    if (GameFrameWork* game = GameFrameWork::Find()) {
        game->CloseItemShopWin(true);
        game->CloseNPCSkillWin();
        game->CloseNPCSoulWin();
    }
}

// A free effect: placed, facing the direction, scaled, hung in the scene and started now.
void HookPlayEffect(const char* name, const NiPoint3& position, const NiPoint3& direction, float scale) {
    EffectMgr* effects = EffectMgr::GetInstance();
    Effect* effect = effects ? effects->CreateEffectByName(name, position, direction, true) : nullptr;
    if (!effect) {
        return;
    }
    effect->SetScale(std::fabs(scale));
    effects->AttachToScene(effect);
    effect->Start(g_fAppTime);
}

// A model posed at the first frame of its sequence 101000 under the scene root; it stays
// until the scene is torn down and does not animate.
void HookPlaceModel(const char* path, const NiPoint3& position, const NiPoint3& direction) {
    NiNode* root = FieldScene::Instance().GetSceneRoot();
    NiActorManagerPtr actor = root ? NiActorManager::Create(path, false, true) : nullptr;
    NiAVObject* model = actor ? actor->GetNIFRoot() : nullptr;
    if (!model) {
        return;
    }
    model->SetTranslate(position);
    model->SetRotate(MakeFacingRotation(direction));
    model->Update(0.0f);
    model->UpdateProperties();
    model->UpdateEffects();
    model->SetAppCulled(false);
    root->AttachChild(model);
    actor->SetTargetSequence(kPosedSequence);
    actor->Update(0.0f);
}

void HookShowGroundObject(const char* name, bool show) {
    NiNode* maps = FieldScene::Instance().GetMapRoot();
    if (NiAVObject* object = maps && name ? maps->GetObjectByName(name) : nullptr) {
        object->SetAppCulled(!show);
    }
}

bool HookGetCamera(float& distance, float& pitch, float& heading) {
    const CameraCtrl camera = FieldScene::Instance().GetCameraCtrl();
    distance = camera.GetDistance();
    pitch = camera.m_fPitch;
    heading = camera.m_fYaw;
    return true;
}

// The distance is held within the controller's range; the angles are stored as given.
void HookSetCamera(float distance, float pitch, float heading) {
    CameraCtrl& camera = FieldScene::Instance().GetCameraCtrl();
    camera.SetDistance(distance);
    camera.m_fPitch = pitch;
    camera.m_fYaw = heading;
}

} // namespace

void InstallScriptSceneHooks(ScriptServices& script) {
    script.m_kFindElement = &HookFindElement;
    script.m_kSendCommand = &HookSendCommand;
    script.m_kShopList = &HookShopList;
    script.m_kQuery = &HookQuery;
    script.m_kSetOption = &HookSetOption;
    script.m_kCloseShops = &HookCloseShops;
    script.m_kRemainStatPoints = [] { return static_cast<int>(AccountCharData::Instance().GetFreeStatPoints()); };
    script.m_kPlayEffect = &HookPlayEffect;
    script.m_kPlaceModel = &HookPlaceModel;
    script.m_kShowGroundObject = &HookShowGroundObject;
    script.m_kGetCamera = &HookGetCamera;
    script.m_kSetCamera = &HookSetCamera;
}
