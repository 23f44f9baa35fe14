#pragma once
// What the client knows about the logged-in account and the character being played: the
// character list of the selection screen (at most six slot records), the selected slot,
// and the own character's records from the zone login, kept up to date by later
// messages. The login frameworks and the message handlers write it; windows, actors and
// quests read it. It sends nothing.

#include "data/ByteRecord.h"
#include "engine/core/NiTPointerList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A character of the character list (130 bytes, as the list message carries it).
//   0 u32 character number       4 name (20)           24 u16 level
//   26 u8 slot number (0-5)      27 map name (12)      41 flag byte
//   44 shape record (4)          48 equipment view: twenty u16 item ids (0xFFFF none)
//   88 u16, low byte: upgrade levels of the weapon ids at 52 (bits 4-7) and 56 (0-3)
//   90 u8 handed to the actors   91 i32 kingdom quest id   95 text (12)          119 rename-required flag
//   120 second rename flag       123 u16
class CharSlotInfo : public ByteRecord<130> {
public:
    static constexpr int kEquipmentViewSlots = 20;

    std::uint32_t GetCharNumber() const { return U32(0); }
    std::string_view GetName() const { return Text(4, 20); }
    std::uint16_t GetLevel() const { return U16(24); }
    std::uint8_t GetSlotNumber() const { return U8(26); }
    std::string_view GetMapName() const { return Text(27, 12); }
    std::uint8_t GetFlagByte() const { return U8(41); }
    const std::uint8_t* GetShape() const { return Bytes() + 44; }
    // Item id of appearance slot i (0-19); 0xFFFF outside.
    std::uint16_t GetEquipmentViewId(int i) const;
    std::uint8_t GetWeaponUpgradeLevel1() const { return U8(88) >> 4; }
    std::uint8_t GetWeaponUpgradeLevel2() const { return U8(88) & 0x0F; }
    bool IsRenameRequired() const { return U8(119) != 0; }
    // The kingdom quest the character takes part in (-1: none).
    std::int32_t GetKingdomQuestId() const { return static_cast<std::int32_t>(U32(91)); }
    // A successful rename clears both rename flags.
    void ClearRenameFlags() {
        SetU8(119, 0);
        SetU8(120, 0);
    }
};

// The own character's base record (105 bytes of the zone-login character message).
using CharBaseRecord = ByteRecord<105>;
// The stat block (240 bytes).
using CharStatBlock = ByteRecord<240>;

class AccountCharData {
public:
    static constexpr int kMaxCharSlots = 6;
    static constexpr std::uint8_t kNoSlot = 255;
    static constexpr int kLoginBlockSize = 64;
    static constexpr int kMaxExtraRecords = 50;
    static constexpr std::size_t kExtraRecordSize = 36;
    static constexpr int kStatCount = 16;
    static constexpr int kExtraStatCount = 10;
    static constexpr int kStatKinds = 5;
    static constexpr std::size_t kLevelUpBlockSize = 232;
    // The play-guide entry shown when the HP falls below half.
    static constexpr int kLowHpPlayGuideEntry = 14;

    static AccountCharData& Instance();

    // Empty slots, no selection, and a test character for starts without a server
    // ("Tester" on map "Rou" at 3550, 3634, job class 1).
    AccountCharData();

    // --- Account login.
    void SetAccountName(std::string_view name);
    const std::string& GetAccountName() const { return m_kAccountName; }
    void SetPassword(std::string_view password);
    const std::string& GetPassword() const { return m_kPassword; }
    const std::uint8_t* GetLoginBlock() const { return m_aucLoginBlock; }
    // Copies 64 bytes; false when fewer are given.
    bool SetLoginBlock(const std::uint8_t* block, std::size_t size);

    // --- Character list.
    // Copies `count` records of 130 bytes (at most six, and no more than the bytes hold).
    void SetCharSlots(const std::uint8_t* records, std::size_t size, int count);
    bool AddCharSlot(const CharSlotInfo& record);
    // Removes the record with the slot number; later records move down.
    void RemoveCharSlot(std::uint8_t slotNumber);
    int GetCharSlotCount() const { return m_iCharSlotCount; }
    const CharSlotInfo* GetCharSlotByIndex(int index) const;
    CharSlotInfo* FindCharSlot(std::uint8_t slotNumber);
    // The record whose 20-byte name field equals the name zero-padded to 20 bytes.
    CharSlotInfo* FindCharSlotByName(std::string_view name);
    // The smallest slot number 0-5 that no record holds; -1 when all are held.
    int GetFreeSlotNumber() const;
    std::uint8_t GetSelectedSlot() const { return m_ucSelectedSlot; }
    void SetSelectedSlot(std::uint8_t slot) { m_ucSelectedSlot = slot; }
    CharSlotInfo* GetSelectedChar();
    // Byte 41 of the slot's record becomes 6.
    void SetSlotFlagByte(std::uint8_t slotNumber);
    // Whether byte 41 is not 99.
    static bool TestSlotFlagByte(const CharSlotInfo* record);

    // --- Own character, set at zone login and map links. Each takes the bytes that
    // remain in the message and refuses (false, nothing changed) a short one.
    bool SetMyCharInfo(const std::uint8_t* record, std::size_t size);
    bool SetShape(const std::uint8_t* shape, std::size_t size);
    // The 240-byte stat block and the 32-bit word after it.
    bool SetStatBlock(const std::uint8_t* block, std::size_t size);
    // Body: 4 bytes not read, u16 count, then 36-byte records (at most 50 are kept, and
    // no more than the body holds).
    bool SetExtraRecords(const std::uint8_t* body, std::size_t size);
    void SetCoin(std::uint32_t low, std::uint32_t high);
    void SetGBCoin(std::uint32_t low, std::uint32_t high);
    std::uint64_t GetCoin() const { return m_ulCoin; }
    std::uint64_t GetGBCoin() const { return m_ulGBCoin; }
    int GetExtraRecordCount() const { return m_iExtraRecordCount; }
    const std::uint8_t* GetExtraRecord(int index) const;
    NiTList<int>& GetIntList() { return m_kIntList; }

    // --- Own character, fields of the base record.
    const CharBaseRecord& GetMyCharInfo() const { return m_kBase; }
    CharBaseRecord& GetMyCharInfo() { return m_kBase; }
    std::string_view GetCharName() const { return m_kBase.Text(4, 20); }
    void SetCharName(std::string_view name) { m_kBase.SetText(4, 20, name); }
    std::uint8_t GetLevel() const { return m_kBase.U8(25); }
    void SetLevel(std::uint8_t level) { m_kBase.SetU8(25, level); }
    std::uint64_t GetExp() const { return m_kBase.U64(26); }
    void SetExp(std::uint64_t exp) { m_kBase.SetU64(26, exp); }
    void AddExp(std::uint32_t amount);
    // Never below 0.
    void SubtractExp(std::uint32_t amount);
    std::uint16_t GetBaseValue34() const { return m_kBase.U16(34); }
    void SetBaseValue34(std::uint16_t value) { m_kBase.SetU16(34, value); }
    std::uint16_t GetBaseValue36() const { return m_kBase.U16(36); }
    void SetBaseValue36(std::uint16_t value) { m_kBase.SetU16(36, value); }
    std::uint16_t GetHPStoneCount() const { return m_kBase.U16(38); }
    void SetHPStoneCount(std::uint16_t count) { m_kBase.SetU16(38, count); }
    std::uint16_t GetSPStoneCount() const { return m_kBase.U16(40); }
    void SetSPStoneCount(std::uint16_t count) { m_kBase.SetU16(40, count); }
    std::uint32_t GetHP() const { return m_kBase.U32(42); }
    // Below half of the maximum HP, the play guide shows its low-HP entry.
    void SetHP(std::uint32_t value);
    std::uint32_t GetSP() const { return m_kBase.U32(46); }
    void SetSP(std::uint32_t value) { m_kBase.SetU32(46, value); }
    std::uint32_t GetLP() const { return m_kBase.U32(50); }
    void SetLP(std::uint32_t value) { m_kBase.SetU32(50, value); }
    std::uint32_t GetHonourPoints() const { return m_kBase.U32(54); }
    std::uint64_t GetMoney() const { return m_kBase.U64(58); }
    void SetMoney(std::uint64_t money) { m_kBase.SetU64(58, money); }
    std::string_view GetMapName() const { return m_kBase.Text(66, 12); }
    void SetMapName(std::string_view name) { m_kBase.SetText(66, 12, name); }
    std::int32_t GetMapX() const { return static_cast<std::int32_t>(m_kBase.U32(78)); }
    std::int32_t GetMapY() const { return static_cast<std::int32_t>(m_kBase.U32(82)); }
    void SetMapPosition(std::int32_t x, std::int32_t y);
    std::uint32_t GetKillPoints() const { return m_kBase.U32(94); }
    void SetBaseWord94(std::uint32_t value) { m_kBase.SetU32(94, value); }
    // Bit 0 of byte 101: the character skill flag handed to the learned-skill store.
    bool GetCharacterSkillFlagBit() const { return (m_kBase.U8(101) & 1) != 0; }

    // --- Shape record: byte 0 bits 2-6 job class, bit 7 gender; 1 hair; 2 hair colour;
    // 3 face.
    const std::uint8_t* GetShape() const { return m_aucShape; }
    std::uint8_t GetClass() const { return m_aucShape[0] >> 2 & 0x1F; }
    void SetClass(std::uint8_t jobClass);
    std::uint8_t GetGender() const { return m_aucShape[0] >> 7; }
    void SetGender(std::uint8_t gender);
    std::uint8_t GetHair() const { return m_aucShape[1]; }
    void SetHair(std::uint8_t hair) { m_aucShape[1] = hair; }
    std::uint8_t GetHairColor() const { return m_aucShape[2]; }
    std::uint8_t GetFace() const { return m_aucShape[3]; }
    void SetFace(std::uint8_t face) { m_aucShape[3] = face; }

    // --- Stat block: 2 u64 experience at the start of the level, 10 u64 experience for
    // the next level, 18 + 8 i stat i {u32 base, u32 current} (i = 0-15), 146 maximum
    // HP, 150 maximum SP, 154 maximum LP, further words from 158.
    const CharStatBlock& GetStatBlock() const { return m_kStats; }
    std::uint32_t GetStatBlockWord() const { return m_uiStatBlockWord; }
    std::uint64_t GetLevelStartExp() const { return m_kStats.U64(2); }
    std::uint64_t GetNextLevelExp() const { return m_kStats.U64(10); }
    // Copies the 232-byte block of the level-up message over the stat block from its
    // offset 2; false when fewer bytes are given.
    bool SetLevelUpStats(const std::uint8_t* block, std::size_t size);
    // Stat i (0-15): base and current value; 0 outside.
    std::uint32_t GetStatBase(int i) const;
    std::uint32_t GetStatValue(int i) const;
    void SetStatBase(int i, std::uint32_t value);
    void SetStatValue(int i, std::uint32_t value);
    std::uint32_t GetMaxHP() const { return m_kStats.U32(146); }
    // Also hands the maximum to the main character when it exists.
    void SetMaxHP(std::uint32_t value);
    std::uint32_t GetMaxSP() const { return m_kStats.U32(150); }
    void SetMaxSP(std::uint32_t value) { m_kStats.SetU32(150, value); }
    std::uint32_t GetMaxLP() const { return m_kStats.U32(154); }
    void SetMaxLP(std::uint32_t value) { m_kStats.SetU32(154, value); }
    // The words from offset 158 (158, 162, 166, 170, 182, 186, 198 ... 230).
    std::uint32_t GetStatWord(std::size_t offset) const { return m_kStats.U32(offset); }
    bool IsStatWord170Set() const { return m_kStats.U32(170) != 0; }
    bool IsStatWord186Set() const { return m_kStats.U32(186) != 0; }
    // Stats 18-27; 0 outside.
    std::uint32_t GetExtraStat(int index) const;

    // --- Stat updates by index (department 4): 0-15 the stat's base value (first) or
    // current value (second); 16 maximum HP; 17 maximum SP; 18-27 stats 18-27; 36
    // maximum LP; other indexes change nothing.
    void SetStatFirstByIndex(std::uint8_t index, std::uint32_t value);
    void SetStatSecondByIndex(std::uint8_t index, std::uint32_t value);
    // Lists: u8 count, then entries of 5 bytes {u8 index, u32 value}; entries past the
    // list's bytes are ignored.
    void ApplyStatFirstList(const std::uint8_t* list, std::size_t size);
    void ApplyStatSecondList(const std::uint8_t* list, std::size_t size);

    // --- Stat points: bytes 87-91 of the base record (strength, constitution, dexterity,
    // intelligence, mental power) and their total at 92.
    std::uint8_t GetSpentStatPoints(int kind) const;
    std::uint8_t GetSpentStatPointTotal() const { return m_kBase.U8(92); }
    // Adds n (negative: takes back) to the total and to the kind's byte, and lowers the
    // stat-point request's free points by n.
    void SpendStatPoints(int kind, int n);
    void ClearSpentStatPoints();
    // The free stat points the server grants (4/91, 36/12), read by the character window
    // and the stat-point requests.
    std::uint32_t GetFreeStatPoints() const { return m_uiFreeStatPoints; }
    void SetFreeStatPoints(std::uint32_t points) { m_uiFreeStatPoints = points; }

private:
    void SetStatByIndex(std::uint8_t index, std::uint32_t value, bool current);
    void ApplyStatList(const std::uint8_t* list, std::size_t size, bool current);

    std::uint32_t m_uiFreeStatPoints = 0;
    std::string m_kAccountName;
    std::string m_kPassword;
    std::uint8_t m_aucLoginBlock[kLoginBlockSize] = {};
    int m_iCharSlotCount = 0;
    CharSlotInfo m_akCharSlots[kMaxCharSlots];
    std::uint8_t m_ucSelectedSlot = kNoSlot;
    CharBaseRecord m_kBase;
    std::uint8_t m_aucShape[4] = {};
    CharStatBlock m_kStats;
    std::uint32_t m_uiStatBlockWord = 0;
    int m_iExtraRecordCount = 0;
    std::uint8_t m_aucExtraRecords[kMaxExtraRecords][kExtraRecordSize] = {};
    NiTList<int> m_kIntList;
    std::uint64_t m_ulCoin = 0;
    std::uint64_t m_ulGBCoin = 0;
    std::uint32_t m_auiExtraStats[kExtraStatCount] = {};
};
