#pragma once
// The windows of the hair shop screen: the shop window (category tabs, grade sub-tabs, the
// choice list and 25 colour swatches), the colour swatch, the turn buttons and the
// purchase panel (buy, reset, leave). The framework passes itself to each factory.
//
// Every command of a shop window passes one repeat guard, shared by all of them: a
// command that follows the one that armed it by less than 500 ms is dropped.

#include "ui/IconWin.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class CHairShopFrameWork;
class ColumnBut;
class RkWinBut;
class RkWinText;
class SlideListWin;

namespace HairShopGuard {
inline constexpr std::uint32_t kRepeatMs = 500;
// Whether a command at `uiNow` (multimedia-timer milliseconds) is carried out.
bool Admit(std::uint32_t uiNow);
// The timestamp (0 when cleared); tests reset it.
std::uint32_t GetStamp();
void Reset();
} // namespace HairShopGuard

// One 32 x 32 hair-colour swatch; its colour is a HairColorInfo row (255 none).
class CColorIcon : public IconWin {
public:
    static constexpr std::uint8_t kNoColor = 255;

    CColorIcon();
    static CColorIcon* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    bool Create(std::int32_t x, std::int32_t y, NiNode* pkParent);
    void SetColor(std::uint8_t ucColor);
    std::uint8_t GetColor() const { return m_ucColor; }
    void FireCommand() override;
    void ShowTooltip() override;

private:
    std::uint8_t m_ucColor = kNoColor;
};

class CHairShopwin : public RkWinFrame {
    NiDeclareRTTI;

public:
    enum Page : std::uint8_t { PAGE_CATEGORY = 0, PAGE_HAIR = 1, PAGE_FACE = 2, PAGE_GENDER = 3 };
    static constexpr std::uint8_t kNoPage = 255;
    static constexpr std::int32_t kSwatchCount = 25;
    static constexpr std::int32_t kSwatchCommand = 12;
    static constexpr std::int32_t kListCommand = 13;
    static constexpr std::uint32_t kThemeTexture = 4;
    // The grades of sub-tabs 0, 1 and 2 (the same for the list and the colours).
    static constexpr std::uint8_t kTabLowest[3] = {0, 4, 5};
    static constexpr std::uint8_t kTabHighest[3] = {1, 4, 5};

    static CHairShopwin* New(CHairShopFrameWork* pkFrameWork);
    using RkWinFrame::Create;
    bool Create(CHairShopFrameWork* pkFrameWork);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void SelectShapeTab(std::int32_t iTab);
    void SelectColorTab(std::int32_t iTab);

    std::uint8_t GetPage() const { return m_ucPage; }
    std::uint8_t GetPendingPage() const { return m_ucPendingPage; }
    SlideListWin* GetList() const { return m_pkList; }
    CColorIcon* GetSwatch(std::int32_t i) const { return m_apkSwatches[static_cast<std::size_t>(i)]; }
    RkWinBut* GetCategoryTab(std::int32_t i) const { return m_apkCategoryTabs[static_cast<std::size_t>(i)]; }
    ColumnBut* GetListTab(std::int32_t i) const { return m_apkListTabs[static_cast<std::size_t>(i)]; }

private:
    // The commands past the repeat guard.
    void Carry(std::int32_t iId, std::intptr_t data);

    CHairShopFrameWork* m_pkFrameWork = nullptr;
    std::array<RkWinBut*, 3> m_apkCategoryTabs{};
    RkWinBut* m_pkBackButton = nullptr;
    std::array<ColumnBut*, 4> m_apkListTabs{};
    std::array<ColumnBut*, 4> m_apkColorTabs{};
    std::uint8_t m_ucPage = PAGE_CATEGORY;
    std::uint8_t m_ucPendingPage = kNoPage;
    std::array<CColorIcon*, kSwatchCount> m_apkSwatches{};
    SlideListWin* m_pkList = nullptr;
};

class CHairShopViewCtrlWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static CHairShopViewCtrlWin* New(CHairShopFrameWork* pkFrameWork);
    using RkWinFrame::Create;
    bool Create(CHairShopFrameWork* pkFrameWork);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    CHairShopFrameWork* m_pkFrameWork = nullptr;
    RkWinBut* m_pkLeft = nullptr;
    RkWinBut* m_pkRight = nullptr;
};

class CHairShopOkCancelWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kBuyLockMs = 1000;
    enum Command : std::int32_t { CMD_BUY = 0, CMD_LEAVE = 1, CMD_RESET = 2 };

    static CHairShopOkCancelWin* New(CHairShopFrameWork* pkFrameWork);
    using RkWinFrame::Create;
    bool Create(CHairShopFrameWork* pkFrameWork);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    RkWinBut* GetBuyButton() const { return m_pkBuyButton; }
    std::uint32_t GetBuyTime() const { return m_uiBuyTime; }

private:
    CHairShopFrameWork* m_pkFrameWork = nullptr;
    RkWinText* m_pkGuide = nullptr;
    RkWinText* m_pkBuyLabel = nullptr;
    RkWinText* m_pkLeaveLabel = nullptr;
    RkWinBut* m_pkBuyButton = nullptr;
    RkWinBut* m_pkLeaveButton = nullptr;
    std::uint32_t m_uiBuyTime = 0;
};
