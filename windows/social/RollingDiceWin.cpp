/*
 * Runs one timed roll: Start stores the handle and the time limit, Update drains the gauge and
 * closes the window when time is up, and OnCommand sends the player's answer and closes it at
 * once. The start time and duration link Start to Update; a duration of zero means no roll is
 * running and makes Update close the window. Start does not open the window itself.
 */
#include "windows/social/RollingDiceWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/RollingDiceLayout.h"
#include "world/DropItemManager.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kItemDepartment = 12;
constexpr std::uint32_t kRollChoiceCommand = 60;
constexpr float kRollPlaceY = 0.8f;

RkWinBar* DiceGauge(UIUtil& kBuilder, const char* pcNode) {
    RkWinBar* pkBar = kBuilder.CreateBar(pcNode, nullptr);
    if (pkBar) {
        pkBar->SetDirection(RkWinBar::KEEP_LEFT);
        pkBar->Enable(false);
    }
    return pkBar;
}

} // namespace

RollingDiceWin* RollingDiceWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RollingDiceWin>(pkOwner);
}

bool RollingDiceWin::Create(IDirectMessenger* pkOwner) {
    RollingDiceLayout kLayout;
    if (!BuildRollingDiceFrame(*this, kLayoutFile, "RollingDiceWin", pkOwner, kLayout)) {
        return false;
    }
    m_pItemIcon = BuildRollingDiceIcon(*this, kLayout);
    m_pItemName = BuildRollingDiceText(*this, kLayout, "TextBox01", "", false);
    BuildRollingDiceText(*this, kLayout, "TextBox02", TextData2::GetText(kExplainText), true);
    UIUtil kBuilder;
    kBuilder.SetLayout(kLayout.m_spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(kLayout.m_iX, kLayout.m_iY);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Fill_Skill_Panel", nullptr)) {
        pkPanel->Enable(false);
    }
    m_pGauge = DiceGauge(kBuilder, "Fill_Skill");
    m_pGaugeStart = DiceGauge(kBuilder, "Fill_Skill_Start");
    m_pGaugeEnd = DiceGauge(kBuilder, "Fill_Skill_End");
    m_pSecondBut = BuildRollingDiceButton(kBuilder, CMD_SECOND_CHOICE, "02", kSecondChoiceCaption);
    m_pFirstBut = BuildRollingDiceButton(kBuilder, CMD_FIRST_CHOICE, "03", kFirstChoiceCaption);
    PlaceRollingDiceFrame(*this, kRollPlaceY);
    return true;
}

RkWinBut* RollingDiceWin::GetButton(std::int32_t iCommand) const {
    return FindRollingDiceButton(*this, iCommand);
}

void RollingDiceWin::Start(std::uint16_t usHandle, std::uint32_t uiSeconds) {
    // A limit of 0 seconds gives a duration of 0, so the next Update closes the window.
    m_fDuration = static_cast<float>(uiSeconds);
    m_usHandle = usHandle;
    // Update subtracts this from its fTime, so both must run on the same clock.
    m_fStartTime = g_fAppTime;
    // Skipped when the gauge already stands at 0 of 0; the roll's updates put the real maximum in.
    if (m_pGauge && (m_pGauge->GetValue() != 0.0f || m_pGauge->GetMax() != 0.0f)) {
        m_pGauge->SetValue(0.0f, 0.0f);
    }
    for (RkWinBar* pkEnd : {m_pGaugeStart, m_pGaugeEnd}) {
        if (pkEnd) {
            pkEnd->Show(false);
        }
    }
    const DropItemManager* pkDrops = DropItemManager::GetInstance();
    const DropItem* pkDrop = pkDrops ? pkDrops->FindByHandle(usHandle) : nullptr;
    // The handle and the clock are already set, so a roll whose item is gone still runs and can be
    // answered.
    if (!pkDrop) {
        return;
    }
    m_usItemId = pkDrop->GetItemId();
    if (m_pItemIcon) {
        m_pItemIcon->SetItemById(m_usItemId);
    }
    if (m_pItemName) {
        m_pItemName->SetText(std::string(GetItemInfo(m_usItemId).GetName()).c_str());
    }
}

void RollingDiceWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != CMD_FIRST_CHOICE && iId != CMD_SECOND_CHOICE) {
        return;
    }
    // Low byte of the handle first, then the high byte, then the choice: handle 0x1234 with the
    // second choice goes out as 34 12 01.
    const std::uint8_t aucBody[3] = {static_cast<std::uint8_t>(m_usHandle), static_cast<std::uint8_t>(m_usHandle >> 8),
                                     static_cast<std::uint8_t>(iId == CMD_FIRST_CHOICE ? 0 : 1)};
    NetMgr::Instance().SendToZone(kItemDepartment, kRollChoiceCommand, aucBody, sizeof(aucBody));
    // Emptied so the answered item does not linger in the reused window.
    if (m_pItemIcon) {
        m_pItemIcon->SetItemById(kNone);
    }
    Close();
}

void RollingDiceWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Must come before the division below, which needs a duration above zero.
    if (m_fDuration <= 0.0f) {
        SetGauge(0.0f, 0.0f);
        Close();
        return;
    }
    const float fShare = (fTime - m_fStartTime) / m_fDuration;
    if (fShare > 1.0f) {
        // The time ran out: the roll is left to the server, nothing is answered.
        SetGauge(0.0f, 0.0f);
        m_fDuration = 0.0f;
        Close();
        return;
    }
    if (fShare == 1.0f) {
        SetGauge(0.0f, 0.0f);
    } else {
        // With a maximum of 0.95 and a 10-second roll, 5 seconds in gives 0.95 - 0.5 = 0.45 of
        // 0.95. From about 9.5 seconds on the result is held at 0, and the window stays open until
        // just past 10.
        SetGauge(std::max(0.0f, m_fGaugeMax - fShare), m_fGaugeMax);
    }
    ShowRollingDiceTooltip(m_pItemIcon, m_usItemId, m_spTooltipItem);
}

void RollingDiceWin::SetGauge(float fValue, float fMax) {
    // The bar recuts itself only when either changes.
    if (m_pGauge) {
        m_pGauge->SetValue(fValue, fMax);
    }
}

void RollingDiceWin::Close() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}
