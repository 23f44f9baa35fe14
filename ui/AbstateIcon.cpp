/*
 * Shows the icon of an abnormal state and lets a right click act on it. SetAbstate looks up the
 * picture by id and keeps the id, which the menu command later uses to find the state's rows.
 * Pressing the right button arms the icon and releasing it opens the popup menu, whose choice
 * comes back to OnMessage because the icon is the menu's parent target. OnMenuCommand then
 * forwards a value to the parents, sends a request or shows a refusal.
 */
#include "ui/AbstateIcon.h"

#include "data/ItemTables.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/PopupMenu.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/UiServices.h"

namespace {

constexpr std::uint32_t kAbstateMenuText = 0xDA03DB33;
constexpr std::uint32_t kAbstateRefusedText = 0x9FEDBEC2;

} // namespace

AbstateIcon::~AbstateIcon() {
    if (m_spMenu) {
        // The menu is reference counted and may outlive this icon through another holder, so its
        // pointer back to the icon is cleared before the reference is dropped.
        m_spMenu->SetParentTarget(nullptr);
        m_spMenu = nullptr;
    }
}

AbstateIcon* AbstateIcon::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              NiNode* pkParent, bool bMenuEnabled) {
    return NewRegisteredWindow<AbstateIcon>([&](AbstateIcon& kIcon) {
        if (!kIcon.Create(x, y, w, h, pkParent, bMenuEnabled)) {
            return false;
        }
        kIcon.CreateIcon(w, h);
        return true;
    });
}

bool AbstateIcon::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                         NiNode* pkParent, bool bMenuEnabled) {
    if (!CreateSized(x, y, w, h, pkParent, 0, 0)) {
        return false;
    }
    m_pkCountText = RkWinText::New(1, 2, 14, 12, GetFontByIndex(0), this, nullptr, 0);
    // The count text is optional: creation succeeds without it, and SetCount and ClearCount check
    // for null.
    if (m_pkCountText) {
        m_pkCountText->SetAlign(5);
        if (RkTextGeometry* pkText = m_pkCountText->GetTextGeometry()) {
            pkText->SetShadow(1);
        }
        m_pkCountText->Enable(false);
        m_pkCountText->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    }
    // The menu is built even when it is disabled. The flag only gates OnMessage, so an owner can
    // switch the menu on later without creating the icon again.
    m_bMenuEnabled = bMenuEnabled;
    m_spMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
    if (m_spMenu) {
        m_spMenu->SetParentTarget(this);
        m_spMenu->RemoveAllItems();
        if (PopupMenuText* pkEntry = PopupMenuText::New(TextData2::GetText(kAbstateMenuText),
                                                        kMenuCommand, nullptr, nullptr, 0)) {
            // The choice message carries the tag first: it is the entry's command.
            pkEntry->SetTag(kMenuCommand);
            m_spMenu->AddItem(pkEntry);
        }
        m_spMenu->FitToItems(0);
        m_spMenu->Show(false);
    }
    return true;
}

void AbstateIcon::SetAbstate(std::uint16_t usId) {
    const AbnormalStateViewInfoTab* pkTable = AbnormalStateViewInfoTab::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRowById(usId) : DataRow();
    const char* pcName = IconRowName(kRow.Data(), kRow.Size(), 38, 32);
    // A missing table or row gives an empty row. A null name, or one that starts with '-', hides
    // the icon and leaves the earlier id in place.
    if (!pcName || pcName[0] == '-') {
        Show(false);
        return;
    }
    SetPicture(GetMenuIconTexture(pcName), kRow.I32(34), 16, 16);
    m_sAbstateId = usId;
    Show(true);
}

// A null name changes nothing, not even visibility. The stored state id is untouched, so a menu
// command still refers to the last successful SetAbstate.
void AbstateIcon::SetPictureByName(const char* pcName, std::int32_t iCell) {
    if (!pcName) {
        return;
    }
    SetPicture(GetMenuIconTexture(pcName), iCell, 16, 16);
    Show(true);
}

void AbstateIcon::SetCount(std::int32_t n) {
    static const char kCountPicture[] = "AbState01";
    // Replaces whatever state picture was set before; ClearCount removes only the text and does
    // not bring that picture back.
    SetPicture(GetMenuIconTexture(kCountPicture), 49, 16, 16);
    if (m_pkCountText) {
        m_pkCountText->SetTextFormat("x%d", n);
        m_pkCountText->Show(true);
    }
    Show(true);
}

void AbstateIcon::ClearCount() {
    if (m_pkCountText) {
        m_pkCountText->SetText("");
        m_pkCountText->Show(false);
    }
}

void AbstateIcon::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (!m_bMenuEnabled) {
        return;
    }
    switch (uiId) {
    case MSG_RBUTTON_PRESSED:
        if (IsInside(ms_iMouseX, ms_iMouseY) && IsShown()) {
            m_bRightArmed = true;
        }
        break;
    case MSG_RBUTTON_RELEASED:
        if (IsInside(ms_iMouseX, ms_iMouseY) && IsShown()) {
            // A release with no press recorded on this icon opens nothing.
            if (m_bRightArmed && m_spMenu) {
                m_spMenu->SetPos(ms_iMouseX, ms_iMouseY);
                if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                    pkMgr->OpenPopup(nullptr, m_spMenu);
                }
            }
            m_bRightArmed = false;
        }
        break;
    case PopupMenu::MSG_CHOSEN:
        // The tag compared here is the one Create gave the menu entry. A message without data is
        // ignored.
        if (pvData && static_cast<const PopupMenuChoice*>(pvData)->m_iTag == kMenuCommand) {
            OnMenuCommand();
        }
        break;
    default:
        break;
    }
}

void AbstateIcon::OnMenuCommand() {
    // Forwarding needs neither table, so it works for icons that never had a state set.
    if (m_bForwardMenuCommand) {
        // The value itself travels in the pointer.
        Send(MSG_MENU_FORWARD, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_iForwardValue)),
             ROUTE_UP);
        return;
    }
    const AbnormalStateViewInfoTab* pkViews = AbnormalStateViewInfoTab::GetInstance();
    const AbnormalStateInfoTab* pkStates = AbnormalStateInfoTab::GetInstance();
    const DataRow kView = pkViews ? pkViews->GetRowById(m_sAbstateId) : DataRow();
    const DataRow kState = pkStates ? pkStates->GetRowById(m_sAbstateId) : DataRow();
    // Both rows are required: the view row decides whether a request is allowed, the state row
    // supplies the key to send.
    if (!kView || !kState) {
        return;
    }
    const std::uint32_t uiKind = kView.U32(522);
    // Kinds 0 and 4 are refused with a system message; a kind of 1, for example, sends the key
    // from byte 34 of the state row, not the icon's id. If the send hook is unset nothing happens,
    // because the message branch belongs to the kind test.
    if (uiKind != 0 && uiKind != 4) {
        const std::uint16_t usKey = kState.U16(34);
        if (const auto& kSend = GetUiServices().m_kSendAbStateRequest) {
            kSend(usKey);
        }
    } else if (const auto& kShow = GetUiServices().m_kShowSystemMessage) {
        kShow(TextData2::GetText(kAbstateRefusedText));
    }
}
