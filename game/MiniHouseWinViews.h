#pragma once
// What the game tells the mini-house windows and asks of them. A window whose class is not
// built yet has no view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstdint>
#include <string>

class Item;

// mhInfoWin and mhPortalListWin: back to their first state.
class IMiniHouseResetView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
};

// What mhRepairObjWin asks to repair: the repair kit's bag slot and the object's id.
struct MiniHouseRepairRequest {
    std::uint8_t m_ucKitSlot = 0;
    std::uint16_t m_usObjectId = 0;
};

// mhRepairObjWin: back to its first state; the bag slot of the repair kit shown (0: none);
// its object forgotten (and its lock let go); the repair it asks for; the world manager's
// clock (seconds since 1970) its times count from.
class IRepairObjView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
    virtual void TakeRepairSlot(std::int32_t iSlot) = 0;
    virtual void ForgetObject() = 0;
    virtual MiniHouseRepairRequest GetRepairRequest() const = 0;
    virtual void SetServerTime(std::uint32_t uiSeconds) = 0;
    // The house clock's step, every frame whether the window is shown or not (a minute
    // at most per call).
    virtual void StepClock(std::uint32_t uiTickMs) = 0;
};

// mhMouseControlWin: placed so the cursor at (x, y) lies at its anchor; its mode (0 or 1).
class IMouseControlView : public virtual IGameWinView {
public:
    virtual void PlaceAtCursor(std::int32_t iX, std::int32_t iY) = 0;
    virtual void SetMode(int iMode) = 0;
};

// The values of the mini-house info panel that the settings panel shows.
struct MiniHouseInfoValues {
    std::string m_kName;     // the house's name text
    std::string m_kOwnText;  // the info window's own text (when the name is empty)
    std::string m_kPassword; // the visit password
    bool m_bFlag = false;
    std::int32_t m_iNumber = 0; // shown written out (the visitor limit)
    std::string m_kNumberText;
    bool m_bCheck = false;
};

// The item the edit panel's menu was opened for, with its place (the store kind in bits
// 10-15, the slot in bits 0-9); no item while none.
struct MiniHouseEditItem {
    Item* m_pkItem = nullptr;
    std::uint16_t m_usLocation = 0;
};

// The mini-house panels below answer once their classes are built; until then they make no
// window and so have no view.

// A tabbed mini-house panel (mhPortalListWin and its kind): its tab button marked selected.
class IMiniHouseTabView : public virtual IGameWinView {
public:
    virtual void SelectTab() = 0;
};

// mhMinimizeWin: the restore flag.
class IMiniHouseMinimizeView : public virtual IGameWinView {
public:
    virtual void SetRestoreFlag(bool bRestore) = 0;
};

// mhGuestBookWin: its reset flag set and its pages refreshed.
class IGuestBookView : public virtual IGameWinView {
public:
    virtual void ResetGuestBook() = 0;
};

// mhEditRoomWin: its restore flag set and its restore step run; the item its menu was
// opened for.
class IEditRoomView : public virtual IGameWinView {
public:
    virtual void RestoreEditRoom() = 0;
    virtual MiniHouseEditItem GetEditItem() const = 0;
};

// MiniHouseMenuWin: its title.
class IMiniHouseMenuView : public virtual IGameWinView {
public:
    virtual void SetTitle(const char* pcTitle) = 0;
};

// mhInputPassWordWin: the password typed emptied.
class IPasswordInputView : public virtual IGameWinView {
public:
    virtual void ClearPassword() = 0;
};

// mhJoinWin: its three text fields emptied, its check box cleared and its count field set.
class IMiniHouseJoinView : public virtual IGameWinView {
public:
    virtual void ResetJoin(const char* pcCount) = 0;
};

// mhInfoWin: the house's values it shows.
class IMiniHouseInfoView : public virtual IGameWinView {
public:
    virtual MiniHouseInfoValues GetHouseInfo() const = 0;
};

// mhSettingWin: the values it edits.
class IMiniHouseSettingView : public virtual IGameWinView {
public:
    virtual void SetHouseSettings(const MiniHouseInfoValues& kValues) = 0;
    // The form's password box: a text presses the lock and shows the box, an empty one
    // releases it.
    virtual void SetPassword(const char* pcPassword) = 0;
};

// mhEmotionWin: the object with its two bytes (then refreshed).
class IMiniHouseEmotionView : public virtual IGameWinView {
public:
    virtual void SetEmotionObject(std::uint32_t uiObjectId, std::uint8_t ucFirst,
                                  std::uint8_t ucSecond) = 0;
};

// MHDiceRewardMoneyWin: the item's buy and sell prices and its place.
class IDiceRewardView : public virtual IGameWinView {
public:
    virtual void SetDiceReward(std::uint32_t uiBuyPrice, std::uint32_t uiSellPrice,
                               std::uint16_t usLocation) = 0;
};
