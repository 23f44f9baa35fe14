#pragma once
// The in-game framework: the screen mode of the game world. Start takes the zone and
// world-manager connections, sets the key map, enters the login map and places the main
// character; Update reads at most 100 messages per connection per frame into OnPacket and
// keeps the game world and its windows going; Render draws the scene and the interface
// (and takes the screenshot without the interface over two frames); Stop releases it all.
// Besides: the replies of the scenario area triggers, the switch that leaves the Escape
// key to the game in a frame, the market search window's last request, the table of
// screen resolutions.

#include "actors/ICharDeadEvent.h"
#include "actors/ToonHandOver.h"
#include "app/ITimer.h"
#include "app/IntervalTimer.h"
#include "app/RkFrameWork.h"
#include "app/RkTList.h"
#include "data/CharName.h"
#include "data/ChatBlockList.h"
#include "data/DataRow.h"
#include "data/FriendList.h"
#include "data/HolyPromiseList.h"
#include "data/ScenarioAreaOwner.h"
#include "effects/CBlindEffect.h"
#include "effects/CameraEffect.h"
#include "effects/ResultBannerSet.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "game/AutoMode.h"
#include "game/ChatInputHistory.h"
#include "game/GameTrade.h"
#include "game/GameWinView.h"
#include "game/GameWindowSet.h"
#include "game/MainCharCollision.h"
#include "game/MarketSearchList.h"
#include "game/MiniHouseRecord.h"
#include "game/MiniHouseWinViews.h"
#include "game/NameMenu.h"
#include "game/PrivateStore.h"
#include "game/RaidInfo.h"
#include "game/RequestFrame.h"
#include "game/ScenarioMapMarks.h"
#include "game/SightServices.h"
#include "game/TaskWin.h"
#include "game/WhisperNameList.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

class ActiveSkillInfo;
class CameraCtrl;
class Char;
class Effect;
class DropItem;
class EffectMgr;
class Item;
class MsgBox;
class IInventoryView;
class IShortCutBarView;
class IMiniMapView;
class KeyMap;
class Net;
class NiAVObject;
class NiCamera;
class NiCollisionGroup;
class NiNode;
class RkWin;
class ScenarioAreaTriggers;
struct SkillEmpowerChange;
struct GameColor;
class mhObject;

class GameFrameWork : public RkFrameWork, public ScenarioAreaOwner, public DeadEventTarget {
    RkDeclareFrameWork;

public:
    static constexpr std::uint32_t kScenarioDepartment = 27;
    static constexpr std::uint32_t kAreaEnteredCommand = 6;
    static constexpr std::uint32_t kAreaLeftCommand = 8;
    static constexpr std::uint32_t kAreaNameSize = 32;
    static constexpr float kMarketSearchRecentSeconds = 3.0f;

    // Messages per connection read in one frame.
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    // Framework messages: the game-screen entry step, the return to character select,
    // the connection-lost box's answer (quit).
    static constexpr std::int32_t kEnterGameMessage = 9;
    // The set-up of a map entered by a map change.
    static constexpr std::int32_t kMapSetUpMessage = 10;
    static constexpr std::int32_t kLeaveZoneMessage = 245;
    static constexpr std::int32_t kConnectionLostMessage = 27;
    // The player asks to quit (the window's close comes as this message), and the quit
    // after the logout wait: the program ends from the game screen.
    static constexpr std::int32_t kRequestQuitMessage = 25;
    static constexpr std::int32_t kQuitGameMessage = 26;
    // The Enter key's action: the chat input opens.
    static constexpr std::int32_t kTypeIntoChatMessage = 11;
    // The placing failure's text (TextData2) and the connection-lost texts (TextData).
    static constexpr std::uint32_t kPlaceFailedText = 0x7E8C8092;
    static constexpr std::uint32_t kLauncherLostText = 0x16526A50;
    static constexpr std::uint32_t kZoneLostText = 0xCBCED23A;
    static constexpr std::uint32_t kWorldLostText = 0xCFCE1341;
    // A window bound to where it was opened closes beyond 170 units (squared).
    static constexpr float kWalkAwayDistanceSquared = 28900.0f;
    static constexpr float kRecentRequestSeconds = 1.0f;
    static constexpr float kRecentNoticeSeconds = 30.0f;
    static constexpr std::size_t kResolutionCount = 15;
    static constexpr std::size_t kWhisperTargetCount = 6;

    // One entry of the resolution table.
    struct Resolution {
        std::uint32_t m_uiWidth = 0;
        std::uint32_t m_uiHeight = 0;
        std::uint8_t m_ucSpare = 0;
        std::uint32_t m_uiAspectClass = 0;
    };
    // A request sent lately: {time, key, opcode}.
    struct RecentRequest {
        float m_fTime = 0.0f;
        std::uint16_t m_usKey = 0;
        std::uint16_t m_usOpcode = 0;
    };
    // A player who attacked the main character: {handle, time}.
    struct RecentNotice {
        std::uint16_t m_usHandle = 0;
        float m_fTime = 0.0f;
    };

    GameFrameWork();
    ~GameFrameWork() override;

    // --- lifecycle --------------------------------------------------------------------------
    // False without the zone or world-manager connection, or when the map cannot be
    // entered; a main character that cannot be placed opens the box that leads back to
    // character select (or posts message 245) and still returns true.
    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;
    // Takes counted references to the network manager's current zone and world-manager
    // connections; false when either is missing (the one found stays held). Sending is
    // switched on for the zone connection.
    bool AttachConnections();
    // Disconnects and drops the zone connection; unless the client is leaving, the world
    // manager's too.
    void ReleaseConnections();
    // The key map with the game's default bindings (made on first use, kept across stays).
    bool ApplyDefaultKeyMap();
    void ReleaseKeyMap();
    KeyMap* GetKeyMap() const;
    // The login map (EnterGameMap): the same map is reloaded (its character nodes
    // cleared) without looking at its rows; another one becomes the current map with its
    // rows' values and is loaded whole. False when that map has no MapViewInfo row.
    bool LoadMap();
    void EnterMapSounds(std::string_view map);
    bool CreateCollisionGroup();
    // The main character's collision node joins the collision group as a collider whose
    // contacts go to the framework's pick result (MainCharCollisionCallback); nothing
    // without a node or a group, or when the node is already in it. A node without
    // collision data is given a box around a standing character.
    void InstallMainCharCollision(NiAVObject* pkNode);
    // Once a frame, after the characters moved: the pick result holds this frame's
    // contacts of the main character with the world's collision copies.
    void TestMainCharCollisions(float fDeltaTime);
    const MainCharContacts& GetMainCharContacts() const { return m_kPickResult; }
    NiCollisionGroup* GetCollisionGroup() const { return m_pkCollisionGroup; }
    // The main character in the scene in its idle pose; false without it.
    bool PlaceMainChar();
    void LeaveMap();
    void DestroyWindows();
    // Draws and presents one loading frame (the map's picture and the bar at 50 % + half
    // the percentage); nothing for a map without MapViewInfo row.
    void ShowLoadingProgress(int iPercent);
    // The bar's width on the screen (0..1) at the percentage.
    static float LoadingBarWidth(int iPercent);
    // The loading picture of the map: "<res>Loading\<picture>.png", else ".tga", else the
    // same two of the MapViewInfo row 0; empty when none exists.
    static std::string FindLoadingPicture(std::string_view mapName);
    // The MapViewInfo row of the map name (row offset 2, 12 bytes), or empty.
    static DataRow FindMapViewInfo(std::string_view mapName);
    // Copies the 61-byte system option block into the live options and applies it.
    static void ApplySystemOptions(const std::uint8_t* pucBlock);
    // ---- Leaving the game screen (game/GameFrameWorkLeave.cpp) ----
    // The client asks to leave the zone: 6/28, the quit notice (3/24 with 1 to the world
    // manager and the zone, then the zone and login connections dropped), then 3/31 to the
    // world manager; the world manager's connection is kept.
    void RequestLeaveZone();
    // Window message 54: the quit notice, then 3/31 to the world manager (which answers
    // with the character list, 3/20).
    void LeaveWorld();
    // Framework messages 23, 24 and 25: the main character stops and its position is
    // sent (8/18), the logout wait starts for its kind (0 login screen, 1 character select,
    // 2 quit) and the zone server is told (4/113, empty); the login screen and the quit
    // also send the layouts and options and save the friend/party list. Nothing during a
    // mini-house dice game.
    void RequestLogoutToLogin();
    void RequestLogoutToCharSelect();
    void RequestQuitGame();
    // The logout wait's cancel: 4/114 to the zone server; the wait ends.
    void CancelLogoutWait();
    // The seconds the running logout wait has left at the time (0 when none runs); the
    // frame ends the wait when they reach 0.
    float GetLogoutSecondsLeft(float fNow) const;
    void UpdateLogoutWait(float fNow);
    // The exit of a finished logout wait, by its kind.
    void FinishLogoutWait(std::int32_t iKind);
    bool IsLogoutWaitRunning() const { return m_iLogoutKind >= 0; }
    std::int32_t GetLogoutKind() const { return m_iLogoutKind; }
    // Seconds the logout wait counts down.
    static constexpr float kLogoutWaitSeconds = 10.0f;
    // The answer to 3/20: the layouts and options go to the world manager, the skill lists
    // and abnormal states are cleared, the friend/party list is saved, and the game
    // switches to character select.
    void ReturnToCharSelect();
    // The NPC's way to the hair shop: the main character stops, one zone message 3/50 that
    // carries the quit notice's opcode and byte, the layouts and options, then the switch
    // to the hair shop screen.
    void GoToHairShop();
    // Framework message 26: the layouts and options sent, the skill lists and abnormal
    // states cleared, then as QuitGameNow.
    void QuitGame();
    // Framework message 27 (the connection-lost box's answer): every connection closes
    // and the framework manager is asked to quit.
    void QuitGameNow();
    // The four blocks of the character kept by the world manager: the shortcut-bar layout
    // (28/17), the window layout (28/21 and 28/22), the game options and the option values
    // (28/59).
    void SendLayoutsAndOptions();

    // ---- Map entry, player commands, play guide (game/GameFrameWorkEntry.cpp) ----
    // Framework messages 9 and 10: the steps of a map the main character stands in.
    void OnMapEntered();
    // 6/3 to the zone server (and 35/10 in a mini house), then the map's play-guide step.
    void OnMapReady();
    // Sit or stand (8/39 or 8/42); a second toggle within 2 s does nothing.
    void ToggleSit();
    static constexpr std::uint32_t kSitToggleMs = 2000;
    // The hide-others mode: 2/23 on, 2/24 off, at most once per interval.
    void ToggleHideOthers();
    // The soul-stone keys: the quest step of the stone (trigger 5 for HP, 4 for SP) is done,
    // then the status window uses the stone when it is ready (20/7, 20/9).
    void UseHPSoulStone();
    void UseSPSoulStone();
    bool IsHideOthersActive() const { return m_bHideOthersActive; }
    void SetHideOthersEnabled(bool bEnabled) { m_bHideOthersEnabled = bEnabled; }
    static constexpr float kHideOthersSeconds = 5.0f;
    // 8/39 (sit) after the position; 8/42 (stand).
    void SendSitReq();
    void SendStandReq();
    // 14/72: the party members' information.
    void SendPartyMemberInfoReq();
    // Play-guide entries: shown and reported (4/218) once each, only once the server's list
    // of seen entries has arrived and while the play guide is on.
    static constexpr std::int32_t kPlayGuideEntryCount = 197;
    bool IsPlayGuideStepDue(std::int32_t iStep) const;
    void SetPlayGuideSeenList(const std::uint8_t* pucIds, std::size_t uiCount);
    void ResetPlayGuide();
    void SetPlayGuideEnabled(bool bOn) { m_bPlayGuideEnabled = bOn; }
    bool IsPlayGuideListReceived() const { return m_bPlayGuideListReceived; }
    // Every frame: an open window whose topic (its name less the last three characters)
    // has a play-guide entry (BasicInfoFindUI.zrn) shows that entry.
    void ShowOpenWindowPlayGuides();
    // Every flagged entry of the link table is reported seen (once the list is there).
    void MarkAllPlayGuidesSeen();
    // The debug permission: cleared at every map entry, set by the server's notice.
    bool IsDebugPermitted() const { return m_bDebugPermission; }
    void SetDebugPermission(bool bOn) { m_bDebugPermission = bOn; }

    // ---- Framework and window messages (game/GameFrameWorkMessages.cpp) ----
    // Window messages of the game windows (id, data, sender); unknown ids do nothing.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // The NPC dialogue's action (window message 37): the command word, blanks or tabs,
    // the argument.
    struct NpcAction {
        const char* m_pcText = nullptr;
        std::int32_t m_iQuestWord = -1; // the low 16 bits are the quest id
        std::uint8_t m_ucValue = 0;
        std::int32_t m_iRecord = -1;
    };
    void RunNpcAction(const NpcAction& kAction);
    // "opendlg": the NPC's window of the argument ("itemupgrade", "weapontitle", "enchant",
    // "kingdomquestwin", "make_karis", "guildmenu", "moverupgrade", "itemmix"; any other
    // opens nothing). "linkto": "%d %d", the dialogue shows that face cut (nothing unless
    // both numbers are there).
    void OpenNpcActionWin(const std::string& kWhich);
    void LinkNpcDialog(const std::string& kNumbers);
    // The gem window was opened by an NPC's dialogue.
    static bool IsGemWinFromDialog() { return ms_bGemWinFromDialog; }
    static void SetGemWinFromDialog(bool bOn) { ms_bGemWinFromDialog = bOn; }
    // Window message 15: the popup menu's choice, its command number and its argument (the
    // name the menu was opened for); the menu closes first. Unknown commands do nothing.
    void RunPopupCommand(std::int32_t iCommand, std::intptr_t pArgument);
    // The window messages that act on the windows (ids 40-82): the data points at the
    // message's number or text; unknown ids do nothing.
    void OnWindowMessage(std::uint32_t uiId, const void* pvData);
    // The ride-along choice: the named player's summoned mount is asked for a free seat
    // (51/1); a player not found shows its text.
    void RideAlongWith(const std::string& kName);
    // The action text's command word (at most 31 characters, up to the first blank or
    // tab) and its argument (after the blanks and tabs that follow).
    struct NpcActionWords {
        std::string m_kWord;
        std::string m_kArgument;
    };
    static NpcActionWords SplitNpcAction(const char* pcText);
    // 8/29 with one byte; 8/115 with one byte; 8/11; 17/2 (u16 id, byte, u32 value).
    void SendScriptAckReq(std::uint8_t ucValue);
    void SendNpcActReq(std::uint8_t ucValue);
    void SendNpcMenuClose();
    void SendQuestTriggerEvent(std::uint16_t usQuest, std::uint8_t ucValue, std::uint32_t uiNumber);
    // The skill-power window's change spread over the skill's chain: one 18/17 per level
    // that changes, each kept as that level's pending change until 18/20 answers.
    void SendSkillEmpower(const SkillEmpowerChange& kChange);
    // Framework message 195: the mini-house creation or settings requests (35/3 and the
    // 35/43-35/72 settings).
    void SendMiniHouseSettings();
    // The screen size of the resolution menu (framework messages 141-155 are presets 0-14):
    // 0 800 x 600, 2 1280 x 768, 3 1280 x 960, 4 1280 x 1024, 5 1400 x 1050, 6 1600 x 1200,
    // 7 and 12 1600 x 900, 8 1920 x 1440, 9 1920 x 1200, 10 1680 x 1050, 11 1280 x 800,
    // 13 1440 x 900, 14 1920 x 1080, any other 1024 x 768.
    void SetResolution(std::uint32_t uiWidth, std::uint32_t uiHeight);
    void SetResolutionPreset(std::int32_t iPreset);

    // ---- Player commands (game/GameFrameWorkCommands.cpp) ----
    // Run only from walking; walk always; the move-mode window's index (0 run, 1 walk).
    void SetRunMode();
    void SetWalkMode();
    void SetMoveModeByIndex(std::int32_t iIndex);
    // Walk <-> run of the main character (framework message 102, the walk/run button and
    // its key); nothing while it is dead, busy, seated, in a store or typing.
    void ToggleWalkRun();
    bool IsWalkRunRefused() const;
    // The mount under the main character is hungry and only walks: a feeding mover or a
    // riding pet whose window holds hunger 0.
    bool IsMountHungry() const;
    // Peace and battle stance (8/8 with the new state).
    void ToggleStance();
    void SendAct8(std::uint8_t ucState);
    // 9/8 and no target; false when there was none.
    bool ClearTarget();
    // Framework message 157 (the private store question), unless an edit box has the focus.
    void PostMessage157();
    static constexpr std::int32_t kPrivateStoreQuestionMessage = 157;
    // 17/7 and 17/11 with the quest id.
    void SendQuest7(std::uint16_t usQuest);
    void SendQuest11(std::uint16_t usQuest);
    // 2/23 (the hide-others mode on) or 2/24 (off).
    void SendScenarioModeAck(bool bOn);
    std::uint32_t GetScreenWidthOption() const { return m_uiScreenWidth; }
    std::uint32_t GetScreenHeightOption() const { return m_uiScreenHeight; }
    // A mini-house creation request is on its way.
    bool IsMiniHouseCreationPending() const { return m_bMiniHouseCreationPending; }

    // ---- The mini house's messages and requests (game/GameMessageMiniHouse.cpp) ----
    MiniHouseRecord& GetMiniHouseRecord() { return m_kMiniHouseRecord; }
    // 35/1 for the bag slot; dropped within 2000 ms of the last one.
    void SendMiniHouseItemUse(std::uint8_t ucSlot);
    // 35/14: a visit of the house of the key (a click on a house in the field); the key
    // is kept for the password request that may follow.
    void SendMiniHouseVisit(std::uint16_t usKey);
    // 35/16 with the house number and the password (at most 8 bytes).
    void SendMiniHousePassword(std::uint16_t usHouse, std::string_view password);
    // The password the prompt took for the house asked to visit (sent by message 199).
    void SetMiniHouseVisitPassword(std::string kPassword) { m_kMiniHouseVisitPassword = std::move(kPassword); }
    // 35/77 and 35/80 with the portal key (not for 0xFFFF; 35/80 neither while the room
    // holds object 60000), 35/83 and 35/86.
    void SendPortalChoose(std::uint16_t usKey);
    void SendPortalSet(std::uint16_t usKey);
    void SendPortalClear();
    void SendMiniHouse86();
    // 35/26 while a piece is moved or repaired (the room's edit mode 2 or more).
    void CancelMiniHouseEdit();
    // 35/61: the furniture animation of an object, at most once per object in 1500 ms.
    void SendObjectAnimation(std::uint16_t usAnimationId, std::uint16_t usObjectId);
    // 35/64 for the object and its furniture effect row.
    void SendFurnitureEffect(std::uint16_t usObjectId, std::uint16_t usEffectKey);
    // The failure text of a furniture effect (35/65): 5831 the price, 5832 the item it
    // needs, 5839 the level range; false when nothing was shown.
    bool ShowFurnitureEffectFailure(std::uint16_t usEffectKey, std::uint16_t usCode);
    // A click on a piece in the room (edit mode 1): it is selected; a second click on the
    // selected piece offers its effect (and joins the dice table's game).
    void ClickMiniHouseFurniture(mhObject* pkObject);
    // The piece's effect offered: the question of text 0x2B622382 with the item's name,
    // then its kind-50000 animation (35/61).
    void OfferFurnitureEffect(const mhObject& kObject);
    // The question box for the effect of the item's row (at most once in 2000 ms): the
    // owner is told first when the level or the money does not suffice; a visitor is told
    // that the effect is the owner's unless the row lets visitors use it. True when the
    // box opened; its yes is message 226, which sends 35/64 for the object.
    bool ConfirmFurnitureEffect(const char* pcText, std::uint16_t usItemId, std::uint16_t usObjectId);
    void SendConfirmedFurnitureEffect();
    std::uint16_t GetFurnitureEffectTarget() const { return m_usEffectTargetId; }

    // ---- Target keys, emotes, the store question (game/GameFrameWorkTargets.cpp) ----
    // The actor becomes the main character's target (9/1): a vehicle is targeted through
    // its driver, a passenger through its vehicle; false for none, one it may not target,
    // or on a map that forbids targets.
    bool SelectTargetActor(Char* pkActor);
    // F1: the main character itself (not in a mini house); F2-F6: party member 0-4 found
    // by name among the actors. False when nothing was selected.
    bool TargetSelf();
    bool TargetPartyMember(std::uint32_t uiIndex);
    // The attack key: the main character attacks its target.
    void AttackTarget();
    // Tab: the next of the nearest living monsters within range, one after the other; a
    // new round starts without a monster in the target. Nothing while the blind effect
    // runs.
    void CycleTarget();
    // The candidates of CycleTarget: living monsters within kCycleTargetRange, nearest
    // first, at most kCycleTargetCount.
    std::vector<Char*> FindCycleTargets() const;
    static constexpr float kCycleTargetRange = 500.0f;
    static constexpr std::size_t kCycleTargetCount = 5;
    std::size_t GetCycleTargetPos() const { return m_uiCycleTargetPos; }
    // P: the running emote is frozen and sent with its time (8/34, milliseconds, at most
    // 65535); without one the current action is sent as an emote (8/32). Nothing while
    // seated on an object or typing.
    void RepeatEmote();
    // The emote time 8/34 carries: whole milliseconds, at most 65535.
    static std::uint16_t EmoteTimeMs(float fSeconds);
    // Framework messages 35 (the emote ends), 36 (it stops where it stands) and 37 (a
    // stopped emote plays on), on the main character's emote.
    static constexpr std::int32_t kEmoteEndMessage = 35;
    static constexpr std::int32_t kEmoteFreezeMessage = 36;
    static constexpr std::int32_t kEmoteResumeMessage = 37;
    void RunEmoteControl(std::int32_t iKind);
    // B (through message 157): the question of the private store (sell, buy, search,
    // cancel: messages 158-161), once at a time; a shown store closes instead.
    void OpenPrivateStoreQuestion();
    bool IsStoreQuestionPending() const { return m_bStoreQuestionPending; }
    static constexpr std::int32_t kStoreSellAnswerMessage = 158;
    static constexpr std::int32_t kStoreBuyAnswerMessage = 159;
    static constexpr std::int32_t kStoreSearchAnswerMessage = 160;
    static constexpr std::int32_t kStoreCancelAnswerMessage = 161;
    // The heap record framework messages 250-253 carry (the message's first value): a
    // character name and four words. Handling the message frees it, once.
    struct NamedRecord {
        CharName m_kName{};
        std::array<std::uint32_t, 4> m_auiWords{};
    };
    static constexpr std::int32_t kPrisonRecordMessage = 250;
    static constexpr std::int32_t kConfirmRecordMessage = 252;
    void QueueNamedRecord(std::int32_t iKind, const CharName& kName);
    // 250 the prison request (31/1, 30000 minutes), 252 the confirmation (2/97 with the
    // name), 251 and 253 nothing; the record is freed in every case.
    void HandleNamedRecord(std::int32_t iKind, std::intptr_t a);

    // Leaves the re-login key with the account screen (when it is registered), so that
    // its next login request logs in again without the form. False without it.
    static bool ArmRelogin(const std::uint8_t* pucKey, std::size_t size);

    // --- frame helpers ----------------------------------------------------------------------
    void CloseWalkAwayWin();
    void ShowHud(bool bShow);
    void PruneRecentRequests(float fTime);
    void PruneRecentNotices(float fTime);
    void CloseFocusLossWins();
    void NoteRecentRequest(float fTime, std::uint16_t usKey, std::uint16_t usOpcode);
    void NoteAttacker(std::uint16_t usHandle, float fTime);
    const std::vector<RecentRequest>& GetRecentRequests() const { return m_kRecentRequests; }
    const std::list<RecentNotice>& GetRecentNotices() const { return m_kRecentNotices; }
    // ---- battle messages (game/GameMessageBattle*.cpp) ----
    // Whether a body of `iLength` bytes holds `uiSize`; a short one is logged as dropped.
    static bool BattleBodyHolds(const char* pcOperation, std::int32_t iLength,
                                const std::uint8_t* pucPayload, std::size_t uiSize);
    // The actor of a handle the character manager holds; null for 0xFFFF and unknown ones
    // (the battle messages look actors up without asking the server for them).
    static Char* FindBattleActor(std::uint16_t usHandle);
    // The status window shows the main character's values anew; the skill book its list.
    void RefreshStatusWin();
    void RefreshSkillWin() const;
    // Each quick-slot bar's view in turn (the bars not made are passed over).
    template <class Call, class View = IShortCutBarView> void ForEachShortCutBar(Call&& kCall) const {
        for (RkWin* pkBar : GetShortCutBars()) {
            if (View* pkView = ViewOf<View>(pkBar)) {
                kCall(*pkView);
            }
        }
    }
    // The main character was attacked: a running logout wait ends (the server is told)
    // and the status window blinks.
    void NoteAttacked();
    bool WasAttacked() const { return m_bAttacked; }
    // A reported hit joins its attacker's swing (or shows at once); a hit that leaves no
    // HP marks its target dying.
    void AddBattleHit(Char& kAttacker, std::int16_t sAttackId, std::int16_t sHitIndex,
                      std::uint32_t uiFlags, std::uint16_t usTarget, std::uint16_t usSequence,
                      std::uint32_t uiHPAfter, std::uint8_t ucShown);
    // The main character's kills counted for the play guide (3 shows its entry, 4: done).
    std::int32_t GetPlayGuideKills() const { return m_iPlayGuideKills; }
    // With a mystery-vault key in the bag its window shows the own level against the
    // key's; false without a key.
    bool ShowMysteryVaultForKey();
    // The skill-effect mark of the last skill shot (9/94) and its skill id.
    bool HasSkillEffectMark() const { return m_ucSkillEffectMark != 0; }
    std::uint16_t GetSkillEffectSkill() const { return m_usSkillEffectSkill; }
    // The windows that close when the main character walks away from where they opened.
    void AddWalkAwayWin(RkWin* pkWin) { m_kWalkAwayWins.AddTail(pkWin); }
    RkWin* GetWalkAwayWin() const { return m_pkWalkAwayWin; }
    void AddHudWin(RkWin* pkWin) { m_kHudWins.AddTail(pkWin); }
    // Only in windowed mode: the window closes when the application loses the focus.
    void AddFocusLossWin(RkWin* pkWin);
    void RemoveFocusLossWin(RkWin* pkWin);
    const std::set<RkWin*>& GetFocusLossWins() const { return m_kFocusLossWins; }
    // The windows Escape closes: filled as the screen starts.
    void FillEscCloseWins();
    void CloseEscWins();
    const std::set<RkWin*>& GetEscCloseWins() const { return m_kEscCloseWins; }
    // Shows the O/X quiz mark (right or wrong) on the first Update 4 s from now.
    void ArmOXMark(float fNow, bool bRight);
    bool IsOXMarkPending() const { return m_bOXPending; }

    // The screenshot without the interface: the next frame hides the interface, the one
    // after is captured and the interface returns.
    void RequestShotWithoutUi() { m_bUiShown = false; }
    bool IsUiShown() const { return m_bUiShown; }
    bool IsShotPending() const { return m_bShotPending; }
    std::uint32_t GetShotCount() const { return m_uiShotCount; }
    // Whether the connection-lost box was shown in this stay.
    bool IsConnectionLostShown() const { return m_bConnectionLostShown; }

    Net* GetZoneNet() const;
    Net* GetWorldNet() const;
    bool IsLeaving() const { return m_bLeaving; }
    void SetLeaving(bool bLeaving) { m_bLeaving = bLeaving; }
    // 0 while the zone connection's messages are read, 1 while the world manager's are.
    std::int32_t GetPacketSource() const { return m_iPacketSource; }
    void SetGraphicsApplied() { m_bGraphicsApplied = true; }
    // The camera the scene is drawn with, and its place behind the main character.
    NiCamera* GetCamera() const;
    // The screen overlays the game screen owns while it runs (null outside): the blind
    // vignette, the camera fade and the result banners.
    CBlindEffect* GetBlindEffect() const { return m_spBlindEffect; }
    CameraEffect* GetCameraEffect() const { return m_spCameraEffect; }
    ResultBannerSet* GetResultBanners() const { return m_pkResultBanners.get(); }

    // --- resolutions --------------------------------------------------------------------------
    void InitResolutionTable();
    const std::array<Resolution, kResolutionCount>& GetResolutions() const {
        return m_akResolutions;
    }
    // The aspect class of the first entry of that exact size; 0 when none matches.
    std::uint32_t GetAspectClass(std::uint32_t uiWidth, std::uint32_t uiHeight) const;

    // 27/6 on the zone connection: the main character entered the area. The body is the
    // name in 32 bytes (at most 32 characters, zero-padded).
    void SendScenarioReply6(const char* areaName) override;
    // 27/8: the main character left the area.
    void SendScenarioReply8(const char* areaName) override;
    // The abnormal-state request (9/84) on the zone connection: the message is the opcode
    // 9300 then the state's 16-bit key, little-endian.
    static std::array<std::uint8_t, 4> BuildAbStateRequest(std::uint16_t usKey);
    void SendAbStateRequest(std::uint16_t usKey);
    // The area triggers of scenarios (the process-wide object).
    ScenarioAreaTriggers* GetAreaTriggers();

    // The registered game framework, or null.
    static GameFrameWork* Find();

    // The pending Escape: raised when Escape goes down, lowered when it is let go. The
    // game acts on a press (framework message 28, on the release) only while it is
    // raised; windows that take Escape clear it.
    void SetEscapeToGame(bool bEscape) { m_bEscapeToGame = bEscape; }
    bool IsEscapeToGame() const { return m_bEscapeToGame; }

    // The market search window (not counted) and the application time of its last search
    // request, in seconds. Waits for MarketSearchWin, which sets both.
    void SetMarketSearchWin(RkWin* pkWin) { m_pkMarketSearchWin = pkWin; }
    bool HasMarketSearchWin() const { return m_pkMarketSearchWin != nullptr; }
    void SetLastMarketSearchTime(float fTime) { m_fLastMarketSearchTime = fTime; }
    float GetLastMarketSearchTime() const { return m_fLastMarketSearchTime; }
    // A search request counts as recent for 3 seconds (3 included).
    bool IsMarketSearchRecent(float fNow) const;

    // ---- The window set (game/GameFrameWorkWindows.cpp) ----
    // Makes every window of the game screen in its order, opens, hides and places them as
    // the screen starts, and fills the HUD and walk-away lists. False when the team score
    // board cannot be made: the windows made so far are destroyed again.
    bool CreateWindows();
    // The window of a member (m_pk<member>), index i of a member of several; null when
    // its factory made nothing or the set is not made.
    RkWin* GetWin(GameWinSlot eSlot, std::size_t uiIndex = 0) const;
    // The view V (game/*WinViews.h) of a member's window; null while that window is not
    // made or does not speak V. The game goes on without the call then.
    template <class V> V* GetView(GameWinSlot eSlot, std::size_t uiIndex = 0) const {
        return ViewOf<V>(GetWin(eSlot, uiIndex));
    }
    // The inventory's view, which many steps tell (null without the window).
    IInventoryView* GetInventoryView() const;
    // The class the member's window was asked of (Count while none was asked).
    GameWinClass GetWinClass(GameWinSlot eSlot, std::size_t uiIndex = 0) const;
    // A member's window opened or closed by the window manager (nothing without it).
    void OpenSlot(GameWinSlot eSlot, std::size_t uiIndex = 0) const;
    // Opened if need be and shown (a window kept open but hidden shows too).
    void ShowSlot(GameWinSlot eSlot, std::size_t uiIndex = 0) const;
    void CloseSlot(GameWinSlot eSlot, std::size_t uiIndex = 0) const;
    // The four tooltip windows the whole program shares (tooltip, item, skill and
    // soul-stone information), made by the first game entry and kept after it.
    static constexpr std::size_t kSharedTipCount = 4;
    static RkWin* GetSharedTipWin(std::size_t uiIndex);
    const RkTList<RkWin*>& GetHudWins() const { return m_kHudWins; }
    const RkTList<RkWin*>& GetWalkAwayWins() const { return m_kWalkAwayWins; }
    // The percentage the loading frame showed last.
    std::int32_t GetLoadingPercent() const { return m_iLoadingPercent; }
    // Whether each extra shortcut bar pair shows its vertical bar.
    bool IsShortCutSubVertical(std::size_t i) const { return m_abShortCutSubVertical[i % 4]; }
    // The play-guide entries seen (-1 not seen, else the entry's own index).
    const std::array<std::int32_t, kPlayGuideEntryCount>& GetPlayGuideSeen() const {
        return m_aiPlayGuideSeen;
    }
    // The character options that open the play-guide button and the basic-info tips.
    void SetPlayGuideOption(bool bOn) { m_bPlayGuideOption = bOn; }
    bool IsPlayGuideOption() const { return m_bPlayGuideOption; }
    void SetBasicInfoOption(bool bOn) { m_bBasicInfoOption = bOn; }
    bool IsBasicInfoOption() const { return m_bBasicInfoOption; }
    // A window action that waits until the equipment changes; the next item worn runs it
    // (once).
    void DeferUntilEquipped(std::function<void()> kAction) { m_kDeferredEquipAction = std::move(kAction); }
    void RunDeferredEquipAction();
    // Whom the aimed ground skill's area marks (0 enemies, 1 none, 2 party members); -1
    // while no ground skill waits for its point.
    int GetAimedSkillTargetKind() const;
    // The character starts its stay in prison with these minutes left (0: not in prison).
    void SetPrisonMinutes(std::uint32_t uiMinutes) { m_uiPrisonMinutes = uiMinutes; }

    // ---- Window shortcuts (game/GameFrameWorkShortcuts.cpp) ----
    // The NPC-bound window closes; a window not bound to an NPC is left alone.
    void CloseNpcWindow(RkWin* pkWin);
    void SetShortCutMarks();
    void ClearShortCutMarks();
    void UpdateShortcutIcons(std::uint32_t uiId);
    // true closes both gamble-house money windows; false swaps the large and the small.
    void SwapGambleWin(bool bCloseBoth);
    // Only while the slot machine runs: the machine shown folds into its button, else the
    // button opens the machine again.
    void SwapSlotMachineWin();
    void OpenCoinExchangeWin();
    void ToggleGambleHouseCardWin();
    // The three gem removal windows (with an item) or the three gem windows to (x, y).
    void MoveGemWindows(std::int32_t x, std::int32_t y, bool bItem);
    void MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue);
    bool IsFriend(const char* pcName) const;
    // The value held to the actor's maximum HP; false when the actor is unknown or its
    // maximum is 0.
    static bool ClampToMaxHp(std::uint16_t usHandle, std::uint32_t& uiValue);
    // Whether one of the four card windows is busy; says so as a system message.
    bool AreCardWinsBusy();
    // Whether an item upgrade may start: false (with the reason as a system message)
    // while a card window is busy or an upgrade, option or mixing window is shown.
    bool CanStartUpgrade();
    static constexpr std::uint32_t kCardBusyText = 0xC2C6B60F;
    static constexpr std::uint16_t kUpgradeBusyCode = 12460;
    static constexpr std::uint16_t kRandomOptionBusyCode = 12458;

    // ---- Layouts and shortcut bars (game/GameFrameWorkLayout.cpp) ----
    static constexpr std::size_t kLayoutWinCount = 28;
    static constexpr std::size_t kChatLayoutIndex = 23;
    static constexpr std::size_t kSysMsgLayoutIndex = 24;
    // The window of layout index 0..27; null for any other index.
    RkWin* GetLayoutWin(std::size_t uiIndex) const;
    // 28/21: the window layout, refreshed from the windows first (392 bytes).
    void SendWindowLayout();
    // The stored layout: each existing window at its fractions of the screen; a chat
    // window whose stored board is 0 x 0 ends the pass there.
    void ApplySavedLayout();
    void ResetWindowLayout();
    // After a display-size change: remembered places back, the anchored windows again.
    void RelayoutWindows();
    void SaveWindowPositions();
    // The saved layout when one came from the server and the screen keeps its width or
    // height; the default one otherwise.
    void ApplyWindowLayout();
    // The shortcut bars as the bar layout says: each bar's variant and page, the extra
    // bars beyond the number shown closed.
    void ApplyShortcutBarLayout();
    // The default layout when none came from the server: five bars {12 slots, page i,
    // horizontal}.
    static void SetDefaultShortcutBarLayout();
    void RefreshShortcutBars();
    // Both main bars, then each extra bar pair (horizontal, vertical); null where missing.
    std::array<RkWin*, 10> GetShortCutBars() const;
    // 28/17 (24 bytes) and 28/22 (308 bytes) to the world manager.
    void SendShortcutBarLayout();
    void SendGameOptions();
    // Toggles the extra shortcut bars one after the other; the fifth press closes all.
    void CycleShortCutSubWins();
    std::int32_t GetShortCutSubShown() const { return m_iShortCutSubShown; }
    // ---- Quick-slot bar messages (game/GameFrameWorkShortCutBars.cpp) ----
    // Kinds 44-92, 133-138 and 261; false for any other kind.
    bool HandleShortCutBarMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b);
    // Slot use: a skill becomes the main character's next skill; other kinds go to their
    // windows. Slots of 100 and above and empty slots do nothing.
    void UseShortcutSlot(std::uint32_t uiSlot, bool bFlag);
    // The other form of a bar opens on the closing one's page (new, old).
    void SwapMainShortCutWin(RkWin* pkNew, RkWin* pkOld);
    void SwapShortCutSubWin(RkWin* pkNew, RkWin* pkOld, std::size_t uiIndex);
    void RefreshShortCutWins();
    void RefreshShortCutLabels();
    void SwapShortCutForm(RkWin* pkNew, RkWin* pkOld, std::size_t uiEntry);

    // ---- Server messages and requests (the message table and the request frame) ----
    // Every message of the two game connections: offered to the task tree, then routed by
    // department and command to one handler or inline case. Returns the length when a
    // handler, an inline case or a task took the message, else 0.
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    // A line of the system's own in the chat (kept as the last one until the chat window
    // comes).
    void ShowSystemMessage(const char* pcText);
    const std::string& GetLastSystemMessage() const { return m_kLastSystemMessage; }
    // What the death events show: a system line; a chat line (the last one is kept).
    void ShowDeadEventSystemLine(const char* pcText) override;
    void ShowDeadEventChatLine(const char* pcText) override;
    const std::string& GetLastDeadEventChatLine() const { return m_kLastDeadEventChatLine; }

    // Requests: the opcode (department << 10 | command), then the body, sent as one
    // message. Begin* appends the opcode; End* sends what was appended with a last piece.
    void BeginZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand);
    void EndZoneMessage(const void* pvBody, std::uint32_t uiLength);
    void SendZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                         std::uint32_t uiLength);
    void BeginWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand);
    void EndWorldMessage(const void* pvBody, std::uint32_t uiLength);
    void SendWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                          std::uint32_t uiLength);
    // A null body sends the opcode alone.
    void SendWorldRecord(const SendRecord& kRecord);
    // As SendWorldRecord on the zone connection; refused in a mini house.
    void SendZoneRecord(const SendRecord& kRecord);
    // 8/18: the main character's position, truncated toward zero.
    void SendPositionReq(float fX, float fY);
    // 8/23: a move from one point to another.
    void SendMoveReq(float fFromX, float fFromY, float fToX, float fToY);
    // 8/25: the same layout for a move in another move mode; sent only while the
    // move-report switch is on.
    void SendMoveModeReq(float fFromX, float fFromY, float fToX, float fToY);
    void SetMoveReport(bool bOn) { m_bMoveReport = bOn; }
    // 8/32: the emote the main character plays, as its ActionViewInfo id; not sent while
    // the main character sits on an object (action state 4).
    void SendEmoteReq(std::uint8_t ucActionViewId);
    // 35/101, empty: the main character got up from the mini-house object it sat on.
    void SendMiniHouse101();
    // 35/98: the main character reached the action position of a furniture piece (object
    // id, position, kind of use).
    void SendFurnitureSit(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint8_t ucKind);
    bool IsMoveReport() const { return m_bMoveReport; }
    // 32/1 to the world manager: the reported character's name (20 bytes), the two texts
    // the player entered (16 and 256 bytes, cut and zero-filled) and the report text with
    // its 16-bit length (at most 2048). An empty report text shows a box and sends nothing.
    void SendReportReq(const char* pcName, const char* pcShortText, const char* pcLongText);
    // The report text 32/1 carries: at most kReportTextSize bytes, read up to its NUL.
    static constexpr std::uint32_t kReportTextSize = 2048;
    void SetReportText(const char* pcText);
    void ClearReportText() { m_acReportText.fill(0); }
    // 28/57 to the world manager: the live bindings of the given key table entries;
    // nothing for an empty list. Goes out on the world-manager connection of the network
    // manager, so it also works from character select, before the game starts.
    void SendKeyMapReq(std::span<const std::uint16_t> kEntries);
    // 28/59 to the world manager: the 28 game option values (86 bytes).
    void SendOptionsReq();

    // ---- Chat (game/GameFrameWorkChat.cpp) ----
    // The operations the chat windows call; each logs its call ("chat: <operation> ...").
    // A typed line with the prefix of its chat mode ("/p ", "/g ", "/a ", "/w " or none)
    // and the addressee (only logged: for "/w " the window puts the name, a blank and the
    // message into the text); either may be null.
    void SubmitChatInput(const char* pcText, const char* pcPrefix, const char* pcName);
    // A name clicked on a chat board: the input opens with the text, as TypeIntoChat.
    void OpenChatInputWith(const char* pcText);
    // Unless one of the amount windows is in front or the input is open already, the
    // tabbed chat window's input opens with the text (none for null).
    void TypeIntoChat(const char* pcText);
    bool IsChatInputActive() const;
    // "[name] : text" as a line of the tabbed chat window; a chat line as it stands.
    void AddBracketChatLine(const char* pcName, const char* pcText);
    void AddChatWinLine(const char* pcText) const;
    // The mouse wheel over the chat panel (while no other modal window holds the input)
    // scrolls the board one line and keeps the wheel from the camera; a still wheel clears
    // the used mark.
    void ScrollChatByWheel(RkWin* pkPanel, RkWin* pkBoard);
    void ToggleChatBlockListWin();
    void ShowPlayGuideStep(std::int32_t iStep);
    // The play guide on the topic of a window or feature ("ChrStatus", "CharTitle", ...):
    // its search words' pages, or the help window when the guide knows no such topic.
    // Nothing without a name or without the guide window.
    void ShowPlayGuide(const char* pcName);
    // The guide window shown when it is not; closed when it is shown. The toggle (the main
    // menu's guide entry, message 17) closes a shown guide, else refreshes its page view and
    // shows it. The small guide button shown; closed when shown.
    void ShowPlayGuideWin();
    void ClosePlayGuideWin();
    void TogglePlayGuideWin();
    void ShowPlayGuideMinWin();
    void ClosePlayGuideMinWin();
    // The name menu's requests: 21/1, 14/2, 44/12, 42/3, 8/1 and 2/95.
    void SendFriendAddReq(const CharName& kName);
    void SendPartyInviteReq(const CharName& kName);
    void SendRaidInviteReq(const CharName& kName);
    void SendChatBlock3(const CharName& kName);
    void SendChatReq(const char* pcText);
    // A line of the announcement window in a colour of ColorInfo.zrn.
    void ShowAnnounce(const char* pcText, const GameColor& kColour);
    // The next announcement of the main announcement window is a timed one (field states,
    // server notices): it holds the shout's 30 seconds.
    void MarkNextAnnouncementTimed();
    void SendNameAction95(const CharName& kName);
    // 2/70 to the world manager: the chat spam settings {show spam, filter on, threshold}.
    void SendSpamSettings(bool bShowSpam, bool bFilterOn, std::uint8_t ucThreshold);
    // The six recent whisper partners: a name already listed, or the own name, is not
    // added; else it takes the first empty place, or the oldest leaves and it goes last.
    void AddWhisperTarget(const CharName& kName);
    const CharName& GetWhisperTarget(std::size_t uiIndex) const {
        return m_akWhisperTargets[uiIndex % kWhisperTargetCount];
    }
    // The player is a game operator (the operator entries of the chat name menu).
    bool IsOperator() const { return m_bOperator; }
    void SetOperator(bool bOperator) { m_bOperator = bOperator; }
    // Broadcast lines (44/68) are shown only while this is set.
    bool IsBroadcastShown() const { return m_bBroadcastShown; }
    void SetBroadcastShown(bool bShown) { m_bBroadcastShown = bShown; }

    // ---- Chat lines shown (game/GameFrameWorkChatLines.cpp) ----
    // Where every received line, notice and system text reaches the chat windows. Names
    // are 20 bytes, not necessarily terminated. "Silenced" lines are dropped while the
    // main character holds a state of the chat-blocking kind (337); lines of players never
    // open colour markup (a colour tag in their text is shown as text).
    static constexpr std::uint32_t kChatBlockingKind = 337;
    static constexpr std::size_t kChatLineMax = 255;
    bool IsChatSilenced() const;
    // "[<before><name>] : text", or with the bracketed part in yellow; the player's text
    // is shown without colour tags.
    static std::string ChatNamedLine(const char* pcBefore, const CharName& kName,
                                     const char* pcText, bool bYellow);
    // Whether the name is the main character's.
    static bool IsMainCharName(const CharName& kName);
    // A player's text with every brace that would open a colour tag shown as "(".
    static std::string ChatPlainText(std::string_view kText);
    // Say lines (already formatted), own (mask 1) and others' (mask 512), with the style
    // byte and the chat window's repeat check; silenced.
    void ShowOwnSayLine(const char* pcText, std::uint8_t ucStyle);
    void ShowSayLine(const char* pcText, std::uint8_t ucStyle);
    void ShowNpcChatLine(const char* pcText);
    // A say line of the marked kind (mask 1024; the own one on every tab); silenced.
    void ShowMarkedSayLine(const char* pcText, bool bOwn);
    // A monster's shout, "[name] : text" as a normal chat line (mask 2); silenced.
    void ShowMobShoutLine(const CharName& kName, const char* pcText);
    // "[name] : text" for the own line, the yellow bracketed name for others'; silenced.
    void ShowOwnPartyChatLine(const CharName& kName, const char* pcText);
    void ShowPartyChatLine(const CharName& kName, const char* pcText);
    void ShowOwnGuildChatLine(const CharName& kName, const char* pcText);
    void ShowGuildChatLine(const CharName& kName, const char* pcText);
    void ShowOwnAcademyChatLine(const CharName& kName, const char* pcText);
    void ShowAcademyChatLine(const CharName& kName, const char* pcText);
    void ShowOwnRaidChatLine(const CharName& kName, const char* pcText);
    void ShowRaidChatLine(const CharName& kName, const char* pcText);
    // A shout: the own form when the name is the main character's; silenced.
    void ShowShoutLine(const CharName& kName, const char* pcText);
    // Never silenced.
    void ShowFlaggedShoutLine(const CharName& kName, const char* pcText);
    // Whispers: nothing at all while the refuse-whispers option is on; otherwise the name
    // becomes the last whisper partner, then the line is shown (silenced, except the
    // flagged one).
    void ShowWhisperFromLine(const CharName& kName, const char* pcText);
    void ShowWhisperToLine(const CharName& kName, const char* pcText);
    void ShowFlaggedWhisperFromLine(const CharName& kName, const char* pcText);
    // Never silenced; notices and server texts keep their colour markup.
    void ShowNoticeLine(const char* pcText);
    void ShowBattleMessage(const char* pcText);
    // printf-style into at most 255 characters, then as ShowSystemMessage.
    void PrintSystemMessage(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
    // The refuse-whispers game option (the "WisRej" box).
    static bool IsRefusingWhispers();
    // The partner of the latest whisper shown, received or sent; empty at start, kept for
    // the whole run.
    static const CharName& GetLastWhisperPartner() { return ms_kLastWhisperPartner; }
    static void SetLastWhisperPartner(const CharName& kName) { ms_kLastWhisperPartner = kName; }
    // The chat block list drops the name's lines (listed with a flag other than 1).
    bool IsChatNameBlocked(const CharName& kName) const;
    // A ScriptMsg row's text (formatted, or the row's own when empty) over the value; the
    // script message window will show it.
    void ShowScriptMessage(std::uint16_t usRowId, const char* pcText, std::uint16_t usValue);
    // A speech bubble over the actor; the screen board manager will show it.
    void ShowSpeech(Char& kActor, const char* pcText, std::uint8_t ucColour, std::uint8_t ucKind);
    // ---- Typed chat lines and chat commands (game/GameFrameWorkChatInput.cpp) ----
    // One '/' command (the text after the '/'): true when it was one, whatever came of it.
    bool RunChatCommand(const char* pcText);
    // The chat keys of the game screen's frame, in this order: a tab character clears the
    // input; "/w " cycles through the whisper partners with Up, Down and Backspace; "/r "
    // addresses the last partner.
    void RejectTabInChatInput();
    void UpdateWhisperCycling();
    void CheckReplyShortcut();
    // While the input is open and the partner list idle: Up and Down released step through
    // the history, Tab released switches the chat window's tab.
    void UpdateChatHistoryKeys();
    ChatInputHistory& GetChatInputHistory() { return m_kChatHistory; }
    WhisperNameList& GetWhisperNameList() { return m_kWhisperNames; }
    // A partner of a whisper sent or received joins the list the input cycles through.
    void AddWhisperPartner(std::string_view kName) { m_kWhisperNames.Add(kName); }
    // The chat input's text ("" while the window is missing) and a new text for it.
    std::string GetChatInputText() const;
    void SetChatInputText(const char* pcText);
    // Closes the popup menu and proposes a trade to the actor (19/1 with its handle).
    void ProposeTrade(Char* pkActor);

    // The submitted line without its addressee: ordinary chat, a chat command or a debug
    // command, with its history entry.
    void SubmitChatLine(const char* pcText, const char* pcPrefix);
    // The kingdom-quest vote against the named player; false when refused.
    bool VoteInKingdomQuest(const std::string& kTarget);

    // ---- Client debug commands (game/GameFrameWorkDebugCommands.cpp) ----
    // One '$' command (the text after the '$'): false when it is none, or when the line
    // goes on to the server as chat as well.
    bool RunDebugCommand(const char* pcText);
    // A server notice (8/17): exactly "Admin level is 100" grants the debug commands.
    void ApplyAdminNotice(const char* pcText);
    // The floating combat texts are drawn (on at start; "$ton" and "$toff").
    bool IsFloatingTextShown() const { return m_bRenderDamageText; }

    // ---- Requests of the chat and debug commands (game/GameFrameWorkChatRequests.cpp) ----
    // Department 8: 8/12 whisper (world manager: 20-byte name, length byte, text), 8/16
    // command text (world manager, flushed), 8/20 party chat (world manager), 8/30 shout
    // (zone), 8/75 roar (zone: item slot, length + 1, text and its NUL). The texts are cut
    // to 128 bytes between characters; an empty one sends nothing.
    void SendWhisperReq(const CharName& kName, const char* pcText);
    void SendCommandTextReq(const char* pcText);
    void SendPartyChatReq(const char* pcText);
    void SendShoutReq(const char* pcText);
    void SendRoarReq(std::uint8_t ucSlot, const char* pcText);
    // 29/115 guild chat, 38/104 academy chat, 44/63 expedition chat, 44/66 expedition
    // notice (world manager: length byte, at most 128 bytes of text).
    void SendGuildChat(const char* pcText);
    void SendAcademyChat(const char* pcText);
    void SendRaidChatReq(const char* pcText);
    void SendRaidNoticeReq(const char* pcText);
    // Party (world manager): 14/10 leave (refused without members), 14/20 kick, 14/40
    // leadership (each a 20-byte name).
    void SendPartyLeaveReq();
    void SendPartyKickOutReq(const CharName& kName);
    void SendPartyChangeMasterReq(const CharName& kName);
    // Expedition (world manager): 44/1 create, 44/20 leave (one zero byte), 44/24 kick.
    void SendRaidCreateReq();
    void SendRaidLeaveReq();
    void SendRaidKickOutReq(const CharName& kName);
    // 21/5 (world manager): the own name and the friend's, 20 bytes each.
    void SendFriendDeleteReq(const CharName& kName);
    // 22/52 (world manager): the vote window was given both names; one zero byte.
    void SendVoteOpenReq();
    // 31/1 and 31/9 (world manager): name, u16 minutes, reason (16 bytes), remark (64).
    void SendPrisonReq(const CharName& kName, std::uint16_t usMinutes, const char* pcReason,
                       const char* pcRemark);
    void SendPrisonAltReq(const CharName& kName, std::uint16_t usMinutes, const char* pcReason,
                          const char* pcRemark);
    // 2/18 (zone): 90 bytes, the millisecond clock at offset 4.
    void SendPingReq();
    // 51/1 (zone): the mover's handle and the seat; 51/5: one zero byte.
    void SendSummonBoardReq(std::uint16_t usHandle, std::uint8_t ucSeat);
    void SendSummonLeaveReq();

    // ---- Collection, movers and pets (game/GameMessageCollect.cpp, GameMessageSummon.cpp) ----
    // 49/1: another character's collection; 49/8: registers the card item of the bag slot
    // (false, with a text, while the first card window is busy); 49/12: a slot value (0 is
    // sent as 0xFFFF); 49/16: the chosen reward item of a reward key.
    void SendCollectViewReq(const CharName& kName);
    bool SendCollectRegisterReq(std::uint8_t ucBagSlot);
    void SendCollectSlotReq(std::uint16_t usSlot, std::uint16_t usValue);
    void SendCollectRewardReq(std::uint16_t usRewardKey, std::uint16_t usItemId);
    // 53/6: the answer to a naming prompt; 53/7: a pet's new name (16 bytes); 53/9: talk.
    void SendPetNameOpenAck(std::uint16_t usResult, std::uint16_t usValue);
    void SendPetNameReq(std::uint16_t usValue, std::string_view kName);
    void SendPetTalkReq(std::uint16_t usValue);
    // The ground click a seated passenger made: walked to once the seat is left (51/6).
    bool HasSeatedClick() const { return m_bHasSeatedClick; }

    // ---- Actors in sight (game/GameMessageBrief.cpp) ----
    // The actor of the handle, or null: always null while the hide-others (scenario) mode
    // is active; for a handle the character manager does not know, the server is asked for the
    // actor's brief information (RequestBriefInfo with the department and command of the
    // message that met it) and null is returned.
    Char* FindActorOrRequest(std::uint16_t usHandle, std::uint32_t uiDepartment,
                             std::uint32_t uiCommand);
    // 7/1 on the zone connection: {own handle, department << 10 | command, handle}; not
    // sent when the same handle and tag were asked for less than a second ago.
    void RequestBriefInfo(std::uint16_t usHandle, std::uint32_t uiDepartment,
                          std::uint32_t uiCommand);
    static std::array<std::uint8_t, 6> BuildBriefInfoRequest(std::uint16_t usOwnHandle,
                                                             std::uint16_t usTagOpcode,
                                                             std::uint16_t usHandle);
    // False when a request with the same key and opcode was noted less than a second
    // before `fTime`; otherwise the request is noted and true returned.
    bool NoteRequest(float fTime, std::uint16_t usKey, std::uint16_t usOpcode);
    // ---- The map (game/GameMessageMap.cpp) ----
    // What leaves the map when 6/5 names a handle, by its range.
    enum class MapObjectKind : std::uint8_t {
        None, Actor, MiniHouse, DroppedItem, MagicField, EffectObject
    };
    static MapObjectKind ClassifyObjectHandle(std::uint16_t usHandle);
    // An actor leaves the map: its marks and decal go; a fading mob or a pet fades out,
    // every other actor is removed at once.
    void RemoveActorFromMap(std::uint16_t usHandle);
    // The block the last map change handed to the link framework.
    const MapLinkBlock& GetLinkBlock() const { return m_kLinkBlock; }
    // The field rule of 6/39, which the chat commands and the cursor compare with 1.
    std::uint32_t GetFieldRule() const { return m_uiFieldRule; }

    // ---- Movement, actions and mounts (game/GameMessageAct.cpp) ----
    // 8/34: an emote (its ActionViewInfo id) re-issued while its action still runs, with
    // the time in ms it restarts at.
    void SendEmoteTimeReq(std::uint8_t ucActionViewId, std::uint16_t usMs);
    // 8/112 with the byte 0: the map navigator's gate-use request at a link gate; then the
    // main character's mover is updated and the move-report switch goes off.
    void SendNavigatorDoneReq();

    // ---- the map navigator and the main character's death ----
    // The navigator is made (owned by this screen) and its route tables built.
    void StartMapNavigator();
    // The main character died: the private-store set-up and the trade window are closed and
    // a running navigation ends with its notice.
    void CleanUpForDeath();
    // The main character on (or off) its ride item: Char::ChangeState with the mode, and
    // the ride item's sound.
    void SetRiding(bool bOn, std::uint8_t ucState);
    // A 32-bit action code of the wire as its group (code / 10000 x 10000) and sub-code
    // (the hundreds and thousands).
    static std::pair<std::int32_t, std::int32_t> SplitActionCode(std::uint32_t uiCode);

    // ---- The character's data (game/GameMessageChar.cpp) ----
    static DeathMenu MakeDeathMenu(std::uint32_t uiSeconds, std::uint8_t ucValue,
                                   std::uint32_t uiKind, float fNow);
    bool GetFlag198() const { return m_bFlag198; }

    // The handler operations of the message table (game/GameMessageRows.inc).
#define GAME_HANDLER(department, command, operation)                                           \
    std::int32_t operation(std::int32_t iLength, const std::uint8_t* pucPayload);
#define GAME_ACTION(department, command, operation) GAME_HANDLER(department, command, operation)
#define GAME_NONE(department, command)
#define GAME_TEXT(department, command, table, id)
#include "game/GameMessageRows.inc"
#undef GAME_HANDLER
#undef GAME_ACTION
#undef GAME_NONE
#undef GAME_TEXT

    // ---- Game-screen input (game/GameFrameWorkInput.cpp) ----
    // The three item-targeting cursor modes (A, B, C: 0 off, 1 armed, 2 done) and the
    // cursor state whose second word is 1 while another window holds the cursor; both
    // process-wide.
    struct CursorModes {
        std::array<std::int32_t, 3> m_aiModes{};
    };
    struct CursorState {
        std::int32_t m_iFirst = 0;
        std::int32_t m_iTaken = 0;
    };
    static CursorModes& GetCursorModes();
    static CursorState& GetCursorState();
    // What lay under the mouse at the last input step: an actor's and a dropped item's
    // handle (kNobodyHovered for none). Their names show whatever the name options say.
    static constexpr std::uint16_t kNobodyHovered = 0xFFFF;
    struct Hovered {
        std::uint16_t m_usActor = kNobodyHovered;
        std::uint16_t m_usItem = kNobodyHovered;
    };
    static Hovered& GetHovered();
    // The per-frame mouse and keyboard step of the game screen, after the windows had the
    // input: cursor modes, camera keys and mouse look, the mouse ray, hover, clicks.
    void ProcessGameInput();
    // The ground point becomes the main character's walk target (blocked: a text, no move).
    void MoveMainCharTo(const NiPoint3& kPoint, bool bShowMarker);
    // Selects the actor (9/1), or with none clears the target (9/8); true when it became
    // the target.
    bool SelectActor(Char* pkActor);
    void AttackActor(Char* pkActor);
    // The left click on an actor: its target attacks, another is selected.
    void ClickActor(Char* pkActor);
    void RightClickActor(Char* pkActor);
    // The mouse ray of this frame (origin, direction).
    const NiPoint3& GetMouseRayOrigin() const { return m_kRayOrigin; }
    const NiPoint3& GetMouseRayDirection() const { return m_kRayDirection; }
    void SetMouseRay(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
        m_kRayOrigin = kOrigin;
        m_kRayDirection = kDirection;
    }
    // The key commands 97-101: forward, backward, side B, side A and jump.
    void PressMoveKey(AutoMode::Key eKey);
    void PressJump();
    // Binds the movement keys of the live key binding table into the key map (held keys).
    void BindMovementKeys();
    // The main character may start an action: not seated, no blocking state, no action
    // between two of its parts.
    static bool CanStartAction();
    // Mouse look is on (the right button held over the field).
    bool IsMouseLook() const { return m_bMouseLook; }
    // The cursor shape the last input step chose.
    std::int32_t GetCursorShapeChoice() const { return m_iCursorShape; }
    // Left Ctrl over an enchant gem in an item slot: its tooltip to the right of the slot;
    // otherwise the tooltip is hidden.
    void UpdateEnchantGemToolTip();
    // The quest tracker's lines for a monster under the pointer, over its head.
    void ShowQuestMobTooltip(Char& kMob);
    // The expedition window's open list closes (a click went elsewhere); nothing while
    // the window is not shown.
    void CloseExpeditionList();
    void ShowEnchantGemToolTip(Item* pkItem);
    void HideEnchantGemToolTip();
    // Ignore the next ground click once.
    void IgnoreNextGroundClick() { m_bIgnoreGroundClick = true; }
    void SetZoomLocked(bool bLocked) { m_bZoomLocked = bLocked; }
    void SetMoveLocked(bool bLocked) { m_bMoveLocked = bLocked; }

    // ---- Name menus, display modes, picking up (game/GameFrameWorkNameMenu.cpp) ----
    // The context menu of a character's name (Full: a chat line or a player; Short: the
    // expedition list; Party: the party window). The menu opens at the mouse when it holds
    // entries; a menu without one stays shut.
    void OpenNameMenu(const char* pcName);
    void OpenShortNameMenu(const char* pcName);
    void OpenPartyNameMenu(const char* pcName);
    // What the game knows of the name for its menu (higher layers add theirs through
    // GameServices::m_kFillNameMenuFacts).
    NameMenuFacts GatherNameMenuFacts(const char* pcName) const;
    // The ride entry: the named character sits on a summoned mount with a free seat and
    // the main character neither rides nor sits on a mount.
    static bool OffersRide(const Char& kNamed, const Char& kMain);
    // The tags of the last name menu built (0 the name header), and its name.
    const std::vector<std::int32_t>& GetNameMenuTags() const { return m_kNameMenuTags; }
    const char* GetNameMenuName() const { return m_acNameMenuName.data(); }
    // The screen-size menu of the graphic options: the sizes the adapter offers, never
    // 800 x 600, in a window none above the desktop.
    void OpenDisplayModeMenu();
    // Picks up an item lying on the ground (12/9), unless the attack sequence is busy or
    // the bag cannot take it.
    void PickUpItem(std::uint16_t usItemId, std::uint16_t usHandle);
    void SendItem9(std::uint16_t usHandle);
    static constexpr std::uint32_t kPickUpBusyText = 0x72B4E9C5;  // TextData2
    static constexpr std::uint32_t kPickUpNoRoomText = 0xF4F9E3F0; // TextData
    static constexpr std::uint16_t kPickUpAnyItem = 1302;
    static constexpr int kBagSlotCount = 144;
    // A click on a dropped item (game/GameFrameWorkDropPick.cpp): within reach it is picked
    // up; otherwise the main character walks up to it and picks it up on arrival (the walk
    // of auto-move kind 5), unless it has gone or is out of reach by then.
    void WalkToDropItem(const DropItem* pkItem);
    void PickUpApproachedDrop();
    std::uint16_t GetApproachedDrop() const { return m_usApproachedDrop; }
    static constexpr float kDropPickReach = 125.0f;
    static constexpr float kDropStopDistance = 70.0f;
    static constexpr std::int32_t kDropApproachKind = 5;

    // ---- Mini-house editing with the mouse (game/GameFrameWorkMiniHouse.cpp) ----
    // The editing share of the mouse while in a mini house: the room click of a pending
    // left press (or the pick result passed in), then left Ctrl and Alt turn or move the
    // held furniture. True when it took the frame's input.
    bool HandleRoomEditMouse(std::int32_t iPickResult, const NiPoint3& kOrigin,
                             const NiPoint3& kDirection, std::int32_t& iClickCode,
                             NiPoint3& kPoint);
    // The held furniture follows the point where the room allows it.
    void MoveHeldFurniture(const NiPoint3& kPoint);
    static constexpr std::uint32_t kRoomEditQuestionText = 0x3E3F4992; // TextData2
    static constexpr std::int32_t kRoomEditAnswerMessage = 221;

    // ---- Main-character movement modes (game/GameFrameWorkMovement.cpp) ----
    static constexpr float kFollowDistance = 50.0f;
    static constexpr float kTalkDistance = 150.0f;
    static constexpr float kApproachShort = 99.0f;
    static constexpr std::uint32_t kSkillWatchdogMs = 10000;
    static constexpr std::uint32_t kBlockedGroundText = 0x2D517FA1;
    // The per-frame step: the requested interaction, the field input, the watchdog.
    void UpdateInteraction(float fTime);
    void ProcessFieldInput();
    // Whether the keyboard walk follows the main character's heading (the camera's follow
    // flag, set by the server's moves); the flag is cleared once the character stands.
    static bool FollowsHeading(CameraCtrl& kCamera, const Char* pkMain);
    void FollowTarget(Char* pkActor, bool bForce);
    // Following begins: the timer restarts (1 s) and the first walk is forced.
    void StartFollowing(Char* pkActor);
    Char* GetFollowTarget() const;
    void ApproachActor(Char* pkActor, float fStop, std::int32_t iKind);
    void ApproachPoint(const NiPoint3& kPoint, float fStop, std::int32_t iKind);
    void StartAttack(Char* pkTarget);
    void UseSkillOnTarget(std::uint16_t usSkill, float fTime, Char* pkTarget);
    bool UseSkillAtPoint(std::uint16_t usSkill, float fTime, std::int32_t iX, std::int32_t iY);
    bool HandleGroundSkillClick(bool bWalk);
    // The clicked ground point of a waiting ground skill: cast within the skill's range,
    // else (with walk) approached; true when the click was taken.
    bool TakeGroundSkillPoint(const NiPoint3& kHit, bool bWalk);
    bool IsMoveBlocked();
    void ResetGroundSkillState();
    bool HasSkillWeapon();
    // ---- Per-frame world steps (game/GameFrameWorkAutoLoot.cpp) ----
    // Picks up a dropped item within 100 units, nearest first: mode 0 the first one, mode 1
    // the first one the mini monster may take.
    void AutoLoot(std::int32_t iMode);
    // Whether the mini monster may take the item now.
    bool PickUpAllowedItem(std::uint16_t usItemId) const;
    // In a party whose first loot rule is not the free one, the mini monster takes
    // nothing (mode 1 stops its search; the player's own pick-up is not held).
    static constexpr std::uint32_t kFreeLootRule = 0;
    static bool IsPartyLootRestricted();
    // The frame's dropped items: shown near, hidden farther, removed beyond the map's
    // sight distance; then the mini monster loots, or is switched off once when the bag
    // is full.
    void UpdateDropItems();
    void LootWithMiniMonster();
    // A display-mode change re-lays the windows out; options applied after it lay them
    // out from the start.
    void FollowDisplayMode();
    static constexpr float kAutoLootRange = 100.0f;
    // The targeted kinds of UsePendingSkill: the target checked against the row's target
    // kind, approached when out of reach, else the skill used on it.
    void UseSkillOnPendingTarget(std::uint16_t usSkill, float fTime, const ActiveSkillInfo& kRow);
    // A started skill's cast: the casting bar for a cast time, else the action hold
    // (a ground skill marked instant holds nothing; any other keeps its point (x, y) as
    // the main character's server position, flag 0).
    void StartSkillCastTime(std::uint16_t usSkill, bool bGround, std::int32_t iX = 0, std::int32_t iY = 0);
    void JumpMainChar();
    void ToggleAutoRun();
    void ReselectTarget();
    void StopIfMoving();
    // Stops the main character and reports its position (8/18).
    void StopAndReport();
    // Auto-run on or off, with its text on a change.
    void SetAutoRun(bool bOn);
    AutoMode& GetAutoMode() { return m_kAutoMode; }
    // The mode handlers.
    void WatchAttackRange();
    void IssueMoveOrder(float fTime, std::int32_t iArgument);
    void InteractWithTarget();
    void ContinueAttack();
    void UsePendingSkill(float fTime);
    void UseFurnitureActPos();
    // The points a skill's required-points byte is held against.
    std::int32_t GetSkillPoints() const;
    // The skill-cast state: 0 idle, 1 a ground skill waits for its point, 2 requested,
    // 3 casting.
    std::int32_t GetSkillCastState() const { return m_iSkillCastState; }
    void SetSkillCastState(std::int32_t iState) { m_iSkillCastState = iState; }
    // The ground point of a ground skill (truncated pick).
    bool HasGroundPoint() const { return m_bGroundPoint; }
    std::int32_t GetGroundPointX() const { return m_iGroundX; }
    std::int32_t GetGroundPointY() const { return m_iGroundY; }
    void SetGroundPoint(std::int32_t iX, std::int32_t iY) {
        m_bGroundPoint = true;
        m_iGroundX = iX;
        m_iGroundY = iY;
    }
    std::uint16_t GetLastSkillTarget() const { return m_usLastSkillTarget; }
    std::uint16_t GetLastSkillId() const { return m_usLastSkillId; }
    // The watchdog's clock in milliseconds (the platform tick by default).
    void SetMilliseconds(std::function<std::uint32_t()> kClock) { m_kMilliseconds = std::move(kClock); }

    // ---- Movement, battle and skill requests (game/GameFrameWorkMoveRequests.cpp) ----
    // 9/1 (u16 handle), 8/10 (u16 NPC handle), 8/36, 9/43, 9/50, 9/64 (u16 skill, u16
    // handle), 9/65 (u16 skill, i32 x, i32 y), 9/68, 12/78 (byte bag slot, u16 handle,
    // u32 x, u32 y), 26/7 (u16 owner handle), and 29/202 (u16 handle, world manager).
    void SendTargetReq(std::uint16_t usHandle);
    void SendAct10(std::uint16_t usHandle);
    void SendJumpReq();
    void SendAttackStartReq();
    void SendBat50();
    // The skill requests (game/GameMessageSkills.cpp): refused silently outside their
    // cast state (0 for 9/64, 1 for 9/65) or while an abort waits for its answer; refused
    // with a text when SP (with the empower reduction) or LP fall short; a char at peace
    // goes to battle first (8/8). Sent: cast state 2.
    void SendSkillObjReq(std::uint16_t usSkill, std::uint16_t usHandle);
    void SendSkillFieldReq(std::uint16_t usSkill, std::int32_t iX, std::int32_t iY);
    // The abort: cast state 0, the casting bar's timer cleared, the abort flag set until
    // 9/69 answers.
    void SendBat68();
    bool IsCastAborting() const { return m_ucCastAbort != 0; }
    // The cast position of the last 9/57 or 9/80.
    std::int32_t GetCastX() const { return m_iCastX; }
    std::int32_t GetCastY() const { return m_iCastY; }
    // The system message of a 9/52 failure code.
    static const char* SkillFailMessage(std::uint16_t usCode);
    // The damage entries (14 bytes each) of 9/82 for the caster's sequence; without such
    // a sequence they show at once.
    void ApplySkillDamageEntries(Char& caster, std::int16_t sSequence,
                                 const std::uint8_t* pucEntries, std::size_t count);
    // The automatic mode off and no follow target (a held main character).
    void StopAutoPlay();
    void SendItemUseAtReq(std::uint8_t ucSlot, std::uint16_t usHandle, std::int32_t iX,
                          std::int32_t iY);
    void SendPrivateStore7(std::uint16_t usHandle);
    void SendGuildNpcClick(std::uint16_t usHandle);
    // ---- Items (game/GameMessageItems*.cpp, game/GameItemRequests.cpp) ----
    // The quest finish window looks for the quests that can be finished again; the
    // mini-house repair window goes back to its first state, or shows the repair kit's bag
    // slot (0: none). Nothing without the window.
    void UpdateFinishableQuests() const;
    void ResetRepairObjWin() const;
    void ShowRepairKitSlot(std::int32_t iSlot) const;
    // The first buff window's update flag cleared (the bag changed); the main menu's
    // new-item mark.
    void ClearBuffUpdateFlag() const;
    void ShowNewItemMark(bool bOn) const;
    // The inventory's two mini-monster flags (view switch, automatic use) from the mini
    // monsters worn in equipment cells 25 and 28.
    void RefreshMinimonButtons(const Item* pkItem);
    // The swap state of two-message cell changes (12/1): 0 idle, 1 two ItemAmount stacks
    // exchanged, 2 an item moved into an empty cell or an ItemAmount moved, 3 any other
    // exchange.
    std::int32_t GetInvSwapState() const { return m_iInvSwapState; }
    // The inventory's pending state: 8 while a tool use waits for 12/73.
    std::int32_t GetInvPendingState() const { return m_iInvPendingState; }
    void SetInvPendingState(std::int32_t iState) { m_iInvPendingState = iState; }
    // The inventory's selected tool cell (the tool of 12/72).
    void SetToolCell(std::int32_t iCell) { m_iToolCell = iCell; }
    // Set by 12/8: the picking code may send 12/9.
    bool IsPickUpPermitted() const { return m_bPickUpPermitted; }
    // Department 12 requests on the zone connection. 12/6 is refused (silently) while the
    // tutorial locks selling; 12/15 and 12/18 while the main character rides, with a text.
    void SendNpcShopBuyReq(std::uint16_t usItemId, std::uint32_t uiCount);
    bool SendItem6(std::uint8_t ucCell, std::uint32_t uiCount);
    void SendItemRelocateReq(std::uint16_t usFrom, std::uint16_t usTo);
    void SendItemSplitReq(std::uint16_t usFrom, std::uint16_t usTo, std::uint32_t uiCount);
    bool SendItemUseReq(std::uint8_t ucCell);
    void SendItem16(std::uint8_t ucFirst, std::uint8_t ucSecond);
    bool SendItemUseOnReq(std::uint8_t ucCell, std::uint8_t ucValue);
    void SendItem40(std::uint8_t ucValue);
    void SendItem80(std::uint8_t ucFirst, std::uint8_t ucSecond);
    // 12/18 {equipment slot, bag slot}; refused (with a text) while the main character rides.
    bool SendItemUnequipReq(std::uint8_t ucEquip, std::uint8_t ucBag);
    // A click on an inventory cell while a tool is selected: 12/72 {tool, target}.
    void ApplyItemToSlot(std::int32_t iTargetCell);
    static constexpr std::uint32_t kRideUseText = 0xC0FDEAD1;   // TextData2
    static constexpr std::uint32_t kRideUseOnText = 0xBEF92618; // TextData2
    // The feature requests of the item windows.
    void SendItemUpgradeReq(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                            std::uint32_t uiValue, std::uint8_t e);
    void SendItem42Req(std::uint8_t ucValue);
    void SendItem57Req();
    void SendItem68Req(std::uint16_t usFirst, std::uint16_t usSecond);
    void SendItem81Req(std::uint8_t a, std::uint8_t b);
    void SendItem83Req(std::uint8_t a, std::uint8_t b);
    void SendItem85Req(std::uint8_t ucValue);
    void SendItem87Req(std::uint8_t a, std::uint8_t b);
    void SendItem89Req(std::uint16_t usValue);
    void SendItem103Req(std::uint32_t uiValue);
    void SendItem105Req(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    void SendItem107Req(std::uint8_t a, std::uint8_t b);
    void SendItem109Req(std::uint8_t a, std::uint8_t b);
    void SendItem111Req(std::uint8_t a, std::uint8_t b);
    // NPC menus and quests: 15/2 (answer byte), 17/20 and 17/22 (u16 quest), 16/37 (0).
    void SendServerMenuAnswer(std::uint8_t ucAnswer);
    void SendEpicQuestReq(std::uint16_t usQuest);
    void SendQuestReadReq(std::uint16_t usQuest);
    void SendMysteryVaultAnswer();
    // The answer a server menu without its window sends when it is cancelled.
    static constexpr std::uint8_t kServerMenuCancel = 0xFF;
    // The quest state changed (the quest windows read and clear the flag); the 16-byte
    // quest flag block of 17/30.
    void NoteQuestChanged();
    bool IsQuestChanged() const { return m_bQuestChanged; }
    void ClearQuestChanged() { m_bQuestChanged = false; }
    const std::array<std::uint8_t, 16>& GetQuestFlags() const { return m_aucQuestFlags; }
    // The storage kind byte of the last 15/8.
    std::uint8_t GetStorageKind() const { return m_ucStorageKind; }
    // ---- end of server messages and requests ----

protected:
    // The two connections the frame reads (AttachConnections fills them).
    NiPointer<Net> m_spZoneNet;
    NiPointer<Net> m_spWorldNet;

private:
    void ShowConnectionLost(bool bZone);
    // The map changes of 6/9 (4/79) and 6/10 (4/80); a short body is logged under the
    // operation's name.
    std::int32_t ChangeMapSameServer(const char* pcOperation, std::int32_t iLength,
                                     const std::uint8_t* pucPayload);
    std::int32_t ChangeMapOtherServer(const char* pcOperation, std::int32_t iLength,
                                      const std::uint8_t* pucPayload);
    void PushLinkFrameWork();
    // Everything of this map that a map change ends (the order the windows expect).
    void CleanUpForMapChange(bool bOtherServer);
    // A member's window closed when it is shown; set back to its start for a map change.
    void CloseShownSlot(GameWinSlot eSlot) const;
    void ResetSlotForMapChange(GameWinSlot eSlot) const;
public:
    // A new map (not the same one entered again) closes the windows of the old map: the
    // play guide and the two score boards.
    virtual void CloseMapBoundWindows();
private:
    // 4/293 and 4/297: the automatic use of HP (bHp) or SP items switched on, or refused.
    std::int32_t AutoUseSwitchedOn(const char* pcOperation, std::int32_t iLength,
                                   const std::uint8_t* pucPayload, bool bHp);
    void AnnounceFieldState();
    void StartLogoutWait(std::int32_t iKind);
    void RunPlayGuideStep(std::int32_t iStep);
    void SendMoveBody(std::uint32_t uiCommand, float fFromX, float fFromY, float fToX, float fToY);

    bool m_bEscapeToGame = false;
    RkWin* m_pkMarketSearchWin = nullptr;
    float m_fLastMarketSearchTime = 0.0f;

    Char* m_pkFollowTarget = nullptr;
    IntervalTimer m_kFollowTimer;
    std::array<Resolution, kResolutionCount> m_akResolutions{};
    NiPointer<KeyMap> m_spKeyMap;
    std::set<RkWin*> m_kEscCloseWins;
    bool m_bGraphicsApplied = false;
    RkTList<RkWin*> m_kWalkAwayWins;
    RkWin* m_pkWalkAwayWin = nullptr;
    NiPoint3 m_kWalkAwayPos{0.0f, 0.0f, 0.0f};
    RkTList<RkWin*> m_kHudWins;
    bool m_bLeaving = false;
    NiCollisionGroup* m_pkCollisionGroup = nullptr;
    MainCharContacts m_kPickResult;
    // The actors' outlines follow the field camera while the game screen runs.
    ToonHandOver m_kToon;
    NiPointer<NiNode> m_spQuestSuccNode;
    NiPointer<NiNode> m_spQuestFailNode;
    NiPointer<NiNode> m_spOXONode;
    NiPointer<NiNode> m_spOXXNode;
    std::vector<RecentRequest> m_kRecentRequests;
    std::list<RecentNotice> m_kRecentNotices;
    std::uint8_t m_ucSkillEffectMark = 0;
    std::uint16_t m_usSkillEffectSkill = 0;
    // ---- battle messages ----
    bool m_bAttacked = false;
    std::int32_t m_iPlayGuideKills = 0;
    std::int32_t m_iPacketSource = 0;
    IntervalTimer m_kOXTimer;
    bool m_bOXPending = false;
    bool m_bOXRight = false;
    bool m_bRenderUi = true;
    bool m_bRenderBoards = true;
    bool m_bRenderDamageText = true;
    bool m_bRenderScene = true;
    bool m_bEscapeArmed = false;
    std::array<CharName, kWhisperTargetCount> m_akWhisperTargets{};
    bool m_bWelcomePending = true;
    std::set<RkWin*> m_kFocusLossWins;
    bool m_bHudForcedHidden = false;
    bool m_bShotPending = false;
    bool m_bUiShown = true;
    IntervalTimer m_kPartyRefreshTimer;
    CBlindEffectPtr m_spBlindEffect;
    CameraEffectPtr m_spCameraEffect;
    std::unique_ptr<ResultBannerSet> m_pkResultBanners;

    RkWin* MakeWin(GameWinSlot eSlot, std::size_t uiIndex, const GameWinRequest& kRequest);
    // A member's window that the set holds without the factory (a child, a panel).
    void SetWin(GameWinSlot eSlot, RkWin* pkWin, GameWinClass eClass);
    static std::array<GameWinClass, kGameWinSlotCount> MakeNoWinClasses() {
        std::array<GameWinClass, kGameWinSlotCount> aeClasses;
        aeClasses.fill(GameWinClass::Count);
        return aeClasses;
    }
    void FillHudWins();
    // Every window member destroyed and cleared (the expedition party windows stay).
    void DestroyWindowSet();
    void FillWalkAwayWins();
    void CreateWindowsFirstPart();
    void CreateWindowsSecondPart();
    bool CreateWindowsLastPart();

    std::array<RkWin*, kGameWinSlotCount> m_apWins{};
    std::array<GameWinClass, kGameWinSlotCount> m_aeWinClasses = MakeNoWinClasses();
    std::array<char, 2048> m_acRecentChat{};
    std::array<bool, 4> m_abShortCutSubVertical{};
    std::int32_t m_iGuideHitCount = 0;
    RkWin* m_pkCommunityTabWin = nullptr;
    bool m_bPlayGuideOption = false;
    bool m_bBasicInfoOption = false;
    std::function<void()> m_kDeferredEquipAction;
    std::uint32_t m_uiPrisonMinutes = 0;
    std::int32_t m_iLoadingPercent = 0;
    std::int32_t m_iShortCutSubShown = 0;
    // The process-wide step of CycleShortCutSubWins (0..4); a new window set starts it again.
    static std::int32_t ms_iShortCutSubCycle;

    float m_fLastUpdateTime = 0.0f;
    std::uint32_t m_uiShotCount = 0;
    bool m_bConnectionLostShown = false;
    std::string m_kLastSystemMessage;
    std::string m_kLastDeadEventChatLine;
    static CharName ms_kLastWhisperPartner;
    bool m_bMoveReport = false;
    std::array<char, kReportTextSize> m_acReportText{};
    bool m_bOperator = false;
    bool m_bBroadcastShown = true;
    MapLinkBlock m_kLinkBlock;
    bool m_bDeathGuideShown = false;
    bool m_bFlag198 = false;
    std::uint32_t m_uiFieldRule = 0;

    static bool ms_bGemWinFromDialog;
    // Target keys and the store question.
    std::size_t m_uiCycleTargetPos = 0;
    bool m_bStoreQuestionPending = false;
    // Leaving, map entry and commands.
    std::int32_t m_iLogoutKind = -1; // the running logout wait's kind, -1 when none
    float m_fLogoutStart = 0.0f;
    std::uint32_t m_uiLastSitToggleMs = 0;
    bool m_bSitToggled = false;
    bool m_bHideOthersEnabled = false;
    bool m_bHideOthersActive = false;
    IntervalTimer m_kHideOthersTimer;
    bool m_bHideOthersTimerStarted = false;
    std::array<std::int32_t, kPlayGuideEntryCount> m_aiPlayGuideSeen{};
    bool m_bPlayGuideListReceived = false;
    bool m_bPlayGuideEnabled = true;
    bool m_bDebugPermission = false;
    std::uint32_t m_uiScreenWidth = 0;
    bool m_bMiniHouseCreationPending = false;
    MiniHouseRecord m_kMiniHouseRecord;
    std::uint16_t m_usMiniHouseVisitKey = 0xFFFF;
    std::string m_kMiniHouseVisitPassword;
    std::uint32_t m_uiMiniHouseItemUseMs = 0;
    // The furniture effect's question box: when it last opened, and for which object.
    std::uint32_t m_uiEffectOfferMs = 0;
    bool m_bEffectOffered = false;
    std::uint16_t m_usEffectTargetId = 0xFFFF;
    bool m_bMiniHouseItemUsed = false;
    std::map<std::uint16_t, std::uint32_t> m_kObjectAnimationMs;
    std::uint32_t m_uiScreenHeight = 0;

    // Game-screen input and the movement modes.
    void FollowWalk(Char* pkActor);
    bool IsCharKnown(const Char* pkChar) const;
    AutoMode m_kAutoMode;
    float m_fInputTime = 0.0f;
    std::uint16_t m_usFollowHandle = 0xFFFF;
    std::int32_t m_iSkillCastState = 0;
    std::uint8_t m_ucCastAbort = 0;
    std::int32_t m_iCastX = 0;
    std::int32_t m_iCastY = 0;
    bool CanRequestSkill(std::uint16_t usSkill);
    bool m_bGroundPoint = false;
    std::int32_t m_iGroundX = 0;
    std::int32_t m_iGroundY = 0;
    std::uint16_t m_usLastSkillTarget = 0xFFFF;
    std::uint16_t m_usLastSkillId = 0xFFFF;
    bool m_bWatchdogStarted = false;
    std::uint32_t m_uiWatchdogStamp = 0;
    std::function<std::uint32_t()> m_kMilliseconds;
    NiPoint3 m_kRayOrigin{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kRayDirection{0.0f, 0.0f, -1.0f};
    bool m_bMouseLook = false;
    bool m_bMouseLookDragged = false;
    std::int32_t m_iLookX = 0;
    std::int32_t m_iLookY = 0;
    std::int32_t m_iCursorShape = 0;
    bool m_bIgnoreGroundClick = false;
    // A passenger's ground click asks to leave the mover; the point waits for the answer.
    bool m_bHasSeatedClick = false;
    NiPoint3 m_kSeatedClick;
    bool m_bZoomLocked = false;
    bool m_bMoveLocked = false;
    std::uint16_t m_usEnchantGemTipItem = 0xFFFF;
    NiPoint3 m_kMainCharPosition{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kCameraPosition{0.0f, 0.0f, 0.0f};
    // The last name menu: its name and its entries' tags.
    void OpenNameMenuOfKind(const char* pcName, NameMenuKind eKind);
    std::array<char, 21> m_acNameMenuName{};
    std::vector<std::int32_t> m_kNameMenuTags;
    // Typed chat lines.
    ChatInputHistory m_kChatHistory;
    WhisperNameList m_kWhisperNames;

    // Items, NPC menus.
    // 12/65, 12/67, 12/69: the gem window of the item's gem kind answers.
    std::int32_t AnswerGemResult(std::int32_t iLength, const std::uint8_t* pucPayload,
                                 std::int32_t iCommand);
    void TrackInvSwap(std::uint16_t usOld, std::uint16_t usNew, Item* pkOldCell, Item* pkNewCell);
    std::int32_t m_iInvSwapState = 0;
    std::int32_t m_iInvPendingState = 0;
    std::int32_t m_iToolCell = -1;
    bool m_bPickUpPermitted = false;
    std::uint16_t m_usApproachedDrop = 0xFFFF;
    std::uint8_t m_ucStorageKind = 0;
    bool m_bQuestChanged = false;
    bool m_bQuestNewsAnnounced = false;
    std::array<std::uint8_t, 16> m_aucQuestFlags{};

#include "game/GameFrameWorkSocial.inc"
#include "game/GameFrameWorkStores.inc"
#include "game/GameFrameWorkTrade.inc"
#include "game/GameFrameWorkDialogs.inc"
#include "game/GameFrameWorkCollect.inc"
};
