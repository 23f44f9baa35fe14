/*
 * Builds and runs a chat window with five tabs on top of the shared chat window code. Create loads
 * the layout, makes the panel, then one board and one filter menu per tab, and ends by selecting
 * tab 0 and starting faded out. Most kinds of line are added to all boards, each of which has its
 * own filter mask, while only the selected tab's board is shown. Commands are sorted by id range
 * in OnCommandForced; menu choices arrive through OnMessage and are sorted by tag in OnMenuEntry.
 * Each frame Update steps the fade, the dragging by a tab and the input line's layout. m_iTab ties
 * the shown board to its filter menu, so both must change through SelectTab.
 */
#include "windows/social/chat/ChatDisplayWin2.h"

#include "app/GameFrameClock.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/ColumnBut.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/FrameBoxWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UIUtil.h"
#include "windows/guild/GTInformWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Set by UpdateDrag while the window is pulled by one of its tabs. IsHovered reads it, so the
// window cannot fade out in the middle of a drag.
std::uint8_t g_bChatDragging = 0;
std::function<std::int32_t()> ChatDisplayWin2::ms_kChatRestrictionCount;
// May be left empty: IsAlwaysShown tests the hook before calling it and then lets the window fade.
std::function<std::uint8_t(int)> ChatDisplayWin2::ms_kSystemOption;

namespace {

constexpr const char* kLayoutFile = "Game\\Chatting.nif";
constexpr std::uint32_t kWindowTooltipText = 0xA1ACEDF7;
constexpr std::uint32_t kPanelTexture = 11;
constexpr std::int32_t kPanelBorder = 7;
constexpr std::int32_t kPanelMinWidth = 400;
constexpr std::int32_t kPanelMaxWidth = 800;
constexpr std::uint32_t kChatBlockTooltip2 = 0xA89379EC;
constexpr std::uint32_t kCommandTooltip = 0x9AE3BFC8;
constexpr std::uint32_t kRecentWhisperTooltip = 0xA8A1608F;
constexpr std::uint32_t kFilterTooltip = 0xF6FF2527;
constexpr std::uint32_t kLockTooltip2 = 0x10D7C7C8;
// The option that lets the chat windows fade.
constexpr int kFadeOption = 21;

// Tab i: its button node, its label text and, for the label array, where it is kept
// (labels are kept in the order of tabs 1, 2, 3, 4, 0).
constexpr const char* kTabNodes[ChatDisplayWin2::kTabCount] = {"Tab05", "Tab01", "Tab02", "Tab03",
                                                               "Tab04"};
// In tab order, so the index is the tab number itself and not the LabelSlot.
constexpr std::uint32_t kTabTexts[ChatDisplayWin2::kTabCount] = {0xEF05252B, 0xF54E1743, 0xF605CB45,
                                                                 0xEEFCDF27, 0x86A3E3E4};
// Tab 1 gives slot 0, tab 4 gives slot 3 and tab 0 gives slot 4. Adding kTabCount before
// subtracting 1 keeps tab 0 from going negative.
constexpr std::size_t LabelSlot(int iTab) {
    return static_cast<std::size_t>((iTab + ChatDisplayWin2::kTabCount - 1) % ChatDisplayWin2::kTabCount);
}
const NiColorA kGreyLabel = ColorFromBytes(155, 155, 155, 255);
const NiColorA kYellowLabel = ColorFromBytes(255, 255, 0, 255);

// The filter menu entries: {text, second table, command}.
struct FilterEntry {
    std::uint32_t m_uiText;
    bool m_bSecondTable;
    std::int32_t m_iCommand;
};
// The m_iCommand numbers share values with window commands (19 is also CMD_LOCK, 22 also a tab),
// so a choice has to go through OnMenuEntry and never through OnCommandForced. A new filter entry
// also needs a case in FilterBit and a place in SetTabFilter's list.
constexpr FilterEntry kFilterEntries[] = {
    {0xEF05252B, false, 17}, {0xF54E1743, false, 18}, {0xF605CB45, false, 19},
    {0xEEFCDF27, false, 20}, {0xEE4B1720, false, 24}, {0x253B184C, false, 21},
    {0xFDF7DB2E, true, 22},
};
constexpr FilterEntry kBroadcastFilterEntry = {0x42A6726B, true, ChatDisplayWin2::kBroadcastEntry};

// The filter bit of a menu entry; 0 for none.
std::uint32_t FilterBit(std::int32_t iEntry) {
    switch (iEntry) {
    case 17: return CHAT_AREA;
    case 18: return CHAT_WHISPER;
    case 19: return CHAT_PARTY;
    case 20: return CHAT_GUILD;
    case 21: return CHAT_ACADEMY;
    case 22: return CHAT_EXPEDITION;
    case 24: return CHAT_NORMAL;
    default: return 0;
    }
}

} // namespace

ChatDisplayWin2::ChatDisplayWin2() {
    m_iBoardCount = kTabCount;
    m_kSpamMatcher.Init(128);
}

ChatDisplayWin2::~ChatDisplayWin2() = default;

ChatDisplayWin2* ChatDisplayWin2::New(IDirectMessenger* pkOwner) {
    return NewWindow<ChatDisplayWin2>(pkOwner);
}

// Null when the owner is some other kind of framework; code that calls into the game tests the
// result first.
GameFrameWork* ChatDisplayWin2::GetGame() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// The order of the steps matters. The boards take their size from the panel, and the final
// SelectTab needs the boards and the tab labels to exist. The rectangle of "Panel" is read first
// because its corner, fx and fy, turns layout positions into positions inside the window.
bool ChatDisplayWin2::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetLayoutNodeRect(spLayout, "Panel", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel", pkOwner, "ChatDisplayWin2")) {
        return false;
    }
    SetMovable(false);
    SetAlpha(1.0f);
    // Keeps the window's own material, so the alpha set by SetFrameMaterialAlpha lands on the
    // frame itself.
    m_spFrameMaterial = GetMaterial();
    m_spChildMaterial = new NiMaterialProperty;
    m_spChildMaterial->SetAlpha(1.0f);
    SetTooltipText(TextData::GetText(kWindowTooltipText));
    std::int32_t bx = 0, by = 0;
    // Stores the size of the layout's box straight into the default size, which RestoreSize
    // returns to later. The node name is a lookup key and must match the layout letter for letter.
    if (!GetLayoutNodeRect(spLayout, "ChaBox", bx, by, m_iDefaultWidth, m_iDefaultHeight)) {
        return false;
    }
    m_pPanel = FrameBoxWin::New(GetInterfaceTexture(kPanelTexture), kPanelBorder, kPanelBorder,
                                bx - fx, by - fy, this, this);
    if (!m_pPanel) {
        return false;
    }
    m_pPanel->SetBoxSize(m_iDefaultWidth, m_iDefaultHeight);
    m_pPanel->SetResizable(true);
    // Without font 0 the line height counts as zero and the height limits below fall to 8 and 88.
    const RkFont* pkFont0 = GetFontByIndex(0);
    const std::int32_t h = pkFont0 ? pkFont0->GetLineHeight() : 0;
    m_pPanel->SetWidthLimits(kPanelMinWidth, kPanelMaxWidth);
    // The limits grow with the font: a line height of 12 allows a panel from 56 to 568 high.
    m_pPanel->SetHeightLimits(4 * h + 8, 40 * h + 88);
    CreateBoards(spLayout, fx, fy);
    CreateButtons(spLayout, fx, fy);
    CreateCommandPanel(spLayout, fx, fy);
    CreateSpamControls(spLayout, fx, fy);
    CreateFilterMenus();
    CreateEmoteMenu();
    CreateInput(spLayout, fx, fy);
    // Offset 4 is the last tab command and selects tab 0. It has to be forced, because the alpha
    // is still 0 and SelectTab otherwise refuses a window that is not fully shown.
    SelectTab(CMD_FIRST_TAB + 4, true);
    // Fade state, material alpha and panel visibility are set together to the faded-out state,
    // matching what StepFade leaves after a hide.
    m_kFade = ChatFade{};
    SetFrameMaterialAlpha(0.0f);
    m_pPanel->Show(false);
    NiNode::Update(0.0f, false);
    return true;
}

void ChatDisplayWin2::CreateBoards(NiNode*, std::int32_t, std::int32_t) {
    // The border is taken off on both sides: a box 400 wide leaves 400 - 2 * 7 = 386 for the text.
    const std::int32_t iInnerW = m_pPanel->GetBoxWidth() - 2 * kPanelBorder;
    const std::int32_t iInnerH = m_pPanel->GetBoxHeight() - 2 * kPanelBorder;
    for (int i = 0; i < kTabCount; ++i) {
        ChatBoardFlex* pkBoard = ChatBoardFlex::New(
            m_pPanel->GetX() + kPanelBorder, m_pPanel->GetY() + kPanelBorder,
            static_cast<std::uint32_t>(std::max(iInnerW, 1)),
            static_cast<std::uint32_t>(std::max(iInnerH, 1)), GetFontByIndex(0), true, this);
        // A board that cannot be made leaves its slot null; the loops over the boards skip such
        // slots.
        if (!pkBoard) {
            continue;
        }
        pkBoard->AllocateLines(kSlotsPerBoard);
        pkBoard->m_iRowLimit = ChatBoardFlex::kRowCount;
        pkBoard->m_iHiddenKind = static_cast<std::int32_t>(CHAT_SPAM);
        pkBoard->m_bSpamFilter = false;
        pkBoard->SetOwner(GetGame());
        // All boards lie on the same spot, so they start hidden and SelectTab shows one.
        pkBoard->Show(false);
        m_aspBoard[static_cast<std::size_t>(i)] = pkBoard;
    }
    // Board 0 carries the spam filter's settings: on at the start.
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_bSpamFilter = true;
    }
}

void ChatDisplayWin2::CreateButtons(NiNode* pkLayout, std::int32_t fx, std::int32_t fy) {
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    auto Tooltip = [](RkWin* pkWin, const char* pcText) {
        if (pkWin) {
            pkWin->SetTooltipText(pcText);
        }
    };
    // The prefix is a name in the layout, so its spelling has to stay the same as there.
    m_pFilterBut = kBuilder.CreateButByPrefix(CMD_FILTER_MENU, "Fillter", nullptr, 3);
    Tooltip(m_pFilterBut, TextData::GetText(kFilterTooltip));
    m_pChatBlockBut = kBuilder.CreateButByPrefix(CMD_CHAT_BLOCK, "ChatBlock", nullptr, 3);
    Tooltip(m_pChatBlockBut, TextData2::GetText(kChatBlockTooltip2));
    for (int iTab = 0; iTab < kTabCount; ++iTab) {
        const std::string kOff = std::string(kTabNodes[iTab]) + "_Off";
        const std::string kOn = std::string(kTabNodes[iTab]) + "_On";
        // Gives tab 1 command 22, tab 4 command 25 and tab 0 command 26. SelectTab does the
        // reverse sum, so the two formulas must change together.
        RkWin* pkBut = kBuilder.CreateBut(CMD_FIRST_TAB + (iTab + kTabCount - 1) % kTabCount,
                                          kOff.c_str(), kOn.c_str(), nullptr, nullptr, nullptr);
        m_apTabBut[LabelSlot(iTab)] = pkBut;
        if (pkBut) {
            RkWinText* pkLabel = kBuilder.CreateCaption(pkBut, TextData::GetText(kTabTexts[iTab]),
                                                        kGreyLabel, RkTextGeometry::FORMAT_CENTRE |
                                                                        RkTextGeometry::FORMAT_VCENTRE);
            if (pkLabel) {
                pkLabel->SetFont(GetFontByIndex(1));
            }
            m_apTabLabel[LabelSlot(iTab)] = pkLabel;
        }
    }
    m_pCommandBut = kBuilder.CreateButByPrefix(CMD_COMMAND_PANEL, "ChatCommand", nullptr, 3);
    Tooltip(m_pCommandBut, TextData::GetText(kCommandTooltip));
    m_pLockBut = kBuilder.CreateColumnButByPrefix(CMD_LOCK, "Unlock", nullptr, 3);
    Tooltip(m_pLockBut, TextData2::GetText(kLockTooltip2));
    // Storing the button in the repeat record is what makes holding it work: the base's OnMessage
    // compares the sender of a press with this pointer.
    m_kPreUp.m_pBut = kBuilder.CreateButByPrefix(CMD_SCROLL_UP, "PreUp", nullptr, 3);
    m_kNextDown.m_pBut = kBuilder.CreateButByPrefix(CMD_SCROLL_DOWN, "NextDown", nullptr, 3);
    m_pDownBut = kBuilder.CreateButByPrefix(CMD_SCROLL_BOTTOM, "Down", nullptr, 3);
    m_pRecentWhisperBut =
        kBuilder.CreateBut(CMD_RECENT_WHISPER, "DownNor01", "DownClick01", "DownOver01", nullptr, nullptr);
    Tooltip(m_pRecentWhisperBut, TextData::GetText(kRecentWhisperTooltip));
    if (m_pRecentWhisperBut) {
        m_pRecentWhisperBut->Show(false);
    }
}

// Each tab gets its own menu, so the check marks of one tab survive a switch to another and can
// match that tab's board.
void ChatDisplayWin2::CreateFilterMenus() {
    for (int iTab = 0; iTab < kTabCount; ++iTab) {
        PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
        if (!pkMenu) {
            continue;
        }
        pkMenu->SetParentTarget(this);
        auto Add = [&](const FilterEntry& kEntry) {
            const char* pcText = kEntry.m_bSecondTable ? TextData2::GetText(kEntry.m_uiText)
                                                       : TextData::GetText(kEntry.m_uiText);
            if (PopupMenuTextCheck* pkItem =
                    PopupMenuTextCheck::New(pcText ? pcText : "", kEntry.m_iCommand, nullptr, nullptr, 0)) {
                // The tag is the number that comes back in a PopupMenuChoice, and it equals the
                // entry number used for the check marks.
                pkItem->SetTag(kEntry.m_iCommand);
                pkMenu->AddItem(pkItem);
            }
        };
        for (const FilterEntry& kEntry : kFilterEntries) {
            Add(kEntry);
        }
        // The broadcast entry exists in the guild tab's menu only. It stands for a setting of the
        // game and has no filter bit.
        if (iTab == TAB_GUILD) {
            Add(kBroadcastFilterEntry);
        }
        // Comes after the last Add, since the size depends on the items.
        pkMenu->FitToItems(0);
        pkMenu->Show(false);
        m_aspFilterMenu[static_cast<std::size_t>(iTab)] = pkMenu;
    }
}

void ChatDisplayWin2::OnDestroy() {
    // The menus leave the manager after the window (the manager may be walking its
    // windows now).
    for (NiPointer<PopupMenuWin>& spMenu : m_aspFilterMenu) {
        if (spMenu) {
            PostEvent(spMenu, EVENT_DESTROY, 0, 0);
        }
    }
    for (PopupMenuWin* pkMenu : {m_spRecentWhisperMenu.Get(), m_spEmoteMenu.Get()}) {
        if (pkMenu) {
            PostEvent(pkMenu, EVENT_DESTROY, 0, 0);
        }
    }
    // Cleared only after the destroy events are posted, as these members supply the pointers the
    // events are sent to.
    m_aspFilterMenu = {};
    m_spRecentWhisperMenu = nullptr;
    m_spEmoteMenu = nullptr;
    ChatDisplayWin::OnDestroy();
}

// --- lines -------------------------------------------------------------------------------

void ChatDisplayWin2::AddToAll(std::uint32_t uiKind, const char* pcText) {
    // One bounded copy serves all boards. Hidden boards are given the line as well, so a tab that
    // is not on screen does not miss what arrives meanwhile.
    std::snprintf(m_acLine, sizeof(m_acLine), "%s", pcText ? pcText : "");
    for (NiPointer<ChatBoardFlex>& spBoard : m_aspBoard) {
        if (spBoard) {
            spBoard->AddText(uiKind, m_acLine);
        }
    }
}

void ChatDisplayWin2::AddChatLine(const char* pcText) { AddToAll(CHAT_NORMAL, pcText); }
void ChatDisplayWin2::AddMarkedChatLine(const char* pcText) { AddToAll(CHAT_NORMAL_MARKED, pcText); }
void ChatDisplayWin2::AddWhisperLine(const char* pcText) { AddToAll(CHAT_WHISPER, pcText); }
void ChatDisplayWin2::AddMarkedWhisperLine(const char* pcText) {
    AddToAll(CHAT_WHISPER_MARKED, pcText);
}
void ChatDisplayWin2::AddPartyLine(const char* pcText) { AddToAll(CHAT_PARTY, pcText); }
void ChatDisplayWin2::AddGuildLine(const char* pcText) { AddToAll(CHAT_GUILD, pcText); }
void ChatDisplayWin2::AddAcademyLine(const char* pcText) { AddToAll(CHAT_ACADEMY, pcText); }
void ChatDisplayWin2::AddExpeditionLine(const char* pcText) { AddToAll(CHAT_EXPEDITION, pcText); }
void ChatDisplayWin2::AddBroadcastLine(const char* pcText) { AddToAll(CHAT_BROADCAST, pcText); }

// Passes pcText on as it is, without the copy and null replacement of AddToAll.
void ChatDisplayWin2::AddMarkedAreaLine(const char* pcText) {
    for (NiPointer<ChatBoardFlex>& spBoard : m_aspBoard) {
        if (spBoard) {
            spBoard->AddText(CHAT_AREA_MARKED, pcText);
        }
    }
}

void ChatDisplayWin2::AddOwnMarkedAreaLine(const char* pcText) {
    for (NiPointer<ChatBoardFlex>& spBoard : m_aspBoard) {
        if (spBoard) {
            spBoard->AddMarkedAreaText(pcText);
        }
    }
}

// Goes to the visible tab's board alone, unlike the kinds sent through AddToAll.
void ChatDisplayWin2::AddNoticeLine(const char* pcText) {
    if (m_pCurrentBoard) {
        std::snprintf(m_acLine, sizeof(m_acLine), "%s", pcText ? pcText : "");
        m_pCurrentBoard->AddText(CHAT_NOTICE, m_acLine);
    }
}

void ChatDisplayWin2::AddServerLine(const char* pcText) {
    // Null is dropped here instead of becoming an empty line, because a std::string or a format
    // cannot be made from it.
    if (!m_aspBoard[0] || !pcText) {
        return;
    }
    // The server's text is a format without arguments: only doubled percent signs turn
    // into one; any conversion prints as it stands.
    const std::string kLine = FormatChecked(pcText, {});
    // "%s" again, so percent signs left over from the first pass are not interpreted a second
    // time.
    std::snprintf(m_acLine, sizeof(m_acLine), "%s", kLine.c_str());
    m_aspBoard[0]->AddTextUnfiltered(CHAT_SERVER, m_acLine);
}

void ChatDisplayWin2::AddSystemText(const char* pcText) {
    // System messages go to the system message window only.
    std::snprintf(m_acLine, sizeof(m_acLine), "%s", pcText ? pcText : "");
}

// --- tabs --------------------------------------------------------------------------------

RkWinText* ChatDisplayWin2::GetTabLabel(int iTab) const {
    // Null for a tab out of range as well as for a label that was not created; callers need just
    // one test.
    return iTab >= 0 && iTab < kTabCount ? m_apTabLabel[LabelSlot(iTab)] : nullptr;
}

// Replaces the whole mask of a tab, which need not be the visible one, and makes its menu agree.
// Board and menu are handled separately, so the mask is stored even if the menu is missing.
void ChatDisplayWin2::SetTabFilter(std::uint32_t uiMask, int iTab) {
    if (iTab < 0 || iTab >= kTabCount) {
        return;
    }
    if (ChatBoardFlex* pkBoard = m_aspBoard[static_cast<std::size_t>(iTab)]) {
        pkBoard->m_uiFilter = uiMask;
    }
    PopupMenuWin* pkMenu = m_aspFilterMenu[static_cast<std::size_t>(iTab)];
    if (!pkMenu) {
        return;
    }
    // Every entry is sent, checked or not, so marks left from the previous mask are cleared too.
    // The broadcast entry is not in the list because no bit of the mask stands for it.
    for (std::int32_t iEntry : {17, 18, 19, 20, 21, 24, 22}) {
        PopupMenuCheckState kMark{iEntry, (uiMask & FilterBit(iEntry)) ? 1 : 0};
        pkMenu->OnMessage(PopupMenu::MSG_SET_CHECK, &kMark, this);
        pkMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMark, this);
    }
}

void ChatDisplayWin2::SelectTab(std::int32_t iCommand, bool bForce) {
    if (iCommand < CMD_FIRST_TAB || iCommand >= CMD_FIRST_TAB + kTabCount) {
        return;
    }
    // Tab clicks count only once the window is fully faded in; bForce is for callers that must
    // switch regardless, such as Create.
    if (m_kFade.m_fAlpha < 1.0f && !bForce) {
        return;
    }
    // Commands 22..25 are tabs 1..4, 26 is tab 0.
    const int iTab = (iCommand - CMD_FIRST_TAB + 1) % kTabCount;
    // Resets all tabs first and marks the chosen one afterwards, so the previous tab need not be
    // known and selecting the same tab twice does no harm.
    for (int i = 0; i < kTabCount; ++i) {
        if (RkWinText* pkLabel = GetTabLabel(i)) {
            pkLabel->SetColor(kGreyLabel);
            pkLabel->SetText(TextData::GetText(kTabTexts[i]));
        }
        if (m_aspBoard[static_cast<std::size_t>(i)]) {
            m_aspBoard[static_cast<std::size_t>(i)]->Show(false);
        }
    }
    m_pCurrentBoard = m_aspBoard[static_cast<std::size_t>(iTab)];
    m_iTab = iTab;
    if (RkWinText* pkLabel = GetTabLabel(iTab)) {
        pkLabel->SetColor(kYellowLabel);
    }
    if (m_pCurrentBoard) {
        m_pCurrentBoard->Show(true);
    }
}

void ChatDisplayWin2::SetExpanded(bool bExpanded) {
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pInputBox), static_cast<RkWin*>(m_spCommandPanel.Get()),
                         m_pSpamPanel}) {
        if (pkWin) {
            pkWin->Show(bExpanded);
        }
    }
    for (RkWin* pkBut : m_apCommandBut) {
        if (pkBut) {
            // The buttons depend on the command panel: if it does not exist they stay hidden even
            // when expanding.
            pkBut->Show(bExpanded && m_spCommandPanel);
        }
    }
    // Collapsing also gives up the keyboard focus, or typing would go on into a hidden input line.
    // Expanding does not show the input line here.
    if (!bExpanded && m_pInput) {
        m_pInput->Show(false);
        if (m_pInput->HasFocus()) {
            m_pInput->DropFocus(false);
        }
    }
}

// An option value of 0 means no fading. IsHovered then reports true every frame, which makes the
// fade settle at full alpha.
bool ChatDisplayWin2::IsAlwaysShown() const {
    return ms_kSystemOption && ms_kSystemOption(kFadeOption) == 0;
}

// --- per frame ---------------------------------------------------------------------------

bool ChatDisplayWin2::IsHovered() const {
    auto MenuShown = [](const PopupMenuWin* pkMenu) {
        return pkMenu && pkMenu->IsShown() && RkWinMgr::GetInstance() &&
               RkWinMgr::GetInstance()->IsOpen(pkMenu);
    };
    // Only the current tab's filter menu is looked at; OnCommandForced opens the menu by the same
    // index.
    PopupMenuWin* pkFilterMenu = m_aspFilterMenu[static_cast<std::size_t>(m_iTab)];
    const RkWin* const apkParts[] = {m_pPanel,           this,          m_pChatBlockBut,
                                     m_pSpamBlockBut,    m_pCommandBut, m_pLockBut,
                                     m_kPreUp.m_pBut,    m_kNextDown.m_pBut, m_pDownBut,
                                     m_pRecentWhisperBut, m_pFilterBut};
    for (const RkWin* pkWin : apkParts) {
        if (IsChatMouseOver(pkWin)) {
            return true;
        }
    }
    for (const RkWin* pkTab : m_apTabBut) {
        if (IsChatMouseOver(pkTab)) {
            return true;
        }
    }
    // These states keep the window up while the mouse may be elsewhere: on an open menu, in the
    // spam panel, or ahead of the window during a drag.
    return MenuShown(pkFilterMenu) || MenuShown(m_spRecentWhisperMenu) ||
           (m_pSpamPanel && m_pSpamPanel->IsShown()) || g_bChatDragging || IsAlwaysShown();
}

void ChatDisplayWin2::SetFrameMaterialAlpha(float fAlpha) {
    ChatDisplayWin::SetFrameMaterialAlpha(fAlpha);
    for (RkWinText* pkLabel : m_apTabLabel) {
        if (pkLabel) {
            pkLabel->SetAlpha(fAlpha);
        }
    }
}

void ChatDisplayWin2::UpdateImeMarks() {
    if (!m_pInputBox || !m_pInputBox->IsShown() || !m_pInput) {
        return;
    }
    // Mode 1 shows one mark and mode 2 the other; any other mode hides both.
    const int iMode = m_pInput->GetImeMode();
    if (m_pImeNativeMark) {
        m_pImeNativeMark->Show(iMode == 1);
    }
    if (m_pImeAlphaMark) {
        m_pImeAlphaMark->Show(iMode == 2);
    }
}

void ChatDisplayWin2::UpdateDrag() {
    // Movement since the previous frame, not since the button went down, so kDragThreshold is a
    // distance per frame.
    const std::int32_t iDX = ms_iMouseX - m_iLastMouseX;
    const std::int32_t iDY = ms_iMouseY - m_iLastMouseY;
    if (!IsLocked()) {
        if (!g_bChatDragging && m_kFade.m_fAlpha >= 1.0f && !(m_pPanel && m_pPanel->IsResizing()) &&
            ms_kLButtonDown.IsSet() && (std::abs(iDX) > kDragThreshold || std::abs(iDY) > kDragThreshold)) {
            for (const RkWin* pkTab : m_apTabBut) {
                // Tests where the mouse was in the last frame, as a quick pull may already have
                // left the tab by now.
                if (pkTab && pkTab->IsInside(m_iLastMouseX, m_iLastMouseY)) {
                    g_bChatDragging = 1;
                    for (RkWin* pkBut : m_apTabBut) {
                        if (pkBut) {
                            pkBut->Enable(false);
                        }
                    }
                    break;
                }
            }
        }
        // Runs in the starting frame too, so the movement that began the drag is not lost.
        if (g_bChatDragging) {
            SetPos(GetX() + iDX, GetY() + iDY);
        }
    }
    // Stands outside the lock test on purpose of order: a drag under way when the lock goes on
    // still ends here, and the tab buttons are enabled again.
    if (g_bChatDragging && !ms_kLButtonDown.IsSet()) {
        g_bChatDragging = 0;
        for (RkWin* pkBut : m_apTabBut) {
            if (pkBut) {
                pkBut->Enable(true);
            }
        }
    }
    // Recorded every frame, locked or not; otherwise the next difference would span several frames
    // and look like a fast pull.
    m_iLastMouseX = ms_iMouseX;
    m_iLastMouseY = ms_iMouseY;
}

void ChatDisplayWin2::Update(float fTime) {
    RepeatScroll(fTime);
    UpdateImeMarks();
    // The wait before fading in lasts a tenth of the system window's.
    StepFade(IsHovered(), 10.0f);
    UpdateDrag();
    // Covers an input box hidden by some way other than SetExpanded, which drops the focus itself.
    if (m_pInputBox && !m_pInputBox->IsShown() && m_pInput && m_pInput->HasFocus()) {
        m_pInput->DropFocus(false);
    }
    LayoutInput();
    GameFrameWork* pkGame = GetGame();
    if (pkGame) {
        pkGame->ScrollChatByWheel(m_pPanel, m_pCurrentBoard);
        const bool bMouseOver = IsChatMouseOver(this);
        // True only in the frame in which the mouse enters, so the guide step is requested once
        // per visit and not every frame.
        if (bMouseOver && !m_bMouseWasOver) {
            pkGame->ShowPlayGuideStep(9);
        }
        m_bMouseWasOver = bMouseOver;
    }
}

void ChatDisplayWin2::ProcessInput(bool& bTook) {
    RkWinFrame::ProcessInput(bTook);
    // Escape closes the command panel and nothing else.
    if (m_spCommandPanel && m_spCommandPanel->IsShown() && TakeEscapePress()) {
        ToggleCommandPanel();
    }
}

// --- commands and messages ---------------------------------------------------------------

void ChatDisplayWin2::OnCommand(std::int32_t iId, std::intptr_t) {
    OnCommandForced(iId, false);
}

// Id ranges are tried first, then the scroll commands, then single ids. bForce reaches SelectTab
// alone and has no effect on the other commands.
void ChatDisplayWin2::OnCommandForced(std::int32_t iId, bool bForce) {
    if (iId >= CMD_FIRST_PANEL_BUTTON && iId < CMD_FIRST_PANEL_BUTTON + kCommandButtonCount) {
        OnCommandPanelButton(iId);
        return;
    }
    if (iId >= CMD_FIRST_TAB && iId < CMD_FIRST_TAB + kTabCount) {
        SelectTab(iId, bForce);
        return;
    }
    if (ScrollCommand(iId)) {
        return;
    }
    switch (iId) {
    case CMD_RECENT_WHISPER:
        OpenRecentWhisperMenu();
        return;
    case CMD_FILTER_MENU:
        // Opens the menu belonging to the selected tab, so the choice made in it applies to the
        // board on screen.
        if (PopupMenuWin* pkMenu = m_aspFilterMenu[static_cast<std::size_t>(m_iTab)];
            pkMenu && RkWinMgr::GetInstance()) {
            pkMenu->SetPos(ms_iMouseX, ms_iMouseY);
            RkWinMgr::GetInstance()->OpenPopup(nullptr, pkMenu);
        }
        return;
    case CMD_COMMAND_PANEL:
        ToggleCommandPanel();
        return;
    case CMD_LOCK:
        ToggleLock();
        return;
    case CMD_CHAT_BLOCK:
        if (GameFrameWork* pkGame = GetGame()) {
            pkGame->ToggleChatBlockListWin();
        }
        return;
    case CMD_SPAM_PANEL:
        ShowSpamPanel(!IsSpamPanelShown());
        return;
    case CMD_SPAM_ON_OFF:
        if (m_pSpamOnOffBut) {
            SetSpamFilter(!m_pSpamOnOffBut->IsSelected());
        }
        return;
    case CMD_SPAM_VIEW:
        if (m_pSpamViewBut) {
            SetShowSpam(!m_pSpamViewBut->IsSelected());
        }
        return;
    case CMD_SPAM_SLIDER:
        SetSpamThreshold(GetSpamThreshold());
        return;
    default:
        return;
    }
}

void ChatDisplayWin2::OnFilterEntry(std::int32_t iEntry, bool bChecked) {
    if (iEntry == kBroadcastEntry) {
        if (GameFrameWork* pkGame = GetGame()) {
            pkGame->SetBroadcastShown(bChecked);
        }
        if (!bChecked) {
            // Switching broadcasts off also clears the inform window, if one by that name is open;
            // a missing manager or window is passed over.
            if (auto* pkInform = dynamic_cast<GTInformWin*>(
                    RkWinMgr::GetInstance() ? RkWinMgr::GetInstance()->FindWindowByName("GTInformWin")
                                            : nullptr)) {
                pkInform->ClearInform();
            }
        }
        return;
    }
    const std::uint32_t uiBit = FilterBit(iEntry);
    if (!uiBit || !m_pCurrentBoard) {
        return;
    }
    // Changes one bit and leaves the rest of the mask alone. The target is the current board, not
    // board 0 as in the base's AddFilterBits.
    if (bChecked) {
        m_pCurrentBoard->m_uiFilter |= uiBit;
    } else {
        m_pCurrentBoard->m_uiFilter &= ~uiBit;
    }
}

void ChatDisplayWin2::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == PopupMenu::MSG_CHOSEN) {
        if (pvData) {
            const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
            OnMenuEntry(pkChoice->m_iTag, pkChoice->m_iState);
        }
        return;
    }
    ChatDisplayWin::OnMessage(uiId, pvData, pkFrom);
}

// Emotes, recent whisper names and filter entries share one number space. The two offset ranges
// are tested first, and whatever remains is treated as a filter entry.
void ChatDisplayWin2::OnMenuEntry(std::int32_t iEntry, std::int32_t iState) {
    if (iEntry >= kFirstEmoteEntry && iEntry < kFirstEmoteEntry + kMaxEmotes) {
        // The emote's action waits for the action window (ActionWin::UseAction).
        platform::Log(platform::LogLevel::Info, "chat: UseAction %d", iEntry - kFirstEmoteEntry);
        return;
    }
    if (iEntry >= kFirstRecentEntry &&
        iEntry < kFirstRecentEntry + static_cast<std::int32_t>(GameFrameWork::kWhisperTargetCount)) {
        GameFrameWork* pkGame = GetGame();
        if (!pkGame) {
            return;
        }
        const CharName& kName = pkGame->GetWhisperTarget(static_cast<std::size_t>(iEntry - kFirstRecentEntry));
        // A default CharName marks an unused slot, so choosing it does nothing.
        if (kName == CharName{}) {
            return;
        }
        const std::string kText(CharNameText(kName));
        SetWhisperName(kText.c_str());
        // Not forced, so the tab stays as it is if the window is not fully shown; the name is set
        // and the input opened either way.
        SelectTab(kWhisperTabCommand, false);
        OpenInput("");
        return;
    }
    OnFilterEntry(iEntry, iState != 0);
}
