#pragma once
// The item term extension window ("Game\TermExtendWin.nif"). Using a term extension item
// (a charged item whose ChargedEffect row is of kind 37) in the bag hands its name, its
// hours and its bag slot to the window and opens it; the player drags an item with an
// expiry date that TermExtendMatch pairs with that extension into the slot and reads its
// date (red when the extension would pass 90 days). Ok asks, then sends 12/87 and plays
// the extension scene; the answer (12/88) shows the item with its new date.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <cstdint>
#include <memory>
#include <string>

class GameFrameWork;
class MsgBox;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

// The term extension window's one slot: a forge slot; what it takes is the window's choice.
using ItemSlotWin = ForgeSlotInvWin;

class TermExtendWin : public RkWinFrame, public ITermExtendView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\TermExtendWin.nif";
    static constexpr const char* kScene = "TermExtend";
    static constexpr const char* kSound = "MoverUpgrade_Start";
    static constexpr std::int32_t CMD_SLOT_RIGHT = 10;
    static constexpr std::int32_t CMD_SLOT = 11;
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CANCEL = 13;
    static constexpr std::int32_t CMD_HELP = 14;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    static constexpr std::int32_t kNoSlot = 255;
    // An extension that would leave more than this many hours is shown red.
    static constexpr std::int64_t kMaxHours = 2160;

    // The hours from the server's calendar time (as last received) to the packed expiry
    // word; 0 without a calendar time.
    static std::int64_t HoursLeft(std::uint32_t uiExpiry);
    // A packed expiry word as seconds since 2000-01-01 00:00 of its calendar.
    static std::int64_t ExpirySeconds(std::uint32_t uiExpiry);

    TermExtendWin();
    ~TermExtendWin() override;

    // Registered and built; null without the layout, "Frame" or the extension scene.
    static TermExtendWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // ITermExtendView: the extension item used (by the inventory); the item extended.
    void SetExtensionItem(const char* pcName, std::uint16_t usHours, std::int32_t iBagSlot) override;
    void Refresh() override { OnExtended(); }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    void ShowItemTerm(const Item* pkItem);
    void OnExtended();
    void TakeBack();
    void AskConfirm();
    void Cancel();

    ItemSlotWin* GetSlot() const { return m_pkSlot; }
    RkWinBut* GetOk() const { return m_pkOk; }
    MsgBox* GetOpenBox() const { return m_pkBox; }
    std::string GetNotice(int iLine) const;
    // The date's colour: true when red (past 90 days).
    bool IsDateRed() const { return m_bDateRed; }
    bool IsExtensionChosen() const { return m_bChosen; }
    bool IsItemPlaced() const { return m_bPlaced; }

private:
    GameFrameWork* Game() const;
    void SystemText(const std::string& kText) const;
    void SetExtensionDimmed(bool bOn) const;
    // Cancel's and close's common part: slots, texts, bag slots and flags back to none.
    void ClearAll();

    IDirectMessenger* m_pkOwner = nullptr;
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    ItemSlotWin* m_pkSlot = nullptr;
    RkWinText* m_apkNotices[3] = {};
    std::string m_kExtensionName;
    std::uint16_t m_usHours = 0;
    std::int32_t m_iExtensionSlot = kNoSlot;
    std::int32_t m_iItemSlot = kNoSlot;
    bool m_bChosen = false;
    bool m_bPlaced = false;
    bool m_bDateRed = false;
    RkWinBut* m_pkOk = nullptr;
    MsgBox* m_pkBox = nullptr;
    std::unique_ptr<SpriteEffect> m_upScene;
    RkWinSpr* m_pkSceneSprite = nullptr;
};
