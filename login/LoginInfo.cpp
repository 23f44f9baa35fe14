/*
 * Keeps the state of one process-wide object, built on first use. Its fixed-size texts are
 * zero-padded and may fill their array without a terminator, so readers search for the first zero
 * within the array's size only. The game clock rests on a base pair of game seconds and
 * application time: UpdateGameClock derives the time of day from it, and SetGameDayLength moves
 * the base so that the running time goes on unbroken.
 */
#include "login/LoginInfo.h"

#include "app/AppSettings.h"
#include "data/TextData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Texts of the world status values 0 to 10 (main text table).
constexpr std::uint32_t kLoginInfoStatusTexts[] = {
    0x88B298A0, 0xDDF8F033, 0xF4053039, 0xA4E8E1EF, 0xA4ADE2F9, 0xE8F71343,
    0x47A398A3, 0x47A398A3, 0x47A398A3, 0x98A5DCF6, 0xFB4B3D31,
};

// The byte a clock field keeps of a non-negative count (0 for anything else).
std::uint8_t LoginInfoClockByte(double value) {
    // Written as a negated comparison so that a NaN, which fails every comparison, also gives 0.
    if (!(value >= 0.0)) {
        return 0;
    }
    // The remainder is taken before the conversion, which would be undefined for a double too
    // large for the integer; a count of 300 keeps 44.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(std::fmod(value, 256.0)));
}

// The text cut to `capacity` characters.
std::string LoginInfoCut(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

} // namespace

LoginInfo& LoginInfo::Instance() {
    static LoginInfo kInstance;
    return kInstance;
}

LoginInfo::LoginInfo() : m_uiLoginPort(AppSettings::LoginServerPort()) {
    SetLoginAddress(AppSettings::LoginServerAddress());
}

void LoginInfo::SetLoginAddress(std::string_view address) {
    std::memset(m_acLoginAddress, 0, kAddressSize);
    std::memcpy(m_acLoginAddress, address.data(), std::min(address.size(), kAddressSize));
}

std::string_view LoginInfo::GetLoginAddress() const {
    const void* nul = std::memchr(m_acLoginAddress, 0, kAddressSize);
    return std::string_view(m_acLoginAddress,
                            nul ? static_cast<const char*>(nul) - m_acLoginAddress : kAddressSize);
}

bool LoginInfo::ReadWorldList(std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        return false;
    }
    const std::size_t count = payload[0];
    // The payload is not empty here, so size() - 1 cannot wrap. A count of 3 needs 54 bytes after
    // the count byte; surplus bytes are ignored.
    if (payload.size() - 1 < count * kWorldListEntrySize) {
        return false;
    }
    // The list is built aside and moved in at the end, so it replaces the old one as a whole.
    std::vector<WorldEntry> worlds(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = payload.data() + 1 + kWorldListEntrySize * i;
        worlds[i].m_ucNumber = entry[0];
        std::memcpy(worlds[i].m_acName, entry + 1, sizeof(worlds[i].m_acName));
        worlds[i].m_ucStatus = entry[17];
    }
    m_kWorlds = std::move(worlds);
    return true;
}

bool LoginInfo::GetWorldName(std::uint8_t ucNumber, std::span<char> out) const {
    if (out.empty()) {
        return false;
    }
    for (const WorldEntry& world : m_kWorlds) {
        if (world.m_ucNumber != ucNumber) {
            continue;
        }
        const void* nul = std::memchr(world.m_acName, 0, sizeof(world.m_acName));
        std::size_t length =
            nul ? static_cast<const char*>(nul) - world.m_acName : sizeof(world.m_acName);
        // One byte of `out` stays reserved for the terminator: a 16-character name needs 17 bytes
        // to arrive uncut.
        length = std::min(length, out.size() - 1);
        std::memcpy(out.data(), world.m_acName, length);
        out[length] = '\0';
        return true;
    }
    return false;
}

const char* LoginInfo::GetWorldStatusText(std::int32_t iIndex) const {
    const std::uint8_t status = iIndex >= 0 && iIndex < GetWorldCount()
                                    ? m_kWorlds[static_cast<std::size_t>(iIndex)].m_ucStatus
                                    : 0;
    if (status >= std::size(kLoginInfoStatusTexts)) {
        return nullptr;
    }
    return TextData::GetText(kLoginInfoStatusTexts[status]);
}

void LoginInfo::SetToken(std::string_view token) {
    m_kToken = LoginInfoCut(token, kTokenCapacity);
}

void LoginInfo::SplitToken() {
    const std::string_view token = m_kToken;
    const std::size_t first = token.find('|');
    const std::size_t second = first == std::string_view::npos ? first : token.find('|', first + 1);
    m_akTokenParts[0] = LoginInfoCut(token.substr(0, first), kTokenPartCapacity);
    m_akTokenParts[1].clear();
    m_akTokenParts[2].clear();
    if (first != std::string_view::npos) {
        // Without a second "|" the length computed from npos is still huge and substr stops at the
        // end: "a|b" gives the parts "a" and "b".
        m_akTokenParts[1] =
            LoginInfoCut(token.substr(first + 1, second - first - 1), kTokenPartCapacity);
    }
    if (second != std::string_view::npos) {
        m_akTokenParts[2] = LoginInfoCut(token.substr(second + 1), kTokenPartCapacity);
    }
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

float LoginInfo::UpdateGameClock(float fNow) {
    const float t = fNow - m_fBaseRealTime + m_fBaseGameSeconds;
    // Seconds into the current day. A time before the base (an application clock set
    // back) wraps into the previous day instead of giving a negative time of day.
    const double length = m_fGameDayLength;
    // Floor rounds towards minus infinity, which gives the wrap. With a day of 14400, t = 15000
    // becomes 600 (0:10:00) and t = -100 becomes 14300 (3:58:20).
    double day = static_cast<double>(t) - length * std::floor(static_cast<double>(t) / length);
    // Also catches NaN and a tiny negative t whose wrapped value rounds up to the full length.
    if (!(day >= 0.0 && day < length)) {
        day = 0.0; // a time too large for the day count to mean anything
    }
    m_fGameSeconds = static_cast<float>(day);
    const double hour = std::trunc(day / 3600.0);
    const double minute = std::trunc((day - 3600.0 * hour) / 60.0);
    const double second = std::trunc(day - 3600.0 * hour - 60.0 * minute);
    m_ucHour = LoginInfoClockByte(hour);
    m_ucMinute = LoginInfoClockByte(minute);
    m_ucSecond = LoginInfoClockByte(second);
    return t;
}

void LoginInfo::SetGameDayLength(float fLength, float fNow) {
    // The negated test refuses NaN along with zero and negative lengths; the length is a divisor
    // in UpdateGameClock.
    if (!(fLength > 0.0f) || !std::isfinite(fLength)) {
        return;
    }
    m_fSavedBaseGameSeconds = m_fBaseGameSeconds;
    m_fSavedBaseRealTime = m_fBaseRealTime;
    m_fSavedDayLength = m_fGameDayLength;
    // Must run before the new length is stored, so that the time of day is still wrapped by the
    // old one. Its unwrapped result becomes the new base: with base 1000 at time 50, a change at
    // time 70 makes the base 1020 at 70, and the next update continues from there.
    const float t = UpdateGameClock(fNow);
    m_fGameDayLength = fLength;
    m_fBaseGameSeconds = t;
    m_fBaseRealTime = fNow;
}
