#pragma once
// The game screen's window set as the game framework sees it: the classes it asks the
// factory for, its window members (slots) and the requests it makes. The window classes
// sit above the framework, so it makes them through GameServices::m_kMakeWindow and the
// rest of the way goes through the windows' views (game/GameWinView.h).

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

// A window of the class made through the installed factory for a task (null while the
// class makes nothing).
RkWin* MakeTaskWindow(GameWinClass eClass, IDirectMessenger* pkOwner, std::int32_t iValue = 0);
// A window opened or closed by the window manager (nothing without the window or the
// manager).
void OpenGameWin(RkWin* pkWin);
void CloseGameWin(RkWin* pkWin);

