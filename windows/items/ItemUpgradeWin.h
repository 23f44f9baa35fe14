#pragma once
// The item upgrade window ("Game\ItemUpgrade.nif"): the player drags a piece of
// equipment into the item slot, an upgrade stone into one of the eight ring slots and up
// to three extra materials (red, blue, gold) into their slots, and presses Ok. The window
// checks only what the ItemInfo rows allow, so that hopeless requests are not sent; the
// server decides. While the request is out a highlight runs round the ring of eight slot
// frames; once the result code arrives it slows down and stops (on the ring position
// opposite the stone for a success, three marks following), the result scene plays over
// the item slot, a sound and the result text follow and the slots are emptied.
//
// Three kinds of upgrade, chosen by the last item dropped: normal (12/23 after the
// confirmation window), grade 6 (12/109) and bracelet (12/111), the last two sent at once
// and without the extra materials.

#include "app/IntervalTimer.h"
#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ItemUpgradeMsgWin;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

class ItemUpgradeWin : public RkWinFrame, public IItemUpgradeView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\ItemUpgrade.nif";
    static constexpr int kSlotCount = 12;
    static constexpr int kRingSlots = 8;
    static constexpr int kItemSlot = 8;
    static constexpr int kRedSlot = 9;
    static constexpr int kBlueSlot = 10;
    static constexpr int kGoldSlot = 11;
    static constexpr int kMarkCount = 3;
    static constexpr std::uint8_t kNoSlot = 0xFF;
    static constexpr std::uint16_t kNoItem = 0xFFFF;
    // Commands: a slot's left and right click (data: the slot), Ok, close, help.
    static constexpr std::int32_t CMD_SLOT_RIGHT = 10;
    static constexpr std::int32_t CMD_SLOT = 11;
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CLOSE = 13;
    static constexpr std::int32_t CMD_HELP = 15;
    // Slot modes: the item, the stone ring, the red, blue and gold materials.
    enum SlotMode : std::int32_t { MODE_ITEM = 0, MODE_STONE = 1, MODE_RED = 2, MODE_BLUE = 3, MODE_GOLD = 4 };
    // Upgrade kinds.
    enum Kind : std::int32_t { KIND_NORMAL = 0, KIND_GRADE6 = 1, KIND_BRACELET = 2 };
    // Roulette stages.
    enum Stage : std::int32_t { STAGE_IDLE = 0, STAGE_RUNNING = 1, STAGE_FAILED = 2, STAGE_MARKS = 3 };
    // Result scenes.
    enum Scene : std::int32_t { SCENE_NONE = -1, SCENE_SUCC_1, SCENE_SUCC_2, SCENE_FAIL_0, SCENE_FAIL_1, SCENE_DESTROY };
    // A roulette without an answer gives up after this many seconds (the window would
    // otherwise stay locked, refusing to close, on a lost reply).
    static constexpr float kReplyTimeout = 10.0f;

    // What a result code shows: its scene, interface sound (-1 none) and text (the table
    // file 1-3 and the id; 0 for the codes formatted otherwise).
    struct Outcome {
        std::int32_t m_iScene = SCENE_NONE;
        std::int32_t m_iSound = -1;
        int m_iTextFile = 0;
        std::uint32_t m_uiText = 0;
        bool m_bSuccess = false;
        bool m_bDestroyed = false;
    };
    // The outcome of a result code; a code outside the table shows the error line.
    static Outcome OutcomeOf(std::uint16_t usCode);
    static bool IsSuccessCode(std::uint16_t usCode);

    ItemUpgradeWin();
    ~ItemUpgradeWin() override;

    // Registered and built; null without the layout, "Frame" or "WinTitle".
    static ItemUpgradeWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnClose() override;

    // IItemUpgradeView: back to idle with every slot empty; the server's result code.
    void Reset() override;
    void OnResult(std::uint16_t usCode) override { OnUpgradeResult(usCode); }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    bool IsStaging() const { return m_bStaging; }
    void OnUpgradeResult(std::uint16_t usCode);
    void SetUpgradeKind(bool bNormal, std::int32_t iKind);
    void PlaceItem(ForgeSlotInvWin& kSlot, const RkWinDrop& kDrag);
    void TakeBackSlot(std::int32_t iIndex);
    void TryUpgrade();
    void SendRequest();
    void StartStaging();
    void StepStaging(float fNow);
    void ShowResult();
    void ClearAfterResult();
    void RefreshMaterialSlots();

    // The random source of the failure positions (rand by default); tests seed it.
    void SetRandom(std::function<std::uint32_t()> kRandom) { m_kRandom = std::move(kRandom); }

    ForgeSlotInvWin* GetSlot(int i) const { return i >= 0 && i < kSlotCount ? m_apkSlots[i] : nullptr; }
    RkWinSpr* GetSlotFrame(int i) const { return i >= 0 && i < kSlotCount ? m_apkFrames[i] : nullptr; }
    RkWinSpr* GetHighlight() const { return m_pkSlotOn; }
    RkWinSpr* GetMark(int i) const { return i >= 0 && i < kMarkCount ? m_apkMarks[i] : nullptr; }
    ItemUpgradeMsgWin* GetMsgWin() const { return m_pkMsgWin; }
    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetStage() const { return m_iStage; }
    std::int32_t GetPosition() const { return m_iPosition; }
    std::int32_t GetTarget() const { return m_iTarget; }
    std::int32_t GetStoneRing() const { return m_iStoneRing; }
    std::int32_t GetPlayedScene() const { return m_iPlayedScene; }
    std::string GetOkCaption() const;
    std::string GetForgeCaption() const;
    // The bag slots of the request being confirmed (item, stone, red, blue, gold).
    std::array<std::uint8_t, 5> GetRequestSlots() const { return m_aucRequest; }

protected:
    GameFrameWork* Game() const;
    void SystemText(const char* pcText) const;
    // The last filled ring slot; -1 none.
    int LastStoneSlot() const;
    void RefreshFrame(int i);
    void MoveOnto(RkWinSpr* pkSprite, int iSlot) const;
    // The highlight and the success marks hidden.
    void HideMarks();
    void PlayResultScene(std::int32_t iScene);
    bool DropAllowed(ForgeSlotInvWin& kSlot, const RkWinDrop& kDrag);

private:
    IDirectMessenger* m_pkOwner = nullptr;
    std::int32_t m_iStage = STAGE_IDLE;
    std::int32_t m_iMarkStep = 0;
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    std::array<RkWinSpr*, kSlotCount> m_apkFrames = {};
    RkWinSpr* m_pkSlotOn = nullptr;
    std::array<RkWinSpr*, kMarkCount> m_apkMarks = {};
    std::array<ForgeSlotInvWin*, kSlotCount> m_apkSlots = {};
    IntervalTimer m_kStepTimer;
    std::array<std::unique_ptr<SpriteEffect>, 5> m_aupScenes;
    SpriteEffect* m_pkPlaying = nullptr;
    std::int32_t m_iPlayedScene = SCENE_NONE;
    std::int32_t m_iStoneRing = 0;
    std::int32_t m_iTarget = -1;
    std::int32_t m_iPosition = 0;
    bool m_bStaging = false;
    bool m_bReply = false;
    float m_fStagingStart = 0.0f;
    float m_fStartSpeed = 10.0f;
    float m_fDeceleration = 0.0f;
    float m_fNow = 0.0f;
    std::uint16_t m_usResult = 0;
    // Item, stone, red, blue, gold bag slots of the request; the fee is always 0.
    std::array<std::uint8_t, 5> m_aucRequest = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::uint32_t m_uiFee = 0;
    ItemUpgradeMsgWin* m_pkMsgWin = nullptr;
    bool m_bNormal = true;
    std::uint16_t m_usGrade6Stone = 0;
    RkWinText* m_pkForgeText = nullptr;
    RkWinText* m_pkForgeText2 = nullptr;
    RkWinText* m_pkOkCaption = nullptr;
    std::array<std::uint16_t, 4> m_ausBraceletStones = {};
    std::uint16_t m_usRequestItem = kNoItem;
    std::uint16_t m_usRequestStone = kNoItem;
    std::int32_t m_iKind = KIND_NORMAL;
    std::function<std::uint32_t()> m_kRandom;
};
