/*
 * Fills the option records with defaults and converts them between fields and the packed bytes of
 * their files. A constructor clears the compared header bytes and sets defaults; the format tag
 * goes in separately through SetTag, so a freshly built record does not yet match a file of its
 * kind. SetDefaults and Reset leave the header alone, which lets a tagged record be reset and
 * still match. ToBytes and FromBytes mirror each other offset by offset, so a layout change must
 * be made in both and in kSize.
 */
#include "app/OptionRecords.h"

#include "app/LittleEndian.h"

#include <algorithm>
#include <cstring>

using namespace LittleEndian;

// The parameter is a reference to an array, so sizeof(tag) is 4; with a plain pointer it would be
// the size of the pointer.
void OptionHeader::SetTag(const std::uint8_t (&tag)[4]) {
    std::memcpy(m_aucBytes, tag, sizeof(tag));
    // The revision is among the five compared bytes, so a file with another revision counts as
    // foreign even when its tag is right.
    m_aucBytes[4] = 0;
}

void OptionHeader::Clear() {
    // Stops before byte 5, which keeps whatever a load put there.
    std::fill(m_aucBytes, m_aucBytes + kComparedBytes, 0);
}

// Reads five bytes without a length, so the caller must have checked the size first, as
// ParseOptionRecord does.
bool OptionHeader::Matches(const std::uint8_t* bytes) const {
    return std::memcmp(m_aucBytes, bytes, kComparedBytes) == 0;
}

// --- SystemOptionRecord ---

SystemOptionRecord::SystemOptionRecord() {
    m_kHeader.Clear();
    m_fGroundViewDistance = 5000.0f;
    SetDefaults();
}

void SystemOptionRecord::SetDefaults() {
    m_fGamma = 1.0f;
    // The distance in use is this times the ground factor: 5000 x 1.0 = 5000 by default, 5000 x
    // 0.6 = 3000 at the lowest factor.
    m_fGroundViewDistance = 5000.0f;
    m_fSecondViewDistance = 5000.0f;
    m_fCharacterNearDistance = kCharacterNearDistance;
    m_fCharacterFarDistance = kCharacterFarDistance;
    m_fObjectViewFactor = 1.0f;
    m_uiShadowMode = 0;
    m_ucToonOutline = 1;
    m_uiReserved = 0;
    m_uiScreenWidth = 1024;
    m_uiScreenHeight = 768;
    m_ucFullScreen = 1;
    m_uiMultisample = 0;
    m_ucGlow = 0;
    m_ucGroundDetail = 0;
    m_ucCameraShake = 1;
    m_ucCharacterAuras = 1;
    m_ucHideInterface = 1;
    m_fGroundViewFactor = 1.0f;
}

// Copying the object as a whole would not give this layout, because the compiler pads between
// members. Here the fields follow each other without gaps, and the last one ends at 57 + 4 = 61,
// which is kSize.
void SystemOptionRecord::ToBytes(std::uint8_t (&bytes)[kSize]) const {
    std::memcpy(bytes, m_kHeader.m_aucBytes, OptionHeader::kSize);
    WriteF32(bytes + 6, m_fGamma);
    WriteF32(bytes + 10, m_fGroundViewDistance);
    WriteF32(bytes + 14, m_fSecondViewDistance);
    WriteF32(bytes + 18, m_fCharacterNearDistance);
    WriteF32(bytes + 22, m_fCharacterFarDistance);
    WriteF32(bytes + 26, m_fObjectViewFactor);
    WriteU32(bytes + 30, m_uiShadowMode);
    bytes[34] = m_ucToonOutline;
    // A four-byte value at an odd offset: it must go through the byte-wise helpers and not through
    // a cast pointer, as the address is not aligned.
    WriteU32(bytes + 35, m_uiReserved);
    WriteU32(bytes + 39, m_uiScreenWidth);
    WriteU32(bytes + 43, m_uiScreenHeight);
    bytes[47] = m_ucFullScreen;
    WriteU32(bytes + 48, m_uiMultisample);
    bytes[52] = m_ucGlow;
    bytes[53] = m_ucGroundDetail;
    bytes[54] = m_ucCameraShake;
    bytes[55] = m_ucCharacterAuras;
    bytes[56] = m_ucHideInterface;
    WriteF32(bytes + 57, m_fGroundViewFactor);
}

// Values are stored as read, without range checks. The header comes along whole, so byte 5 of a
// loaded file is written back unchanged by the next save.
void SystemOptionRecord::FromBytes(const std::uint8_t (&bytes)[kSize]) {
    std::memcpy(m_kHeader.m_aucBytes, bytes, OptionHeader::kSize);
    m_fGamma = ReadF32(bytes + 6);
    m_fGroundViewDistance = ReadF32(bytes + 10);
    m_fSecondViewDistance = ReadF32(bytes + 14);
    m_fCharacterNearDistance = ReadF32(bytes + 18);
    m_fCharacterFarDistance = ReadF32(bytes + 22);
    m_fObjectViewFactor = ReadF32(bytes + 26);
    m_uiShadowMode = ReadU32(bytes + 30);
    m_ucToonOutline = bytes[34];
    m_uiReserved = ReadU32(bytes + 35);
    m_uiScreenWidth = ReadU32(bytes + 39);
    m_uiScreenHeight = ReadU32(bytes + 43);
    m_ucFullScreen = bytes[47];
    m_uiMultisample = ReadU32(bytes + 48);
    m_ucGlow = bytes[52];
    m_ucGroundDetail = bytes[53];
    m_ucCameraShake = bytes[54];
    m_ucCharacterAuras = bytes[55];
    m_ucHideInterface = bytes[56];
    m_fGroundViewFactor = ReadF32(bytes + 57);
}

// --- SoundOptionRecord ---

SoundOptionRecord::SoundOptionRecord() : m_aucUnused{} {
    m_kHeader.Clear();
    SetDefaults();
}

void SoundOptionRecord::SetDefaults() {
    m_uiMasterVolume = kDefaultVolume;
    m_uiMusicVolume = kDefaultVolume;
    m_uiEffectVolume = kDefaultVolume;
    m_uiAmbientVolume = kDefaultVolume;
}

void SoundOptionRecord::ToBytes(std::uint8_t (&bytes)[kSize]) const {
    std::memcpy(bytes, m_kHeader.m_aucBytes, OptionHeader::kSize);
    // These two bytes are carried through load and save, so a file that holds something here keeps
    // it.
    bytes[6] = m_aucUnused[0];
    bytes[7] = m_aucUnused[1];
    WriteU32(bytes + 8, m_uiMasterVolume);
    WriteU32(bytes + 12, m_uiMusicVolume);
    WriteU32(bytes + 16, m_uiEffectVolume);
    WriteU32(bytes + 20, m_uiAmbientVolume);
}

// The volumes start at 8, after the 6-byte header and the two carried bytes; the last ends at 20 +
// 4 = 24, which is kSize.
void SoundOptionRecord::FromBytes(const std::uint8_t (&bytes)[kSize]) {
    std::memcpy(m_kHeader.m_aucBytes, bytes, OptionHeader::kSize);
    m_aucUnused[0] = bytes[6];
    m_aucUnused[1] = bytes[7];
    m_uiMasterVolume = ReadU32(bytes + 8);
    m_uiMusicVolume = ReadU32(bytes + 12);
    m_uiEffectVolume = ReadU32(bytes + 16);
    m_uiAmbientVolume = ReadU32(bytes + 20);
}

// --- GameOptionRecord ---

GameOptionRecord::GameOptionRecord() {
    m_kHeader.Clear();
    SetDefaults();
}

// An index in the flag tables is the record offset less the start of its block: kFlags[4] is
// offset 10, kMoreFlags[3] is offset 49.
void GameOptionRecord::SetDefaults() {
    // Offsets 6-21.
    static constexpr std::uint8_t kFlags[kFirstFlagCount] = {1, 1, 1, 1, 0, 1, 0, 1,
                                                             1, 0, 0, 0, 0, 0, 0, 0};
    // Offsets 46-54.
    static constexpr std::uint8_t kMoreFlags[kSecondFlagCount] = {1, 1, 1, 0, 0, 0, 1, 1, 1};
    // The first mask has every bit set except those of the last one (0xFFFFFFFF - 0x104 =
    // 0xFFFFFEFB), so by default tab 0 and the system window share no bit.
    static constexpr std::uint32_t kMasks[kChatFilterCount] = {0xFFFFFEFB, 0x8,    0x2010,
                                                               0x20,       0x1000, 0x104};
    std::copy(std::begin(kFlags), std::end(kFlags), m_aucFlags);
    std::copy(std::begin(kMoreFlags), std::end(kMoreFlags), m_aucMoreFlags);
    std::copy(std::begin(kMasks), std::end(kMasks), m_auiChatFilterMasks);
}

// Runs the const overload and casts the result back, so the offset rules stand in one place. The
// cast is legal because this object is not const here.
std::uint8_t* GameOptionRecord::FlagAt(std::size_t offset) {
    return const_cast<std::uint8_t*>(static_cast<const GameOptionRecord*>(this)->FlagAt(offset));
}

// The two blocks are checked apart because the chat filter masks lie between them. Offset 21 gives
// m_aucFlags[15] and 46 gives m_aucMoreFlags[0], while 22 to 45 and anything from 55 up give null,
// which the caller must check for.
const std::uint8_t* GameOptionRecord::FlagAt(std::size_t offset) const {
    if (offset >= kFirstFlags && offset < kFirstFlags + kFirstFlagCount) {
        return &m_aucFlags[offset - kFirstFlags];
    }
    if (offset >= kSecondFlags && offset < kSecondFlags + kSecondFlagCount) {
        return &m_aucMoreFlags[offset - kSecondFlags];
    }
    return nullptr;
}

void GameOptionRecord::ToBytes(std::uint8_t (&bytes)[kSize]) const {
    std::memcpy(bytes, m_kHeader.m_aucBytes, OptionHeader::kSize);
    std::copy(std::begin(m_aucFlags), std::end(m_aucFlags), bytes + kFirstFlags);
    // Mask i lies at 22 + 4 x i, so the sixth fills 42 to 45 and the second flag block follows
    // directly at 46.
    for (std::size_t i = 0; i < kChatFilterCount; ++i) {
        WriteU32(bytes + kChatFilterOffset + 4 * i, m_auiChatFilterMasks[i]);
    }
    std::copy(std::begin(m_aucMoreFlags), std::end(m_aucMoreFlags), bytes + kSecondFlags);
}

void GameOptionRecord::FromBytes(const std::uint8_t (&bytes)[kSize]) {
    std::memcpy(m_kHeader.m_aucBytes, bytes, OptionHeader::kSize);
    std::copy(bytes + kFirstFlags, bytes + kFirstFlags + kFirstFlagCount, m_aucFlags);
    for (std::size_t i = 0; i < kChatFilterCount; ++i) {
        m_auiChatFilterMasks[i] = ReadU32(bytes + kChatFilterOffset + 4 * i);
    }
    std::copy(bytes + kSecondFlags, bytes + kSecondFlags + kSecondFlagCount, m_aucMoreFlags);
}

// --- KeyMappingRecord ---

KeyMappingRecord::KeyMappingRecord() {
    m_kHeader.Clear();
    Reset();
}

void KeyMappingRecord::Reset() {
    m_uiSlotCount = kSlotCount;
    m_ausSlots.fill(0);
}

// Slot i lies at 10 + 2 x i; the last, slot 116, fills bytes 242 and 243 and so ends the 244-byte
// record.
void KeyMappingRecord::ToBytes(std::uint8_t (&bytes)[kSize]) const {
    std::memcpy(bytes, m_kHeader.m_aucBytes, OptionHeader::kSize);
    WriteU32(bytes + 6, m_uiSlotCount);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        WriteU16(bytes + 10 + 2 * i, m_ausSlots[i]);
    }
}

void KeyMappingRecord::FromBytes(const std::uint8_t (&bytes)[kSize]) {
    std::memcpy(m_kHeader.m_aucBytes, bytes, OptionHeader::kSize);
    // The stored count is kept as read but does not steer the loop below, which copies kSlotCount
    // slots whatever the file says and so stays inside the array.
    m_uiSlotCount = ReadU32(bytes + 6);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        m_ausSlots[i] = ReadU16(bytes + 10 + 2 * i);
    }
}
