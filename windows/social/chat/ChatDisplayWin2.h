#pragma once
// The main chat window of the game screen: five chat boards, one per tab (general,
// whisper, party, guild, academy), in a resizable panel. Every chat line is offered to
// all five boards and each keeps the kinds its tab's filter accepts. Around the boards:
// the tab buttons (the window is dragged by them when unlocked), scroll buttons that
// repeat while held, a filter menu per tab, a lock, the chat input line with the
// whisper-name field, the command panel, the recent-whisper and emote menus, and the
// spam filter's panel. The frame fades in while the mouse is over any of its parts.
//
// Area chat and NPC lines pass the spam test: a line whose message is as similar as
// the player's threshold asks to one the same sender put on the board in the last 30
// seconds is stored with the spam kind, which the boards draw only while show-spam is on.

#include "game/ChatLogView.h"
#include "game/ChatWinViews.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/social/chat/ChatBoardFlex.h"
#include "windows/social/chat/ChatDisplayWin.h"
#include "windows/social/chat/ChatSpamMatcher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class ColumnBut;
class EditWin;
class FrameBoxWin;
class GameFrameWork;
class PopupMenuWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;

// Built on the chat display window (its panel, boards, held scrolling, fade, lock and
// resizing), with five boards.
//
// The chat window's drag by its tabs is under way (the game framework ignores the mouse
// meanwhile).
extern std::uint8_t g_bChatDragging;

class ChatDisplayWin2 : public ChatDisplayWin, public ChatWhisperAddressee, public IChatView,
                        public IChatTabView, public IChatLogView {
public:
    static constexpr int kTabCount = 5;
    static constexpr std::int32_t kSlotsPerBoard = 1500;
    static constexpr int kCommandButtonCount = 11;
    static constexpr int kMaxEmotes = 17;
    static constexpr int kInputMaxLength = 128;
    static constexpr int kNameMaxLength = 16;
    static constexpr float kSpamSeconds = 30.0f;
    static constexpr std::int32_t kSpamSteps = 11;
    static constexpr std::int32_t kSpamStartPos = 9;
    static constexpr std::int32_t kInputPixelWidth = 423;
    static constexpr std::int32_t kDragThreshold = 3;
    // The system option that keeps the input open after a line is sent.
    static constexpr int kKeepInputOption = 22;

    enum Tab : int { TAB_GENERAL = 0, TAB_WHISPER = 1, TAB_PARTY = 2, TAB_GUILD = 3, TAB_ACADEMY = 4 };
    enum Command : std::int32_t {
        CMD_SCROLL_UP = 0,
        CMD_SCROLL_DOWN = 1,
        CMD_SCROLL_BOTTOM = 2,
        CMD_RECENT_WHISPER = 3,
        CMD_FILTER_MENU = 8,
        CMD_COMMAND_PANEL = 10,
        CMD_FIRST_PANEL_BUTTON = 11,
        CMD_EMOTE_MENU = 18,
        CMD_FIRST_TAB = 22,
        CMD_LOCK = 27,
        CMD_CHAT_BLOCK = 28,
        CMD_SPAM_VIEW = 29,
        CMD_SPAM_PANEL = 30,
        CMD_SPAM_SLIDER = 31,
        CMD_SPAM_ON_OFF = 32,
    };
    static constexpr std::int32_t kFirstEmoteEntry = 62;
    static constexpr std::int32_t kFirstRecentEntry = 79;
    static constexpr std::int32_t kBroadcastEntry = 23;
    static constexpr std::int32_t kWhisperTabCommand = CMD_FIRST_TAB;

    ChatDisplayWin2();
    ~ChatDisplayWin2() override;

    static ChatDisplayWin2* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // --- lines --------------------------------------------------------------------------
    void AddChatLine(const char* pcText) override;
    void AddMarkedChatLine(const char* pcText);
    void AddWhisperLine(const char* pcText);
    void AddMarkedWhisperLine(const char* pcText);
    void AddPartyLine(const char* pcText);
    void AddGuildLine(const char* pcText);
    void AddAcademyLine(const char* pcText);
    void AddExpeditionLine(const char* pcText);
    void AddBroadcastLine(const char* pcText);
    void AddMarkedAreaLine(const char* pcText);
    void AddOwnMarkedAreaLine(const char* pcText);
    // Only the tab shown now.
    void AddNoticeLine(const char* pcText);
    // The server's text (its percent signs doubled by the caller) to board 0 only,
    // unfiltered.
    void AddServerLine(const char* pcText);
    void AddSystemText(const char* pcText) override;
    // A received line to the operation of its channel (ChatDisplayWin2View.cpp).
    void AddLineOfKind(const GameChatLine& kLine) override;
    // The report's log: the general tab's newest lines.
    std::string RecentChatText(std::size_t uiMaxBytes) const override {
        const ChatBoardFlex* pkBoard = GetBoard(TAB_GENERAL);
        return pkBoard ? pkBoard->RecentText(uiMaxBytes) : std::string();
    }
    // Through the spam test.
    void AddOwnAreaLine(const char* pcText, std::uint8_t ucCode);
    void AddAreaLine(const char* pcText, std::uint8_t ucCode);
    void AddNpcLine(const char* pcText);

    // --- tabs, filters, panel -----------------------------------------------------------
    void SetTabFilter(std::uint32_t uiMask, int iTab) override;
    // Command 22..26 with the force flag (refused while fading in unless forced).
    void SelectTab(std::int32_t iCommand, bool bForce);
    void SelectTabForced(std::int32_t iCommand) override { SelectTab(iCommand, true); }
    // The tab after the current one (the last wraps to the first).
    void SelectNextTab() override;
    // The three windows of the expanded state (the input frame, the command panel and the
    // spam panel) are shown or hidden; leaving it also gives up the input's focus.
    void SetExpanded(bool bExpanded);

    // --- input --------------------------------------------------------------------------
    void OpenInput(const char* pcText) override;
    void AddressWhisper(bool bOpen) override;
    void WhisperTo(const char* pcName);
    void SetWhisperName(const char* pcName) override;
    bool IsInputShown() const override;
    void FocusWhisperName();
    void SetInputFocus(bool bFocus);
    bool InputHasFocus() const;
    const char* GetInputText() const override;
    // The input line takes the text, the caret after it.
    void SetInputText(const char* pcText) override;
    // 1 Enter, 2 Tab, 4 Escape.
    void HandleEditNotify(std::int32_t iKind);
    void ToggleCommandPanel();
    void OpenRecentWhisperMenu();

    // --- spam ---------------------------------------------------------------------------
    void ShowSpamPanel(bool bShow);
    bool IsSpamPanelShown() const;
    void SetShowSpam(bool bShow);
    void SetSpamFilter(bool bOn);
    void SetSpamThreshold(std::int32_t iThreshold);
    std::int32_t GetSpamThreshold() const;
    // 2/69: {show spam, filter on, threshold}; false for a body shorter than 3 bytes.
    bool ApplySpamSettings(const std::uint8_t* pucBody, std::size_t uiLength);

    // --- framework ----------------------------------------------------------------------
    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // Commands with the force flag of the tab selections.
    void OnCommandForced(std::int32_t iId, bool bForce);
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnDestroy() override;
    // True while the system option that lets the chat windows fade is off.
    bool IsAlwaysShown() const override;

    // What the window asks of the game (empty: no restriction, option off).
    // The local player's chat-restriction count (MainChar will answer it).
    static std::function<std::int32_t()> ms_kChatRestrictionCount;
    // A system option byte (the option store will answer it).
    static std::function<std::uint8_t(int)> ms_kSystemOption;

    // --- state for the game and the tests ------------------------------------------------
    int GetTab() const { return m_iTab; }
    EditWin* GetInput() const { return m_pInput; }
    EditWin* GetWhisperNameEdit() const { return m_pWhisperNameEdit; }
    FrameBoxWin* GetInputBox() const { return m_pInputBox; }
    RkWinSpr* GetCommandPanel() const { return m_spCommandPanel; }
    RkWin* GetCommandButton(int i) const { return m_apCommandBut[static_cast<std::size_t>(i)]; }
    RkWin* GetTabButton(int i) const { return m_apTabBut[static_cast<std::size_t>(i)]; }
    RkWinText* GetTabLabel(int iTab) const;
    PopupMenuWin* GetFilterMenu(int iTab) const {
        return m_aspFilterMenu[static_cast<std::size_t>(iTab)];
    }
    PopupMenuWin* GetEmoteMenu() const { return m_spEmoteMenu; }
    PopupMenuWin* GetRecentWhisperMenu() const { return m_spRecentWhisperMenu; }
    ChatSpamMatcher& GetSpamMatcher() { return m_kSpamMatcher; }
    RkWin* GetSpamPanel() const { return m_pSpamPanel; }
    RkWinText* GetSpamValueLabel() const { return m_pSpamValueLabel; }
    // The spam verdict for a text on a board at the application time `fNow`.
    bool IsSpam(const ChatBoardFlex& kBoard, const char* pcText, float fNow);

private:
    void CreateBoards(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void CreateButtons(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void CreateCommandPanel(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void CreateSpamControls(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void CreateFilterMenus();
    void CreateEmoteMenu();
    void CreateInput(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void AddToAll(std::uint32_t uiKind, const char* pcText);
    // Each board stores the text with `normal`, or with `spam` when it judges it spam.
    template <class Normal, class Spam>
    void AddThroughSpamTest(const char* pcText, Normal&& normal, Spam&& spam);
    void OnFilterEntry(std::int32_t iEntry, bool bChecked);
    void OnMenuEntry(std::int32_t iEntry, std::int32_t iState);
    void OnCommandPanelButton(std::int32_t iCommand);
    void SubmitLine(const char* pcText, bool& bKeepOpen);
    void CloseInput(const char* pcText);
    void LayoutInput();
    void UpdateImeMarks();
    void UpdateDrag();
    bool IsHovered() const;
    // The frame's alpha and the tab labels'.
    void SetFrameMaterialAlpha(float fAlpha) override;
    void SendSpamSettings();
    GameFrameWork* GetGame() const;

    NiPointer<RkWinSpr> m_spCommandPanel;
    int m_iTab = TAB_GENERAL;
    FrameBoxWin* m_pInputBox = nullptr;
    FrameBoxWin* m_pNameBox = nullptr;
    EditWin* m_pWhisperNameEdit = nullptr;
    RkWin* m_pChatBlockBut = nullptr;
    RkWin* m_pCommandBut = nullptr;
    RkWin* m_pRecentWhisperBut = nullptr;
    RkWin* m_pImeNativeMark = nullptr;
    RkWin* m_pImeAlphaMark = nullptr;
    EditWin* m_pInput = nullptr;
    std::array<NiPointer<PopupMenuWin>, kTabCount> m_aspFilterMenu;
    NiPointer<PopupMenuWin> m_spRecentWhisperMenu;
    NiPointer<PopupMenuWin> m_spEmoteMenu;
    // In the order of tabs 1, 2, 3, 4, 0.
    std::array<RkWinText*, kTabCount> m_apTabLabel{};
    std::array<RkWin*, kTabCount> m_apTabBut{};
    std::int32_t m_iInputRightGap = 0;
    std::array<RkWin*, kCommandButtonCount> m_apCommandBut{};
    std::array<RkWinText*, kCommandButtonCount> m_apCommandName{};
    std::array<RkWinText*, kCommandButtonCount> m_apCommandKey{};
    std::int32_t m_iLastMouseX = 0;
    std::int32_t m_iLastMouseY = 0;
    // Whether the mouse was over the window last frame: the play guide is asked when it
    // comes over, not every frame it stays.
    bool m_bMouseWasOver = false;
    std::int32_t m_iNameBoxX = 0;
    std::int32_t m_iInputBoxX = 0;
    ChatSpamMatcher m_kSpamMatcher;
    RkWinText* m_pSpamValueLabel = nullptr;
    RkWin* m_pSpamPanel = nullptr;
    RkWin* m_pSpamBlockBut = nullptr;
    RkWinText* m_pSpamOnOffLabel = nullptr;
    ColumnBut* m_pSpamOnOffBut = nullptr;
    RkWinText* m_pSpamViewLabel = nullptr;
    ColumnBut* m_pSpamViewBut = nullptr;
    RkWinText* m_pSpamFilteringLabel = nullptr;
    SlideBar* m_pSpamSlideBar = nullptr;
    // The slide bar's position while it is missing from the layout.
    std::int32_t m_iSpamPos = kSpamStartPos;
    std::int32_t m_iEmoteCount = 0;
};

NiSmartPointer(ChatDisplayWin2);
