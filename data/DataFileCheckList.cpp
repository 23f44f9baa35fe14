/*
 * Keeps one digest slot per listed data file and fills it when a load reports its path. Reset
 * copies the lower-cased names into the slots; Register lower-cases the path it is given and looks
 * for a component equal to one of them, so letter case does not matter on either side. A slot's
 * index is its position in kListedFiles, and GetDigest and GetName use the same index, so
 * reordering that list changes which number a digest is read under.
 */
#include "data/DataFileCheckList.h"

#include <cstring>
#include <string>

namespace {

// In the order in which the login reports the digests.
constexpr const char* kListedFiles[DataFileCheckList::kEntryCount] = {
    "Abstate.zrn",
    "ActiveSkill.zrn",
    "CharacterTitleData.zrn",
    "ChargedEffect.zrn",
    "ClassName.zrn",
    "Gather.zrn",
    "GradeItemOption.zrn",
    "ItemDismantle.zrn",
    "ItemInfo.zrn",
    "MapInfo.zrn",
    "MiniHouse.zrn",
    "MiniHouseFurniture.zrn",
    "MiniHouseObjAni.zrn",
    "MobInfo.zrn",
    "PassiveSkill.zrn",
    "Riding.zrn",
    "SubAbstate.zrn",
    "UpgradeInfo.zrn",
    "WeaponAttrib.zrn",
    "WeaponTitleData.zrn",
    "MiniHouseFurnitureObjEffect.zrn",
    "MiniHouseEndure.zrn",
    "DiceDividind.zrn",
    "ActionViewInfo.zrn",
    "MapLinkPoint.zrn",
    "MapWayPoint.zrn",
    "AbStateView.zrn",
    "ActiveSkillView.zrn",
    "CharacterTitleStateView.zrn",
    "EffectViewInfo.zrn",
    "ItemShopView.zrn",
    "ItemViewInfo.zrn",
    "MapViewInfo.zrn",
    "MobViewInfo.zrn",
    "NPCViewInfo.zrn",
    "PassiveSkillView.zrn",
    "ProduceView.zrn",
    "CollectCardView.zrn",
    "GTIView.zrn",
    "ItemViewEquipTypeInfo.zrn",
    "SingleData.zrn",
    "MarketSearchInfo.zrn",
    "ItemMoney.zrn",
    "PupMain.zrn",
    "ChatColor.zrn",
    "TermExtendMatch.zrn",
    "MinimonInfo.zrn",
    "MinimonAutoUseItem.zrn",
    "ChargedDeletableBuff.zrn",
};

// Changes only A to Z and ignores the locale, so other bytes of a path pass through unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

DataFileCheckList& DataFileCheckList::Instance() {
    static DataFileCheckList list;
    return list;
}

DataFileCheckList::DataFileCheckList() {
    Reset();
}

void DataFileCheckList::Reset() {
    m_uiRegistrationCount = 0;
    for (std::uint32_t n = 0; n < kEntryCount; ++n) {
        Entry& entry = m_akEntries[n];
        entry.m_ucRegistered = 0;
        std::memset(entry.m_acDigest, 0, sizeof(entry.m_acDigest));
        std::memset(entry.m_acName, 0, sizeof(entry.m_acName));
        // Copies at most 31 characters; the zeroed last byte ends the text, which the comparison
        // in Register relies on. The longest listed name, MiniHouseFurnitureObjEffect.zrn, has
        // exactly 31, and a longer one would be cut and stop matching its file.
        std::strncpy(entry.m_acName, kListedFiles[n], sizeof(entry.m_acName) - 1);
        for (char& c : entry.m_acName) {
            c = LowerAscii(c);
        }
    }
}

bool DataFileCheckList::Register(std::string_view path, std::string_view digest) {
    if (path.size() > kMaxPathLength || digest.size() != kDigestSize) {
        return false;
    }
    std::string lower(path);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    const Entry* found = nullptr;
    std::size_t start = 0;
    // Splits at either slash: "ResSystem\ItemInfo.zrn" gives "ressystem", then "iteminfo.zrn",
    // which matches entry 8. After the last component, start becomes size + 1 and ends the loop.
    while (start <= lower.size() && !found) {
        std::size_t end = lower.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = lower.size();
        }
        const std::string_view component(lower.data() + start, end - start);
        if (!component.empty()) {
            for (const Entry& entry : m_akEntries) {
                if (component == entry.m_acName) {
                    found = &entry;
                    break;
                }
            }
        }
        start = end + 1;
    }
    if (!found) {
        return true;
    }
    if (m_uiRegistrationCount > kEntryCount) {
        return false;
    }
    // The search pointer is const, so its index leads back to the writable entry. A repeat
    // overwrites the earlier digest.
    Entry& entry = m_akEntries[found - m_akEntries];
    std::memcpy(entry.m_acDigest, digest.data(), kDigestSize);
    entry.m_ucRegistered = 1;
    ++m_uiRegistrationCount;
    return true;
}

const char* DataFileCheckList::GetDigest(std::uint32_t n) const {
    return n < kEntryCount ? m_akEntries[n].m_acDigest : nullptr;
}

const char* DataFileCheckList::GetName(std::uint32_t n) const {
    return n < kEntryCount ? m_akEntries[n].m_acName : nullptr;
}
