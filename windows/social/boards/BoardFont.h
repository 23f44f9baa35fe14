#pragma once
// The font the boards measure their texts in: one of the window fonts by slot, asked for
// at each measure (the slots may make their fonts again). Boards measure character by
// character (a double-byte character is one), as they cut and wrap.

#include <string_view>

class BoardFont {
public:
    explicit BoardFont(int iSlot);
    virtual ~BoardFont() = default;

    // The extent of one character (one or two bytes); false without a font.
    virtual bool MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const;
    int GetSlot() const { return m_iSlot; }

private:
    int m_iSlot;
};
