/*
 * Turns guild academy messages into changes of the member table by forwarding each one to a
 * GuildMemberTable operation with the field's offset in the 109-byte record. The handlers check
 * nothing themselves and pass the table's answer straight back, so size checks and member lookup
 * rest with the base. Only CountOnline reads the records directly.
 */
#include "data/CGuildAcademyMember.h"

int CGuildAcademyMember::SetRange(const std::uint8_t* message, std::size_t size) {
    return CopyRange(message, size);
}

int CGuildAcademyMember::Add(const std::uint8_t* message, std::size_t size) {
    return AppendAt(message, size, 0);
}

int CGuildAcademyMember::Remove(const std::uint8_t* message, std::size_t size) {
    return RemoveNamedAt(message, size, 0);
}

int CGuildAcademyMember::RemoveByName(const std::uint8_t* message, std::size_t size) {
    return RemoveNamedAt(message, size, 0);
}

int CGuildAcademyMember::SetText(const std::uint8_t* message, std::size_t size) {
    return StoreText(message, size, kTextFieldOffset);
}

int CGuildAcademyMember::SetLoggedIn(const std::uint8_t* message, std::size_t size) {
    return MarkLoggedIn(message, size, kStateOffset);
}

int CGuildAcademyMember::SetLoggedOut(const std::uint8_t* message, std::size_t size) {
    return MarkLoggedOut(message, size, kStateOffset);
}

int CGuildAcademyMember::SetByteE(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteEOffset);
}

int CGuildAcademyMember::SetByteD(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteDOffset);
}

int CGuildAcademyMember::SetValuesFGH(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 12, kValuesFOffset);
}

int CGuildAcademyMember::SetByteC(const std::uint8_t* message, std::size_t size) {
    return StoreValue(message, size, 1, kByteCOffset);
}

// Differs from Remove only in where the name is read: kValueOffset instead of 0.
int CGuildAcademyMember::RemoveFromMessage(const std::uint8_t* message, std::size_t size) {
    return RemoveNamedAt(message, size, kValueOffset);
}

std::uint16_t CGuildAcademyMember::CountOnline() const {
    std::uint16_t online = 0;
    // Stops at m_usCount, so table slots past the last member are not counted.
    for (std::uint16_t i = 0; i < m_usCount; ++i) {
        if (GetU32(m_akRecords[i].data() + kStateOffset) & kLoginStampMark) {
            ++online;
        }
    }
    return online;
}
