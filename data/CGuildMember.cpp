/*
 * Applies guild server messages to the 400-slot member table by handing each to a GuildMemberTable
 * operation. What a handler adds is the field's offset in the 110-byte record and, for plain
 * values, its width in bytes. The base's answer is returned unchanged, so callers learn from it
 * whether the table changed.
 */
#include "data/CGuildMember.h"

int CGuildMember::SetRange(const std::uint8_t* message, std::size_t size) {
    return CopyRange(message, size);
}

int CGuildMember::Add(const std::uint8_t* message, std::size_t size) {
    return AppendAt(message, size, 0);
}

int CGuildMember::Remove(const std::uint8_t* message, std::size_t size) {
    return RemoveNamedAt(message, size, 0);
}

int CGuildMember::RemoveByName(const std::uint8_t* message, std::size_t size) {
    return RemoveNamedAt(message, size, 0);
}

int CGuildMember::SetGrade(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kGradeOffset);
}

// The width must match the record layout: 4 bytes from 21 end just before value B at 25.
int CGuildMember::SetValueA(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 4, kValueAOffset);
}

int CGuildMember::SetValueB(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 2, kValueBOffset);
}

int CGuildMember::SetText(const std::uint8_t* message, std::size_t size) {
    return StoreText(message, size, kTextFieldOffset);
}

int CGuildMember::SetLoggedIn(const std::uint8_t* message, std::size_t size) {
    return MarkLoggedIn(message, size, kStateOffset);
}

int CGuildMember::SetLoggedOut(const std::uint8_t* message, std::size_t size) {
    return MarkLoggedOut(message, size, kStateOffset);
}

int CGuildMember::SetByteE(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteEOffset);
}

int CGuildMember::SetByteD(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteDOffset);
}

// Stores F, G and H together as 12 bytes, 98 to 109, which exactly reaches the end of the 110-byte
// record.
int CGuildMember::SetValuesFGH(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 12, kValuesFOffset);
}

int CGuildMember::SetByteC(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteCOffset);
}

// Same append as Add, but the record starts at kValueOffset instead of at the front of the
// message.
int CGuildMember::AddFromMessage(const std::uint8_t* message, std::size_t size) {
    return AppendAt(message, size, kValueOffset);
}
