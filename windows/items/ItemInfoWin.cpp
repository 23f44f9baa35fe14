/*
 * Fills and sizes the item tooltip. The setters clear the window, have ItemInfoText write coloured
 * lines into m_kPage, then ShowPage copies that page into the text widgets Create made. Prices go
 * beside the text: AddPriceBlock reserves page lines for the labels and places coin or currency
 * widgets at the same heights, starting after the measured label width. OnTooltipShown then
 * derives the box size from the page and from the widgets that are shown, so it must run after the
 * content is in place; SetItem calls it itself, the other setters do not.
 */
#include "windows/items/ItemInfoWin.h"

#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemTables.h"
#include "data/Money.h"
#include "data/SingleDataTable.h"
#include "data/SkillTables.h"
#include "data/UseClassType.h"
#include "engine/core/NiNode.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/items/CoinRow.h"
#include "windows/items/ItemInfoFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

NiImplementRTTI(ItemInfoWin, FrameBoxWin);

// The window made last by New. The destructor resets it when that same window goes away.
ItemInfoWin* ItemInfoWin::ms_pkInstance = nullptr;

namespace {

// The order fixes the coin index used throughout: 0 gem, 1 gold, 2 silver, 3 copper. Create reads
// the coin size from index 0, and the figures use the same index as their coin.
constexpr const char* kCoinNodes[ItemInfoWin::kCoinCount] = {"MyGemBtn", "MyGoldBtn", "MySilverBtn",
                                                             "MyCopperBtn"};
constexpr std::int32_t kStartContentWidth = 142;
constexpr std::int32_t kFitExtraWidth = 14;
constexpr std::int32_t kLineGap = 2;
constexpr std::int32_t kFigureFont = 2;
constexpr float kCurrencyIconScale = 0.7f;

// Row offsets of the prices.
constexpr std::size_t kSaleCountAt = 106;
constexpr std::size_t kShopPriceAt = 211;
constexpr std::size_t kSellViewPriceAt = 215;
// An offset into a skill row, unlike the three above, which are read from item rows.
constexpr std::size_t kUseClassOfSkillAt = 267;

// A missing widget counts as width 0. Create tolerates coins, figures and currency widgets that
// could not be made, so the layout code has to cope with null pointers.
std::int32_t InfoWidgetWidth(RkWin* pkWin) {
    return pkWin ? pkWin->GetWidth() : 0;
}

void ShowInfoWidget(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

void SetInfoFigureColour(AutoSizingTextWin* pkText, ItemInfoColour kColour) {
    if (pkText) {
        pkText->SetColorRGBA(kColour.r, kColour.g, kColour.b, kColour.a);
    }
}

// count x unit price in copper, held at the largest amount instead of wrapping round.
std::uint64_t TotalPrice(std::int64_t llCount, std::uint64_t ulUnit) {
    if (llCount <= 0) {
        return 0;
    }
    const auto ulCount = static_cast<std::uint64_t>(llCount);
    if (ulUnit != 0 && ulCount > std::numeric_limits<std::uint64_t>::max() / ulUnit) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return ulCount * ulUnit;
}

// The item-currency row of a view row: the currency item's id and the amount per unit.
bool FindItemCurrency(const ItemViewInfo& kView, std::uint16_t& usCurrency, std::int64_t& llPerUnit) {
    const std::string_view kName = kView.GetIndexName();
    if (kName.empty()) {
        return false;
    }
    const DataRow kMoney = FirstTableRow<ItemMoneyTab>([&](const DataRow& row) { return row.Text(0, 32) == kName; });
    if (!kMoney) {
        return false;
    }
    const ItemInfo kCurrency = GetItemInfoByName(kMoney.Text(32, 32));
    usCurrency = kCurrency ? kCurrency.GetId() : 0xFFFF;
    llPerUnit = kMoney.U16(64);
    return true;
}

} // namespace

ItemInfoWin::ItemInfoWin() = default;

ItemInfoWin::~ItemInfoWin() {
    // Both globals are compared first, so destroying an older window leaves the registration of a
    // newer one in place.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
    if (IconSlotWin::ms_pkItemTooltipWin == this) {
        IconSlotWin::ms_pkItemTooltipWin = nullptr;
    }
}

ItemInfoWin* ItemInfoWin::New(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                              std::int32_t iCornerHeight) {
    ItemInfoWin* pkWin = NewRegisteredWindow<ItemInfoWin>(
        [&](ItemInfoWin& kWin) { return kWin.Create(pkTexture, iCornerWidth, iCornerHeight); });
    // Registration waits until a window has come back, so a null result leaves the previous
    // pointers as they were.
    if (pkWin) {
        ms_pkInstance = pkWin;
        IconSlotWin::ms_pkItemTooltipWin = pkWin;
    }
    return pkWin;
}

// Builds all widgets up front, so that filling the tooltip later only changes texts, positions and
// visibility. A missing texture, font, text line or money layout fails the whole window; a missing
// coin, figure or currency widget is stored as null and skipped later.
bool ItemInfoWin::Create(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                         std::int32_t iCornerHeight) {
    m_usOptionChangeLimit = SingleDataTable::GetValue("LimitRandomOption");
    if (!pkTexture || !CreateBox(pkTexture, iCornerHeight, iCornerWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(0);
    if (!pkFont) {
        return false;
    }
    // The page measures with the font the line widgets draw with. Wrapping, box width and the
    // start of the price rows all rest on these measurements, so the two fonts must stay the same.
    m_kPage.SetFont(pkFont->GetDC());
    int iWidth = 0;
    int iHeight = 0;
    // Must come before the loop, because line positions and heights are computed from
    // m_iLineHeight. If the measurement fails, the member keeps the value it already had.
    if (pkFont->GetDC() && pkFont->GetDC()->GetTextExtent("A", iWidth, iHeight) && iHeight > 0) {
        m_iLineHeight = iHeight;
    }
    for (int i = 0; i < kLineCount; ++i) {
        RkWinText* pkLine = RkWinText::New(iCornerWidth, iCornerHeight + kLineGap + i * (m_iLineHeight + kLineGap),
                                           kLineWidth, static_cast<std::uint32_t>(m_iLineHeight + 4), pkFont,
                                           this, nullptr, 0);
        if (!pkLine) {
            return false;
        }
        pkLine->Enable(false);
        if (RkTextGeometry* pkText = pkLine->GetTextGeometry()) {
            // Long texts are already split by the page, one piece per line. Wrapping again in the
            // widget would break the match between page line i and widget i that the price rows
            // rely on.
            pkText->SetWrap(false);
        }
        m_aspLines[static_cast<std::size_t>(i)] = pkLine;
    }
    SetBoxSize(2 * iCornerWidth + kStartContentWidth, m_iLineHeight + 2 * iCornerHeight);
    Show(false);

    NiNodePtr spLayout;
    if (!LoadCachedLayout(kMoneyLayout, spLayout)) {
        return false;
    }
    // Both rows are built from the same four layout nodes. Row 0 shows the unit price and row 1
    // the total.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kCoinCount; ++c) {
            RkWinSpr* pkCoin = AddLayoutSprite(spLayout, kCoinNodes[c], 0);
            if (pkCoin) {
                pkCoin->Enable(false);
            }
            m_aapkCoins[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pkCoin;
            AutoSizingTextWin* pkFigure = AutoSizingTextWin::New(0, 0, GetFontByIndex(kFigureFont), this);
            if (pkFigure) {
                pkFigure->Enable(false);
            }
            m_aapkFigures[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pkFigure;
        }
    }
    // One coin's size stands for all of them in the layout sums. Without that sprite the size
    // members keep their earlier values.
    if (RkWinSpr* pkGem = m_aapkCoins[0][0]) {
        m_iCoinWidth = pkGem->GetWidth();
        m_iCoinHeight = pkGem->GetHeight();
    }
    m_pkCurrencyIcon = ItemIcon::New(0, 0, this);
    m_pkCurrencyTotalIcon = ItemIcon::New(0, 0, this);
    for (ItemIcon* pkIcon : {m_pkCurrencyIcon, m_pkCurrencyTotalIcon}) {
        if (pkIcon) {
            pkIcon->Enable(false);
            pkIcon->SetScale(kCurrencyIconScale);
        }
    }
    m_pkCurrencyName = AutoSizingTextWin::New(0, 0, GetFontByIndex(kFigureFont), this);
    m_pkCurrencyCount = AutoSizingTextWin::New(0, 0, GetFontByIndex(kFigureFont), this);
    m_pkCurrencyTotal = AutoSizingTextWin::New(0, 0, GetFontByIndex(kFigureFont), this);
    // Hides the price widgets just made, so the first tooltip starts from the same state as later
    // ones.
    ClearAll();
    return true;
}

RkWinText* ItemInfoWin::GetLine(int i) const {
    return i >= 0 && i < kLineCount ? m_aspLines[static_cast<std::size_t>(i)] : nullptr;
}

AutoSizingTextWin* ItemInfoWin::GetFigure(int iRow, int iCoin) const {
    if (iRow < 0 || iRow > 1 || iCoin < 0 || iCoin >= kCoinCount) {
        return nullptr;
    }
    return m_aapkFigures[static_cast<std::size_t>(iRow)][static_cast<std::size_t>(iCoin)];
}

RkWinSpr* ItemInfoWin::GetCoin(int iRow, int iCoin) const {
    if (iRow < 0 || iRow > 1 || iCoin < 0 || iCoin >= kCoinCount) {
        return nullptr;
    }
    return m_aapkCoins[static_cast<std::size_t>(iRow)][static_cast<std::size_t>(iCoin)];
}

std::uint64_t ItemInfoWin::OwnMoney() {
    return AccountCharData::Instance().GetMoney();
}

// Returns the window to an empty state: price widgets hidden, row positions zeroed, page and text
// widgets emptied. Hiding matters for the size too, because OnTooltipShown counts coins by whether
// they are shown. The shown item and its row are left alone; FillItem and SetShopEntry reset those
// themselves.
void ItemInfoWin::ClearAll() {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kCoinCount; ++c) {
            ShowInfoWidget(GetCoin(r, c), false);
            ShowInfoWidget(GetFigure(r, c), false);
        }
    }
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pkCurrencyIcon, m_pkCurrencyTotalIcon, m_pkCurrencyName,
                                                      m_pkCurrencyCount, m_pkCurrencyTotal}) {
        ShowInfoWidget(pkWin, false);
    }
    m_iCurrencyRowWidth = 0;
    m_iUnitRowX = 0;
    m_iTotalRowX = 0;
    m_kPage.Clear();
    ShowPage();
}

// Copies all 80 lines, including the empty ones, so that texts left from a longer tooltip
// disappear. Changes to m_kPage are not visible until this runs.
void ItemInfoWin::ShowPage() {
    for (int i = 0; i < kLineCount; ++i) {
        RkWinText* pkLine = GetLine(i);
        if (!pkLine) {
            continue;
        }
        const ItemInfoPage::Line& kLine = m_kPage.GetLine(i);
        pkLine->SetColorRGBA(kLine.m_kColour.r, kLine.m_kColour.g, kLine.m_kColour.b, kLine.m_kColour.a);
        pkLine->SetText(kLine.m_kText.c_str());
    }
}

std::int32_t ItemInfoWin::MeasureLine(int i) const {
    return m_kPage.Measure(m_kPage.GetLine(i).m_kText);
}

// The input struct only points at the two rows, so they must live until AddAll returns; here they
// belong to the caller.
void ItemInfoWin::WriteSections(const ItemInfo& kRow, const ItemViewInfo& kView, Item* pkItem,
                                std::int32_t iLevel, bool bShopMode, bool bSockets) {
    ItemInfoText kText(m_kPage);
    kText.SetOptionChangeLimit(m_usOptionChangeLimit);
    ItemInfoInput kIn;
    kIn.m_pkInfo = &kRow;
    kIn.m_pkView = &kView;
    kIn.m_iUpgradeLevel = iLevel;
    kIn.m_pkItem = pkItem;
    kIn.m_bShopMode = bShopMode;
    kText.AddAll(kIn, bSockets);
}

namespace {

// Riding items keep their level in a separate value, so the item class decides which getter is
// asked. No item means level 0.
std::int32_t LevelOf(const Item* pkItem) {
    if (!pkItem) {
        return 0;
    }
    const std::uint32_t uiLevel = pkItem->GetInfo().GetItemClass() == kItemInfoClassRiding
                                      ? pkItem->GetRidingUpgradeLevel()
                                      : pkItem->GetUpgradeLevel();
    return static_cast<std::int32_t>(uiLevel);
}

} // namespace

// The shared path of the setters that take an item object. Clearing comes first, so a null item
// leaves an empty tooltip. If either table row is missing no text is written, yet the item and its
// row are still recorded as asked. The price block is added after the sections because it starts
// at the page's current line count.
void ItemInfoWin::FillItem(Item* pkItem, const PriceRequest* pkPrice, bool bKeepItem) {
    ClearAll();
    m_spShownItem = nullptr;
    m_kShownRow = ItemInfo();
    if (!pkItem) {
        return;
    }
    const ItemInfo kRow = pkItem->GetInfo();
    const ItemViewInfo kView = pkItem->GetViewInfo();
    if (kRow && kView) {
        // Priced forms leave out the socket lines: the gem panel goes with owned items.
        WriteSections(kRow, kView, pkItem, LevelOf(pkItem), false, !pkPrice);
        if (pkPrice) {
            AddPriceBlock(pkPrice->m_eKind, kView, pkPrice->m_llCount, pkPrice->m_ulUnitPrice);
        }
    }
    if (bKeepItem) {
        m_spShownItem = pkItem;
    }
    m_kShownRow = kRow;
    ShowPage();
}

// Shows an item without a price and with its socket lines, then fits the box at once. For a null
// item the box keeps its former size.
void ItemInfoWin::SetItem(Item* pkItem) {
    FillItem(pkItem, nullptr, true);
    if (pkItem) {
        OnTooltipShown();
    }
}

void ItemInfoWin::SetShopItem(Item* pkItem) {
    // The shop's item is no item of the player's: no gem socket panel goes with it.
    const PriceRequest kPrice{PriceKind::ShopItem, pkItem ? pkItem->GetCount() : 0,
                              pkItem ? pkItem->GetInfo().U32(kSellViewPriceAt) : 0};
    FillItem(pkItem, &kPrice, false);
}

void ItemInfoWin::SetStoreItem(Item* pkItem, std::uint64_t ulPrice) {
    const bool bRiding = pkItem && pkItem->GetInfo().GetItemClass() == kItemInfoClassRiding;
    // A riding item is priced as a single piece, whatever its count says. A null item gives a
    // count of 0, and FillItem returns before using it.
    const PriceRequest kPrice{PriceKind::Store, bRiding ? 1 : pkItem ? pkItem->GetCount() : 0, ulPrice};
    FillItem(pkItem, &kPrice, true);
}

// The caller supplies both count and unit price. This kind has its own label and is not compared
// with the player's money, so its figures stay white.
void ItemInfoWin::SetPricedItem(Item* pkItem, std::uint64_t ulPrice, std::int32_t iCount) {
    const PriceRequest kPrice{PriceKind::Priced, iCount, ulPrice};
    FillItem(pkItem, &kPrice, true);
}

// Builds the tooltip from a shop entry's bytes and the tables alone. There is no item object, so
// the shown item and shown row stay empty and the upgrade level stays 0.
void ItemInfoWin::SetShopEntry(const std::uint8_t* pucEntry) {
    ClearAll();
    m_spShownItem = nullptr;
    m_kShownRow = ItemInfo();
    if (!pucEntry) {
        return;
    }
    // The id is stored low byte first in bytes 1 and 2: 0x34 followed by 0x12 gives 0x1234. At
    // least three bytes must be readable.
    const auto usId = static_cast<std::uint16_t>(pucEntry[1] | pucEntry[2] << 8);
    const ItemInfo kRow = GetItemInfo(usId);
    const ItemViewInfo kView = GetItemViewInfo(usId);
    if (!kRow || !kView) {
        return;
    }
    ItemInfoText kText(m_kPage);
    ItemInfoInput kIn;
    kIn.m_pkInfo = &kRow;
    kIn.m_pkView = &kView;
    kIn.m_bShopMode = true;
    kText.AddHeadAndStatLines(kIn);
    kText.AddBodyLines(kIn);
    kText.AddActionEffectLines(kIn);
    kText.AddSetItemLines(kIn);
    bool bPriceBlock = true;
    AddShopEntryPrices(kRow, kView, bPriceBlock);
    // Has to happen before the price block, which takes its starting line from the counter.
    // Dropping the blank later would remove the block's own closing line instead.
    m_kPage.DropTrailingBlank();
    if (bPriceBlock) {
        AddPriceBlock(PriceKind::ShopEntry, kView, kRow.U32(kSaleCountAt), kRow.U32(kShopPriceAt));
    }
    ShowPage();
}

// Adds the lines for skill classes, points and coins, and reports through bPriceBlock whether the
// block with money or item currency should follow. An item currency suppresses the point and coin
// lines, since that block then shows the price.
void ItemInfoWin::AddShopEntryPrices(const ItemInfo& kRow, const ItemViewInfo& kView, bool& bPriceBlock) {
    AccountCharData& kMe = AccountCharData::Instance();
    std::uint16_t usCurrency = 0;
    std::int64_t llPerUnit = 0;
    const bool bCurrency = FindItemCurrency(kView, usCurrency, llPerUnit);
    const std::int64_t llSaleCount = kRow.U32(kSaleCountAt);
    // Skill books: the classes that may learn the skill.
    const auto* pkSkills = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo kSkill = pkSkills ? pkSkills->FindByName(kRow.GetIndexName()) : ActiveSkillInfo();
    if (kSkill && FindActSkillViewInfoByName(kRow.GetIndexName())) {
        const std::uint64_t ulMask = GetUseClassMask(kSkill.U32(kUseClassOfSkillAt));
        char acClasses[256] = {};
        ClassMaskToText(ulMask, acClasses, sizeof(acClasses));
        // The class number selects one bit of the mask, so class 5 tests bit 5. The limit of 64
        // comes first because shifting a 64-bit value by 64 or more is undefined.
        const bool bMine = kMe.GetClass() < 64 && (ulMask >> kMe.GetClass() & 1) != 0;
        m_kPage.Add(ItemInfoFormat(ItemInfoText1(0x9FF5FBEC), {acClasses}), bMine ? ItemInfoColours::kWhite : ItemInfoColours::kRed);
        m_kPage.AddBlank();
    }
    const std::int64_t llPoints = kRow.GetPointPrice();
    if (llPoints != 0 && kRow.GetGuildPrice() == 0 && !bCurrency) {
        // The price is per unit, so a sale count of 10 at 30 points shows 300.
        const std::int64_t llNeeded = llPoints * llSaleCount;
        m_kPage.Add(ItemInfoFormat("%s: %d", {ItemInfoText1(0xD4E9322A), llNeeded}),
                    llNeeded < kMe.GetHonourPoints() ? ItemInfoColours::kWhite : ItemInfoColours::kRed);
        m_kPage.AddBlank();
    }
    const std::int64_t llCoins = kRow.GetCoinPrice();
    if (llCoins != 0 && !bCurrency) {
        // The held amount is unsigned, and capping it before the cast keeps a huge value from
        // turning negative in the signed comparisons below.
        const auto llHeld = static_cast<std::int64_t>(std::min<std::uint64_t>(kMe.GetCoin(), INT64_MAX));
        const std::string kUnit(ItemInfoText2(0xD75E3C3E));
        // The unit line and the total line are coloured separately. With 50 coins held, a price of
        // 10 and a count of 10, the unit line is white and the total of 100 is red.
        m_kPage.Add(ItemInfoFormat("%s %d %s", {ItemInfoFormat(ItemInfoText2(0x7A9898DE), {llSaleCount}), llCoins, kUnit}),
                    llHeld > llCoins ? ItemInfoColours::kWhite : ItemInfoColours::kRed);
        m_kPage.AddBlank();
        m_kPage.Add(ItemInfoFormat("%s %d %s", {ItemInfoText1(0x9EB2A8F8), llCoins * llSaleCount, kUnit}),
                    llHeld > llCoins * llSaleCount ? ItemInfoColours::kWhite : ItemInfoColours::kRed);
        m_kPage.AddBlank();
    }
    // False only for an entry sold purely for coins: no money price, a coin price, and no item
    // currency. An entry with no price at all still gets the block.
    bPriceBlock = kRow.U32(kShopPriceAt) > 0 || llCoins == 0 || bCurrency;
}

void ItemInfoWin::AddPriceBlock(PriceKind eKind, const ItemViewInfo& kView, std::int64_t llCount,
                                std::uint64_t ulUnitPrice) {
    const int n = m_kPage.GetCount();
    if (n >= kLineCount) {
        return;
    }
    std::uint16_t usCurrency = 0;
    std::int64_t llPerUnit = 0;
    // Item currency applies to shop entries alone; the other kinds show money even if the view row
    // has a currency row. The affordable colour is judged by the price of one unit and used for
    // both rows.
    if (eKind == PriceKind::ShopEntry && FindItemCurrency(kView, usCurrency, llPerUnit)) {
        const bool bEnough = ItemContainer::Instance().CountAllById(usCurrency) >= llPerUnit;
        const ItemInfoColour kColour = bEnough ? ItemInfoColours::kWhite : ItemInfoColours::kRed;
        m_kPage.Put(n, ItemInfoText3(0x10361F2F), kColour);
        if (llCount > 0 && n + 3 < kLineCount) {
            m_kPage.Put(n + 2, ItemInfoText3(0x2B2A247A), kColour);
            m_kPage.Put(n + 3, ItemInfoPage::kBlank);
            m_kPage.SetCount(n + 4);
            ShowCurrencyRows(m_iBorderWidth + MeasureLine(n) + 5, LineY(n), m_iBorderWidth + MeasureLine(n + 2) + 5,
                             LineY(n + 2), usCurrency, llPerUnit, llCount, bEnough);
        } else if (n + 1 < kLineCount) {
            m_kPage.Put(n + 1, ItemInfoPage::kBlank);
            m_kPage.SetCount(n + 2);
        }
        return;
    }
    const bool bShopKind = eKind == PriceKind::ShopEntry || eKind == PriceKind::ShopItem;
    // The two shop kinds compare the player's money with the unit price. The other kinds count as
    // affordable, so they are drawn white.
    const bool bAffordable = !bShopKind || OwnMoney() >= ulUnitPrice;
    const ItemInfoColour kColour = bAffordable ? ItemInfoColours::kWhite : ItemInfoColours::kRed;
    if (llCount > 0) {
        const std::uint32_t uiLabel = eKind == PriceKind::Priced ? 0x3089A194 : 0x98A2FCFE;
        m_kPage.Put(n, ItemInfoFormat(ItemInfoText1(uiLabel), {llCount}), kColour);
        if (n + 2 < kLineCount) {
            m_kPage.Put(n + 2, ItemInfoFormat("%s", {ItemInfoText1(0x9EB2A8F8)}), kColour);
        }
        if (n + 3 < kLineCount) {
            m_kPage.Put(n + 3, ItemInfoPage::kBlank);
        }
        // SetCount limits the result to 80, so a block that starts near the end of the column
        // cannot push the counter past it.
        m_kPage.SetCount(n + 4);
        // The position is kept in a member because OnTooltipShown needs the row's start to work
        // out how far right the coins reach.
        m_iUnitRowX = m_iBorderWidth + MeasureLine(n) + 7;
        ShowMoneyRow(0, m_iUnitRowX, LineY(n), ulUnitPrice, bAffordable);
        if (n + 2 < kLineCount) {
            m_iTotalRowX = m_iBorderWidth + MeasureLine(n + 2) + 7;
            ShowMoneyRow(1, m_iTotalRowX, LineY(n + 2), TotalPrice(llCount, ulUnitPrice), bAffordable);
        }
    } else {
        m_kPage.Put(n, "", kColour);
        m_kPage.Put(n + 1, ItemInfoPage::kBlank);
        if (n + 2 < kLineCount) {
            m_kPage.Put(n + 2, ItemInfoPage::kBlank);
        }
        m_kPage.SetCount(n + 3);
    }
}

// Row 0 or 1 picks the set of figures and coins. The index is not checked here, so callers must
// pass one of those two.
std::int32_t ItemInfoWin::ShowMoneyRow(int iRow, std::int32_t x, std::int32_t y, std::uint64_t ulAmount,
                                       bool bAffordable) {
    const ItemInfoColour kColour = bAffordable ? ItemInfoColours::kWhite : ItemInfoColours::kRed;
    const std::uint8_t aucRgba[4] = {kColour.r, kColour.g, kColour.b, kColour.a};
    const auto u = static_cast<std::size_t>(iRow);
    return PlaceCoinRow(m_aapkFigures[u].data(), m_aapkCoins[u].data(), x, y, ulAmount, m_iCoinWidth, aucRgba);
}

// Places the first row as count, icon and name with amount, and the second as icon and total. With
// x = 100, a count width of 30 and a coin width of 16, the icon sits at 130 and the name at 152.
// Texts are fitted before their widths are read, since the following positions and the row width
// depend on them.
void ItemInfoWin::ShowCurrencyRows(std::int32_t x, std::int32_t y, std::int32_t iTotalX, std::int32_t iTotalY,
                                   std::uint16_t usCurrency, std::int64_t llPerUnit, std::int64_t llCount,
                                   bool bAffordable) {
    const std::string_view kName = GetItemInfo(usCurrency).GetName();
    const ItemInfoColour kColour = bAffordable ? ItemInfoColours::kWhite : ItemInfoColours::kRed;
    std::int32_t iCountWidth = 0;
    if (m_pkCurrencyCount) {
        m_pkCurrencyCount->SetTextAndFit(ItemInfoFormat(ItemInfoText3(0x2B2A567A), {llCount}).c_str());
        m_pkCurrencyCount->SetPos(x + 3, y + 3);
        SetInfoFigureColour(m_pkCurrencyCount, kColour);
        m_pkCurrencyCount->Show(true);
        iCountWidth = InfoWidgetWidth(m_pkCurrencyCount);
    }
    if (m_pkCurrencyIcon) {
        m_pkCurrencyIcon->SetItemById(usCurrency);
        m_pkCurrencyIcon->SetPos(x + iCountWidth, y - 5);
        m_pkCurrencyIcon->Show(true);
    }
    if (m_pkCurrencyName) {
        m_pkCurrencyName->SetTextAndFit(ItemInfoFormat(ItemInfoText3(0x10361F61), {kName, llPerUnit}).c_str());
        m_pkCurrencyName->SetPos(x + iCountWidth + m_iCoinWidth + 6, y + 3);
        SetInfoFigureColour(m_pkCurrencyName, kColour);
        m_pkCurrencyName->Show(true);
    }
    if (m_pkCurrencyTotalIcon) {
        m_pkCurrencyTotalIcon->SetItemById(usCurrency);
        m_pkCurrencyTotalIcon->SetPos(iTotalX, iTotalY - 5);
        m_pkCurrencyTotalIcon->Show(true);
    }
    if (m_pkCurrencyTotal) {
        m_pkCurrencyTotal->SetTextAndFit(
            ItemInfoFormat(ItemInfoText3(0x10361F61), {kName, llCount * llPerUnit}).c_str());
        m_pkCurrencyTotal->SetPos(iTotalX + m_iCoinWidth + 6, iTotalY + 3);
        SetInfoFigureColour(m_pkCurrencyTotal, kColour);
        m_pkCurrencyTotal->Show(true);
    }
    // Both rows must fit: each from its start to the end of its text.
    const std::int32_t iFirstEnd = m_pkCurrencyName ? m_pkCurrencyName->GetX() + InfoWidgetWidth(m_pkCurrencyName) : x;
    const std::int32_t iSecondEnd = m_pkCurrencyTotal ? m_pkCurrencyTotal->GetX() + InfoWidgetWidth(m_pkCurrencyTotal)
                                                      : iTotalX;
    // Stored relative to the border, because OnTooltipShown compares it with text widths that also
    // start there.
    m_iCurrencyRowWidth = std::max(iFirstEnd, iSecondEnd) - m_iBorderWidth;
}

void ItemInfoWin::ShowMoneyAmount(std::int64_t llAmount) {
    ClearAll();
    m_kPage.Add(ItemInfoFormat("%s: %lld", {ItemInfoText1(0x455F99AC), llAmount}));
    ShowPage();
}

// Draws the amount as coins with no text at all. The page stays empty, so the box size comes
// entirely from coin row 0, which is why its start is recorded in m_iUnitRowX.
void ItemInfoWin::ShowMoneyIcons(std::uint64_t ulAmount) {
    ClearAll();
    m_iUnitRowX = m_iBorderWidth;
    ShowMoneyRow(0, m_iUnitRowX, m_iBorderHeight, ulAmount, true);
}

void ItemInfoWin::ShowValue(std::int32_t iValue) {
    ClearAll();
    m_kPage.Add(ItemInfoFormat("%s:%d", {ItemInfoText1(0x9BAE96E8), iValue}));
    ShowPage();
}

// Takes the widest of the text lines and price rows as the width and sums the heights. It reads
// the page and the widgets' shown state, so calling it before the content is set would fit the box
// to the old content.
void ItemInfoWin::OnTooltipShown() {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    for (int i = 0; i < kLineCount; ++i) {
        const std::string& kText = m_kPage.GetLine(i).m_kText;
        // Empty lines add no height, while a blank line holds a space and does count.
        if (kText.empty()) {
            continue;
        }
        iWidth = std::max(iWidth, MeasureLine(i));
        iHeight += m_iLineHeight + kLineGap;
    }
    // Adds figure, coin and a gap of 2 for each shown coin. The result -1 marks a row with no
    // coins shown, so the row's start is not mistaken for content.
    const auto rowWidth = [&](int iRow) {
        std::int32_t iRowWidth = 0;
        bool bShown = false;
        for (int c = 0; c < kCoinCount; ++c) {
            RkWin* pkCoin = GetCoin(iRow, c);
            if (pkCoin && pkCoin->IsShown()) {
                bShown = true;
                iRowWidth += InfoWidgetWidth(GetFigure(iRow, c)) + m_iCoinWidth + 2;
            }
        }
        return bShown ? iRowWidth : -1;
    };
    const std::int32_t iUnitRow = rowWidth(0);
    if (iUnitRow >= 0) {
        // The row's start is measured from the box edge and the text widths from the border, so
        // the border is subtracted. With a border of 10, a start of 67 and a row of 80, the
        // content is 137 wide.
        iWidth = std::max(iWidth, m_iUnitRowX - m_iBorderWidth + iUnitRow);
        iHeight += m_iCoinHeight + kLineGap;
    }
    const std::int32_t iTotalRow = rowWidth(1);
    // The total adds width but no height, because its label on line n + 2 was already counted as a
    // text line.
    if (iTotalRow >= 0) {
        iWidth = std::max(iWidth, m_iTotalRowX - m_iBorderWidth + iTotalRow);
    }
    if (m_pkCurrencyIcon && m_pkCurrencyIcon->IsShown()) {
        iWidth = std::max(iWidth, m_iCurrencyRowWidth);
    }
    // With nothing to show the box keeps its previous size instead of shrinking to its borders.
    if (iWidth == 0) {
        return;
    }
    // A tooltip never grows past the screen.
    std::int32_t iBoxWidth = iWidth + 2 * m_iBorderWidth + kFitExtraWidth;
    std::int32_t iBoxHeight = iHeight + 2 * m_iBorderHeight;
    // A screen size of 0 skips the limit, which would otherwise reduce the box to nothing.
    if (ms_uiScreenWidth > 0) {
        iBoxWidth = std::min(iBoxWidth, static_cast<std::int32_t>(ms_uiScreenWidth));
    }
    if (ms_uiScreenHeight > 0) {
        iBoxHeight = std::min(iBoxHeight, static_cast<std::int32_t>(ms_uiScreenHeight));
    }
    SetBoxSize(iBoxWidth, iBoxHeight);
}
