/*
 * Turns a list of action records into the bytes of an action file. Add numbers and stores the
 * records, whose remaining fields a caller may edit before building. Build passes the true record
 * count to BuildWithCount, which writes the fields at fixed offsets, low byte first, into a buffer
 * that starts as zeros. Gaps and text terminators are never written; they rely on that zero fill.
 */
#include "tools/actionfile/ActionFileWriter.h"

#include <cstring>

namespace {

constexpr std::size_t kActionRecordSize = 352;
// Room for 32 characters and a terminating zero.
constexpr std::size_t kActionNameField = 33;

// Stores the low byte first: 202010 is 0x0003151A and becomes 1A 15 03 00. The index is unchecked,
// so four bytes must exist from the offset on.
void PutActionU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Writes no terminator. A 40-character name fills 32 bytes and the 33rd stays zero only because
// the field was zero before.
void PutActionText(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::string& text) {
    const std::size_t length = text.size() < kActionNameField - 1 ? text.size() : kActionNameField - 1;
    std::memcpy(bytes.data() + offset, text.data(), length);
}

} // namespace

// The returned reference is for setting effects, sounds or another id. It holds only until the
// next Add, which may move the vector's storage.
ActionFileWriter::Record& ActionFileWriter::Add(std::string indexName, std::string actionName,
                                                std::int32_t weaponMask, std::int32_t code) {
    Record record;
    // Taken before the push, so the first record gets 1. The field is 16 bits wide and signed,
    // which limits these ids to 32767.
    record.m_sId = static_cast<std::int16_t>(m_kRecords.size() + 1);
    record.m_kIndexName = std::move(indexName);
    record.m_kActionName = std::move(actionName);
    record.m_iWeaponMask = weaponMask;
    record.m_iCode = code;
    m_kRecords.push_back(std::move(record));
    return m_kRecords.back();
}

std::vector<std::uint8_t> ActionFileWriter::Build() const {
    return BuildWithCount(static_cast<std::uint32_t>(m_kRecords.size()));
}

std::vector<std::uint8_t> ActionFileWriter::BuildWithCount(std::uint32_t count) const {
    // Sized by the stored records, not by the count argument. The eleven demo records need 4 + 352
    // * 11 = 3876 bytes; an empty writer gives just the four count bytes.
    std::vector<std::uint8_t> bytes(4 + kActionRecordSize * m_kRecords.size(), 0);
    PutActionU32(bytes, 0, count);
    for (std::size_t i = 0; i < m_kRecords.size(); ++i) {
        const Record& record = m_kRecords[i];
        const std::size_t base = 4 + kActionRecordSize * i;
        bytes[base] = static_cast<std::uint8_t>(record.m_sId);
        bytes[base + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(record.m_sId) >> 8);
        // Two 33-byte names fill offsets 2 to 67, so the mask follows at 68. Bytes 72 to 107 and
        // 112 to 115 stay zero.
        PutActionText(bytes, base + 2, record.m_kIndexName);
        PutActionText(bytes, base + 35, record.m_kActionName);
        PutActionU32(bytes, base + 68, static_cast<std::uint32_t>(record.m_iWeaponMask));
        PutActionU32(bytes, base + 108, static_cast<std::uint32_t>(record.m_iCode));
        // Values are grouped by field, not by effect: three names from 116 to 214, a zero byte,
        // then four arrays of three 32-bit values from 216 up to 264.
        for (std::size_t e = 0; e < 3; ++e) {
            PutActionText(bytes, base + 116 + 33 * e, record.m_akEffects[e].m_kName);
            PutActionU32(bytes, base + 216 + 4 * e,
                         static_cast<std::uint32_t>(record.m_akEffects[e].m_iLinkPoint));
            PutActionU32(bytes, base + 228 + 4 * e, record.m_akEffects[e].m_uiStartMs);
            PutActionU32(bytes, base + 240 + 4 * e,
                         static_cast<std::uint32_t>(record.m_aiEffectFlagA[e]));
            PutActionU32(bytes, base + 252 + 4 * e,
                         static_cast<std::uint32_t>(record.m_aiEffectFlagB[e]));
        }
        // Two names end at 329, two zero bytes follow, and the value arrays start at 332 and 340.
        for (std::size_t s = 0; s < 2; ++s) {
            PutActionText(bytes, base + 264 + 33 * s, record.m_akSounds[s].m_kName);
            PutActionU32(bytes, base + 332 + 4 * s,
                         static_cast<std::uint32_t>(record.m_akSounds[s].m_iLinkPoint));
            PutActionU32(bytes, base + 340 + 4 * s, record.m_akSounds[s].m_uiStartMs);
        }
        // The last four bytes, 348 to 351, complete the 352-byte record.
        PutActionU32(bytes, base + 348, static_cast<std::uint32_t>(record.m_iRandomSound));
    }
    return bytes;
}

// Ids run from 1 to 11 in this order, so inserting a line renumbers those after it. Effects and
// sounds keep their defaults.
ActionFileWriter ActionFileWriter::DemoClassSet() {
    ActionFileWriter writer;
    writer.Add("Stand", "ActionStand", -1, 101000);
    writer.Add("Stand_Battle", "ActionStandBattle", -1, 102000);
    writer.Add("Walk", "ActionWalk", -1, 201000);
    writer.Add("Run", "Run_Non", 0, 202000);
    writer.Add("Run_Sword", "Run_One", 0x1, 202010);
    writer.Add("JumpStand_JumpStart", "ActionJump", -1, 100300);
    writer.Add("Attack_Sword", "ActionAttack", 0x1, 301010);
    writer.Add("Attack_Non", "ActionAttack", 0, 301000);
    writer.Add("Damage", "ActionDamage", -1, 401000);
    writer.Add("Dead", "ActionDead", -1, 501000);
    writer.Add("Collect", "ActionCollect", 0x200 | 0x400 | 0x800, 801000);
    return writer;
}
