#pragma once
// The per-character interface record ("FPLIST.qvl"): where the character's buff windows
// stand, the friend and target window switches and the full map's scale. The file is a
// plain sequence of 110-byte records, at most 100, one per character, found by name; the
// record in memory belongs to the character in play.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr const char* kFriendPartyListFile = "FPLIST.qvl";

struct FriendPartyRecord {
    static constexpr std::size_t kSize = 110;
    static constexpr std::size_t kNameSize = 64;
    static constexpr std::size_t kMaxRecords = 100;

    struct BuffWindow {
        float m_fX; // fraction of the screen width
        float m_fY; // fraction of the screen height
        std::uint16_t m_usWidth;
        std::uint16_t m_usHeight;
    };

    // The defaults for the named character (a name of 64 bytes or more is cut to 63).
    void SetDefaults(std::string_view characterName);
    // The name field as text (up to its first zero, at most 64 bytes).
    std::string_view GetName() const;

    void ToBytes(std::uint8_t (&bytes)[kSize]) const;
    void FromBytes(const std::uint8_t* bytes); // kSize bytes

    char m_acName[kNameSize];      // 0
    std::uint8_t m_ucFriendWindow; // 64
    BuffWindow m_kFirstBuff;       // 65
    BuffWindow m_kSecondBuff;      // 77
    float m_fFullMapScale;         // 89
    std::uint8_t m_aucReserved[4]; // 93
    BuffWindow m_kThirdBuff;       // 97
    std::uint8_t m_ucTargetWindow; // 109
};

// The record of the character in play.
FriendPartyRecord& GetFriendPartyRecord();

// Reads the character's record from the player's file. The file is valid when its size
// is a multiple of 110 and it holds at most 100 records. True when the file is valid
// (the record is the character's, or the defaults when the file has none); false, with
// the defaults, when the file is missing or invalid.
bool LoadFriendPartyList(std::string_view characterName);

// Writes the record of the character in play into the player's file: in place of the
// character's record, else appended. A file that already holds 100 other characters is
// replaced by one holding only this record (true); a missing or invalid file likewise
// (false). The file is rewritten whole through a temporary file.
bool SaveFriendPartyList();

// Replaces the file with one holding only the record of the character in play.
bool WriteFriendPartyListFile();

// Whether bytes make a valid list file.
bool IsValidFriendPartyList(const std::vector<std::uint8_t>& bytes);
// The index of the named character's record in list bytes, or -1.
int FindFriendPartyRecord(const std::vector<std::uint8_t>& bytes, std::string_view characterName);
