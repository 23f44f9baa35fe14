#pragma once
// The dice table's payout sheet ("Game\DiceGameRateSheet.nif"): fifteen rows of a bet kind
// and what it pays, under four column heads, all texts of the data; its first button
// closes it and shows the help window.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinText;

class mhDiceRateSheetWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameRateSheet.nif";
    enum Command : std::int32_t { CMD_CLOSE = 0, CMD_HELP = 1 };
    static constexpr std::size_t kRowCount = 15;
    static constexpr std::uint32_t kTitleText = 0x16313564; // second table, as every text here
    static constexpr std::uint32_t kHelpText = 0x34361593;
    static constexpr std::uint32_t kCaseNumText = 0xE7F2D5E8;
    static constexpr std::array<std::uint32_t, 4> kHeadTexts = {0xAA926474, 0xDFD0BEE9, 0x8DEAA2C7, 0x7E97C0C9};
    static constexpr std::array<std::uint32_t, kRowCount> kCaseTexts = {
        0x7495D5CE, 0x8F6E81D2, 0x7D7870E5, 0x354C7E7B, 0x94A5C5C3, 0x28164A15, 0x27164A16, 0x26164A17,
        0x25164A18, 0x24164A19, 0x32064E66, 0x2E507E74, 0x96F0BDDD, 0x9BF0C7E6, 0x88F0C4DB};
    static constexpr std::array<std::uint32_t, kRowCount> kRateTexts = {
        0xF2F81C2D, 0xF2F81C2D, 0xF2F8232D, 0x222D1C2D, 0xF22C1D2D, 0xF228202D, 0xF2281E2D, 0xF2301C2D,
        0xF22A1C2D, 0xF2F8232D, 0xF2F8212D, 0xF2F8202D, 0xF2F81C2D, 0xF2F81D2D, 0xF2F81E2D};

    static mhDiceRateSheetWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinText* GetCaseText(std::size_t uiRow) const { return uiRow < kRowCount ? m_apkCases[uiRow] : nullptr; }
    RkWinText* GetRateText(std::size_t uiRow) const { return uiRow < kRowCount ? m_apkRates[uiRow] : nullptr; }

private:
    std::array<RkWinText*, kRowCount> m_apkCases{};
    std::array<RkWinText*, kRowCount> m_apkRates{};
};
