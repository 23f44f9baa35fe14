#pragma once
// The furniture repair window of the mini house ("Game\MyHomeRepairKit.nif"). A repair kit
// used from the bag puts the room into repair mode and gives the kit's bag slot; the owner
// then picks a piece on the edit page, which opens this window for it: the kit's repair
// amount in hours and the piece's hours left against its full lifetime. OK asks the game
// framework to send the repair (message 229), first asking the player when the repair
// would pass the lifetime. While open for a piece the window is locked: another pick
// changes neither the kit nor the piece.
//
// The window also keeps the house clock the lifetimes count from: set from the server's
// clock, kept to whole minutes, and stepped a minute at a time as the ticks pass.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <ctime>

class IDirectMessenger;
class Item;
class ItemIcon;
class RkWinBut;
class RkWinText;

class mhRepairObjWin : public RkWinFrame, public IRepairObjView {
public:
    static constexpr const char* kLayoutFile = "Game\\MyHomeRepairKit.nif";
    enum Command : std::int32_t { CMD_OK = 0, CMD_CANCEL = 1 };
    // The framework message that sends the repair.
    static constexpr std::int32_t kRepairMessage = 229;
    static constexpr std::uint16_t kNoTarget = 0xFFFF;
    static constexpr std::uint32_t kLastKitSlot = 143;
    // The furniture item's packed end date in its record, and the effect a repaired piece
    // shows.
    static constexpr std::size_t kPackedDateAt = 25;
    static constexpr const char* kRepairEffect = "InMyHome_Repair01";
    // The clock steps a minute once this many milliseconds have passed.
    static constexpr std::uint32_t kClockStepMs = 60000;
    // TextData2: the title, the labels, the question and the refusal of a piece without
    // an end.
    static constexpr std::uint32_t kTitleText = 0xBCED2F29;
    static constexpr std::uint32_t kOkText = 0x538ED2DD;
    static constexpr std::uint32_t kAmountText = 0x57819E74;
    static constexpr std::uint32_t kDurabilityText = 0xD8B71D1A;
    static constexpr std::uint32_t kAskText = 0x768D99ED;
    static constexpr std::uint32_t kNoEndText = 0x08240C3A;
    // TextData: the cancel button.
    static constexpr std::uint32_t kCancelText = 0x88A297E1;

    ~mhRepairObjWin() override;
    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static mhRepairObjWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Both ignored while the window is locked.
    void SetTarget(std::uint16_t usObjectId);
    void SetKitSlot(std::uint8_t ucSlot);
    void Unlock() { m_bLocked = false; }

    // The house clock: the server's time (seconds since 1970) kept to whole minutes; a
    // step of 60 s once more than a minute of ticks has passed (one step per call).
    void SetClock(std::time_t tTime);
    void StepClock(std::uint32_t uiTickMs) override;
    std::time_t GetClock() const { return m_tClock; }
    bool IsClockRunning() const { return m_bClockRunning; }

    // What the open window shows, looked up again: false when the kit, the piece or one of
    // their rows is missing.
    struct Values {
        Item* m_pkKit = nullptr;
        Item* m_pkPiece = nullptr;
        std::uint32_t m_uiAmount = 0;
        std::uint32_t m_uiLifetime = 0;
        std::uint32_t m_uiHoursLeft = 0;
    };
    bool LookUp(Values& kValues) const;
    // OK: the repair asked for, at once or after the question.
    void Repair();
    // The piece the last repair was asked for (kNoTarget when none), kept for the reply
    // after the window has let its target go; taken once.
    std::uint16_t TakeAskedTarget();

    // IRepairObjView: Reset lets the lock go; ForgetObject lets it go and drops the piece.
    void Reset() override { Unlock(); }
    void TakeRepairSlot(std::int32_t iSlot) override { SetKitSlot(static_cast<std::uint8_t>(iSlot)); }
    void ForgetObject() override;
    MiniHouseRepairRequest GetRepairRequest() const override { return {m_ucKitSlot, m_usTarget}; }
    void SetServerTime(std::uint32_t uiSeconds) override { SetClock(static_cast<std::time_t>(uiSeconds)); }

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    bool IsLocked() const { return m_bLocked; }
    std::uint8_t GetKitSlot() const { return m_ucKitSlot; }
    std::uint16_t GetTarget() const { return m_usTarget; }
    RkWinText* GetAmountField() const { return m_pkAmount; }
    RkWinText* GetDurabilityField() const { return m_pkDurability; }
    RkWinBut* GetOkButton() const { return m_pkOk; }
    ItemIcon* GetIcon() const { return m_pkIcon; }

private:
    void ShowOk(bool bShow);

    bool m_bLocked = false;
    std::uint8_t m_ucKitSlot = 0;
    std::uint16_t m_usTarget = kNoTarget;
    std::uint16_t m_usAsked = kNoTarget;
    RkWinText* m_pkAmount = nullptr;
    RkWinText* m_pkDurability = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinText* m_pkOkLabel = nullptr;
    ItemIcon* m_pkIcon = nullptr;
    std::time_t m_tClock = 0;
    std::uint32_t m_uiClockTick = 0;
    bool m_bClockRunning = false;
};
