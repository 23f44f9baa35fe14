#pragma once
// The text windows of edit boxes. Each is the owner window of its box's hidden control:
// it receives the control's events, shows the control's text, passes submits on to the
// box, and holds the text geometry that draws the text. RkWinEditText is the plain one
// (the end of a long text kept in view), RkWinPasswdText shows "*" for every byte, and
// RkWinImeEditText also draws the input method's composition at the caret.
//
// The control comes with each event (the event's second value).

#include "ui/RkWinText.h"

#include <cstdint>

class RkEditWin;

class RkWinEditText : public RkWinText {
    NiDeclareRTTI;

public:
    RkWinEditText() = default;

    // Registered, created, then OnCreate; null (and unregistered) when the creation fails.
    static RkWinEditText* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              RkFont* pkFont, NiNode* pkParent, const char* pcText,
                              const char* pcName);

    // The text window's creation without a font, then, with a font, the class's geometry
    // over the client rectangle; the text, when given, is shown.
    bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h, RkFont* pkFont,
                NiNode* pkParent, const char* pcText, const char* pcName);
    using RkWinText::Create;

    // Kind 3: shows the control's text.
    void OnEditChanged(std::int32_t a, std::intptr_t b) override;
    // Kind 4: posted on to the parent window as {kind 4, the same value, this window}.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    // Kind 8: the control's text is emptied, then as kind 3.
    void OnEditAltUp(std::int32_t a, std::intptr_t b) override;

    // The edit geometry's keep-the-end-visible switch (false without one).
    void SetKeepEndVisible(bool bKeep);
    bool GetKeepEndVisible() const;

protected:
    virtual RkTextGeometry* MakeEditGeometry(RkFont* pkFont);
    static RkEditWin* ControlOf(std::intptr_t b) { return reinterpret_cast<RkEditWin*>(b); }
};

NiSmartPointer(RkWinEditText);

class RkWinPasswdText : public RkWinEditText {
    NiDeclareRTTI;

public:
    static RkWinPasswdText* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                RkFont* pkFont, NiNode* pkParent, const char* pcText,
                                const char* pcName);

protected:
    RkTextGeometry* MakeEditGeometry(RkFont* pkFont) override;
};

class RkWinImeEditText : public RkWinEditText {
    NiDeclareRTTI;

public:
    static RkWinImeEditText* New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                 std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                 const char* pcText, const char* pcName);

    // Hands the control's text, composition, caret and attributes to the geometry.
    void OnEditChanged(std::int32_t a, std::intptr_t b) override;
    // Where the composition's converted clause is drawn; 0 without an IME geometry.
    int GetCompositionX() const;
    int GetCompositionY() const;

protected:
    RkTextGeometry* MakeEditGeometry(RkFont* pkFont) override;
};
