#pragma once
// The epic quest window: in mode 1 the epic quests (kinds 6 and 7) the character has
// finished, with how many of all epic quests that is in its title; in mode 0 the quests
// the character can take, with an accept button that starts the selected one without its
// NPC (17/20) where the quest allows that. A one-quest description stands beside the list.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameFrameWork;
class IDirectMessenger;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;

class EpicQuestWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\EpicQuestWin.nif";
    static constexpr std::int32_t CMD_ROW = 0;
    static constexpr std::int32_t CMD_LIST_BAR = 1;
    static constexpr std::int32_t CMD_DESC_BAR = 2;
    static constexpr std::int32_t CMD_CLOSE = 3;
    static constexpr std::int32_t CMD_ACCEPT = 4;
    static constexpr std::int32_t CMD_HELP = 5;
    static constexpr std::int32_t kAvailableMode = 0;
    static constexpr std::int32_t kFinishedMode = 1;
    static constexpr std::int32_t kVisibleRows = 13;
    static constexpr std::uint32_t kTitleText2 = 0x968BBFE6;
    static constexpr std::uint32_t kCountTitle2 = 0x292C0C8D;
    static constexpr std::uint32_t kAvailableTitle2 = 0x908E7DD5;

    static EpicQuestWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    // The game screen its requests go through (the quest window's; made without an owner).
    void SetGame(GameFrameWork* pkGame) { m_pkGame = pkGame; }
    std::int32_t GetMode() const { return m_iMode; }
    void Refresh();
    void BuildList();
    void SelectRow(std::int32_t iRow);
    void ShowQuestDescription(std::int32_t iQuest);
    // Counts the epic quests and those of them the character has finished.
    void CountEpicQuests();

    std::int32_t GetTotalEpic() const { return m_iTotalEpic; }
    std::int32_t GetFinishedEpic() const { return m_iFinishedEpic; }
    std::int32_t GetSelected() const { return m_iSelected; }
    const std::string& GetTitle() const { return m_kTitle; }
    SlideListWin* GetQuestList() const { return m_pkList; }
    SlideListWin* GetDescriptionList() const { return m_pkDesc; }
    RkWinBut* GetAcceptButton() const { return m_pkAccept; }
    RkWinSpr* GetAcceptCover() const { return m_pkCover; }

private:
    GameFrameWork* Game() const;
    void PlaceIcons();
    void SetTitle(const std::string& kTitle);

    static constexpr std::size_t kIconKinds = 5;
    std::array<std::array<RkWinSpr*, kVisibleRows>, kIconKinds> m_aapkIcons{};
    RkWinBut* m_pkAccept = nullptr;
    RkWinSpr* m_pkCover = nullptr;
    RkWinText* m_pkAcceptText = nullptr;
    std::int32_t m_iMode = kFinishedMode;
    SlideListWin* m_pkList = nullptr;
    SlideListWin* m_pkDesc = nullptr;
    SlideBar* m_pkListBar = nullptr;
    SlideBar* m_pkDescBar = nullptr;
    std::int32_t m_iTotalEpic = 0;
    std::int32_t m_iFinishedEpic = 0;
    std::int32_t m_iSelected = -1;
    RkWinText* m_pkTitle = nullptr;
    std::string m_kTitle;
    GameFrameWork* m_pkGame = nullptr;
};
