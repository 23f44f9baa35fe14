#pragma once
// The Steam glue: the Steam-login flag, the callback holder and the start address built
// from the player's Steam id. The Steam client is not available on this platform, so
// "-steam_login" reports that and leaves the flag clear; the start address is built all
// the same (the account screen asks for it only with the flag set).

#include <cstdint>
#include <string>

// The holder of the two Steam callbacks (session ticket, overlay); both do nothing.
class SteamCallback {
public:
    SteamCallback();
    ~SteamCallback();
    bool IsRegistered() const { return m_bRegistered; }

private:
    bool m_bRegistered = false;
};

// Why Steam cannot be used here.
inline constexpr const char* kSteamNotAvailable = "Steam is not available";

void SetSteamLogin();
bool IsSteamLogin();
// Resets the flag (tests).
void ClearSteamLogin();
// The "-steam_login" step: the Steam client is asked whether it runs and the API
// started; here it never does, so this logs "not available" and returns false.
bool StartSteamLogin();

// The start address: the entry of key 0 and value 0 of "ResSystem\SteamStartURL.hb" used
// as the address format with the id text and the MD5 digest (32 lower-case hex digits)
// of the 16-character salt followed by the id text. Null when the list has no entry of
// key 0 (or no file). The text lives in a rotating buffer (eight calls).
const char* GetSteamStartURL(std::int64_t steamId);
// The digest part alone: MD5 of the salt followed by the decimal id.
std::string ComputeSteamStartDigest(std::int64_t steamId);
