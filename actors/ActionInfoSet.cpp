/*
 * Loads action files into sets of fixed-size records, searches those records, and caches the sets
 * by number. For mobs, rides, movers and pets, a request looks in the cache first, then takes the
 * file name from the data tables and loads the file. Class sets work differently: LoadClassSets
 * fills their cache up front and GetClassSet only looks there. The caches own the sets they hold,
 * so callers borrow the pointers and must drop them once ReleaseAll has run.
 */
#include "actors/ActionInfoSet.h"

#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Folds only the letters A to Z, independent of the locale; other bytes must be equal. The length
// test lets the loop index both texts with one counter.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int16_t ActionInfoRecord::GetId() const {
    // Low byte first: 0x2C, 0x01 gives 300. Values from 0x8000 up turn negative, so 0xFFFF gives
    // -1.
    return static_cast<std::int16_t>(m_pucBytes[0] | m_pucBytes[1] << 8);
}

std::string_view ActionInfoRecord::Text(std::size_t offset) const {
    const char* start = reinterpret_cast<const char*>(m_pucBytes + offset);
    // A name that fills its whole field has no terminator, so the search stops at kNameSize. The
    // view points into the record and lives only as long as those bytes.
    const void* nul = std::memchr(start, 0, kNameSize);
    return {start,
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : kNameSize};
}

std::int32_t ActionInfoRecord::I32(std::size_t offset) const {
    const std::uint8_t* p = m_pucBytes + offset;
    // Each byte is widened to unsigned before its shift, so a high top byte does not shift into a
    // sign bit. Four bytes of 0xFF give -1.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

ActionInfoSet* ActionInfoSet::Load(std::string_view name) {
    const std::string path = "ResChar\\Action\\" + std::string(name) + ".dat";
    // The limit covers the folder and the ending too, which add 19 characters to the name.
    if (path.size() > kMaxPathLength) {
        return nullptr;
    }
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return nullptr;
    }
    // A folder, an unreadable or an oversized file loads no set, as a missing one.
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(resolved.path, bytes, kMaxFileSize) != platform::FileReadResult::Read) {
        return nullptr;
    }
    return LoadFromBytes(bytes.data(), bytes.size());
}

ActionInfoSet* ActionInfoSet::LoadFromBytes(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < 4) {
        return nullptr;
    }
    const std::uint32_t count =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    // The records must all be in the file: a count the file cannot back is refused.
    if (count > (size - 4) / ActionInfoRecord::kSize) {
        return nullptr;
    }
    // Handed out as a plain pointer: the caller must delete it or give it to a cache.
    auto* set = new ActionInfoSet();
    set->m_uiRecordCount = count;
    const std::size_t length = ActionInfoRecord::kSize * count;
    set->m_pucRecords = std::make_unique<std::uint8_t[]>(length > 0 ? length : 1);
    // The records are copied, so the caller's buffer may go right after the call, as the one in
    // Load does.
    std::memcpy(set->m_pucRecords.get(), bytes + 4, length);
    return set;
}

const std::uint8_t* ActionInfoSet::GetRecord(std::uint32_t i) const {
    return i < m_uiRecordCount ? m_pucRecords.get() + ActionInfoRecord::kSize * i : nullptr;
}

const std::uint8_t* ActionInfoSet::Find(std::string_view indexName) const {
    // Without this test an empty name would match the first record whose index name is blank.
    // Unlike the action name, the index name is compared with its case.
    if (indexName.empty()) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < m_uiRecordCount; ++i) {
        if (ActionInfoRecord(GetRecord(i)).GetIndexName() == indexName) {
            return GetRecord(i);
        }
    }
    return nullptr;
}

const std::uint8_t* ActionInfoSet::FindByCode(std::int32_t code) const {
    for (std::uint32_t i = 0; i < m_uiRecordCount; ++i) {
        // The first record in file order wins when several share a code.
        if (ActionInfoRecord(GetRecord(i)).GetActionCode() == code) {
            return GetRecord(i);
        }
    }
    return nullptr;
}

bool ActionInfoSet::HasAction(std::string_view actionName) const {
    for (std::uint32_t i = 0; i < m_uiRecordCount; ++i) {
        if (EqualsIgnoringCase(ActionInfoRecord(GetRecord(i)).GetActionName(), actionName)) {
            return true;
        }
    }
    return false;
}

const std::uint8_t* ActionInfoSet::FindByActionName(std::string_view actionName,
                                                   const ItemInfo& item,
                                                   bool matchWeapon) const {
    // Without matchWeapon the item is not looked at, and the first record with the name is
    // returned.
    const std::uint32_t bits = matchWeapon ? GetWeaponBits(item) : 0;
    for (std::uint32_t i = 0; i < m_uiRecordCount; ++i) {
        const ActionInfoRecord record(GetRecord(i));
        if (!EqualsIgnoringCase(record.GetActionName(), actionName)) {
            continue;
        }
        if (!matchWeapon) {
            return record.GetBytes();
        }
        const std::int32_t mask = record.GetWeaponMask();
        // A mask of -1 fits any weapon, 0 fits only an item without weapon bits, and another mask
        // needs one bit in common. With bits 4, mask 3 is passed over and mask 6 is taken. File
        // order decides between fitting records, so a -1 record hides the later ones of the same
        // name.
        if (mask == -1 || (mask == 0 && bits == 0) ||
            (static_cast<std::uint32_t>(mask) & bits) != 0) {
            return record.GetBytes();
        }
    }
    return nullptr;
}

namespace {

// Weapon bits by item class and the two-hand byte it needs (0 one-handed, 1 two-handed,
// 2 either).
struct ActionWeaponRule {
    std::uint32_t m_uiItemClass;
    std::uint8_t m_ucHands;
    std::uint32_t m_uiBits;
};

// Each item class has one row here, and GetWeaponBits stops at the first row of the class. A
// second row for the same class would never be reached.
constexpr ActionWeaponRule kActionWeaponRules[] = {
    {1, 0, WEAPON_SWORD},     {2, 1, WEAPON_BOW},   {3, 1, WEAPON_STAFF},
    {4, 1, WEAPON_TWO_HAND_AXE}, {5, 0, WEAPON_MACE}, {10, 1, WEAPON_CROSS_BOW},
    {11, 1, WEAPON_WAND},     {13, 0, WEAPON_HAMMER}, {16, 2, WEAPON_INVINCIBLE_HAMMER},
    {17, 1, WEAPON_DSWORD},   {18, 1, WEAPON_CLAW}, {19, 1, WEAPON_BLADE},
    {21, 1, WEAPON_TWO_HAND},
};

} // namespace

std::uint32_t GetWeaponBits(const ItemInfo& item) {
    if (!item) {
        // No item gives no bits, which FindByActionName matches with the masks 0 and -1 only.
        return 0;
    }
    const std::uint32_t itemClass = item.GetItemClass();
    if (itemClass == 15) {
        // Gathering tools: told apart by their index name.
        if (EqualsIgnoringCase(item.GetIndexName(), "Hoe")) {
            return WEAPON_HOE;
        }
        // Any tool of class 15 that is neither Hoe nor Axe counts as a pickaxe.
        return EqualsIgnoringCase(item.GetIndexName(), "Axe") ? WEAPON_AXE : WEAPON_PICKAXE;
    }
    const std::uint8_t hands = item.GetWeaponStyle() != 0 ? 1 : 0;
    for (const ActionWeaponRule& rule : kActionWeaponRules) {
        if (rule.m_uiItemClass == itemClass) {
            // The wrong hand count ends the search with 0. Class 1 needs a weapon style of 0, so
            // an item of class 1 with another style gets no bits.
            return rule.m_ucHands == 2 || rule.m_ucHands == hands ? rule.m_uiBits : 0;
        }
    }
    return 0;
}

std::int32_t GetLinkPointIndex(std::string_view name) {
    // The position in this list is the result, so names must not be reordered or inserted in
    // between. The comparison respects case: "OP_TopLink" gives 16, while "Op_TopLink" is unknown.
    static constexpr const char* kLinkPointNames[] = {
        "HairLink",   "Chest",   "LeftHand", "RightHand", "LeftShoesAcc", "RightShoesAcc",
        "BC_ChestParallel", "BC_ChestToChest", "Ground", "Op_Ground", "Op_Chest", "World",
        "Op_World",   "Spot",    "OP_HairLink", "TopLink", "OP_TopLink",
    };
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kLinkPointNames)); ++i) {
        if (name == kLinkPointNames[i]) {
            return i;
        }
    }
    // "-" and "0" stand for Op_Ground (9); any other unknown name, the empty one included, falls
    // back to Ground (8).
    return name == "-" || name == "0" ? 9 : 8;
}

// The first number must be a value GetClassLine returns and the second is the gender given to
// GetClassSet; together they form the cache key.
const ActionInfoSets::ClassSetName ActionInfoSets::kClassSets[kClassSetCount] = {
    {"Fighter-M", 1, 1}, {"Fighter-F", 1, 0}, {"Cleric-M", 6, 1},    {"Cleric-F", 6, 0},
    {"Archer-M", 11, 1}, {"Archer-F", 11, 0}, {"Mage-M", 16, 1},     {"Mage-F", 16, 0},
    {"Joker-M", 21, 1},  {"Joker-F", 21, 0},  {"Sentinel-M", 26, 1}, {"Sentinel-F", 26, 0},
};

namespace {

// The caches own their sets: whatever is left at exit goes with them.
struct ActionSetCaches {
    NiTMap<unsigned long, ActionInfoSet*> m_akSets[ActionInfoSets::CACHE_COUNT] = {
        NiTMap<unsigned long, ActionInfoSet*>{37}, NiTMap<unsigned long, ActionInfoSet*>{37},
        NiTMap<unsigned long, ActionInfoSet*>{37}, NiTMap<unsigned long, ActionInfoSet*>{37},
        NiTMap<unsigned long, ActionInfoSet*>{37}};
    void Clear() {
        for (auto& sets : m_akSets) {
            for (auto pos = sets.GetFirstPos(); pos;) {
                unsigned long key = 0;
                ActionInfoSet* set = nullptr;
                // GetNext moves the position on before the set is deleted. The map holds plain
                // pointers and would not free them itself.
                sets.GetNext(pos, key, set);
                delete set;
            }
            // The emptied map keeps a later Clear, such as the one at exit after ReleaseAll, from
            // deleting the same sets again.
            sets.RemoveAll();
        }
    }
    ~ActionSetCaches() { Clear(); }
};

ActionSetCaches& ActionSetCacheStore() {
    // Built on first use and destroyed at exit, which frees the sets still cached.
    static ActionSetCaches caches;
    return caches;
}

// The first row of a table whose text at `nameOffset` equals the name.
template <class Tab> DataRow FindActionRowByName(std::string_view name, std::size_t nameOffset) {
    const Tab* table = Tab::GetInstance();
    // An empty name is refused, as it would otherwise match a row whose text is blank.
    if (!table || name.empty()) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Text(nameOffset, 32) == name) {
            return row;
        }
    }
    return DataRow();
}

// The first row of a table whose 32-bit field at 0 equals the key.
template <class Tab> DataRow FindActionRowByKey(std::int32_t key) {
    const Tab* table = Tab::GetInstance();
    if (!table) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.I32(0) == key) {
            return row;
        }
    }
    return DataRow();
}

} // namespace

NiTMap<unsigned long, ActionInfoSet*>& ActionInfoSets::Cache(CacheKind kind) {
    return ActionSetCacheStore().m_akSets[kind];
}

unsigned int ActionInfoSets::GetCachedCount(CacheKind kind) {
    return Cache(kind).GetCount();
}

ActionInfoSet* ActionInfoSets::FindCached(CacheKind kind, unsigned long key) {
    ActionInfoSet* set = nullptr;
    return Cache(kind).Lookup(key, set) ? set : nullptr;
}

ActionInfoSet* ActionInfoSets::LoadIntoCache(CacheKind kind, unsigned long key,
                                             std::string_view fileName) {
    if (fileName.empty()) {
        return nullptr;
    }
    ActionInfoSet* set = ActionInfoSet::Load(fileName);
    // A failed load is not remembered, so the next request tries the file again. Callers look in
    // the cache first: storing over an existing key would drop the old set without deleting it.
    if (set) {
        Cache(kind).SetAt(key, set);
    }
    return set;
}

namespace {

// The action file of a mover or pet key: the view row named like the main row names it.
template <class MainTab, class ViewTab> std::string_view ActionFileOfMainKey(std::int32_t key) {
    // Two steps: the key finds the main row, whose text at offset 4 is the name to look for at
    // offset 0 of the view rows. The file name is the text at offset 64 of the view row found.
    const DataRow main = FindActionRowByKey<MainTab>(key);
    return FindActionRowByName<ViewTab>(main.Text(4, 32), 0).Text(64, 32);
}

} // namespace

ActionInfoSet* ActionInfoSets::GetMobSet(std::uint16_t mobId) {
    if (ActionInfoSet* set = FindCached(CACHE_MOB, mobId)) {
        return set;
    }
    // An id without a mob row loads nothing, and its view row is not asked for.
    if (!GetMobInfo(mobId)) {
        return nullptr;
    }
    return LoadIntoCache(CACHE_MOB, mobId, FindMobViewInfo(mobId).GetModelFolder());
}

ActionInfoSet* ActionInfoSets::GetRideSet(std::uint16_t rideId) {
    if (ActionInfoSet* set = FindCached(CACHE_RIDE, rideId)) {
        return set;
    }
    const RidePetTable* table = RidePetTable::GetInstance();
    const DataRow row = table ? table->GetRowById(rideId) : DataRow();
    // The file name comes from the ride's own row, at offset 98, without a view table in between.
    return LoadIntoCache(CACHE_RIDE, rideId, row.Text(98, 32));
}

ActionInfoSet* ActionInfoSets::GetMoverSet(std::int32_t key) {
    // Going through 32 unsigned bits gives a negative key the same value whatever the width of
    // unsigned long: -1 becomes 4294967295.
    const unsigned long cacheKey = static_cast<std::uint32_t>(key);
    if (ActionInfoSet* set = FindCached(CACHE_MOVER, cacheKey)) {
        return set;
    }
    return LoadIntoCache(CACHE_MOVER, cacheKey, ActionFileOfMainKey<MoverMainTab, MoverViewTab>(key));
}

ActionInfoSet* ActionInfoSets::GetPetSet(std::int32_t key) {
    // Pets have their own cache, so a pet and a mover with the same key do not collide.
    const unsigned long cacheKey = static_cast<std::uint32_t>(key);
    if (ActionInfoSet* set = FindCached(CACHE_PET, cacheKey)) {
        return set;
    }
    return LoadIntoCache(CACHE_PET, cacheKey, ActionFileOfMainKey<PetMainTab, PetViewTab>(key));
}

std::uint8_t ActionInfoSets::GetClassLine(std::uint8_t jobClass) {
    if (jobClass >= 1 && jobClass <= 25) {
        // Integer division maps each group of five jobs to its first: job 13 gives 12 / 5 = 2,
        // then 2 * 5 + 1 = 11, the Archer entries.
        return static_cast<std::uint8_t>((jobClass - 1) / 5 * 5 + 1);
    }
    if (jobClass == 26 || jobClass == 27) {
        return 26;
    }
    return 0;
}

bool ActionInfoSets::LoadClassSets() {
    for (const ClassSetName& entry : kClassSets) {
        ActionInfoSet* set = ActionInfoSet::Load(entry.m_pcName);
        if (!set) {
            // A file that does not load is skipped and a set cached earlier for that entry stays.
            // The result is true either way.
            continue;
        }
        set->SetName(entry.m_pcName);
        const unsigned long key =
            static_cast<unsigned long>(entry.m_ucClassLine) << 8 | entry.m_ucGender;
        ActionInfoSet* old = nullptr;
        if (Cache(CACHE_CLASS).Lookup(key, old)) {
            // A repeated call replaces the sets, so pointers GetClassSet gave out before it are no
            // longer valid.
            delete old;
        }
        Cache(CACHE_CLASS).SetAt(key, set);
    }
    return true;
}

ActionInfoSet* ActionInfoSets::GetClassSet(std::uint8_t jobClass, std::uint8_t gender) {
    ActionInfoSet* set = nullptr;
    const unsigned long key = static_cast<unsigned long>(GetClassLine(jobClass)) << 8 | gender;
    // Nothing is loaded here: until LoadClassSets has run, the result is null.
    return Cache(CACHE_CLASS).Lookup(key, set) ? set : nullptr;
}

void ActionInfoSets::ReleaseAll() {
    // Ends every set in all caches, and with them the record pointers and names taken from them.
    // The other kinds load again on request, but class sets need a new LoadClassSets.
    ActionSetCacheStore().Clear();
}
