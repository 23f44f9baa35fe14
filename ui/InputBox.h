#pragma once
// The small frames that ask the player for one value:
//
//   InputBox       a prompt, a text field and OK/Cancel ("Game\AddFriendList.nif"); it
//                  answers with message 28 {result, text} down the trees, then closes or
//                  destroys itself as its close mode says. Guild and academy tasks use it.
//   InputTextWin   a text field for a target window ("Game\MessageWin.nif"); OK (or Enter
//                  or Tab) posts the target a command, and the target reads the text from
//                  the frame's field while it handles it.
//
// The number pad is CalculatorWin (CalculatorWin.h).

#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class RkWinText;

// The data of message 28.
struct InputBoxAnswer {
    // 0 OK, 1 cancel.
    std::int32_t m_iResult = 0;
    // The field's text at the moment of the answer.
    const char* m_pcText = nullptr;
};

class InputBox : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MSG_INPUT_ANSWER = 28;
    static constexpr std::int32_t kOkCommand = 0;
    static constexpr std::int32_t kCancelCommand = 1;
    // After an answer: 1 the box closes, 2 it is destroyed, another value leaves it open.
    static constexpr std::int32_t CLOSE_ON_ANSWER = 1;
    static constexpr std::int32_t DESTROY_ON_ANSWER = 2;

    InputBox();
    ~InputBox() override;

    // Registered, CreateInput, then OnCreate; null (and unregistered) without the layout,
    // its node "Panel01" or its node "TextBox".
    static InputBox* New();

    // The open sound, then the field is emptied and takes the focus.
    void OnOpen() override;
    // The field lets the focus go; the box plays no close sound.
    void OnClose() override;
    // Enter answers OK, Escape cancels.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    virtual bool CreateInput();

    void SetText(const char* pcPrompt);
    void SetCloseMode(std::int32_t iMode) { m_iCloseMode = iMode; }
    std::int32_t GetCloseMode() const { return m_iCloseMode; }
    void FocusEdit();
    void Accept();
    void Cancel();

    EditWin* GetEdit() const;
    RkWinText* GetPrompt() const;

private:
    void Answer(std::int32_t iResult);

    NiPointer<EditWin> m_spEdit;
    NiPointer<RkWinText> m_spPrompt;
    std::int32_t m_iCloseMode = CLOSE_ON_ANSWER;
};

class InputTextWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kOkCommand = 0;
    static constexpr std::int32_t kCancelCommand = 1;
    static constexpr int kLineCount = 2;

    InputTextWin();
    ~InputTextWin() override;

    // Registered, CreateText, then OnCreate; null (and unregistered) without interface
    // texture 4, the layout or its node "Panel01".
    static InputTextWin* New(IDirectMessenger* pkOwner);

    // The field lets the focus go, then the window's own close step.
    void OnClose() override;
    // Enter or Tab in the field confirms.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    virtual bool CreateText(IDirectMessenger* pkOwner);

    // Shows the prompt, focuses the field and opens as the modal window centred on the
    // mouse; OK then posts the target the command (kind 5) with 0.
    void Open(RkWin* pkTarget, std::int32_t iCommand, const char* pcPrompt);

    EditWin* GetEdit() const;
    RkWinText* GetLine(int iIndex) const;
    RkWin* GetTarget() const { return m_spTarget; }

private:
    // Posts the close, posts the target the command and keeps the field focused until the
    // close takes the focus.
    void Confirm();

    NiPointer<EditWin> m_spEdit;
    NiPointer<RkWin> m_spTarget;
    std::int32_t m_iCommand = 0;
    NiPointer<RkWinText> m_aspLines[kLineCount];
};
