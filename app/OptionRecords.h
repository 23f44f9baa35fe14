#pragma once
// The player's option records: display and graphics ("Option.mco"), sound volumes
// ("OptionSound.mco"), the game options the server keeps per character ("OptionGame.mco")
// and the key-mapping page's record ("KeyMapping.mco"). Each file is its record byte for
// byte: a 6-byte header, then the fields, packed and little-endian. Records are read
// and written field by field.
//
// Header: bytes 0-3 the format tag of the record kind, byte 4 the revision (0), byte 5
// free. Only bytes 0-4 tell whether a file belongs to a record; byte 5 is carried along.

#include <array>
#include <cstddef>
#include <cstdint>

struct OptionHeader {
    static constexpr std::size_t kSize = 6;
    // Bytes a file must share with the record to be taken.
    static constexpr std::size_t kComparedBytes = 5;

    std::uint8_t m_aucBytes[kSize] = {};

    // Sets the format tag and revision 0; byte 5 stays.
    void SetTag(const std::uint8_t (&tag)[4]);
    // Clears bytes 0-4.
    void Clear();
    // True when the first five bytes of `bytes` equal this header's.
    bool Matches(const std::uint8_t* bytes) const;
};

class SystemOptionRecord {
public:
    static constexpr std::size_t kSize = 61;
    static constexpr std::uint8_t kTag[4] = {0x05, 0x00, 0x03, 0x18};
    static constexpr float kCharacterNearDistance = 200.0f;
    static constexpr float kCharacterFarDistance = 500.0f;

    // A temporary record of the option pages: header bytes 0-4 cleared, defaults set.
    SystemOptionRecord();

    void SetDefaults();
    void ToBytes(std::uint8_t (&bytes)[kSize]) const;
    // Takes every field of a whole record (the header included).
    void FromBytes(const std::uint8_t (&bytes)[kSize]);

    OptionHeader m_kHeader;
    float m_fGamma;                  // 6
    float m_fGroundViewDistance;     // 10: the base distance; in use times the ground factor
    float m_fSecondViewDistance;     // 14
    float m_fCharacterNearDistance;  // 18: read by the actors
    float m_fCharacterFarDistance;   // 22: read by the actors
    float m_fObjectViewFactor;       // 26: 1 - (bar level - 5) / 10
    std::uint32_t m_uiShadowMode;    // 30: 0, 1 or 8
    std::uint8_t m_ucToonOutline;    // 34
    std::uint32_t m_uiReserved;      // 35
    std::uint32_t m_uiScreenWidth;   // 39
    std::uint32_t m_uiScreenHeight;  // 43
    std::uint8_t m_ucFullScreen;     // 47: 1 = full screen
    std::uint32_t m_uiMultisample;   // 48: 0 or 1
    std::uint8_t m_ucGlow;           // 52
    std::uint8_t m_ucGroundDetail;   // 53
    std::uint8_t m_ucCameraShake;    // 54
    std::uint8_t m_ucCharacterAuras; // 55
    std::uint8_t m_ucHideInterface;  // 56
    float m_fGroundViewFactor;       // 57: 0.6 to 1.0 for bar levels 0-4

    // The ground view distance in use.
    float GetGroundViewDistance() const { return m_fGroundViewDistance * m_fGroundViewFactor; }
};

class SoundOptionRecord {
public:
    static constexpr std::size_t kSize = 24;
    static constexpr std::uint8_t kTag[4] = {0x06, 0x00, 0x03, 0x14};
    static constexpr std::uint32_t kDefaultVolume = 50;
    static constexpr std::uint32_t kVolumeScale = 50; // a volume of 50 plays at full level

    // Header bytes 0-4 cleared; every volume at its default.
    SoundOptionRecord();

    void SetDefaults();
    void ToBytes(std::uint8_t (&bytes)[kSize]) const;
    void FromBytes(const std::uint8_t (&bytes)[kSize]);

    OptionHeader m_kHeader;
    std::uint8_t m_aucUnused[2];     // 6
    std::uint32_t m_uiMasterVolume;  // 8
    std::uint32_t m_uiMusicVolume;   // 12
    std::uint32_t m_uiEffectVolume;  // 16
    std::uint32_t m_uiAmbientVolume; // 20
};

class GameOptionRecord {
public:
    static constexpr std::size_t kSize = 55;
    static constexpr std::uint8_t kTag[4] = {0xD6, 0x07, 0x0B, 0x18};
    static constexpr std::size_t kChatFilterCount = 6;
    // Byte flags lie at record offsets 6-21 and 46-54.
    static constexpr std::size_t kFirstFlags = 6;
    static constexpr std::size_t kFirstFlagCount = 16;
    static constexpr std::size_t kChatFilterOffset = 22;
    static constexpr std::size_t kSecondFlags = 46;
    static constexpr std::size_t kSecondFlagCount = 9;

    // Header bytes 0-4 cleared, defaults set.
    GameOptionRecord();

    void SetDefaults();
    void ToBytes(std::uint8_t (&bytes)[kSize]) const;
    void FromBytes(const std::uint8_t (&bytes)[kSize]);

    // The flag byte at a record offset (6-21 or 46-54); null for any other offset.
    std::uint8_t* FlagAt(std::size_t offset);
    const std::uint8_t* FlagAt(std::size_t offset) const;

    OptionHeader m_kHeader;
    std::uint8_t m_aucFlags[kFirstFlagCount];             // 6-21
    std::uint32_t m_auiChatFilterMasks[kChatFilterCount]; // 22-45: tabs 0-4, system window
    std::uint8_t m_aucMoreFlags[kSecondFlagCount];        // 46-54
};

class KeyMappingRecord {
public:
    static constexpr std::size_t kSize = 244;
    static constexpr std::uint8_t kTag[4] = {0xDD, 0x07, 0x07, 0x14};
    static constexpr std::uint32_t kSlotCount = 117;

    // Header bytes 0-4 cleared, the slot count set and every slot cleared.
    KeyMappingRecord();

    // Sets the slot count and clears every slot.
    void Reset();
    void ToBytes(std::uint8_t (&bytes)[kSize]) const;
    void FromBytes(const std::uint8_t (&bytes)[kSize]);

    OptionHeader m_kHeader;
    std::uint32_t m_uiSlotCount;                      // 6
    std::array<std::uint16_t, kSlotCount> m_ausSlots; // 10
};
