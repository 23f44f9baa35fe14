/*
 * Shows the goods of the shared record list as icons with tooltips and takes one out when it is
 * right-clicked. The window gives each icon the first value of its record as the shop key, while
 * the record's own key is the number that goes to the server. A click hands that number and the
 * window to the use task, which sends 12/34 and waits for 12/35. Success removes the record and
 * sends the window message 48, so that it redraws and asks for its page again. Any other result
 * opens a message box whose answer either repeats the request or ends the task.
 */
#include "windows/items/ChargedItemInvenWin.h"

#include "app/NetMgr.h"
#include "data/DataRow.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "game/GameMessageBody.h"
#include "ui/FontSlots.h"
#include "ui/MsgBox.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "windows/character/ToolTipWin.h"

#include <algorithm>
#include <string>

namespace {

// The name and the description of an ItemShopView.zrn row follow its picture fields.
constexpr std::size_t kShopViewNameAt = 116;
constexpr std::size_t kShopViewNameSize = 32;
constexpr std::size_t kShopViewDescAt = 148;
constexpr std::size_t kShopViewDescSize = 256;
constexpr std::uint32_t kChargedTipWidth = 200;
constexpr int kChargedTipFirstDescLine = 2;
constexpr std::uint32_t kChargedAnswerMessage = 27;
constexpr std::int32_t kChargedBoxStyle = 1;

// Rows are matched on the low 16 bits of the key. -1 must be caught first, because the cast would
// turn it into 65535, which a row could carry. The length test keeps a row too short for a key
// from being read.
DataRow ChargedShopViewRow(std::int32_t iKey) {
    if (iKey == -1) {
        return {};
    }
    return FirstTableRow<ItemShopViewTable>([iKey](const DataRow& kRow) {
        return kRow.Has(0, 2) && kRow.U16(0) == static_cast<std::uint16_t>(iKey);
    });
}

} // namespace

// ---- ChargedItemIcon -----------------------------------------------------------------------

ChargedItemIcon* ChargedItemIcon::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<ChargedItemIcon>(
        [&](ChargedItemIcon& kIcon) { return kIcon.Create(x, y, pkParent); });
}

void ChargedItemIcon::SetShopGoods(std::int32_t iKey) {
    m_iKey = iKey;
    // An unknown key stays in m_iKey, but the base class gets -1 in its place, so no picture of an
    // earlier good remains.
    if (!ChargedShopViewRow(iKey)) {
        ItemIcon::SetShopGoods(-1);
        Show(false);
        Enable(false);
        return;
    }
    ItemIcon::SetShopGoods(iKey);
}

void ChargedItemIcon::ShowTooltip() {
    auto* pkTip = dynamic_cast<ToolTipWin*>(GetSharedTooltipWin());
    const DataRow kRow = ChargedShopViewRow(m_iKey);
    if (!kRow) {
        SetTooltipWin(nullptr);
        if (pkTip) {
            pkTip->ClearText();
        }
        return;
    }
    if (!pkTip) {
        return;
    }
    SetTooltipWin(pkTip);
    pkTip->ClearText();
    const std::string kName(kRow.Text(kShopViewNameAt, kShopViewNameSize));
    pkTip->SetLine(0, kName.c_str(), 255, 255, 255, 0);
    pkTip->SetLine(1, " ", 255, 255, 255, 0);
    const std::string kDesc(kRow.Text(kShopViewDescAt, kShopViewDescSize));
    RkFont* pkFont = GetFontByIndex(0);
    // Only the first character is tested, so every description starting with '-' is left out. The
    // device context is needed to measure the text for wrapping.
    if (!kDesc.empty() && kDesc[0] != '-' && pkFont && pkFont->GetDC()) {
        std::string akLines[ToolTipWin::kLineCount - kChargedTipFirstDescLine];
        const int iLines = SpreadTextOverLines(kDesc.c_str(), *pkFont->GetDC(), kChargedTipWidth, akLines,
                                               static_cast<int>(std::size(akLines)));
        // For example, " blue sword" loses its leading space. A line of spaces only becomes empty,
        // because the npos of the search is cut down to the line's length.
        for (int i = 0; i < iLines; ++i) {
            // A line broken at a space starts with the next word.
            akLines[i].erase(0, std::min(akLines[i].find_first_not_of(' '), akLines[i].size()));
            pkTip->SetLine(kChargedTipFirstDescLine + i, akLines[i].c_str(), 255, 255, 255, 0);
        }
    }
    pkTip->Fit();
    pkTip->ShowFor(this);
}

// ---- ChargedItemInvenWin -------------------------------------------------------------------

ChargedItemInvenWin* ChargedItemInvenWin::New() {
    return NewRegisteredWindow<ChargedItemInvenWin>([](ChargedItemInvenWin& kWin) { return kWin.Create(); });
}

bool ChargedItemInvenWin::Create() {
    // The typed pointer is kept beside the one returned to CreateSide, so that Refresh can reach
    // the icons. An icon that could not be made leaves its entry null, which is why the loops test
    // for it.
    const bool bMade = CreateSide("ChargedItemInvenWin", "0", [this](std::int32_t n, std::int32_t x, std::int32_t y) {
        ChargedItemIcon* pkIcon = ChargedItemIcon::New(x, y, this);
        if (pkIcon) {
            pkIcon->SetRightCommandId(kIconCommand + n);
            m_apIcons[static_cast<std::size_t>(n)] = pkIcon;
        }
        return static_cast<ItemIcon*>(pkIcon);
    });
    if (!bMade) {
        return false;
    }
    Refresh();
    return true;
}

void ChargedItemInvenWin::Refresh() {
    ShowPageNumber();
    // Everything is cleared first because the list may be shorter than the page before: with 5
    // records, icons 0 to 4 are filled again and those from 5 on stay hidden.
    for (ChargedItemIcon* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->SetShopGoods(-1);
        }
    }
    const ItemPageRecordList& kList = ItemPageRecordList::Instance();
    for (std::int32_t n = 0; n < kIcons; ++n) {
        const ItemPageRecord* pkRecord = kList.GetAt(n);
        ChargedItemIcon* pkIcon = m_apIcons[static_cast<std::size_t>(n)];
        if (pkRecord && pkIcon) {
            pkIcon->SetShopGoods(static_cast<std::int32_t>(pkRecord->m_auiValues[0]));
        }
    }
}

void ChargedItemInvenWin::RequestPage() {
    // Low byte first: page 300 (0x012C) goes out as 2C 01.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(m_iPage), static_cast<std::uint8_t>(m_iPage >> 8)};
    NetMgr::Instance().SendToZone(12, 32, aucBody, sizeof(aucBody));
}

void ChargedItemInvenWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_NEXT_PAGE:
        // Only a full page of 24 can have a page after it.
        if (ItemPageRecordList::Instance().GetCount() < ItemPageRecordList::kCapacity) {
            return;
        }
        // The new number is only sent here; the icons and the displayed page number stay as they
        // are until the next Refresh.
        ++m_iPage;
        RequestPage();
        return;
    default:
        break;
    }
    if (iId >= kIconCommand && iId < kIconCommand + kIcons) {
        // A click while something is being dragged must not take a good out.
        if (RkWinMgr::ms_pkDrag) {
            return;
        }
        ChargedItemUseTask* pkTask = ChargedItemUseTask::GetInstance();
        if (!pkTask) {
            return;
        }
        if (const ItemPageRecord* pkRecord = ItemPageRecordList::Instance().GetAt(iId - kIconCommand)) {
            // The number has to be in place before the task's OnStart runs, since OnStart sends
            // it.
            pkTask->SetItemNumber(pkRecord->m_uiKey);
            pkTask->SetWindow(this);
        } else {
            // No record lies behind this icon, so the task ends instead of asking for a good that
            // does not exist.
            pkTask->Finish();
        }
        return;
    }
    SideInventoryWin::OnCommand(iId, data);
}

void ChargedItemInvenWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == kRefreshMessage) {
        // The redraw from the local list makes a removed good vanish at once; the request then
        // brings the page up to date with the server.
        Refresh();
        RequestPage();
        return;
    }
    RkWin::OnMessage(uiId, pvData, pkFrom);
}

// ---- ChargedItemUseTask --------------------------------------------------------------------

void ChargedItemUseTask::Send() const {
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(m_uiNumber), static_cast<std::uint8_t>(m_uiNumber >> 8),
                                     static_cast<std::uint8_t>(m_uiNumber >> 16),
                                     static_cast<std::uint8_t>(m_uiNumber >> 24)};
    NetMgr::Instance().SendToZone(12, 34, aucBody, sizeof(aucBody));
}

void ChargedItemUseTask::OnStart() {
    Send();
}

void ChargedItemUseTask::CloseBox() {
    if (m_spBox) {
        // The link to the task is cut before closing, so that the closing box cannot send an
        // answer back to it.
        m_spBox->SetParentTarget(nullptr);
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(m_spBox);
        }
        m_spBox = nullptr;
    }
}

void ChargedItemUseTask::OnFinish() {
    CloseBox();
    m_spWin = nullptr;
}

bool ChargedItemUseTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                  const void* pvPayload) {
    // While a box is open the packet is left to others, so one request can't stack a second box on
    // the first.
    if (iDepartment != 12 || iCommand != 35 || GetState() != STATE_RUNNING || m_spBox) {
        return false;
    }
    // The body is a 4-byte number and a 2-byte result. A shorter one is consumed without effect
    // and the task goes on waiting.
    if (iLength < 6 || !pvPayload) {
        return true;
    }
    const auto* pucBody = static_cast<const std::uint8_t*>(pvPayload);
    const std::uint32_t uiNumber = BodyU32(pucBody);
    const std::uint16_t usResult = BodyU16(pucBody + 4);
    if (usResult == kTakenOut) {
        // The number comes from the answer, not from m_uiNumber. The record must be gone before
        // the window is told, because its Refresh reads the same list.
        ItemPageRecord kRecord;
        kRecord.m_uiKey = uiNumber;
        ItemPageRecordList::Instance().Remove(kRecord);
        if (m_spWin) {
            // Through a counted pointer: the refresh may reach code that lets go of it.
            RkWinPtr spWin = m_spWin;
            SetParentTarget(nullptr);
            spWin->Dispatch(ChargedItemInvenWin::kRefreshMessage, nullptr, this);
        }
        Finish();
        return true;
    }
    // A full bag has its own text; any other result shows the general text followed by the code,
    // as in "text : 4170".
    const char* pcText = TextData::GetText(usResult == kBagFull ? kBagFullText : kRefusedText);
    pcText = pcText ? pcText : "";
    m_spBox = usResult == kBagFull ? ShowMsgBox(kChargedBoxStyle, "%s", {pcText})
                                   : ShowMsgBox(kChargedBoxStyle, "%s : %d", {pcText, static_cast<int>(usResult)});
    // The box reports to the task through this link. Without a box no answer could ever come, so
    // the task ends right away.
    if (m_spBox) {
        m_spBox->SetParentTarget(this);
    } else {
        Finish();
    }
    return true;
}

void ChargedItemUseTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != kChargedAnswerMessage || !pvData || !m_spBox ||
        pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(m_spBox))) {
        return;
    }
    // The box is let go before a new request, because OnPacket passes over 12/35 as long as
    // m_spBox is set and the second answer would be missed.
    m_spBox->SetParentTarget(nullptr);
    m_spBox = nullptr;
    if (*static_cast<const std::int32_t*>(pvData) == 0) {
        Send();
        return;
    }
    Finish();
}
