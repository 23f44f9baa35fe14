/*
 * Implements the entries of a popup menu: plain text, text with a check mark, and text that opens
 * a submenu. Each New measures the label first and then creates the entry at that size, so no
 * entry is made without a font. A chosen entry runs FireCommand, which posts the command to the
 * parent menu and sends MSG_CHOSEN upwards. What follows differs: a plain entry closes the popups,
 * a check entry flips its mark, and a submenu entry opens its menu beside the parent.
 */
#include "ui/PopupMenu.h"

#include "ui/CSpFont.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkFont.h"
#include "ui/RkSprData.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(PopupMenu, RkWinBut);
NiImplementRTTI(PopupMenuText, PopupMenu);
NiImplementRTTI(PopupMenuTextCheck, PopupMenu);
NiImplementRTTI(PopupMenuSubMenu, PopupMenuText);

namespace {

constexpr const char* kPopupMenuCheckLayout = "Game\\Option_Graphic.nif";

// The label's size in the font; false without a font.
bool MeasurePopupLabel(RkFont* pkFont, const char* pcText, std::int32_t& iWidth,
                       std::int32_t& iHeight) {
    if (!pkFont) {
        return false;
    }
    SpSize kSize;
    const char* pcLabel = pcText ? pcText : "";
    pkFont->GetTextExtent(pcLabel, static_cast<int>(std::strlen(pcLabel)), kSize);
    iWidth = std::max(kSize.cx, 0);
    iHeight = std::max(kSize.cy, 0);
    return true;
}

RkWinText* NewPopupLabel(PopupMenu& kItem, std::int32_t x, std::int32_t iWidth,
                         std::int32_t iHeight, RkFont* pkFont, const char* pcText, int iAlign) {
    RkWinText* pkLabel =
        RkWinText::New(x, 0, static_cast<std::uint32_t>(iWidth), static_cast<std::uint32_t>(iHeight),
                       pkFont, &kItem, nullptr, 0);
    if (pkLabel) {
        // The label is disabled, leaving the entry under it to act as the button.
        pkLabel->Enable(false);
        pkLabel->SetAlign(iAlign);
        pkLabel->SetColorRGBA(255, 255, 255, 255);
        pkLabel->SetText(pcText ? pcText : "");
    }
    return pkLabel;
}

} // namespace

// --- PopupMenu ------------------------------------------------------------------------------

PopupMenu::~PopupMenu() = default;

// Takes ownership of the block and frees the one held before. The value doubles as the message id
// FireCommand sends with the block; 0 means no such message.
void PopupMenu::SetUserData(std::uint32_t uiValue, std::unique_ptr<std::uint8_t[]> spBlock) {
    m_uiUserValue = uiValue;
    m_spUserBlock = std::move(spBlock);
}

void PopupMenu::GetItemSize(std::int32_t& iWidth, std::int32_t& iHeight) const {
    iWidth = GetWidth();
    iHeight = GetHeight();
}

void PopupMenu::SetItemSize(std::int32_t iWidth, std::int32_t iHeight) {
    // Negative sizes become 0 before the cast; -5 would otherwise turn into 4294967291.
    SetWidth(static_cast<std::uint32_t>(std::max(iWidth, 0)));
    SetHeight(static_cast<std::uint32_t>(std::max(iHeight, 0)));
}

void PopupMenu::PostCommandToMenu() {
    // An entry outside a menu has no parent and posts nothing.
    if (RkWin* pkMenu = GetParentWin()) {
        RkWin::PostCommand(pkMenu, m_iCommandId, m_pCommandData);
    }
}

void PopupMenu::SendUp(std::uint32_t uiId, void* pvData) {
    Send(uiId, pvData, ROUTE_UP);
}

void PopupMenu::FireCommand() {
    // The entry may leave its menu while its listeners run: keep it alive.
    NiPointer<PopupMenu> spKeep = this;
    PostCommandToMenu();
    if (m_uiUserValue != 0) {
        SendUp(m_uiUserValue, m_spUserBlock.get());
    }
    // The choice is a local, so listeners may use the pointer only during the call and must copy
    // what they keep.
    PopupMenuChoice kChoice{m_iTag, 0, m_pOwnerValue};
    SendUp(MSG_CHOSEN, &kChoice);
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        // Comes last, so listeners are told before the menus close.
        pkMgr->ClosePopups(nullptr);
    }
}

// --- PopupMenuText --------------------------------------------------------------------------

PopupMenuText* PopupMenuText::New(const char* pcText, std::int32_t iCommandId, NiNode* pkParent,
                                  const char* pcName, std::int32_t iId, bool bBold) {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // Bold uses font slot 1, otherwise 0. CreateItem must pick the same slot for the label, or the
    // text would not match the size measured here.
    if (!MeasurePopupLabel(GetFontByIndex(bBold ? 1 : 0), pcText, iWidth, iHeight)) {
        return nullptr;
    }
    return NewRegisteredWindow<PopupMenuText>([&](PopupMenuText& kItem) {
        return kItem.CreateItem(iWidth, iHeight, pcText, pkParent, iCommandId, pcName, iId, bBold);
    });
}

bool PopupMenuText::CreateItem(std::int32_t iWidth, std::int32_t iHeight, const char* pcText,
                               NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                               std::int32_t iId, bool bBold) {
    if (!CreateSized(kInset, kInset, static_cast<std::uint32_t>(iWidth),
                     static_cast<std::uint32_t>(iHeight), pkParent, iCommandId, pcName, iId)) {
        return false;
    }
    m_spLabel = NewPopupLabel(*this, 0, iWidth, iHeight, GetFontByIndex(bBold ? 1 : 0), pcText,
                              RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE);
    return m_spLabel != nullptr;
}

void PopupMenuText::OnStateChanged(std::uint32_t uiState) {
    // The label is made only after CreateSized, so a state change before then has nothing to
    // colour.
    if (!m_spLabel) {
        return;
    }
    switch (uiState) {
    case STATE_PRESSED:
        m_spLabel->SetColorRGBA(0, 255, 204, 255);
        break;
    case STATE_OVER:
        m_spLabel->SetColorRGBA(54, 255, 0, 255);
        break;
    case STATE_NORMAL:
        m_spLabel->SetColorRGBA(255, 255, 255, 255);
        break;
    // Other states keep the colour last set.
    default:
        break;
    }
}

// --- PopupMenuTextCheck ---------------------------------------------------------------------

PopupMenuTextCheck* PopupMenuTextCheck::New(const char* pcText, std::int32_t iCommandId,
                                            NiNode* pkParent, const char* pcName,
                                            std::int32_t iId) {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (!MeasurePopupLabel(GetFontByIndex(0), pcText, iWidth, iHeight)) {
        return nullptr;
    }
    return NewRegisteredWindow<PopupMenuTextCheck>([&](PopupMenuTextCheck& kItem) {
        return kItem.CreateItem(iWidth, iHeight, pcText, pkParent, iCommandId, pcName, iId, false);
    });
}

bool PopupMenuTextCheck::CreateItem(std::int32_t iWidth, std::int32_t iHeight,
                                    const char* pcText, NiNode* pkParent,
                                    std::int32_t iCommandId, const char* pcName, std::int32_t iId,
                                    bool) {
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadLayout(kPopupMenuCheckLayout, spLayout)) {
        return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    RkSprDataPtr spCheckData = CreateSprDataFromLayout(spLayout, "ChrOlineChNor", x, y);
    // The mark needs both pictures; without the second the entry is not created.
    if (!spCheckData || !spCheckData->AddFrame(spLayout, "ChrOlineChClick")) {
        return false;
    }
    const auto iCheckWidth = static_cast<std::int32_t>(spCheckData->GetFrameWidth(0));
    const auto iCheckHeight = static_cast<std::int32_t>(spCheckData->GetFrameHeight(0));
    // The taller part sets the height. A 16 by 16 mark with a label 60 wide and 12 high gives an
    // entry 76 wide and 16 high, with the label starting at x = 16.
    const std::int32_t iItemHeight = std::max(iCheckHeight, iHeight);
    if (!CreateSized(kInset, kInset, static_cast<std::uint32_t>(iCheckWidth + iWidth),
                     static_cast<std::uint32_t>(iItemHeight), pkParent, iCommandId, pcName, iId)) {
        return false;
    }
    // The label gets the entry's full height, so vertical centring lines it up with the mark.
    m_spLabel = NewPopupLabel(*this, iCheckWidth, iWidth, iItemHeight, GetFontByIndex(0), pcText,
                              RkTextGeometry::FORMAT_VCENTRE);
    // The mark is a button of its own: its clicks come back to this entry as kCheckCommand in
    // OnCommand.
    m_spCheck = ColumnBut::New(0, 0, spCheckData, this, kCheckCommand, 0);
    return m_spLabel && m_spCheck;
}

bool PopupMenuTextCheck::IsChecked() const {
    return m_spCheck && m_spCheck->IsSelected();
}

void PopupMenuTextCheck::SetChecked(bool bChecked) {
    if (!m_spCheck) {
        return;
    }
    m_spCheck->SetSelected(bChecked);
    // The selected flag is what IsChecked reads, while the state is set separately; both must
    // change together.
    m_spCheck->SetState(bChecked ? ColumnBut::STATE_SELECTED : STATE_NORMAL);
}

// Shared by a click on the mark and a click on the entry. The mark flips before MSG_CHOSEN is
// sent, so listeners get the new state: 1 when an unchecked entry was clicked. Unlike
// PopupMenu::FireCommand, it does not close the popups, so several marks can be changed in a row.
void PopupMenuTextCheck::Toggle() {
    PostCommandToMenu();
    SetChecked(!IsChecked());
    PopupMenuChoice kChoice{m_iTag, IsChecked() ? 1 : 0, m_pOwnerValue};
    SendUp(MSG_CHOSEN, &kChoice);
}

void PopupMenuTextCheck::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == kCheckCommand) {
        Toggle();
        return;
    }
    PopupMenu::OnCommand(iId, data);
}

void PopupMenuTextCheck::FireCommand() {
    Toggle();
}

void PopupMenuTextCheck::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == MSG_SET_CHECK && pvData) {
        const auto* pkState = static_cast<const PopupMenuCheckState*>(pvData);
        // The message carries a tag because several entries may hear it; only the one with the
        // same tag reacts. SetChecked sends no MSG_CHOSEN, so a listener can answer a choice with
        // this message without starting a loop.
        if (pkState->m_iTag == m_iTag) {
            SetChecked(pkState->m_iState != 0);
        }
    }
    PopupMenu::OnMessage(uiId, pvData, pkFrom);
}

// --- PopupMenuSubMenu -----------------------------------------------------------------------

PopupMenuSubMenu* PopupMenuSubMenu::New(const char* pcText, std::int32_t iCommandId,
                                        NiNode* pkParent, const char* pcName, std::int32_t iId) {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (!MeasurePopupLabel(GetFontByIndex(0), pcText, iWidth, iHeight)) {
        return nullptr;
    }
    return NewRegisteredWindow<PopupMenuSubMenu>([&](PopupMenuSubMenu& kItem) {
        // Never bold, in keeping with font slot 0 measured above.
        return kItem.CreateItem(iWidth, iHeight, pcText, pkParent, iCommandId, pcName, iId, false);
    });
}

PopupMenuSubMenu::~PopupMenuSubMenu() = default;

void PopupMenuSubMenu::SetSubMenu(PopupMenuWin* pkMenu) {
    m_spSubMenu = pkMenu;
}

PopupMenuWin* PopupMenuSubMenu::GetSubMenu() const {
    return m_spSubMenu;
}

void PopupMenuSubMenu::FireCommand() {
    // Listeners may drop the entry while it is still needed below to place the submenu.
    NiPointer<PopupMenuSubMenu> spKeep = this;
    PostCommandToMenu();
    PopupMenuChoice kChoice{m_iTag, 0, 0};
    SendUp(MSG_CHOSEN, &kChoice);
    // Tested after the messages, so a listener may still set or replace the submenu in answer to
    // the choice.
    if (!m_spSubMenu) {
        return;
    }
    auto* pkMenu = NiDynamicCast<PopupMenuWin>(GetParentWin());
    // Beside the menu's right edge, level with this entry.
    std::int32_t x = (pkMenu ? pkMenu->GetWidth() : GetWidth()) - GetX();
    std::int32_t y = 0;
    ClientToScreen(x, y);
    m_spSubMenu->SetPos(x, y);
    if (pkMenu) {
        // The submenu takes over the parent menu's owner framework before it opens.
        m_spSubMenu->SetOwnerFrameWork(pkMenu->GetOwnerFrameWork());
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        // The parent menu goes along with the submenu, and ClosePopups is not called here, unlike
        // for a plain entry.
        pkMgr->OpenPopup(pkMenu, m_spSubMenu);
    }
}
