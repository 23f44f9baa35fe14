/*
 * Builds a small dialog with one icon slot and turns a confirmed drop into a three-byte request to
 * the zone server. OnMessage accepts or refuses what is dropped on the slot; Confirm then reads
 * the skill id back from the slot and asks in a message box, whose answer returns through
 * OnMessage, where 0 sends the request. m_bPending ties the question to its answer: an answer that
 * arrives while it is false is ignored. OnOpen resets the value to kNoValue, so SetValue has to
 * come after the window is opened.
 */
#include "windows/character/SkillInitWin.h"

#include "app/NetMgr.h"
#include "data/CheckedFormat.h"
#include "ui/EditWin.h"
#include "ui/IconSlotWin.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/CharacterWinTexts.h"
#include "windows/character/ProductSkillSelectWin.h"
#include "windows/character/SkillListParts.h"

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kInitTitleText = 0xE90AE6F0;       // TextData
constexpr std::uint32_t kInitExplanationText = 0xD60A3048; // TextData
constexpr std::uint32_t kInitConfirmCaption = 0x9912DBF5;  // TextData
constexpr std::uint32_t kInitCancelCaption = 0x88A297E1;   // TextData
constexpr std::int32_t kInitConfirmStyle = 2;
constexpr std::uint32_t kInitExplanationStyle = 0x50000004;
constexpr std::int32_t kInitExplanationChars = 100;
const NiColorA kInitWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kInitYellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

CSkillInitWin::~CSkillInitWin() = default;

CSkillInitWin* CSkillInitWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<CSkillInitWin>([&](CSkillInitWin& kWin) { return kWin.Create(pkOwner); });
}

bool CSkillInitWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSkillListFrame(*this, "Game\\ProductSkillReload.nif", "Frame", "ProductInitWin", pkOwner, kBuilder,
                             spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, ex = 0, ey = 0, ew = 0, eh = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    kBuilder.GetOrigin(fx, fy);
    // Both nodes are checked before the children are made, because the explanation box and the
    // slot take their places from them. The rectangles are in layout coordinates, so the frame's
    // origin is subtracted below: with the frame at x 100, a slot node at x 130 gives a child x of
    // 30.
    if (!GetLayoutNodeRect(spLayout, "IconTxt01_", ex, ey, ew, eh) ||
        !GetLayoutNodeRect(spLayout, "IconSlot01", sx, sy, sw, sh)) {
        return false;
    }
    for (const char* pcSprite : {"Panel01", "IconSlot", "Plane", "IconSlotBox01"}) {
        kBuilder.CreateSpr(pcSprite, nullptr);
    }
    MakeSkillText(kBuilder, "WinTitle", Text1(kInitTitleText), kInitYellow, 5);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    // The explanation: a read-only box of several lines that never takes the focus.
    m_pkExplanation = EditWin::New(ex - fx, ey - fy + 4, ew, eh, this, kInitExplanationStyle, kInitExplanationChars, 0, false,
                                   0, false);
    if (m_pkExplanation) {
        m_pkExplanation->SetImeNative(1);
        m_pkExplanation->SetFocusable(false);
        m_pkExplanation->SetText(Text1(kInitExplanationText));
    }
    MakeSkillButton(kBuilder, CMD_CONFIRM, "Btn01", Text1(kInitConfirmCaption));
    MakeSkillButton(kBuilder, CMD_CLOSE, "Btn02", Text1(kInitCancelCaption));
    // The help link is optional, so a layout without it still builds.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, nullptr);
    }
    m_pkSlot = IconSlotWin::New(sx - fx, sy - fy, this);
    m_pkSlotText = MakeSkillText(kBuilder, "IconTxt01", "", kInitWhite, 5);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

void CSkillInitWin::CloseSelf() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

// A reopened window must not keep the last trade, so the slot, its text, the value and the pending
// question start over.
void CSkillInitWin::OnOpen() {
    RkWinFrame::OnOpen();
    m_uiValue = kNoValue;
    m_bPending = false;
    if (m_pkSlot) {
        m_pkSlot->RemoveIcon();
    }
    if (m_pkSlotText) {
        m_pkSlotText->SetText(Text1(kEmptySlotText));
    }
}

void CSkillInitWin::Confirm() {
    // A negative skill id means an empty slot: there is no trade to ask about.
    if (!m_pkSlot || m_pkSlot->GetSkillId() < 0) {
        return;
    }
    m_bPending = true;
    const std::string kName = ProductSkillSelectWin::TradeName(static_cast<std::uint16_t>(m_pkSlot->GetSkillId()));
    if (kName.empty()) {
        return;
    }
    if (MsgBox* pkBox = ShowMsgBox(kInitConfirmStyle, Text1(kConfirmText), {kName.c_str()})) {
        pkBox->SetParentTarget(this);
    }
}

void CSkillInitWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CONFIRM:
        Confirm();
        return;
    case CMD_CLOSE:
        CloseSelf();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void CSkillInitWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == MSG_DROP && pvData && m_pkSlot && pkFrom == static_cast<IDirectMessenger*>(m_pkSlot)) {
        auto& kQuery = *static_cast<IconSlotDropQuery*>(pvData);
        const DropContents* pkDrop = kQuery.m_pkContents;
        // Both ends of the range count: 29100 and 29200 pass, 29099 and 29201 do not. A refused
        // drop leaves m_bAccepted as it came.
        if (!pkDrop || pkDrop->m_iKind != KIND_SKILL || pkDrop->m_usSkillId < kFirstTrade ||
            pkDrop->m_usSkillId > kLastTrade) {
            return;
        }
        kQuery.m_bAccepted = true;
        if (m_pkSlotText) {
            m_pkSlotText->SetText(ProductSkillSelectWin::TradeName(pkDrop->m_usSkillId).c_str());
        }
        return;
    }
    if (uiId != MSG_ANSWER || !pvData || !m_bPending) {
        return;
    }
    const int iAnswer = *static_cast<const int*>(pvData);
    if (iAnswer == 0) {
        // The slot is read again because it may have changed while the box was open.
        if (m_pkSlot && m_pkSlot->GetSkillId() >= 0) {
            const auto usId = static_cast<std::uint16_t>(m_pkSlot->GetSkillId());
            // The id goes low byte first: value 7 with trade 29100 (0x71AC) gives the bytes 07 AC
            // 71.
            const std::uint8_t aucBody[3] = {static_cast<std::uint8_t>(m_uiValue), static_cast<std::uint8_t>(usId),
                                             static_cast<std::uint8_t>(usId >> 8)};
            NetMgr::Instance().SendToZone(18, 36, aucBody, sizeof(aucBody));
        }
        m_bPending = false;
        CloseSelf();
        return;
    }
    // Any other answer leaves the window and its slot as they are, so the player can press confirm
    // again.
    m_bPending = false;
}
