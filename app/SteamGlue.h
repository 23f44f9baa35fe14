#pragma once
// The Steam glue: the Steam-login flag, the callback holder and the start address built
// from the player's Steam id, over the platform's launcher SDK (platform/LauncherSdk.h).
// No SDK is packaged for this system, so the installed one answers "not present":
// "-steam_login" reports that and leaves the flag clear; the start address is built all
// the same (the account screen asks for it only with the flag set).

#include "platform/LauncherSdk.h"

#include <cstdint>
#include <optional>
#include <string>

// The holder of the two Steam callbacks (session ticket 163, overlay 331); both handlers
// do nothing. The constructor registers both; the destructor unregisters only those the
// SDK marked registered.
class SteamCallback {
public:
    static constexpr std::int32_t kAuthSessionTicketResponse = 163;
    static constexpr std::int32_t kGameOverlayActivated = 331;

    SteamCallback();
    ~SteamCallback();
    SteamCallback(const SteamCallback&) = delete;
    SteamCallback& operator=(const SteamCallback&) = delete;
    // Whether both registrations were taken.
    bool IsRegistered() const {
        return m_kTicket.IsRegistered() && m_kOverlay.IsRegistered();
    }
    bool IsRegistered(std::int32_t id) const;

private:
    class Handler : public platform::LauncherCallback {
    public:
        using platform::LauncherCallback::LauncherCallback;
        void Run(const void*, std::size_t) override {}
    };
    Handler m_kTicket{kAuthSessionTicketResponse};
    Handler m_kOverlay{kGameOverlayActivated};
};

// The one holder: made on demand (EnsureSteamCallback), dropped by ReleaseSteamCallback.
SteamCallback* GetSteamCallback();
SteamCallback& EnsureSteamCallback();
void ReleaseSteamCallback();
// The account screen's frame step: the holder exists, then the SDK runs its callbacks.
void RunSteamCallbacks();
// The signed-in user's Steam id; nothing without a user.
std::optional<std::int64_t> GetSteamUserId();

// Why Steam cannot be used here.
inline constexpr const char* kSteamNotAvailable = "Steam is not available";

void SetSteamLogin();
bool IsSteamLogin();
// Resets the flag (tests).
void ClearSteamLogin();
// The "-steam_login" step: when the Steam client runs and the API starts, the holder is
// made (unless it exists) and the flag set: true. Otherwise this logs "not available"
// and returns false (always, with the absent SDK).
bool StartSteamLogin();

// The start address: the entry of key 0 and value 0 of "ResSystem\SteamStartURL.hb" used
// as the address format with the id text and the MD5 digest (32 lower-case hex digits)
// of the 16-character salt followed by the id text. Null when the list has no entry of
// key 0 (or no file). The text lives in a rotating buffer (eight calls).
const char* GetSteamStartURL(std::int64_t steamId);
// The digest part alone: MD5 of the salt followed by the decimal id.
std::string ComputeSteamStartDigest(std::int64_t steamId);
