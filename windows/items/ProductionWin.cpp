/*
 * Lists the recipes of one trade up to the player's mastery grade, shows the picked recipe's
 * product and materials, and counts down a run of production. OpenForSkill stores the trade and
 * leads to ShowFromTop, which has RefreshSelection rebuild the list and SelectListRecipe pass the
 * picked row to ShowRecipe. A row's data ties list and recipe together: it holds the recipe id, or
 * kHeaderRow for a caption row. The window makes nothing itself: StartProduction and the cancel
 * paths send messages to the parents, and ProduceNext, StopProduction and SetReady move the
 * window's state on.
 */
#include "windows/items/ProductionWin.h"

#include "actors/MainChar.h"
#include "data/CheckedFormat.h"
#include "data/DataRow.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/ProduceNameIndex.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/character/CharacterWinTexts.h"
#include "windows/character/SkillListParts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

const char* ProdText(std::uint32_t uiId) {
    return CharacterWinTexts::Text1(uiId);
}

// Produce.zrn: 0 u16 recipe id, 98 product name, 134 + 36 i material name, 166 + 36 i
// count, 422 u32 mastery kind, 434 u32 mastery needed. ProduceView.zrn: 0 u16 trade,
// 34 name, 134 u32 mastery kind.
constexpr std::size_t kProdProductAt = 98;
// Each material is a 36-byte block: 32 bytes of name, then the count. The third one (i = 2) has
// its name at 206 and its count at 238. Eight blocks reach exactly to the kind at 422, so a ninth
// would read the kind as a name.
constexpr std::size_t kProdMaterialAt = 134;
constexpr std::size_t kProdMaterialStride = 36;
constexpr std::size_t kProdMaterialCountAt = 32;
constexpr std::size_t kProdNameSize = 32;
constexpr std::size_t kProdKindAt = 422;
constexpr std::size_t kProdMasteryAt = 434;
constexpr std::size_t kProdViewNameAt = 34;
constexpr std::size_t kProdViewKindAt = 134;
// Offset in the item view row, not in a produce row. The description runs from here to the end of
// the row.
constexpr std::size_t kProdItemDescriptionAt = 380;
// Highest kind the window lists. RefreshSelection uses this value plus one as its mark for a trade
// that was not found.
constexpr std::uint32_t kProdLastKind = 5;
constexpr std::uint32_t kProdTitleText = 0xE9E5F047;    // TextData
constexpr std::uint32_t kProdProductText = 0xD8FAF1F6;  // TextData
constexpr std::uint32_t kProdMaterialText = 0xE7063C41; // TextData
constexpr std::uint32_t kProdCancelCaption = 0x9EA4A8EF; // TextData
constexpr std::uint32_t kProdGradeText = 0xA2EBECEC;    // TextData
constexpr std::int32_t kProdRecipeRowGap = 0;
constexpr int kProdFont = 7;
// Must stay ascending: GetMasteryGrade counts the thresholds reached, and GetNextThreshold uses
// that count as the index of the one still ahead.
constexpr std::uint32_t kProdThresholds[] = {1000, 12000, 35000, 100000};
const NiColorA kProdWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kProdYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kProdRed(1.0f, 0.0f, 0.0f, 1.0f);

// Accepts null because Create leaves a member null when its widget could not be made, so callers
// need no check of their own.
void ProdSetText(RkWinText* pkText, const char* pcText) {
    if (pkText) {
        pkText->SetText(pcText);
    }
}

void ProdEnable(RkWin* pkWin, bool bEnable) {
    if (pkWin) {
        pkWin->Enable(bEnable);
    }
}

// " %6d" of the mastery a recipe needs, into the buffer.
const std::string& ProdMasteryCell(std::uint32_t uiMastery, std::string& kCell) {
    // A 32-bit number has at most 10 digits, so the buffer is large enough. to_chars writes no
    // terminator, hence the append by length below.
    char acDigits[16];
    const auto kEnd = std::to_chars(acDigits, acDigits + sizeof(acDigits), uiMastery).ptr;
    const auto uiDigits = static_cast<std::size_t>(kEnd - acDigits);
    kCell.assign(1, ' ');
    // The test keeps 6 - uiDigits from wrapping for long numbers. 1000 becomes three spaces and
    // four digits; 1234567 gets the leading space alone and is not cut.
    kCell.append(uiDigits < 6 ? 6 - uiDigits : 0, ' ');
    kCell.append(acDigits, uiDigits);
    return kCell;
}

// The result may be an empty row, so callers test it before reading any field.
DataRow ProdFindRecipe(std::uint16_t usId) {
    return FirstTableRow<ProduceInfoTable>([usId](const DataRow& kRow) { return kRow.U16(0) == usId; });
}

std::uint32_t ProdHeldOf(std::uint16_t usItem) {
    // An item can lie in several bag slots, so the stacks are added up: 30 in one slot and 20 in
    // another give 50. Only bag slots count.
    std::uint32_t uiHeld = 0;
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        const Item* pkItem = ItemContainer::Instance().GetBagItem(i);
        if (pkItem && pkItem->GetItemId() == usItem) {
            uiHeld += pkItem->GetCount();
        }
    }
    return uiHeld;
}

} // namespace

// Shared by all instances and written by OpenForSkill. OnClose does not reset it, so it still
// names the last trade after the window has closed.
std::uint16_t ProductionWin::ms_usCurrentSkill = 0xFFFF;

ProductionWin::~ProductionWin() = default;

// ---- mastery ---------------------------------------------------------------------------------

std::uint32_t ProductionWin::GetMasteryOfKind(std::uint32_t uiKind) {
    // Summed in 64 bits and capped on return, so a very large total stays at the top grade instead
    // of wrapping round to a low one.
    std::uint64_t uiSum = 0;
    for (int i = 0; i < GetPassiveSkillCount(); ++i) {
        const PassiveSkillEntry* pkEntry = GetPassiveSkillEntry(i);
        if (!pkEntry) {
            continue;
        }
        // A learned recipe is a passive skill whose id is also the recipe id. Passive skills
        // without a recipe row, or with one of another kind, add nothing.
        const DataRow kRecipe = ProdFindRecipe(pkEntry->m_usSkillId);
        if (kRecipe && kRecipe.U32(kProdKindAt) == uiKind) {
            uiSum += pkEntry->m_uiValue;
        }
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(uiSum, 0xFFFFFFFFu));
}

int ProductionWin::GetMasteryGrade(std::uint32_t uiMastery) {
    // The grade is the number of thresholds reached, from 0 to 4: 999 gives 0, 1000 gives 1, 12000
    // gives 2 and 100000 gives 4.
    int iGrade = 0;
    for (const std::uint32_t uiThreshold : kProdThresholds) {
        if (uiMastery >= uiThreshold) {
            ++iGrade;
        }
    }
    return iGrade;
}

std::uint32_t ProductionWin::GetNextThreshold(int iGrade) {
    // Returns 0 when no threshold lies ahead (grade 4) or the grade is out of range.
    // RefreshSelection must test for 0 before using the result as the gauge's range.
    return iGrade >= 0 && iGrade < 4 ? kProdThresholds[iGrade] : 0;
}

std::int32_t ProductionWin::GetMaxQuantity(const std::vector<Material>& kMaterials) {
    // The scarcest material decides: 17 held at 5 each allow 3 pieces, 4 held at 2 each allow 2,
    // so the answer is 2. With no limiting material the answer stays kNoLimit.
    std::int64_t iMax = kNoLimit;
    for (const Material& kMaterial : kMaterials) {
        // A material that takes none of the item limits nothing (and divides nothing).
        if (kMaterial.m_uiNeeded == 0) {
            continue;
        }
        // Compared in 64 bits because an unsigned quotient above the signed 32-bit range would
        // turn negative and win the minimum.
        iMax = std::min<std::int64_t>(iMax, kMaterial.m_uiHeld / kMaterial.m_uiNeeded);
    }
    return static_cast<std::int32_t>(iMax);
}

std::vector<ProductionWin::Material> ProductionWin::ReadMaterials(const DataRow& kRecipe) {
    std::vector<Material> kMaterials;
    // An empty recipe row yields an empty list, since the row is tested before anything is read
    // from it.
    for (int i = 0; i < kRecipeMaterials && kRecipe; ++i) {
        const std::size_t uiAt = kProdMaterialAt + kProdMaterialStride * static_cast<std::size_t>(i);
        const std::string_view kName = kRecipe.Text(uiAt, kProdNameSize);
        // The first blank or "-" name ends the list, so later blocks are not read. A name that
        // matches no item is only skipped, and the materials after it move up one place in the
        // result.
        if (kName.empty() || kName == "-") {
            break;
        }
        const ItemInfo kInfo = GetItemInfoByName(kName);
        if (!kInfo) {
            continue;
        }
        Material kMaterial;
        kMaterial.m_usItem = kInfo.GetId();
        kMaterial.m_uiNeeded = kRecipe.U32(uiAt + kProdMaterialCountAt);
        kMaterial.m_uiHeld = ProdHeldOf(kMaterial.m_usItem);
        kMaterials.push_back(kMaterial);
    }
    return kMaterials;
}

// ---- creation ----------------------------------------------------------------------------------

ProductionWin* ProductionWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ProductionWin>([&](ProductionWin& kWin) { return kWin.Create(pkOwner); });
}

bool ProductionWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    // This is the one failure that makes Create return false. Whatever is missing later leaves a
    // null member, which the other methods have to tolerate.
    if (!BeginSkillListFrame(*this, "Game\\ProductWin.nif", "Frame", "ProductionWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    // Layout rectangles and the window share this origin; subtracting it turns a node's place into
    // one inside the window. With an origin of 300, a node at 340 lands at x = 40.
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("IconSlot", nullptr);
    m_pkTitle = kBuilder.CreateSprWithText("ProductSkill", "ProductSkill", 0, kProdWhite, 5, nullptr, 0, 0);
    kBuilder.CreateSprWithText("Product", ProdText(kProdProductText), 0, kProdWhite, 5, nullptr, 0, 0);
    kBuilder.CreateSprWithText("Material", ProdText(kProdMaterialText), 0, kProdWhite, 5, nullptr, 0, 0);
    m_pkProductName = kBuilder.CreateSprWithText("ProductName", "", 0, kProdWhite, 5, nullptr, 0, 0);
    m_pkProductIntro = kBuilder.CreateSprWithText("ProductItemIntro", "", 0, kProdWhite, 0, nullptr, 0, 0);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, nullptr);
    MakeSkillButton(kBuilder, CMD_CLOSE, "Cancel", ProdText(kProdCancelCaption));
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, nullptr);
    }
    m_pkProduce = MakeSkillButton(kBuilder, CMD_PRODUCE, "Product", ProdText(kProduceCaption), &m_pkProductCaption);
    m_pkMore = kBuilder.CreateBut(CMD_MORE, "NextNumNor", "NextNumOver", "NextNumClick", nullptr, nullptr);
    m_pkLess = kBuilder.CreateBut(CMD_LESS, "PreNumNor", "PreNumOver", "PreNumClick", nullptr, nullptr);
    MakeSkillText(kBuilder, "WinTitle", ProdText(kProdTitleText), kProdYellow, 5);
    // The gauge's place is read before its sprites take the layout's pictures over.
    std::int32_t gx = 0, gy = 0, gw = 0, gh = 0;
    const bool bGaugePlace = GetLayoutNodeRect(spLayout, "Fill_Skill", gx, gy, gw, gh);
    kBuilder.CreateSpr("Fill_Skill_Panel", nullptr);
    kBuilder.CreateSpr("Fill_Skill_Back", nullptr);
    m_pkGauge = kBuilder.CreateBar("Fill_Skill", nullptr);
    if (m_pkGauge) {
        m_pkGauge->SetValue(0.0f, 1.0f);
    }
    // The caption over the whole gauge, not cut with it.
    if (bGaugePlace) {
        // Width and height are raised to at least 1 before the cast, because a negative size would
        // become a huge unsigned one.
        m_pkGaugeCaption = RkWinText::New(gx - fx, gy - fy, static_cast<std::uint32_t>(std::max(gw, 1)),
                                          static_cast<std::uint32_t>(std::max(gh, 1)), GetFontByIndex(kProdFont), this,
                                          nullptr, 0);
        if (m_pkGaugeCaption) {
            m_pkGaugeCaption->SetAlign(5);
            m_pkGaugeCaption->SetColor(kProdYellow);
            m_pkGaugeCaption->Enable(false);
        }
    }
    // Reads the node's rectangle before CreateSpr takes the picture over, then sets the icon
    // iInset pixels inside the slot's frame. Without the node it returns null. The icon stays
    // hidden until ShowRecipe gives it an item.
    const auto iconAt = [&](const char* pcNode, std::int32_t iInset) -> ItemIcon* {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            return nullptr;
        }
        kBuilder.CreateSpr(pcNode, nullptr);
        ItemIcon* pkIcon = ItemIcon::New(x - fx + iInset, y - fy + iInset, this);
        if (pkIcon) {
            pkIcon->Show(false);
            pkIcon->HideVarOverlay();
            pkIcon->SetCountShown(false);
            pkIcon->SetTooltipWin(IconSlotWin::ms_pkItemTooltipWin);
        }
        return pkIcon;
    };
    m_pkTarget = iconAt("TargetSlot", 3);
    // Node names count from 1 with two digits while the arrays count from 0: index 0 belongs to
    // "MaterialSlot01", "MaterialIntro01" and "MaterialIntroNum01".
    for (int i = 0; i < kMaterialSlots; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "MaterialSlot%02d", i + 1);
        m_apMaterialIcons[static_cast<std::size_t>(i)] = iconAt(acNode, 1);
        std::snprintf(acNode, sizeof(acNode), "MaterialIntro%02d", i + 1);
        m_apMaterialNames[static_cast<std::size_t>(i)] = MakeSkillText(kBuilder, acNode, "", kProdWhite, 0);
        std::snprintf(acNode, sizeof(acNode), "MaterialIntroNum%02d", i + 1);
        m_apMaterialCounts[static_cast<std::size_t>(i)] = MakeSkillText(kBuilder, acNode, "", kProdWhite, 0);
    }
    m_pkQuantity = MakeSkillText(kBuilder, "Num", "0", kProdWhite, 5);
    const SkillListView kList = MakeSkillList(kBuilder, "ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                              {"Column", "ProductSkillTab"}, CMD_SELECT, CMD_LIST_BAR, kProdRecipeRowGap);
    m_pkList = kList.m_pkList;
    m_pkBar = kList.m_pkBar;
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

RkWinText* ProductionWin::GetMaterialName(int i) const {
    return i >= 0 && i < kMaterialSlots ? m_apMaterialNames[static_cast<std::size_t>(i)] : nullptr;
}

RkWinText* ProductionWin::GetMaterialCount(int i) const {
    return i >= 0 && i < kMaterialSlots ? m_apMaterialCounts[static_cast<std::size_t>(i)] : nullptr;
}

ItemIcon* ProductionWin::GetMaterialIcon(int i) const {
    return i >= 0 && i < kMaterialSlots ? m_apMaterialIcons[static_cast<std::size_t>(i)] : nullptr;
}

// ---- the list ----------------------------------------------------------------------------------

void ProductionWin::AddRecipeRows(std::uint32_t uiKind, int iGrade, std::uint32_t uiMastery) {
    // Adds the recipes of one kind and one grade below the header the caller has just placed. It
    // may add none, which the caller detects from the row count.
    const ProduceInfoTable* pkTable = ProduceInfoTable::GetInstance();
    if (!pkTable || !m_pkList) {
        return;
    }
    std::vector<DataRow> kRecipes;
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // A recipe's grade comes from the mastery it needs, by the same thresholds as the
        // player's: one that needs 5000 belongs to grade 1.
        if (kRow && kRow.U32(kProdKindAt) == uiKind && GetMasteryGrade(kRow.U32(kProdMasteryAt)) == iGrade) {
            kRecipes.push_back(kRow);
        }
    }
    // The stable sort keeps recipes of equal mastery in table order, so their rows do not change
    // places between rebuilds.
    std::stable_sort(kRecipes.begin(), kRecipes.end(), [](const DataRow& a, const DataRow& b) {
        return a.U32(kProdMasteryAt) < b.U32(kProdMasteryAt);
    });
    std::string kCell;
    for (const DataRow& kRecipe : kRecipes) {
        const ItemInfo kProduct = GetItemInfoByName(kRecipe.Text(kProdProductAt, kProdNameSize));
        if (!kProduct) {
            // A recipe whose product is not a known item gets no row, so it can be neither
            // selected nor produced.
            continue;
        }
        const std::uint16_t usId = kRecipe.U16(0);
        const std::uint32_t uiNeeded = kRecipe.U32(kProdMasteryAt);
        // Both cells are built by hand: a list of a thousand recipes is built again on
        // every change of the bag, and formatting was most of its cost.
        kCell.assign(1, ' ').append(kProduct.GetName());
        const std::int32_t iRow = m_pkList->AddRow(kCell.c_str());
        m_pkList->SetCellText(iRow, 1, ProdMasteryCell(uiNeeded, kCell).c_str());
        // The id is what SelectListRecipe and StartProduction read back; the cell texts are for
        // display only.
        m_pkList->SetRowData(iRow, usId);
        // Learned is tested first, so a learned recipe keeps its colour whatever the mastery. Of
        // the others, with mastery 1500 one that needs 1200 gets the second colour and one that
        // needs 5000 the third, though both stand under the same grade.
        if (FindPassiveSkill(usId)) {
            m_pkList->SetRowColor(iRow, 128, 128, 255);
        } else if (uiMastery >= uiNeeded) {
            m_pkList->SetRowColor(iRow, 255, 255, 128);
        } else {
            m_pkList->SetRowColor(iRow, 255, 128, 128);
        }
    }
}

void ProductionWin::RefreshSelection() {
    if (!m_pkList) {
        return;
    }
    // Selection and recipe id must be read before the rows are removed. With nothing selected
    // iRemembered stays kHeaderRow, and no recipe is drawn again below.
    const std::int32_t iSelected = m_pkList->GetSelectedRow();
    std::int32_t iRemembered = kHeaderRow;
    m_pkList->GetRowData(iSelected, iRemembered);
    m_pkList->RemoveAllRows();
    const DataRow kView =
        FirstTableRow<ProduceViewInfoTable>([this](const DataRow& kRow) { return kRow.U16(0) == m_usSkill; });
    // A trade without a view row gets kind 6 and takes the same exit as an unlisted kind: the list
    // stays empty, while title, gauge and recipe details keep what they showed.
    const std::uint32_t uiKind = kView ? kView.U32(kProdViewKindAt) : kProdLastKind + 1;
    if (uiKind > kProdLastKind) {
        SkillListView{m_pkList, m_pkBar}.Finish();
        return;
    }
    const std::string kName(kView.Text(kProdViewNameAt, kProdNameSize));
    ProdSetText(m_pkTitle, kName.c_str());
    const std::uint32_t uiMastery = GetMasteryOfKind(uiKind);
    const int iGrade = GetMasteryGrade(uiMastery);
    const std::uint32_t uiNext = GetNextThreshold(iGrade);
    // Row 0 holds the trade's name. It is marked as a header so that a click on it is not taken
    // for a recipe.
    m_pkList->SetRowData(m_pkList->AddRow(FormatChecked("%s", {kName}).c_str()), kHeaderRow);
    ProdSetText(m_pkGaugeCaption, FormatChecked("( %d/%d )", {uiMastery, uiNext}).c_str());
    if (m_pkGauge) {
        // The last grade has no next threshold: its gauge is full.
        if (uiNext == 0) {
            m_pkGauge->SetValue(1.0f, 1.0f);
        } else {
            // The gauge measures from zero, not from the last threshold: mastery 3000 has 12000
            // ahead and fills a quarter.
            m_pkGauge->SetValue(static_cast<float>(std::min(uiMastery, uiNext)), static_cast<float>(uiNext));
        }
    }
    for (int i = 0; i < kGrades; ++i) {
        const std::int32_t iHeader =
            m_pkList->AddRow(FormatChecked("  %d%s", {i + 1, std::string_view(ProdText(kProdGradeText))}).c_str());
        m_pkList->SetRowData(iHeader, kHeaderRow);
        // Counted after the header went in, so an unchanged count means the grade has no recipes.
        // The header is then taken out again, as it is for grades above the player's.
        const std::int32_t iBefore = m_pkList->GetRowCount();
        if (iGrade >= i) {
            m_pkList->SetRowColor(iHeader, 128, 128, 255);
            AddRecipeRows(uiKind, i, uiMastery);
        }
        if (iGrade < i || m_pkList->GetRowCount() == iBefore) {
            m_pkList->RemoveRow(iHeader);
        }
    }
    if (iRemembered != kHeaderRow) {
        // The quantity is kept here. The list is also rebuilt when the bag changes, and a reset
        // would overwrite the countdown of a running production.
        ShowRecipe(ProdFindRecipe(static_cast<std::uint16_t>(iRemembered)), false);
    }
    m_pkList->SelectRow(iSelected);
    m_pkList->SetAlignAll(4);
    SkillListView{m_pkList, m_pkBar}.Finish();
}

void ProductionWin::SelectListRecipe() {
    if (!m_pkList) {
        return;
    }
    std::int32_t iRow = m_pkList->GetSelectedRow();
    std::int32_t iData = kHeaderRow;
    if (!m_pkList->GetRowData(iRow, iData)) {
        return;
    }
    // A header passes the selection on to the row below, one step only. From a grade header that
    // is its first recipe; from the trade name in row 0 it is another header, and nothing is
    // shown.
    if (iData == kHeaderRow) {
        ++iRow;
        if (!m_pkList->SelectRow(iRow)) {
            return;
        }
        m_pkList->Refresh();
        if (!m_pkList->GetRowData(iRow, iData) || iData == kHeaderRow) {
            return;
        }
    }
    ShowRecipe(ProdFindRecipe(static_cast<std::uint16_t>(iData)), true);
}

void ProductionWin::ReselectRecipe() {
    // Selecting again would set the quantity back to the maximum, which must not happen while
    // ProduceNext is counting it down.
    if (!m_bProducing) {
        SelectListRecipe();
    }
}

void ProductionWin::ShowRecipe(const DataRow& kRecipe, bool bResetQuantity) {
    if (!kRecipe) {
        return;
    }
    const ItemInfo kProduct = GetItemInfoByName(kRecipe.Text(kProdProductAt, kProdNameSize));
    const ItemViewInfo kView = kProduct ? GetItemViewInfo(kProduct.GetId()) : ItemViewInfo();
    // Both item rows are needed. If either is missing, the recipe shown before stays in place
    // together with its quantity limit.
    if (!kProduct || !kView) {
        return;
    }
    ProdSetText(m_pkProductName, std::string(kProduct.GetName()).c_str());
    // The size test comes first because the unsigned subtraction would wrap on a row that ends
    // before the description.
    const std::string_view kDescription = kView.Size() > kProdItemDescriptionAt ? kView.Text(kProdItemDescriptionAt, kView.Size() - kProdItemDescriptionAt) : std::string_view();
    // A lone "-" stands for no description. The text is copied into a string because a string_view
    // need not end in a zero; the copy lives until the call returns.
    ProdSetText(m_pkProductIntro, kDescription == "-" ? "" : std::string(kDescription).c_str());
    if (m_pkTarget) {
        // The item is made from its id just for the icon, so the product can be shown when the
        // player holds none.
        NiPointer<Item> spProduct = ItemFactory::CreateById(kProduct.GetId());
        m_pkTarget->SetItem(spProduct, false);
        m_pkTarget->Show(spProduct != nullptr);
    }
    const std::vector<Material> kMaterials = ReadMaterials(kRecipe);
    for (int i = 0; i < kMaterialSlots; ++i) {
        const std::size_t uiSlot = static_cast<std::size_t>(i);
        // Icons are cleared in every slot first, so a recipe with fewer materials leaves none of
        // the previous one's behind.
        if (ItemIcon* pkIcon = m_apMaterialIcons[uiSlot]) {
            pkIcon->SetItem(nullptr, false);
            pkIcon->Show(false);
        }
        if (uiSlot >= kMaterials.size()) {
            ProdSetText(m_apMaterialNames[uiSlot], "");
            ProdSetText(m_apMaterialCounts[uiSlot], "");
            continue;
        }
        const Material& kMaterial = kMaterials[uiSlot];
        // Compares with the need for a single piece, not for the chosen quantity: 3 held of 5
        // needed reads "3/5" in red.
        const bool bShort = kMaterial.m_uiHeld < kMaterial.m_uiNeeded;
        for (RkWinText* pkText : {m_apMaterialNames[uiSlot], m_apMaterialCounts[uiSlot]}) {
            if (pkText) {
                pkText->SetColor(bShort ? kProdRed : kProdWhite);
            }
        }
        ProdSetText(m_apMaterialNames[uiSlot], std::string(GetItemInfo(kMaterial.m_usItem).GetName()).c_str());
        ProdSetText(m_apMaterialCounts[uiSlot], FormatChecked("%d/%d", {kMaterial.m_uiHeld, kMaterial.m_uiNeeded}).c_str());
        if (ItemIcon* pkIcon = m_apMaterialIcons[uiSlot]) {
            NiPointer<Item> spMaterial = ItemFactory::CreateById(kMaterial.m_usItem);
            pkIcon->SetItem(spMaterial, false);
            pkIcon->Show(spMaterial != nullptr);
        }
    }
    // The limit follows the bag on each call; the chosen quantity follows only on a fresh
    // selection, where it starts at the most that can be made.
    m_iMaxQuantity = GetMaxQuantity(kMaterials);
    if (bResetQuantity) {
        m_iQuantity = m_iMaxQuantity;
    }
}

// ---- production --------------------------------------------------------------------------------

void ProductionWin::Report(const char* pcText) {
    if (pcText && *pcText) {
        ForwardToParents(kTextMessage, const_cast<char*>(pcText), this);
    }
}

void ProductionWin::LockControls(bool bLock) {
    // The produce button is left enabled on purpose: during a run, pressing it is how the player
    // cancels.
    SkillListView{m_pkList, m_pkBar}.Enable(!bLock);
    ProdEnable(m_pkMore, !bLock);
    ProdEnable(m_pkLess, !bLock);
}

void ProductionWin::StartProduction() {
    std::int32_t iData = kHeaderRow;
    // Without a selected recipe row nothing changes and nothing is sent.
    if (!m_pkList || !m_pkList->GetRowData(m_pkList->GetSelectedRow(), iData) || iData == kHeaderRow) {
        return;
    }
    auto usRecipe = static_cast<std::uint16_t>(iData);
    // The list also offers recipes the player has not learned, so the check has to be made here.
    if (!FindPassiveSkill(usRecipe)) {
        Report(ProdText(kNotLearnedText));
        return;
    }
    // Flag, caption and locks are set before the message goes out. If a parent answers with
    // StopProduction during the call, that result stands and ProduceNext returns it.
    m_bProducing = true;
    ProdSetText(m_pkProductCaption, ProdText(kProducingCaption));
    LockControls(true);
    // The message carries a pointer to a local variable, so a receiver must read the recipe id
    // before the call returns.
    ForwardToParents(kStartMessage, &usRecipe, this);
}

void ProductionWin::StopProduction() {
    // Resets only the window's own state: no message is sent and the quantity stays as it was.
    m_bProducing = false;
    ProdSetText(m_pkProductCaption, ProdText(kProduceCaption));
    LockControls(false);
}

void ProductionWin::SetReady(std::uint32_t uiCaptionText) {
    // Must come first, since StopProduction writes the normal caption, which the next line
    // replaces.
    StopProduction();
    ProdSetText(m_pkProductCaption, ProdText(uiCaptionText));
}

bool ProductionWin::ProduceNext() {
    // Counts one piece off and starts the next if any remain. From 3 the calls leave 2 and 1 with
    // a new start each, then 0 with a stop, so three pieces take the first start and two more.
    const std::int32_t iWas = m_iQuantity;
    m_iQuantity = std::max(0, m_iQuantity - 1);
    if (iWas <= 1) {
        StopProduction();
        return false;
    }
    StartProduction();
    // StartProduction can give up without starting, so the flag is returned rather than a plain
    // true.
    return m_bProducing;
}

void ProductionWin::ShowFromTop() {
    SkillListView{m_pkList, m_pkBar}.ToTop();
    RefreshSelection();
    if (m_pkList) {
        // Row 1 is the first grade header, from which SelectListRecipe steps down to the first
        // recipe. During a run that step is left out, because it would reset the quantity.
        m_pkList->SelectRow(1);
        m_pkList->Refresh();
    }
    if (!m_bProducing) {
        SelectListRecipe();
    }
}

void ProductionWin::OpenForSkill(std::uint16_t usSkill) {
    // Stored before anything is drawn, because RefreshSelection looks the trade up by it.
    m_usSkill = usSkill;
    ms_usCurrentSkill = usSkill;
    // A window already shown is redrawn in place; otherwise the manager opens it and OnOpen does
    // the drawing. Without a manager it is drawn directly.
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && IsShown()) {
        ShowFromTop();
        return;
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Open(this);
    } else {
        ShowFromTop();
    }
}

void ProductionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_PRODUCE:
        // A running production is tested first, so the same button cancels it whatever the
        // quantity. The flag stays set until StopProduction is called.
        if (m_bProducing) {
            ForwardToParents(kCancelMessage, nullptr, this);
        } else if (m_iQuantity <= 0) {
            Report(ProdText(kNoQuantityText));
        } else if (g_pkMainChar && g_pkMainChar->IsCollecting()) {
        } else if (g_pkMainChar && g_pkMainChar->IsInMode45()) {
            Report(ProdText(kBusyText));
        } else {
            StartProduction();
        }
        return;
    case CMD_LESS:
        if (m_iQuantity > 0) {
            --m_iQuantity;
        }
        return;
    case CMD_MORE:
        // Together with the test in CMD_LESS this keeps the buttons' steps between 0 and the limit
        // ShowRecipe worked out.
        if (m_iQuantity < m_iMaxQuantity) {
            ++m_iQuantity;
        }
        return;
    case CMD_LIST_BAR:
        SkillListView{m_pkList, m_pkBar}.FollowBar();
        return;
    case CMD_SELECT:
        SelectListRecipe();
        return;
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void ProductionWin::OnOpen() {
    RkWinFrame::OnOpen();
    ShowFromTop();
}

void ProductionWin::OnClose() {
    // Closing the window ends a run: the parents get the cancel message before the base class
    // closes the frame.
    if (m_bProducing) {
        ForwardToParents(kCancelMessage, nullptr, this);
    }
    RkWinFrame::OnClose();
}

void ProductionWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    SkillListView{m_pkList, m_pkBar}.ScrollByWheel();
    char acText[16];
    // The number is written anew on each update, so code that changes m_iQuantity need not touch
    // the text. Sixteen characters hold any 32-bit value with its sign.
    std::snprintf(acText, sizeof(acText), "%d", m_iQuantity);
    ProdSetText(m_pkQuantity, acText);
}
