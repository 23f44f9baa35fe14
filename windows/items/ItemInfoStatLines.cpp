// The first section of the item tooltip: the name in its grade colour, the requirement
// lines, the lines of special item kinds and the stat lines that add the item's base
// values, its random options, its upgrade bonus and the extra values of amulets.

#include "windows/items/ItemInfoText.h"

#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/UseClassType.h"
#include "data/WeaponTitleTable.h"
#include "windows/items/ItemInfoFormat.h"

#include <algorithm>

namespace {

// Highest level accepted for items that use UpGradeInfoTab. Their values start at +36 with two
// bytes per level, so level 12 is read at +60.
constexpr std::int32_t kHighestUpgrade = 12;
constexpr std::uint32_t kMinimonKind = 25;
constexpr std::uint32_t kWeaponTitleBonusKind = 1;
// The equipment slot of shields.
constexpr std::uint32_t kShieldSlot = 10;

// Upgrade bonus slots by what they raise.
enum UpgradeSlot { kUpDefence = 0, kUpAttack = 1, kUpLine250 = 2, kUpMagicAttack = 3,
                   kUpMagicDefence = 4, kUpBothAttacks = 6, kUpBothDefences = 7 };

// Ties a stat line to its three sources: where its base value lies in the grade row, its text in
// the first text table, and its kind as an index into ItemOptionValues. The order of kStatLines is
// the order on the page, which is why kind 2 comes before kind 1.
struct StatLineSpec {
    std::size_t m_uiGradeOffset;
    std::uint32_t m_uiText;
    int m_iKind;
};
constexpr StatLineSpec kStatLines[] = {{32, 0xF2FBFC44, 0},
                                       {36, 0xE3ECFC4A, 2},
                                       {34, 0xEDEBFC40, 1},
                                       {38, 0xECF1FC46, 3},
                                       {40, 0xE3F5FC40, 4}};

// Weapon kind texts of costume weapons (TextData2).
std::uint32_t CostumeWeaponKindText(std::uint32_t uiKind) {
    // 0 stands for a kind without a text; AddCostumeWeaponLine then writes no line.
    switch (uiKind) {
    case 1: return 0x5E8CB8A7;
    case 2: return 0xC2E7D923;
    case 3: return 0xC73E1F0D;
    case 4: return 0xCBE6D911;
    case 5: return 0xB4F21E0F;
    case 10: return 0xB5E8301B;
    case 11: return 0xB4FC1D1A;
    case 13: return 0x06322619;
    case 17: return 0x0A3B2823;
    case 18: return 0xBFE8300D;
    case 19: return 0xBF2C1D0D;
    case 21: return 0x6791B8B1;
    default: return 0;
    }
}

bool IsClassInMask(std::uint64_t ulMask, std::uint8_t ucClass) {
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined. Class
    // 3 is looked up as bit 3, so a mask of 8 contains it.
    return ucClass < 64 && (ulMask >> ucClass & 1) != 0;
}

DataRow GradeRowOf(std::string_view kIndexName) {
    // Without this test an empty name would match a grade row whose own name is empty.
    if (kIndexName.empty()) {
        return {};
    }
    return FirstTableRow<GradeItemOptionTab>(
        [&](const DataRow& row) { return row.Text(0, 32) == kIndexName; });
}

// The highest bonus of kind 1 over the weapon's titles.
std::int32_t WeaponTitleBonus(const Item* pkItem) {
    const auto* pkWeapon = dynamic_cast<const ItemWeapon*>(pkItem);
    std::int32_t iBonus = 0;
    // An item that is not a weapon leaves the pointer null, which ends the loop at once and gives
    // a bonus of 0.
    for (int i = 0; pkWeapon && i < ItemWeapon::kLicenceCount; ++i) {
        const std::uint16_t usMob = pkWeapon->GetLicenceMobId(i);
        if (usMob == ItemWeapon::kNoLicence) {
            continue;
        }
        int iLevel = 0;
        const DataRow kTitle = FindWeaponTitleRecord(usMob, pkWeapon->GetLicenceKillCount(i), iLevel);
        // A title record has three bonus entries seven bytes apart, each with a 16-bit kind
        // followed by a 32-bit value: kind at 44 and value at 46, then 51 and 53, then 58 and 60.
        for (std::size_t at : {44u, 51u, 58u}) {
            if (kTitle.U16(at) == kWeaponTitleBonusKind) {
                // Bonuses of several titles do not add up: 30 and 50 give 50. Starting from 0
                // means a negative value has no effect.
                iBonus = std::max(iBonus, kTitle.I32(at + 2));
            }
        }
    }
    return iBonus;
}

// One value line of the three forms: base and bonus, base alone, bonus alone.
void AddValueLine(ItemInfoPage& kPage, std::int64_t llBase, std::int64_t llBonus,
                  std::string_view kBoth, std::string_view kBase, std::string_view kBonus,
                  ItemInfoColour kColour) {
    // The tests are for nonzero, so a negative bonus is shown as well. When both parts are zero no
    // line is written.
    if (llBase != 0 && llBonus != 0) {
        kPage.Add(ItemInfoFormat(kBoth, {llBase, llBonus}), kColour);
    } else if (llBase != 0) {
        kPage.Add(ItemInfoFormat(kBase, {llBase}), kColour);
    } else if (llBonus != 0) {
        kPage.Add(ItemInfoFormat(kBonus, {llBonus}), kColour);
    }
}

} // namespace

bool ReadItemOptionValues(const std::uint8_t* pucRecord, ItemOptionValues& kValues) {
    // Cleared before the checks so that a refused record leaves zeros. AddHeadAndStatLines relies
    // on this when it ignores the result for the random options.
    kValues.fill(0);
    const ItemOptionBlock kBlock(pucRecord);
    if (!kBlock || !kBlock.IsListed() || kBlock.GetCount() == 0) {
        return false;
    }
    for (int i = 0; i < kBlock.GetCount(); ++i) {
        const std::uint8_t ucKind = kBlock.GetKind(i);
        // The bound keeps an unknown kind from writing past the array. If a kind is listed twice,
        // the later entry replaces the earlier one.
        if (ucKind < kValues.size()) {
            kValues[ucKind] = kBlock.GetValue(i);
        }
    }
    return true;
}

// First gathers the upgrade bonus and the two option arrays, then writes the name, the
// requirements and the stats from them. A random option, an amulet's base option and the upgrade
// can thus meet in one line. Without an item the arrays stay zero and the table values are shown
// alone.
void ItemInfoText::AddHeadAndStatLines(const ItemInfoInput& kIn) {
    if (m_kPage.IsFull() || !kIn.m_pkInfo) {
        return;
    }
    const ItemInfo& kRow = *kIn.m_pkInfo;
    const Item* pkItem = kIn.m_pkItem;
    const std::uint32_t uiClass = kRow.GetItemClass();
    const std::int32_t iLevel = kIn.m_iUpgradeLevel;
    AccountCharData& kMe = AccountCharData::Instance();
    const std::uint8_t ucMyClass = kMe.GetClass();
    const std::int64_t llMyLevel = kMe.GetLevel();

    // The upgrade bonus; a level past the item's table writes nothing at all.
    std::array<std::int64_t, 8> allUpgrade{};
    // Bracelets look up their row even at level 0, while other classes need a nonzero level.
    // Mounts are left out; their level effects are written by AddBodyLines.
    if (pkItem && ((iLevel != 0 && uiClass != kItemInfoClassRiding) || uiClass == kItemInfoClassBracelet)) {
        DataRow kUp;
        std::size_t uiValueAt = 0;
        if (uiClass == kItemInfoClassBracelet) {
            // A bracelet has its own highest level at +240 of its row, where the other classes
            // share kHighestUpgrade. Both kinds name their upgrade row at +241, but in different
            // tables.
            if (iLevel > static_cast<std::int32_t>(kRow.U8(240)) || iLevel < 0) {
                return;
            }
            const auto* pkTab = BRAccUpgradeInfoTab::GetInstance();
            kUp = pkTab ? pkTab->GetRowById(kRow.U16(241)) : DataRow();
            uiValueAt = 38;
        } else {
            if (iLevel > kHighestUpgrade || iLevel < 0) {
                return;
            }
            const auto* pkTab = UpGradeInfoTab::GetInstance();
            kUp = pkTab ? pkTab->GetRowById(kRow.U16(241)) : DataRow();
            uiValueAt = 36;
        }
        const std::uint32_t uiSlot = kUp.U32(34);
        // The upgrade row names one slot and holds a 16-bit value per level: at level 3 it is read
        // from 36 + 6 = 42, or from 38 + 6 = 44 for a bracelet. The range test protects the array,
        // and slot 5 is passed over because none of the lines below uses it.
        if (kUp && uiSlot < allUpgrade.size() && uiSlot != 5) {
            allUpgrade[uiSlot] = kUp.U16(uiValueAt + 2 * static_cast<std::size_t>(iLevel));
        }
    }

    // 1. The name.
    std::string kName(kRow.GetName());
    if (iLevel != 0) {
        // Mounts carry the level in front, as in (+3)Name, other items behind it, as in Name[+3].
        kName = uiClass == kItemInfoClassRiding ? ItemInfoFormat("(+%d)%s", {iLevel, kName})
                                        : ItemInfoFormat("%s[+%d]", {kName, iLevel});
    }
    // A wide name widens the whole tooltip, since wrapped texts are cut to this width. The minimum
    // takes over for short names and when no font is there to measure with.
    m_kPage.SetWrapWidth(std::max(m_kPage.Measure(kName), ItemInfoPage::kMinWrapWidth));
    m_kPage.Add(kName, ItemInfoColours::OfGrade(kRow.U32(118)));
    m_kPage.AddBlank();

    // 2. The option values.
    ItemOptionValues kOpt{};
    ItemOptionValues kExtra{};
    bool bExtraRecord = false;
    if (pkItem) {
        // Random options are read for items of any class, base options for amulets alone. For the
        // other classes kExtra therefore stays zero, and the terms that use it below drop out.
        ReadItemOptionValues(pkItem->GetRandomOptions(), kOpt);
        if (uiClass == kItemInfoClassAmulet) {
            bExtraRecord = ReadItemOptionValues(pkItem->GetBaseOptions(), kExtra);
        }
    }

    // 3. The job classes.
    if (kRow.GetItemType() == 0) {
        // The mask drives both the list of class names and the colour, so the line turns red
        // exactly when the player's class is not in the mask.
        const std::uint64_t ulMask = GetUseClassMask(kRow.GetUseClassTypeId());
        char acClasses[256] = {};
        ClassMaskToText(ulMask, acClasses, sizeof(acClasses));
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0xDC00D34E), {acClasses}),
                    IsClassInMask(ulMask, ucMyClass) ? ItemInfoColours::kWhite : ItemInfoColours::kRed);
    }
    // 4, 5. The costume lines.
    AddCostumeWeaponLine(kIn);
    AddCostumeShieldLine(kIn);

    // 8. The required level, lowered by option 13.
    if (kRow.U32(127) != 0) {
        // Signed 64-bit arithmetic keeps an option larger than the level from wrapping. A required
        // level of 50 with option 5 shows 45. Red for a level still too low takes precedence over
        // the orange that marks a lowered requirement.
        const std::int64_t llNeeded = static_cast<std::int64_t>(kRow.U32(127)) - kOpt[13];
        const ItemInfoColour kColour =
            llMyLevel < llNeeded ? ItemInfoColours::kRed : kOpt[13] < 1 ? ItemInfoColours::kWhite : ItemInfoColours::kOrange;
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0xD7383A33), {llNeeded}), kColour);
    }
    // 9. The level cap of shop entries.
    if (kIn.m_bShopMode && kRow.U8(219) != 0 && llMyLevel < kRow.U8(219)) {
        // Shown in shop mode while the player's level is below the byte at +219; a 0 there means
        // no such line.
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0x77914C4D), {int{kRow.U8(219)}}), ItemInfoColours::kRed);
    }
    // 10. Minimons.
    if (kRow.U32(110) == kMinimonKind && kIn.m_pkView) {
        const std::string_view kViewName = kIn.m_pkView->GetIndexName();
        // The empty-name test inside the search stops a nameless view row from matching a nameless
        // table row.
        const DataRow kMinimon = FirstTableRow<MinimonInfoTable>(
            [&](const DataRow& row) { return !kViewName.empty() && row.Text(0, 32) == kViewName; });
        if (kMinimon) {
            const std::uint32_t uiKind = kMinimon.U32(32);
            m_kPage.Add(ItemInfoText3(uiKind == 2 ? 0x9097A5C5 : uiKind == 1 ? 0x282F0A22 : 0xE3180332));
        }
    }
    // 11. A plain value.
    if (kRow.U32(131) != 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x4634383B), {kRow.U32(131)}));
    }
    // 12. The weapon's hand line.
    if (uiClass == kItemInfoClassWeapon) {
        m_kPage.Add(ItemInfoText1(kRow.U8(122) != 0 ? 0x4B437992 : 0x46436F89));
    }
    // 13.
    m_kPage.BlankUnlessBlank();

    // 14. Stat lines 1-5.
    const DataRow kGrade = GradeRowOf(kRow.GetIndexName());
    // Amulets take their base values from the grade row and are shown with their base options, so
    // they follow branches of their own from here on.
    const bool bAmulet = uiClass == kItemInfoClassAmulet;
    for (const StatLineSpec& kStat : kStatLines) {
        const std::string_view kText = ItemInfoText1(kStat.m_uiText);
        const std::int64_t llOpt = kOpt[static_cast<std::size_t>(kStat.m_iKind)];
        const std::int64_t llExtra = kExtra[static_cast<std::size_t>(kStat.m_iKind)];
        // Read before kGrade is tested. The value is used just in the branches that have checked
        // the grade row; the others show options alone.
        const std::int64_t llBase = kGrade.U16(kStat.m_uiGradeOffset);
        // This form is for an amulet whose base value can be shown: the grade row exists, and
        // there is either no item, as when a table entry is displayed, or an item with a valid
        // base option record. Base 10, random 3 and extra 2 give +10 (+5), in yellow because of
        // the extra part.
        if (bAmulet && kGrade && (!pkItem || bExtraRecord)) {
            const ItemInfoColour kColour = llExtra > 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite;
            const bool bBonus = llOpt > 0 || llExtra > 0;
            if (llBase != 0) {
                m_kPage.Add(bBonus ? ItemInfoFormat("%s +%d (+%d)", {kText, llBase, llOpt + llExtra})
                                   : ItemInfoFormat("%s +%d", {kText, llBase}),
                            kColour);
            } else if (bBonus) {
                m_kPage.Add(ItemInfoFormat("%s (+%d)", {kText, llOpt + llExtra}), kColour);
            }
        } else if (bAmulet) {
            // An amulet without a grade row, or an item without a valid base option record, shows
            // its options and leaves the base value out.
            if (llOpt >= 1 || llExtra >= 1) {
                m_kPage.Add(ItemInfoFormat("%s (+%d)", {kText, llOpt + llExtra}),
                            llExtra > 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
            }
        } else if (!kGrade) {
            if (llOpt > 0) {
                m_kPage.Add(ItemInfoFormat("%s (+%d)", {kText, llOpt}));
            }
        } else if (llBase != 0) {
            // Other items with a grade row show the base value and add the random option in
            // brackets if there is one: base 10 and option 3 give +10 (+3).
            m_kPage.Add(llOpt >= 1 ? ItemInfoFormat("%s +%d (+%d)", {kText, llBase, llOpt})
                                   : ItemInfoFormat("%s +%d", {kText, llBase}));
        } else if (llOpt > 0) {
            m_kPage.Add(ItemInfoFormat("%s (+%d)", {kText, llOpt}));
        }
    }

    // 15. The grade row's tenths and grade values.
    if (kGrade) {
        for (const auto& [at, text] : {std::pair<std::size_t, std::uint32_t>{42, 0x68A3E3E7},
                                       {44, 0x72E4CCD1},
                                       {46, 0x72A29BD0}}) {
            // The stored tenths decide whether the line appears, while the text gets whole units:
            // 35 is shown as 3.
            if (kGrade.U16(at) != 0) {
                m_kPage.Add(ItemInfoFormat(ItemInfoText1(text), {kGrade.U16(at) / 10}));
            }
        }
        const std::string_view kGradeText = ItemInfoText3(0xE2DB033E);
        const std::int64_t llGradeBase = kGrade.U16(54);
        // Random and base options of kind 14 are added into one bonus, and the base part alone
        // decides the yellow colour.
        const std::int64_t llGradeBonus = std::int64_t{kOpt[14]} + kExtra[14];
        const ItemInfoColour kGradeColour = kExtra[14] != 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite;
        if (llGradeBase != 0 && llGradeBonus != 0) {
            m_kPage.Add(ItemInfoFormat("%s : +%i (+%d)", {kGradeText, llGradeBase, llGradeBonus}), kGradeColour);
        } else if (llGradeBase != 0) {
            m_kPage.Add(ItemInfoFormat("%s : +%i", {kGradeText, llGradeBase}), kGradeColour);
        } else if (llGradeBonus != 0) {
            m_kPage.Add(ItemInfoFormat("%s : (+%d)", {kGradeText, llGradeBonus}), kGradeColour);
        }
        if (kGrade.U16(56) != 0) {
            m_kPage.Add(ItemInfoFormat("%s : +%i", {ItemInfoText3(0xFBE9C230), int{kGrade.U16(56)}}));
        }
    } else if (kOpt[14] > 0) {
        // Without a grade row there is no base value to show, so just the random option of kind 14
        // is left.
        m_kPage.Add(ItemInfoFormat("%s : (+%d)", {ItemInfoText3(0xE2DB033E), kOpt[14]}));
    }

    // 16-19. Attack, defence, magic attack and magic defence.
    const auto addAttack = [&](std::size_t uiMinAt, std::size_t uiMaxAt, int iKind,
                               std::int64_t llUpgrade, std::size_t uiAmuletBaseAt,
                               const std::array<std::uint32_t, 3>& kAmuletTexts,
                               const std::array<std::uint32_t, 3>& kTexts) {
        // The extra part is kept apart from the random option because it alone turns the line
        // yellow. An upgrade of 12 and a random option of 8 show a bonus of 20 in yellow; without
        // the upgrade the 8 is shown in white.
        const std::int64_t llExtraPart = kExtra[static_cast<std::size_t>(iKind)] + llUpgrade;
        const std::int64_t llBonus = llExtraPart + kOpt[static_cast<std::size_t>(iKind)];
        const std::int64_t llMax = kRow.U32(uiMaxAt);
        const std::int64_t llGradeBase = kGrade.U16(uiAmuletBaseAt);
        // The sources are tested one by one, so parts that cancel out in the sum do not end the
        // work here.
        if (llMax == 0 && kOpt[static_cast<std::size_t>(iKind)] == 0 &&
            kExtra[static_cast<std::size_t>(iKind)] == 0 && llUpgrade == 0 && llGradeBase == 0) {
            return;
        }
        const ItemInfoColour kColour = llExtraPart != 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite;
        if (bAmulet) {
            // Amulets show a single base value from the grade row instead of the minimum and
            // maximum of the item row, with texts from the third table.
            if (llGradeBase >= 1 && llBonus >= 1) {
                m_kPage.Add(ItemInfoFormat(ItemInfoText3(kAmuletTexts[0]), {llGradeBase, llBonus}), kColour);
            } else if (llGradeBase >= 1) {
                m_kPage.Add(ItemInfoFormat(ItemInfoText3(kAmuletTexts[1]), {llGradeBase}), kColour);
            } else if (llBonus >= 1) {
                m_kPage.Add(ItemInfoFormat(ItemInfoText3(kAmuletTexts[2]), {llBonus}), kColour);
            }
        } else if (llMax != 0) {
            // The maximum decides whether there is a range at all; the minimum is read once that
            // is known. A bonus below 1 is left out of a line with a range.
            const std::int64_t llMin = kRow.U32(uiMinAt);
            m_kPage.Add(llBonus >= 1 ? ItemInfoFormat(ItemInfoText1(kTexts[0]), {llMin, llMax, llBonus})
                                     : ItemInfoFormat(ItemInfoText1(kTexts[1]), {llMin, llMax}),
                        kColour);
        } else if (llBonus != 0) {
            // The bonus-only text comes from the third table, while the first two entries of
            // kTexts belong to the first. New text ids have to keep to that split.
            m_kPage.Add(ItemInfoFormat(ItemInfoText3(kTexts[2]), {llBonus}), kColour);
        }
    };
    const auto addDefence = [&](std::size_t uiAt, int iKind, std::int64_t llUpgrade,
                                const std::array<std::uint32_t, 3>& kTexts) {
        // Works like addAttack, but with one value instead of a range and without a form of its
        // own for amulets.
        const std::int64_t llExtraPart = kExtra[static_cast<std::size_t>(iKind)] + llUpgrade;
        const std::int64_t llBonus = llExtraPart + kOpt[static_cast<std::size_t>(iKind)];
        const std::int64_t llValue = kRow.U32(uiAt);
        if (llValue == 0 && llBonus == 0 && llUpgrade == 0 && kOpt[static_cast<std::size_t>(iKind)] == 0 &&
            kExtra[static_cast<std::size_t>(iKind)] == 0) {
            return;
        }
        const ItemInfoColour kColour = llExtraPart != 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite;
        if (llValue != 0) {
            m_kPage.Add(llBonus >= 1 ? ItemInfoFormat(ItemInfoText1(kTexts[0]), {llValue, llBonus})
                                     : ItemInfoFormat(ItemInfoText1(kTexts[1]), {llValue}),
                        kColour);
        } else if (llBonus != 0) {
            m_kPage.Add(ItemInfoFormat(ItemInfoText3(kTexts[2]), {llBonus}), kColour);
        }
    };
    // The slots for both attacks and both defences count twice on purpose: kUpBothAttacks goes
    // into this line and the magic attack line, kUpBothDefences into the two defence lines. The
    // numbers are the offsets of minimum and maximum, the option kind, and the grade row offset
    // that amulets use.
    addAttack(135, 139, 7, allUpgrade[kUpAttack] + allUpgrade[kUpBothAttacks], 58,
              {0xF4020223, 0xF4020123, 0xF402D023}, {0x1D424C56, 0x1E424C56, 0xF402D023});
    addDefence(143, 8, allUpgrade[kUpDefence] + allUpgrade[kUpBothDefences],
               {0x0E454C48, 0x0F454C48, 0xF4F4C126});
    addAttack(147, 151, 9, allUpgrade[kUpMagicAttack] + allUpgrade[kUpBothAttacks], 60,
              {0x1A401227, 0x19401227, 0xE8401227}, {0x2E467194, 0x2E467294, 0xE8401227});
    addDefence(155, 10, allUpgrade[kUpMagicDefence] + allUpgrade[kUpBothDefences],
               {0x7EC8DAE4, 0x7EC9DAE4, 0x82906278});

    // 20. Rates stored as 1000 + tenths of a percent.
    for (const auto& [at, text] : {std::pair<std::size_t, std::uint32_t>{167, 0x3083AB9A},
                                   {175, 0x2186AB8C},
                                   {171, 0x72879FD8},
                                   {179, 0xC2D83928}}) {
        const std::uint32_t uiValue = kRow.U32(at);
        // The test also protects the unsigned subtraction, which would wrap for values below 1000.
        // A stored 1150 is shown as 15, while exactly 1000 means no change and is skipped.
        if (uiValue > 1000) {
            m_kPage.Add(ItemInfoFormat(ItemInfoText1(text), {(uiValue - 1000) / 10}));
        }
    }
    // 21-24. The value lines of options 5 and 11 and the grade rates.
    AddValueLine(m_kPage, kRow.U32(159), kOpt[5] + kExtra[5], ItemInfoText3(0xF4FFB70B),
                 ItemInfoText1(0xD3F94C53), ItemInfoText3(0xF4FFB70C), kExtra[5] != 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
    // The test is made on the finished number, so a stored value below 1010 gives no line instead
    // of a 0; 1050 gives 5.
    if (kGrade && (static_cast<std::int64_t>(kGrade.U16(50)) - 1000) / 10 > 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x21378697), {(kGrade.U16(50) - 1000) / 10}));
    }
    AddValueLine(m_kPage, kRow.U32(163), kOpt[11] + kExtra[11], ItemInfoText3(0xDA292719),
                 ItemInfoText1(0x4338324C), ItemInfoText3(0xDA2A2719), kExtra[11] != 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
    if (kGrade && (static_cast<std::int64_t>(kGrade.U16(52)) - 1000) / 10 > 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x667A819A), {(kGrade.U16(52) - 1000) / 10}));
    }
    // 25. The line at +250 with its upgrade.
    if (kRow.U32(250) != 0) {
        // The upgrade in this slot is shown solely as an addition to the base value; if the row
        // has no value at +250 it has no effect. Both are stored in tenths and shown as whole
        // units.
        if (allUpgrade[kUpLine250] != 0) {
            m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x1B433184),
                                       {kRow.U32(250) / 10, allUpgrade[kUpLine250] / 10}),
                        ItemInfoColours::kYellow);
        } else {
            m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x1B433185), {kRow.U32(250) / 10}));
        }
    }
    // 26. The tenths line at +183 with the weapon-title bonus.
    const std::int32_t iTitleBonus = uiClass == kItemInfoClassWeapon ? WeaponTitleBonus(pkItem) : 0;
    const double dA = kRow.U32(183) / 10.0;
    // Dividing as double keeps the tenths that whole units would lose: a title bonus of 30 and an
    // option of 15 give 4.5.
    const double dB = iTitleBonus / 10.0 + kOpt[6] / 10.0;
    if (dA > 0 && dB > 0) {
        // Yellow marks a share from the weapon's titles; a bonus from the random option alone
        // stays white.
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0xD22E1226), {dA, dB}), iTitleBonus > 0 ? ItemInfoColours::kYellow : ItemInfoColours::kWhite);
    } else if (dA > 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x2E452A83), {dA}));
    } else if (dB > 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0xD22F1226), {dB}));
    }
    // 27. The tenths line at +203.
    if (kRow.U32(203) != 0 && kOpt[12] > 0) {
        // Follows the same three forms as the line before it, with option 12 as the bonus and no
        // title share.
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0xADF1B5B7), {kRow.U32(203) / 10.0, kOpt[12] / 10.0}));
    } else if (kOpt[12] > 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText3(0xAEF1B5B7), {kOpt[12] / 10.0}));
    } else if (kRow.U32(203) != 0) {
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x2E452A84), {kRow.U32(203) / 10.0}));
    }
    // 28. The weapon's delay in seconds.
    if (uiClass == kItemInfoClassWeapon) {
        // Stored in milliseconds: 1500 is shown as 1.5.
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x3F452739), {kRow.U32(123) / 1000.0}));
    }
    // 29. The durability of costumes.
    if (!kIn.m_bShopMode && (uiClass == kItemInfoClassCostumeWeapon || uiClass == kItemInfoClassCostumeShield)) {
        std::uint32_t uiNow = 0;
        std::uint32_t uiMax = 0;
        // The two costume types have no common access to their durability here, so each is tried
        // in turn. Both casts give null for a missing item, and the test of pkItem below then
        // drops the line.
        if (const auto* pkWeapon = dynamic_cast<const ItemCostumeWeapon*>(pkItem)) {
            uiNow = pkWeapon->GetDurability();
            uiMax = pkWeapon->GetMaxDurability();
        } else if (const auto* pkShield = dynamic_cast<const ItemCostumeShield*>(pkItem)) {
            uiNow = pkShield->GetDurability();
            uiMax = pkShield->GetMaxDurability();
        }
        if (pkItem) {
            m_kPage.Add(ItemInfoFormat(ItemInfoText2(0xDA13E036), {uiNow, uiMax}), ItemInfoColours::kYellow);
        }
    }
    // 32.
    m_kPage.BlankUnlessBlank();
}

void ItemInfoText::AddCostumeWeaponLine(const ItemInfoInput& kIn) {
    // AddHeadAndStatLines calls this for items of every class, so the class is sorted out here.
    if (!kIn.m_pkInfo || kIn.m_pkInfo->GetItemClass() != kItemInfoClassCostumeWeapon) {
        return;
    }
    const std::uint32_t uiKindText = CostumeWeaponKindText(kIn.m_pkInfo->GetWeaponKind());
    if (uiKindText == 0) {
        return;
    }
    const Item* pkWeapon = ItemContainer::Instance().GetEquippedWeapon();
    const std::uint64_t ulMask = GetUseClassMask(kIn.m_pkInfo->GetUseClassTypeId());
    // With a weapon in hand the costume must match its kind, and the class is not looked at. With
    // no weapon equipped, the class mask decides instead.
    const bool bRed = pkWeapon ? pkWeapon->GetInfo().GetWeaponKind() != kIn.m_pkInfo->GetWeaponKind()
                               : !IsClassInMask(ulMask, AccountCharData::Instance().GetClass());
    // Both texts are copied into strings because two string views cannot be joined with a plus.
    m_kPage.Add(std::string(ItemInfoText2(0x2D8479A5)) + std::string(ItemInfoText2(uiKindText)),
                bRed ? ItemInfoColours::kRed : ItemInfoColours::kWhite);
}

void ItemInfoText::AddCostumeShieldLine(const ItemInfoInput& kIn) {
    if (!kIn.m_pkInfo || kIn.m_pkInfo->GetItemClass() != kItemInfoClassCostumeShield) {
        return;
    }
    const Item* pkShield = ItemContainer::Instance().GetEquipItem(kShieldSlot);
    const std::uint64_t ulMask = GetUseClassMask(kIn.m_pkInfo->GetUseClassTypeId());
    // Unlike the weapon costume, both conditions count here: the line is red when the shield slot
    // holds something that is not a shield, and also when the player's class is not in the mask.
    // An empty slot does not make it red by itself.
    const bool bRed = (pkShield && pkShield->GetInfo().GetItemClass() != kItemInfoClassShield) ||
                      !IsClassInMask(ulMask, AccountCharData::Instance().GetClass());
    m_kPage.Add(std::string(ItemInfoText2(0x2D8479A5)) + std::string(ItemInfoText3(0xFF441E15)),
                bRed ? ItemInfoColours::kRed : ItemInfoColours::kWhite);
}

// Callers pass the kill count as stored in the licence; the bits outside the mask are removed here
// so that they cannot change which level is found. iLevel receives the level that belongs to the
// returned row.
DataRow FindWeaponTitleRecord(std::uint16_t usMobId, std::uint32_t uiCount, int& iLevel) {
    return WeaponTitleTable::Instance().FindLevelRow(usMobId, uiCount & ItemWeapon::kLicenceCountMask,
                                                     iLevel);
}
