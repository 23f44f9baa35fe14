#pragma once
// The member table of the player's guild: up to 400 member records of 110 bytes as the
// guild messages carry them.
//
// Member record: 0 name (20, the key), 20 grade (0 guild master; higher is lower),
// 21 u32 value A, 25 u16 value B, 27 member text (64, zero-terminated), 91 u32 packed
// state (bit 0 online; the last logout's date and hour as in data/LoginStamp.h),
// 95 byte C (job class id), 96 byte D (level), 97 byte E, 98 three u32 values F, G, H.
//
// Every operation takes the body of one server message; those that name a member read the
// name from the body's first 20 bytes and the value from byte 20 (a text from byte 22).
// They answer 1 when they changed the table and 0 when refused.

#include "data/GuildMemberTable.h"

class CGuildMember : public GuildMemberTable<110, 400> {
public:
    static constexpr std::size_t kGradeOffset = 20;
    static constexpr std::size_t kValueAOffset = 21;
    static constexpr std::size_t kValueBOffset = 25;
    static constexpr std::size_t kTextFieldOffset = 27;
    static constexpr std::size_t kStateOffset = 91;
    static constexpr std::size_t kByteCOffset = 95;
    static constexpr std::size_t kByteDOffset = 96;
    static constexpr std::size_t kByteEOffset = 97;
    static constexpr std::size_t kValuesFOffset = 98;

    virtual ~CGuildMember() = default;

    // List message: records start..start+count-1 (refused past 400).
    virtual int SetRange(const std::uint8_t* message, std::size_t size);
    // Appends the record at the start of the message; 0 when the table is full.
    virtual int Add(const std::uint8_t* message, std::size_t size);
    // Remove the member named at the start of the message.
    virtual int Remove(const std::uint8_t* message, std::size_t size);
    virtual int RemoveByName(const std::uint8_t* message, std::size_t size);
    virtual int SetGrade(const std::uint8_t* message, std::size_t size);
    virtual int SetValueA(const std::uint8_t* message, std::size_t size);
    virtual int SetValueB(const std::uint8_t* message, std::size_t size);
    virtual int SetText(const std::uint8_t* message, std::size_t size);
    virtual int SetLoggedIn(const std::uint8_t* message, std::size_t size);
    virtual int SetLoggedOut(const std::uint8_t* message, std::size_t size);
    virtual int SetByteE(const std::uint8_t* message, std::size_t size);
    virtual int SetByteD(const std::uint8_t* message, std::size_t size);
    virtual int SetValuesFGH(const std::uint8_t* message, std::size_t size);
    virtual int SetByteC(const std::uint8_t* message, std::size_t size);
    // Appends the record embedded at byte 20 of the message.
    virtual int AddFromMessage(const std::uint8_t* message, std::size_t size);

    // Field readers of a record of this table.
    static std::uint8_t GetGrade(const std::uint8_t* record) { return record[kGradeOffset]; }
    static std::uint32_t GetState(const std::uint8_t* record) {
        return GetU32(record + kStateOffset);
    }
};
