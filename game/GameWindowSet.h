#pragma once
// The game screen's window set as the game framework sees it: the classes it asks the
// factory for, its window members (slots) and the requests it makes. The window classes
// sit above the framework, so it makes them through GameServices::m_kMakeWindow and asks
// for their few class-specific set-up steps through GameServices::m_kWindowStep.

#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class RkWin;

enum class GameWinClass : std::uint16_t {
#define GAME_WIN_CLASS(cls) cls,
#include "game/GameWindowClasses.inc"
#undef GAME_WIN_CLASS
    Count
};

// Slot <member> holds m_pk<member>; a member of several windows holds [0..count) from it.
enum class GameWinSlot : std::uint16_t {
#define GAME_WIN_SLOT(member, count) member, member##Last = member + (count)-1,
#include "game/GameWindowSlots.inc"
#undef GAME_WIN_SLOT
    Count
};

constexpr std::size_t kGameWinSlotCount = static_cast<std::size_t>(GameWinSlot::Count);

const char* GameWinClassName(GameWinClass eClass);
const char* GameWinSlotName(GameWinSlot eSlot);
// The number of windows a member holds (1 for a plain member).
std::size_t GameWinSlotSize(GameWinSlot eSlot);

// What the factory is asked to make: the class and its factory's arguments.
struct GameWinRequest {
    GameWinClass m_eClass = GameWinClass::Count;
    // The message target; null for the windows made without one.
    IDirectMessenger* m_pkOwner = nullptr;
    // The class's own values: bar kind, slot or index number, the own-character, clock or
    // reward flag, the font of an announcement window, the dialogue kind.
    std::int32_t m_iValue = 0;
    // The index of an extra shortcut bar (-1 for a main bar).
    std::int32_t m_iIndex = -1;
    // The tip window's cycle in seconds.
    float m_fSeconds = 0.0f;
    // The dialogue window's name.
    const char* m_pcName = nullptr;
    // The full-screen windows' size.
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    // The frame texture (interface texture number, 0 for none) and border of the pop-up
    // and tooltip windows.
    std::uint32_t m_uiTexture = 0;
    std::int32_t m_iBorder = 0;
};

// The child windows the set holds as members of their own.
enum class GameWinChild : std::uint16_t {
    // The item upgrade window's message child.
    ItemUpgradeMsg,
    // The kingdom quest window's player-list and team-list children.
    KingdomQuestPlayerList,
    KingdomQuestTeamList,
    Count
};

// The class-specific steps of the set-up and the layout, asked of the window's class.
enum class GameWinStep : std::uint16_t {
    // The option page's back-pointer to the option base window (`other`).
    SetOptionBase,
    // The quest window takes the reward window (`other`) as its reward child.
    SetRewardChild,
    // The attendance icon is no longer available (until 4/237 says it is).
    ClearAttendAvailable,
    // A chat window's board size, as (width << 32) | height: asked, or set from `value`.
    GetBoardSize,
    SetBoardSize,
    // Whether a card window is in the middle of its work (1).
    IsCardBusy,
    // The quest news window recomputes the quests level `value` opens (1: a new one).
    RecomputeQuestNews,
    // The quest list window updates for level `value`.
    UpdateQuestListLevel,
    // The guild-war notice window shows the TextData text `value`.
    ShowGuildWarInform,
    // The mini-house mouse-control window: placed so the cursor (`value` = (x << 32) | y)
    // lies at its anchor, left of its second control's middle; its mode (0 or 1).
    PlaceMouseControl,
    SetMouseControlMode,
    // The kingdom quest window: its quest allows votes (1); its player list holds the name
    // `value` points at (1).
    KingdomQuestAllowsVote,
    IsKingdomQuestPlayer,
    // The vote window takes the voter and the target: `value` points at two names.
    SetVoteNames,
    // The graphic option page reads the current graphic settings again.
    ReloadGraphicOptions,
    // A community, party or expedition window follows a change: `value` points at a
    // SocialWinUpdate (game/SocialWinUpdate.h) saying what changed.
    SocialUpdate,
    // A collection window: empties its cards; takes the card `value` points at (a
    // GameCollectCard); sets a slot (`value` = slot << 16 | slot value, slots 0-59); marks
    // its reward of key `value` received; turns to the page of card `value`; answers
    // whether it holds card `value` with a value of 0 (1). Each change redraws.
    ClearCollectCards,
    AddCollectCard,
    SetCollectSlot,
    MarkCollectReward,
    ShowCollectCardPage,
    HoldsEmptyCollectCard,
    // The first card window: busy opening or registering (1); reveals the opened card
    // `value` points at (a GameCardView: shown, then its flash starts); is reset.
    IsCollectCardBusy,
    OpenCollectCard,
    ResetCollectCard,
    // The NPC dialogue closes its dialogue; opens with the face of the pet and the text
    // `value` points at (a GameNpcFace).
    CloseNpcDialog,
    OpenNpcDialogWithFace,
    // The GM prison window takes the name `value` points at as its target's name.
    SetPrisonTargetName,
    // The NPC dialogue loads the face picture of `value` = second << 32 | first (an NPC's
    // own face: the NPC id, second 0).
    LoadNpcFaceCut,
    // A collection card window: shows the card `value` points at (a GameCardView); answers
    // whether it is shown with that card id and serial (1).
    ShowCardView,
    IsShowingCardView,
    // The graphic option page shows the chosen screen size, `value` = width << 32 | height.
    SetGraphicResolution,
    // The key remapping window takes the bindings at the entry into the game: from the
    // server's key list (`value` 1) or its key map block (0).
    EnterKeyBindings,
    Count
};

// A collection card as the collection windows take it.
struct GameCollectCard {
    std::uint16_t m_usCardId = 0;
    std::uint8_t m_ucCardByte = 0;
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiTime = 0;
};

// A card as a card window shows it large.
struct GameCardView {
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiSerial = 0;
    bool m_bUnidentified = false;
};

// A face and a text for the NPC dialogue (`m_bPlaced`: placed as an NPC dialogue).
struct GameNpcFace {
    std::uint32_t m_uiPetId = 0;
    const char* m_pcText = nullptr;
    bool m_bPlaced = false;
};

// A window of the class made through the installed factory for a task (null while the
// class makes nothing).
RkWin* MakeTaskWindow(GameWinClass eClass, IDirectMessenger* pkOwner, std::int32_t iValue = 0);
// A window opened or closed by the window manager (nothing without the window or the
// manager).
void OpenGameWin(RkWin* pkWin);
void CloseGameWin(RkWin* pkWin);

// Runs the step through the installed window services; 0 without a window or services.
std::int64_t RunGameWinStep(GameWinStep eStep, RkWin* pkWin, RkWin* pkOther = nullptr,
                            std::int64_t iValue = 0);
