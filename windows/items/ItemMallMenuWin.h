#pragma once
// The item mall's menu ("Game\MallMenu.nif"): open the mall (asks the server for the
// mall's page, 2/110, and closes), show the charged items already bought (the charged-item
// list toggles), close.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ItemMallMenuWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_OPEN_MALL = 5, CMD_CHARGED_LIST = 6, CMD_HELP = 7 };
    // The framework message that toggles the charged-item list.
    static constexpr std::int32_t kChargedListMessage = 179;
    static constexpr std::uint32_t kTitleText = 0xF40ADF3A;
    static constexpr std::uint32_t kOpenMallText = 0x7C9CDAE8;
    static constexpr std::uint32_t kChargedListText = 0x09286CA0;
    static constexpr std::uint32_t kCloseText = 0x9FE7FBFC;

    ~ItemMallMenuWin() override;
    // Registered and built from "Game\MallMenu.nif"; null without the layout or "WinTitle".
    static ItemMallMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
