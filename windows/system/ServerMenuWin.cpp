/*
 * Decodes a server menu message into a question with buttons and turns the player's reaction into
 * a one-byte reply. SetMenu spreads the message body over the reply values, labels, NPC data and
 * question lines. A button press in OnCommand and a cancel from AnswerCancel or Update then meet
 * in Answer, which sends the value and closes the window. The NPC handle doubles as the switch for
 * the per-frame distance check: SetMenu sets it and Answer resets it to kNoNpc.
 */
#include "windows/system/ServerMenuWin.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/MapNavigator.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/system/SystemWinText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kServerMenuFrameTexture = 4;
constexpr float kServerMenuScreenX = 0.5f;
constexpr float kServerMenuScreenY = 0.2f;

// The buttons (0-based) that answers 1, 2 and 3 take, by the number of answers.
constexpr int kServerMenuButtons[4][3] = {{0, -1, -1}, {0, -1, -1}, {1, 2, -1}, {4, 0, 3}};

// Reads low byte first, one byte at a time, because the message fields lie at odd offsets such as
// 129; the bytes 0x34 0x12 give 0x1234.
std::uint16_t ServerMenuU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
// into the sign bit of an int.
std::uint32_t ServerMenuU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

ServerMenuWin::~ServerMenuWin() = default;

ServerMenuWin* ServerMenuWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ServerMenuWin>([&](ServerMenuWin& kWin) { return kWin.Create(pkOwner); });
}

bool ServerMenuWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kServerMenuFrameTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadCachedLayout(kLayoutFile, spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "ServerMenuWin", pkTexture)) {
        return false;
    }
    if (RkWinSpr* pkTheme = AddDialogTheme(spLayout, this)) {
        pkTheme->Enable(false);
    }
    AddDialogLines(this, m_aspLines.data(), kLineCount);
    // The index i is also the button's command id, which lets OnCommand use the id directly as an
    // index into m_aucReplies. The node names count from 1, so i = 0 takes "BtnNor01".
    for (int i = 0; i < kButtonCount; ++i) {
        char acNor[32], acClick[32], acOver[32];
        std::snprintf(acNor, sizeof(acNor), "BtnNor%02d", i + 1);
        std::snprintf(acClick, sizeof(acClick), "BtnClick%02d", i + 1);
        std::snprintf(acOver, sizeof(acOver), "BtnOver%02d", i + 1);
        // These captions are only the starting texts: SetMenu overwrites the label of a button
        // that receives an answer.
        const char* pcLabel = TextData::GetText(i < 2 ? kDialogOkTextId : kDialogCancelTextId);
        RkWinBut* pkButton = AddDialogButton(spLayout, this, acNor, acClick, acOver, i, pcLabel ? pcLabel : "");
        m_apButtons[static_cast<std::size_t>(i)] = pkButton;
        m_apLabels[static_cast<std::size_t>(i)] = FirstTextChild(pkButton);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kServerMenuScreenX,
                        kServerMenuScreenY);
    m_usNpc = kNoNpc;
    return true;
}

int ServerMenuWin::AnswersHeld(const std::uint8_t* pucBody, std::size_t uiSize) {
    if (!pucBody || uiSize < kFirstAnswerAt) {
        return -1;
    }
    // The count byte is a claim that the body must back up with whole 33-byte records. With a
    // count of 3 and 200 bytes, 241 and 208 are too many but 175 fits, so one answer is left.
    int iAnswers = std::min<int>(pucBody[kAnswerCountAt], 3);
    while (iAnswers > 0 && uiSize < kFirstAnswerAt + static_cast<std::size_t>(iAnswers) * kAnswerSize) {
        --iAnswers;
    }
    return iAnswers;
}

bool ServerMenuWin::SetMenu(const std::uint8_t* pucBody, std::size_t uiSize) {
    // This is the only length check. A result of 0 or more proves that the 142 head bytes are
    // there, which the fixed offsets below rely on.
    const int iAnswers = AnswersHeld(pucBody, uiSize);
    if (iAnswers < 0) {
        return false;
    }
    // Menus of different sizes use different buttons, so the whole set is hidden first; otherwise
    // a button of the previous menu could stay on screen.
    for (RkWinBut* pkButton : m_apButtons) {
        if (pkButton) {
            pkButton->Show(false);
            pkButton->Enable(false);
        }
    }
    m_bCancelSet = false;
    // A menu without answers borrows the row for one answer, so the player still has a button to
    // close it with.
    const int iShown = std::max(iAnswers, 1);
    for (int a = 0; a < 3; ++a) {
        // The row depends on the number of answers: two answers go to buttons 1 and 2, three go to
        // 4, 0 and 3. An entry of -1 ends the row.
        const int iButton = kServerMenuButtons[iShown][a];
        if (iButton < 0) {
            break;
        }
        const auto b = static_cast<std::size_t>(iButton);
        if (m_apButtons[b]) {
            m_apButtons[b]->Show(true);
            m_apButtons[b]->Enable(true);
        }
        if (a >= iAnswers) {
            continue; // a menu without answers shows button 1 as it was
        }
        // A record is one reply byte followed by 32 text bytes; the second one (a = 1) starts at
        // 142 + 33 = 175.
        const std::uint8_t* pucAnswer = pucBody + kFirstAnswerAt + static_cast<std::size_t>(a) * kAnswerSize;
        m_aucReplies[b] = pucAnswer[0];
        if (m_apLabels[b]) {
            const char* pcText = reinterpret_cast<const char*>(pucAnswer + 1);
            // A text that fills its 32 bytes has no terminator, so its length is bounded first and
            // the string copy supplies the end.
            m_apLabels[b]->SetText(std::string(pcText, strnlen(pcText, kAnswerTextSize)).c_str());
        }
        m_bCancelSet = m_bCancelSet || iButton == 2;
    }
    m_usNpc = ServerMenuU16(pucBody + kNpcAt);
    m_fNpcX = static_cast<float>(ServerMenuU32(pucBody + kNpcXAt));
    m_fNpcY = static_cast<float>(ServerMenuU32(pucBody + kNpcYAt));
    m_usRange = ServerMenuU16(pucBody + kRangeAt);
    const char* pcQuestion = reinterpret_cast<const char*>(pucBody);
    LayOutQuestion(std::string(pcQuestion, strnlen(pcQuestion, kQuestionSize)).c_str());
    return true;
}

void ServerMenuWin::FillServerMenu(std::int32_t, const std::uint8_t* pucBody, std::size_t uiSize) {
    // The kind is read only after SetMenu has accepted the body, since that is what proves byte
    // 128 exists. The count argument is ignored in favour of the one in the body.
    if (SetMenu(pucBody, uiSize)) {
        SetKind(pucBody[kKindAt]);
    }
}

void ServerMenuWin::LayOutQuestion(const char* pcText) {
    ShowTextOnLines(m_aspLines.data(), kLineCount, pcText);
}

std::uint8_t ServerMenuWin::GetCancelValue() const {
    return m_bCancelSet ? m_aucReplies[2] : kNoCancelValue;
}

void ServerMenuWin::Answer(std::uint8_t ucValue) {
    // Clearing the handle first stops the check in Update, so this menu is not cancelled again
    // even if no manager is there to close the window.
    m_usNpc = kNoNpc;
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->SendServerMenuAnswer(ucValue);
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void ServerMenuWin::AnswerCancel() {
    Answer(GetCancelValue());
}

void ServerMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId >= 0 && iId < kButtonCount) {
        Answer(m_aucReplies[static_cast<std::size_t>(iId)]);
    }
}

void ServerMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // A menu without an NPC has no place to walk away from and stays until it is answered.
    if (!IsShown() || m_usNpc == kNoNpc || !g_pkMainChar) {
        return;
    }
    NiPoint3 kAt;
    g_pkMainChar->GetPosition(kAt);
    const double dx = static_cast<double>(kAt.x) - m_fNpcX;
    const double dy = static_cast<double>(kAt.y) - m_fNpcY;
    // The distance is measured on x and y alone, and the limit itself still counts as inside: with
    // a range of 300, offsets of 180 and 240 give exactly 300 and keep the menu open.
    if (std::sqrt(dx * dx + dy * dy) > m_usRange) {
        AnswerCancel();
        // Leaving here keeps the gate check below from sending a second reply in the same frame.
        return;
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkNpc = pkManager ? pkManager->FindByHandle(m_usNpc) : nullptr;
    const MapNavigatorPtr spNavigator = GetMapNavigator();
    // If the handle finds no character, the gate check is skipped and the distance check alone
    // guards the menu.
    if (pkNpc && pkNpc->IsNpcOfViewKind5() && spNavigator &&
        spNavigator->GetGateState() == kGateRequested) {
        AnswerCancel();
    }
}
