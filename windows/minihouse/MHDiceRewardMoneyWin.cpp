/*
 * Shows an amount of money split into four coin fields, either as a reward that can be claimed or
 * as a plain expected sum. Create picks the variant from the second half of its parameter pair and
 * makes the text windows, which stay null until then, so the setters have no effect before it
 * succeeds. SetDiceReward stores the bag slot and fills the fields; the accept command later
 * passes that stored slot to the dice task. Cancel, OK and Escape all end in a posted close event
 * instead of closing the window directly.
 */
#include "windows/minihouse/MHDiceRewardMoneyWin.h"

#include "game/MHDiceGameTask.h"
#include "data/Money.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

// Rows follow MoneyPart (copper, silver, gold, gem) and must keep the order of the parts in
// SetMoney, because one index serves all three. The first name is the coin sign, the second its
// number field.
constexpr const char* kRewardMoneyNodes[4][2] = {{"MyCopperBtn", "MyCopperInput"},
                                                 {"MySilverBtn", "MySilverInput"},
                                                 {"MyGoldBtn", "MyGoldInput"},
                                                 {"MyGemBtn", "MyGemInput"}};

} // namespace

MHDiceRewardMoneyWin* MHDiceRewardMoneyWin::New(IDirectMessenger* pkOwner, std::int32_t iKind) {
    return NewWindow<MHDiceRewardMoneyWin>(std::make_pair(pkOwner, iKind));
}

// Any nonzero kind selects the reward variant. Nothing is built when the texture, the layout or
// the "Plane01" node is missing.
bool MHDiceRewardMoneyWin::Create(std::pair<IDirectMessenger*, std::int32_t> kParam) {
    m_bReward = kParam.second != 0;
    NiNodePtr spLayout;
    NiSourceTexture* pkTexture = GetInterfaceTexture(kFrameTexture);
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Plane01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Plane01", kParam.first,
                               m_bReward ? "MHDiceRewardMoneyWin" : "MHDiceExpectMoneyWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (m_bReward) {
        dicewin::MakeButton(kBuilder, CMD_ACCEPT, "Btn01Nor", "Btn01Click", "Btn01Over", dicewin::Text2(kAcceptText));
        dicewin::MakeButton(kBuilder, CMD_CANCEL, "Btn02Nor", "Btn02Click", "Btn02Over", dicewin::Text2(kCancelText));
    } else {
        dicewin::MakeButton(kBuilder, CMD_OK, "OKNor", "OKClick", "OKOver", dicewin::Text1(kOkText));
    }
    for (std::size_t i = 0; i < m_apkMoney.size(); ++i) {
        const char* pcButton = kRewardMoneyNodes[i][0];
        // The sign is a picture made as a button, with one node for all its looks. Its command id
        // 0 equals CMD_ACCEPT, so it must stay disabled: OnCommand does not check the variant, and
        // a click would request the reward money.
        if (RkWinBut* pkSign = kBuilder.CreateBut(0, pcButton, pcButton, pcButton, pcButton, nullptr)) {
            pkSign->Enable(false);
        }
        const char* pcInput = kRewardMoneyNodes[i][1];
        m_apkMoney[i] = dicewin::TextOver(kBuilder, pcInput, UIUtil::kCaptionFontSlot, 5, dicewin::kWhite, "", true);
    }
    m_pkMainText = dicewin::SpriteWithCaption(kBuilder, "TextBox", 4, dicewin::kWhite, "");
    if (m_bReward) {
        std::string kText;
        for (std::uint32_t uiText : kMainTexts) {
            // The line break goes in only once there is text before it, so three texts give three
            // lines without an empty line at the top.
            if (!kText.empty()) {
                kText += '\n';
            }
            kText += dicewin::Text2(uiText);
        }
        SetMainText(kText.c_str());
    } else {
        // Only the expected-money variant has this box. In the reward variant the pointer stays
        // null and SetSecondText does nothing.
        m_pkSecondText = dicewin::SpriteWithCaption(kBuilder, "TextBox01", 5, dicewin::kWhite, dicewin::Text1(kSecondText));
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void MHDiceRewardMoneyWin::SetMoney(std::uint64_t ullAmount) {
    const std::uint64_t aullParts[4] = {GetMoneyCopper(ullAmount), GetMoneySilver(ullAmount),
                                        GetMoneyGold(ullAmount), GetMoneyGem(ullAmount)};
    for (std::size_t i = 0; i < m_apkMoney.size(); ++i) {
        if (m_apkMoney[i]) {
            // The largest 64-bit number has 20 digits, so 32 characters always hold a part and its
            // terminator.
            char acPart[32];
            std::snprintf(acPart, sizeof(acPart), "%" PRIu64, aullParts[i]);
            m_apkMoney[i]->SetText(acPart);
        }
    }
}

void MHDiceRewardMoneyWin::SetMainText(const char* pcText) {
    if (m_pkMainText) {
        m_pkMainText->SetText(pcText ? pcText : "");
    }
}

void MHDiceRewardMoneyWin::SetSecondText(const char* pcText) {
    if (m_pkSecondText) {
        m_pkSecondText->SetText(pcText ? pcText : "");
    }
}

void MHDiceRewardMoneyWin::SetDiceReward(std::uint32_t uiBuyPrice, std::uint32_t uiSellPrice,
                                         std::uint16_t usLocation) {
    SetItemSlot(usLocation);
    // The sell price must be widened before the shift, since shifting a 32-bit value by 32 is
    // undefined. A buy price of 5 and a sell price of 1 give 4294967296 + 5 = 4294967301.
    SetMoney(static_cast<std::uint64_t>(uiSellPrice) << 32 | uiBuyPrice);
}

// Gives an empty string for a part out of range, a missing text window or a null text.
std::string MHDiceRewardMoneyWin::GetMoneyText(MoneyPart ePart) const {
    const RkWinText* pkText = ePart < m_apkMoney.size() ? m_apkMoney[ePart] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

void MHDiceRewardMoneyWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId == CMD_ACCEPT) {
        if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
            // Sends the slot last stored by SetItemSlot or SetDiceReward, which is 0 if neither
            // was called. Without a running task the press has no effect.
            pkTask->SendRewardMoney(m_usItemSlot);
        }
    } else if (iId == CMD_CANCEL || iId == CMD_OK) {
        RkWin::PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}

void MHDiceRewardMoneyWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!TakeEscapePress()) {
        return;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The close request is posted only while the manager still has this window registered.
    if (pkManager && pkManager->IsRegistered(this)) {
        pkManager->PostRequest(this, EVENT_CLOSE, 0, 0);
    }
}
