#pragma once
// What the game tells the character windows (the HUD, the quick-slot bars, the skill book,
// the character sheet, the death prompts, the progress bars and the character's feature
// windows) and asks of them. A window whose class is not built yet has no view
// (game/GameWinView.h).

#include "data/CharName.h"
#include "game/GameWinView.h"

#include <cstdint>

class Item;

// StatusWin: its HP, SP and LP bars and numbers; its portrait; its blinking (the logout
// wait was broken); a soul stone used when it is ready (true: asked of the server); the
// recovery circle of the stone just used.
class IStatusView : public virtual IGameWinView {
public:
    virtual void RefreshBars() = 0;
    virtual void RefreshPortrait() = 0;
    virtual void SetBlinkEnabled(bool bEnabled) = 0;
    virtual bool UseHPStone() = 0;
    virtual bool UseSPStone() = 0;
    virtual void StartHPStoneCooldown() = 0;
    virtual void StartSPStoneCooldown() = 0;
};

// TargetWin: the target's grade; whether its option shows the target's target; its seven
// marks (shown and animated); its HP numbers shown or not.
class ITargetView : public virtual IGameWinView {
public:
    virtual void SetTargetLevel(std::uint8_t ucLevel) = 0;
    virtual bool IsTargetOfTargetExpanded() const = 0;
    virtual void SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) = 0;
    virtual void SetNumbersShown(bool bShown) = 0;
};

// TargetOfTheTargetWin: the grade of the target's target.
class ITargetOfTargetView : public virtual IGameWinView {
public:
    virtual void SetLevel(std::int32_t iLevel) = 0;
};

// ShortCutWin, every quick-slot bar.
class IShortCutBarView : public virtual IGameWinView {
public:
    // The page shown (held to its pages) and asked; the slots re-read and laid out with the
    // handle placed; the key labels from the bindings.
    virtual void SetPage(std::uint32_t uiPage) = 0;
    virtual std::uint32_t GetPageShown() const = 0;
    virtual void PlaceHandle() = 0;
    virtual void Refresh() = 0;
    virtual void RefreshKeyLabels() = 0;
    // The bag-position icons locked while a two-message cell change runs, then freed.
    virtual void LockInvPosIcons() = 0;
    virtual void UnlockInvPosIcons() = 0;
    // The slots' items changed; the marks of the slots of kind 5 set or cleared; the
    // icons of an id redrawn; the HP (0) or SP (1) stone icons start their 7-second shadow.
    virtual void RedrawSlots() = 0;
    virtual void SetSlotMarks(bool bOn) = 0;
    virtual void RefreshIcons(std::uint32_t uiId) = 0;
    virtual void RefreshStoneIcons(std::int32_t iStone) = 0;
    // The remembered charged-action drop completed with the action named like the item (its
    // icon index); the action icons dimmed (and disabled) where the mini house has no row for
    // them, or all of them without a house (house key below 0), or restored.
    virtual void PlaceChargedAction(std::uint32_t uiIconIndex, const Item* pkItem) = 0;
    virtual void DimActionsForMiniHouse(bool bOn, std::int32_t iHouseKey) = 0;
};

// ActionWin: the premium slot (kind, cell) shows the item (true when taken); the icons of
// an id redrawn; the HP (0) or SP (1) stone icons start their 7-second shadow.
class IActionView : public virtual IGameWinView {
public:
    virtual bool SetPremiumSlot(std::int32_t iKind, Item* pkItem, std::int32_t iSlot) = 0;
    virtual void RefreshIcons(std::uint32_t uiId) = 0;
    virtual void RefreshStoneIcons(std::int32_t iStone) = 0;
    // The emote and premium icons dimmed where the mini house (below 0: none) has no row.
    virtual void DimForMiniHouse(bool bOn, std::int32_t iHouseKey) = 0;
};

// SkillWin: its skill list; its empower page; the summon page without a skill; a page
// turned to.
class ISkillView : public virtual IGameWinView {
public:
    virtual void RefreshSkillList() = 0;
    virtual void RefreshEmpowerPage() = 0;
    virtual void RemoveSummonSkill(std::uint16_t usSkill) = 0;
    virtual void SelectPage(std::int32_t iPage) = 0;
    // The trade choice window opened (message 55) or closed (a trade forgotten).
    virtual void OpenProductSkillSelect() = 0;
    virtual void CloseProductSkillSelect() = 0;
    // The trade reset window opened with the value of the item used (message 67).
    virtual void OpenSkillInitWin(std::uint8_t ucValue) = 0;
    // The empower answer's result for the power-up window (1 success).
    virtual void NotifySkillPower(std::uint8_t ucResult) = 0;
};

// ReviveMenuWin: the countdown, its start, the menu's priority, a button enabled, the count
// of revival items, whether the item revival is allowed (6/43's byte).
class IReviveMenuView : public virtual IGameWinView {
public:
    virtual void SetCountdownSeconds(std::uint8_t ucSeconds) = 0;
    virtual void SetStartTime(float fTime) = 0;
    virtual void SetMenuPriority(std::uint8_t ucPriority) = 0;
    virtual void SetButtonEnabled(int iIndex, bool bEnabled) = 0;
    virtual void SetRevivalItemCount(std::int32_t iCount) = 0;
    virtual void SetItemReviveAllowed(std::uint8_t ucAllowed) = 0;
    // The button that sends the player to the save point.
    static constexpr int kSavePointButton = 0;
};

// RebirthMenuWin: the countdown and its start.
class IRebirthMenuView : public virtual IGameWinView {
public:
    virtual void SetCountdownSeconds(float fSeconds) = 0;
    virtual void SetStartTime(float fTime) = 0;
};

// CharInfoWin (it stands for the title window, which the game screen does not make): the
// title shown {id, level, value}; its title label; its titles redrawn; the title of the
// worn weapon shown; a passive skill's bonus entries (6 bytes each: kind, step, signed
// 32-bit value) merged in order with the step width.
class ICharInfoView : public virtual IGameWinView {
public:
    virtual void SetCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usValue) = 0;
    virtual void SetTitleLabel(const char* pcText) = 0;
    virtual void RefreshTitles() = 0;
    virtual void ShowTitle() = 0;
    virtual void AddPassiveBonus(std::uint16_t usSkill, std::uint16_t usStepWidth, const std::uint8_t* pucEntries,
                                 std::size_t count) = 0;
};

// PlayGuideWin: opened at a page (its category chosen, the page shown); opened on the
// topic of a window name (its search word's pages); its page view shown again as it stands.
class IPlayGuideView : public virtual IGameWinView {
public:
    virtual void OpenAtPage(std::int32_t iPage) = 0;
    virtual void OpenByName(const char* pcName) = 0;
    virtual void RefreshPageView() = 0;
};

// CastingProgressWin: the bar runs for the time; it is full; it stops.
class ICastingBarView : public virtual IGameWinView {
public:
    virtual void StartBar(std::uint32_t uiMs) = 0;
    virtual void Finish() = 0;
    virtual void ClearTimer() = 0;
};

// GatheringWin: the gathering bar runs (period, count, grade); it stops.
class IGatheringView : public virtual IGameWinView {
public:
    virtual void Start(std::uint32_t uiPeriodMs, std::uint32_t uiCount, std::int32_t iGrade) = 0;
    virtual void Stop() = 0;
};

// StatusBuffWin (the third one keeps the charged effects): its update flag cleared (the
// bag changed); its refresh timer back to 0.
class IStatusBuffView : public virtual IGameWinView {
public:
    virtual void ClearUpdateFlag() = 0;
    virtual void ClearTimer() = 0;
};

// MainMenuWin: the new-item mark of its inventory button.
class IMainMenuView : public virtual IGameWinView {
public:
    virtual void ShowNewItemMark(bool bOn) = 0;
};

// ClassChangeWin: the result code; the choice the server offers (a byte and two values).
class IClassChangeView : public virtual IGameWinView {
public:
    virtual void OnResult(std::uint16_t usCode) = 0;
    virtual void TakeClassChange(std::uint8_t ucKind, std::uint32_t uiFirst, std::uint32_t uiSecond) = 0;
};

// FeedMoverWin: the eating face after a confirmed feed; the mover it shows (id and the
// grade of the boarding message); the hunger value; whether the mover is held to walking
// (it takes feed and its hunger is 0).
class IFeedMoverView : public virtual IGameWinView {
public:
    virtual void StartFeedEating() = 0;
    virtual void SetMover(std::uint32_t uiMoverId, std::uint8_t ucGrade) = 0;
    virtual void SetMoverFeed(std::int32_t iValue) = 0;
    virtual bool IsMoverWalking() const = 0;
};

// PetNameEditWin: the pet's value; the typed name (null without a field) and the value
// the rename and its cancellation send.
class IPetNameEditView : public virtual IGameWinView {
public:
    virtual void SetPetValue(std::int32_t iValue) = 0;
    virtual const char* GetPetName() const = 0;
    virtual std::uint16_t GetPetId() const = 0;
};

// RidePetWin: the riding id of the pet mounted; whether its hunger is 0 (it may only walk).
class IRidePetView : public virtual IGameWinView {
public:
    virtual void SetRideValue(std::uint16_t usValue) = 0;
    virtual bool IsRideHungry() const = 0;
};

// PrisonTimeWin: counts down the seconds.
class IPrisonTimeView : public virtual IGameWinView {
public:
    virtual void SetPrisonTime(std::uint32_t uiSeconds) = 0;
};

// WeaponTitleWin and WeaponTitleDeleteWin: the weapon shown again (unless it is locked);
// the slots showing the item at the location cleared; the delete window's value.
class IWeaponTitleView : public virtual IGameWinView {
public:
    virtual void ShowWeapon(Item* pkItem) = 0;
    virtual void ClearLicenceSlots(std::uint16_t usLocation) = 0;
    virtual void SetDeleteValue(std::uint16_t usValue) = 0;
};

// PkRealTiemRankWin: the row of a name takes its three values (or is added); the rows
// sorted and numbered from 1.
class IRealTimeRankView : public virtual IGameWinView {
public:
    virtual void PutRank(const CharName& kName, std::int32_t iA, std::int32_t iB, std::int32_t iC) = 0;
    virtual void SortRanks() = 0;
};
