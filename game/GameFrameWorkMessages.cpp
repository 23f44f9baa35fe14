// The framework's own messages: the framework messages queued by windows, tasks and the
// framework itself (HandleMessage, at the next update), the window messages the windows
// dispatch at once (OnMessage), the NPC dialogue's actions and the mini-house settings.
// Kinds whose operation belongs to a window not built yet log their operation's name.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/CastingBarViews.h"
#include "game/CharacterWinViews.h"
#include "game/ChatWinViews.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/ItemRepairTargetView.h"
#include "game/ItemWinViews.h"
#include "game/MapNavigator.h"
#include "game/MiniHouseWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SystemWinViews.h"
#include "game/WingStoneMenu.h"
#include "platform/Log.h"
#include "script/LuaScriptMgr.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenu.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// HandleMessage returns right after this call, so a kind logged here counts as handled and the
// base class does not see it.
void LogPendingOperation(std::int32_t iKind, const char* pcOperation) {
    platform::Log(platform::LogLevel::Debug, "game message %d: %s, not built yet", iKind,
                  pcOperation);
}

// The operation of a framework message kind whose work belongs to a window or task not
// built yet: its name.
struct PendingFrameMessage {
    // Both ends belong to the range, so a single kind is written twice, as in {194, 194}; {194,
    // 196} would cover three kinds.
    std::int32_t m_iFirst;
    std::int32_t m_iLast;
    const char* m_pcOperation;
};

// HandleMessage looks here only after its own cases, the resolution range, the social and
// item-window handlers and the wing menu. A row for a kind that one of those takes is therefore
// never reached, and a row can be dropped once its kind has a real handler.
constexpr PendingFrameMessage kPendingFrameMessages[] = {
    {194, 194, "mini-house visitor menu"},
    {215, 215, "mini-house furniture pick"},
    {236, 236, "house name"},
};

// The first row whose range holds the kind wins. The result points into the constant table, so it
// stays valid and is not to be freed; nullptr tells HandleMessage to pass the kind on to the base
// class.
const PendingFrameMessage* FindPendingFrameMessage(std::int32_t iKind) {
    for (const PendingFrameMessage& kRow : kPendingFrameMessages) {
        if (iKind >= kRow.m_iFirst && iKind <= kRow.m_iLast) {
            return &kRow;
        }
    }
    return nullptr;
}

// The resolution menu's sizes in its order, framework messages 141-155 and presets 0-14
// (1600 x 900 is listed twice, at 148 and 153).
constexpr std::int32_t kFirstResolutionMessage = 141;
// The position is the contract: index = message - 141, so 148 gives index 7 (1600 x 900) and 155
// gives index 14 (1920 x 1080). HandleMessage takes the length of its message range from this
// array, so one more row would also claim message 156, and swapping rows changes what a menu entry
// does.
constexpr std::array<std::array<std::uint32_t, 2>, 15> kResolutionMenu = {{{800, 600},
                                                                            {1024, 768},
                                                                            {1280, 768},
                                                                            {1280, 960},
                                                                            {1280, 1024},
                                                                            {1400, 1050},
                                                                            {1600, 1200},
                                                                            {1600, 900},
                                                                            {1920, 1440},
                                                                            {1920, 1200},
                                                                            {1680, 1050},
                                                                            {1280, 800},
                                                                            {1600, 900},
                                                                            {1440, 900},
                                                                            {1920, 1080}}};

constexpr std::int32_t kCycleTargetMessage = 43;
// The mini house: the move or repair given up (35/26), the password of the house asked to
// visit (35/16).
constexpr std::int32_t kMiniHouseCancelEditMessage = 190;
constexpr std::int32_t kMiniHousePasswordMessage = 199;
constexpr std::int32_t kRepeatEmoteMessage = 111;
constexpr std::int32_t kSlashKeyMessage = 238;
constexpr std::int32_t kAutoRunSwitchMessage = 246;
constexpr std::int32_t kSocketItemMessage = 249;
constexpr std::int32_t kCollectRegisterMessage = 262;
constexpr std::int32_t kCollectCancelMessage = 263;

// The tabbed chat window's tab command of a chat-tab key message.
std::int32_t ChatTabCommand(std::int32_t iKind) {
    // The commands do not run in step with the kinds, hence the switch. The default stands for
    // 244, the one other kind HandleMessage passes in; a further chat-tab kind would silently get
    // command 25 until it has its own case.
    switch (iKind) {
    case 181:
        return 26;
    case 182:
        return 24;
    case 183:
        return 23;
    case 184:
        return 22;
    default:
        return 25;
    }
}

constexpr std::int32_t kToggleSitMessage = 167;
constexpr std::int32_t kStanceMessage = 96;
constexpr std::int32_t kStoreQuestionKeyMessage = 166;
constexpr std::int32_t kQuest7Message = 254;
constexpr std::int32_t kEpicQuestMessage = 255;
constexpr std::int32_t kHPSoulStoneMessage = 103;
constexpr std::int32_t kSPSoulStoneMessage = 104;
constexpr std::int32_t kFullMapMessage = 175;
constexpr std::int32_t kWorldMapMessage = 176;
constexpr std::int32_t kRenderUiMessage = 169;
constexpr std::int32_t kHideOthersMessage = 177;
constexpr std::int32_t kMiniHouseSettingsMessage = 195;
constexpr std::int32_t kMinimonMessage = 247;
constexpr std::int32_t kAutoUseOffMessage = 264;
constexpr std::int32_t kTradeCancelMessage = 116;
constexpr std::int32_t kNameMenuMessage = 127;
constexpr std::int32_t kShortNameMenuMessage = 128;
constexpr std::int32_t kPartyNameMenuMessage = 129;
constexpr std::int32_t kDisplayModeMenuMessage = 140;
// The inventory's slots dimmed while a window holds the items, and restored.
constexpr std::int32_t kInventoryLockMessage = 227;
constexpr std::int32_t kInventoryUnlockMessage = 228;

} // namespace

// Works as a chain in which the first taker ends the call: the shortcut bar, the two switches, the
// resolution range, the social and item-window handlers, the wing menu, the pending table and at
// last the base class. What a and b hold depends on the kind: a number, a slot or a pointer.
void GameFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) {
    // The shortcut bar is asked before the switch, so a kind it answers true for never reaches a
    // case below, even if one exists.
    if (HandleShortCutBarMessage(iKind, a, b)) {
        return;
    }
    switch (iKind) {
    case kMapSetUpMessage:
        // A map change goes on with a route that asked for its gate, or ends the route.
        if (const MapNavigatorPtr spNavigator = GetMapNavigator()) {
            // The navigator hears of the new map before OnMapEntered runs, and only on a map
            // change; entering the game starts at the next label and skips this step.
            spNavigator->OnMapChanged();
        }
        [[fallthrough]];
    case kEnterGameMessage:
        // The newbie guide runs on every map from now on.
        if (!GetLuaScriptMgr()->GetScript(LuaScriptMgr::NEWBIE)) {
            // Loaded only when GetScript finds none, so later map changes keep the script that is
            // already there. It is in place before OnMapEntered is called.
            GetLuaScriptMgr()->LoadScript(LuaScriptMgr::NEWBIE);
        }
        OnMapEntered();
        return;
    case 23:
        RequestLogoutToLogin();
        return;
    case 24:
        RequestLogoutToCharSelect();
        return;
    case kRequestQuitMessage:
        RequestQuitGame();
        return;
    case kQuitGameMessage:
        QuitGame();
        return;
    case kConnectionLostMessage:
        // Goes straight to the disconnect and the quit request. QuitGame would first send the
        // layouts and options and clear the stay's state, and with the connection gone there is no
        // server to send them to.
        QuitGameNow();
        return;
    case kTypeIntoChatMessage:
        TypeIntoChat(nullptr);
        return;
    // The movement keys, each frame while held, and the jump key.
    case 97:
        PressMoveKey(AutoMode::FORWARD);
        return;
    case 98:
        PressMoveKey(AutoMode::BACKWARD);
        return;
    case 99:
        PressMoveKey(AutoMode::SIDE_B);
        return;
    case 100:
        PressMoveKey(AutoMode::SIDE_A);
        return;
    case 101:
        PressJump();
        return;
    case 102:
        ToggleWalkRun();
        return;
    // The target keys: F1 self, F2-F6 the party members, the attack key, Tab.
    case 29:
        TargetSelf();
        return;
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
        // The party index counts from 0: message 30 gives member 0 and message 34 gives member 4.
        TargetPartyMember(static_cast<std::uint32_t>(iKind - 30));
        return;
    case kEmoteEndMessage:
    case kEmoteFreezeMessage:
    case kEmoteResumeMessage:
        // The three kinds share one method, which needs the kind itself to tell end, freeze and
        // resume apart.
        RunEmoteControl(iKind);
        return;
    case 42:
        AttackTarget();
        return;
    case kCycleTargetMessage:
        CycleTarget();
        return;
    case kRepeatEmoteMessage:
        RepeatEmote();
        return;
    case kPrivateStoreQuestionMessage:
        OpenPrivateStoreQuestion();
        return;
    case kStoreCancelAnswerMessage:
        // The cancel answer opens no window, but it must still clear the flag, as the sell, buy
        // and search answers do.
        m_bStoreQuestionPending = false;
        return;
    case kSlashKeyMessage:
        TypeIntoChat("");
        return;
    case kAutoRunSwitchMessage:
        if (g_pkMainChar && !g_pkMainChar->IsInMode45()) {
            // The new state is the opposite of the current one, so two of these messages in a row
            // cancel each other out.
            m_kAutoMode.Set(!m_kAutoMode.IsAutoRun());
            FollowTarget(nullptr, false);
        }
        return;
    case kSocketItemMessage: {
        std::uint16_t usLocation = 0;
        if (ItemContainer::Instance().FindEnchantSocketAddItem(&usLocation)) {
            // A location keeps its cell in the low ten bits. The upper six bits come from the
            // place where the socket item was found and the cell from a: a found location of
            // 0x2405 and a = 0x0C give 0x2400 | 0x00C = 0x240C. When no such item is found,
            // nothing is sent.
            const auto usCell = static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) & 0x3FF);
            SendItem68Req(static_cast<std::uint16_t>((usLocation & ~0x3FF) | usCell),
                          static_cast<std::uint16_t>(b));
        }
        return;
    }
    case kPrisonRecordMessage:
    case 251:
    case kConfirmRecordMessage:
    case 253:
        HandleNamedRecord(iKind, a);
        return;
    case kTradeProposalTimeoutMessage:
        CloseTradeProposal();
        return;
    case kTradeCancelMessage:
        SendZoneMessage(19, 7, nullptr, 0);
        return;
    case kToggleSitMessage:
        ToggleSit();
        return;
    case kStanceMessage:
        ToggleStance();
        return;
    case kStoreQuestionKeyMessage:
        PostMessage157();
        return;
    case kQuest7Message:
        // The value travels in b, cut to its low 16 bits; a is ignored. The epic quest message
        // below does the same.
        SendQuest7(static_cast<std::uint16_t>(b));
        return;
    case kEpicQuestMessage:
        SendEpicQuestReq(static_cast<std::uint16_t>(b));
        return;
    case kHPSoulStoneMessage:
        UseHPSoulStone();
        return;
    case kSPSoulStoneMessage:
        UseSPSoulStone();
        return;
    case kFullMapMessage:
        // Without a minimap view the key does nothing, yet the message still counts as handled.
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->ToggleFullMap();
        }
        return;
    case kWorldMapMessage:
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->ForwardFullMapCommand();
        }
        return;
    case kRenderUiMessage:
        m_bRenderUi = !m_bRenderUi;
        return;
    case kHideOthersMessage:
        ToggleHideOthers();
        return;
    case kMiniHouseSettingsMessage:
        SendMiniHouseSettings();
        return;
    case kMiniHouseCancelEditMessage:
        CancelMiniHouseEdit();
        return;
    case kMiniHousePasswordMessage:
        // Key and password come from the members, not from a and b, so they have to be set before
        // this message runs; what they hold at that moment is what is sent.
        SendMiniHousePassword(m_usMiniHouseVisitKey, m_kMiniHouseVisitPassword);
        return;
    case kLeaveZoneMessage:
        RequestLeaveZone();
        return;
    case kMinimonMessage: {
        // Only exactly 1 means on; a value such as 2 is sent as 0.
        const std::uint8_t ucOn = a == 1 ? 1 : 0;
        SendZoneMessage(4, 188, &ucOn, 1);
        return;
    }
    case kToolItemEndMessage:
        // The tool-item mode ends: the cursor returns to normal and the tool is let go.
        GetCursorState() = CursorState{1, 0};
        SetInventoryMode(0);
        SetToolCell(-1);
        return;
    // The windows' toggles; the key variants wait while an edit box has the focus.
    case 14:
        ToggleSkillWin();
        return;
    case 107:
        ToggleSkillWinKey();
        return;
    case 15:
        ToggleActionWin();
        return;
    case 108:
        ToggleActionWinKey();
        return;
    case 16:
        ToggleQuestWin();
        return;
    case 17:
        TogglePlayGuideWin();
        return;
    case 20:
        ToggleItemMallMenuWin();
        return;
    case 41:
        // This kind only closes the list, and only when it is showing; kinds 179 and 185 are the
        // ones that toggle it.
        if (RkWin* pkList = GetWin(GameWinSlot::ChargedItemListWin); pkList && pkList->IsShown()) {
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->Close(pkList);
            }
        }
        return;
    case 110:
        TogglePartyWinStyleKey();
        return;
    // The store question's answers; the question may be asked again.
    case kStoreSellAnswerMessage:
        m_bStoreQuestionPending = false;
        OpenPrivateStoreSell();
        return;
    case kStoreBuyAnswerMessage:
        m_bStoreQuestionPending = false;
        OpenPrivateStoreBuy();
        return;
    case kStoreSearchAnswerMessage:
        m_bStoreQuestionPending = false;
        ShowMarketSearchWin();
        return;
    // The chat tabs by key, even while the chat window fades in: 181 tab 0, 182 tab 3,
    // 183 tab 2, 184 tab 1, 244 tab 4 (the window's tab commands 26, 24, 23, 22, 25).
    case 181:
    case 182:
    case 183:
    case 184:
    case 244:
        // SelectTabForced is used so that the choice also takes effect during the fade-in. If the
        // slot has no chat view, the key is swallowed without effect.
        if (auto* pkChat = GetView<IChatTabView>(GameWinSlot::ChatDisplayWin2)) {
            pkChat->SelectTabForced(ChatTabCommand(iKind));
        }
        return;
    case 179:
    case 185:
        ToggleChargedItemListWin();
        return;
    case kInventoryLockMessage:
    case kInventoryUnlockMessage: {
        const bool bLock = iKind == kInventoryLockMessage;
        // The slots are touched only when both the window and its view exist, so a lock that
        // arrives without an inventory window dims nothing.
        if (GetWin(GameWinSlot::InventoryWin)) {
            if (IInventoryView* pkInventory = GetInventoryView()) {
                bLock ? pkInventory->DimAllSlots() : pkInventory->UndimAllSlots();
            }
        }
        // Logged whether or not an inventory was there to dim or restore.
        platform::Log(platform::LogLevel::Debug, bLock ? "RKFM_CHARINV_LOCK" : "RKFM_CHARINV_UNLOCK");
        return;
    }
    case 248:
        ToggleExpeditionWin();
        return;
    case 257:
        ApplyItemToSlot(static_cast<std::int32_t>(b));
        return;
    case 258:
        // The mode in b is set only while the inventory window exists; the end of the tool-item
        // mode above resets the mode without this test.
        if (GetWin(GameWinSlot::InventoryWin)) {
            SetInventoryMode(static_cast<std::int32_t>(b));
        }
        return;
    case kCollectRegisterMessage:
    case kCollectCancelMessage:
        // The card item's answer: registered (its bag slot in a), or not; either way the
        // four card windows close.
        if (iKind == kCollectRegisterMessage) {
            SendCollectRegisterReq(static_cast<std::uint8_t>(a));
        }
        // The bound comes from the slot's own size, so the loop follows if the number of card
        // windows changes. It runs for the cancel answer as well, after the request of the
        // register answer has been sent.
        for (std::size_t i = 0; i < GameWinSlotSize(GameWinSlot::CollectCardWin); ++i) {
            CloseSlot(GameWinSlot::CollectCardWin, i);
        }
        return;
    case kAutoUseOffMessage: {
        std::uint8_t aucBody[4];
        // The body is the low 32 bits of a; where a pointer-sized integer has 64 bits, the upper
        // half is dropped.
        PutU32(aucBody, static_cast<std::uint32_t>(a));
        SendZoneMessage(4, 302, aucBody, sizeof(aucBody));
        return;
    }
    default:
        break;
    }
    // The name menus take the name the message points at.
    const char* pcMenuName = reinterpret_cast<const char*>(a);
    // The cast above reads nothing; a is used as text only in the three name-menu cases, since for
    // other kinds it may be a plain number. Whoever sends one of these three must keep the text
    // alive until the message is handled, not just until it is queued.
    switch (iKind) {
    case kNameMenuMessage:
        OpenNameMenu(pcMenuName);
        return;
    case kShortNameMenuMessage:
        OpenShortNameMenu(pcMenuName);
        return;
    case kPartyNameMenuMessage:
        OpenPartyNameMenu(pcMenuName);
        return;
    case kDisplayModeMenuMessage:
        OpenDisplayModeMenu();
        return;
    default:
        break;
    }
    // The range ends before 141 plus the menu's size, that is at 155. Message 149, for example,
    // becomes preset 8, which is 1920 x 1440.
    if (iKind >= kFirstResolutionMessage &&
        iKind < kFirstResolutionMessage + static_cast<std::int32_t>(kResolutionMenu.size())) {
        SetResolutionPreset(iKind - kFirstResolutionMessage);
        return;
    }
    // The social handler goes first, and the item windows are asked only if it declines. The item
    // windows get the kind alone, so a message that needs a or b cannot be served there.
    if (HandleSocialMessage(iKind, a, b) || HandleItemWinMessage(iKind)) {
        return;
    }
    if (iKind == kWingMenuMessage) {
        OpenWingStoneMenu(*this);
        return;
    }
    // The choices are consecutive kinds, and the first one stands for saved position 0. Without
    // the window's view the choice is dropped.
    if (iKind >= kWingMenuFirstChoice && iKind < kWingMenuFirstChoice + kWingMenuChoices) {
        if (auto* pkWingStone = GetView<IWingStoneSelectView>(GameWinSlot::WingStoneWin)) {
            pkWingStone->SelectSavedPosition(iKind - kWingMenuFirstChoice);
        }
        return;
    }
    // Comes after the real handlers, so the log line appears only for kinds that nothing above
    // took.
    if (const PendingFrameMessage* pkRow = FindPendingFrameMessage(iKind)) {
        LogPendingOperation(iKind, pkRow->m_pcOperation);
        return;
    }
    // What this class does not know goes to the base framework with both values unchanged.
    RkFrameWork::HandleMessage(iKind, a, b);
}

// HandleMessage passes only valid indices; the check serves other callers, for whom -1 or 15 falls
// back to entry 1, 1024 x 768, and does not read outside the table.
void GameFrameWork::SetResolutionPreset(std::int32_t iPreset) {
    constexpr std::size_t kDefaultPreset = 1; // 1024 x 768
    const std::size_t uiPreset =
        iPreset >= 0 && static_cast<std::size_t>(iPreset) < kResolutionMenu.size()
            ? static_cast<std::size_t>(iPreset)
            : kDefaultPreset;
    SetResolution(kResolutionMenu[uiPreset][0], kResolutionMenu[uiPreset][1]);
}

void GameFrameWork::SetResolution(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The graphic option page shows the size and keeps it in the live options; the window
    // positions are saved with the layout.
    m_uiScreenWidth = uiWidth;
    m_uiScreenHeight = uiHeight;
    // The two members are set first and without condition, so the size is remembered even when the
    // graphic option page does not exist; the page only mirrors it.
    if (IOptionGraphicView* pkGraphic =
            GetView<IOptionGraphicView>(GameWinSlot::OptionGraphicWin)) {
        pkGraphic->SetResolutionText(uiWidth, uiHeight);
    }
}

// ---- window messages -----------------------------------------------------------------------

namespace {

// Window message ids are a number space apart from the framework message kinds above: 15 is a
// popup choice here but the action window's toggle in HandleMessage, and 23 is a zone record here
// but the logout to the login screen there.
constexpr std::uint32_t kPopupChoiceMessage = 15;
constexpr std::uint32_t kZoneRecordMessage = 23;
constexpr std::uint32_t kWorldRecordMessage = 24;
constexpr std::uint32_t kSystemTextMessage = 25;
constexpr std::uint32_t kBattleTextMessage = 26;
constexpr std::uint32_t kNpcActionMessage = 37;
constexpr std::uint32_t kLeaveWorldMessage = 54;
// The mini-house restore that window message 64 queues.
constexpr std::int32_t kRestoreMHMessage = 219;
// The colour row of the GT notices (ColorInfo.zrn) and how long they stay.
constexpr std::uint32_t kGTInformColourRow = 35;
constexpr float kGTInformSeconds = 3.0f;
// The box of a charged effect (TextData3, with the item's name).
constexpr std::uint32_t kChargedEffectBoxMessage = 82;
constexpr std::uint32_t kChargedEffectText = 0x6C788FA9;

// The pet name editor's answers and the dialogue's confirmation of the name.
constexpr std::uint32_t kPetNamedMessage = 79;
constexpr std::uint32_t kPetNameConfirmedMessage = 80;
constexpr std::uint32_t kPetNameCancelledMessage = 81;
constexpr std::size_t kPetNameBytes = 16;

// 53/7: the pet value and the name in 16 bytes (zero-padded, cut at 16).
void SendPetName(GameFrameWork& kGame, std::uint16_t usPet, const char* pcName) {
    // A missing name sends nothing at all, whereas an empty one would still go out as 16 zero
    // bytes.
    if (!pcName) {
        return;
    }
    // The pet value goes low byte first: 0x1234 becomes 34 12. The initialiser sets the remaining
    // 16 bytes to zero, and the copy below relies on that for its padding.
    std::uint8_t aucBody[2 + kPetNameBytes] = {static_cast<std::uint8_t>(usPet),
                                               static_cast<std::uint8_t>(usPet >> 8)};
    // "Rex" fills three bytes and leaves thirteen zeros. A name of 16 bytes or more fills the
    // whole field and leaves no terminator, so the field's end is its fixed length and not a zero
    // byte.
    std::memcpy(aucBody + 2, pcName, std::min(std::strlen(pcName), kPetNameBytes));
    kGame.SendZoneMessage(53, 7, aucBody, sizeof(aucBody));
}

// The number a window message's data points at (a 32-bit value); 0 without data.
std::int32_t MessageNumber(const void* pvData) {
    std::int32_t iValue = 0;
    if (pvData) {
        // Copies four bytes without asking for alignment, so the sender's data must be at least
        // four bytes long. Messages with shorter data must not come through here.
        std::memcpy(&iValue, pvData, sizeof(iValue));
    }
    return iValue;
}

// Accepts a null window, a missing manager and a window that is not registered, and does nothing
// for them. That lets callers hand over the result of GetWin without a check of their own.
void CloseByManager(RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (pkWin && pkManager && pkManager->IsRegistered(pkWin)) {
        pkManager->Close(pkWin);
    }
}

} // namespace

// pvData carries no type; the id alone decides what it is cast to, so a sender must pair each id
// with the matching struct or text. Ids without a case here go on to OnWindowMessage.
void GameFrameWork::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    switch (uiId) {
    case kPopupChoiceMessage:
        if (pvData) {
            const auto& kChoice = *static_cast<const PopupMenuChoice*>(pvData);
            RunPopupCommand(kChoice.m_iTag, kChoice.m_pOwnerValue);
        }
        return;
    case kZoneRecordMessage:
        if (pvData) {
            SendZoneRecord(*static_cast<const SendRecord*>(pvData));
        }
        return;
    case kWorldRecordMessage:
        if (pvData) {
            SendWorldRecord(*static_cast<const SendRecord*>(pvData));
        }
        return;
    case kSystemTextMessage:
        ShowSystemMessage(static_cast<const char*>(pvData));
        return;
    case kBattleTextMessage:
        if (pvData) {
            ShowBattleMessage(static_cast<const char*>(pvData));
        }
        return;
    case kNpcActionMessage:
        if (pvData) {
            RunNpcAction(*static_cast<const NpcAction*>(pvData));
        }
        return;
    case kLeaveWorldMessage:
        // Calls LeaveWorld directly and not RequestLeaveZone, so no 6/28 request goes to the zone
        // server first.
        LeaveWorld();
        return;
    default:
        OnWindowMessage(uiId, pvData);
        return;
    }
}

// Second stage of OnMessage. A case usually fetches a view and does nothing when it is missing,
// since a window may not have been created; unknown ids are ignored. The order of opening a window
// and filling its view differs from case to case and matters when changing one.
void GameFrameWork::OnWindowMessage(std::uint32_t uiId, const void* pvData) {
    using enum GameWinSlot;
    // Read only by the messages that carry a number: the others' data may be shorter.
    const auto iValue = [pvData] { return MessageNumber(pvData); };
    switch (uiId) {
    case 40:
        // The current tab is closed before the one with the given number opens; a message without
        // data means tab 0.
        CloseCommunityTab();
        OpenCommunityTab(iValue());
        return;
    case 41:
        if (IGuildListView* pkGuild = GetView<IGuildListView>(GuildWin)) {
            pkGuild->Refresh();
        }
        return;
    case 45:
        OpenSlot(GuildWarStateWin);
        return;
    case 46:
        // Closing first makes a window that is already up go through its opening again. The text
        // is handed over after the opening; without data the window opens and gets no text.
        CloseSlot(GuildWarInformWin);
        OpenSlot(GuildWarInformWin);
        if (pvData) {
            if (auto* pkInform = GetView<IGuildWarInformView>(GuildWarInformWin)) {
                pkInform->ShowInform(static_cast<const char*>(pvData));
            }
        }
        return;
    case 50:
    case 51:
        if (auto* pkState = GetView<IGuildWarStateView>(GuildWarStateWin)) {
            // Two ids, one list each: 50 refreshes list 0 and 51 refreshes list 1.
            pkState->RefreshList(static_cast<std::int32_t>(uiId - 50));
        }
        return;
    case 52:
        // The window is opened before its view takes the item value, the reverse of the wing stone
        // case below, which refreshes the view and then opens.
        OpenSlot(RoarWin);
        if (auto* pkRoar = GetView<IRoarView>(RoarWin)) {
            pkRoar->TakeItemValue(iValue());
        }
        return;
    case 53:
        if (auto* pkWingStone = GetView<IWingStoneView>(WingStoneWin)) {
            pkWingStone->Refresh();
        }
        OpenSlot(WingStoneWin);
        SetWingStoneSlot(iValue());
        return;
    case 55:
        OpenSlot(SkillWin);
        if (ISkillView* pkSkills = GetView<ISkillView>(SkillWin)) {
            pkSkills->OpenProductSkillSelect();
        }
        return;
    case 57:
        if (auto* pkAnnounce = GetView<IAnnounceView>(MHAnnounceWin)) {
            pkAnnounce->ClearLines();
        }
        return;
    case 58:
        ResetMHJoinWin();
        return;
    case 60:
        SelectMHPanel(0);
        return;
    case 61:
        // An open popup menu is closed before the two panels are reset, so it does not stay up
        // over panels that have changed beneath it.
        CloseByManager(GetWin(PopupMenuWin));
        for (const GameWinSlot eSlot : {MHInfoWin, MHPortalListWin}) {
            if (auto* pkPanel = GetView<IMiniHouseResetView>(eSlot)) {
                pkPanel->Reset();
            }
        }
        return;
    case 62:
        SelectMHPanel(iValue());
        return;
    case 63:
        CloseByManager(GetWin(MHMouseControlWin));
        return;
    case 64:
        // Only queued, with a = 1 and b = 0: the restore runs when the framework handles its
        // messages, not inside the dispatch of this one.
        QueueMessage(kRestoreMHMessage, 1, 0);
        return;
    case 65:
        CloseByManager(GetWin(MHMinimizeWin));
        // A hidden panel is shown before it is closed, so the close always acts on a visible
        // window.
        if (RkWin* pkPanel = GetWin(MHCurrentWin)) {
            if (!pkPanel->IsShown()) {
                pkPanel->Show(true);
            }
            CloseByManager(pkPanel);
        }
        return;
    case 66:
        CloseByManager(GetWin(MHEmotionWin));
        return;
    case 67:
        if (ISkillView* pkSkills = GetView<ISkillView>(SkillWin)) {
            // Only the low byte of the number counts: 0x105 arrives as 5.
            pkSkills->OpenSkillInitWin(static_cast<std::uint8_t>(iValue() & 0xFF));
        }
        return;
    case 71:
        if (IGuildListView* pkAcademy = GetView<IGuildListView>(GuildAcademyWin)) {
            pkAcademy->Refresh();
        }
        return;
    case 72:
        // The dialog shows its item as it opens.
        if (auto* pkRepair = GetView<IItemRepairTargetView>(ItemRepairWin)) {
            pkRepair->SetTarget(static_cast<std::uint16_t>(iValue() & 0xFFFF));
        }
        OpenSlot(ItemRepairWin);
        return;
    case 73: {
        // Both notice windows are closed before the new one opens, so a guild war notice and a GT
        // notice do not stand on the screen together, and a GT notice that is still up starts
        // afresh.
        CloseByManager(GetWin(GuildWarInformWin));
        CloseByManager(GetWin(GTInformWin));
        OpenSlot(GTInformWin);
        if (!pvData) {
            return;
        }
        const GameColor kColour = GetColorInfo(kGTInformColourRow);
        if (ILargeInformView* pkInform = GetView<ILargeInformView>(GTInformWin)) {
            // Packs the colour as red, green, blue, alpha from the top byte down: 255, 128, 0 with
            // alpha 255 gives 0xFF8000FF. Each channel is widened to 32 unsigned bits before its
            // shift, as a plain int could overflow into the sign bit at 24.
            pkInform->ShowLargeInform(static_cast<const char*>(pvData),
                                      std::uint32_t{kColour.r} << 24 |
                                          std::uint32_t{kColour.g} << 16 |
                                          std::uint32_t{kColour.b} << 8 | kColour.a,
                                      kGTInformSeconds);
        }
        return;
    }
    case kChargedEffectBoxMessage: {
        // The charged effect's notice: one OK button, nothing to answer.
        const char* pcItem = pvData ? static_cast<const char*>(pvData) : "";
        ShowMsgBoxModal(1, TextData3::GetText(kChargedEffectText), {FormatArg(pcItem)});
        return;
    }
    case kPetNamedMessage:
    case kPetNameConfirmedMessage:
        // The pet name editor's OK, or the dialogue's "PetSetName": the rename (53/7).
        if (const IPetNameEditView* pkName = GetView<IPetNameEditView>(PetNameEditWin)) {
            // Pet and name are read from the editor, not from the message's data, so both messages
            // need the editor's view to exist still; without it no rename is sent.
            SendPetName(*this, pkName->GetPetId(), pkName->GetPetName());
        }
        return;
    case kPetNameCancelledMessage:
        if (const IPetNameEditView* pkName = GetView<IPetNameEditView>(PetNameEditWin)) {
            const std::uint16_t usPet = pkName->GetPetId();
            // The pet value alone, low byte first as in the rename; giving up the name needs no
            // text.
            const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usPet), static_cast<std::uint8_t>(usPet >> 8)};
            SendZoneMessage(53, 9, aucBody, sizeof(aucBody));
        }
        return;
    case 76:
        if (ITargetView* pkTarget = GetView<ITargetView>(TargetWin)) {
            // The count is first set to 0, so the new one is applied from an empty state whatever
            // the previous target left behind.
            pkTarget->SetSoulCount(0, true, true);
            // The main character's target change passes one byte.
            const std::uint8_t ucCount = pvData ? *static_cast<const std::uint8_t*>(pvData) : 0;
            // Reads exactly one byte. iValue() would copy four and run past the end of data this
            // short.
            pkTarget->SetSoulCount(ucCount, true, true);
        }
        return;
    default:
        return;
    }
}

// ---- NPC dialogue actions ------------------------------------------------------------------

namespace {

constexpr std::size_t kNpcActionWordLimit = 31;
// The mover upgrade waits while a bar runs or the main character rides (mode 6).
constexpr std::uint8_t kRideMode = 6;
constexpr std::uint32_t kMoverUpgradeBusyText = 0xE2CEEF05; // TextData3

// The class words of the dialogue and the class each one reports.
struct NpcClassWord {
    const char* m_pcWord;
    std::uint32_t m_uiClass;
};
// RunNpcAction compares whole words, with case, so "Knight" does not catch "HolyKnight" and the
// order of the rows does not matter. The number goes out as the last field of the quest trigger
// (17/2).
constexpr NpcClassWord kNpcClassWords[] = {
    {"Gladiator", 4}, {"Knight", 5},         {"HolyKnight", 9}, {"Guardian", 10},
    {"SharpShooter", 14}, {"Ranger", 15}, {"Warrock", 19},   {"Wizard", 20}};

// The number at the start of the argument, as the usual decimal conversion reads it: a
// missing number is 0; values beyond 32 bits keep their low bits, as the senders cut them.
std::uint32_t NpcActionNumber(const std::string& kArgument) {
    // Text after the digits is ignored: "12abc" gives 12. "-1" becomes 0xFFFFFFFF and "4294967297"
    // becomes 1, because only the low 32 bits stay.
    return static_cast<std::uint32_t>(std::strtoll(kArgument.c_str(), nullptr, 10));
}

} // namespace

// Splits at the first run of blanks or tabs: "linkto 3 7" gives the word "linkto" and the argument
// "3 7". Blanks at the end stay in the argument, so "beautyshop " would not match "beautyshop". A
// text that begins with a blank gives an empty word, and null gives two empty strings.
GameFrameWork::NpcActionWords GameFrameWork::SplitNpcAction(const char* pcText) {
    NpcActionWords kWords;
    if (!pcText) {
        return kWords;
    }
    const std::string_view kText(pcText);
    std::size_t uiEnd = kText.find_first_of(" \t");
    if (uiEnd == std::string_view::npos) {
        uiEnd = kText.size();
    }
    // An overlong word is cut to 31 characters, but uiEnd keeps its true end, so the argument
    // search below still starts behind the whole word and not in its middle.
    kWords.m_kWord.assign(kText.substr(0, std::min(uiEnd, kNpcActionWordLimit)));
    const std::size_t uiArgument = kText.find_first_not_of(" \t", uiEnd);
    if (uiArgument != std::string_view::npos) {
        kWords.m_kArgument.assign(kText.substr(uiArgument));
    }
    return kWords;
}

void GameFrameWork::SendScriptAckReq(std::uint8_t ucValue) {
    SendZoneMessage(8, 29, &ucValue, 1);
}

void GameFrameWork::SendNpcActReq(std::uint8_t ucValue) {
    SendZoneMessage(8, 115, &ucValue, 1);
}

void GameFrameWork::SendNpcMenuClose() {
    SendZoneMessage(8, 11, nullptr, 0);
}

void GameFrameWork::SendQuestTriggerEvent(std::uint16_t usQuest, std::uint8_t ucValue,
                                          std::uint32_t uiNumber) {
    // Seven bytes without padding: the quest at 0, the value at 2, the number at 3. A plain struct
    // would be padded by the compiler, so the fields are placed by hand.
    std::uint8_t aucBody[7];
    PutU16(aucBody, usQuest);
    aucBody[2] = ucValue;
    PutU32(aucBody + 3, uiNumber);
    SendZoneMessage(17, 2, aucBody, sizeof(aucBody));
}

// The words are tested one after another, and a known word ends the call even when its argument is
// not understood: "logout" with anything but "beautyshop" does nothing. An unknown word falls
// through to the end and is ignored.
void GameFrameWork::RunNpcAction(const NpcAction& kAction) {
    const NpcActionWords kWords = SplitNpcAction(kAction.m_pcText);
    const std::string& kWord = kWords.m_kWord;
    const std::string& kArgument = kWords.m_kArgument;
    // The cut to 16 bits turns -1 into 0xFFFF, so a test for "no quest" has to look at
    // m_iQuestWord itself, as the class words below do.
    const auto usQuest = static_cast<std::uint16_t>(kAction.m_iQuestWord);
    if (kWord == "server_ack") {
        SendScriptAckReq(static_cast<std::uint8_t>(NpcActionNumber(kArgument)));
        return;
    }
    if (kWord == "NpcAct") {
        SendNpcActReq(static_cast<std::uint8_t>(NpcActionNumber(kArgument)));
        return;
    }
    if (kWord == "quest_ack") {
        const std::uint32_t uiNumber = NpcActionNumber(kArgument);
        // A record of -1 means that no reward was chosen. Otherwise the choice is stored locally
        // if the service is there, and sent as 17/17 before the trigger, so the server knows the
        // reward when the trigger arrives.
        if (kAction.m_iRecord != -1) {
            if (const auto& store = GetGameServices().m_kStoreRewardChoice) {
                store(usQuest, kAction.m_iRecord);
            }
            std::uint8_t aucBody[6];
            PutU16(aucBody, usQuest);
            PutI32(aucBody + 2, kAction.m_iRecord);
            SendZoneMessage(17, 17, aucBody, sizeof(aucBody));
        }
        // Sent with or without a reward choice; the number from the dialogue text is its last
        // field.
        SendQuestTriggerEvent(usQuest, kAction.m_ucValue, uiNumber);
        return;
    }
    if (kWord == "logout") {
        if (kArgument == "beautyshop") {
            GoToHairShop();
        }
        return;
    }
    if (kWord == "getin") {
        if (kArgument == "weddinghall") {
            NetMgr::Instance().SendToZone(8, 86, nullptr, 0);
        }
        return;
    }
    if (kWord == "HolyReward_Req") {
        // One byte whose value nothing gives a meaning; zero. The dialogue closes with the
        // dialogue window.
        const std::uint8_t ucUnused = 0;
        SendZoneMessage(37, 60, &ucUnused, 1);
        return;
    }
    for (const NpcClassWord& kClass : kNpcClassWords) {
        if (kWord == kClass.m_pcWord) {
            // Without a quest the class word is still recognised and ends the call, but nothing is
            // sent.
            if (kAction.m_iQuestWord != -1) {
                SendQuestTriggerEvent(usQuest, kAction.m_ucValue, kClass.m_uiClass);
            }
            return;
        }
    }
    if (kWord == "opendlg") {
        OpenNpcActionWin(kArgument);
        return;
    }
    if (kWord == "linkto") {
        LinkNpcDialog(kArgument);
    }
}

bool GameFrameWork::ms_bGemWinFromDialog = false;

// The names are compared exactly, and one that is not listed opens nothing. Each branch decides
// for itself about the bag, the inventory mode and whether the dialogue ends, so a new window has
// to settle these three as well.
void GameFrameWork::OpenNpcActionWin(const std::string& kWhich) {
    using enum GameWinSlot;
    // The NPC's item windows open beside the bag; a plain click on an item means nothing
    // special while they are open.
    auto openBag = [this] {
        // A bag that is already on the screen is left as it is.
        if (!IsOnScreen(GetWin(InventoryWin))) {
            OpenInventoryWin();
        }
    };
    auto clearUpgradeSlots = [this] {
        if (auto* pkUpgrade = GetView<IItemWorkView>(ItemUpgradeWin)) {
            pkUpgrade->Reset();
        }
    };
    if (kWhich == "itemupgrade" || kWhich == "weapontitle" || kWhich == "enchant") {
        // The weapon title and the gem window empty the upgrade window's slots before they open;
        // the upgrade window itself is opened without this reset.
        if (kWhich != "itemupgrade") {
            clearUpgradeSlots();
        }
        SetInventoryMode(0);
        openBag();
        if (kWhich == "itemupgrade") {
            OpenItemUpgradeWin();
        } else if (kWhich == "weapontitle") {
            OpenWeaponTitleWin();
        } else {
            // Set before the call, so that code run by the opening can already tell that the
            // window came from the dialogue. It is static and therefore shared, and nothing in
            // this method sets it back.
            ms_bGemWinFromDialog = true;
            OpenEnchantGemFromKey();
        }
        return;
    }
    if (kWhich == "kingdomquestwin") {
        OpenKingdomQuestWin();
        // The server is told that the NPC menu has closed; no other branch of this method sends
        // this.
        SendNpcMenuClose();
        return;
    }
    if (kWhich == "make_karis") {
        // Nothing happens when the window does not exist or is already on the screen. Otherwise
        // the bag opens first and the window after it.
        if (RkWin* pkKaris = GetWin(MakeKarisWin); pkKaris && !IsOnScreen(pkKaris)) {
            OpenSlot(InventoryWin);
            OpenSlot(MakeKarisWin);
        }
        return;
    }
    if (kWhich == "guildmenu") {
        // This menu comes from the task windows and not from a slot, which is why the window
        // manager opens it and OpenSlot does not.
        if (RkWin* pkMenu = GetTaskWin(TaskWin::GuildNpcMenu); pkMenu && !IsOnScreen(pkMenu)) {
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->Open(pkMenu);
            }
        }
        return;
    }
    if (kWhich == "moverupgrade") {
        const auto* pkBar = GetView<ICastingTimerView>(CastingProgressWin);
        // Either reason alone is enough to refuse. A missing bar or main character counts as not
        // busy. The test stands before the bag and the window open, so a refusal leaves only the
        // message and a closed dialogue.
        if ((pkBar && pkBar->IsRunning()) || (g_pkMainChar && g_pkMainChar->GetModeByte() == kRideMode)) {
            ShowSystemMessage(TextData3::GetText(kMoverUpgradeBusyText));
            if (auto* pkDialog = GetView<INpcDialogView>(NpcDialogWin)) {
                pkDialog->CloseDialog();
            }
            return;
        }
        openBag();
        OpenMoverUpgradeWin();
        SetInventoryMode(0);
        return;
    }
    if (kWhich == "itemmix") {
        SetInventoryMode(0);
        openBag();
        OpenItemMixWin();
    }
}

void GameFrameWork::LinkNpcDialog(const std::string& kNumbers) {
    // Two numbers from the dialogue text; anything else (or a number out of range) links
    // nowhere.
    int iFirst = 0;
    int iSecond = 0;
    const char* pcAt = kNumbers.data();
    const char* const pcEnd = pcAt + kNumbers.size();
    // std::from_chars does not skip leading blanks, so the inner loop does. "3 7" gives 3 and 7;
    // "3" alone fails at the second number; in "3 7 9" the rest after the second number is not
    // looked at.
    for (int* piValue : {&iFirst, &iSecond}) {
        while (pcAt < pcEnd && std::isspace(static_cast<unsigned char>(*pcAt))) {
            ++pcAt;
        }
        const auto [pcNext, eError] = std::from_chars(pcAt, pcEnd, *piValue);
        // Covers both text that is no number and a number too large for int. Nothing has been
        // touched at this point, so a bad link leaves the open dialogue as it was.
        if (eError != std::errc()) {
            return;
        }
        pcAt = pcNext;
    }
    RkWin* pkWin = GetWin(GameWinSlot::NpcDialogWin);
    auto* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin);
    if (!pkDialog) {
        return;
    }
    // The order is close, load, open: the old dialogue ends before the new page is loaded, and the
    // window opens with the new page in place.
    pkDialog->CloseDialog();
    pkDialog->LoadFaceCut(iFirst, iSecond);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Open(pkWin);
    }
}

// ---- mini-house settings -------------------------------------------------------------------

namespace {

constexpr std::uint32_t kMiniHouseDepartment = 35;
constexpr std::uint32_t kMiniHouseCreateCommand = 3;
constexpr std::uint32_t kMiniHouseSetPasswordCommand = 43;
constexpr std::uint32_t kMiniHouseSetNameCommand = 46;
constexpr std::uint32_t kMiniHouseSetLimitCommand = 50;
constexpr std::uint32_t kMiniHouseSetFlagCommand = 67;
constexpr std::uint32_t kMiniHouseSetNoticeCommand = 72;
// Used twice: as the limit of a new house when none is given, and as the lowest limit accepted
// when an existing house is changed.
constexpr std::int32_t kMiniHouseDefaultLimit = 2;
constexpr std::int32_t kMiniHouseMaxLimit = 15;
constexpr std::size_t kMiniHousePasswordSize = 9;
constexpr std::size_t kMiniHouseNameSize = 21;
constexpr std::size_t kMiniHouseIntroSize = 101;
// The sum of the creation fields: 1 limit + 9 password + 21 name + 1 option + 101 introduction =
// 133. Changing one size also moves the offsets written out in SendMiniHouseSettings.
constexpr std::size_t kMiniHouseCreateSize = 133;
constexpr std::uint32_t kMiniHouseSlanderText = 0x24663F86;  // TextData
constexpr std::uint32_t kMiniHouseLimitText = 0x5A8C7393;    // TextData2
constexpr std::uint32_t kMiniHouseDefaultName = 0xF54A3532;  // TextData

// A text the slander filter would change is refused.
bool MiniHouseTextPasses(const std::string& kText) {
    // The filter's result is compared with the original, so a single changed byte refuses the
    // text. A null result counts as unchanged.
    const char* pcFiltered = FilterSlanderText(kText.c_str());
    return !pcFiltered || kText == pcFiltered;
}

// The text cut to the field's size less its terminator, zero-filled.
void PutMiniHouseText(std::uint8_t* pucField, std::size_t uiSize, const std::string& kText) {
    // Clearing the whole field first provides both padding and terminator: a 30-byte name in the
    // 21-byte field keeps 20 bytes and a final zero. The size must be at least 1, since uiSize - 1
    // would wrap at 0. The cut counts bytes and can split a multi-byte character.
    std::memset(pucField, 0, uiSize);
    std::memcpy(pucField, kText.data(), std::min(kText.size(), uiSize - 1));
}

void MiniHousePause() {
    // Blocks the calling thread for at least two milliseconds. With all five settings changed
    // there are four pauses, so a save takes 8 ms or more.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace

// Reads the settings through a service and then takes one of two ways: outside the mini house a
// single creation request with all the fields, inside it a separate request for each setting that
// differs from the current one.
void GameFrameWork::SendMiniHouseSettings() {
    MiniHouseSettings kSettings;
    const GameServices& kServices = GetGameServices();
    // Without the service, or when it reports that it has nothing to read, no request and no
    // message follow.
    if (!kServices.m_kReadMiniHouseSettings || !kServices.m_kReadMiniHouseSettings(kSettings)) {
        return;
    }
    // Both texts are checked before the first request, so a refusal never leaves the settings half
    // sent. The name is checked as typed, before the default can take its place.
    if (!MiniHouseTextPasses(kSettings.m_kName) || !MiniHouseTextPasses(kSettings.m_kIntroduction)) {
        ShowSystemMessage(TextData::GetText(kMiniHouseSlanderText));
        return;
    }
    std::string kName = kSettings.m_kName;
    // The default stands in for an empty name on both ways. In an existing house this means that
    // clearing the name sends a rename to the default, unless the house already has that name.
    if (kName.empty()) {
        const char* pcDefault = TextData::GetText(kMiniHouseDefaultName);
        kName = pcDefault ? pcDefault : "";
    }
    if (!kSettings.m_bInMiniHouse) {
        std::int32_t iLimit = kSettings.m_iVisitorLimit;
        // A limit that is too low is corrected and the creation goes on: 0 becomes 2, which the
        // window also shows. One that is too high stops it: 20 puts 15 into the window, shows the
        // message and sends nothing, so the player has to confirm again. A limit of 1 goes out as
        // it is.
        if (iLimit <= 0) {
            iLimit = kMiniHouseDefaultLimit;
            if (kServices.m_kShowMiniHouseVisitorLimit) {
                kServices.m_kShowMiniHouseVisitorLimit(iLimit);
            }
        } else if (iLimit > kMiniHouseMaxLimit) {
            if (kServices.m_kShowMiniHouseVisitorLimit) {
                kServices.m_kShowMiniHouseVisitorLimit(kMiniHouseMaxLimit);
            }
            ShowSystemMessage(TextData2::GetText(kMiniHouseLimitText));
            return;
        }
        // Starts as zeros and is then filled by fixed offsets: limit at 0, password at 1, name at
        // 10, option at 31, introduction at 32.
        std::array<std::uint8_t, kMiniHouseCreateSize> aucBody{};
        aucBody[0] = static_cast<std::uint8_t>(iLimit);
        PutMiniHouseText(aucBody.data() + 1, kMiniHousePasswordSize, kSettings.m_kPassword);
        PutMiniHouseText(aucBody.data() + 10, kMiniHouseNameSize, kName);
        aucBody[31] = kSettings.m_ucOption;
        PutMiniHouseText(aucBody.data() + 32, kMiniHouseIntroSize, kSettings.m_kIntroduction);
        SendZoneMessage(kMiniHouseDepartment, kMiniHouseCreateCommand, aucBody.data(),
                        static_cast<std::uint32_t>(aucBody.size()));
        // Set before the creation window is closed, so that code run by the closing already sees
        // the creation as pending.
        m_bMiniHouseCreationPending = true;
        if (kServices.m_kCloseMiniHouseCreation) {
            kServices.m_kCloseMiniHouseCreation();
        }
        return;
    }
    // The own house's settings: one request per changed value.
    bool bSent = false;
    // Pauses before each request except the first, so one changed value goes out without delay.
    // The body is handed over by pointer and must live until the call returns, as the local arrays
    // below do.
    auto send = [&](std::uint32_t uiCommand, const std::uint8_t* pucBody, std::size_t uiSize) {
        if (bSent) {
            MiniHousePause();
        }
        SendZoneMessage(kMiniHouseDepartment, uiCommand, pucBody, static_cast<std::uint32_t>(uiSize));
        bSent = true;
    };
    // The comparison uses the full name, but the request carries at most 20 bytes of it.
    if (kName != kSettings.m_kCurrentName) {
        std::array<std::uint8_t, kMiniHouseNameSize> aucName{};
        PutMiniHouseText(aucName.data(), aucName.size(), kName);
        send(kMiniHouseSetNameCommand, aucName.data(), aucName.size());
    }
    // A flag decides here, not a comparison with a current value as for the others. An emptied
    // password is sent as nine zero bytes.
    if (kSettings.m_bPasswordChanged) {
        std::array<std::uint8_t, kMiniHousePasswordSize> aucPassword{};
        PutMiniHouseText(aucPassword.data(), aucPassword.size(), kSettings.m_kPassword);
        send(kMiniHouseSetPasswordCommand, aucPassword.data(), aucPassword.size());
    }
    std::int32_t iLimit = kSettings.m_iVisitorLimit;
    // Unlike at creation, a limit outside 2 to 15 is dropped without a message: 20 in a house with
    // a limit of 5 becomes 5 again, and the test below then sends nothing.
    if (iLimit < kMiniHouseDefaultLimit || iLimit > kMiniHouseMaxLimit) {
        iLimit = kSettings.m_iCurrentLimit;
    }
    if (iLimit != kSettings.m_iCurrentLimit) {
        const auto ucLimit = static_cast<std::uint8_t>(iLimit);
        send(kMiniHouseSetLimitCommand, &ucLimit, 1);
    }
    const std::string& kIntro = kSettings.m_kIntroduction;
    // An empty introduction counts as no change, so the house keeps the one it has.
    if (!kIntro.empty() && kIntro != kSettings.m_kCurrentIntroduction) {
        // A byte length, then the text: at most 100 bytes, as the creation field holds.
        const std::size_t uiLength = std::min(kIntro.size(), kMiniHouseIntroSize - 1);
        std::array<std::uint8_t, kMiniHouseIntroSize> aucNotice{};
        aucNotice[0] = static_cast<std::uint8_t>(uiLength);
        std::memcpy(aucNotice.data() + 1, kIntro.data(), uiLength);
        // Only the used part goes out: "Hello" is sent as 6 bytes, the length 5 and the text.
        // There is no terminator, unlike in the creation request's fixed field.
        send(kMiniHouseSetNoticeCommand, aucNotice.data(), uiLength + 1);
    }
    // Comes last and is a single byte, sent straight from the settings read at the start.
    if (kSettings.m_ucOption != kSettings.m_ucCurrentOption) {
        send(kMiniHouseSetFlagCommand, &kSettings.m_ucOption, 1);
    }
}
