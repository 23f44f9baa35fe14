#pragma once
// What the kingdom-quest window's two participant lists share: their place beside the
// window (the "Panel03" picture of their own layout), the close and refresh buttons, the
// header line, the list request with its cooldown, the participant rows (level, class,
// name; the own character first), sorting by a column, and choosing a name, which opens
// the player menu of the game screen.
//
// The quest a list asks for is the one the game screen keeps for the lists (the quest the
// kingdom-quest window shows).

#include "game/KingdomQuestWinViews.h"
#include "ui/RkWinSpr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class GameFrameWork;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;
class NiColorA;

class KingdomQuestListBase : public RkWinSpr, public IKingdomQuestMemberView {
public:
    // One participant record of the list answer.
    static constexpr std::size_t kRecordSize = 23;
    static constexpr std::size_t kLevelAt = 0;
    static constexpr std::size_t kClassAt = 1;
    static constexpr std::size_t kNameAt = 2;
    static constexpr std::size_t kNameBytes = 20;
    static constexpr std::size_t kTeamAt = 22;
    static constexpr std::uint8_t kRedTeam = 0;
    static constexpr std::uint8_t kBlueTeam = 1;
    static constexpr std::uint8_t kNoTeam = 2;
    // Texts.
    static constexpr std::uint32_t kRefreshTip = 0x283ca263;   // TextData2
    static constexpr std::uint32_t kRefreshLabel = 0x08332eb1; // TextData2
    static constexpr std::uint32_t kColumnLabels[3] = {0x98a49f99, 0x96b28aa0, 0x4ea49695};
    static constexpr std::uint32_t kRowTip = 0xdc604216;       // TextData2
    static constexpr std::uint32_t kHeaderInside = 0xf0ce2e33; // TextData2
    static constexpr std::uint32_t kHeaderOutside = 0x297c7396;

    // Empties the list (both lists of the team list).
    virtual void Clear() = 0;
    // A participant (a 23-byte record of a list answer); the own character goes first.
    virtual void AddPlayer(const std::uint8_t* pucRecord) = 0;

    // What the game tells both lists (game/KingdomQuestWinViews.h).
    void ClearMembers() override { Clear(); }
    void RefreshMembers() override { RefreshHeader(); }
    void TakeMemberListAnswer() override { SetCooldownReady(false); }
    void AddMember(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    // The header line (inside a kingdom quest or not) and the lists redrawn.
    void RefreshHeader();
    // Asks for the participants of the list's quest unless the cooldown runs; a list
    // without a quest is only emptied.
    void RequestList();
    // Ready or not: a list answer takes the cooldown (stamped now).
    void SetCooldownReady(bool bReady);
    bool IsCooldownReady() const { return m_bCooldownReady; }
    // Whether a row of the list (either list) names the player.
    bool HasPlayer(const char* pcName) const;
    // The quest the list asks for; -1 when none.
    std::int32_t GetTargetQuest() const;
    // The last chosen name, handed to the player menu.
    const char* GetChosenName() const { return m_acChosenName.data(); }
    RkWinText* GetHeader() const { return m_pkHeader; }

    void Update(float fTime) override;

protected:
    // Loads the layout and makes the list's window at "Panel03" under the parent (less the
    // parent's layout origin fx, fy), with the close button (command iClose), the refresh
    // button (iRefresh) and the header; the builder is left set on this window. False when
    // a node is missing.
    bool CreateBase(const char* pcLayout, NiNode*& pkLayout, RkWin* pkParent, std::int32_t fx,
                    std::int32_t fy, const char* pcName, std::int32_t iClose,
                    std::int32_t iRefresh, UIUtil& kBuilder);
    // The participant list at "Object<nn>" with its header frames and columns, rows
    // answering iRowCommand, and its slide bar (renamed step nodes "<nn>") answering
    // iBarCommand.
    SlideListWin* MakeParticipantList(UIUtil& kBuilder, const char* pcBox, const char* pcNumber,
                                      const char* const (&apcColumns)[3], std::int32_t iRowCommand,
                                      std::int32_t iBarCommand, const char* pcSlider);
    // The three (or six) column title buttons with their labels, command iCommand.
    bool MakeTitleButtons(UIUtil& kBuilder, std::int32_t iCommand, std::int32_t iCount);
    // A participant row; the own character goes first. Returns whether it was the own.
    static bool AddRecordRow(SlideListWin& kList, const std::uint8_t* pucRecord);
    // Sorts by the column (numbers for the level column), descending when the flag is set;
    // then flips the flag.
    static void SortColumn(SlideListWin& kList, std::uint32_t uiColumn, bool& bDescending);
    // The selected row's name to the player menu by framework message iKind.
    void ChooseFrom(SlideListWin& kList, std::int32_t iKind);
    // Moves the list to the bar's position.
    void ScrollTo(SlideListWin* pkList, std::int32_t iBarId);
    virtual std::vector<SlideListWin*> Lists() const = 0;

    GameFrameWork* Game() const;

    // Each list with its slide bar.
    struct ListBar {
        SlideListWin* m_pkList;
        SlideBar* m_pkBar;
    };
    std::vector<ListBar> m_kBars;

    RkWinText* m_pkHeader = nullptr;
    std::array<char, kNameBytes + 1> m_acChosenName{};
    bool m_bCooldownReady = true;
    float m_fCooldownStamp = 0.0f;
    float m_fNow = 0.0f;
};
