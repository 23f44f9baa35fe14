// The game screen's own share of the mouse and the keyboard, once a frame after the
// windows had theirs: the pending item-targeting cursor modes, the camera keys, the mouse
// ray that every pick of the frame uses, walking forward with both buttons, mouse look,
// the wheel zoom, the cursor shape of what lies under the mouse and the right click on an
// actor; and what a click on the ground or on an actor does.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "data/Item.h"
#include "data/TextData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/GameServices.h"
#include "game/ItemWinViews.h"
#include "game/SocialWinViews.h"
#include "ui/CursorMgr.h"
#include "ui/KeyMap.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <array>

namespace {

// Page Up and Page Down zoom by this much each frame they are held.
constexpr int kInputPageZoom = 70;
// The cursor shapes the game screen chooses.
constexpr std::int32_t kCursorNormal = 0;
constexpr std::int32_t kCursorAttack = 1;
constexpr std::int32_t kCursorItem = 2;
constexpr std::int32_t kCursorItemHeld = 3;
constexpr std::int32_t kCursorGroundSkill = 5;
constexpr std::int32_t kCursorTalk = 6;
constexpr std::int32_t kCursorGatherA = 7;
constexpr std::int32_t kCursorGatherB = 8;
constexpr std::int32_t kCursorTaken = 15;
constexpr std::array<std::int32_t, 3> kCursorModeShapes = {12, 13, 14};
// Closer than this a private store of the current target is opened at once.
constexpr float kInputStoreDistance = 150.0f;
// The map-navigation notice (TextData2).
constexpr std::uint32_t kHeldInPlaceText = 0xB62B2F22;
constexpr std::uint32_t kCannotMoveText = 0x26598D91;
constexpr std::uint32_t kHoldInPlaceState = 392;
// The MobInfo types of talkable NPCs that keep the cursor.
constexpr std::int32_t kQuietNpcTypeA = 24;
constexpr std::int32_t kQuietNpcTypeB = 29;
constexpr std::int32_t kGuildNpcClickType = 15;
// The state of a character running a private shop, and the item class of enchant gems.
constexpr std::uint8_t kPrivateStoreState = 5;
constexpr std::uint8_t kEnchantGemClass = 5;
// The quest tooltip over a monster: 3 units over its feet, its box's inside centred 5
// pixels left of that point and ending 38 pixels above it (the shared tooltip's border).
constexpr float kQuestTipRise = 3.0f;
constexpr std::int32_t kQuestTipLeft = 5;
constexpr std::int32_t kQuestTipAbove = 38;
constexpr std::int32_t kTipMargin = 7;
// The item information window among the shared tooltip windows.
constexpr std::size_t kItemTipIndex = 1;

// The movement entries of the key binding table and the framework messages they send
// ({DirectInput key of the default binding, message, trigger}).
struct MovementKey {
    std::int32_t m_iKey;
    std::int32_t m_iMessage;
    std::int32_t m_iTrigger;
};
constexpr std::array<MovementKey, 5> kMovementKeys = {{
    {KEY_W, 97, KeyMap::TRIGGER_HELD},
    {KEY_S, 98, KeyMap::TRIGGER_HELD},
    {KEY_A, 99, KeyMap::TRIGGER_HELD},
    {KEY_D, 100, KeyMap::TRIGGER_HELD},
    {KEY_SPACE, 101, KeyMap::TRIGGER_RELEASE},
}};

bool InputKeyDown(std::uint32_t key) {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const NiInputKeyboard* keys = windows ? windows->GetKeyboard() : nullptr;
    return keys && keys->KeyIsDown(key);
}

bool InputKeyPressed(std::uint32_t key) {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const NiInputKeyboard* keys = windows ? windows->GetKeyboard() : nullptr;
    return keys && keys->KeyWentDown(key);
}

bool InputOverWindow() {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    return windows && windows->IsMouseOverUI();
}

void InputSetCursor(std::int32_t& chosen, std::int32_t shape) {
    chosen = shape;
    SetCursorShape(shape);
}

// An actor the main character may attack.
bool InputAttackable(const MainChar& main, const Char& actor) {
    return &actor != &main && !actor.IsNpc() && main.GetRelation(&actor) == 3;
}

} // namespace

// ---- process-wide cursor state ---------------------------------------------------------------

GameFrameWork::CursorModes& GameFrameWork::GetCursorModes() {
    static CursorModes s_kModes{};
    return s_kModes;
}

GameFrameWork::Hovered& GameFrameWork::GetHovered() {
    static Hovered s_kHovered{};
    return s_kHovered;
}

GameFrameWork::CursorState& GameFrameWork::GetCursorState() {
    static CursorState s_kState{};
    return s_kState;
}

bool GameFrameWork::CanStartAction() {
    const MainChar* main = g_pkMainChar;
    return main && main->GetState() != 4 && main->GetKind335Sum() <= 0 &&
           main->GetActLockCount() <= 0;
}

// ---- keys -------------------------------------------------------------------------------------

void GameFrameWork::BindMovementKeys() {
    if (!m_spKeyMap) {
        return;
    }
    for (const MovementKey& key : kMovementKeys) {
        m_spKeyMap->SetKey(key.m_iMessage, key.m_iKey, key.m_iTrigger, 0, 0);
    }
}

void GameFrameWork::PressMoveKey(AutoMode::Key eKey) {
    if (CanStartAction()) {
        m_kAutoMode.PressKey(eKey);
    }
}

void GameFrameWork::PressJump() {
    if (CanStartAction()) {
        JumpMainChar();
    }
}

// ---- the per-frame input step -----------------------------------------------------------------

void GameFrameWork::ProcessGameInput() {
    FieldScene& scene = FieldScene::Instance();
    // 1. A pending item-targeting mode owns the frame; Escape ends it (not while typing).
    CursorModes& modes = GetCursorModes();
    for (std::size_t i = 0; i < modes.m_aiModes.size(); ++i) {
        if (modes.m_aiModes[i] != 1) {
            continue;
        }
        InputSetCursor(m_iCursorShape, kCursorModeShapes[i]);
        if (InputKeyPressed(KEY_ESCAPE) && !IsChatInputActive()) {
            modes.m_aiModes[i] = 2;
        }
        return;
    }
    // 3. Another window holds the cursor.
    if (GetCursorState().m_iTaken == 1) {
        InputSetCursor(m_iCursorShape, kCursorTaken);
        return;
    }
    // 4. Camera keys.
    if (InputKeyDown(KEY_NEXT)) {
        scene.ZoomCamera(-kInputPageZoom);
    } else if (InputKeyDown(KEY_PRIOR)) {
        scene.ZoomCamera(kInputPageZoom);
    }
    // 5. The chat keys.
    RejectTabInChatInput();
    UpdateWhisperCycling();
    CheckReplyShortcut();
    // 6. The mouse ray of the frame.
    if (NiCamera* camera = scene.GetCamera()) {
        NiPoint3 origin;
        NiPoint3 direction;
        if (camera->ScreenPointToRay(static_cast<float>(RkWin::ms_iMouseX),
                                     static_cast<float>(RkWin::ms_iMouseY), origin, direction)) {
            SetMouseRay(origin, direction);
        }
        m_kCameraPosition = camera->GetWorldTranslate();
        m_kAutoMode.SetViewDirection(camera->GetWorldDirection());
    }
    // 7. In a mini house the room's editing has the mouse first.
    {
        MiniHouseRoom& room = scene.GetMiniHouse();
        if (room.GetMouseMode() != 0 && room.GetRoomNode()) {
            NiPoint3 point;
            const int pick =
                scene.PickMiniHouse(room.GetMouseMode(), m_kRayOrigin, m_kRayDirection, point, false);
            std::int32_t click = 0;
            if (HandleRoomEditMouse(pick, m_kRayOrigin, m_kRayDirection, click, point)) {
                return;
            }
        }
    }
    // 8. A click on a name board: a private shop's board opens the shop, a guild mark the
    // guild's box; the click goes no further.
    if (RkWin::ms_kLButtonPressed.IsSet()) {
        if (const auto& take = GetGameServices().m_kTakeNameBoardClick) {
            if (const GameServices::NameBoardClick click = take(); click.m_bClicked) {
                const CharacterManager* characters = CharacterManager::GetInstance();
                Char* owner = characters ? characters->FindByHandle(click.m_usHandle) : nullptr;
                if (click.m_bGuildMark) {
                    if (const auto& open = GetGameServices().m_kOpenGuildMarkBox) {
                        open(click.m_usHandle);
                    }
                } else if (owner && owner->GetState() == kPrivateStoreState) {
                    ClickActor(owner);
                }
                RkWin::ms_kLButtonPressed.Consume();
                return;
            }
        }
        // A click outside the expedition window closes its open list.
        const RkWinMgr* windows = RkWinMgr::GetInstance();
        const RkWin* expedition = GetWin(GameWinSlot::ExpeditionWin);
        const RkWin* under = windows ? windows->GetMouseOverWin() : nullptr;
        while (under && under != expedition) {
            under = under->GetParentWin();
        }
        if (!under) {
            CloseExpeditionList();
        }
    }
    // 9. Where the main character and the camera stand.
    MainChar* main = g_pkMainChar;
    if (main) {
        m_kMainCharPosition = *main->GetNodePosition();
        m_kAutoMode.SetPosition(m_kMainCharPosition);
    }
    // 10. Both buttons held walk forward.
    if (RkWin::ms_kLButtonDown.IsSet() && RkWin::ms_kRButtonDown.IsSet() && CanStartAction()) {
        if (m_kAutoMode.IsAutoRun()) {
            SetAutoRun(false);
        }
        m_kAutoMode.PressForward();
    }
    // 11. The history keys of the chat input.
    UpdateChatHistoryKeys();
    // 12. Mouse look while the right button is held over the field.
    if (!m_bMouseLook && RkWin::ms_kRButtonPressed.IsSet() && !InputOverWindow()) {
        m_bMouseLook = true;
        m_bMouseLookDragged = false;
        m_iLookX = RkWin::ms_iMouseX;
        m_iLookY = RkWin::ms_iMouseY;
        ShowGameCursor(false);
        // The piece of furniture pressed on is used when the button is let go over it.
        if (const int house = scene.GetMiniHouse().GetMouseMode(); house == 0 || house == 1) {
            NoteFurnitureAtPress(scene.PickMiniHouseFurniture(m_kRayOrigin, m_kRayDirection));
        }
    }
    if (m_bMouseLook) {
        if (RkWin::ms_iMouseDX != 0 || RkWin::ms_iMouseDY != 0) {
            scene.RotateCameraByMouse(RkWin::ms_iMouseDX, RkWin::ms_iMouseDY);
            m_bMouseLookDragged = true;
            if (const auto& warp = GetGameServices().m_kSetCursorPos) {
                warp(m_iLookX, m_iLookY);
            }
        }
        if (!RkWin::ms_kRButtonDown.IsSet()) {
            m_bMouseLook = false;
            ShowGameCursor(true);
            if (const int house = scene.GetMiniHouse().GetMouseMode(); house == 0 || house == 1) {
                NoteFurnitureAtRelease(scene.PickMiniHouseFurniture(m_kRayOrigin, m_kRayDirection));
            }
            m_usPressedFurniture = 0xFFFF;
        }
    }
    // 13. The wheel zooms unless a window took it or the zoom is locked.
    RkWinMgr* windows = RkWinMgr::GetInstance();
    if (RkWin::ms_iWheel != 0 && !(windows && windows->IsWheelUsed()) && !m_bZoomLocked) {
        scene.ZoomCamera(RkWin::ms_iWheel);
    }
    // 14. Hover: a ground skill waits for its point, or what lies under the mouse.
    NiPoint3 ground;
    Char* actor = nullptr;
    DropItem* item = nullptr;
    std::uint16_t houseObject = 0xFFFF;
    Hovered& hovered = GetHovered();
    hovered = Hovered{};
    if (m_iSkillCastState == 1) {
        InputSetCursor(m_iCursorShape, kCursorGroundSkill);
        NiPoint3 hit;
        if (scene.PickRay(m_kRayOrigin, m_kRayDirection, hit)) {
            scene.SetSkillAreaPosition(hit);
            scene.ShowSkillArea(true);
        }
    } else {
        scene.ShowSkillArea(false);
        if (!InputOverWindow()) {
            const int pick =
                scene.PickMouseTarget(m_kRayOrigin, m_kRayDirection, ground, actor, item, houseObject);
            std::int32_t shape = kCursorNormal;
            if (pick == FieldScene::PICK_CHAR && actor && main) {
                hovered.m_usActor = actor->GetHandle();
                if (RkWin::ms_kLButtonPressed.IsSet()) {
                    CloseExpeditionList();
                }
                shape = m_iCursorShape;
                if (const std::int32_t gather = Char::GetGatherCursorKind(actor); gather != 0) {
                    shape = gather == 4 || gather == 6 || gather == 7 ? kCursorGatherA
                            : gather == 5 || gather == 8              ? kCursorGatherB
                                                                      : shape;
                } else if (actor->IsNpc()) {
                    const MobInfo* info = actor->GetMobInfo();
                    const std::int32_t type = info ? info->GetType() : 0;
                    if (!actor->IsNpcOfViewKind5() && type != kQuietNpcTypeA && type != kQuietNpcTypeB) {
                        shape = kCursorTalk;
                    }
                } else if (main->GetRelation(actor) == 3) {
                    shape = kCursorAttack;
                }
                if (actor->IsMob() && !actor->IsNpc()) {
                    ShowQuestMobTooltip(*actor);
                }
            } else if (pick == FieldScene::PICK_DROP_ITEM) {
                hovered.m_usItem = item ? item->GetHandle() : kNobodyHovered;
                shape = RkWin::ms_kLButtonDown.IsSet() || RkWin::ms_kRButtonDown.IsSet()
                            ? kCursorItemHeld
                            : kCursorItem;
            }
            InputSetCursor(m_iCursorShape, shape);
            // 15. The right button let go without a drag acts on the actor under it.
            if (RkWin::ms_kRButtonReleased.IsSet() && !m_bMouseLookDragged &&
                pick == FieldScene::PICK_CHAR && actor) {
                RightClickActor(actor);
                RkWin::ms_kRButtonReleased.Consume();
            }
        }
    }
    if (RkWin::ms_kRButtonReleased.IsSet() || !RkWin::ms_kRButtonDown.IsSet()) {
        m_bMouseLookDragged = false;
    }
    // 16. Left Ctrl over an enchant gem in an item slot shows the gem's tooltip beside it.
    UpdateEnchantGemToolTip();
}

void GameFrameWork::CloseExpeditionList() {
    RkWin* expedition = GetWin(GameWinSlot::ExpeditionWin);
    if (expedition && expedition->IsShown()) {
        if (IExpeditionView* pkRaid = ViewOf<IExpeditionView>(expedition)) {
            pkRaid->CancelPick();
        }
    }
}

void GameFrameWork::ShowQuestMobTooltip(Char& kMob) {
    const auto& build = GetGameServices().m_kQuestMobTooltip;
    RkWin* pkTip = GetSharedTipWin(0);
    NiAVObject* pkRoot = kMob.GetRootNode();
    if (!build || !pkTip || !pkRoot) {
        return;
    }
    const std::string kText = build(kMob.GetHandle(), kMob.GetShape().GetMobId());
    if (kText.empty()) {
        return;
    }
    // Above the monster's feet, centred over it and clear of the pointer.
    NiPoint3 kWorld = pkRoot->GetWorldTranslate();
    kWorld.z += kQuestTipRise;
    NiPoint3 kScreen;
    if (!ProjectToScreen(GetCamera(), static_cast<float>(RkWin::ms_uiScreenWidth),
                         static_cast<float>(RkWin::ms_uiScreenHeight), kWorld, kScreen)) {
        return;
    }
    pkTip->SetTooltipString(kText.c_str());
    pkTip->OnTooltipShown();
    const std::int32_t iWidth = static_cast<std::int32_t>(pkTip->GetWidth()) - 2 * kTipMargin;
    const std::int32_t iHeight = static_cast<std::int32_t>(pkTip->GetHeight()) - 2 * kTipMargin;
    pkTip->SetPos(static_cast<std::int32_t>(kScreen.x - static_cast<float>(iWidth / 2) - kQuestTipLeft),
                  static_cast<std::int32_t>(kScreen.y - static_cast<float>(iHeight) - kQuestTipAbove));
    pkTip->Show(true);
    // Shown for this frame only, as a window's tooltip is: the pointer leaving the monster
    // takes it away.
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        pkWindows->BringToFront(pkTip);
        pkWindows->SetShownTooltipWin(pkTip);
    }
}

void GameFrameWork::UpdateEnchantGemToolTip() {
    RkWin* tip = GetWin(GameWinSlot::EnchantGemToolTipWin);
    Item* item = nullptr;
    std::int32_t right = 0;
    std::int32_t top = 0;
    if (InputKeyDown(KEY_LCONTROL)) {
        if (const auto& hovered = GetGameServices().m_kHoveredSlotItem) {
            item = hovered(right, top);
        }
    }
    if (!item || item->GetItemClass() != kEnchantGemClass || !item->GetInfo() || item->GetInfo().GetItemType() != 0) {
        HideEnchantGemToolTip();
        return;
    }
    // Beside the item tooltip when it shows, else beside the slot.
    if (const RkWin* info = GetSharedTipWin(kItemTipIndex); info && info->IsShown()) {
        std::int32_t x = 0;
        info->GetPos(x, top);
        right = x + info->GetWidth();
    }
    if (tip) {
        tip->SetX(right);
        tip->SetY(top);
        if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
            windows->BringToFront(tip);
        }
    }
    ShowEnchantGemToolTip(item);
}

void GameFrameWork::ShowEnchantGemToolTip(Item* pkItem) {
    RkWin* tip = GetWin(GameWinSlot::EnchantGemToolTipWin);
    if (!tip || !pkItem) {
        return;
    }
    if (pkItem->GetItemId() != m_usEnchantGemTipItem) {
        SetGemTipItem(pkItem);
        m_usEnchantGemTipItem = pkItem->GetItemId();
    }
    tip->Show(true);
}

void GameFrameWork::HideEnchantGemToolTip() {
    RkWin* tip = GetWin(GameWinSlot::EnchantGemToolTipWin);
    if (tip && tip->IsShown()) {
        SetGemTipItem(nullptr);
        m_usEnchantGemTipItem = 0xFFFF;
        tip->Show(false);
    }
}

// ---- walking to a point -----------------------------------------------------------------------

void GameFrameWork::MoveMainCharTo(const NiPoint3& kPoint, bool bShowMarker) {
    if (m_bIgnoreGroundClick) {
        m_bIgnoreGroundClick = false;
        return;
    }
    MainChar* main = g_pkMainChar;
    if (!main || IsMoveBlocked()) {
        return;
    }
    // A passenger asks to leave the mover first and walks there afterwards (51/6); the
    // driver's clicks drive the mover.
    if (main->GetVehicle() && main->GetSeat() != 0) {
        m_kSeatedClick = kPoint;
        m_bHasSeatedClick = true;
        SendSummonLeaveReq();
        return;
    }
    FieldScene& scene = FieldScene::Instance();
    if (scene.IsBlocked(kPoint.x, kPoint.y)) {
        ShowSystemMessage(TextData::GetText(kBlockedGroundText));
        return;
    }
    if (main->IsAlive() && main->IsFreeToAct()) {
        if (NiAVObject* mark = scene.GetMoveTargetMark()) {
            if (bShowMarker) {
                mark->SetTranslate(kPoint);
            }
            mark->SetAppCulled(!bShowMarker);
        }
        main->SetInteraction(0);
        main->SetAutoMoveKind(1);
        main->SetMoveDestination(kPoint);
        main->StartPendingMove();
        return;
    }
    if (main->HasAbState(kHoldInPlaceState)) {
        ShowSystemMessage(TextData2::GetText(kHeldInPlaceText));
    } else if (!m_bMoveLocked) {
        ShowSystemMessage(TextData2::GetText(kCannotMoveText));
    }
}

// ---- actors -------------------------------------------------------------------------------------

bool GameFrameWork::SelectActor(Char* pkActor) {
    MainChar* main = g_pkMainChar;
    if (!main) {
        return false;
    }
    if (!pkActor) {
        ClearTarget();
        return false;
    }
    if (pkActor->GetHandle() == 0xFFFF || !main->CanTarget(pkActor)) {
        return false;
    }
    main->SetTarget(pkActor);
    if (main->GetTargetChar() != pkActor) {
        return false;
    }
    SendTargetReq(pkActor->GetHandle());
    if (!main->IsInMode45() && InputAttackable(*main, *pkActor)) {
        main->RequestInteraction(2);
    }
    return true;
}

void GameFrameWork::AttackActor(Char* pkActor) {
    MainChar* main = g_pkMainChar;
    if (!main) {
        return;
    }
    if (main->IsRiding()) {
        SelectActor(pkActor);
        return;
    }
    if (main->GetState() == 4 || !pkActor || !CanStartAction() || IsMoveBlocked()) {
        return;
    }
    if (pkActor->GetState() == 5) {
        if (main->GetState() == 2) {
            main->SetState(1);
        }
        main->RequestInteraction(2);
    } else if (main->GetRelation(pkActor) == 3 || (main->GetHP() <= 0 && pkActor->GetHP() > 0)) {
        if (main->GetState() == 1) {
            main->SetState(2);
        }
        main->RequestInteraction(2);
    } else if (pkActor != main) {
        // NPCs are acted on the same way: the interaction talks to them.
        main->RequestInteraction(2);
    }
    FollowTarget(nullptr, false);
}

void GameFrameWork::ClickActor(Char* pkActor) {
    MainChar* main = g_pkMainChar;
    if (!main || !pkActor || pkActor == main) {
        return;
    }
    main->SetAutoMoveKind(0);
    if (pkActor == main->GetTargetChar()) {
        AttackActor(pkActor);
    } else {
        SelectActor(pkActor);
    }
    if (pkActor->IsNpc() && FindMapInfoRow(FieldScene::Instance().GetMapName())) {
        const MobInfo* info = pkActor->GetMobInfo();
        if (info && info->GetType() == kGuildNpcClickType) {
            SendGuildNpcClick(pkActor->GetHandle());
        }
    }
    if (!main->IsInMode45()) {
        Char* target = main->GetTargetChar();
        if (target && target->GetState() == 5 && main->DistanceTo(target) < kInputStoreDistance) {
            SendPrivateStore7(target->GetHandle());
        }
    }
}

void GameFrameWork::RightClickActor(Char* pkActor) {
    MainChar* main = g_pkMainChar;
    if (!main || !pkActor || pkActor == main) {
        return;
    }
    if (pkActor != main->GetTargetChar()) {
        if (!SelectActor(pkActor)) {
            return;
        }
        if (InputAttackable(*main, *pkActor)) {
            main->SetState(2);
        }
    }
    // A player's name menu, unless the main character is at home in its own mini house.
    const bool player = !pkActor->IsMob() && !pkActor->IsPet() && !pkActor->IsMover();
    if (player && !FieldScene::Instance().IsHouseOwner()) {
        OpenNameMenu(pkActor->GetName());
    }
}
