#pragma once
// What an actor looks like: the four appearance bytes (class, gender, hair, colour, face)
// and the 43-byte shape record of the items it shows (20 item ids, then the upgrade
// levels), with the MobInfo id and the class byte. So far the decoded values and the
// weapon-kind query the actions use; binding to a model, equipping, faces and hair come
// with the appearance work.

#include <array>
#include <cstddef>
#include <cstdint>

class CharShape {
public:
    static constexpr std::size_t kRecordSize = 43;
    static constexpr int kPositionCount = 20;
    enum Position : int {
        POS_WEAPON = 2,
        POS_SHIELD = 4,
        POS_OFFHAND_OVERLAY = 13,
        POS_WEAPON_OVERLAY = 14,
    };

    CharShape() { ResetShapeRecord(); }

    // Class id from bits 2-6 of the first byte, gender from its bit 7 (1 male), hair id,
    // hair colour and face number; the MobInfo id becomes none.
    void SetAppearanceBytes(const std::uint8_t* bytes);
    // Copies the record; null resets it (every id 0xFFFF, levels 0).
    void SetShapeRecord(const std::uint8_t* record);
    void ResetShapeRecord();

    std::uint8_t GetClassId() const { return m_ucClassId; }
    std::uint8_t GetGender() const { return m_ucGender; }
    std::uint8_t GetHairId() const { return m_ucHairId; }
    std::uint8_t GetHairColor() const { return m_ucHairColor; }
    std::uint8_t GetFaceId() const { return m_ucFaceId; }
    const std::uint8_t* GetAppearanceBytes() const { return m_aucAppearance.data(); }

    std::uint16_t GetMobId() const { return m_usMobId; }
    void SetMobId(std::uint16_t id) { m_usMobId = id; }
    std::uint8_t GetClassByte() const { return m_ucClassByte; }
    void SetClassByte(std::uint8_t classByte) { m_ucClassByte = classByte; }

    // Item id at a record position (0-19); 0xFFFF when empty or out of range.
    std::uint16_t GetItemId(int position) const;
    const std::uint8_t* GetShapeRecord() const { return m_aucRecord.data(); }

    // 10, 20 ... 90 by the hand item's weapon class and two-hand byte; 0 without weapon
    // (30 for a bow-class off-hand item alone).
    std::int32_t GetWeaponKind() const;

    void SetRideValue(std::uint16_t value) { m_usRideValue = value; }
    std::uint16_t GetRideValue() const { return m_usRideValue; }
    std::uint8_t GetRenderFlag() const { return m_ucRenderFlag; }
    // True once a body model is bound (the model loading sets it).
    bool IsReady() const { return m_bReady; }
    void SetReady(bool ready) { m_bReady = ready; }

private:
    std::array<std::uint8_t, 4> m_aucAppearance{};
    std::array<std::uint8_t, kRecordSize> m_aucRecord{};
    std::uint8_t m_ucClassId = 0;
    std::uint8_t m_ucGender = 0;
    std::uint8_t m_ucHairId = 0;
    std::uint8_t m_ucHairColor = 0;
    std::uint8_t m_ucFaceId = 0;
    std::uint16_t m_usMobId = 0xFFFF;
    std::uint8_t m_ucClassByte = 0;
    std::uint16_t m_usRideValue = 0;
    std::uint8_t m_ucRenderFlag = 0;
    bool m_bReady = false;
};
