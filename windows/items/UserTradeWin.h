#pragma once
// The "User Trade" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. The trade's slots are the game's
// (GameTradeSlots); the window keeps what its messages set until its controls draw it.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>

class IDirectMessenger;

class UserTradeWin : public RkWinFrame {
public:
    static UserTradeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetNames(const char* pcOwn, const char* pcPartner) {
        m_kOwnName = pcOwn ? pcOwn : "";
        m_kPartnerName = pcPartner ? pcPartner : "";
    }
    // The partner's money in its four price fields: gem, gold, silver, copper.
    void SetPartnerMoney(std::uint64_t ulMoney) {
        m_aulPartnerMoney = {ulMoney / 100000000, ulMoney / 10000 % 10000, ulMoney / 100 % 100, ulMoney % 100};
    }
    // The lock button and the money fields enabled again.
    void Unlock() { m_bLocked = false; }
    void Lock() { m_bLocked = true; }

    const std::string& GetOwnName() const { return m_kOwnName; }
    const std::string& GetPartnerName() const { return m_kPartnerName; }
    const std::array<std::uint64_t, 4>& GetPartnerMoney() const { return m_aulPartnerMoney; }
    bool IsLocked() const { return m_bLocked; }

private:
    std::string m_kOwnName;
    std::string m_kPartnerName;
    std::array<std::uint64_t, 4> m_aulPartnerMoney{};
    bool m_bLocked = false;
};
