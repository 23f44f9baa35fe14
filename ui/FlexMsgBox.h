#pragma once
// A one-button message box on a nine-part box that sizes itself to its text. Its OK
// button answers with message 27 (result 0) up the messenger route, which also tells the
// owner framework; then the box destroys itself. An opener that wants the answer makes
// its own messenger the box's parent target, opens the box and sets its text.

#include "ui/FrameBoxWin.h"

#include <cstdint>

class RkTextGeometry;
class RkWinBut;
class RkWinSpr;

class FlexMsgBox : public FrameBoxWin {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kOkCommand = 10;
    static constexpr std::int32_t kLineSpacing = 3;

    FlexMsgBox();
    ~FlexMsgBox() override;

    // Registered, CreateFlex, then OnCreate; null (and unregistered) when the creation
    // fails.
    static FlexMsgBox* New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                           std::int32_t iBorderWidth, IDirectMessenger* pkOwner);

    // Command 10 answers (message 27 with 0, route up) and posts the box its destroy.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The box at 0, 0 without parent, the text in font 0 (markup on), and from
    // "Game\MessageWin.nif" the theme and the OK button; false when the box cannot be
    // made or the layout cannot be read.
    virtual bool CreateFlex(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, IDirectMessenger* pkOwner);

    // Shows the text and sizes the box around it, the button under it.
    void SetText(const char* pcText);
    // The text's extra pixels between lines.
    void SetLineSpacing(int iPixels);

    RkTextGeometry* GetTextGeometry() const;
    RkWinBut* GetOkButton() const;
    RkWinSpr* GetTheme() const;

private:
    NiPointer<RkTextGeometry> m_spText;
    NiPointer<RkWinBut> m_spOk;
    NiPointer<RkWinSpr> m_spTheme;
};

// A box with interface texture 1 and 5-pixel borders in the middle of the screen, opened,
// showing the text; null (nothing shown) when the box cannot be made.
FlexMsgBox* ShowFlexMsgBox(const char* pcText);
