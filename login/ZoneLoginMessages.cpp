/*
 * Converts between the byte layouts of the zone login messages and plain values, without keeping
 * state or touching the connection. The readers test the payload's length before the first access
 * and return an empty optional when it is too short; bytes beyond the expected layout are ignored.
 * Fields are fetched at fixed offsets through the LittleEndian helpers instead of by casting to a
 * struct, since the records are packed and compiler padding would shift the fields. The two
 * builders start from zeroed arrays, so whatever they do not fill is sent as zero.
 */
#include "login/ZoneLoginMessages.h"

#include "app/LittleEndian.h"
#include "data/ChargedEffectTable.h"
#include "data/DataFileCheckList.h"

#include <algorithm>
#include <cstring>

namespace ZoneLogin {

LoginBody MakeLogin(std::uint16_t usKey, const std::uint8_t* pucName20,
                    const DataFileCheckList& kList) {
    LoginBody kBody{};
    LittleEndian::WriteU16(kBody.data(), usKey);
    if (pucName20) {
        std::memcpy(kBody.data() + kNameOffset, pucName20, kNameSize);
    }
    // Digest i always lands at 22 + 32 * i, so the last one, i = 48, fills bytes 1558 to 1589. A
    // table without a digest leaves its 32 bytes zero and does not move those after it.
    for (std::uint32_t i = 0; i < kDigestCount; ++i) {
        if (const char* pcDigest = kList.GetDigest(i)) {
            std::memcpy(kBody.data() + kDigestOffset + i * kDigestSize, pcDigest, kDigestSize);
        }
    }
    return kBody;
}

std::optional<Refusal> ReadRefusal(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    Refusal kRefusal;
    kRefusal.m_usCode = LittleEndian::ReadU16(payload.data());
    // The index is read only for code 327 and only if a third byte exists: bytes 47 01 05 (hex)
    // give code 327 and index 5, while 47 01 alone gives the code without an index.
    if (kRefusal.m_usCode == kDataFileRefused && payload.size() >= 3) {
        kRefusal.m_kFileIndex = payload[2];
    }
    return kRefusal;
}

namespace {

// The low word comes first. The high word is widened before the shift, because shifting a 32-bit
// value by 32 is undefined.
std::uint64_t ZoneLoginReadU64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(LittleEndian::ReadU32(p)) |
           static_cast<std::uint64_t>(LittleEndian::ReadU32(p + 4)) << 32;
}

} // namespace

std::optional<Coins> ReadCoins(std::span<const std::uint8_t> payload) {
    if (payload.size() < 16) {
        return std::nullopt;
    }
    return Coins{ZoneLoginReadU64(payload.data()), ZoneLoginReadU64(payload.data() + 8)};
}

std::optional<std::vector<ChargedEffectRecord>>
ReadChargedEffects(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    const std::size_t count = LittleEndian::ReadU16(payload.data());
    // Runs after the two-byte check, as the unsigned subtraction would wrap otherwise. Dividing
    // counts the whole records present: 30 bytes give 28 / 14 = 2, so a count of 2 passes and 3 is
    // refused. This also keeps the allocation below within what the payload can hold.
    if ((payload.size() - 2) / kChargedRecordSize < count) {
        return std::nullopt;
    }
    std::vector<ChargedEffectRecord> kRecords(count);
    for (std::size_t i = 0; i < count; ++i) {
        ChargedEffectRecord::Read(payload.data() + 2 + i * kChargedRecordSize, kChargedRecordSize,
                                  kRecords[i]);
    }
    return kRecords;
}

// Only the presence of the byte is checked; the upper limit is applied by
// SetPrivateStoreSlotCount.
std::optional<std::uint8_t> ReadStoreSlots(std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        return std::nullopt;
    }
    return payload[0];
}

std::optional<std::array<std::int32_t, 4>> ReadQuestReset(std::span<const std::uint8_t> payload) {
    if (payload.size() < kQuestResetSize) {
        return std::nullopt;
    }
    std::array<std::int32_t, 4> kTimes{};
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        kTimes[i] = LittleEndian::ReadI32(payload.data() + 4 * i);
    }
    return kTimes;
}

std::optional<SameZoneTarget> ReadSameZoneTarget(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSameZoneTargetSize) {
        return std::nullopt;
    }
    return SameZoneTarget{LittleEndian::ReadU16(bytes.data()), LittleEndian::ReadU32(bytes.data() + 2),
                          LittleEndian::ReadU32(bytes.data() + 6)};
}

std::optional<OtherZoneTarget> ReadOtherZoneTarget(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kOtherZoneTargetSize) {
        return std::nullopt;
    }
    OtherZoneTarget kTarget;
    kTarget.m_usMap = LittleEndian::ReadU16(bytes.data());
    kTarget.m_uiX = LittleEndian::ReadU32(bytes.data() + 2);
    kTarget.m_uiY = LittleEndian::ReadU32(bytes.data() + 6);
    const char* pcAddress = reinterpret_cast<const char*>(bytes.data() + 10);
    // The address field is bytes 10 to 25. The search ends at its 16th byte, so an address that
    // fills the field without a zero is taken whole and the port behind it is never read as text.
    kTarget.m_kAddress.assign(pcAddress, std::find(pcAddress, pcAddress + 16, '\0'));
    kTarget.m_usPort = LittleEndian::ReadU16(bytes.data() + 26);
    kTarget.m_usKey = LittleEndian::ReadU16(bytes.data() + 28);
    return kTarget;
}

std::array<std::uint8_t, kOtherZoneTargetSize> MakeOtherZoneTarget(const OtherZoneTarget& kTarget) {
    std::array<std::uint8_t, kOtherZoneTargetSize> kBytes{};
    LittleEndian::WriteU16(kBytes.data(), kTarget.m_usMap);
    LittleEndian::WriteU32(kBytes.data() + 2, kTarget.m_uiX);
    LittleEndian::WriteU32(kBytes.data() + 6, kTarget.m_uiY);
    // A shorter address is followed by zeros from the initialised array; a longer one is cut at 16
    // so that it cannot run into the port. ReadOtherZoneTarget accepts both forms.
    std::memcpy(kBytes.data() + 10, kTarget.m_kAddress.data(),
                std::min<std::size_t>(kTarget.m_kAddress.size(), 16));
    LittleEndian::WriteU16(kBytes.data() + 26, kTarget.m_usPort);
    LittleEndian::WriteU16(kBytes.data() + 28, kTarget.m_usKey);
    return kBytes;
}

} // namespace ZoneLogin

namespace ZoneLogin {

namespace {

void ZoneLoginAppendPrintable(std::string& kOut, std::string_view kText) {
    for (const char c : kText) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, compare
        // below 0x20 and turn into "?". As it is, they pass unchanged, while a line break becomes
        // "?" and cannot add a line to the text.
        const auto byte = static_cast<unsigned char>(c);
        kOut += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
}

} // namespace

std::string FormatUserInfo(std::string_view account, std::int32_t iCharId,
                           std::span<const std::uint8_t> name20, std::string_view className) {
    std::string kText = "UserAccount [ ";
    ZoneLoginAppendPrintable(kText, account);
    kText += " ]\nCharID [ " + std::to_string(iCharId) + " ]\nCharName [ ";
    // The length is limited first, because first() with more than the span holds is undefined. A
    // name using all 20 bytes has no zero, and kEnd is then the end of the span.
    const std::span<const std::uint8_t> kName = name20.first(std::min(name20.size(), kNameSize));
    const auto kEnd = std::find(kName.begin(), kName.end(), std::uint8_t{0});
    ZoneLoginAppendPrintable(
        kText, std::string_view(reinterpret_cast<const char*>(kName.data()),
                                static_cast<std::size_t>(kEnd - kName.begin())));
    kText += " ]\nCharClass [ ";
    ZoneLoginAppendPrintable(kText, className);
    kText += " ]\n";
    return kText;
}

} // namespace ZoneLogin
