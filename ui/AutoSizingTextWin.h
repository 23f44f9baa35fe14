#pragma once
// A text window whose size is always the size of its text: the information boxes put
// their lines into such windows and then size themselves around them.

#include "ui/RkWinText.h"

#include <cstdint>

class AutoSizingTextWin : public RkWinText {
    NiDeclareRTTI;

public:
    AutoSizingTextWin() = default;

    // Registered, CreateAt, then OnCreate; null (and unregistered) when the creation fails.
    static AutoSizingTextWin* New(std::int32_t x, std::int32_t y, RkFont* pkFont,
                                  NiNode* pkParent);

    // The text; the window becomes the size of the whole text on one line (0 x 0 for a
    // null or empty text, or without a font) and the text is clipped to it.
    virtual void SetTextAndFit(const char* pcText);
    // The text window's creation at 0 x 0, without text, id 0.
    virtual bool CreateAt(std::int32_t x, std::int32_t y, RkFont* pkFont, NiNode* pkParent);
};

NiSmartPointer(AutoSizingTextWin);
