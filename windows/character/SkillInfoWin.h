#pragma once
// The skill tooltip of the game screen: a nine-part box of 60 text lines that shows one
// skill (its name, kind, requirements, costs, power, description, cast time, range,
// cooldown and target) and fits its size to the lines each time it is shown. Skill icons
// (the skill book, the quick-slot bars) fill it from their tooltip step. The game screen
// makes one, keeps it hidden and shares it (GetShared).

#include "ui/FrameBoxWin.h"
#include "windows/character/SkillInfoLines.h"
#include "windows/items/CoinRow.h"

#include <array>
#include <cstdint>

class NiSourceTexture;
class RkWinText;

class SkillInfoWin : public FrameBoxWin {
public:
    SkillInfoWin();
    ~SkillInfoWin() override;

    static SkillInfoWin* New(NiSourceTexture* pkTexture, std::int32_t iBorderWidth, std::int32_t iBorderHeight);
    // The window the game screen made, while it lives.
    static SkillInfoWin* GetShared() { return ms_pkShared; }

    virtual bool Create(NiSourceTexture* pkTexture, std::int32_t iBorderWidth, std::int32_t iBorderHeight);
    using FrameBoxWin::Create;

    // The tooltip of an active or production skill; `empower` four packed levels or null
    // (the skill's own when `useEmpower`). Returns the next free line.
    int ShowActiveSkill(std::uint16_t usId, bool bUseEmpower, const std::uint8_t* pucEmpower, bool bShowLearned);
    // The tooltip of a passive skill. Returns the next free line.
    int ShowPassiveSkill(std::uint16_t usId, bool bShowLearned);
    // The skill shop's forms: the skill (a learned one says so in red), a blank line and
    // the price; an active skill's scroll adds the points it costs.
    void ShowActiveSkillForSale(std::uint16_t usId, std::uint32_t uiPrice);
    void ShowPassiveSkillForSale(std::uint16_t usId, std::uint32_t uiPrice);
    // The description of a guild-tournament skill by its key.
    void ShowGuildTournamentSkill(std::uint16_t usKey);
    // The money row at (x, y) inside the box.
    void ShowMoney(std::int32_t x, std::int32_t y, std::uint64_t ulAmount);
    // Sizes the box around the lines that have a text.
    void OnTooltipShown() override;

    RkWinText* GetLine(int i) const;
    const SkillInfoLines& GetLines() const { return m_kLines; }
    const CoinRow& GetCoins() const { return m_kCoins; }

private:
    void CopyLines();
    // Where the money row stands under line n.
    std::int32_t MoneyRowY(int n) const;

    static SkillInfoWin* ms_pkShared;
    SkillInfoLines m_kLines;
    std::array<RkWinText*, SkillInfoLines::kLineCount> m_apLines{};
    std::int32_t m_iLineHeight = 14;
    std::int32_t m_iCornerWidth = 0;
    std::int32_t m_iCornerHeight = 0;
    CoinRow m_kCoins;
    // The money row's width while it is shown (0 hidden).
    std::int32_t m_iMoneyWidth = 0;
};
