#pragma once
// The number pad ("Game\Calculator.nif"): the player enters an amount up to a maximum with
// digit keys, "00", "M" (the maximum), "C" (clear), plus and minus, or types digits into
// the pad's field; OK closes the pad and posts the target window a command (kind 5)
// carrying the amount. All arithmetic is on 32-bit unsigned values.
//
// The amount OK sends is read from the field and capped at the maximum, so a typed amount
// counts and never exceeds what the pad was opened for.

#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class RkWinText;

class CalculatorWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    // Commands of the pad.
    enum Command : std::int32_t {
        CMD_OK = 0,
        CMD_CANCEL = 1,
        CMD_DIGIT_0 = 2, // 2 to 11: the digits 0 to 9
        CMD_ZEROS = 12,
        CMD_MAX = 13,
        CMD_CLEAR = 14,
        CMD_PLUS = 15,
        CMD_MINUS = 16,
    };
    static constexpr int kLineCount = 2;
    static constexpr std::int32_t kMaxDigits = 10;

    CalculatorWin();
    ~CalculatorWin() override;

    // Registered, CreatePad, then OnCreate; null (and unregistered) without interface
    // texture 4, the layout or its nodes "Frame", "CalTex" and "CalNumInput".
    static CalculatorWin* New(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    virtual bool CreatePad(IDirectMessenger* pkOwner);

    // Stores the target, command and maximum, spreads the message over the two lines,
    // empties the field and opens as the modal window.
    void Open(RkWin* pkTarget, std::int32_t iCommand, std::uint32_t uiMaximum,
              const char* pcMessage);

    // The keys: each reads the field first where it builds on the shown number, then
    // shows the result.
    void AppendDigit(std::uint32_t uiDigit);
    void AppendZeros();
    void SetToMax();
    void Clear();
    void Increment();
    void Decrement();
    // OK: the field's amount capped at the maximum; the pad posts itself its close and,
    // with a target, the target the command with the amount.
    void Confirm();
    // Cancel: the pad posts itself its close; the target hears nothing.
    void Close();
    // The value becomes the decimal number at the start of the field (white space
    // skipped, an optional sign; a negative number reads 0, a number beyond 32 bits the
    // largest 32-bit value); 0 for an empty field.
    void ReadValue();
    // The field shows the value ("%u"), the caret after it.
    void WriteValue();

    std::uint32_t GetValue() const { return m_uiValue; }
    std::uint32_t GetMaximum() const { return m_uiMaximum; }
    EditWin* GetEdit() const;
    RkWinText* GetLine(int iIndex) const;
    RkWin* GetTarget() const { return m_spTarget; }

private:
    // The value, capped at the maximum.
    void SetCapped(std::uint64_t uiValue);

    std::uint32_t m_uiValue = 0;
    NiPointer<RkWin> m_spTarget;
    std::int32_t m_iCommand = 0;
    std::uint32_t m_uiMaximum = 0;
    NiPointer<RkWinText> m_aspLines[kLineCount];
    NiPointer<EditWin> m_spEdit;
};

NiSmartPointer(CalculatorWin);

// The decimal number at the start of a text, as the pad reads its field (see ReadValue).
std::uint32_t ReadPadNumber(const char* pcText);
