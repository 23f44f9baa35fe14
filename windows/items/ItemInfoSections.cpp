// The item tooltip's sections after the name and stat lines: weapon titles, the body
// (class-specific lines, description, time limits, mount upgrades, trade restrictions,
// cool time, amount), item action effects, sets, sockets, the option-change limit and the
// mix-material mark.

#include "windows/items/ItemInfoText.h"

#include "data/ActorTables.h"
#include "data/Item.h"
#include "data/ItemAuthority.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemTables.h"
#include "data/MiniHouseTable.h"
#include "data/ProduceNameIndex.h"
#include "data/RowScanTables.h"
#include "data/SkillCooldown.h"
#include "data/SkillTables.h"
#include "data/WeaponTitleTable.h"
#include "game/ServerCalendar.h"
#include "windows/items/ItemInfoFormat.h"

#include <algorithm>

namespace {

// Bounds the slot scan of AddSetItemLines: slots 0 to 29 are looked at.
constexpr int kEquipSlots = 30;
constexpr std::uint16_t kNoMap = 0xFFFF;
// From this level on a title shows a fixed text in place of a percentage, even if the monster has
// higher levels.
constexpr int kLastTitleLevel = 9;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so that the leap day falls at its end and needs no special case.
    // January and February therefore belong to the year before. For 1970-01-01: y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Division truncates toward zero; taking off 399 first makes it round down for negative years,
    // which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsBlankName(std::string_view kName) {
    // A lone dash in a table text counts as no value, just like an empty text.
    return kName.empty() || kName == "-";
}

// The text of a packed date, or empty for a date without a year.
std::string DateText(std::uint32_t uiDate) {
    return FormatItemExpiryTime(uiDate);
}

} // namespace

// Gives the seconds from the server's time to a packed date, negative once the date has passed.
// Returns false and leaves llSeconds untouched when the date is 0, its low byte is 0xFF, the
// calendar is not set, or the decoded month or day is out of range. The caller must test the
// result before using the value.
bool ItemInfoSecondsUntil(std::uint32_t uiDate, std::int64_t& llSeconds) {
    const ServerCalendar& kNow = ServerCalendar::Instance();
    if (uiDate == 0 || (uiDate & 0xFF) == 0xFF || !kNow.IsSet()) {
        return false;
    }
    const ItemExpiryTime kDate = ItemExpiryTime::Decode(uiDate);
    if (kDate.m_iMonth < 1 || kDate.m_iMonth > 12 || kDate.m_iDay < 1) {
        return false;
    }
    // The fields follow the layout of the C struct tm: seconds, minutes, hours, day of the month,
    // month from 0, and year from 1900. Hence the + 1 on the month and the 1900 on the year. Both
    // sides are turned into seconds since 1970 in the same way, so their difference needs no time
    // zone.
    const auto& aiNow = kNow.GetFields();
    const std::int64_t llDate =
        DaysFromCivil(kDate.m_iYear, static_cast<unsigned>(kDate.m_iMonth),
                      static_cast<unsigned>(kDate.m_iDay)) * 86400 +
        kDate.m_iHour * 3600 + kDate.m_iMinute * 60;
    const int iMonth = std::clamp(aiNow[4], 0, 11) + 1;
    const int iDay = std::clamp(aiNow[3], 1, 31);
    const std::int64_t llNow =
        DaysFromCivil(1900 + static_cast<std::int64_t>(aiNow[5]), static_cast<unsigned>(iMonth),
                      static_cast<unsigned>(iDay)) * 86400 +
        static_cast<std::int64_t>(aiNow[2]) * 3600 + static_cast<std::int64_t>(aiNow[1]) * 60 + aiNow[0];
    llSeconds = llDate - llNow;
    return true;
}

// Builds one title line from the monster's name, the title record reached by the kill count, and
// the progress within that level. Gives an empty string when the monster or the record is not
// found.
std::string ItemInfoText::FormatWeaponTitleLine(std::uint16_t usMobId, std::uint32_t uiCount,
                                                std::uint16_t usWeaponId) {
    const WeaponTitleTable& kTitles = WeaponTitleTable::Instance();
    const auto* pkMobs = MobInfoTab::GetInstance();
    const DataRow kMob = pkMobs ? pkMobs->GetRowById(usMobId) : DataRow();
    int iLevel = 0;
    const DataRow kRecord = FindWeaponTitleRecord(usMobId, uiCount, iLevel);
    if (!kMob || !kRecord) {
        return {};
    }
    // FindWeaponTitleRecord masks its own copy of the count, so the count has to be masked again
    // here before it enters the progress sums.
    uiCount &= ItemWeapon::kLicenceCountMask;
    const std::uint32_t uiNeeded = WeaponTitleTable::GetThreshold(kRecord);
    std::uint32_t uiProgress = 0;
    if (iLevel > 0) {
        const std::uint32_t uiBefore = WeaponTitleTable::GetThreshold(kTitles.GetRow(usMobId, iLevel - 1));
        // Progress is measured from the previous level's threshold to this one's. With thresholds
        // 100 and 300 and a count of 150 it is 50 * 100 / 200 = 25. If both thresholds are equal
        // the span is the threshold itself, and a span of 0 skips the division.
        const std::uint32_t uiSpan = uiNeeded == uiBefore ? uiNeeded : uiNeeded - uiBefore;
        uiProgress = uiSpan == 0 ? (uiCount - uiBefore) * 100u : (uiCount - uiBefore) * 100u / uiSpan;
    } else {
        // Level 0 has no earlier threshold, so the count is set against the whole of its own: 30
        // of 50 gives 60.
        uiProgress = uiNeeded == 0 ? uiCount * 100u : uiCount * 100u / uiNeeded;
    }
    const std::string kProgress = iLevel < kLastTitleLevel && iLevel < kTitles.GetTopLevel(usMobId)
                                      ? ItemInfoFormat("%d%%", {uiProgress})
                                      : std::string(ItemInfoText1(0xA6A3EDF0));
    const std::string_view kPrefix = kRecord.Text(3, 16);
    const std::string_view kMobName = kMob.Text(34, 32);
    const std::string_view kTitle = kRecord.Text(19, 16);
    const ItemInfo kWeapon = GetItemInfo(usWeaponId);
    const std::string kWord = std::to_string(kWeapon.GetWeaponTitleId());
    // A zero at +39 means the record has no bonus to show, and the line ends with the progress.
    // The variants with and without a prefix exist so that an empty prefix leaves no leading
    // space.
    if (kRecord.U16(39) == 0) {
        return kPrefix.empty()
                   ? ItemInfoFormat("%s %s %s: %s", {kMobName, kTitle, kWord, kProgress})
                   : ItemInfoFormat("%s %s %s %s: %s", {kPrefix, kMobName, kTitle, kWord, kProgress});
    }
    // Stored as 1000 plus tenths: 1150 becomes 15. The signed 64-bit type lets a value below 1000
    // come out negative instead of wrapping; 900 becomes -10.
    const std::int64_t llBonus = (static_cast<std::int64_t>(kRecord.U16(41)) - 1000) / 10;
    return kPrefix.empty()
               ? ItemInfoFormat(ItemInfoText1(0x2B424C4D), {kMobName, kTitle, kWord, kProgress, llBonus})
               : ItemInfoFormat(ItemInfoText1(0x2C424C4D),
                                {kPrefix, kMobName, kTitle, kWord, kProgress, llBonus});
}

// Shows the largest unit alone and drops the rest: 5400000 ms is one hour, with the 30 minutes
// left out. Seconds are cut to whole ones, so 12500 ms shows 12 and 400 ms shows 0. Zero gives an
// empty string.
std::string ItemInfoText::FormatDurationMs(std::uint32_t uiMs) {
    const std::uint32_t uiSeconds = uiMs / 1000;
    const std::uint32_t uiHours = uiSeconds / 3600;
    const std::uint32_t uiMinutes = uiSeconds / 60 - 60 * uiHours;
    const double dSeconds = uiMs / 1000.0 - 60.0 * uiMinutes - 3600.0 * uiHours;
    if (uiHours > 0) {
        return ItemInfoFormat(ItemInfoText1(0x9CB3EDF8), {uiHours});
    }
    if (uiMinutes > 0) {
        return ItemInfoFormat(ItemInfoText1(0x9CACA8F9), {" ", uiMinutes});
    }
    if (dSeconds > 0) {
        return ItemInfoFormat("%d%s", {static_cast<int>(dSeconds), ItemInfoText1(0x535F8C99)});
    }
    return {};
}

void ItemInfoText::AddWeaponTitleLines(const ItemInfoInput& kIn) {
    // The cast yields null for a null item as well as for an item of another type, so this one
    // test covers both.
    const auto* pkWeapon = dynamic_cast<const ItemWeapon*>(kIn.m_pkItem);
    if (!pkWeapon || !kIn.m_pkInfo || kIn.m_pkInfo->GetItemClass() != kItemInfoClassWeapon) {
        return;
    }
    bool bAny = false;
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        const std::uint16_t usMob = pkWeapon->GetLicenceMobId(i);
        if (usMob == ItemWeapon::kNoLicence) {
            continue;
        }
        m_kPage.Add(FormatWeaponTitleLine(usMob, pkWeapon->GetLicenceKillCount(i), pkWeapon->GetItemId()));
        bAny = true;
    }
    // The closing line belongs to the titles and is left out when no licence slot is filled. Its
    // number is a single byte of the item record, widened to int so that it is formatted as a
    // number.
    if (bAny) {
        m_kPage.BlankUnlessBlank();
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x8AFEEDF6), {int{pkWeapon->GetRecord().m_aucBytes[ItemRecord::kAttributeOffset + 29]}}));
    }
}

// Splits hours into days and hours and leaves out a part that is zero: 50 becomes 2 days and 2
// hours, 48 just 2 days. With 0 hours no line is written.
void ItemInfoText::AddDurationLine(std::uint32_t uiHours) {
    if (uiHours == 0) {
        return;
    }
    std::string kLine(ItemInfoText1(0xC1D8D332));
    if (uiHours / 24 != 0) {
        kLine += ItemInfoFormat(ItemInfoText1(0x97BEF4E9), {uiHours / 24});
    }
    if (uiHours % 24 != 0) {
        kLine += ItemInfoFormat(ItemInfoText1(0xA703F2F6), {uiHours % 24});
    }
    m_kPage.Add(kLine);
}

// Writes the time left until a packed date. Capsules get it in red and without the date; other
// items get it in white, followed by a line with the date itself.
void ItemInfoText::AddRemainingTimeLine(std::uint32_t uiDate, bool bCapsule) {
    // ItemInfoSecondsUntil refuses these dates too, but the date line further down does not depend
    // on its result, so they must be turned away here first.
    if (uiDate == 0 || (uiDate & 0xFF) == 0xFF) {
        return;
    }
    std::int64_t llSeconds = 0;
    if (ItemInfoSecondsUntil(uiDate, llSeconds)) {
        // Splits the seconds by truncating: 93780 gives 1 day, 2 hours and 3 minutes. For a date
        // in the past the three parts come out zero or negative, so the tests below add none of
        // them.
        const std::int64_t llDays = llSeconds / 86400;
        const std::int64_t llHours = llSeconds / 3600 % 24;
        const std::int64_t llMinutes = (llSeconds - llDays * 86400 - llHours * 3600) / 60;
        std::string kLine(ItemInfoText1(0x27444090));
        if (llDays > 0) {
            kLine += ItemInfoFormat(ItemInfoText1(0x97BEF4E9), {llDays});
        }
        if (llHours > 0) {
            kLine += ItemInfoFormat(ItemInfoText1(0xA703F2F6), {llHours});
        }
        if (llMinutes > 0) {
            kLine += ItemInfoFormat(ItemInfoText1(0xF507F634), {llMinutes});
        }
        // Reached with less than a minute left as well as after the date, since seconds are not
        // shown.
        if (bCapsule && llDays <= 0 && llHours <= 0 && llMinutes <= 0) {
            kLine += ItemInfoText2(0xA5A4A8EF);
        }
        m_kPage.Add(kLine, bCapsule ? ItemInfoColours::kRed : ItemInfoColours::kWhite);
    }
    // Stands outside the block above, so the date is still shown when the server calendar is not
    // set and no remaining time can be worked out.
    if (!bCapsule) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x7ACAD1D9), {DateText(uiDate)}));
    }
}

// Writes the middle of the tooltip in a fixed order. The parts are parted by BlankUnlessBlank, so
// one that writes nothing does not leave two blank lines in a row. pkItem may be null, and the
// parts that need a real item test for it.
void ItemInfoText::AddBodyLines(const ItemInfoInput& kIn) {
    if (!kIn.m_pkInfo) {
        return;
    }
    const ItemInfo& kRow = *kIn.m_pkInfo;
    const Item* pkItem = kIn.m_pkItem;
    const std::uint32_t uiClass = kRow.GetItemClass();
    // 2. 
    m_kPage.BlankUnlessBlankOrTop();
    // 4. The description.
    if (kIn.m_pkView) {
        // The description runs to the end of the row, so the row's size is passed as an upper
        // bound for its length.
        const std::string_view kDescription = kIn.m_pkView->Text(380, kIn.m_pkView->Size());
        if (!IsBlankName(kDescription)) {
            m_kPage.AddWrapped(kDescription);
        }
    }
    // 5.
    m_kPage.BlankUnlessBlank();
    // 6. Class-specific lines.
    if (const auto* pkBind = dynamic_cast<const ItemBind*>(pkItem); pkBind && uiClass == kItemInfoClassBind) {
        // The stored count is held to the number of entries the item type has, so the loop below
        // cannot ask for one beyond them.
        const int iCount = std::min(pkBind->GetEntryCount(), ItemBind::kMaxEntries);
        if (iCount > 0) {
            m_kPage.Add(ItemInfoFormat(ItemInfoText1(0xA0A48F88), {iCount}));
        }
        for (int i = 0; i < iCount; ++i) {
            const std::uint8_t* pucEntry = pkBind->GetEntry(i);
            // A missing entry is treated like an unset one; both show the same placeholder text
            // and keep their number in the list.
            const std::uint16_t usMap = pucEntry ? ReadItemU16(pucEntry) : kNoMap;
            std::string kPlace;
            if (usMap == kNoMap) {
                kPlace = ItemInfoText1(0x9BEBE5D9);
            } else {
                const auto* pkMaps = MapInfoTab::GetInstance();
                const DataRow kMap = pkMaps ? pkMaps->GetRowById(usMap) : DataRow();
                // A map the table does not know is named by its number.
                kPlace = kMap ? std::string(kMap.Text(14, 32)) : std::to_string(usMap);
            }
            m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x333C156D), {i + 1, kPlace}));
        }
    } else if (uiClass == kItemInfoClassHouseSkin && pkItem && kIn.m_pkView) {
        AddDurationLine(FindMiniHouseInfoByName(kIn.m_pkView->GetIndexName()).U16(98));
    } else if (uiClass == kItemInfoClassCapsule && pkItem) {
        // An item without an expiry time passes 0 on, for which AddRemainingTimeLine writes
        // nothing.
        AddRemainingTimeLine(pkItem->ReadExpiryTime().value_or(0), true);
    } else if (uiClass == kItemInfoClassRiding && pkItem) {
        // A mount's duration is found by name in steps: the mover row names a second row, and that
        // row holds the hours at +48. If the mover is missing, names no second row, or names one
        // that does not exist, the hours come from the riding table at +130.
        const std::string_view kName = kRow.GetIndexName();
        const DataRow kMover = FirstTableRow<MoverItemTab>(
            [&](const DataRow& row) { return row.Text(0, 32) == kName; });
        const std::string_view kHg = kMover.Text(32, 32);
        const DataRow kMoverHg = kMover && !kHg.empty()
                                     ? FirstTableRow<MoverHGTab>([&](const DataRow& row) { return row.Text(0, 32) == kHg; })
                                     : DataRow();
        AddDurationLine(kMoverHg ? kMoverHg.U16(48) : FindRidingInfoByName(kName).U16(130));
    }
    AddRecipeLines(kIn);
    AddProductionSkillLines(kIn);
    // 9. The expiry of items with a time limit.
    if (pkItem && uiClass != kItemInfoClassCapsule) {
        AddRemainingTimeLine(pkItem->ReadExpiryTime().value_or(0), false);
    }
    // 10. The upgrade effects of a riding item's level.
    if (const std::uint32_t uiLevel = pkItem && uiClass == kItemInfoClassRiding ? pkItem->GetRidingUpgradeLevel() : 0;
        uiLevel != 0) {
        const MoverUpgradeEffectTab* pkEffects = MoverUpgradeEffectTab::GetInstance();
        // The level is used directly as the row number, so a level past the end of the table adds
        // no lines.
        if (pkEffects && uiLevel < pkEffects->GetRowCount()) {
            AddMountUpgradeLines(pkEffects->GetRow(uiLevel));
        }
    }
    // 11.
    m_kPage.BlankUnlessBlank();
    // 12. Trade restrictions.
    if (pkItem) {
        const std::uint32_t uiKind = kRow.GetAuthorityKind();
        const ItemAuthority& kRights = ItemAuthority::Instance();
        const std::uint32_t uiBelong = Item::GetBelongState(pkItem);
        std::uint32_t uiFree = 0;
        std::uint32_t uiBound = 0;
        std::uint32_t uiState0 = 0;
        std::uint32_t uiStateOther = 0;
        // The order matters: a kind that passes both checks takes the texts of the first. A kind
        // that passes neither leaves uiFree at 0, and no restriction line is written.
        if (kRights.HasBytes5And7And8(uiKind)) {
            uiFree = 0x8AA2A8FA;
            uiBound = 0xF64F3F3F;
            uiState0 = 0x2E63888D;
            uiStateOther = 0xE004343E;
        } else if (kRights.CheckAuthority(uiKind)) {
            uiFree = 0x85A0A8EB;
            uiBound = 0xF6403A3D;
            uiState0 = 0x2E63888D;
            uiStateOther = 0xE004343E;
        }
        if (uiFree != 0) {
            // An authority value of 0 shows the first text by itself. Other values show the second
            // text with the item's belong state in brackets, where state 0 has its own wording and
            // the remaining states share one.
            if (kRights.GetAuthorityValue(uiKind) == 0) {
                m_kPage.AddWrapped(ItemInfoText2(uiFree), ItemInfoColours::kRed);
            } else {
                m_kPage.AddWrapped(ItemInfoFormat("%s (%s)", {ItemInfoText2(uiBound),
                                                              ItemInfoText2(uiBelong == 0 ? uiState0 : uiStateOther)}),
                                   ItemInfoColours::kRed);
            }
        }
    }
    // 13. The cool time of the item's skill.
    if (pkItem && !IsBlankName(kRow.GetUseSkillName())) {
        const auto* pkSkills = ActSkillInfoTab::GetInstance();
        const ActiveSkillInfo kSkill = pkSkills ? pkSkills->FindByName(kRow.GetUseSkillName()) : ActiveSkillInfo();
        // An unknown skill counts as having no cool time left, which suppresses the line. The time
        // left is in seconds and becomes milliseconds for FormatDurationMs: 1.5 is passed as 1500.
        const float fLeft = kSkill ? GetSkillCooldownRemaining(kSkill.GetId()) : 0.0f;
        if (fLeft > 0.0f) {
            m_kPage.Add(ItemInfoFormat("%s: %s", {ItemInfoText1(0x3C4F342C),
                                                  FormatDurationMs(static_cast<std::uint32_t>(fLeft * 1000.0f))}));
        }
    }
    // 14. The amount of amount items.
    if (const auto* pkAmount = dynamic_cast<const ItemAmount*>(pkItem); pkAmount && uiClass == kItemInfoClassAmount) {
        m_kPage.Add(ItemInfoFormat("%s %d", {ItemInfoText1(0x3C2F4A36), pkAmount->GetAmount()}));
    }
    // 15.
    m_kPage.BlankUnlessBlank();
}

void ItemInfoText::AddMountUpgradeLines(const DataRow& kRow) {
    if (!kRow) {
        return;
    }
    // Each value in tenths, shown as whole units: {offset, its texts (TextData3)}.
    static constexpr struct {
        // An offset can have two texts, and the same value is then written once with each; a text
        // id of 0 marks an unused place. The array's order is the order on the page, so +8 comes
        // before +6.
        std::size_t m_uiAt;
        std::uint32_t m_auiTexts[2];
    } kValues[] = {{0, {0x3D202268, 0}}, {4, {0x3D7B6760, 0x3D7B676B}}, {8, {0x89776A68, 0}}, {6, {0xA0BAAEA6, 0}}};
    for (const auto& kValue : kValues) {
        const std::uint16_t usTenths = kRow.U16(kValue.m_uiAt);
        // The test is on the stored tenths, not on the whole units shown: 35 is shown as 3, and a
        // stored 0 is skipped.
        if (usTenths == 0) {
            continue;
        }
        for (std::uint32_t uiText : kValue.m_auiTexts) {
            if (uiText != 0) {
                m_kPage.Add(ItemInfoFormat(ItemInfoText3(uiText), {usTenths / 10}));
            }
        }
    }
    // The name at +10 serves as a switch here: the line's text is fixed and the name itself is not
    // shown.
    if (!IsBlankName(kRow.Text(10, 32))) {
        m_kPage.Add(ItemInfoText3(0x3D216C59));
    }
    // The state's name is a key into the view table, whose text at +70 is what the player sees. A
    // state without a view row adds nothing.
    if (const std::string_view kState = kRow.Text(42, 32); !IsBlankName(kState)) {
        const DataRow kView = FirstTableRow<AbnormalStateViewInfoTab>(
            [&](const DataRow& kCandidate) { return kCandidate.Text(2, 32) == kState; });
        if (kView) {
            m_kPage.AddWrapped(ItemInfoFormat("+ %s", {std::string(kView.Text(70, 32))}));
        }
    }
}

// Looks for the first recipe whose name at +98 is this item's index name, and writes its kind, its
// text and its materials in green. Items without a recipe add no lines, not even a blank.
void ItemInfoText::AddRecipeLines(const ItemInfoInput& kIn) {
    const std::string_view kName = kIn.m_pkInfo ? kIn.m_pkInfo->GetIndexName() : std::string_view();
    if (kName.empty()) {
        return;
    }
    const DataRow kRecipe =
        FirstTableRow<ProduceInfoTable>([&](const DataRow& row) { return row.Text(98, 32) == kName; });
    if (!kRecipe) {
        return;
    }
    const std::uint32_t uiKind = kRecipe.U32(422);
    const DataRow kView =
        FirstTableRow<ProduceViewInfoTable>([&](const DataRow& row) { return row.U32(134) == uiKind; });
    m_kPage.BlankUnlessBlank();
    m_kPage.Add(ItemInfoFormat("[%s]", {kView.Text(34, 32)}), ItemInfoColours::kGreen);
    m_kPage.AddWrapped(kRecipe.Text(34, 64), ItemInfoColours::kGreen);
    std::string kMaterials;
    for (int i = 0; i < ProduceInfo::kNameCount; ++i) {
        // Materials are stored in slots of 36 bytes, a 32-byte name followed by a count. Slot 0
        // has them at 134 and 166, slot 1 at 170 and 202.
        const std::size_t uiAt = 36 * static_cast<std::size_t>(i);
        const ItemInfo kMaterial = GetItemInfoByName(kRecipe.Text(134 + uiAt, 32));
        const std::uint32_t uiCount = kRecipe.U32(166 + uiAt);
        // Unknown materials and zero counts are skipped before the comma is added, so the list has
        // no stray separators: two valid slots give the form A(3), B(1).
        if (!kMaterial || uiCount == 0) {
            continue;
        }
        if (!kMaterials.empty()) {
            kMaterials += ", ";
        }
        kMaterials += std::string(kMaterial.GetName()) + ItemInfoFormat("(%d)", {uiCount});
    }
    m_kPage.AddWrapped(ItemInfoFormat(ItemInfoText3(0x829488E5), {kMaterials}), ItemInfoColours::kGreen);
}

// Lists the production kinds the item's index name is registered for. Their names come from the
// same view table and key column that AddRecipeLines uses for its heading.
void ItemInfoText::AddProductionSkillLines(const ItemInfoInput& kIn) {
    const ProduceNameRecord* pkRecord =
        kIn.m_pkInfo ? FindProduceName(kIn.m_pkInfo->GetIndexName()) : nullptr;
    if (!pkRecord) {
        return;
    }
    std::string kKinds;
    // The record has one flag byte per kind, and the kind's number is its position: a nonzero byte
    // at 2 lists kind 2.
    for (std::uint32_t k = 0; k <= 6; ++k) {
        if (pkRecord->m_aucKinds[k] == 0) {
            continue;
        }
        const DataRow kView =
            FirstTableRow<ProduceViewInfoTable>([&](const DataRow& row) { return row.U32(134) == k; });
        if (!kKinds.empty()) {
            kKinds += ", ";
        }
        kKinds += kView.Text(34, 32);
    }
    m_kPage.BlankUnlessBlank();
    m_kPage.Add(ItemInfoText3(0xD6DD342A), ItemInfoColours::kGreen);
    m_kPage.AddWrapped(kKinds, ItemInfoColours::kGreen);
}

void ItemInfoText::AddActionEffectLines(const ItemInfoInput& kIn) {
    if (!kIn.m_pkInfo) {
        return;
    }
    const std::uint16_t usId = kIn.m_pkInfo->GetId();
    const auto* pkLinks = ActionEffectItemTab::GetInstance();
    const auto* pkDescs = ItemActionEffectDescTab::GetInstance();
    bool bAny = false;
    // The link table pairs an item id at +0 with a description id at +2. The scan does not stop at
    // the first hit, since an item may have several effects; they are shown in table order. A null
    // table ends the loop before it starts.
    for (std::uint32_t i = 0; pkLinks && pkDescs && i < pkLinks->GetRowCount(); ++i) {
        const DataRow kLink = pkLinks->GetRow(i);
        if (kLink.U16(0) != usId) {
            continue;
        }
        const std::uint16_t usDesc = kLink.U16(2);
        const DataRow kDesc =
            FirstTableRow<ItemActionEffectDescTab>([&](const DataRow& row) { return row.U16(0) == usDesc; });
        if (!kDesc) {
            continue;
        }
        // The byte at +2 of the description picks which of two lead texts goes in front of the
        // effect.
        m_kPage.AddWrapped(ItemInfoFormat("%s %s", {ItemInfoText2(kDesc.U8(2) != 0 ? 0xB8D2E5D2 : 0xCED02416),
                                                     kDesc.Text(3, kDesc.Size())}),
                           ItemInfoColours::kEffect);
        bAny = true;
    }
    if (bAny) {
        m_kPage.AddBlank();
    }
}

// Writes the set's name, its pieces and its effects. The pieces must come first: listing them
// counts how many are worn, and the effects are coloured by that count.
void ItemInfoText::AddSetItemLines(const ItemInfoInput& kIn) {
    if (!kIn.m_pkInfo) {
        return;
    }
    const std::string_view kSet = kIn.m_pkInfo->Text(342, 32);
    if (IsBlankName(kSet)) {
        return;
    }
    // 1. The set's name.
    const DataRow kSetRow =
        FirstTableRow<SetItemNameTab>([&](const DataRow& row) { return row.Text(0, 32) == kSet; });
    // A set without a name row still gets its pieces and effects listed; just the heading is
    // missing.
    if (kSetRow) {
        m_kPage.Add(ItemInfoFormat("[%s]", {kSetRow.Text(32, kSetRow.Size())}), ItemInfoColours::kSetName);
    }
    m_kPage.AddBlank();
    m_kPage.Add(ItemInfoText2(0xDB653F36));
    // 2. The pieces, yellow when worn.
    const ItemContainer& kBag = ItemContainer::Instance();
    int iWorn = 0;
    const auto* pkItems = ItemInfoTab::GetInstance();
    // Items name their set at +342, so the pieces are found by going through the whole item table.
    for (std::uint32_t i = 0; pkItems && i < pkItems->GetRowCount(); ++i) {
        const ItemInfo kPiece = pkItems->GetRow(i);
        if (kPiece.Text(342, 32) != kSet) {
            continue;
        }
        bool bWorn = false;
        // The scan stops at the first matching slot, so a piece worn in two slots counts once.
        // iWorn is thus the number of different pieces worn.
        for (int s = 0; s < kEquipSlots && !bWorn; ++s) {
            const Item* pkWorn = kBag.GetEquipItem(static_cast<std::uint32_t>(s));
            bWorn = pkWorn && pkWorn->GetItemId() == kPiece.GetId();
        }
        iWorn += bWorn ? 1 : 0;
        m_kPage.Add(kPiece.GetName(), bWorn ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
    }
    // 3. The effects by piece count.
    const auto* pkEffects = SetEffectTab::GetInstance();
    // The outer loop runs over the piece count, so effects appear from 2 to 5 pieces whatever
    // their order in the table.
    for (int k = 2; k <= 5; ++k) {
        for (std::uint32_t i = 0; pkEffects && i < pkEffects->GetRowCount(); ++i) {
            const DataRow kEffectRow = pkEffects->GetRow(i);
            if (kEffectRow.Text(0, 32) != kSet || kEffectRow.U8(32) != k) {
                continue;
            }
            const std::uint16_t usDesc = kEffectRow.U16(33);
            const DataRow kDesc =
                FirstTableRow<ItemActionEffectDescTab>([&](const DataRow& row) { return row.U16(0) == usDesc; });
            if (!kDesc) {
                continue;
            }
            // Effects build up: with 3 pieces worn, those for 2 and 3 are lit while those for 4
            // and 5 stay white.
            const bool bActive = iWorn >= k;
            m_kPage.AddBlank();
            m_kPage.Add(ItemInfoFormat(ItemInfoText2(0xDB03E333), {k}), bActive ? ItemInfoColours::kSetHeader : ItemInfoColours::kWhite);
            std::string_view kText = kDesc.Text(3, kDesc.Size());
            // Text before a line break is added as a line of its own without wrapping; what
            // follows the last break is wrapped. Removing uiBreak + 1 characters takes the break
            // away too, which moves the search forward. A text ending in a break leaves an empty
            // rest, for which AddWrapped adds nothing.
            for (std::size_t uiBreak = kText.find('\n'); uiBreak != std::string_view::npos;
                 uiBreak = kText.find('\n')) {
                m_kPage.Add(kText.substr(0, uiBreak), bActive ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
                kText.remove_prefix(uiBreak + 1);
            }
            m_kPage.AddWrapped(kText, bActive ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
        }
    }
    // 4.
    m_kPage.AddBlank();
}

void ItemInfoText::AddSocketCountLines(const ItemInfoInput& kIn) {
    const auto* pkWeapon = dynamic_cast<const ItemWeapon*>(kIn.m_pkItem);
    if (!pkWeapon || pkWeapon->GetSocketCount() == 0) {
        return;
    }
    // The count from the item is capped at the number of sockets a weapon has, so the gem lookup
    // below stays in range.
    const int iSockets = std::min<int>(pkWeapon->GetSocketCount(), ItemWeapon::kSocketCount);
    int iEmpty = 0;
    for (int i = 0; i < iSockets; ++i) {
        // The gem id 0xFFFF marks an empty socket. With 3 sockets and one gem the two lines show 2
        // and 3.
        iEmpty += pkWeapon->GetSocketGemId(i) == 0xFFFF ? 1 : 0;
    }
    m_kPage.Add(ItemInfoFormat(ItemInfoText3(0x87AC6D7A), {iEmpty}), ItemInfoColours::kOrange);
    m_kPage.Add(ItemInfoFormat(ItemInfoText3(0x2A586979), {iSockets}), ItemInfoColours::kOrange);
    m_kPage.AddBlank();
}

void ItemInfoText::AddOptionChangeLimitLine(const ItemInfoInput& kIn) {
    const Item* pkItem = kIn.m_pkItem;
    const std::uint8_t* pucOptions = pkItem ? pkItem->GetRandomOptions() : nullptr;
    // A head byte of 0 or 1 has no option entries behind it, so there is nothing to change and no
    // line.
    if (!pucOptions || *pucOptions <= 1) {
        return;
    }
    // Computed as int so that a count above the limit goes negative and hides the line: limit 5
    // and count 7 give -2. A result of 0 is still shown.
    const int iLeft = int{m_usOptionChangeLimit} - int{pkItem->GetRandomOptionChangeCount()};
    if (iLeft >= 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0xE2ED021D), {iLeft}), ItemInfoColours::kOrange);
    }
}

void ItemInfoText::AddMixMaterialLine(const ItemInfoInput& kIn) {
    if (kIn.m_pkInfo && !kIn.m_pkInfo->GetIndexName().empty() &&
        ItemMixDataTab::Instance().Find(kIn.m_pkInfo->GetIndexName())) {
        m_kPage.Add(ItemInfoText3(0x17C17067), ItemInfoColours::kYellow);
    }
}

// Writes the whole tooltip; the item's row and its view row must both be present.
// AddHeadAndStatLines has to run first because it sets the wrap width that the wrapped texts of
// the later sections use.
void ItemInfoText::AddAll(const ItemInfoInput& kIn, bool bSockets) {
    if (!kIn.m_pkInfo || !*kIn.m_pkInfo || !kIn.m_pkView || !*kIn.m_pkView) {
        return;
    }
    AddHeadAndStatLines(kIn);
    AddWeaponTitleLines(kIn);
    AddBodyLines(kIn);
    AddActionEffectLines(kIn);
    AddSetItemLines(kIn);
    if (bSockets) {
        AddSocketCountLines(kIn);
    }
    AddOptionChangeLimitLine(kIn);
    AddMixMaterialLine(kIn);
    // Several sections end with a blank line to part them from the next; after the last one it
    // would leave an empty row at the bottom.
    m_kPage.DropTrailingBlank();
}
