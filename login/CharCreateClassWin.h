#pragma once
// The class windows of the character creation screen: the class choice with the name box
// (five class buttons and the Sentinel button, unlocked by a character of high enough
// level) and the class description (small class icon, the class tree with the names of
// the line's classes, and the description text in a scrolling list).

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <map>

class CharCreateFrameWork;
class ImeEditWin;
class RkFont;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;

class CharCreateClassWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kNameLength = 16;
    static constexpr std::uint32_t kNameBoxStyle = 0x50000000;
    static constexpr std::uint32_t kLockTooltipText = 0xCBBAA1E2; // third text table
    static constexpr std::uint8_t kSentinelClass = 26;

    static CharCreateClassWin* New(CharCreateFrameWork* pkFrame);
    virtual bool Create(CharCreateFrameWork* pkFrame);

    // The class's button is pressed in place of the current one; the screen takes the
    // class and rebuilds the preview. The current class again changes nothing.
    void SelectClass(std::uint8_t ucClass);
    void SetSentinelAvailable(bool bAvailable);
    // Showing the window gives the name box the focus.
    void Show(bool bShow) override;
    // Ids 0-5: classes 1, 11, 6, 16, 21, 26.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    ImeEditWin* GetNameBox() const { return m_pkNameBox; }
    std::uint8_t GetCurrentClass() const { return static_cast<std::uint8_t>(m_iCurrentClass); }
    RkWinBut* GetClassButton(std::uint8_t ucClass) const;
    RkWinBut* GetSentinelButton() const { return m_pkSentinelBut; }
    RkWinSpr* GetSentinelLock() const { return m_pkSentinelLock; }

private:
    CharCreateFrameWork* m_pkFrame = nullptr;
    ImeEditWin* m_pkNameBox = nullptr;
    std::int32_t m_iCurrentClass = 1;
    RkWinBut* m_pkSentinelBut = nullptr;
    RkWinSpr* m_pkSentinelLock = nullptr;
    std::map<std::int32_t, NiPointer<RkWinBut>> m_kClassButtons;
};

class CharCreateDescritWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kTreeSize = 5;
    static constexpr std::int32_t kArrowCount = 4;

    static CharCreateDescritWin* New(CharCreateFrameWork* pkFrame);
    virtual bool Create(CharCreateFrameWork* pkFrame);

    // Remembers the previous class when the class changes.
    void SetClass(std::uint8_t ucClass);
    // Description, class icon, tree shape and class names of the current class.
    void Refresh();
    // Id 0, the scroll bar's notice: the list follows the bar.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The mouse wheel over the list steps the bar.
    void Update(float fTime) override;

    // One text cut into rows of the list's width.
    void AddWrappedText(const char* pcText);

    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetBar() const { return m_pkBar; }
    RkWinText* GetLabel(std::int32_t i) const { return m_apkLabels[i]; }
    RkWinSpr* GetTreePicture(std::int32_t i) const { return m_apkTree[i]; }
    RkWinSpr* GetTreeArrow(std::int32_t i) const { return m_apkArrows[i]; }
    RkWinSpr* GetClassIcon(std::uint8_t ucClass) const;
    std::uint8_t GetCurrentClass() const { return m_ucCurrentClass; }

private:
    void FillDescription();
    void ShowClassIcon();
    void ShowTreeShape();
    void FillClassNames();

    CharCreateFrameWork* m_pkFrame = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    RkWinText* m_apkLabels[kTreeSize] = {};
    RkWinSpr* m_apkTree[kTreeSize] = {};
    RkWinSpr* m_apkArrows[kArrowCount] = {};
    std::map<std::int32_t, NiPointer<RkWinSpr>> m_kClassIcons;
    std::uint8_t m_ucCurrentClass = 1;
    std::uint8_t m_ucPreviousClass = 1;
};
