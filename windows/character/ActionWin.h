#pragma once
// The action window: the character's basic actions (carried out as the chat command
// "/<action> <target>") and its emotes (sent as the emote request 8/32), 18 of each, and
// the tab that leads to the premium action window (the premium actions the character owns
// as items, used with 8/103). Every icon is a drag source for the quick-slot bars (action
// contents, source kind 9) and is used by a right click.

#include "ui/ActionIcon.h"
#include "ui/DropContents.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class Item;
class PremiumActionWin;
class RkWinSpr;

// One icon of the action window: its tab (0 basic, 1 emote), its index within the tab,
// its table row and the row of its variant (another row whose parent is this action).
class ActionIconWin : public ActionIcon {
public:
    static ActionIconWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent, std::int32_t iTab,
                              std::int32_t iIndex, std::uint8_t ucActionId);

    std::int32_t GetTab() const { return m_iTab; }
    std::int32_t GetIndex() const { return m_iIndex; }
    std::uint8_t GetActionId() const { return m_ucActionId; }
    bool HasVariant() const { return m_bHasVariant; }
    std::uint8_t GetVariantId() const { return m_ucVariantId; }
    void SetVariant(std::uint8_t ucId) {
        m_bHasVariant = true;
        m_ucVariantId = ucId;
    }
    // The id an emote request carries: the variant's when there is one.
    std::uint8_t GetSentId() const { return m_bHasVariant ? m_ucVariantId : m_ucActionId; }

private:
    std::int32_t m_iTab = 0;
    std::int32_t m_iIndex = 0;
    std::uint8_t m_ucActionId = 0;
    bool m_bHasVariant = false;
    std::uint8_t m_ucVariantId = 0;
};

class ActionWin : public RkWinFrame, public DropContents, public IActionView {
public:
    static constexpr int kIconsPerTab = 18;
    enum Command : std::int32_t {
        CMD_CLOSE = 1,
        CMD_BASIC = 2,
        CMD_BASIC_RIGHT = 3,
        CMD_EMOTE = 4,
        CMD_EMOTE_RIGHT = 5,
        CMD_PREMIUM_TAB = 6,
        CMD_HELP = 7,
    };
    static constexpr std::int32_t kDragSourceKind = 9;
    // The action views of the two soul stones among the basic actions.
    static constexpr int kHpStoneIndex = 8;
    static constexpr int kSpStoneIndex = 9;
    static constexpr float kStoneCoolSeconds = 7.0f;
    static constexpr float kMiniHouseDim = 0.45f;

    ~ActionWin() override;

    // Registered and built from "Game\ActionWin.nif"; null without the layout or interface
    // textures 4 and 18.
    static ActionWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Basic action N as the chat command "/<action> <target name>".
    void UseBasicAction(int iIndex);
    // Emote N as the emote request.
    void UseAction(int iIndex);
    // Premium slot items into the premium window's icons.
    void RefreshPremiumIcons();
    // One premium slot (location kind 15, slot 0-41); false for any other place.
    bool SetPremiumSlot(std::int32_t iKind, Item* pkItem, std::int32_t iSlot) override;
    // The action icons have no drawing of their own for an id.
    void RefreshIcons(std::uint32_t) override {}
    // A soul stone used: its basic action (HP 0, SP 1) starts its 7-second shadow.
    void RefreshStoneIcons(std::int32_t iStone) override { StartStoneCoolTime(iStone); }
    void StartStoneCoolTime(std::int32_t iStone);
    // Every emote and premium icon whose action has no emotion row for the house (below 0:
    // no house, none has) greyed (0.45) and disabled, or restored.
    void DimForMiniHouse(bool bOn, std::int32_t iHouseKey) override;

    ActionIconWin* GetBasicIcon(int i) const { return i >= 0 && i < kIconsPerTab ? m_apBasic[static_cast<std::size_t>(i)] : nullptr; }
    ActionIconWin* GetEmoteIcon(int i) const { return i >= 0 && i < kIconsPerTab ? m_apEmotes[static_cast<std::size_t>(i)] : nullptr; }
    PremiumActionWin* GetPremiumWin() const { return m_pkPremium; }
    RkWinDrop* GetDrag() { return &m_kDrag; }

private:
    // The main character may act now (not busy).
    static bool MayAct();
    void BeginDrag(const ActionIconWin* pkIcon, std::int32_t iTab);

    std::array<ActionIconWin*, kIconsPerTab> m_apBasic{};
    std::array<ActionIconWin*, kIconsPerTab> m_apEmotes{};
    RkWinSpr* m_pkTab0On = nullptr;
    RkWinSpr* m_pkTab1On = nullptr;
    PremiumActionWin* m_pkPremium = nullptr;
    RkWinDrop m_kDrag;
};
