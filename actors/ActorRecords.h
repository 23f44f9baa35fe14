#pragma once
// The server's records of the actors in view, as the character manager receives them:
// the player record (235 bytes), the mob record (149 bytes), the object-mob record
// (48 bytes, gates and doors), the mover record (139 bytes) and the pet record (63
// bytes). Each is decoded from message bytes only when all its bytes are there, and read
// field by field little-endian.
//
// Player record: 0 u16 handle, 2 name[20], 22 u32 x, 26 u32 y, 30 u8 direction, 31 u8
// state, 32 u8 class, 33 appearance[4] (class in bits 2-6 of the first byte, gender in
// bit 7), 37 equipment block[43] (states 4/5: u16 mode model id at 37, mode-5 flag at 49,
// 7 x i32 mode-5 data at 50, mode-5 byte at 78), 80 u16 ride value, 82 u16 metamorphosis
// mob id, 84 u8 emote row, 85 u16 emote ms, 87 title kind, 88 title level, 89 u16 title
// mob, 91 abnormal-state bits[99], 190 u32 guild id, 194 u8 mode byte, 195 guild kind,
// 196 flag, 198 action name[32], 230 u16 vehicle handle, 232 u8 seat, 233 u8 team.
//
// Mob record: 0 u16 handle, 2 u8 state, 3 u16 mob id, 5 u32 x, 9 u32 y, 13 u8 direction,
// 14 u8 kind of the next field (0 abnormal-state bits, 1 map name), 15 [99], 114 action
// name[32], 146 u8 idle variant, 147 u8 team, 148 u8 play-at-once flag.
//
// Mover record: 0 u16 handle, 2 u32 mover id, 6 u32 HP, 10 u32 x, 14 u32 y, 18 u8
// direction, 118 u8 grade. Pet record: 0 u16 handle, 2 u32 pet id, 6 u32 x, 10 u32 y, 14
// u8 direction, 15 name[16].
//
// Object-mob record: 0 u16 handle, 2 u16 mob id, 4 u32 x, 8 u32 y, 12 u8 direction, 13 u8
// open state, 14 name[32], 46 u16 scale in thousandths.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace actor_records {

// A fixed-size record held by value.
template <std::size_t Size> class FixedRecord {
public:
    static constexpr std::size_t kSize = Size;

    // False (the record unchanged) when fewer than kSize bytes are given.
    bool Decode(const std::uint8_t* bytes, std::size_t size);

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    std::uint8_t U8(std::size_t offset) const { return m_aucBytes[offset]; }
    std::uint16_t U16(std::size_t offset) const;
    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    // A text field up to its first zero byte, never past the field.
    std::string_view Text(std::size_t offset, std::size_t fieldSize) const;

    // For writers and tests.
    std::uint8_t* MutableBytes() { return m_aucBytes.data(); }

private:
    std::array<std::uint8_t, Size> m_aucBytes{};
};

} // namespace actor_records

class PlayerRecord : public actor_records::FixedRecord<235> {
public:
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kEquipmentOffset = 37;
    static constexpr std::size_t kAppearanceOffset = 33;
    static constexpr int kModeDataCount = 7;

    std::uint16_t GetHandle() const { return U16(0); }
    std::string_view GetName() const { return Text(2, kNameSize); }
    std::uint32_t GetX() const { return U32(22); }
    std::uint32_t GetY() const { return U32(26); }
    std::uint8_t GetDirection() const { return U8(30); }
    std::uint8_t GetState() const { return U8(31); }
    std::uint8_t GetClassByte() const { return U8(32); }
    const std::uint8_t* GetAppearance() const { return Bytes() + kAppearanceOffset; }
    // The class bits (2-6) of the first appearance byte.
    std::uint8_t GetAppearanceClass() const { return static_cast<std::uint8_t>(U8(33) >> 2 & 0x1F); }
    const std::uint8_t* GetEquipment() const { return Bytes() + kEquipmentOffset; }
    std::uint16_t GetModeModelId() const { return U16(37); }
    std::uint8_t GetMode5Flag() const { return U8(49); }
    std::int32_t GetModeData(int i) const { return I32(50 + 4 * static_cast<std::size_t>(i)); }
    std::uint8_t GetMode5Byte() const { return U8(78); }
    std::uint16_t GetRideValue() const { return U16(80); }
    std::uint16_t GetMetamorphMobId() const { return U16(82); }
    std::uint8_t GetActionViewId() const { return U8(84); }
    std::uint16_t GetActionElapsedMs() const { return U16(85); }
    std::uint8_t GetTitleKind() const { return U8(87); }
    std::uint8_t GetTitleLevel() const { return U8(88); }
    std::uint16_t GetTitleMobId() const { return U16(89); }
    const std::uint8_t* GetAbStateBits() const { return Bytes() + 91; }
    std::uint32_t GetGuildId() const { return U32(190); }
    std::uint8_t GetModeByte() const { return U8(194); }
    std::uint8_t GetGuildKind() const { return U8(195); }
    std::uint8_t GetRecordFlag() const { return U8(196); }
    std::string_view GetActionName() const { return Text(198, 32); }
    std::uint16_t GetVehicleHandle() const { return U16(230); }
    std::uint8_t GetSeat() const { return U8(232); }
    std::uint8_t GetTeam() const { return U8(233); }
};

class MobRecord : public actor_records::FixedRecord<149> {
public:
    std::uint16_t GetHandle() const { return U16(0); }
    std::uint8_t GetState() const { return U8(2); }
    std::uint16_t GetMobId() const { return U16(3); }
    std::uint32_t GetX() const { return U32(5); }
    std::uint32_t GetY() const { return U32(9); }
    std::uint8_t GetDirection() const { return U8(13); }
    std::uint8_t GetExtraKind() const { return U8(14); }
    // Kind 1: the 12-character map name; empty for other kinds.
    std::string_view GetMapName() const { return GetExtraKind() == 1 ? Text(15, 12) : std::string_view(); }
    // Kind 0: the abnormal-state bit set; null for other kinds.
    const std::uint8_t* GetAbStateBits() const {
        return GetExtraKind() == 0 ? Bytes() + 15 : nullptr;
    }
    std::string_view GetActionName() const { return Text(114, 32); }
    std::uint8_t GetIdleVariant() const { return U8(146); }
    std::uint8_t GetTeam() const { return U8(147); }
    bool PlaysAtOnce() const { return U8(148) != 0; }
};

class ObjectMobRecord : public actor_records::FixedRecord<48> {
public:
    std::uint16_t GetHandle() const { return U16(0); }
    std::uint16_t GetMobId() const { return U16(2); }
    std::uint32_t GetX() const { return U32(4); }
    std::uint32_t GetY() const { return U32(8); }
    std::uint8_t GetDirection() const { return U8(12); }
    std::uint8_t GetOpenState() const { return U8(13); }
    std::string_view GetName() const { return Text(14, 32); }
    std::uint16_t GetScale() const { return U16(46); }
};

class MoverRecord : public actor_records::FixedRecord<139> {
public:
    std::uint16_t GetHandle() const { return U16(0); }
    std::uint32_t GetMoverId() const { return U32(2); }
    std::uint32_t GetHP() const { return U32(6); }
    std::uint32_t GetX() const { return U32(10); }
    std::uint32_t GetY() const { return U32(14); }
    std::uint8_t GetDirection() const { return U8(18); }
    std::uint8_t GetGrade() const { return U8(118); }
};

class PetRecord : public actor_records::FixedRecord<63> {
public:
    std::uint16_t GetHandle() const { return U16(0); }
    std::uint32_t GetPetId() const { return U32(2); }
    std::uint32_t GetX() const { return U32(6); }
    std::uint32_t GetY() const { return U32(10); }
    std::uint8_t GetDirection() const { return U8(14); }
    std::string_view GetName() const { return Text(15, 16); }
};

// The number of abnormal states an abnormal-state bit set holds.
constexpr std::uint32_t kAbStateBitCount = 792;

// A state bit of an abnormal-state bit set (99 bytes, 792 states, least significant bit
// first); false past the set.
bool IsAbStateBitSet(const std::uint8_t* bits, std::uint32_t state);
