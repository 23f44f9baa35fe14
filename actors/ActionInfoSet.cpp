#include "actors/ActionInfoSet.h"

#include "platform/PathResolver.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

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
    return static_cast<std::int16_t>(m_pucBytes[0] | m_pucBytes[1] << 8);
}

std::string_view ActionInfoRecord::Text(std::size_t offset) const {
    const char* start = reinterpret_cast<const char*>(m_pucBytes + offset);
    const void* nul = std::memchr(start, 0, kNameSize);
    return {start,
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : kNameSize};
}

std::int32_t ActionInfoRecord::I32(std::size_t offset) const {
    const std::uint8_t* p = m_pucBytes + offset;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

ActionInfoSet* ActionInfoSet::Load(std::string_view name) {
    const std::string path = "ResChar\\Action\\" + std::string(name) + ".dat";
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return nullptr;
    }
    std::ifstream in(resolved.path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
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
    auto* set = new ActionInfoSet();
    set->m_uiRecordCount = count;
    const std::size_t length = ActionInfoRecord::kSize * count;
    set->m_pucRecords = std::make_unique<std::uint8_t[]>(length > 0 ? length : 1);
    std::memcpy(set->m_pucRecords.get(), bytes + 4, length);
    return set;
}

const std::uint8_t* ActionInfoSet::GetRecord(std::uint32_t i) const {
    return i < m_uiRecordCount ? m_pucRecords.get() + ActionInfoRecord::kSize * i : nullptr;
}

const std::uint8_t* ActionInfoSet::Find(std::string_view indexName) const {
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

const ActionInfoSets::ClassSetName ActionInfoSets::kClassSets[kClassSetCount] = {
    {"Fighter-M", 1, 1}, {"Fighter-F", 1, 0}, {"Cleric-M", 6, 1},    {"Cleric-F", 6, 0},
    {"Archer-M", 11, 1}, {"Archer-F", 11, 0}, {"Mage-M", 16, 1},     {"Mage-F", 16, 0},
    {"Joker-M", 21, 1},  {"Joker-F", 21, 0},  {"Sentinel-M", 26, 1}, {"Sentinel-F", 26, 0},
};

namespace {

// The cache owns its sets: whatever is left at exit goes with it.
struct ClassSetCache {
    NiTMap<unsigned long, ActionInfoSet*> m_kSets{37};
    ~ClassSetCache() {
        for (auto pos = m_kSets.GetFirstPos(); pos;) {
            unsigned long key = 0;
            ActionInfoSet* set = nullptr;
            m_kSets.GetNext(pos, key, set);
            delete set;
        }
    }
};

ClassSetCache& Cache() {
    static ClassSetCache cache;
    return cache;
}

} // namespace

NiTMap<unsigned long, ActionInfoSet*>& ActionInfoSets::ClassSets() {
    return Cache().m_kSets;
}

std::uint8_t ActionInfoSets::GetClassLine(std::uint8_t jobClass) {
    if (jobClass >= 1 && jobClass <= 25) {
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
            continue;
        }
        set->SetName(entry.m_pcName);
        const unsigned long key =
            static_cast<unsigned long>(entry.m_ucClassLine) << 8 | entry.m_ucGender;
        ActionInfoSet* old = nullptr;
        if (ClassSets().Lookup(key, old)) {
            delete old;
        }
        ClassSets().SetAt(key, set);
    }
    return true;
}

ActionInfoSet* ActionInfoSets::GetClassSet(std::uint8_t jobClass, std::uint8_t gender) {
    ActionInfoSet* set = nullptr;
    const unsigned long key = static_cast<unsigned long>(GetClassLine(jobClass)) << 8 | gender;
    return ClassSets().Lookup(key, set) ? set : nullptr;
}

void ActionInfoSets::ReleaseAll() {
    auto& sets = ClassSets();
    auto pos = sets.GetFirstPos();
    while (pos) {
        unsigned long key = 0;
        ActionInfoSet* set = nullptr;
        sets.GetNext(pos, key, set);
        delete set;
    }
    sets.RemoveAll();
}
