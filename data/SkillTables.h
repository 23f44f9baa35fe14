#pragma once
// The skill tables ("ActiveSkill.zrn", "ActiveSkillView.zrn", "PassiveSkill.zrn",
// "PassiveSkillView.zrn", all found by 16-bit id) and the item actions of usable items
// ("ItemAction.zrn"), with the lookups the skill model shares.

#include "data/ITableBase.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// Row view of "ActiveSkill.zrn".
//   0 u16 id    2 index name (31 characters; the last two are the level digits of its
//   chain)    160 u32 value reduced by the second empower kind    184 u32 skill kind
//   192 u32 moving flag    207 u32 cooldown (ms)    211 u32 cooldown group
//   215 u32 group-share flag    463 + 4k u32 reduction of the value at 160 for empower
//   level k of the second kind    503 + 4k u32 cooldown reduction (ms) for level k of
//   the fourth kind
class ActiveSkillInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::size_t kIndexNameSize = 32;

    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, kIndexNameSize); }
    std::uint32_t GetValue160() const { return U32(160); }
    std::uint32_t GetFlagWord() const { return U32(192); }
    // The skill's reach in world units (our tables keep it at 196, after the flag word).
    std::uint32_t GetRange() const { return U32(196); }
    std::uint32_t GetCooldownMs() const { return U32(207); }
    std::uint32_t GetCooldownGroup() const { return U32(211); }
    std::uint32_t GetGroupShareFlag() const { return U32(215); }
    std::uint32_t GetValue160Reduction(int level) const { return U32(463 + 4 * Level(level)); }
    std::uint32_t GetCooldownReduction(int level) const { return U32(503 + 4 * Level(level)); }
    std::uint32_t GetCastMs() const { return U32(203); }
    // The SP cost is the value at 160.
    std::uint32_t GetSpCost() const { return U32(160); }
    std::uint32_t GetUseClassId() const { return U32(267); }
    // The fields the skill information panel and the quick-slot bars read (our tables keep
    // them after the use-class id): required weapon kind, target kind, LP cost, soul
    // requirement, the damage label kind, two power lines {rate min, rate max, flat min,
    // flat max} (rates in tenths of a percent), two further cost rates (tenths of a
    // percent), a third cost value, an 8-bit value and the display name.
    std::uint32_t GetWeaponKind() const { return U32(271); }
    std::uint32_t GetTargetKind() const { return U32(275); }
    std::uint32_t GetLpCost() const { return U32(279); }
    std::uint8_t GetSoulRequirement() const { return U8(283); }
    std::uint32_t GetDamageLabelKind() const { return U32(284); }
    // line 0 or 1, field 0 rate min, 1 rate max, 2 flat min, 3 flat max.
    std::uint32_t GetPower(int line, int field) const {
        return U32(288 + 16 * Level(line) + 4 * Level(field));
    }
    std::uint32_t GetCostRate(int i) const { return U32(320 + 4 * Level(i)); }
    std::uint32_t GetThirdCost() const { return U32(328); }
    std::uint8_t GetByteValue() const { return U8(332); }
    std::string_view GetDisplayName() const { return Text(336, kIndexNameSize); }
    // What the skill use checks (our tables keep them after the display name): the
    // dead-target flag (1: the skill is for a dead or dying target), the points the skill
    // needs, the stop-first flag (a skill used after an approach reports the position
    // first), the map-limit byte (1: refused on maps whose MapInfo row forbids skills) and
    // the ground area's radius.
    std::uint8_t GetDeadTargetFlag() const { return U8(368); }
    std::uint8_t GetRequiredPoints() const { return U8(369); }
    std::uint8_t GetStopFirstFlag() const { return U8(370); }
    std::uint8_t GetMapLimit() const { return U8(371); }
    std::uint32_t GetAreaRadius() const { return U32(372); }
    // Whom a ground skill's area marks while it is aimed: 0 enemies, 1 none, 2 party
    // members.
    std::uint8_t GetAreaTargetKind() const { return U8(376); }
    // The skill's kind (the charge kinds of the skill phases; 5 with target kind 8 acts
    // on mobs of MobInfo type 16).
    std::int32_t GetSkillKind() const { return I32(531); }
    // The highest level each empower kind may reach on this skill (our tables keep the
    // four bytes after the cooldown reductions).
    std::uint8_t GetMaxEmpower(int kind) const { return U8(580 + Level(kind)); }

private:
    static std::size_t Level(int level) { return level < 0 ? 0 : static_cast<std::size_t>(level); }
};

class ActSkillInfoTab : public IIDTableBase<ActiveSkillInfo, ActSkillInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 86355;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The id index, then the index by name (a name keeps its first row).
    bool BuildIndex() override;
    // The first row with the index name; empty when none.
    ActiveSkillInfo FindByName(std::string_view name) const;

protected:
    void ClearIndex() override;

private:
    std::unordered_map<std::string, ActiveSkillInfo> m_kNames;
};

// Row view shared by the other three skill tables: 0 u16 id, 2 index name (32 bytes).
class SkillViewRow : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, 32); }
    // What the skill information panel shows (our tables keep these after the icon
    // colours and after the projectile fields): the level the skill needs, its
    // description and its second description ("-" none).
    static constexpr std::size_t kDescriptionSize = 128;
    std::uint32_t GetRequiredLevel() const { return U32(87); }
    std::string_view GetDescription() const { return Text(360, kDescriptionSize); }
    std::string_view GetSecondDescription() const { return Text(488, kDescriptionSize); }
    // ActiveSkillView only (our tables keep them after the projectile's sound): the skill
    // may fall back on the user when the target does not fit; a ground skill without a
    // cast time is instant (no hold while it waits for the server).
    bool AllowsSelfUse() const { return U8(259) != 0; }
    bool IsInstant() const { return U8(260) != 0; }
};
using ActiveSkillViewInfo = SkillViewRow;
using PassiveSkillInfo = SkillViewRow;
using PassiveSkillViewInfo = SkillViewRow;

class ActSkillViewInfoTab : public IIDTableBase<ActiveSkillViewInfo, ActSkillViewInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 27615;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The projectile fields of an ActiveSkillView row, read in one place for the skill phases,
// the skill sequences and the skill shot (9/94):
//   91 i32 1 for a projectile skill    191 u32 speed (the skill shot reads it as a
//   flight time in ms)    195 effect name ("-" none)    227 sound name    291 hit effect
//   name    323 u32 aim kind    327 hit sound name (names of 32 bytes)
struct SkillProjectileView {
    static constexpr std::size_t kProjectile = 91;
    static constexpr std::size_t kSpeed = 191;
    static constexpr std::size_t kEffect = 195;
    static constexpr std::size_t kSound = 227;
    static constexpr std::size_t kHitEffect = 291;
    static constexpr std::size_t kAimKind = 323;
    static constexpr std::size_t kHitSound = 327;
    static constexpr std::size_t kNameSize = 32;

    bool m_bProjectile = false;
    std::uint32_t m_uiSpeed = 0;
    std::string m_kEffect;
    std::string m_kSound;
    std::string m_kHitEffect;
    std::uint32_t m_uiAimKind = 0;
    std::string m_kHitSound;

    // A name that is neither empty nor "-".
    static bool Names(const std::string& name) { return !name.empty() && name != "-"; }
    bool HasEffect() const { return Names(m_kEffect); }
    bool HasSound() const { return Names(m_kSound); }
};
// Empty fields for a missing row (or one too short for them).
SkillProjectileView ReadSkillProjectileView(const ActiveSkillViewInfo& row);

class PasSkillInfoTab : public IIDTableBase<PassiveSkillInfo, PasSkillInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 8436;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class PasSkillViewInfoTab : public IIDTableBase<PassiveSkillViewInfo, PasSkillViewInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 2384;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
    // The one operation this table adds to its base; it answers 0xFFFF.
    virtual unsigned short int GetNoId() const { return 0xFFFF; }
};

// Row view of "ItemAction.zrn": 0 u16 item action id, 6 u32 cooldown (ms), 10 u16
// cooldown group (0 none).
class ItemActionInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    std::uint32_t GetCooldownMs() const { return U32(6); }
    std::uint16_t GetCooldownGroup() const { return U16(10); }
};

class ItemActionTab : public ITableBase<ItemActionInfo, ItemActionTab> {
public:
    static constexpr std::uint32_t kTableId = 64;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The index of the rows by id (a repeated id keeps its first row): the icons look
    // item actions up many times a frame.
    bool BuildIndex() override;
    // The first row with the id; empty when none.
    ItemActionInfo FindById(std::uint16_t id) const;

protected:
    void ClearIndex() override;

private:
    std::unordered_map<std::uint16_t, std::uint32_t> m_kIds;
};

// Loads the four skill tables from "ResSystem\" in the order active, active view,
// passive, passive view; false at the first failure.
bool LoadSkillTables();
// The files LoadSkillTables reads, in its order.
std::span<const char* const> GetSkillTableFiles();
// The ActiveSkill row of the id; empty for an invalid or unknown id or no table.
ActiveSkillInfo GetActiveSkillInfo(std::uint16_t id);
std::uint32_t GetActiveSkillRowCount();
// The first ActiveSkillView row whose index name equals the name; empty for an empty
// name or none.
ActiveSkillViewInfo FindActSkillViewInfoByName(std::string_view name);
// Whether the ActiveSkillView row named "MiniRoomSkill" exists and has the id.
bool IsMiniRoomSkill(std::uint16_t id);
// The first ItemAction row whose id equals the id (through the table's id index); empty
// when none.
ItemActionInfo FindItemAction(std::uint16_t id);
std::uint32_t GetItemActionRowCount();
