#pragma once
// One slot icon of a quick-slot bar: it shows the shortcut of its slot (a skill, an
// action, an item by id or a bag position), tints itself every frame by whether the
// shortcut can be used now, hands drops to its bar and shows the skill information panel
// (skills) or the shared tooltip (actions) while the mouse rests on it. It joins the
// cool-time icon list, so the cool times of skills (key = the skill id) and of items
// (their item action's group) reach it.

#include "engine/core/NiPointer.h"
#include "ui/SkillIcon.h"

#include <array>
#include <cstdint>

class RkWinText;
class ShortCut;
class ShortCutWin;

class ShortCutIconWin : public SkillIcon {
public:
    // The overlay colours (0-255).
    using Tint = std::array<std::uint8_t, 4>;
    static constexpr Tint kTintNone = {0, 0, 0, 0};
    static constexpr Tint kTintRed = {255, 0, 0, 128};
    static constexpr Tint kTintDark = {0, 0, 0, 128};

    ShortCutIconWin();
    ~ShortCutIconWin() override;

    static ShortCutIconWin* New(std::int32_t x, std::int32_t y, ShortCutWin* pkBar,
                                std::int32_t iPosition);

    // The tint of the shortcut, recomputed every frame.
    void Update(float fTime) override;
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;

    // Shows the shortcut (null: the empty slot).
    void SetShortCut(ShortCut* pkShortCut);
    ShortCut* GetShortCut() const { return m_spShortCut; }
    std::int32_t GetPosition() const { return m_iPosition; }
    // The count of a stacked item ("" hides it).
    void SetCountText(const char* pcText);
    RkWinText* GetCountText() const { return m_pkCount; }

    bool m_bHiddenBeyondHandle = false;
    bool m_bItem = false;
    bool m_bLocked = false;

    // The tint a shortcut gets now (see the source for the rules of each kind).
    static Tint ComputeTint(const ShortCut* pkShortCut, const Tint& kCurrent);

private:
    bool CreateIconWin(std::int32_t x, std::int32_t y, ShortCutWin* pkBar, std::int32_t iPosition);

    NiPointer<ShortCut> m_spShortCut;
    ShortCutWin* m_pkBar = nullptr; // the parent; not counted
    std::int32_t m_iPosition = -1;
    RkWinText* m_pkCount = nullptr; // a child window
    Tint m_kTint = kTintNone;
};

NiSmartPointer(ShortCutIconWin);
