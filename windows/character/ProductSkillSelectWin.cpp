/*
 * Lets the player fill free slots with offered trades and sends one request for each new choice.
 * OnOpen resets the slots and locks those that show a trade already held. A choice enters a free
 * slot by TakeOffered or by a drag, whose contents are the window's own DropContents fields.
 * Confirm only collects the names and shows a box; the requests leave in OnMessage when that box
 * answers 0. In the slots, a negative skill id means empty, and m_bFree separates new choices from
 * fixed ones.
 */
#include "windows/character/ProductSkillSelectWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/DataRow.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "game/GameFrameWork.h"
#include "ui/IconSlotWin.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SkillIcon.h"
#include "ui/UIUtil.h"
#include "windows/character/CharacterWinTexts.h"
#include "windows/character/SkillListParts.h"

#include <cstdio>

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kSelectTitleText = 0xE90AF0F0;     // TextData
constexpr std::uint32_t kSelectConfirmCaption = 0x4F5F499F; // TextData
constexpr std::uint32_t kSelectCancelCaption = 0x88A297E1;  // TextData
// Paired by index with kOfferedSkills, so both lists must keep the same order and length.
constexpr std::uint32_t kSelectOfferedTexts[ProductSkillSelectWin::kOffered] = {0x86FAC9DE, 0x81B1C2E3, 0x84ECC9E4,
                                                                           0xCD01BC29, 0xCAF8C8E4};
constexpr std::int32_t kSelectConfirmStyle = 2;
// OnOpen scans this whole range, which is wider than the five offered ids.
constexpr std::uint16_t kSelectFirstTrade = 29100;
constexpr std::uint16_t kSelectLastTrade = 29199;
constexpr std::size_t kSelectViewNameAt = 34;
constexpr std::size_t kSelectViewNameSize = 32;
const NiColorA kSelectWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kSelectYellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

ProductSkillSelectWin::~ProductSkillSelectWin() {
    // m_kDrag dies with this window, so the global drag must not keep pointing at it.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

std::string ProductSkillSelectWin::TradeName(std::uint16_t usSkill) {
    // Takes the first row whose leading 16-bit value is the skill id. With no such row the name is
    // empty, and Create then leaves out that label.
    const DataRow kView =
        FirstTableRow<ProduceViewInfoTable>([usSkill](const DataRow& kRow) { return kRow.U16(0) == usSkill; });
    return kView ? std::string(kView.Text(kSelectViewNameAt, kSelectViewNameSize)) : std::string();
}

ProductSkillSelectWin* ProductSkillSelectWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ProductSkillSelectWin>(
        [&](ProductSkillSelectWin& kWin) { return kWin.Create(pkOwner); });
}

bool ProductSkillSelectWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSkillListFrame(*this, "Game\\ProductSkillSelect.nif", "Frame", "ProductSelectWin", pkOwner, kBuilder,
                             spLayout)) {
        return false;
    }
    // All seven icon nodes are required before anything is placed: 00 and 01 for the choice slots,
    // 02 to 06 for the offered trades.
    for (int i = 0; i <= 6; ++i) {
        char acNode[24];
        std::snprintf(acNode, sizeof(acNode), "IconSlot%02d", i);
        if (!spLayout->GetObjectByName(acNode)) {
            return false;
        }
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    for (const char* pcSprite : {"Panel01", "IconSlot", "Plane"}) {
        kBuilder.CreateSpr(pcSprite, nullptr);
    }
    for (int i = 1; i <= 8; ++i) {
        char acNode[24];
        std::snprintf(acNode, sizeof(acNode), "IconSlotBox%02d", i);
        kBuilder.CreateSpr(acNode, nullptr);
    }
    MakeSkillText(kBuilder, "WinTitle", Text1(kSelectTitleText), kSelectYellow, 5);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    MakeSkillButton(kBuilder, CMD_CONFIRM, "Btn01", Text1(kSelectConfirmCaption));
    MakeSkillButton(kBuilder, CMD_CLOSE, "Btn02", Text1(kSelectCancelCaption));
    // The help button is optional; a layout without its node still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, nullptr);
    }
    for (int i = 0; i < kSlots; ++i) {
        char acNode[24];
        std::snprintf(acNode, sizeof(acNode), "IconSlot%02d", i);
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        Slot& kSlot = m_akSlots[static_cast<std::size_t>(i)];
        if (GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
            kSlot.m_pkSlot = IconSlotWin::New(x - fx, y - fy, this);
        }
        // Text nodes run one ahead of the icon nodes: slot 0 uses IconSlot00 with IconTxt01.
        std::snprintf(acNode, sizeof(acNode), "IconTxt%02d", i + 1);
        kSlot.m_pkText = MakeSkillText(kBuilder, acNode, "", kSelectWhite, 5);
    }
    SkillIconMaker kMaker;
    for (int i = 0; i < kOffered; ++i) {
        const std::uint16_t usSkill = kOfferedSkills[static_cast<std::size_t>(i)];
        char acNode[24];
        // Offered trades follow the two choice slots. For i = 0, trade 29100 uses IconSlot02,
        // IconTxt03 and IconTxt03_; for i = 4, trade 29105 uses IconSlot06, IconTxt07 and
        // IconTxt07_.
        std::snprintf(acNode, sizeof(acNode), "IconSlot%02d", i + 2);
        // The skill id is passed as the icon's data, and OnCommand reads it back as the trade for
        // both the drag and the take command.
        if (auto* pkIcon = dynamic_cast<SkillIcon*>(
                kBuilder.CreateIconSlot(acNode, usSkill, CMD_OFFER_DRAG, CMD_OFFER_TAKE, kMaker))) {
            pkIcon->SetSkill(static_cast<std::int16_t>(usSkill));
        }
        std::snprintf(acNode, sizeof(acNode), "IconTxt%02d", i + 3);
        const std::string kName = TradeName(usSkill);
        if (!kName.empty()) {
            MakeSkillText(kBuilder, acNode, kName.c_str(), kSelectWhite, 5);
        }
        std::snprintf(acNode, sizeof(acNode), "IconTxt%02d_", i + 3);
        MakeSkillText(kBuilder, acNode, Text1(kSelectOfferedTexts[i]), kSelectWhite, 1);
    }
    // Both pointers name this window, so a drop target reads the fields that BeginOfferDrag fills.
    m_kDrag = RkWinDrop{this, this};
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

void ProductSkillSelectWin::SetSlotText(int i, const char* pcText) {
    if (RkWinText* pkText = GetSlotText(i)) {
        pkText->SetText(pcText);
    }
}

void ProductSkillSelectWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Clears both slots first, so choices left from an earlier opening do not come back.
    for (int i = 0; i < kSlots; ++i) {
        m_akSlots[static_cast<std::size_t>(i)].m_bFree = true;
        if (IconSlotWin* pkSlot = GetSlot(i)) {
            pkSlot->RemoveIcon();
        }
        SetSlotText(i, Text1(kEmptySlotText));
    }
    int iFilled = 0;
    // Ids are tried in rising order until the slots are full. If 29101 and 29104 pass the test,
    // 29101 takes slot 0 and 29104 slot 1.
    for (std::uint32_t uiId = kSelectFirstTrade; uiId <= kSelectLastTrade && iFilled < kSlots; ++uiId) {
        const auto usId = static_cast<std::uint16_t>(uiId);
        if (!IsGatheringSkill(usId)) {
            continue;
        }
        Slot& kSlot = m_akSlots[static_cast<std::size_t>(iFilled)];
        if (kSlot.m_pkSlot) {
            kSlot.m_pkSlot->SetSkill(usId);
            if (IconWin* pkIcon = kSlot.m_pkSlot->GetIcon()) {
                pkIcon->Enable(false);
            }
        }
        // Keeps a held trade out of Confirm, out of the requests and out of drags, and stops a
        // drop from replacing it.
        kSlot.m_bFree = false;
        SetSlotText(iFilled, TradeName(usId).c_str());
        ++iFilled;
    }
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ShowPlayGuideStep(kPlayGuideStep);
    }
}

void ProductSkillSelectWin::CloseSelf() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

// Counts only slots that are free and hold a skill, the same test OnMessage repeats before
// sending.
void ProductSkillSelectWin::Confirm() {
    std::string kNames;
    int iChosen = 0;
    for (int i = 0; i < kSlots; ++i) {
        const Slot& kSlot = m_akSlots[static_cast<std::size_t>(i)];
        if (!kSlot.m_bFree || !kSlot.m_pkSlot || kSlot.m_pkSlot->GetSkillId() < 0) {
            continue;
        }
        const std::string kName = TradeName(static_cast<std::uint16_t>(kSlot.m_pkSlot->GetSkillId()));
        // The first name is taken as it is and the next one is appended, so two choices read "A,
        // B".
        kNames = iChosen == 0 ? kName : FormatChecked("%s, %s", {kNames, kName});
        ++iChosen;
    }
    // With nothing new to ask for, the window closes without a box.
    if (iChosen == 0) {
        CloseSelf();
        return;
    }
    // Held in a local string so that the pointer passed to the box stays valid during the call.
    const std::string kMe(AccountCharData::Instance().GetCharName());
    // The box is remembered because OnMessage accepts an answer only from it. If none could be
    // made, the window stays open and nothing is sent.
    m_pkBox = ShowMsgBox(kSelectConfirmStyle, Text1(kConfirmText), {kMe.c_str(), kNames.c_str()});
    if (m_pkBox) {
        m_pkBox->SetParentTarget(this);
    }
}

// Uses the lowest free slot that is empty; when there is none, the click has no effect.
void ProductSkillSelectWin::TakeOffered(std::uint16_t usSkill) {
    for (int i = 0; i < kSlots; ++i) {
        Slot& kSlot = m_akSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_bFree && kSlot.m_pkSlot && kSlot.m_pkSlot->GetSkillId() < 0) {
            // The slot's text stays as it was: only a drop names the trade.
            kSlot.m_pkSlot->SetSkill(usSkill);
            return;
        }
    }
}

// Also serves drags that start in a choice slot. m_iSlot is 0 in both cases, so the record carries
// the trade but not where it came from.
void ProductSkillSelectWin::BeginOfferDrag(std::uint16_t usSkill) {
    m_iLocation = kDragSource;
    m_iSlot = 0;
    m_iKind = KIND_SKILL;
    m_usSkillId = usSkill;
    m_iCount = 1;
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

void ProductSkillSelectWin::BeginSlotDrag(int iSlot) {
    IconSlotWin* pkSlot = GetSlot(iSlot);
    // Fixed and empty slots cannot start a drag.
    if (!pkSlot || !IsSlotFree(iSlot) || pkSlot->GetSkillId() < 0) {
        return;
    }
    // The id has to be read before RemoveIcon empties the slot. The trade leaves the slot at once,
    // so a drag dropped nowhere useful leaves it empty.
    BeginOfferDrag(static_cast<std::uint16_t>(pkSlot->GetSkillId()));
    pkSlot->RemoveIcon();
    SetSlotText(iSlot, Text1(kEmptySlotText));
}

void ProductSkillSelectWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CONFIRM:
        Confirm();
        return;
    case CMD_CLOSE:
        CloseSelf();
        return;
    case CMD_OFFER_DRAG:
        BeginOfferDrag(static_cast<std::uint16_t>(data));
        return;
    case CMD_OFFER_TAKE:
        TakeOffered(static_cast<std::uint16_t>(data));
        return;
    default:
        // Commands without a case here, CMD_HELP among them, go to the base frame.
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

int ProductSkillSelectWin::SlotOf(IDirectMessenger* pkFrom) const {
    for (int i = 0; i < kSlots; ++i) {
        // The null test matters because a slot that was not created is null too, and a null sender
        // would otherwise match it.
        if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(m_akSlots[static_cast<std::size_t>(i)].m_pkSlot)) {
            return i;
        }
    }
    return -1;
}

void ProductSkillSelectWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == MSG_ANSWER) {
        // Answers from another box, or without data, are ignored and leave the window open.
        if (!m_pkBox || pkFrom != static_cast<IDirectMessenger*>(m_pkBox) || !pvData) {
            return;
        }
        // Cleared before acting, so a second answer from the same box is dropped by the test
        // above.
        m_pkBox = nullptr;
        // Only 0 sends the requests; any other answer just closes the window.
        if (*static_cast<const int*>(pvData) == 0) {
            for (int i = 0; i < kSlots; ++i) {
                const Slot& kSlot = m_akSlots[static_cast<std::size_t>(i)];
                if (!kSlot.m_bFree || !kSlot.m_pkSlot || kSlot.m_pkSlot->GetSkillId() < 0) {
                    continue;
                }
                const auto usId = static_cast<std::uint16_t>(kSlot.m_pkSlot->GetSkillId());
                // The id goes out low byte first: 29100 is 0x71AC, so the body is AC 71. Each
                // chosen trade has its own message.
                const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usId), static_cast<std::uint8_t>(usId >> 8)};
                NetMgr::Instance().SendToZone(18, 34, aucBody, sizeof(aucBody));
            }
        }
        CloseSelf();
        return;
    }
    const int iSlot = SlotOf(pkFrom);
    if (iSlot < 0) {
        return;
    }
    if (uiId == MSG_SLOT_DRAG) {
        BeginSlotDrag(iSlot);
        return;
    }
    if (uiId == MSG_DROP && pvData) {
        // The result is written back into the sender's own record. Returning early leaves
        // m_bAccepted as the sender set it.
        auto& kQuery = *static_cast<IconSlotDropQuery*>(pvData);
        const DropContents* pkDrop = kQuery.m_pkContents;
        // Only a trade dragged from this window, and only into a slot still free.
        if (!pkDrop || pkDrop->m_iLocation != kDragSource || pkDrop->m_iKind != KIND_SKILL || !IsSlotFree(iSlot)) {
            return;
        }
        kQuery.m_bAccepted = true;
        // Only the text is changed here; the icon is not set by this method.
        SetSlotText(iSlot, TradeName(pkDrop->m_usSkillId).c_str());
    }
}
