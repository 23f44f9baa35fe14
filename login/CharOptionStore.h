#pragma once
// What the world manager hands back about the chosen character while the zone login runs
// beside the character select screen: the client's own option blocks (quick-slot bar
// layout and window layout here; game options and key map are the option records of
// app/OptionFiles.h) that a received block replaces when its 5-byte format header equals
// the client's, the flags the game screen reads when it starts, and the zone login's
// completion marks. Main thread only.

#include "login/CharSelectMessages.h"

#include <array>
#include <cstdint>
#include <span>

// Set by 28/5, 28/13, 28/15: whether the received block was taken.
extern bool g_bBarLayoutAccepted;
extern bool g_bWindowLayoutAccepted;
extern bool g_bKeyMapAccepted;
// Set by 28/3 and 28/50: give a new character the default shortcuts.
extern bool g_bWantDefaultShortCuts;
// Set by 31/7.
extern bool g_bImprisoned;
extern std::int32_t g_iPrisonTime;

class CharOptionStore {
public:
    // The client's blocks carry these headers from start-up on.
    static constexpr std::array<std::uint8_t, 5> kBarLayoutHeader = {0x05, 0x00, 0x03, 0x18, 0x00};
    static constexpr std::array<std::uint8_t, 5> kWindowLayoutHeader = {0xD7, 0x07, 0x01, 0x18,
                                                                        0x00};
    // The byte of the bar layout that counts the extra quick-slot bars shown.
    static constexpr std::size_t kExtraBarsOffset = 7;

    static CharOptionStore& Instance();
    CharOptionStore();
    // Both blocks back to their start-up state (header, zeros).
    void Reset();

    // Replaces the client's block of that kind byte for byte when the first five bytes of
    // `block` equal the client block's and `block` has the block's size; false (nothing
    // changed) otherwise. The game option and key map blocks are the live option records.
    bool TakeBlock(CharSelectMsg::OptionBlock kind, std::span<const std::uint8_t> block);
    // The client's block as bytes.
    std::span<const std::uint8_t> GetBarLayout() const { return m_aucBarLayout; }
    std::span<const std::uint8_t> GetWindowLayout() const { return m_aucWindowLayout; }
    std::uint8_t GetExtraBarCount() const { return m_aucBarLayout[kExtraBarsOffset]; }

    // Usable private-store slots (36/16); 20 at start-up.
    std::uint8_t m_ucPrivateStoreSlots = CharSelectMsg::kMaxPrivateStoreSlots;

private:
    std::array<std::uint8_t, CharSelectMsg::kBarLayoutSize> m_aucBarLayout{};
    std::array<std::uint8_t, CharSelectMsg::kWindowLayoutSize> m_aucWindowLayout{};
};

// The zone login's completion marks: the world manager's answers set them (character
// select screen), the zone login finishes once all hold and clears them.
class ZoneLoginMarks {
public:
    enum Mark : int {
        SHORTCUTS = 1,    // 28/3 or 28/50
        BAR_LAYOUT = 2,   // 28/5
        WINDOW_LAYOUT = 3, // 28/13
        KEY_MAP = 4,      // 28/15
        OPTIONS = 5,      // 28/52, 28/11 or 22/11
        PRISON = 6,       // 31/7
        KEY_LIST = 7,     // 28/51: the second flag of mark 4
    };
    static void Set(Mark mark);
    static bool IsSet(Mark mark);
    // Marks 1 to 6 hold (mark 4 by 28/15 or by 28/51).
    static bool IsComplete();
    static void ClearAll();

private:
    static bool ms_abMarks[8];
};
