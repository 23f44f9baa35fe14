/*
 * Builds the system message window from a layout and filters the lines it shows by channel. Create
 * makes the frame, then the panel, the boards placed inside it, the buttons and the filter menu.
 * Board 0 holds the channel mask that decides which lines get in. Menu choices arrive in OnMessage
 * and change filter bits, while SetChannelMask sets the whole mask and brings the menu's check
 * marks into line with it.
 */
#include "windows/social/chat/SysMsgDisplayWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/FrameBoxWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kSysMsgPanelTexture = 11;
constexpr std::int32_t kSysMsgPanelBorder = 7;
constexpr std::int32_t kSysMsgMinWidth = 200;
constexpr std::int32_t kSysMsgMaxWidth = 800;
constexpr std::uint32_t kSysMsgLockTooltip2 = 0x10D7C7C8;   // TextData2
constexpr std::uint32_t kSysMsgFilterTooltip = 0xD812DC42;  // TextData
constexpr std::uint32_t kSysMsgSystemEntryText = 0xF6063034; // TextData
constexpr std::uint32_t kSysMsgBattleEntryText = 0xF607102A; // TextData

// The channel a filter entry switches; 0 for none.
std::uint32_t SysMsgChannelOf(std::int32_t iEntry) {
    switch (iEntry) {
    case SysMsgDisplayWin::kSystemEntry: return CHAT_SYSTEM;
    case SysMsgDisplayWin::kBattleEntry: return CHAT_INFO;
    // Zero makes OnMessage treat the choice as not its own and hand it to the base class.
    default: return 0;
    }
}

} // namespace

SysMsgDisplayWin* SysMsgDisplayWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SysMsgDisplayWin>(pkOwner);
}

bool SysMsgDisplayWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The frame's corner is kept because the layout positions are turned into frame-relative ones
    // below.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SysMsgDisplayWin")) {
        return false;
    }
    m_spFrameMaterial = GetMaterial();
    m_spChildMaterial = new NiMaterialProperty;
    m_spChildMaterial->SetAlpha(1.0f);
    std::int32_t bx = 0, by = 0;
    if (!GetLayoutNodeRect(spLayout, "ChaBox", bx, by, m_iDefaultWidth, m_iDefaultHeight)) {
        return false;
    }
    // With the frame at x 10 and the box at x 25 in the layout, the panel goes to x 15 inside the
    // window.
    m_pPanel = FrameBoxWin::New(GetInterfaceTexture(kSysMsgPanelTexture), kSysMsgPanelBorder, kSysMsgPanelBorder,
                                bx - fx, by - fy, this, this);
    if (!m_pPanel) {
        return false;
    }
    m_pPanel->SetBoxSize(m_iDefaultWidth, m_iDefaultHeight);
    m_pPanel->Enable(false);
    m_pPanel->Show(true);
    const RkFont* pkFont1 = GetFontByIndex(1);
    const std::int32_t h = pkFont1 ? pkFont1->GetLineHeight() : 0;
    m_pPanel->SetWidthLimits(kSysMsgMinWidth, kSysMsgMaxWidth);
    // The limits follow the font: a line height of 12 allows 56 to 568. Without a font h is 0 and
    // the range is 8 to 88.
    m_pPanel->SetHeightLimits(4 * h + 8, 40 * h + 88);
    // Has to come after SetBoxSize, since the boards take their size from the panel's box.
    if (!CreateBoards()) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // A button that cannot be made does not fail Create, so each pointer is tested before its
    // tooltip is set.
    m_pLockBut = kBuilder.CreateColumnButByPrefix(CMD_LOCK, "Unlock", nullptr, 3);
    if (m_pLockBut) {
        m_pLockBut->SetTooltipText(TextData2::GetText(kSysMsgLockTooltip2));
    }
    m_kPreUp.m_pBut = kBuilder.CreateButByPrefix(CMD_SCROLL_UP, "PreUp", nullptr, 3);
    m_kNextDown.m_pBut = kBuilder.CreateButByPrefix(CMD_SCROLL_DOWN, "NextDown", nullptr, 3);
    m_pDownBut = kBuilder.CreateButByPrefix(CMD_SCROLL_BOTTOM, "Down", nullptr, 3);
    m_pFilterBut = kBuilder.CreateButByPrefix(CMD_FILTER_MENU, "Fillter", nullptr, 3);
    if (m_pFilterBut) {
        m_pFilterBut->SetTooltipText(TextData::GetText(kSysMsgFilterTooltip));
    }
    // The report button, where the layout has one.
    kBuilder.CreateButByPrefix(CMD_REPORT, "Report", nullptr, 3);
    CreateFilterMenu();
    // Relies on CreateBoards having filled every slot, because the current board is used right
    // after this without a test.
    SelectBoard(0);
    // The boards are made hidden; the current one shows its lines whether or not the
    // frame has faded in.
    m_pCurrentBoard->Show(true);
    m_kFade = ChatFade{};
    // The window starts faded out: frame alpha 0, panel hidden and fade state reset together.
    SetFrameMaterialAlpha(0.0f);
    m_pPanel->Show(false);
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    NiNode::Update(0.0f, false);
    return true;
}

bool SysMsgDisplayWin::CreateBoards() {
    // The border is taken off both sides, so a box 300 wide leaves 286 for text.
    const std::int32_t iInnerW = m_pPanel->GetBoxWidth() - 2 * kSysMsgPanelBorder;
    const std::int32_t iInnerH = m_pPanel->GetBoxHeight() - 2 * kSysMsgPanelBorder;
    for (int i = 0; i < kBoardCount; ++i) {
        // The size is held to at least 1 before the unsigned cast; a box 10 wide would give -4,
        // which would wrap to a huge width.
        ChatBoardFlex* pkBoard = ChatBoardFlex::New(
            m_pPanel->GetX() + kSysMsgPanelBorder, m_pPanel->GetY() + kSysMsgPanelBorder,
            static_cast<std::uint32_t>(std::max(iInnerW, 1)), static_cast<std::uint32_t>(std::max(iInnerH, 1)),
            GetFontByIndex(1), false, this);
        if (!pkBoard) {
            return false;
        }
        pkBoard->AllocateLines(kLinesPerBoard);
        // The cast yields null when the owning framework is not a GameFrameWork.
        pkBoard->SetOwner(dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork));
        pkBoard->Show(false);
        m_aspBoard[static_cast<std::size_t>(i)] = pkBoard;
    }
    return true;
}

void SysMsgDisplayWin::CreateFilterMenu() {
    // Without a menu the window still works: Create ignores the failure and MarkEntry returns
    // early.
    PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
    if (!pkMenu) {
        return;
    }
    pkMenu->SetParentTarget(this);
    for (auto [uiText, iEntry] : {std::pair{kSysMsgSystemEntryText, kSystemEntry},
                                  std::pair{kSysMsgBattleEntryText, kBattleEntry}}) {
        // A missing text becomes an empty label, so the entry is still added.
        const char* pcText = TextData::GetText(uiText);
        if (PopupMenuTextCheck* pkItem = PopupMenuTextCheck::New(pcText ? pcText : "", iEntry, nullptr, nullptr, 0)) {
            // The tag carries the entry id that SysMsgChannelOf maps back to a channel.
            pkItem->SetTag(iEntry);
            pkMenu->AddItem(pkItem);
        }
    }
    pkMenu->FitToItems(0);
    pkMenu->Show(false);
    m_spFilterMenu = pkMenu;
}

void SysMsgDisplayWin::MarkEntry(std::int32_t iEntry, bool bOn) {
    if (!m_spFilterMenu) {
        return;
    }
    // The state lives on the stack and is passed by address, so it is valid only during the
    // broadcast.
    PopupMenuCheckState kMark{iEntry, bOn ? 1 : 0};
    m_spFilterMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMark, this);
}

void SysMsgDisplayWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // A choice whose tag maps to no channel falls through to the base class, as do all other
    // messages.
    if (uiId == PopupMenu::MSG_CHOSEN && pvData) {
        const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
        if (const std::uint32_t uiChannel = SysMsgChannelOf(pkChoice->m_iTag)) {
            if (pkChoice->m_iState != 0) {
                AddFilterBits(uiChannel);
            } else {
                RemoveFilterBits(uiChannel);
            }
            return;
        }
    }
    ChatDisplayWin::OnMessage(uiId, pvData, pkFrom);
}

// Replaces the whole mask, though only the system and battle bits have check marks. A mask of just
// CHAT_SYSTEM ticks the first entry and clears the second; other bits are stored without a mark.
void SysMsgDisplayWin::SetChannelMask(std::uint32_t uiMask) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_uiFilter = uiMask;
    }
    MarkEntry(kSystemEntry, (uiMask & CHAT_SYSTEM) != 0);
    MarkEntry(kBattleEntry, (uiMask & CHAT_INFO) != 0);
}

std::uint32_t SysMsgDisplayWin::GetChannelMask() const {
    // Before board 0 exists the mask reads as 0, which makes AddLineOfKind drop every line.
    return m_aspBoard[0] ? m_aspBoard[0]->m_uiFilter : 0;
}

// One bit shared between the line's mask and the channel mask is enough to let it in. Lines that
// fail the test are discarded, not kept for later, so switching a channel back on does not bring
// them back.
void SysMsgDisplayWin::AddLineOfKind(const GameChatLine& kLine) {
    // The board lets system lines past any filter; the panel's own filter entry decides.
    if (!m_pCurrentBoard || (kLine.m_uiMask & GetChannelMask()) == 0) {
        return;
    }
    AddFormatted(kLine.m_uiMask, kLine.m_pcText);
}
