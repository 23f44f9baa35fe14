#pragma once
// The mini house's guest book page ("Game\MiniHomeGuestRecord.nif"), tab 1 of the house's
// pages: a frame around the embedded web view of the guest book. The page hands the web
// control no address, so the view is the empty panel.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/MiniHousePage.h"

#include <cstdint>

class IDirectMessenger;

class mhGuestBookWin : public RkWinFrame, public IGuestBookView, public IMiniHouseTabView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomeGuestRecord.nif";
    enum Command : std::int32_t { CMD_CLOSE = 6, CMD_HELP = 7 };

    ~mhGuestBookWin() override;
    static mhGuestBookWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The web-key reply: the view opens over "Panel02" (nothing while one is shown).
    void OpenWebView(const void* pvKey);
    // The pages restored: the view is shown again at the page's place.
    void ResetGuestBook() override { m_kWebView.Restore(*this); }
    // The guest book presses no tab of its own.
    void SelectTab() override {}

    const MiniHouseWebView& GetWebView() const { return m_kWebView; }
    MiniHousePage& GetPage() { return m_kPage; }

    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    MiniHousePage m_kPage;
    MiniHouseWebView m_kWebView;
};
