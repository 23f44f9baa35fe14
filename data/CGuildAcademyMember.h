#pragma once
// The member table of a guild academy: up to 50 member records of 109 bytes as the
// academy messages carry them.
//
// Member record: 0 name (20, the key), 20 grade, 21 member text (64, zero-terminated),
// 85 u32 packed state (as the guild member's), 89 byte C (class), 90 byte D (level),
// 91 byte E, 92 three u32 values F, G, H, 104 u32 value I (a date word), 108 byte J.
//
// Messages name the member in their first 20 bytes and carry the value from byte 20
// (a text from byte 22); the operations answer 1 when they changed the table, else 0.

#include "data/GuildMemberTable.h"

class CGuildAcademyMember : public GuildMemberTable<109, 50> {
public:
    static constexpr std::size_t kGradeOffset = 20;
    static constexpr std::size_t kTextFieldOffset = 21;
    static constexpr std::size_t kStateOffset = 85;
    static constexpr std::size_t kByteCOffset = 89;
    static constexpr std::size_t kByteDOffset = 90;
    static constexpr std::size_t kByteEOffset = 91;
    static constexpr std::size_t kValuesFOffset = 92;
    static constexpr std::size_t kValueIOffset = 104;
    static constexpr std::size_t kByteJOffset = 108;

    virtual ~CGuildAcademyMember() = default;

    // List message: records start..start+count-1 (refused past 50).
    virtual int SetRange(const std::uint8_t* message, std::size_t size);
    // Appends the record at the start of the message; 0 at 50 members.
    virtual int Add(const std::uint8_t* message, std::size_t size);
    virtual int Remove(const std::uint8_t* message, std::size_t size);
    virtual int RemoveByName(const std::uint8_t* message, std::size_t size);
    virtual int SetText(const std::uint8_t* message, std::size_t size);
    virtual int SetLoggedIn(const std::uint8_t* message, std::size_t size);
    virtual int SetLoggedOut(const std::uint8_t* message, std::size_t size);
    virtual int SetByteE(const std::uint8_t* message, std::size_t size);
    virtual int SetByteD(const std::uint8_t* message, std::size_t size);
    virtual int SetValuesFGH(const std::uint8_t* message, std::size_t size);
    virtual int SetByteC(const std::uint8_t* message, std::size_t size);
    // Removes the member whose name stands at byte 20 of the message.
    virtual int RemoveFromMessage(const std::uint8_t* message, std::size_t size);

    // The number of records with the online bit set.
    std::uint16_t CountOnline() const;
};
