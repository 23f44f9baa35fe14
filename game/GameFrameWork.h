#pragma once
// The in-game framework: the screen mode of the game world. Start takes the zone and
// world-manager connections, sets the key map, enters the login map and places the main
// character; Update reads at most 100 messages per connection per frame into OnPacket and
// keeps the game world and its windows going; Render draws the scene and the interface
// (and takes the screenshot without the interface over two frames); Stop releases it all.
// Besides: the replies of the scenario area triggers, the switch that leaves the Escape
// key to the game in a frame, the market search window's last request, the table of
// screen resolutions.

#include "app/IntervalTimer.h"
#include "app/RkFrameWork.h"
#include "app/RkTList.h"
#include "data/CharName.h"
#include "data/DataRow.h"
#include "data/ScenarioAreaOwner.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "game/RequestFrame.h"
#include "game/SightServices.h"

#include <array>
#include <cstdint>
#include <list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Char;
class KeyMap;
class Net;
class NiCamera;
class NiCollisionGroup;
class NiNode;
class RkWin;
class ScenarioAreaTriggers;

class GameFrameWork : public RkFrameWork, public ScenarioAreaOwner {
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
    // The login map: the same map keeps the scene (its character nodes cleared) without
    // looking at its rows; another one becomes the current map with its rows' values.
    // False when the map has no MapViewInfo row.
    bool LoadMap();
    void EnterMapSounds(std::string_view map);
    bool CreateCollisionGroup();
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
    // The client asks to leave the zone: 6/28, the quit notice, then 3/31 to the world
    // manager; the world manager's connection is kept.
    void RequestLeaveZone();
    // Framework message 25: the main character stops and its position is sent (8/18),
    // the logout request goes to the zone server (4/113, empty) and the friend/party
    // list is saved; then the logout wait ends the program (QuitGame).
    void RequestQuitGame();
    // Framework message 26: the program ends from the game screen, as QuitGameNow. (The
    // layouts and options sent first, the skill lists and abnormal states cleared, wait
    // for SendShortcutBarLayout, SendWindowLayout, SendGameOptions and SendOptionsReq.)
    void QuitGame();
    // Framework message 27 (the connection-lost box's answer): every connection closes
    // and the framework manager is asked to quit.
    void QuitGameNow();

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
    // The windows that close when the main character walks away from where they opened.
    void AddWalkAwayWin(RkWin* pkWin) { m_kWalkAwayWins.AddTail(pkWin); }
    RkWin* GetWalkAwayWin() const { return m_pkWalkAwayWin; }
    void AddHudWin(RkWin* pkWin) { m_kHudWins.AddTail(pkWin); }
    void AddFocusLossWin(RkWin* pkWin) { m_kFocusLossWins.insert(pkWin); }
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
    NiCollisionGroup* GetCollisionGroup() const { return m_pkCollisionGroup; }
    // The camera the scene is drawn with, and its place behind the main character.
    NiCamera* GetCamera() const;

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

    // Whether the game acts on the Escape key in this frame; windows that take Escape
    // clear it.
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
    // The operations the chat windows call that wait for the game screen's window set and
    // command parser: each logs its call ("chat: <operation> ...") and does nothing else.
    // A typed line with the prefix of its chat mode and the addressee, either may be null.
    void SubmitChatInput(const char* pcText, const char* pcPrefix, const char* pcName);
    void OpenChatInputWith(const char* pcText);
    // The mouse wheel over the chat panel scrolls the board.
    void ScrollChatByWheel(RkWin* pkPanel, RkWin* pkBoard);
    void ToggleChatBlockListWin();
    void ShowPlayGuideStep(std::int32_t iStep);
    // The name menu's requests: 21/1, 14/2, 44/12, 42/3, 8/1 and 2/95.
    void SendFriendAddReq(const CharName& kName);
    void SendPartyInviteReq(const CharName& kName);
    void SendRaidInviteReq(const CharName& kName);
    void SendChatBlock3(const CharName& kName);
    void SendChatReq(const char* pcText);
    void SendNameAction95(const CharName& kName);
    // 2/70: the chat spam settings {show spam, filter on, threshold}.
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

    // ---- Actors in sight (game/GameMessageBrief.cpp) ----
    // The actor of the handle, or null: always null while the hide-others (scenario) mode
    // is on; for a handle the character manager does not know, the server is asked for the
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

    // ---- The character's data (game/GameMessageChar.cpp) ----
    static constexpr std::size_t kPlayGuideCount = 197;
    static DeathMenu MakeDeathMenu(std::uint32_t uiSeconds, std::uint8_t ucValue,
                                   std::uint32_t uiKind, float fNow);
    // Every play-guide entry not seen yet is marked and reported seen (4/218 each).
    void MarkAllPlayGuidesSeen();
    // A guide id's entry: the id once seen, -1 before.
    std::int16_t GetPlayGuideSeen(std::size_t uiId) const {
        return uiId < kPlayGuideCount ? m_aiPlayGuideSeen[uiId] : -1;
    }
    bool IsPlayGuideReceived() const { return m_bPlayGuideReceived; }
    bool GetFlag198() const { return m_bFlag198; }

    // The hide-others (scenario) mode: other players are neither shown nor looked up.
    static bool IsHideOthers() { return ms_bHideOthers; }
    static void SetHideOthers(bool bOn) { ms_bHideOthers = bOn; }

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
    // ---- end of server messages and requests ----

protected:
    // The two connections the frame reads (AttachConnections fills them).
    NiPointer<Net> m_spZoneNet;
    NiPointer<Net> m_spWorldNet;

private:
    static inline bool ms_bHideOthers = false;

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
    void AnnounceFieldState();
    void SendMoveBody(std::uint32_t uiCommand, float fFromX, float fFromY, float fToX, float fToY);

    bool m_bEscapeToGame = false;
    RkWin* m_pkMarketSearchWin = nullptr;
    float m_fLastMarketSearchTime = 0.0f;

    RkWin* m_pkFollowTarget = nullptr;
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
    std::uint32_t m_kPickResult = 0;
    NiPointer<NiNode> m_spQuestSuccNode;
    NiPointer<NiNode> m_spQuestFailNode;
    NiPointer<NiNode> m_spOXONode;
    NiPointer<NiNode> m_spOXXNode;
    std::vector<RecentRequest> m_kRecentRequests;
    std::list<RecentNotice> m_kRecentNotices;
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

    float m_fLastUpdateTime = 0.0f;
    std::uint32_t m_uiShotCount = 0;
    bool m_bConnectionLostShown = false;
    std::string m_kLastSystemMessage;
    bool m_bMoveReport = false;
    std::array<char, kReportTextSize> m_acReportText{};
    bool m_bOperator = false;
    bool m_bBroadcastShown = true;
    MapLinkBlock m_kLinkBlock;
    std::array<std::int16_t, kPlayGuideCount> m_aiPlayGuideSeen = [] {
        std::array<std::int16_t, kPlayGuideCount> seen{};
        seen.fill(-1);
        return seen;
    }();
    bool m_bPlayGuideReceived = false;
    bool m_bDeathGuideShown = false;
    bool m_bFlag198 = false;
    std::uint32_t m_uiFieldRule = 0;
};
