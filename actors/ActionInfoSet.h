#pragma once
// Action sets: which animation an actor plays for an action, and for which weapons, come
// from action files, one per kind of body ("ResChar\Action\<name>.dat"). A file is a u32
// record count and that many action records of 352 bytes:
//
//   0 i16 record id          2 index name (33, case-sensitive)
//   35 action name (33, compared ignoring case)
//   68 i32 weapon mask (-1 any weapon, 0 none, else weapon-kind bits)
//   108 i32 action code      116-351 effect and sound cues (kept, read by nobody here)
//
// The twelve class and gender sets are loaded once at start-up and kept by key
// (class line << 8 | gender byte, 1 male, 0 female); the mob, ride, mover and pet sets
// are loaded the first time a look needs them and kept by their table key.

#include "engine/core/NiTMap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ItemInfo;

// The weapon-kind bits of the records' masks.
enum ActionWeaponBits : std::uint32_t {
    WEAPON_SWORD = 0x1,
    WEAPON_TWO_HAND = 0x2,
    WEAPON_TWO_HAND_AXE = 0x4,
    WEAPON_BOW = 0x8,
    WEAPON_CROSS_BOW = 0x10,
    WEAPON_HAMMER = 0x20,
    WEAPON_MACE = 0x40,
    WEAPON_STAFF = 0x80,
    WEAPON_WAND = 0x100,
    WEAPON_PICKAXE = 0x200,
    WEAPON_AXE = 0x400,
    WEAPON_HOE = 0x800,
    WEAPON_INVINCIBLE_HAMMER = 0x10000,
    WEAPON_DSWORD = 0x20000,
    WEAPON_CLAW = 0x40000,
    WEAPON_BLADE = 0x60000,
};

// The weapon bits of an item row (item class and two-hand byte); 0 for an empty row.
std::uint32_t GetWeaponBits(const ItemInfo& item);
// The index of an effect link point name (exact): "HairLink" 0 ... "OP_TopLink" 16;
// "-" and "0" give 9 (Op_Ground), any other unknown name 8 (Ground).
std::int32_t GetLinkPointIndex(std::string_view name);

// One action record, a view of its 352 bytes inside its set.
class ActionInfoRecord {
public:
    static constexpr std::size_t kSize = 352;

    explicit ActionInfoRecord(const std::uint8_t* bytes) : m_pucBytes(bytes) {}

    std::int16_t GetId() const;
    std::string_view GetIndexName() const { return Text(2); }
    std::string_view GetActionName() const { return Text(35); }
    std::int32_t GetWeaponMask() const { return I32(68); }
    std::int32_t GetActionCode() const { return I32(108); }
    const std::uint8_t* GetBytes() const { return m_pucBytes; }
    // The three effects of the action (slot 0-2): the name ("-" none, a leading "*" binds
    // it to the action), its link-point kind, its start in ms, its attach and rotate flags.
    static constexpr int kEffectSlots = 3;
    std::string_view GetEffectName(int slot) const { return Text(116 + 33 * Slot(slot)); }
    std::int32_t GetEffectLinkKind(int slot) const { return I32(216 + 4 * Slot(slot)); }
    std::uint32_t GetEffectStartMs(int slot) const {
        return static_cast<std::uint32_t>(I32(228 + 4 * Slot(slot)));
    }
    bool GetEffectAttach(int slot) const { return m_pucBytes[240 + Slot(slot)] != 0; }
    bool GetEffectRotate(int slot) const { return m_pucBytes[243 + Slot(slot)] != 0; }

private:
    static std::size_t Slot(int slot) {
        return slot < 0 ? 0 : slot >= kEffectSlots ? kEffectSlots - 1 : static_cast<std::size_t>(slot);
    }
    static constexpr std::size_t kNameSize = 33;
    std::string_view Text(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const;

    const std::uint8_t* m_pucBytes;
};

class ActionInfoSet {
public:
    virtual ~ActionInfoSet() = default;

    // Reads "ResChar\Action\<name>.dat"; null when the file cannot be opened or holds
    // fewer bytes than its count announces.
    static ActionInfoSet* Load(std::string_view name);
    // The same from file bytes already in memory.
    static ActionInfoSet* LoadFromBytes(const std::uint8_t* bytes, std::size_t size);

    std::uint32_t GetRecordCount() const { return m_uiRecordCount; }
    // Record i; null past the count.
    const std::uint8_t* GetRecord(std::uint32_t i) const;
    // The first record whose index name equals the text (case-sensitive); null for an
    // empty text or none.
    const std::uint8_t* Find(std::string_view indexName) const;
    // The first record with the action code; null when none.
    const std::uint8_t* FindByCode(std::int32_t code) const;
    // Whether some record has the action name (ignoring case).
    bool HasAction(std::string_view actionName) const;
    // The first record whose action name equals the text ignoring case. With
    // `matchWeapon`, only a record whose weapon mask takes the item: -1, 0 for no weapon
    // bits, or a mask sharing a bit with the item's (GetWeaponBits).
    const std::uint8_t* FindByActionName(std::string_view actionName, const ItemInfo& item,
                                         bool matchWeapon) const;

    // Longest path "ResChar\Action\<name>.dat" that Load opens.
    static constexpr std::size_t kMaxPathLength = 255;
    // A set file holds a few hundred records.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    const std::string& GetName() const { return m_kName; }
    void SetName(std::string_view name) { m_kName.assign(name.substr(0, 128)); }

private:
    std::uint32_t m_uiRecordCount = 0;
    std::unique_ptr<std::uint8_t[]> m_pucRecords;
    std::string m_kName;
};

class ActionInfoSets {
public:
    // The twelve class and gender sets, in load order.
    struct ClassSetName {
        const char* m_pcName;
        std::uint8_t m_ucClassLine;
        std::uint8_t m_ucGender;
    };
    static constexpr int kClassSetCount = 12;
    static const ClassSetName kClassSets[kClassSetCount];

    // Loads the twelve class and gender sets; a missing file leaves its key empty.
    // Always true.
    static bool LoadClassSets();
    // The set of a job class (mapped to its line: 1-5 to 1, 6-10 to 6, 11-15 to 11,
    // 16-20 to 16, 21-25 to 21, 26-27 to 26) and gender; null when not loaded.
    static ActionInfoSet* GetClassSet(std::uint8_t jobClass, std::uint8_t gender);
    // The set of a mob id (its MobViewInfo model folder names the file), a riding row
    // id, a MoverMain key or a PetMain key: the cached set, else loaded and cached. Null
    // without the table rows or the file; a failed load is tried again next time.
    static ActionInfoSet* GetMobSet(std::uint16_t mobId);
    static ActionInfoSet* GetRideSet(std::uint16_t rideId);
    static ActionInfoSet* GetMoverSet(std::int32_t key);
    static ActionInfoSet* GetPetSet(std::int32_t key);
    // Deletes every cached set.
    static void ReleaseAll();

    static std::uint8_t GetClassLine(std::uint8_t jobClass);

    enum CacheKind { CACHE_CLASS, CACHE_MOB, CACHE_RIDE, CACHE_MOVER, CACHE_PET, CACHE_COUNT };
    // Sets held by one cache.
    static unsigned int GetCachedCount(CacheKind kind);

private:
    static NiTMap<unsigned long, ActionInfoSet*>& Cache(CacheKind kind);
    // The cached set of a key (null for none or a null entry).
    static ActionInfoSet* FindCached(CacheKind kind, unsigned long key);
    // Loads the named file and caches it under the key; null (nothing cached) on failure.
    static ActionInfoSet* LoadIntoCache(CacheKind kind, unsigned long key, std::string_view fileName);
};
