#pragma once
// What the scripts' host functions and the tutorial ask of the layers above: the game's
// windows, the play guide, options, the camera effect, world effects and messages. The
// client fills the table at start-up with the hooks whose answering classes exist; an
// empty hook makes its host function do nothing (queries answer false, 0 or null).

#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <functional>
#include <vector>

class RkWin;

// The game windows the scripts open, close and ask about.
enum class ScriptWindow {
    CharInfo,       // CharInfoWin
    Inventory,      // InventoryWin
    Skill,          // SkillWin (opening rebuilds its skill list)
    Announce,       // the announcement window
    QuestNews,      // the quest news window (opened in its state 2)
    MiniMapSide,    // the side part of the minimap window
    BoxAnnounce,    // BoxAnnounceWin of the tutorial
    QuestCondition, // MobKillCountWin of the tutorial
    NpcDialog,      // NpcDialogWin
    FreeStat,       // the free-stat window
    ItemShop,       // ItemShopWin (the NPC item shop)
    SkillShop,      // NPCSkillWin
    SoulShop,       // NPCSoulWin
    PlayGuide,      // PlayGuideWin
    MainMenu,       // MainMenuWin
    Quest,          // CQuestWin2
    Help,           // HelpWin
    Count
};

// The option bytes the scripts set as the option window would (not sent).
enum class ScriptOption {
    ShowInterface,
    ShowBasicInfo,
    ShowHPBar,
    ShowSPBar,
    ShowNPCName,
    PlayGuide
};

// The elements of the game's windows the tutorial makes blink or asks about.
enum class TutorialElement {
    StoneShopSlot,  // a slot button of the soul-stone shop (index)
    InventoryItem,  // the inventory slot of the first item of a name
    ShortCutSlot,   // the shortcut bar's button of a slot (index)
    FreeStatButton, // a stat button of the free-stat window (index 0-4)
    SkillRow,       // the skill window's row showing a skill (name); the eighth row else
    ItemShopEntry,  // an entry button of the item shop's page (index 0-41)
    SkillShopEntry, // an entry button of the skill shop's page (index 0-35)
};

// The game queries of the tutorial script.
enum class TutorialQuery { HasItem, IsEquipped, IsSkillSelected };

struct ScriptServices {
    // The live window of a kind; null when it does not exist.
    std::function<RkWin*(ScriptWindow)> m_kFindWindow;
    // Opens (true) or closes the window of a kind with what that window does then.
    std::function<void(ScriptWindow, bool bOpen)> m_kShowWindow;
    // An element of a window (index or name as its kind says); null when there is none.
    std::function<RkWin*(TutorialElement, int iIndex, const char* pcName)> m_kFindElement;
    // Delivers a command event to a registered window of a kind; false when it is not.
    std::function<bool(ScriptWindow, std::int32_t iCommand, std::int32_t iData)> m_kSendCommand;
    // The item ids of a shop list (item shop kinds 0-2, skill shop kinds 0-4); empty when
    // the shop or the list does not exist.
    std::function<std::vector<std::uint16_t>(ScriptWindow, int iKind)> m_kShopList;
    // A game query of the tutorial.
    std::function<bool(TutorialQuery, const char* pcName)> m_kQuery;
    // The main menu blinks a button (all twelve dimmed while on).
    std::function<void(bool bOn, int iButton)> m_kBlinkMainMenu;
    // The quest window's current quest put on (or taken off) its blinking accept list;
    // the quest id (0: no quest) or whether it was taken off.
    std::function<std::uint32_t()> m_kBlinkQuestAccept;
    std::function<bool(RkWin* pkQuestWin)> m_kRemoveQuestBlink;

    // The tutorial's two windows, made for the game screen; their text and counter.
    std::function<void(RkWin*& pkBox, RkWin*& pkCondition)> m_kCreateTutorialWindows;
    std::function<void(RkWin* pkWin)> m_kDestroyWindow;
    std::function<void(RkWin* pkBox, const char* pcText)> m_kSetBoxAnnounceText;
    std::function<void(RkWin* pkBox, float fSeconds)> m_kShowBoxAnnounceFor;
    std::function<void(RkWin* pkWin, std::uint32_t uiMobId, int iCount, int iTarget)>
        m_kShowKillCount;

    // The play guide: whether an entry is pending (option on, not shown, guide ready);
    // shows an entry once; the guide's windows with the option switched.
    std::function<bool(int iEntry)> m_kIsPlayGuideEntryPending;
    std::function<void(int iEntry)> m_kShowPlayGuideEntry;
    std::function<void(bool bOn)> m_kEnablePlayGuide;
    // The option bytes (as the option window sets them, not sent).
    std::function<void(ScriptOption, bool)> m_kSetOption;
    // The NPC dialogue opened for an NPC with a text; its close (with the target cleared).
    std::function<void(int iNpcId, const char* pcText, bool bFlag)> m_kOpenNpcDialog;
    std::function<void()> m_kCloseNpcDialog;
    // The NPC item, skill and soul shops closed through the game framework.
    std::function<void()> m_kCloseShops;
    // The script-message display of a ScriptMsg row (id) over a character (handle).
    std::function<void(std::uint16_t usRowId, std::uint16_t usHandle)> m_kShowScriptMsg;
    // A speech bubble over a character, and its duration.
    std::function<void(std::uint16_t usHandle, const char* pcText, float fSeconds)> m_kShowSpeech;
    std::function<void(std::uint16_t usHandle, float fSeconds)> m_kSetSpeechDuration;
    // The player's unspent stat points.
    std::function<int()> m_kRemainStatPoints;
    // The player's status of a quest (0 for an unknown id).
    std::function<int(int iQuestId)> m_kQuestStatus;
    // The application's per-frame input step on or off.
    std::function<void(bool)> m_kSetInputEnabled;

    // A free world effect of the name at a point, facing a direction, at a uniform scale,
    // attached to the scene and started.
    std::function<void(const char* pcName, const NiPoint3& kPosition, const NiPoint3& kDirection,
                       float fScale)>
        m_kPlayEffect;
    // An animated model posed at the start of a sequence, in the field scene.
    std::function<void(const char* pcPath, const NiPoint3& kPosition, const NiPoint3& kDirection)>
        m_kPlaceModel;
    // A map object shown or hidden.
    std::function<void(const char* pcName, bool bShow)> m_kShowGroundObject;
    // The camera controller: distance, pitch, heading; set the three.
    std::function<bool(float& fDistance, float& fPitch, float& fHeading)> m_kGetCamera;
    std::function<void(float fDistance, float fPitch, float fHeading)> m_kSetCamera;
    // The camera effect: a sequence started, and the override of a scripted view.
    std::function<void(int iKind)> m_kStartCameraEffect;
    std::function<void(const NiPoint3& kOffset, float fFirst, float fSecond, float fParameter)>
        m_kMoveCamera;
};

ScriptServices& GetScriptServices();
