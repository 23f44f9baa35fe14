#pragma once
// The mount upgrade window ("Game\MoverUpgrade.nif"): the player drags the mount to raise
// into the main slot and a second mount into the sub slot, both riding items (class 23).
// Ok checks both against the mount tables (a MoverMain row whose word at 48 is 0, a
// MoverHG row of the "LifeDust" kind), asks, sends 12/81 and plays the start scene; the
// answer (12/82) consumes the sub mount and shows the main one as the bag now holds it.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GameFrameWork;
class MsgBox;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

// A slot of the mount upgrade and term extension windows: a forge slot; what it takes is
// its window's decision.
using SlotWin = ForgeSlotInvWin;

class MoverUpgradeWin : public RkWinFrame, public IMoverUpgradeView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\MoverUpgrade.nif";
    static constexpr const char* kStartScene = "MoverUpgrade_Start";
    static constexpr const char* kStartSound = "MoverUpgrade_Start";
    static constexpr const char* kFeedKind = "LifeDust";
    enum Slot : std::int32_t { SLOT_MAIN = 0, SLOT_SUB = 1, SLOT_COUNT = 2 };
    static constexpr std::int32_t CMD_SLOT_RIGHT = 10;
    static constexpr std::int32_t CMD_SLOT = 11;
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CLOSE = 13;
    static constexpr std::int32_t CMD_HELP = 14;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    static constexpr std::int32_t kNoSlot = 255;
    static constexpr std::uint8_t kRidingClass = 23;

    // What a slot shows for a mount: "(+level)name", or the name alone at level 0.
    static std::string MountName(const Item& kItem);

    MoverUpgradeWin();
    ~MoverUpgradeWin() override;

    // Registered and built; null without the layout, "Frame" or the start scene.
    static MoverUpgradeWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // IMoverUpgradeView: back to the start as it opens; the answer of the upgrade.
    void Reset() override;
    void ClearSubSlot() override;
    void OnResult(std::uint8_t ucBagSlot, bool bFirst, bool bSecond) override {
        OnUpgradeResult(ucBagSlot, bFirst, bSecond);
    }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    bool PlaceItem(std::int32_t iSlot, RkWinDrop& kDrag);
    void TakeBack(std::int32_t iSlot);
    void TryUpgrade();
    void OnUpgradeResult(std::int32_t iBagSlot, bool bFirst, bool bSecond);
    bool IsStartScenePlaying() const;

    SlotWin* GetSlot(std::int32_t iSlot) const {
        return iSlot >= 0 && iSlot < SLOT_COUNT ? m_apkSlots[static_cast<std::size_t>(iSlot)] : nullptr;
    }
    std::string GetNameText(std::int32_t iSlot) const;
    MsgBox* GetOpenBox() const { return m_pkBox; }

private:
    GameFrameWork* Game() const;
    void SystemText(const std::string& kText) const;
    bool IsRiding() const;
    void SetRunning(bool bRunning);

    IDirectMessenger* m_pkOwner = nullptr;
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    std::array<RkWinText*, SLOT_COUNT> m_apkNames = {};
    std::array<SlotWin*, SLOT_COUNT> m_apkSlots = {};
    std::int32_t m_iMainBagSlot = kNoSlot;
    std::int32_t m_iSubBagSlot = kNoSlot;
    // The main mount's name when the request went out.
    std::string m_kMainName;
    MsgBox* m_pkBox = nullptr;
    std::unique_ptr<SpriteEffect> m_upStart;
    RkWinSpr* m_pkStartSprite = nullptr;
};
