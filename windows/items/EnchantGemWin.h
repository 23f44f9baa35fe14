#pragma once
// The gem windows: EnchantGemWin puts gems (items of class 34) into the empty sockets of a
// weapon (12/64), EnchantGemDeleteWin takes one out with an "EnchantSocketReload" item
// (12/66). The game screen makes one of each for every layout size (1, 2 and 3 rows:
// "Game\EnchantWin01.nif" .. "03"), opens the one that fits a weapon's sockets, and hands
// on the server's answers (12/65, 12/67). A weapon has up to three sockets; one that may
// still get a socket (flag 0) shows one more row, locked.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>

class IconSlotWin;
class Item;
class RkWinBut;
class RkWinSpr;
class RkWinText;
struct IconSlotDropQuery;

class EnchantGemWin : public RkWinFrame, public IEnchantGemView {
public:
    static constexpr int kMaxRows = 3;
    static constexpr std::uint16_t kNoGem = 0xFFFF;
    static constexpr std::uint16_t kNoLocation = 0xFFFF;
    static constexpr std::uint8_t kGemClass = 34;
    static constexpr std::uint8_t kWeaponClass = 5;
    static constexpr std::int32_t CMD_CLOSE = 5;
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kSound = 3;
    // TextData2 unless named 3.
    static constexpr std::uint32_t kNpcText = 0xCCE10B19;
    static constexpr std::uint32_t kItemNameText = 0x2B4F2789;
    static constexpr std::uint32_t kQuitText = 0xCB06243E;
    static constexpr std::uint32_t kTitleText = 0x1F523439;
    static constexpr std::uint32_t kRemoveTitleText = 0x1E4B2C7A;
    static constexpr std::uint32_t kRegisterTip = 0x5A927D7D;
    static constexpr std::uint32_t kGemSlotTip = 0x2E472839;
    static constexpr std::uint32_t kEmptySocketTip = 0x6E866EC7;
    static constexpr std::uint32_t kLockedSocketTip = 0x76A66687;
    static constexpr std::uint32_t kGemLevelText = 0xCAEBF956;
    static constexpr std::uint32_t kGemText = 0xCAEBFA56;
    static constexpr std::uint32_t kBusyText = 0xBD5A1741;
    static constexpr std::uint32_t kNoGemInSocketText = 0x1A543726;
    static constexpr std::uint32_t kNotWeaponText = 0x8DF3F602;
    static constexpr std::uint32_t kNotGemText = 0xD4FCEAF7;
    static constexpr std::uint32_t kGemMismatchText3 = 0xE94B4980;

    // What a weapon's sockets hold (its socket count at most 3).
    struct Sockets {
        int m_iCount = 0;
        bool m_bCanExtend = false;
        std::array<std::uint16_t, kMaxRows> m_ausGem{kNoGem, kNoGem, kNoGem};
        std::array<std::uint8_t, kMaxRows> m_aucLevel{};
        // The rows the weapon's window has: the count, one more while it may still get a
        // socket (at least 1, at most 3).
        int LayoutRows() const;
        static Sockets Of(const Item* pkWeapon);
    };

    EnchantGemWin();
    ~EnchantGemWin() override;

    // The socketing window of the row count (1, 2, or 3 for any other value); null
    // without its layout.
    static EnchantGemWin* New(IDirectMessenger* pkOwner, std::int32_t iRows);
    virtual bool Create(IDirectMessenger* pkOwner, std::int32_t iRows);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 22: a drop on the target slot or a gem slot (IconSlotDropQuery).
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // Sends 12/64 for the row's gem (EnchantGemDeleteWin: 12/66).
    virtual void InsertGem(int iRow);
    // Fills the rows from the weapon's sockets.
    virtual void ShowSockets(const Sockets& kSockets);

    // ---- the game's calls (IEnchantGemView) ----
    void TakeRecord(const std::uint8_t*, std::size_t) override {}
    // The weapon at the location goes into the target slot; its sockets are shown; sound 3.
    void SetTargetItem(std::uint16_t usLocation, Item* pkItem) override;
    // After a refused request: the row whose gem came from the location is emptied.
    void ClearSlotOfLocation(std::uint16_t usLocation) override;

    // The text of a socket's gem: "description (level)" or the description.
    static std::string GemTitle(std::uint16_t usGem, std::uint8_t ucLevel);

    // ---- parts (tests) ----
    int GetRows() const { return m_iRows; }
    RkWinBut* GetRegisterButton(int iRow) const;
    IconSlotWin* GetGemSlot(int iRow) const;
    IconSlotWin* GetTargetSlot() const { return m_pkTarget; }
    RkWinText* GetRowTitle(int iRow) const;
    RkWinSpr* GetLockMarker() const { return m_pkLockMarker; }
    std::uint16_t GetTargetLocation() const { return m_usTargetLocation; }
    Item* GetTargetItem() const;
    bool IsBusy() const { return m_bBusy; }

protected:
    struct Row {
        RkWinText* m_pkTitle = nullptr;
        IconSlotWin* m_pkSlot = nullptr;
        RkWinBut* m_pkButton = nullptr;
        RkWinSpr* m_pkOverlay = nullptr;
        std::uint16_t m_usGemLocation = kNoLocation;
    };

    bool Build(IDirectMessenger* pkOwner, std::int32_t iRows, const char* pcName, std::uint32_t uiTitle);
    // Sends message 25 with the text up the chain and to the owner.
    void Report(const char* pcText);
    void Send(std::uint16_t usCommand, const std::uint8_t* pucBody, std::size_t uiSize);
    void ShowGem(Row& kRow, std::uint16_t usGem, std::uint8_t ucLevel);
    void EmptyRow(Row& kRow, bool bEmptyTip);
    void SetLocked(bool bLocked);
    // The weapon the target slot shows, or null.
    void TakeTargetDrop(IconSlotDropQuery& kQuery);
    void TakeGemDrop(int iRow, IconSlotDropQuery& kQuery);
    bool IsRemoval() const { return m_bRemoval; }

    std::array<Row, kMaxRows> m_akRows{};
    IconSlotWin* m_pkTarget = nullptr;
    RkWinSpr* m_pkLockMarker = nullptr;
    int m_iRows = 1;
    bool m_bRemoval = false;
    bool m_bBusy = false;
    std::uint16_t m_usTargetLocation = kNoLocation;
};

class EnchantGemDeleteWin : public EnchantGemWin {
public:
    static EnchantGemDeleteWin* New(IDirectMessenger* pkOwner, std::int32_t iRows);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iRows) override;
    // 12/66 {weapon location, row, the reload item's location}; nothing without one.
    void InsertGem(int iRow) override { RemoveGem(iRow); }
    void RemoveGem(int iRow);
    void ShowSockets(const Sockets& kSockets) override;
    // Without an item the location is the "EnchantSocketReload" item in use (the item-use
    // task's call); else as the socketing window.
    void SetTargetItem(std::uint16_t usLocation, Item* pkItem) override;
    // The "EnchantSocketReload" item in use (its 16-bit location).
    void SetReloadItemLocation(std::uint16_t usLocation) { m_usReloadLocation = usLocation; }

private:
    std::uint16_t m_usReloadLocation = kNoLocation;
};
