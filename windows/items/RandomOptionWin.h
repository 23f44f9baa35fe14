#pragma once
// The random option window ("Game\RandomOptionWin.nif"), opened by the NPC's menu (15/14):
// the player drags a piece of equipment with random options from the bag into its slot;
// the fifteen option rows show its values in the before column. Ok asks first, then sends
// the roll (12/83) with a "RandomOption" item of the bag, plays the progress scene and
// locks the slot; the rolled values (12/84) fill the after column, green where they are
// higher and red where lower, and a second question decides whether they are applied
// (12/97, answered 12/98). Each item may be rolled only "LimitRandomOption" times.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class GameFrameWork;
class MsgBox;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

class RandomOptionWin : public RkWinFrame, public IRandomOptionView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\RandomOptionWin.nif";
    static constexpr const char* kProgressScene = "RandomOptionProgress";
    static constexpr int kRowCount = 15;
    // Option ids run 0-14; a received id outside them is never shown.
    static constexpr int kOptionCount = 15;
    static constexpr std::int32_t CMD_OK = 0;
    static constexpr std::int32_t CMD_TAKE_BACK = 1;
    static constexpr std::int32_t CMD_SLOT_RIGHT = 2;
    static constexpr std::int32_t CMD_HELP = 3;
    static constexpr std::int32_t CMD_CLOSE = 4;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    // A second roll waits this long after the first request.
    static constexpr float kRollPause = 5.0f;

    // The option a row shows and how: 0 "+ %d", 1 tenths "+ %.1f", 2 "- %d".
    struct Row {
        int m_iTextFile;
        std::uint32_t m_uiName;
        int m_iOption;
        int m_iFormat;
    };
    static const std::array<Row, kRowCount>& Rows();
    // A value as its row shows it: above 0 in the row's format, 0 as "0" ("0.0" for tenths)
    // only when the other column is above 0, else nothing (the text stays).
    static std::string FormatValue(int iRow, std::int32_t iValue, std::int32_t iOther, bool* pbWritten = nullptr);
    // The rolled options of a 12/84 body after its code: the count byte (>> 1), then
    // three-byte entries of option id and value; entries past the body and ids of 15 or
    // more are left out.
    static std::array<std::int32_t, kOptionCount> ReadOptions(const std::uint8_t* pucList, std::size_t uiSize);

    RandomOptionWin();
    ~RandomOptionWin() override;

    // Registered and built; null without the layout or the progress scene (the window
    // draws nothing from "Game\MainInterface_8", so it is not asked for).
    static RandomOptionWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // IRandomOptionView: the recovery item's slot (the recovery dialogue's); the rolled
    // options (12/84); the roll applied (12/98); the close refusal.
    void TakeRepairSlot(std::int32_t) override {}
    void TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    void Reset() override { OnApplied(); }
    bool IsCloseRefused() const override { return m_bCloseRefused; }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    void TryChange();
    void TakeBackItem();
    void CloseIfIdle();
    void OnApplied();
    void ClearColumns();
    void ShowColumn(int iColumn);

    ForgeSlotInvWin* GetSlot() const { return m_pkSlot; }
    std::string GetBefore(int iRow) const;
    std::string GetAfter(int iRow) const;
    // The colour of a value: white, green (above the other column) or red (below).
    enum Shade : std::uint8_t { SHADE_WHITE, SHADE_GREEN, SHADE_RED };
    Shade GetShade(int iColumn, int iRow) const {
        return iRow >= 0 && iRow < kRowCount ? m_aaeShades[iColumn != 0][static_cast<std::size_t>(iRow)] : SHADE_WHITE;
    }
    std::string GetLeftText() const;
    bool IsBusy() const { return m_bBusy; }
    bool IsFirstStep() const { return m_bFirstStep; }
    MsgBox* GetOpenBox() const { return m_pkBox; }

private:
    GameFrameWork* Game() const;
    void SystemText(const std::string& kText) const;
    void FillBefore(const Item& kItem);
    void SetSlotLocked(bool bLocked);

    IDirectMessenger* m_pkOwner = nullptr;
    std::array<RkWinText*, kRowCount> m_apkBefore = {};
    std::array<RkWinText*, kRowCount> m_apkAfter = {};
    std::array<std::int32_t, kOptionCount> m_aiBefore = {};
    std::array<std::int32_t, kOptionCount> m_aiAfter = {};
    std::array<std::array<Shade, kRowCount>, 2> m_aaeShades = {};
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    ForgeSlotInvWin* m_pkSlot = nullptr;
    bool m_bRollSent = false;
    std::unique_ptr<SpriteEffect> m_upProgress;
    RkWinSpr* m_pkProgressSprite = nullptr;
    float m_fLastRoll = -1.0f;
    float m_fNow = 0.0f;
    bool m_bResult = false;
    bool m_bFirstStep = true;
    bool m_bBusy = false;
    std::int32_t m_iLeftBefore = 0;
    std::int32_t m_iLeftAfter = 0;
    std::int32_t m_iLimit = 0;
    RkWinText* m_pkLeft = nullptr;
    MsgBox* m_pkBox = nullptr;
    bool m_bCloseRefused = false;
};
