#pragma once
// Short gameplay tips shown one after another in a translucent black band two thirds of
// the way down the screen. Tips come from "BasicInfoTip.zrn" (rows whose level range
// holds the player's level); each stays 10 seconds and fades out, the band following it.
// Tips start only while the game's show-basic-information flag is on.
//
// And the help window: a frame with a title and a close button whose page opens in the
// system's web browser.

#include "ui/RkFadeTextGeometry.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <functional>
#include <string>

class BasicInfoTipWin : public RkWinFrame {
public:
    static constexpr float kLifeTime = 10.0f;
    static constexpr float kBandAlpha = 0.3f;

    BasicInfoTipWin() = default;
    ~BasicInfoTipWin() override;

    static BasicInfoTipWin* New(IDirectMessenger* pkOwner, float fInterval);
    bool CreateTip(IDirectMessenger* pkOwner, float fInterval);

    void Update(float fTime) override;
    void Resize(std::uint32_t uiWidth, std::uint32_t uiHeight);
    void ShowText(const char* pcText);
    void ShowTextInColor(const char* pcText, const NiColorA& kColor);
    void ShowTextFor(const char* pcText, const NiColorA& kColor, float fLifeTime);
    void ClearText();
    static bool IsLevelInRange(std::uint32_t uiMin, std::uint32_t uiMax);

    std::int32_t GetRowCursor() const { return m_iRowCursor; }
    float GetLastShowTime() const { return m_fLastShowTime; }
    bool IsFadingIn() const { return m_bFadingIn; }
    RkFadeTextGeometry* GetText() const { return m_spText; }
    RkWinSpr* GetBand() const { return m_spBand; }

    // The game's show-basic-information flag (set by the script function "cShowBasicInfo"
    // and from the character data at login); unset reads as off. GameFrameWork will answer
    // it.
    static std::function<bool()> ms_kShowBasicInfo;

protected:
    std::int32_t m_iRowCursor = 0;
    float m_fLastShowTime = 0.0f;
    NiColorA m_kTipColor;
    bool m_bFadingIn = false;
    float m_fLifeTime = kLifeTime;
    float m_fInterval = 0.0f;
    float m_fBandAlpha = kBandAlpha;
    RkFadeTextGeometryPtr m_spText;
    NiPointer<RkWinSpr> m_spBand;
};

NiSmartPointer(BasicInfoTipWin);

class HelpWin : public RkWinFrame {
public:
    static constexpr std::int32_t kCloseCommand = 1;

    HelpWin() = default;
    ~HelpWin() override;

    static HelpWin* New(IDirectMessenger* pkOwner);
    virtual bool CreateHelp(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void Update(float fTime) override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The page becomes the program's resource folder followed by the name.
    void SetPage(const char* pcFileName);
    void PlacePage();
    void FollowFrame();
    void ClosePage();

    bool IsPageOpen() const { return m_bPageOpen; }
    const std::string& GetPageAddress() const { return m_kPageAddress; }
    // The address the last open showed.
    const std::string& GetShownAddress() const { return m_kShownAddress; }
    void GetPageRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const {
        x = m_iPageX, y = m_iPageY, w = m_iPageW, h = m_iPageH;
    }

    // Opens an address in the page window; by default the system's web browser. Tests
    // replace it.
    static std::function<void(const std::string&)> ms_kOpenPage;

protected:
    // Shows the address.
    void OpenPageWindow(const std::string& kAddress);

    std::int32_t m_iPageX = 0, m_iPageY = 0, m_iPageW = 0, m_iPageH = 0;
    bool m_bPageOpen = false;
    std::int32_t m_iPanelX = 0, m_iPanelY = 0, m_iPanelW = 0, m_iPanelH = 0;
    std::string m_kPageAddress;
    std::string m_kShownAddress;
};

NiSmartPointer(HelpWin);
