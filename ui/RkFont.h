#pragma once
// The font the program creates for its font slots: the window framework's font with the
// slot's nominal height.

#include "ui/CSpFont.h"

class RkFont : public CSpFont {
public:
    int GetNominalHeight() const { return m_iNominalHeight; }
    void SetNominalHeight(int iHeight) { m_iNominalHeight = iHeight; }

private:
    int m_iNominalHeight = 0;
};

using RkFontPtr = NiPointer<RkFont>;
