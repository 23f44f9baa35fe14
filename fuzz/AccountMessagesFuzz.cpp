// Message bodies about the player's own account and character come from the servers:
// the login block, the character list, the own character's records, stat blocks and
// stat lists, the learned and new skill lists, empower answers and the charged effects.
// Whatever the bytes, each reader takes what fits and refuses the rest, the stores keep
// their capacities, and what they hold can be asked about (skill chains and cooldowns
// over the demo data's skill rows, effect kinds over its charged-effect rows).
//
// Input: messages one after another, each a byte choosing the reader, a 16-bit
// little-endian body length, then the body (the last one takes what is left).

#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/LearnedSkills.h"
#include "data/SkillEmpower.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace account_messages_target {

namespace {

using fuzzing::Check;

std::uint32_t Word(const std::uint8_t* body, std::size_t length, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && at + i < length; ++i) {
        value |= static_cast<std::uint32_t>(body[at + i]) << (8 * i);
    }
    return value;
}

void CheckCharacterList(AccountCharData& account) {
    const int count = account.GetCharSlotCount();
    Check(count >= 0 && count <= AccountCharData::kMaxCharSlots);
    Check(account.GetCharSlotByIndex(count) == nullptr);
    std::uint32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        const CharSlotInfo* slot = account.GetCharSlotByIndex(i);
        Check(slot != nullptr);
        for (int view = -1; view <= CharSlotInfo::kEquipmentViewSlots; ++view) {
            sum += slot->GetEquipmentViewId(view);
        }
        Check(slot->GetName().size() <= 20 && slot->GetMapName().size() <= 12);
        Check(account.FindCharSlot(slot->GetSlotNumber()) != nullptr);
        sum += account.FindCharSlotByName(slot->GetName()) != nullptr;
        sum += AccountCharData::TestSlotFlagByte(slot);
    }
    const int free = account.GetFreeSlotNumber();
    Check(free >= -1 && free < AccountCharData::kMaxCharSlots);
    volatile std::uint32_t kept = sum;
    (void)kept;
}

void CheckStats(const AccountCharData& account) {
    std::uint64_t sum = account.GetLevelStartExp() + account.GetNextLevelExp();
    for (int i = -1; i <= AccountCharData::kStatCount; ++i) {
        sum += account.GetStatBase(i) + account.GetStatValue(i);
    }
    for (int i = -1; i <= AccountCharData::kExtraStatCount + 18; ++i) {
        sum += account.GetExtraStat(i);
    }
    for (int kind = -1; kind <= AccountCharData::kStatKinds; ++kind) {
        sum += account.GetSpentStatPoints(kind);
    }
    sum += account.GetMaxHP() + account.GetMaxSP() + account.GetMaxLP();
    volatile std::uint64_t kept = sum;
    (void)kept;
}

void CheckSkills() {
    Check(GetActiveSkillCount() >= 0 && GetActiveSkillCount() <= kLearnedSkillCapacity);
    Check(GetPassiveSkillCount() >= 0 && GetPassiveSkillCount() <= kLearnedSkillCapacity);
    Check(GetNewSkillCount() >= 0 && GetNewSkillCount() <= kLearnedSkillCapacity);
    Check(GetActiveSkillEntry(GetActiveSkillCount()) == nullptr);
    Check(GetNewSkill(GetNewSkillCount()) == kNoSkillId);
    std::uint64_t sum = 0;
    for (int i = 0; i < GetActiveSkillCount() && i < 64; ++i) {
        const std::uint16_t id = GetActiveSkillEntry(i)->m_usSkillId;
        int next = 0;
        sum += GetSkillChain(id, &next) + static_cast<std::uint64_t>(next);
        sum += SumSkillEmpower(id)[1] + GetEmpoweredCooldown(id) + GetEmpoweredValue160(id) +
               GetActiveSkillEmpower(id) + IsActiveSkillFlagSet(id);
    }
    volatile std::uint64_t kept = sum;
    (void)kept;
}

void Apply(std::uint8_t choice, const std::uint8_t* body, std::size_t length) {
    AccountCharData& account = AccountCharData::Instance();
    switch (choice % 13) {
    case 0:
        Check(account.SetLoginBlock(body, length) == (length >= AccountCharData::kLoginBlockSize));
        break;
    case 1:
        // The character list: its count, then the records.
        if (length > 0) {
            account.SetCharSlots(body + 1, length - 1, body[0]);
            CheckCharacterList(account);
            account.RemoveCharSlot(body[0] % 8);
            CheckCharacterList(account);
        }
        break;
    case 2: {
        const CharBaseRecord before = account.GetMyCharInfo();
        if (!account.SetMyCharInfo(body, length)) {
            Check(std::memcmp(before.Bytes(), account.GetMyCharInfo().Bytes(),
                              CharBaseRecord::kSize) == 0);
        }
        Check(account.GetCharName().size() <= 20 && account.GetMapName().size() <= 12);
        break;
    }
    case 3:
        account.SetShape(body, length);
        Check(account.GetClass() < 32 && account.GetGender() < 2);
        break;
    case 4:
        account.SetStatBlock(body, length);
        CheckStats(account);
        break;
    case 5:
        account.SetExtraRecords(body, length);
        Check(account.GetExtraRecordCount() >= 0 &&
              account.GetExtraRecordCount() <= AccountCharData::kMaxExtraRecords);
        Check(account.GetExtraRecord(account.GetExtraRecordCount()) == nullptr);
        break;
    case 6:
        account.SetLevelUpStats(body, length);
        CheckStats(account);
        break;
    case 7:
        account.ApplyStatFirstList(body, length);
        CheckStats(account);
        break;
    case 8:
        account.ApplyStatSecondList(body, length);
        CheckStats(account);
        break;
    case 9:
        Check(ApplySkillListPacket(body, length) == (length >= 10));
        CheckSkills();
        break;
    case 10:
        SetNewSkillList(body, length);
        CheckSkills();
        break;
    case 11: {
        // Charged effects arrive one record per message.
        const std::size_t before = GetChargedEffectList().size();
        Check(AddChargedEffect(body, length) == (length >= ChargedEffectRecord::kWireSize));
        Check(GetChargedEffectList().size() == before + (length >= ChargedEffectRecord::kWireSize));
        std::uint32_t pages = 0;
        GetChargedEffectValue(ChargedEffectInfo::kExtraBagPagesKind, &pages);
        (void)HasChargedEffect(ChargedEffectInfo::kCostumeDurabilityKind);
        if (!GetChargedEffectList().empty()) {
            RemoveChargedEffect(GetChargedEffectList().front().m_uiKey);
        }
        break;
    }
    default: {
        // An empower request for a skill, then the server's answer to it.
        const auto id = static_cast<std::uint16_t>(Word(body, length, 0));
        AddEmpowerRequest(id, Word(body, length, 2));
        if (length > 6 && body[6] % 2) {
            ApplyEmpowerResult(id);
        } else {
            CancelEmpowerRequest(id);
        }
        CheckSkills();
        break;
    }
    }
}

bool DemoTablesLoaded() {
    static const bool loaded = [] {
        bool tables = false;
        fuzzing::UseDemoData(true, tables);
        return tables;
    }();
    return loaded;
}

} // namespace

// Longest input: a few messages, the largest a character list or a learned-skill list.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 16384, [] { DemoTablesLoaded(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Check(DemoTablesLoaded());
    ClearSkillLists();
    ClearNewSkillList();
    ClearEmpowerRequests();
    ClearChargedEffects();
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t choice = data[at++];
        std::size_t length = 0;
        for (int i = 0; i < 2 && at < size; ++i) {
            length |= static_cast<std::size_t>(data[at++]) << (8 * i);
        }
        length = std::min(length, size - at);
        // Each body in a buffer of its own size, so that a read past it is caught.
        const std::vector<std::uint8_t> body(data + at, data + at + length);
        Apply(choice, body.empty() ? nullptr : body.data(), body.size());
        at += length;
    }
    return 0;
}

} // namespace account_messages_target
