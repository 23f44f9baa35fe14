#pragma once
// The base of the system message window: a frame holding four chat boards of which one
// is current, a resizable panel the boards fill, scroll buttons that repeat while held,
// a filter menu and a lock. The frame fades in while the mouse is over it (after a
// one-second wait once it has faded out, cut short by a click on the panel or the board)
// and fades out in half a second when the mouse leaves.
//
// The subclass makes the window: it loads its layout and creates the panel, the boards,
// the buttons and the filter menu into the members below, selects board 0 and answers
// its own filter-menu commands.

#include "ui/RkWinFrame.h"
#include "windows/social/chat/ChatBoardFlex.h"

#include <array>
#include <cstdint>

class ColumnBut;
class FrameBoxWin;
class GameFrameWork;
class PopupMenuWin;
class RkWinText;

// A scroll button that repeats while held: one step per 0.1 s, the first 0.1 s after the
// press (the button's own click adds one on the release).
struct ChatRepeatButton {
    RkWin* m_pBut = nullptr;
    bool m_bHeld = false;
    float m_fTime = 0.0f;

    void Press(float fNow) {
        m_fTime = fNow;
        m_bHeld = true;
    }
    // The steps due at `fNow`; every elapsed step is taken at once.
    int TakeSteps(float fNow);
};

// The fade of a chat window's frame. Hovered: the delay runs down (at `fDelayRate` times
// the frame time), then the alpha rises by twice the frame time up to 1. Not hovered
// (and not being resized): the alpha falls by twice the frame time; at 0 the delay is 1
// again. The panel is shown while fading in and hidden once faded out.
struct ChatFade {
    float m_fDelay = 1.0f;
    float m_fAlpha = 0.0f;

    enum Panel { PANEL_KEEP, PANEL_SHOW, PANEL_HIDE };
    Panel Step(bool bHovered, bool bResizing, float fDelayRate, float fFrameTime);
    // sin(alpha x pi / 2); 1 at full, 0 at 0.
    float FrameAlpha() const;
};

class ChatDisplayWin : public RkWinFrame {
public:
    static constexpr int kBoardCount = 4;
    // The most boards a chat window holds (the tabbed window's five).
    static constexpr int kMaxBoards = 5;
    static constexpr float kRepeatSeconds = 0.1f;
    static constexpr float kFadeDelaySeconds = 1.0f;

    enum Command : std::int32_t {
        CMD_SCROLL_UP = 0,
        CMD_SCROLL_DOWN = 1,
        CMD_SCROLL_BOTTOM = 2,
        CMD_FILTER_MENU = 8,
        // The report button: the player's report's state is asked for (its answer opens
        // the report form).
        CMD_REPORT = 9,
        CMD_LOCK = 19,
    };

    ChatDisplayWin();
    ~ChatDisplayWin() override;

    // The add operations: the text to the current board with its kind (all but the own
    // and other area lines and the NPC lines through a 256-byte copy).
    void AddOwnAreaLine(const char* pcText, std::uint8_t ucCode);
    void AddAreaLine(const char* pcText, std::uint8_t ucCode);
    void AddNpcLine(const char* pcText);
    void AddChatLine(const char* pcText);
    void AddWhisperLine(const char* pcText);
    void AddMarkedWhisperLine(const char* pcText);
    void AddPartyLine(const char* pcText);
    void AddGuildLine(const char* pcText);
    void AddSystemLine(const char* pcText);
    void AddNoticeLine(const char* pcText);
    void AddInfoLine(const char* pcText);

    void SelectBoard(int iIndex);
    // Board 0's filter, and the menu's check marks to match.
    void SetFilter(std::uint32_t uiMask);
    void AddFilterBits(std::uint32_t uiBits);
    void RemoveFilterBits(std::uint32_t uiBits);
    void RestoreSize();
    // 0 while not fully shown, 2 while the panel is resized, 1 with the mouse on one of
    // its edges, else 0.
    std::int32_t GetPanelEdgeState() const;
    void GetPanelSize(std::int32_t& iWidth, std::int32_t& iHeight) const;

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // Presses on the panel, the board and the scroll buttons, and the panel's resizing.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // The panel to the size, as if dragged there (message 14 to the window).
    virtual void Resize(std::int32_t iWidth, std::int32_t iHeight);
    virtual bool IsAlwaysShown() const { return false; }
    void OnDestroy() override;

    ChatBoardFlex* GetBoard(int i) const { return m_aspBoard[static_cast<std::size_t>(i)]; }
    ChatBoardFlex* GetCurrentBoard() const { return m_pCurrentBoard; }
    int GetBoardIndex() const { return m_iBoardIndex; }
    float GetFadeAlpha() const { return m_kFade.m_fAlpha; }
    float GetFadeDelay() const { return m_kFade.m_fDelay; }
    float GetFrameAlpha() const;
    bool IsLocked() const;
    void SetFadeAlpha(float fAlpha) { m_kFade.m_fAlpha = fAlpha; }
    FrameBoxWin* GetPanel() const { return m_pPanel; }
    PopupMenuWin* GetFilterMenu() const { return m_spFilterMenu; }

protected:
    // After the panel changed size (message 14): the window and panel moves, the boards
    // fill the panel again, and the controls in the panel's lower half follow its bottom.
    void OnPanelResized(std::int32_t iMoveX, std::int32_t iMoveY, std::int32_t iGrowWidth,
                        std::int32_t iGrowHeight);
    // The frame's material alpha (and the board label's).
    virtual void SetFrameMaterialAlpha(float fAlpha);
    // Held scroll buttons repeat on the current board.
    void RepeatScroll(float fTime);
    // One frame of the fade: the panel shown or hidden, the window enabled or not.
    void StepFade(bool bHovered, float fDelayRate);
    // Scroll commands 0, 1 and 2 on the current board; false for another command.
    bool ScrollCommand(std::int32_t iId);
    // The lock's checked state inverted: not movable and not resizable while checked.
    void ToggleLock();
    void AddFormatted(std::uint32_t uiKind, const char* pcText);

    int m_iBoardIndex = 0;
    int m_iBoardCount = kBoardCount;
    std::array<NiPointer<ChatBoardFlex>, kMaxBoards> m_aspBoard;
    ChatBoardFlex* m_pCurrentBoard = nullptr;
    FrameBoxWin* m_pPanel = nullptr;
    ChatRepeatButton m_kNextDown;
    ChatRepeatButton m_kPreUp;
    RkWin* m_pFilterBut = nullptr;
    NiPointer<NiMaterialProperty> m_spFrameMaterial;
    NiPointer<NiMaterialProperty> m_spChildMaterial;
    NiPointer<PopupMenuWin> m_spFilterMenu;
    RkWinText* m_pBoardLabel = nullptr;
    NiNodePtr m_spScrollNode;
    NiNodePtr m_spLockNode;
    std::int32_t m_iDefaultWidth = 0;
    std::int32_t m_iDefaultHeight = 0;
    ChatFade m_kFade;
    ColumnBut* m_pLockBut = nullptr;
    RkWin* m_pDownBut = nullptr;
    char m_acLine[ChatBoardFlex::kLineSize] = {};
};

NiSmartPointer(ChatDisplayWin);

// The mouse is over the window (shown, inside it).
bool IsChatMouseOver(const RkWin* pkWin);
