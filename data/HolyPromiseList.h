#pragma once
// The holy-promise windows' list: the player's holy-promise partner and up to twenty
// members, each a 26-byte record as the server sends it, found by its 20-byte name.
//
// Member record (also the partner's form): 0 name (20 bytes), 20 u32 login stamp
// (data/LoginStamp.h; bit 0 set while the member is online), 24 status byte (set by
// SetStatus), 25 a second byte as received. The partner is the upper member of the
// relation; a partner without a name is no one, and no name finds it.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>

class HolyPromiseRecord {
public:
    static constexpr std::size_t kSize = 26;
    static constexpr std::size_t kStampOffset = 20;
    static constexpr std::size_t kStatusOffset = 24;

    HolyPromiseRecord() { m_aucBytes.fill(0); }
    static HolyPromiseRecord FromBytes(const std::uint8_t* bytes);

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    CharName GetName() const { return CharNameAt(m_aucBytes.data()); }
    bool HasName(const CharName& name) const { return IsSameName(m_aucBytes.data(), name); }
    void SetName(const CharName& name);
    std::uint32_t GetLoginStamp() const;
    void SetLoginStamp(std::uint32_t stamp);
    std::uint8_t GetStatus() const { return m_aucBytes[kStatusOffset]; }
    void SetStatus(std::uint8_t status) { m_aucBytes[kStatusOffset] = status; }
    std::uint8_t GetSecondStatus() const { return m_aucBytes[kStatusOffset + 1]; }

private:
    std::array<std::uint8_t, kSize> m_aucBytes;
};

class HolyPromiseList {
public:
    static constexpr std::uint32_t kCapacity = 20;
    static constexpr std::int32_t kPartnerIndex = -1;

    // As Reset.
    HolyPromiseList();

    // Clears the partner's name, stamps the partner (see ResetPartner) and empties the
    // member list.
    void Reset();
    void SetPartner(const HolyPromiseRecord& record) { m_kPartner = record; }
    const HolyPromiseRecord& GetPartner() const { return m_kPartner; }
    // The partner is gone (see ResetPartner); the members stay.
    void ClearPartner() { ResetPartner(); }
    // Whether the name is the partner's (never for an empty name).
    bool IsPartner(const CharName& name) const { return name[0] != 0 && m_kPartner.HasName(name); }
    // The member list emptied; the partner stays.
    void ClearMembers() { m_uiCount = 0; }
    // Overwrites the member with the same name (2) or appends (1); 0 with twenty members
    // and a new name.
    int AddOrUpdateMember(const HolyPromiseRecord& record);
    // The partner's name: replaces the partner (1); otherwise AddOrUpdateMember (1 when it
    // succeeded, else 0).
    int Update(const HolyPromiseRecord& record);
    // The partner's name: resets the partner (1); otherwise removes the member, the later
    // ones moving up (1), or 0 when none has the name.
    int Remove(const CharName& name);
    // The partner (index -1) or a member with its index; null when none has the name.
    HolyPromiseRecord* Find(const CharName& name, std::int32_t& index);
    // The list message: partner record (26 bytes), flags byte (bit 0: empty the member list
    // first), u16 count, that many member records, added until one is refused. False (and
    // nothing changed) when the records do not fit in the message.
    bool Load(const std::uint8_t* message, std::size_t size);
    // The partner or member of `from` takes the name `to`: 1 when found, else 0.
    int Rename(const CharName& from, const CharName& to);
    // Each of these acts on the partner or member with the name: 1 when found, else 0.
    int SetMark(const CharName& name);
    int StampLogin(const CharName& name);
    int SetStatus(const CharName& name, std::uint8_t value);
    // True when the mark is set, else while now is earlier than the stamp's local date and
    // hour plus 120 hours.
    static bool IsWithinFiveDays(std::uint32_t stamp);

    std::uint32_t GetMemberCount() const { return m_uiCount; }
    // Member `index`; null at or past the count.
    const HolyPromiseRecord* GetMember(std::uint32_t index) const;

private:
    // The partner's name cleared and its stamp set to the current local time in the
    // calendar's own counting (years since 1900, months 0-11), as the partner has always
    // been stamped: an emptied partner never counts as seen within five days.
    void ResetPartner();

    HolyPromiseRecord m_kPartner;
    std::uint32_t m_uiCount = 0;
    std::array<HolyPromiseRecord, kCapacity> m_akMembers;
};
