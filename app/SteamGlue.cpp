// Steam glue and the start address.

#include "app/SteamGlue.h"

#include "app/AppSettings.h"
#include "app/ResourcePaths.h"
#include "app/ScrambledListFile.h"
#include "data/CMD5Checksum.h"
#include "data/FormatTempString.h"
#include "platform/Log.h"

#include <cinttypes>
#include <cstdio>

namespace {
bool g_bSteamLogin = false;
// Owned here: EnsureSteamCallback allocates it and ReleaseSteamCallback deletes it, so pointers
// handed out earlier are invalid after the release.
SteamCallback* g_pkSteamCallback = nullptr;
} // namespace

SteamCallback::SteamCallback() {
    platform::LauncherSdk& kSdk = platform::GetLauncherSdk();
    kSdk.RegisterCallback(m_kTicket);
    kSdk.RegisterCallback(m_kOverlay);
}

SteamCallback::~SteamCallback() {
    platform::LauncherSdk& kSdk = platform::GetLauncherSdk();
    // Each handler is asked separately, because the SDK may have accepted one and not the other.
    // The list holds addresses so that the registered objects themselves are passed, not copies.
    for (Handler* pkHandler : {&m_kTicket, &m_kOverlay}) {
        if (pkHandler->IsRegistered()) {
            kSdk.UnregisterCallback(*pkHandler);
        }
    }
}

// Answers for one callback id; an id other than the two known ones gives false.
bool SteamCallback::IsRegistered(std::int32_t id) const {
    if (id == kAuthSessionTicketResponse) {
        return m_kTicket.IsRegistered();
    }
    return id == kGameOverlayActivated && m_kOverlay.IsRegistered();
}

SteamCallback* GetSteamCallback() {
    return g_pkSteamCallback;
}

SteamCallback& EnsureSteamCallback() {
    if (!g_pkSteamCallback) {
        g_pkSteamCallback = new SteamCallback;
    }
    return *g_pkSteamCallback;
}

// Clearing the pointer makes a second release harmless and lets EnsureSteamCallback build a new
// holder later.
void ReleaseSteamCallback() {
    delete g_pkSteamCallback;
    g_pkSteamCallback = nullptr;
}

void RunSteamCallbacks() {
    // The holder comes first so that its handlers have been offered to the SDK before it
    // dispatches anything.
    EnsureSteamCallback();
    platform::GetLauncherSdk().RunCallbacks();
}

std::optional<std::int64_t> GetSteamUserId() {
    return platform::GetLauncherSdk().GetUserId();
}

void SetSteamLogin() {
    g_bSteamLogin = true;
}

bool IsSteamLogin() {
    return g_bSteamLogin;
}

void ClearSteamLogin() {
    g_bSteamLogin = false;
}

bool StartSteamLogin() {
    platform::LauncherSdk& kSdk = platform::GetLauncherSdk();
    // Init is attempted only when the client is running. On failure neither the holder nor the
    // login flag is touched.
    if (!kSdk.IsRunning() || !kSdk.Init()) {
        platform::Log(platform::LogLevel::Info, "-steam_login: %s", kSteamNotAvailable);
        return false;
    }
    EnsureSteamCallback();
    SetSteamLogin();
    return true;
}

std::string ComputeSteamStartDigest(std::int64_t steamId) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a terminator, so 24
    // bytes are enough.
    char idText[24];
    std::snprintf(idText, sizeof(idText), "%" PRId64, steamId);
    // The digits follow the salt directly with no separator: for id 42 the hashed text is the salt
    // and then "42".
    const std::string text = AppSettings::SteamStartUrlSalt() + idText;
    return ComputeMD5Hex(text.data(), text.size());
}

const char* GetSteamStartURL(std::int64_t steamId) {
    ScrambledListFile list;
    list.Load(std::string(GetSystemResourcePath()) + "SteamStartURL.hb");
    // The result of Load is not examined; a list without a value for key 0 is caught here instead.
    if (list.GetValue(0) == -1) {
        return nullptr;
    }
    const ScrambledListFile::Entry* entry = list.FindEntry(0, 0);
    if (!entry) {
        return nullptr;
    }
    // Formatted just as in ComputeSteamStartDigest, so the id in the address is the text that was
    // hashed. The buffer and the digest must outlive the formatting call, which sees them through
    // views.
    char idText[24];
    std::snprintf(idText, sizeof(idText), "%" PRId64, steamId);
    const std::string digest = ComputeSteamStartDigest(steamId);
    // The format comes with the data: its conversions are checked against the two texts.
    return FormatTempStringChecked(entry->GetText(),
                                   {std::string_view(idText), std::string_view(digest)});
}
