#pragma once
// The icon of an active skill: its picture over a square in the skill's colour, a tint
// quad over it, and four small gauges along the border that show how far the skill has
// been empowered. Every skill icon is in one list so that all can be refreshed when the
// player's empowerment changes.

#include "ui/IconWin.h"
#include "ui/RkWinBar.h"

#include <cstdint>
#include <vector>

class SkillIcon : public IconWin {
public:
    SkillIcon();
    ~SkillIcon() override;

    static SkillIcon* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    // The 32 x 32 button and the four gauges from interface texture 7; false without it.
    virtual bool Create(std::int32_t x, std::int32_t y, NiNode* pkParent);

    void Show(bool bShow) override;

    // -1 hides and disables the icon; an id without a view row only stores the id.
    void SetSkill(std::int16_t sSkillId);
    std::int16_t GetSkillId() const { return m_sSkillId; }
    // One level per byte, the first gauge's in the lowest byte; gauge value 3 x level + 1
    // of 16 (0 for level 0).
    void SetEmpower(std::uint32_t uiPacked);
    std::uint32_t GetEmpower() const;
    std::uint32_t SumEmpower() const;
    void ShowEmpowerBars(bool bShow);
    void SetBackColor(float r, float g, float b, float a);
    void SetTintColor(float r, float g, float b, float a);
    // The picture's alpha property from "Game\IconMaterial.nif" ("Plane01").
    void ApplyIconMaterial();
    // The picture's alpha property: plain blending.
    void ApplyAlphaMaterial();

    RkWinBar* GetEmpowerBar(int i) const { return i >= 0 && i < 4 ? m_apkEmpowerBar[i] : nullptr; }
    NiScreenElements* GetBackQuad() const { return m_spBackQuad; }
    NiScreenElements* GetTintQuad() const { return m_spTintQuad; }

    // Every skill icon that exists (not counted).
    static void RefreshAll();
    static const std::vector<SkillIcon*>& GetSkillIcons() { return ms_kSkillIcons; }

protected:
    void ReplacePictureAlpha(bool bFromMaterial);

    std::int8_t m_acEmpower[4] = {};
    RkWinBar* m_apkEmpowerBar[4] = {};
    std::int16_t m_sSkillId = -1;
    NiScreenElementsPtr m_spBackQuad;
    NiScreenElementsPtr m_spTintQuad;

    static std::vector<SkillIcon*> ms_kSkillIcons;
};

NiSmartPointer(SkillIcon);

// The packed empower levels of a skill as the skill model sums them (lowest byte first).
std::uint32_t PackSkillEmpower(std::uint16_t usSkillId);
