#pragma once
// The "Storage" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class StorageWin : public RkWinFrame {
public:
    static StorageWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The storage cells are shown anew; the page the storage opens on.
    void Refresh() { ++m_uiRefreshCount; }
    void SetPage(std::int32_t iPage) { m_iPage = iPage; }
    std::uint32_t GetRefreshCount() const { return m_uiRefreshCount; }
    std::int32_t GetPage() const { return m_iPage; }

private:
    std::uint32_t m_uiRefreshCount = 0;
    std::int32_t m_iPage = 0;
};
