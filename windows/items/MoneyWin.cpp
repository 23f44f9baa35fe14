/*
 * Runs the money entry dialog from its layout to the answer its owner gets. Create builds the
 * fields and texts once, and each Open then sets the owner and its two commands, empties the
 * fields and goes modal. Button presses arrive in OnCommand, where OK joins the four fields into
 * one amount and cancel sends no data. Fields and texts whose nodes are absent stay null, so the
 * methods test them before use.
 */
#include "windows/items/MoneyWin.h"

#include "data/Money.h"
#include "data/TextData.h"
#include "ui/CalculatorWin.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/items/MoneyDialogParts.h"

std::int64_t MoneyWin::ms_iLastEnteredAmount = 0;

namespace {

// An unknown text id gives an empty string, so callers can pass the result on without a null test.
const char* MoneyText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

MoneyWin::MoneyWin() = default;
MoneyWin::~MoneyWin() = default;

MoneyWin* MoneyWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MoneyWin>(pkOwner);
}

bool MoneyWin::Create(IDirectMessenger* pkOwner) {
    MoneyDialogButtons kButtons;
    // The labels have to be in place before BuildMoneyDialog, which reads them while it makes the
    // buttons.
    kButtons.m_pcOkLabel = TextData::GetText(kDialogOkTextId);
    kButtons.m_pcCancelLabel = TextData::GetText(kDialogCancelTextId);
    NiNodePtr spLayout;
    if (!BuildMoneyDialog(*this, kLayoutFile, "MoneyWin", pkOwner, kButtons, spLayout)) {
        return false;
    }
    for (int i = 0; i < kFieldCount; ++i) {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        if (GetLayoutNodeRect(spLayout, kMoneyInputNodes[i], x, y, w, h)) {
            // The field starts 2 to the right and 4 below its node's corner but keeps the node's
            // full width and height. Gold takes two digits, the other coins three.
            m_aspFields[i] = EditWin::New(x + 2, y + 4, w, h, this, EditWin::STYLE_NUMBER,
                                          kFieldDigits[i], RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB,
                                          false, 0, true);
        }
    }
    m_spCaption = NewMoneyDialogText(spLayout, "TextBox", this);
    m_spMessage = NewMoneyDialogText(spLayout, "TextBox01", this);
    SetMessage(MoneyText(kDefaultMessageText));
    CenterOnScreen(this);
    return true;
}

EditWin* MoneyWin::GetField(std::int32_t iField) const {
    // Coins count from 1 and the array from 0: FIELD_GEM is 4 and gives index 3. FIELD_NONE gives
    // null.
    return iField >= FIELD_COPPER && iField <= FIELD_GEM ? m_aspFields[iField - 1].Get() : nullptr;
}

void MoneyWin::Open(RkWin* pkOwner, std::int32_t iOkCommand, std::int32_t iCancelCommand,
                    const char* pcCaption) {
    SetCaption(pcCaption);
    // Owner and commands are stored before the dialog goes modal, as Confirm and Cancel answer
    // through them. They stay set after closing, until the next Open replaces them.
    m_spOwner = pkOwner;
    m_iOkCommand = iOkCommand;
    m_iCancelCommand = iCancelCommand;
    for (const NiPointer<EditWin>& spField : m_aspFields) {
        if (spField) {
            spField->SetText("");
        }
    }
    ms_iLastEnteredAmount = 0;
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->DoModal(this);
    }
}

void MoneyWin::SetCaption(const char* pcText) {
    if (m_spCaption) {
        m_spCaption->SetText(pcText);
    }
}

void MoneyWin::SetMessage(const char* pcText) {
    if (m_spMessage) {
        m_spMessage->SetText(pcText);
    }
}

void MoneyWin::SetFocusField(std::int32_t iField) {
    if (iField < FIELD_NONE || iField > FIELD_GEM) {
        return;
    }
    // The number is stored even when that coin has no field. Such a call then falls through to the
    // loop below, which takes the focus from the fields, just as FIELD_NONE does.
    m_iFocusField = iField;
    if (EditWin* pkField = GetField(iField)) {
        pkField->TakeFocus();
        return;
    }
    for (const NiPointer<EditWin>& spField : m_aspFields) {
        if (spField) {
            spField->DropFocus(true);
        }
    }
}

std::int64_t MoneyWin::ReadAmount() const {
    std::uint64_t auiParts[kFieldCount] = {};
    for (int i = 0; i < kFieldCount; ++i) {
        const char* pcText = m_aspFields[i] ? m_aspFields[i]->GetText() : nullptr;
        auiParts[i] = pcText ? ReadPadNumber(pcText) : 0;
    }
    // Each field holds at most its digits, so the sum stays far inside 64 bits; a field
    // filled from elsewhere reads at most 2^32 - 1, which still does.
    return static_cast<std::int64_t>(MakeMoney(auiParts[0], auiParts[1], auiParts[2], auiParts[3]));
}

void MoneyWin::Confirm() {
    if (m_spOwner) {
        const std::int64_t iAmount = ReadAmount();
        // Stored before the test, so a refused amount of 0 is recorded here while m_iAmount keeps
        // the last accepted one.
        ms_iLastEnteredAmount = iAmount;
        if (iAmount <= 0) {
            ShowMsgBoxModal(kNoAmountBoxStyle, MoneyText(kNoAmountText));
            return;
        }
        m_iAmount = iAmount;
        // The data is the address of a member, not the number itself. The receiver has to read it
        // while this dialog exists and before another accepted amount overwrites it.
        PostCommand(m_spOwner, m_iOkCommand, reinterpret_cast<std::intptr_t>(&m_iAmount));
    }
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void MoneyWin::Cancel() {
    if (m_spOwner) {
        PostCommand(m_spOwner, m_iCancelCommand, 0);
    }
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void MoneyWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kOkCommand) {
        Confirm();
    } else if (iId == kCancelCommand) {
        Cancel();
    }
}

void MoneyWin::OnEditNotify(std::int32_t, std::intptr_t b) {
    // The field that sent the notice (a click may have focused it), else the one last
    // given the focus.
    std::int32_t iField = m_iFocusField;
    for (std::int32_t i = FIELD_COPPER; i <= FIELD_GEM; ++i) {
        // The notice's second value is compared with each field's address to find the sender.
        if (GetField(i) && reinterpret_cast<std::intptr_t>(GetField(i)) == b) {
            iField = i;
        }
    }
    if (iField == FIELD_NONE) {
        return;
    }
    // Gem, gold, silver, copper, then gem again.
    SetFocusField(iField == FIELD_COPPER ? FIELD_GEM : iField - 1);
}

void MoneyWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    CloseMoneyDialogOnEscape(this);
}

void MoneyWin::OnClose() {
    // Clears the remembered field as well, so the next opening does not start from an old
    // position.
    SetFocusField(FIELD_NONE);
    RkWinFrame::OnClose();
}
