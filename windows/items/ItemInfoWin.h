#pragma once
// The item tooltip of the game screen: one nine-part box with a column of 80 text lines,
// two rows of money figures with coin pictures (a unit price and a total) and two rows
// that show a price in an item currency. Every window that shows item icons fills it
// from its icon's tooltip step; the window framework then places it beside the icon.
// It exists once: made hidden with the game screen's window set, then only refilled,
// shown and hidden.

#include "data/ItemInfoTab.h"
#include "ui/FrameBoxWin.h"
#include "ui/RkWinText.h"
#include "windows/items/ItemInfoText.h"

#include <array>
#include <cstdint>

class AutoSizingTextWin;
class Item;
class ItemIcon;
class NiSourceTexture;
class RkWinSpr;

class ItemInfoWin : public FrameBoxWin {
    NiDeclareRTTI;

public:
    static constexpr int kLineCount = ItemInfoPage::kLineCount;
    static constexpr int kCoinCount = 4; // gem, gold, silver, copper
    static constexpr std::uint32_t kLineWidth = 256;
    static constexpr const char* kMoneyLayout = "Game\\Money.nif";

    // The kinds of price block: a private store's priced item, a store or inventory
    // item's unit price, an NPC shop entry and a shop's item.
    enum class PriceKind { Priced = 0, Store = 1, ShopEntry = 2, ShopItem = 3 };

    ItemInfoWin();
    ~ItemInfoWin() override;

    // Registered, Create, then OnCreate; null (and unregistered) when the creation fails.
    static ItemInfoWin* New(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                            std::int32_t iCornerHeight);
    // The window made last and not yet destroyed; null when there is none.
    static ItemInfoWin* GetInstance() { return ms_pkInstance; }

    // The box, the 80 lines and the price widgets. False without a box, font 0, a texture
    // or the money layout; a missing coin node does not fail it.
    virtual bool Create(NiSourceTexture* pkTexture, std::int32_t iCornerWidth,
                        std::int32_t iCornerHeight);
    using FrameBoxWin::Create;

    // Fits the box to its content.
    void OnTooltipShown() override;

    // An owned item (null leaves the window empty and forgets the shown item and row).
    void SetItem(Item* pkItem);
    // An item offered by a shop, priced at its row's sale view.
    void SetShopItem(Item* pkItem);
    // An NPC shop entry {slot byte, u16 item id}, without an item object.
    void SetShopEntry(const std::uint8_t* pucEntry);
    // An item with a caller's unit price and its own stack count (1 for riding items).
    void SetStoreItem(Item* pkItem, std::uint64_t ulPrice);
    // An item with a caller's unit price and count (a private store's ware).
    void SetPricedItem(Item* pkItem, std::uint64_t ulPrice, std::int32_t iCount);
    // One line: the amount label and the amount.
    void ShowMoneyAmount(std::int64_t llAmount);
    // The amount as a money row at the top left of the box.
    void ShowMoneyIcons(std::uint64_t ulAmount);
    // One line: the value label and a value.
    void ShowValue(std::int32_t iValue);

    const ItemInfoPage& GetPage() const { return m_kPage; }
    RkWinText* GetLine(int i) const;
    Item* GetShownItem() const { return m_spShownItem; }
    const ItemInfo& GetShownRow() const { return m_kShownRow; }
    std::int32_t GetLineHeight() const { return m_iLineHeight; }
    std::int32_t GetWrapWidth() const { return m_kPage.GetWrapWidth(); }
    // The figure and coin of a money row (0 unit price, 1 total; coin 0 gem .. 3 copper).
    AutoSizingTextWin* GetFigure(int iRow, int iCoin) const;
    RkWinSpr* GetCoin(int iRow, int iCoin) const;
    std::int32_t GetRowX(int iRow) const { return iRow == 0 ? m_iUnitRowX : m_iTotalRowX; }

    // The own money a shop price is compared with; the own character's without a source.
    static std::uint64_t OwnMoney();

protected:
    // Hides the price widgets and empties every line.
    void ClearAll();
    // Copies the page into the text windows.
    void ShowPage();
    // The sections of an item's rows, then the page shown.
    void WriteSections(const ItemInfo& kRow, const ItemViewInfo& kView, Item* pkItem,
                       std::int32_t iLevel, bool bShopMode, bool bSockets);
    struct PriceRequest {
        PriceKind m_eKind;
        std::int64_t m_llCount;
        std::uint64_t m_ulUnitPrice;
    };
    // Clears the window and writes the item's sections, then the price block when one is
    // asked for; the item is remembered as shown when asked (the row always).
    void FillItem(Item* pkItem, const PriceRequest* pkPrice, bool bKeepItem);
    void AddPriceBlock(PriceKind eKind, const ItemViewInfo& kView, std::int64_t llCount,
                       std::uint64_t ulUnitPrice);
    void AddShopEntryPrices(const ItemInfo& kRow, const ItemViewInfo& kView, bool& bPriceBlock);
    // A money row at (x, y); returns its width.
    std::int32_t ShowMoneyRow(int iRow, std::int32_t x, std::int32_t y, std::uint64_t ulAmount,
                              bool bAffordable);
    void ShowCurrencyRows(std::int32_t x, std::int32_t y, std::int32_t iTotalX, std::int32_t iTotalY,
                          std::uint16_t usCurrency, std::int64_t llPerUnit, std::int64_t llCount,
                          bool bAffordable);
    std::int32_t LineY(int i) const { return m_iBorderHeight + i * (m_iLineHeight + 2); }
    std::int32_t MeasureLine(int i) const;

    std::int32_t m_iUnitRowX = 0;
    std::int32_t m_iTotalRowX = 0;
    std::array<NiPointer<RkWinText>, kLineCount> m_aspLines{};
    std::array<std::array<RkWinSpr*, kCoinCount>, 2> m_aapkCoins{};
    std::int32_t m_iCoinWidth = 0;
    std::int32_t m_iCoinHeight = 0;
    std::array<std::array<AutoSizingTextWin*, kCoinCount>, 2> m_aapkFigures{};
    std::int32_t m_iLineHeight = 14;
    NiPointer<Item> m_spShownItem;
    ItemInfo m_kShownRow;
    std::uint16_t m_usOptionChangeLimit = 0;
    ItemIcon* m_pkCurrencyIcon = nullptr;
    ItemIcon* m_pkCurrencyTotalIcon = nullptr;
    AutoSizingTextWin* m_pkCurrencyName = nullptr;
    AutoSizingTextWin* m_pkCurrencyCount = nullptr;
    AutoSizingTextWin* m_pkCurrencyTotal = nullptr;
    std::int32_t m_iCurrencyRowWidth = 0;
    ItemInfoPage m_kPage;

    static ItemInfoWin* ms_pkInstance;
};

NiSmartPointer(ItemInfoWin);
