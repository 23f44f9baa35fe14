#pragma once
// What the world manager hands back about the chosen character while the zone login runs
// beside the character select screen: the client's own option blocks (quick-slot bar
// layout and window layout here; game options and key map are the option records of
// app/OptionFiles.h) that a received block replaces when its 5-byte format header equals
// the client's, and the flags the game screen reads when it starts. (The zone login keeps
// its completion marks, ZoneLoginNetFrameWork.h.) Main thread only.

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
    // The same, for the game screen that keeps them current.
    std::span<std::uint8_t> GetBarLayout() { return m_aucBarLayout; }
    std::span<std::uint8_t> GetWindowLayout() { return m_aucWindowLayout; }
    std::uint8_t GetExtraBarCount() const { return m_aucBarLayout[kExtraBarsOffset]; }

private:
    std::array<std::uint8_t, CharSelectMsg::kBarLayoutSize> m_aucBarLayout{};
    std::array<std::uint8_t, CharSelectMsg::kWindowLayoutSize> m_aucWindowLayout{};
};
