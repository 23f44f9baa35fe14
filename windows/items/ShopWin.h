#pragma once
// The item mall's frame ("Game\ItemMall.nif"): it hosts a web-page window ("WebCtrl32",
// 1020 x 768) showing the mall page whose address the server sent (2/111), kept in place
// over the frame while it is open. Opened without an address it asks the server for one
// (2/110) instead. The mall's own logic is the page's.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IDirectMessenger;

class ShopWin : public RkWinFrame, public IShopView {
public:
    enum Command : std::int32_t { CMD_CLOSE = 1, CMD_HELP = 1025 };
    static constexpr std::int32_t kBrowserWidth = 1020;
    static constexpr std::int32_t kBrowserHeight = 768;
    static constexpr std::uint32_t kTitleText = 0xE2F5413C;

    ~ShopWin() override;
    // Registered and built from "Game\ItemMall.nif"; null without the layout, "WinTitle"
    // or "Panel01".
    static ShopWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The page address as received (the length at most what `pcBytes` holds).
    void SetPageAddress(const char* pcBytes, std::size_t uiLength);
    const std::string& GetPageAddress() const { return m_kAddress; }

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The page window goes, the frame closes.
    void DestroyBrowser() override;

    std::int32_t GetBrowser() const { return m_iBrowser; }
    bool IsBrowserShown() const { return m_bBrowserShown; }

private:
    void PlaceBrowser(std::int32_t& x, std::int32_t& y) const;

    std::string m_kAddress;
    std::int32_t m_iBrowser = 0;
    bool m_bBrowserShown = false;
    std::int32_t m_iPanelY = 0;
};
