#pragma once
// The process-wide login information handed from one login framework to the next. So far
// it holds the game clock: the server's time of day taken from its time message and
// advanced from the application's own clock.

#include <cstddef>
#include <cstdint>
#include <string_view>

class LoginInfo {
public:
    // The process-wide login information.
    static LoginInfo& Instance();

    LoginInfo() = default;

    // Takes the server's time of day and the application's current time as the clock's
    // base.
    void SetGameClock(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                      float fNow);

    std::uint8_t m_ucHour = 0;
    std::uint8_t m_ucMinute = 0;
    std::uint8_t m_ucSecond = 0;
    float m_fBaseGameSeconds = 0.0f; // game seconds at the base moment
    float m_fBaseRealTime = 0.0f;    // the application's time at the base moment
    float m_fGameSeconds = 0.0f;     // seconds into the current game day

    // --- the login server, set at start-up from the command line --------------------
    static constexpr std::uint32_t kDefaultLoginPort = 9010;
    static constexpr std::size_t kAddressSize = 16;

    // Zero-fills the address and copies at most 16 characters of the text (no
    // terminator when it has 16).
    void SetLoginAddress(std::string_view address);
    // The address up to its first zero (at most 16 characters).
    std::string_view GetLoginAddress() const;

    bool m_bServerFromTip = false; // the address came with "-tip"
    char m_acLoginAddress[kAddressSize] = {'1', '2', '7', '.', '0', '.', '0', '.', '1'};
    std::uint32_t m_uiLoginPort = kDefaultLoginPort;
};
