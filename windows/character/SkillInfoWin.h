#pragma once
// The skill tooltip of the game screen: a nine-part box of 60 text lines that shows one
// skill (its name, kind, requirements, costs, power, description, cast time, range,
// cooldown and target) and fits its size to the lines each time it is shown. Skill icons
// (the skill book, the quick-slot bars) fill it from their tooltip step. The game screen
// makes one, keeps it hidden and shares it (GetShared).

#include "ui/FrameBoxWin.h"
#include "windows/character/SkillInfoLines.h"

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
    // Sizes the box around the lines that have a text.
    void OnTooltipShown() override;

    RkWinText* GetLine(int i) const;
    const SkillInfoLines& GetLines() const { return m_kLines; }

private:
    void CopyLines();

    static SkillInfoWin* ms_pkShared;
    SkillInfoLines m_kLines;
    std::array<RkWinText*, SkillInfoLines::kLineCount> m_apLines{};
    std::int32_t m_iLineHeight = 14;
    std::int32_t m_iCornerWidth = 0;
    std::int32_t m_iCornerHeight = 0;
};
