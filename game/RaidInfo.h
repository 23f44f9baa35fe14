#pragma once
// The expedition (raid) of the player: up to four parties of up to five members, its
// master, up to four sub-masters, the loot master and the two loot rules. The expedition
// messages fill it; the chat name menu, the expedition windows and the party mirror read
// it. The start-up list makes it in its place of the start-up order and destroys it in
// reverse, and it is published while it lives.
//
// Members are addressed by party index (0-3) and slot (0-4); every party keeps its
// members as a list in slot order, so a slot is valid while it is below the list's size.

#include "data/CharName.h"
#include "game/Party.h"

#include <array>
#include <cstddef>
#include <cstdint>

class RaidInfo {
public:
    using Member = Party::Member;
    static constexpr std::uint32_t kPartyCount = 4;
    static constexpr std::uint32_t kSlotCount = Party::kMaxMembers;
    static constexpr std::uint32_t kSubMasterCount = 4;
    static constexpr std::uint32_t kLootRuleCount = 4;
    // The gain method (the first rule) under which the loot master takes the loot.
    static constexpr std::uint8_t kLootMasterRule = 2;
    // 44/5: one {name, online byte} entry per flat index.
    static constexpr std::size_t kInfoEntrySize = 21;
    // The party number of a party slot that holds no party.
    static constexpr std::int16_t kNoParty = -1;

    // The values of one 44/35 entry.
    struct MemberValues {
        std::int16_t m_sPartyNumber = kNoParty;
        std::uint8_t m_ucParty = 0;
        std::uint8_t m_ucSlot = 0;
        CharName m_kName{};
        std::uint8_t m_ucClass = 0;
        std::uint8_t m_ucLevel = 0;
        std::int32_t m_iMaxHP = 0;
        std::int32_t m_iMaxSP = 0;
        std::int32_t m_iMaxLP = 0;
        std::int32_t m_iHP = 0;
        std::int32_t m_iSP = 0;
        std::int32_t m_iLP = 0;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
    };

    RaidInfo();
    ~RaidInfo();
    RaidInfo(const RaidInfo&) = delete;
    RaidInfo& operator=(const RaidInfo&) = delete;

    // The one living instance, or null.
    static RaidInfo* GetInstance() { return ms_pkInstance; }

    // Active while it has members.
    bool IsActive() const { return TotalMembers() != 0; }
    std::uint32_t TotalMembers() const;
    // No expedition: no members, no party numbers, no names, rules 0, the notice switch on.
    void Reset();

    // The main character leads the expedition, or is one of its sub-leaders.
    bool IsMainCharLeader() const;
    bool IsMainCharSubLeader() const;

    void SetMaster(const CharName& kName);
    const CharName& GetMaster() const { return m_kMaster; }
    void SetLootMaster(const CharName& kName) { m_kLootMaster = kName; }
    const CharName& GetLootMaster() const { return m_kLootMaster; }
    bool IsLootMaster(const CharName& kName) const { return !IsEmptyName(kName) && kName == m_kLootMaster; }
    // Adds (at most four; a name already listed stays once) or removes a sub-master.
    void SetSubMaster(const CharName& kName, bool bAdd);
    bool IsSubMaster(const CharName& kName) const;
    const CharName& GetSubMaster(std::uint32_t uiIndex) const;
    // Both rules stored when each is below 4 (the wire's order: second, then first).
    void SetLootRules(std::uint8_t ucSecond, std::uint8_t ucFirst);
    std::uint8_t GetFirstLootRule() const { return m_ucFirstRule; }
    std::uint8_t GetSecondLootRule() const { return m_ucSecondRule; }
    bool IsNoticeShown() const { return m_bNoticeShown; }
    void SetNoticeShown(bool bShown) { m_bNoticeShown = bShown; }

    std::int16_t GetPartyNumber(std::uint32_t uiParty) const {
        return uiParty < kPartyCount ? m_asPartyNumbers[uiParty] : kNoParty;
    }
    std::uint32_t GetPartySize(std::uint32_t uiParty) const {
        return uiParty < kPartyCount ? m_auiSizes[uiParty] : 0;
    }
    // The main character's party index (0-3), or -1 when it is in none.
    std::int32_t GetMyParty() const { return m_iMyParty; }

    // The member at party index and slot, or null.
    Member* GetMemberAt(std::uint32_t uiParty, std::uint32_t uiSlot);
    const Member* GetMemberAt(std::uint32_t uiParty, std::uint32_t uiSlot) const;
    // The first member of that name (all 20 bytes), or null.
    Member* FindMember(const CharName& kName);
    const Member* FindMember(const CharName& kName) const;

    // 44/3: the four party numbers and the creating party's names in slot order (the
    // main character included) become party 0; their values come from the party model,
    // the main character's from `kOwn`.
    void CreateFromParty(const std::int16_t* psNumbers, const CharName* pkNames,
                         std::size_t uiNameCount, const Party& kParty, const Member& kOwn);
    // 44/5: twenty {name, online} entries in flat-index order (kInfoEntrySize each).
    void Load(const std::uint8_t* pucEntries);
    // 44/35: the entries in order, stopping at the first out of range. Returns the number
    // of entries taken.
    std::size_t UpdateMembers(const MemberValues* pkEntries, std::size_t uiCount);
    // 44/18: false when nothing changed.
    bool AddMember(std::int16_t sPartyNumber, std::uint32_t uiParty, std::uint32_t uiSlot,
                   const CharName& kName);
    // 44/22 and 44/27: false when the slot holds no member.
    bool RemoveMember(std::uint32_t uiParty, std::uint32_t uiSlot);
    // 44/41: false when nothing moved.
    bool MoveMember(std::uint32_t uiFromParty, std::uint32_t uiFromSlot, std::uint32_t uiToParty,
                    std::uint32_t uiToSlot);
    // 44/30 and 44/32: only when the slot holds that name. False when it does not.
    bool SetMemberOnline(std::uint32_t uiParty, std::uint32_t uiSlot, const CharName& kName,
                         std::uint8_t ucOnline);
    // 44/34: HP, SP, LP and info valid; false for a slot not in the list.
    bool SetMemberPoints(std::uint32_t uiParty, std::uint32_t uiSlot, std::int32_t iHP,
                         std::int32_t iSP, std::int32_t iLP);
    // A renamed or deleted character (45/13): every record, the master, the loot master
    // and the sub-masters follow. Deleting removes the member from its party.
    void RenameMember(const CharName& kOld, const CharName& kNew);
    void DeleteMember(const CharName& kName);

    static bool IsEmptyName(const CharName& kName) { return kName[0] == 0; }

private:
    void RecomputeMyParty();

    std::array<std::array<Member, kSlotCount>, kPartyCount> m_aakMembers{};
    std::array<std::uint32_t, kPartyCount> m_auiSizes{};
    std::array<std::int16_t, kPartyCount> m_asPartyNumbers{kNoParty, kNoParty, kNoParty, kNoParty};
    std::array<CharName, kSubMasterCount> m_akSubMasters{};
    CharName m_kMaster{};
    CharName m_kLootMaster{};
    std::uint8_t m_ucFirstRule = 0;
    std::uint8_t m_ucSecondRule = 0;
    std::int32_t m_iMyParty = -1;
    bool m_bNoticeShown = true;

    static RaidInfo* ms_pkInstance;
};
