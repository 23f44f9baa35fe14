#pragma once
// The Karis making window ("Game\makekaris.nif"): the player drags an upgradable piece of
// equipment from the bag into its slot and the window shows how much Karis dismantling it
// yields (ItemDismantle.zrn: by the item's upgrade level, its class and its upgrade
// grade). Ok plays the Karis scene over the slot while a glow fades in; when the scene
// has ended the request goes out (12/42); the answer (12/43) empties the slot.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RkWinSpr;
class RkWinText;
class SpriteEffect;

class MakeKarisWin : public RkWinFrame, public IMakeKarisView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\makekaris.nif";
    static constexpr const char* kSceneName = "Karis_Effect01";
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CLOSE = 15;
    static constexpr std::int32_t CMD_SLOT = 16;
    static constexpr std::int32_t CMD_HELP = 17;
    static constexpr std::int32_t EVENT_SEND = 13;
    static constexpr std::int32_t kSlotMode = 6;

    // The Karis an item of the class (4-8) and upgrade grade (1-5) yields at the upgrade
    // level: none (nullopt) without an ItemDismantle row for the level; 0 for another
    // class or a grade outside 1-5 (which would read another class's column).
    static std::optional<std::int32_t> KarisAmount(std::uint32_t uiLevel, std::uint32_t uiClass,
                                                   std::uint32_t uiGrade);
    static bool IsDismantlable(const Item& kItem);

    MakeKarisWin();
    ~MakeKarisWin() override;

    // Registered and built; null without the layout or "Frame".
    static MakeKarisWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) override;
    void Update(float fTime) override;

    // IMakeKarisView: the slot emptied (the item was made into Karis); the wait is over.
    void Reset() override { ClearSlot(); }
    void ClearBusy() override { m_bBusy = false; }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    void TryMake();
    void TakeBack();
    void ClearSlot();
    void SendRequest();

    ForgeSlotInvWin* GetSlot() const { return m_pkSlot; }
    RkWinSpr* GetGlow() const { return m_pkGlow; }
    std::string GetAmountText() const;
    bool IsBusy() const { return m_bBusy; }
    bool IsScenePlaying() const;

private:
    GameFrameWork* Game() const;
    void SystemText(std::uint32_t uiText) const;
    void StartScene();

    IDirectMessenger* m_pkOwner = nullptr;
    std::unique_ptr<SpriteEffect> m_upScene;
    bool m_bBusy = false;
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    RkWinSpr* m_pkFrame = nullptr;
    ForgeSlotInvWin* m_pkSlot = nullptr;
    RkWinText* m_pkAmount = nullptr;
    RkWinSpr* m_pkGlow = nullptr;
    float m_fGlowStep = 1.0f;
    bool m_bSceneOn = false;
};
