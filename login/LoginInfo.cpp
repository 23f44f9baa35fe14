#include "login/LoginInfo.h"

LoginInfo& LoginInfo::Instance() {
    static LoginInfo kInstance;
    return kInstance;
}

void LoginInfo::SetGameClock(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                             float fNow) {
    m_ucHour = ucHour;
    m_ucMinute = ucMinute;
    m_ucSecond = ucSecond;
    const std::int32_t iSeconds = ucSecond + 60 * ucMinute + 3600 * ucHour;
    m_fBaseGameSeconds = static_cast<float>(iSeconds);
    m_fBaseRealTime = fNow;
    m_fGameSeconds = static_cast<float>(iSeconds);
}

void LoginInfo::SetLoginAddress(std::string_view address) {
    for (char& c : m_acLoginAddress) {
        c = '\0';
    }
    for (std::size_t i = 0; i < address.size() && i < kAddressSize; ++i) {
        m_acLoginAddress[i] = address[i];
    }
}

std::string_view LoginInfo::GetLoginAddress() const {
    std::size_t n = 0;
    while (n < kAddressSize && m_acLoginAddress[n] != '\0') {
        ++n;
    }
    return std::string_view(m_acLoginAddress, n);
}
