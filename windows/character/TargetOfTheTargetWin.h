#pragma once
// The small frame of the target's own target: portrait, name, level and HP gauge. A click
// on its portrait makes that character the main character's target (9/1). The target
// information handler opens and closes it; it closes itself when its character is gone.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class Char;
class IDirectMessenger;
class MaskedWin;
class RkWinBar;
class RkWinSpr;
class RkWinText;

class TargetOfTheTargetWin : public RkWinFrame, public ITargetOfTargetView {
public:
    static constexpr const char* kLayoutFile = "Game\\TargetOppositeWin.nif";
    static constexpr std::uint32_t kTargetDepartment = 9;
    static constexpr std::uint32_t kTargetCommand = 1;

    static TargetOfTheTargetWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The target's target's level (from the target information message).
    void SetLevel(std::int32_t iLevel) override { m_iLevel = iLevel; }
    std::int32_t GetLevel() const { return m_iLevel; }

    // The portrait was clicked: the shown character becomes the main character's target
    // and the server is asked (9/1 {handle}); false when nothing was selected.
    bool SelectShown();

    void OnOpen() override {}
    void Update(float fTime) override;

    RkWinBar* GetHPBar() const { return m_pkHPBar; }
    RkWinText* GetNameText() const { return m_pkNameText; }
    RkWinText* GetLevelText() const { return m_pkLevelText; }
    RkWinSpr* GetLevelOver() const { return m_pkLevelOver; }

private:
    RkWinSpr* m_pkLevelOver = nullptr;
    MaskedWin* m_pkPortrait = nullptr;
    RkWinSpr* m_pkMonsterPicture = nullptr;
    RkWinText* m_pkLevelText = nullptr;
    RkWinText* m_pkNameText = nullptr;
    RkWinBar* m_pkHPBar = nullptr;
    RkWinBar* m_pkAboveZero = nullptr;
    RkWinBar* m_pkFull = nullptr;
    std::int32_t m_iLevel = -1;
};
