#pragma once
// What the game framework asks of higher layers: the game application's window state and
// screenshot, and the shortcut model of the game windows. The client's start-up installs
// every service whose answering class exists (client/ServiceHooks.cpp); an empty one does
// nothing, which is also what the game tests rely on unless they install their own.

#include "game/GameWindowSet.h"
#include "game/TaskWin.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Item;
class NiCamera;
class RkWin;
struct NameMenuFacts;
class GameFrameWork;

// The values of the mini-house creation or settings window that framework message 195
// sends.
struct MiniHouseSettings {
    bool m_bInMiniHouse = false;   // the settings window of the own house, else creation
    std::int32_t m_iVisitorLimit = 0;
    std::string m_kPassword;       // at most 8 bytes
    std::string m_kName;           // at most 20 bytes
    std::uint8_t m_ucOption = 0;
    std::string m_kIntroduction;   // at most 100 bytes
    bool m_bPasswordChanged = false;
    // The house's current values (settings window only).
    std::string m_kCurrentName;
    std::int32_t m_iCurrentLimit = 0;
    std::string m_kCurrentIntroduction;
    std::uint8_t m_ucCurrentOption = 0;
};

struct GameServices {
    // Whether the application's window is the active one (MainApp::IsActive); while this
    // is empty the window counts as active.
    std::function<bool()> m_kIsApplicationActive;
    // Writes the next numbered screenshot of the render window
    // (MainApp::TakeScreenshotOfWindow).
    std::function<void()> m_kTakeScreenshotOfWindow;

    // The shortcut model of the quick-slot bars (ShortCutMgr), while it lives: sends the
    // player's changes to the world manager (at most once a second, by the game time in
    // seconds); empties the slots of skills the character cannot use.
    std::function<void(float fNow)> m_kSendShortCutChanges;
    std::function<void()> m_kRemoveInvalidSkillShortCuts;
    // The quick-slot slot's skill id (-1 when it holds no skill); the use of a slot that
    // holds an action or an item (the flag is the force-use flag of an item).
    std::function<std::int32_t(std::uint32_t uiSlot)> m_kShortCutSkillAt;
    std::function<void(std::uint32_t uiSlot, bool bFlag)> m_kUseShortCutSlot;

    // The window classes of the game screen: makes the asked window through its class's
    // factory (registered with the window manager) or gives null; gives a window's child
    // window (or null).
    std::function<RkWin*(const GameWinRequest& kRequest)> m_kMakeWindow;
    // Whether the class is built (its factory can make it); a class still to be built
    // makes nothing without that being a failure to report.
    std::function<bool(GameWinClass eClass)> m_kIsWindowClassBuilt;
    std::function<RkWin*(GameWinChild eChild, RkWin* pkWin)> m_kWindowChild;
    // The windows of the game screen that the framework's messages and handlers drive
    // (each answered by its window once the game's window set makes it):
    // WaitingForLogoutWin opens over the screen for a logout wait of a kind (0 login
    // screen, 1 character select, 2 quit) and closes when the wait ends or is cancelled.
    std::function<void(int iKind)> m_kOpenLogoutWait;
    std::function<void()> m_kCloseLogoutWait;
    // PlayGuideWin points at a play-guide entry and opens.
    std::function<void(int iEntry)> m_kOpenPlayGuideEntry;
    // ChatDisplayWin2 takes the chat settings the world manager keeps (2/69: show spam,
    // filter on, threshold).
    std::function<void(const std::uint8_t* pucBody, std::size_t uiLength)> m_kApplyChatSettings;
    // ShopWin shows the item mall's page text and opens; its embedded browser windows close.
    std::function<void(const char* pcText, std::size_t uiLength)> m_kOpenItemMall;
    std::function<void()> m_kCloseShopBrowser;
    // KQuestTimeWin counts from the given seconds.
    std::function<void(std::uint16_t usSeconds)> m_kRestartKingdomQuestTimer;
    // ServerTimeWin is shown (after a map is entered).
    std::function<void()> m_kShowServerTime;
    // The mini-house creation window (outside a house) or the own house's settings window:
    // false when neither holds values to send; the creation window shows the visitor limit
    // it was given (0 became 2, above 15 is 15) and closes after its request.
    std::function<bool(MiniHouseSettings& kSettings)> m_kReadMiniHouseSettings;
    std::function<void(std::int32_t iLimit)> m_kShowMiniHouseVisitorLimit;
    std::function<void()> m_kCloseMiniHouseCreation;

    // The name menu's facts that the windows and tasks above the game screen know: the
    // expedition (RaidInfo), the mini-house dice game (MHDiceGameTask), the own guild's
    // rank (GuildTask), the chat block list (ChatBlockListWin), the kingdom quest's votes
    // and the named character's mount. Empty: none of them applies.
    std::function<void(const char* pcName, NameMenuFacts& kFacts)> m_kFillNameMenuFacts;
    // The question before picking up an item that binds (RollingDiceMsgWin), asked for an
    // item whose kind carries item rights: true when the window opened for the item and
    // the ground item; empty or without the window: false (the item is picked up at once).
    std::function<bool(std::uint16_t usItemId, std::uint16_t usHandle)> m_kConfirmLoot;

    // The name board the left button clicked this frame (ScreenBoardManager): whose
    // board it is (a handle) and whether the click hit its guild mark; `m_bClicked` false
    // when no board was clicked. Empty: boards take no clicks.
    struct NameBoardClick {
        bool m_bClicked = false;
        std::uint16_t m_usHandle = 0xFFFF;
        bool m_bGuildMark = false;
    };
    std::function<NameBoardClick()> m_kTakeNameBoardClick;
    // The guild box of a clicked guild mark (the guild record's six values in TextData2
    // 0x7E97E3DF, buttons 236 and 237), which GuildTask's guild records answer.
    std::function<void(std::uint16_t usHandle)> m_kOpenGuildMarkBox;
    // The item under the mouse when it lies in a shown item slot whose flag word is 0, with
    // the slot's right edge and top (the inventory's slots answer it); null for none.
    std::function<Item*(std::int32_t& iRight, std::int32_t& iTop)> m_kHoveredSlotItem;
    // The expedition as the chat commands see it (RaidInfo): the bits kRaidActive, and
    // kRaidLeader or kRaidAssistant for the main character's place; empty: none.
    static constexpr std::uint32_t kRaidActive = 1;
    static constexpr std::uint32_t kRaidLeader = 2;
    static constexpr std::uint32_t kRaidAssistant = 4;
    std::function<std::uint32_t()> m_kRaidState;

    // Puts the pointer back at a window position (mouse look keeps it where it began);
    // empty: the pointer stays where the player moved it.
    std::function<void(std::int32_t iX, std::int32_t iY)> m_kSetCursorPos;

    // The academy storage list arrived (GuildAcademyTask): the item-reward window refreshes
    // its list; then the item-reward window's pending flag, else the money-reward window's,
    // is cleared and null is answered; when neither was pending the storage window is
    // answered, to be opened beside the inventory. Empty: nothing opens.
    std::function<RkWin*()> m_kAcademyStorageArrived;
    // The mini-house dice game task (MHDiceGameTask): the player asks to join the table;
    // leaving the house during a game sets the task's leaving flag and leaves the table.
    std::function<void()> m_kJoinDiceGame;
    std::function<void()> m_kLeaveDiceGame;

    // The overhead boards (ScreenBoardManager): the frame's pass with the game camera, and
    // a character's store sign dropped so that the next pass draws it from the character's
    // sign data. Empty: no boards.
    std::function<void(float fTime, const NiCamera* pkCamera)> m_kUpdateBoards;
    std::function<void(std::uint16_t usHandle)> m_kRemoveStoreSign;
    // Draws the boards after the field scene; a character's words in its speech bubble
    // in the two chat colours of the line (0 keeps a colour).
    std::function<void()> m_kRenderBoards;
    std::function<void(std::uint16_t usHandle, const char* pcText, std::uint8_t ucTextColour,
                       std::uint8_t ucFrameColour)>
        m_kShowColoredSpeech;

    // A window the guild task or the guild academy task holds (GuildTask,
    // GuildAcademyTask); null while the task or the window is missing.
    std::function<RkWin*(TaskWin eWin)> m_kTaskWin;
    // The guild's long-lived task (GuildTask) for the game screen's stay, with the
    // framework as its messenger's target; dropped when the screen stops. Empty: no guild.
    std::function<void(GameFrameWork* pkFrame)> m_kStartGuildTasks;
    std::function<void()> m_kStopGuildTasks;
    // The overhead boards take the style of the board-style game option (ScreenBoardManager):
    // at the screen's start and whenever the options change. Empty: no boards.
    std::function<void()> m_kApplyBoardStyle;
    // The client quest manager (CClientQuest) is linked to the starting screen and the
    // quest tracker (QuestHelperMgr) rebuilt; at the stop (null) both let go of it.
    std::function<void(GameFrameWork* pkFrame)> m_kLinkQuests;
    // The selectable reward the player picked for a quest (CClientQuest), kept for the
    // quest's finish report. Empty: the report shows no selectable reward.
    std::function<void(std::uint16_t usQuest, std::int32_t iIndex)> m_kStoreRewardChoice;
    // The quest tracker's text for the monster under the pointer (QuestHelperMgr): built
    // once per monster handle; empty when no quest in progress needs the monster.
    std::function<std::string(std::uint16_t usHandle, std::uint16_t usMob)> m_kQuestMobTooltip;
};


// The installed services (a process-wide object).
GameServices& GetGameServices();
