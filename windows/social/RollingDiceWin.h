#pragma once
// The claim roll of an item on the ground that several players may take: the item's icon
// and name, a gauge that runs down over the roll's time limit and two answers. The
// server starts a roll (12/59); the player's answer goes back (12/60) and the window
// closes; when the time runs out it closes without an answer. One window is made with
// the game screen's window set and reused for every roll; a new roll restarts it.

#include "data/Item.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cfloat>
#include <cstdint>

class IDirectMessenger;
class ItemIcon;
class RkWinBar;
class RkWinBut;
class RkWinText;

class RollingDiceWin : public RkWinFrame, public IRollingDiceView {
public:
    static constexpr const char* kLayoutFile = "Game\\BelongDiceMain.nif";
    // The two answers: command 1 sends choice 0, command 2 choice 1.
    static constexpr std::int32_t CMD_FIRST_CHOICE = 1;
    static constexpr std::int32_t CMD_SECOND_CHOICE = 2;
    static constexpr std::uint16_t kNone = 0xFFFF;
    // The gauge is empty once this share of the time has passed.
    static constexpr float kGaugeMax = 0.95f;
    // Texts (TextData2): the explanation and the two buttons' captions.
    static constexpr std::uint32_t kExplainText = 0x1CA58C64;
    static constexpr std::uint32_t kSecondChoiceCaption = 0x32518C68;
    static constexpr std::uint32_t kFirstChoiceCaption = 0x27513972;

    // Registered and built from its layout; null without interface texture 4, the layout
    // or its "Panel01".
    static RollingDiceWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // A roll for the ground item of the handle starts now (at the frame clock) and lasts
    // `uiSeconds`: the gauge is emptied, and the icon and name show the item when it is
    // still on the ground (otherwise they keep what they showed).
    void Start(std::uint16_t usHandle, std::uint32_t uiSeconds) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The gauge follows the time left; at the end the window closes without an answer.
    void Update(float fTime) override;
    // The window shows no tooltip of its own; its icon shows the item's.
    void ShowTooltip() override {}

    std::uint16_t GetHandle() const { return m_usHandle; }
    std::uint16_t GetItemId() const { return m_usItemId; }
    float GetDuration() const { return m_fDuration; }
    ItemIcon* GetItemIcon() const { return m_pItemIcon; }
    RkWinText* GetItemName() const { return m_pItemName; }
    RkWinBar* GetGauge() const { return m_pGauge; }
    RkWinBar* GetGaugeStart() const { return m_pGaugeStart; }
    RkWinBar* GetGaugeEnd() const { return m_pGaugeEnd; }
    RkWinBut* GetButton(std::int32_t iCommand) const;

private:
    // Sets and redraws the gauge only when value or maximum change.
    void SetGauge(float fValue, float fMax);
    void Close();

    ItemIcon* m_pItemIcon = nullptr;
    std::uint16_t m_usHandle = kNone;
    std::uint16_t m_usItemId = kNone;
    RkWinText* m_pItemName = nullptr;
    float m_fStartTime = FLT_MAX;
    float m_fDuration = 0.0f;
    RkWinBar* m_pGauge = nullptr;
    RkWinBar* m_pGaugeStart = nullptr;
    RkWinBar* m_pGaugeEnd = nullptr;
    float m_fGaugeMax = kGaugeMax;
    RkWinBut* m_pFirstBut = nullptr;
    RkWinBut* m_pSecondBut = nullptr;
    // The display item the icon's tooltip shows.
    NiPointer<Item> m_spTooltipItem;
};
