#pragma once
// One of the twenty member cells of the expedition window (party 0-3, place 0-4): the
// member's name, level and class (filled in by the expedition window), the leader,
// sub-leader and loot-master marks (from the expedition model), a highlight that fades in
// while the mouse rests on the cell, and the two clicks posted to the parent as commands
// carrying the cell's number (1-20).

#include "engine/core/NiPointer.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class NiNode;
class RkWinAbbreviateText;
class RkWinLRBut;
class RkWinSpr;
class RkWinText;

class EntryIconWin : public RkWin {
public:
    static constexpr int kClassSprites = 6;
    // The highlight's largest level, and how fast it moves (per second).
    static constexpr float kMaxHover = 0.7f;
    static constexpr float kHoverRate = 2.0f;
    static constexpr float kDelayRate = 10.0f;
    // Role-mark frames.
    static constexpr std::uint32_t kLeaderFrame = 0;
    static constexpr std::uint32_t kSubLeaderFrame = 1;
    // TextData2: the tooltips of the leader, sub-leader and loot-master marks.
    static constexpr std::uint32_t kLeaderTip2 = 0x84936ABE;
    static constexpr std::uint32_t kSubLeaderTip2 = 0xDDE0AFBD;
    static constexpr std::uint32_t kLootMasterTip2 = 0x799878B4;

    // Built from the expedition window's layout scene under `pkParent`; null when the
    // scene has no textured "Frame" or the cell's level or name node is missing.
    static EntryIconWin* New(NiNode* pkLayout, int iParty, int iPlace, RkWin* pkParent, std::int32_t iCommand,
                             std::int32_t iRightCommand);
    bool Create(NiNode* pkLayout, int iParty, int iPlace, RkWin* pkParent, std::int32_t iCommand,
                std::int32_t iRightCommand);
    using RkWin::Create;

    // A hidden, input-disabled sprite of the layout node `pcNode` (with further frames)
    // standing at the place of the node `pcPlace`, less the origin; null when either node
    // is missing.
    static RkWinSpr* SpriteAtNode(NiNode* pkLayout, const char* pcNode, std::initializer_list<const char*> kFrames,
                                  const char* pcPlace, std::int32_t iOriginX, std::int32_t iOriginY,
                                  RkWin* pkParent);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // One frame of the highlight: the level (0 to 0.7) after `fFrameTime` seconds with the
    // mouse resting on the cell or not.
    float StepHover(bool bHovered, float fFrameTime);

    std::int32_t GetIconNo() const { return m_iIconNo; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    RkWinAbbreviateText* GetNameText() const { return m_pNameText; }
    RkWinText* GetLevelText() const { return m_pLevelText; }
    RkWinSpr* GetClassIcon(int i) const;
    RkWinSpr* GetRoleMark() const { return m_pRoleMark; }
    RkWinSpr* GetLootMark() const { return m_pLootMark; }
    RkWinSpr* GetBackground() const { return m_pBackground; }
    float GetHoverLevel() const { return m_fLevel; }

private:
    void UpdateMarks();
    void ApplyHighlight();

    std::int32_t m_iCommand = 0;
    std::int32_t m_iRightCommand = 0;
    std::int32_t m_iIconNo = 0;
    float m_fHoverDelay = 1.0f;
    float m_fHover = 0.0f;
    float m_fLevel = 0.0f;
    RkWinAbbreviateText* m_pNameText = nullptr;
    RkWinText* m_pLevelText = nullptr;
    std::array<RkWinSpr*, kClassSprites> m_apClassIcons{};
    RkWinSpr* m_pRoleMark = nullptr;
    RkWinSpr* m_pLootMark = nullptr;
    RkWinSpr* m_pBackground = nullptr;
    RkWinLRBut* m_pHitBut = nullptr;
    bool m_bSelected = false;
};
