#pragma once
// The framework's standard dialog: a frame from "Game\MessageWin.nif" with six lines of
// text and one of eight button sets (its style). The answer travels three ways at once:
// a framework message the box's owner framework queues for itself, or else a window event
// posted to a target window; and the messenger message 27 whose data points to an int,
// 0 for button 1 (sent up: the parent target and its ancestors, then the box's owner
// framework and ancestors) and 1 for any other button (sent down the trees). After
// answering the box destroys itself.
//
// Styles and their buttons (command: caption):
//   1  1: OK                 2  1: OK, 2: Cancel
//   3  1: Cancel             4  1, 2, 3 (market search, with a tooltip), 4: Cancel
//   5  1, 2                  6  1, 2
//   7  1 (third text table)  8  1: OK, 2: Cancel, with an item
// Escape answers style 1 as button 1 and styles 2 to 6 as button 4; styles 7 and 8 do
// not answer it. Both only clear the game's Escape switch. Return, pressed and released
// while the box is up, answers style 1 (one OK button) as button 1; it answers on the
// release so that the key's release does not reach an edit box the answer focuses.

#include "data/CheckedFormat.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class RkFrameWork;
class RkWinMgr;
class ItemIcon;
class RkWinText;
namespace platform {
class FontDC;
}

// What a button queues in the owner framework: {kind, a, b}.
struct MsgBoxMessage {
    std::int32_t m_iKind = 0;
    std::intptr_t m_a = 0;
    std::intptr_t m_b = 0;
};

// What a button posts to the target window: a window event {kind, a, b}; kind 0 posts
// nothing.
struct MsgBoxEvent {
    std::int32_t m_iKind = 0;
    std::int32_t m_a = 0;
    std::intptr_t m_b = 0;
};

class MsgBox : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr int kLineCount = 6;
    static constexpr int kButtonCount = 4;
    static constexpr std::int32_t kFirstStyle = 1;
    static constexpr std::int32_t kLastStyle = 8;
    // The formatted text of the show routines holds at most this many bytes.
    static constexpr std::size_t kTextBufferSize = 512;
    // Message 25: a text the box asks its listeners to show (the data is the text).
    static constexpr std::uint32_t MSG_SHOW_TEXT = 25;

    MsgBox();
    ~MsgBox() override;

    // Registered, CreateStyle, then OnCreate; null (and unregistered) without interface
    // texture 4, the layout file or its node "Panel01".
    static MsgBox* New(std::int32_t iStyle);

    // Escape and Return (see above); the box takes no mouse step of its own.
    void ProcessInput(bool& bTook) override;
    // Commands 1 to 4 are the four buttons.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    virtual bool CreateStyle(std::int32_t iStyle);

    // Spreads the text over the six lines (whole double-byte characters, each line as much
    // as fits its width); one line is centred, more are left-aligned. Text beyond six
    // lines is not shown.
    void SetText(const char* pcText);
    // The owner framework and what buttons 1 and 2 queue in it (null keeps zeros there).
    void SetTargets(RkFrameWork* pkOwner, const MsgBoxMessage* pkButton1,
                    const MsgBoxMessage* pkButton2);
    // The same for four buttons; the array may hold nulls.
    void SetTargets4(RkFrameWork* pkOwner, const MsgBoxMessage* const apkButtons[kButtonCount]);
    // The window that hears the answer when there is no owner framework.
    void SetTargetWindow(RkWin* pkTarget, const MsgBoxEvent& kButton1,
                         const MsgBoxEvent& kButtons2And3);
    // Style 8: the item shown and the text under it.
    void SetItem(std::uint16_t usItemId);
    void SetItemText(const char* pcText);

    // The buttons' answers as if clicked (windows answer a box they opened when they
    // close or the map changes).
    void PressButton1() { OnButton1(); }
    void PressButton2() { OnButton2(); }
    void PressButton4() { OnButton4(); }

    std::int32_t GetStyle() const { return m_iStyle; }
    RkWinText* GetLine(int iIndex) const;
    RkWinText* GetItemText() const;
    ItemIcon* GetItemIcon() const { return m_spItemIcon; }
    // The owner framework, when the owner is one.
    RkFrameWork* GetOwnerFrame() const;
    const MsgBoxMessage& GetButtonMessage(int iButton) const { return m_akMessages[iButton]; }
    RkWin* GetTargetWindow() const { return m_spTarget; }

protected:
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4();
    // The common answer of buttons 2 to 4: the framework message, the window event (none
    // when the event is null), message 27 with 1 down the trees, the destroy.
    void AnswerOther(int iButton, const MsgBoxEvent* pkEvent);

    std::int32_t m_iStyle = 0;
    NiPointer<RkWinText> m_aspLines[kLineCount];
    NiPointer<RkWinText> m_spItemText;
    NiPointer<ItemIcon> m_spItemIcon;
    MsgBoxMessage m_akMessages[kButtonCount];
    NiPointer<RkWin> m_spTarget;
    MsgBoxEvent m_kButton1Event;
    MsgBoxEvent m_kButtons2And3Event;
    // Return went down while the box was up (its release answers).
    bool m_bReturnDown = false;
};

NiSmartPointer(MsgBox);

// The text of the show routines: the format (from data) through the checked formatter,
// cut to 511 bytes without splitting a double-byte character.
std::string FormatMsgBoxText(std::string_view kFormat, std::initializer_list<FormatArg> kArgs);

// Every box opens in the middle of the screen, where a box shown while others are open
// would cover them exactly and take the answer meant for the one below: such a box moves
// to the first place, a box height at a time down then up the screen, where it covers no
// open, shown prompt (RkWin::IsPrompt: the boxes, the revive menu); without one it is
// cascaded. ShowMsgBox and ShowMsgBoxModal place their boxes so, and the other prompts
// the same way as they open.
void PlacePromptClearOfOthers(RkWinMgr& kMgr, RkWin& kPrompt);

// A new box of the style showing the formatted text, opened as the modal window
// (ShowMsgBoxModal) or normally (ShowMsgBox); null, and nothing formatted, when the box
// cannot be made.
MsgBox* ShowMsgBoxModal(std::int32_t iStyle, std::string_view kFormat,
                        std::initializer_list<FormatArg> kArgs = {});
MsgBox* ShowMsgBox(std::int32_t iStyle, std::string_view kFormat,
                   std::initializer_list<FormatArg> kArgs = {});

// The longest leading parts of the text that fit `uiWidth` pixels in the context's font,
// one per line, at most `iMaxLines` (whole double-byte characters; a line may end at a
// space, which is not shown). Stops at a character too wide for a line.
int SpreadTextOverLines(const char* pcText, const platform::FontDC& kDC, std::uint32_t uiWidth,
                        std::string* pkLines, int iMaxLines);
// A dialog's question on its lines: every line emptied, then the text spread over them in
// the first line's width and font; a text of one line is centred, a longer one left-aligned
// on every line (the rest beyond the last line is dropped).
void ShowTextOnLines(const NiPointer<RkWinText>* pkLines, int iCount, const char* pcText);
