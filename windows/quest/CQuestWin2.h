#pragma once
// The player's quest window: the quests in progress (statuses 6, 7 and 8) and the quests
// the character can take (4, 5 and 20) on two tabs, in a four-column list sortable by
// level, name and status grouping; the selected quest's description below it; one action
// button that gives the quest up, finishes it or accepts it without its NPC; the epic
// quest window; the map button; and the set of newly available quests whose marks the
// list and the quest news share. The quest model and its refresh flags are the client
// quest manager's.

#include "ui/RkWinFrame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/QuestWinViews.h"
#include "ui/MsgBox.h"

class AutoRunBut;
class ColumnBut;
class EpicQuestWin;
class GameFrameWork;
class IDirectMessenger;
class QuestInfoRow;
class RewardWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;

class CQuestWin2 : public RkWinFrame, public IQuestBookView, public IQuestRewardHostView {
public:
    static constexpr const char* kLayoutFile = "Game\\QuestWin.nif";
    static constexpr std::int32_t CMD_CLOSE = 1;
    static constexpr std::int32_t CMD_PROGRESS_TAB = 2;
    static constexpr std::int32_t CMD_AVAILABLE_TAB = 3;
    static constexpr std::int32_t CMD_ACTION = 5;
    static constexpr std::int32_t CMD_EPIC = 6;
    static constexpr std::int32_t CMD_ROW_OTHER = 7;
    static constexpr std::int32_t CMD_ROW = 8;
    static constexpr std::int32_t CMD_LIST_BAR = 9;
    static constexpr std::int32_t CMD_DESC_BAR = 10;
    static constexpr std::int32_t CMD_SORT_NAME = 11;
    static constexpr std::int32_t CMD_SORT_STATUS = 12;
    static constexpr std::int32_t CMD_SORT_LEVEL = 13;
    static constexpr std::int32_t CMD_MAP = 18;
    static constexpr std::int32_t CMD_AUTO_RUN = 19;
    static constexpr std::int32_t CMD_HELP = 20;

    static constexpr std::int32_t kProgressTab = 1;
    static constexpr std::int32_t kAvailableTab = 2;
    static constexpr std::int32_t kLevelOrder = 4;
    static constexpr std::int32_t kVisibleRows = 10;
    static constexpr std::int32_t kAutoRunButtons = 10;
    // A quest this many levels below the character is no longer offered.
    static constexpr std::int32_t kOfferedLevels = 150;
    // Framework message of the give-up box's first button: {254, tab, quest id}.
    static constexpr std::int32_t kGiveUpMessage = 254;
    static constexpr std::uint32_t kTitleText = 0xA604FBF0;
    static constexpr std::uint32_t kGiveUpText = 0xEF05ED51;     // action caption, progress tab
    static constexpr std::uint32_t kFinishText = 0xDA03E902;     // status 8
    static constexpr std::uint32_t kAcceptText2 = 0xD4E6E5E7;    // TextData2, available tab
    static constexpr std::uint32_t kGiveUpAskText = 0x8B87929C;
    static constexpr std::uint32_t kProgressTabText2 = 0x474930A2;
    static constexpr std::uint32_t kAvailableTabText2 = 0x3F4856B5;
    static constexpr std::uint32_t kLevelCellText2 = 0x499B738E;
    static constexpr std::uint32_t kCoverTip2 = 0x2889769A;

    // One listed quest.
    struct QuestListEntry {
        std::int32_t m_iQuest = 0;
        std::int32_t m_iKind = 0;
        std::string m_kName;
        std::string m_kStatusText;
        std::int32_t m_iValue = 0;
        std::int32_t m_iRed = 255, m_iGreen = 255, m_iBlue = 255;
        std::int32_t m_iStatus = 0;
        std::int32_t m_iGroup = 1;
        std::int32_t m_iMinLevel = 0;
    };
    // What one pass over the quest table found for a tab.
    struct QuestListing {
        std::vector<QuestListEntry> m_kRows; // in the order they are listed
        std::int32_t m_iInProgress = 0;
        std::int32_t m_iAvailable = 0;
    };

    static CQuestWin2* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    ~CQuestWin2() override;

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // 1 the progress tab, 2 the available tab; other values do nothing.
    void ShowTab(std::int32_t iKind) override;
    void ShowProgressTab();
    void ShowAvailableTab();
    void SelectQuest(std::int32_t iQuest) override;
    void SelectRow(std::int32_t iRow, bool bByWindow);
    void Refresh();
    void BuildQuestList(std::int32_t iLevel);
    // The new-quest set for a character level, then the list with that level.
    void UpdateNewQuests(std::int32_t iLevel);
    // The level-up path of the framework: the new-quest set follows the new level.
    void UpdateForLevel(std::uint8_t ucLevel) override;
    std::uint8_t GetLevel() const { return m_ucLevel; }
    void OnActionButton();
    void SortByName();
    void CycleStatusOrder();
    void SortByLevel();
    void OpenEpicQuestWin();
    void ShowQuestOnMap();
    void UpdateMapButton(std::int32_t iQuest);
    void ScrollList();
    void ScrollDescription();
    void PlaceAutoRunButtons();
    void ShowQuestDescription(std::int32_t iQuest);
    // Keeps the reward window as its child at the description's left edge, its bottom 8
    // pixels below the description's, not movable, showing the rewards of this window's
    // quest. The game screen hands it over once; the quest start item window borrows it and
    // gives it back through here. It covers the description's last rows, so it shows only
    // while the description stands at its end: a new description hides it until its bar is
    // scrolled to the last position.
    void AttachRewardWin(RewardWin* pkReward);
    void SetRewardChild(RkWin* pkReward) override;
    RewardWin* GetRewardWin() const { return m_pkReward; }
    // The dialogue text as rows wrapped to the description's width.
    void AppendDialogText(std::uint32_t uiDialog, const char* pcPrefix);

    // The listing of one tab, in list order, for the character's level; the new-quest set
    // (and its flag) follows the quests met on the way.
    QuestListing CollectQuests(std::int32_t iLevel);
    // The description rows of a quest as the window shows them (text only).
    std::vector<std::string> GetDescriptionRows() const;

    // The quest the window shows (0 for none).
    std::uint32_t GetCurrentQuestId() const { return m_iSelected > 0 ? static_cast<std::uint32_t>(m_iSelected) : 0; }
    void SetCurrentQuestId(std::uint32_t uiQuest) { m_iSelected = uiQuest == 0 ? -1 : static_cast<std::int32_t>(uiQuest); }
    std::int32_t GetSelected() const { return m_iSelected; }
    std::int32_t GetTab() const { return m_iTab; }
    std::int32_t GetOrderMode() const { return m_iOrderMode; }
    bool IsDescending() const { return m_bDescending; }
    bool IsNameSorted() const { return m_iNameSort == 0; }
    bool HasNewQuests() const { return m_bNewQuests; }
    const std::set<std::uint16_t>& GetNewQuestSet() const { return m_kNewQuests; }
    SlideListWin* GetQuestList() const { return m_pkList; }
    SlideListWin* GetDescriptionList() const { return m_pkDesc; }
    SlideBar* GetDescriptionBar() const { return m_pkDescBar; }
    RkWinBut* GetActionButton() const { return m_pkAction; }
    RkWinSpr* GetActionCover() const { return m_pkCover; }
    RkWinText* GetActionCaption() const { return m_pkActionText; }
    RkWinText* GetTabCaption(int iTab) const { return iTab == 1 ? m_pkTab1Text : m_pkTab2Text; }
    RkWinSpr* GetNewQuestsSprite() const { return m_pkNewReady; }
    RkWinBut* GetMapButton() const { return m_pkMapBut; }
    EpicQuestWin* GetEpicQuestWin() const { return m_pkEpic; }
    MsgBox* GetConfirmBox() const { return m_spConfirm; }
    AutoRunBut* GetAutoRunButton(std::int32_t i) const { return m_apkAutoRun[i]; }

    // The quests whose accept button blinks (the tutorial's highlight). Adding 0 or a
    // quest already listed changes nothing; removing is false for 0 and for one not listed.
    void AddAcceptBlink(std::uint32_t uiQuest) {
        if (uiQuest != 0 && !IsAcceptBlinking(uiQuest)) {
            m_kAcceptBlinks.push_back(uiQuest);
        }
    }
    bool RemoveAcceptBlink(std::uint32_t uiQuest) {
        const auto it = std::find(m_kAcceptBlinks.begin(), m_kAcceptBlinks.end(), uiQuest);
        if (uiQuest == 0 || it == m_kAcceptBlinks.end()) {
            return false;
        }
        m_kAcceptBlinks.erase(it);
        return true;
    }
    bool IsAcceptBlinking(std::uint32_t uiQuest) const {
        return std::find(m_kAcceptBlinks.begin(), m_kAcceptBlinks.end(), uiQuest) !=
               m_kAcceptBlinks.end();
    }

private:
    GameFrameWork* Game() const;
    std::int32_t CharLevel() const;
    bool AddQuestRow(const QuestListEntry& kEntry, std::int32_t iLevel);
    void PlaceRowIcons();
    void SetActionForStatus(std::int32_t iQuest);
    void DestroyConfirmBox();
    void SetAutoRun(std::int32_t iRow, std::uint16_t usTarget, bool bEnabled);
    // A new quest seen by a click: the server hears it (17/22) and the model lists it.
    void MarkQuestRead(std::uint16_t usQuest);
    bool AutoRunAllowed() const;

    std::int32_t m_iSelected = -1;
    std::int32_t m_iTab = -1;
    std::int32_t m_iNameSort = -1;
    std::int32_t m_iOrderMode = kLevelOrder;
    bool m_bDescending = true;
    SlideListWin* m_pkDesc = nullptr;
    SlideListWin* m_pkList = nullptr;
    RewardWin* m_pkReward = nullptr;
    // Whether the reward window shows (the description stands at its end).
    bool m_bRewardShown = true;
    SlideBar* m_pkListBar = nullptr;
    SlideBar* m_pkDescBar = nullptr;
    ColumnBut* m_pkTab1 = nullptr;
    ColumnBut* m_pkTab2 = nullptr;
    static constexpr std::size_t kIconKinds = 6;
    std::array<std::array<RkWinSpr*, kVisibleRows>, kIconKinds> m_aapkIcons{};
    RkWinBut* m_pkEpicBut = nullptr;
    EpicQuestWin* m_pkEpic = nullptr;
    RkWinText* m_pkTab1Text = nullptr;
    RkWinText* m_pkTab2Text = nullptr;
    RkWinText* m_pkActionText = nullptr;
    NiPointer<MsgBox> m_spConfirm;
    RkWinBut* m_pkAction = nullptr;
    RkWinSpr* m_pkCover = nullptr;
    RkWinSpr* m_pkNewReady = nullptr;
    std::array<RkWinSpr*, kVisibleRows> m_apkNewLabels{};
    bool m_bNewQuests = false;
    bool m_bAutoSelected = false;
    std::set<std::uint16_t> m_kNewQuests;
    RkWinBut* m_pkMapBut = nullptr;
    RkWinText* m_pkMapText = nullptr;
    std::array<AutoRunBut*, kAutoRunButtons> m_apkAutoRun{};
    std::array<bool, kAutoRunButtons> m_abAutoRunEnabled{};
    std::int32_t m_iNextAutoRun = 0;
    float m_fBlink = 0.0f;
    float m_fLastTime = -1.0f;
    std::uint8_t m_ucLevel = 0;
    std::vector<std::uint32_t> m_kAcceptBlinks;
};
