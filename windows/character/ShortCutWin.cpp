/*
 * Draws one bar of shortcut slots, horizontal or vertical, for one page of the slots ShortCutMgr
 * holds. Create builds sprites, icons and key labels from a layout scene; Refresh fills the icons
 * from the manager, and LayOutPositions then cuts the bar off where the handle stands. Using a
 * slot or turning the bar is passed to the game framework as a queued message, while paging and
 * dragging are handled here. PickUp empties a slot into the drag record and DropOnSlot builds a
 * new shortcut from such a record. The visible count and page are kept in CharOptionStore's layout
 * block.
 */
#include "windows/character/CharacterWinTexts.h"
#include "windows/character/ShortCutWin.h"

#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/KeyBinding.h"
#include "app/RkFrameWork.h"
#include "data/ActionViewTable.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "game/ItemUseTask.h"
#include "game/QuestUiTriggers.h"
#include "login/CharOptionStore.h"
#include "platform/Log.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ToolTipWin.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kBarTexture = 4;
constexpr std::uint32_t kLabelTexture = 14;
constexpr int kPageFont = 2;
constexpr int kPageAlign = 5;
// The bar layout record: entries of three bytes from offset 8.
constexpr std::size_t kLayoutEntriesOffset = 8;
// Put in place of an unusable stored count by PlaceHandle; it makes position 12 the first hidden
// one, so positions 0-11 show.
constexpr std::uint8_t kDefaultVisibleSlots = 12;
// Key bindings 47-94 are the four sets of twelve quick-slot keys.
constexpr std::size_t kFirstQuickSlotBinding = 47;
// These are the Windows virtual-key codes for Shift, Ctrl and Alt, the form in which a key binding
// stores its modifier.
constexpr std::uint8_t kShiftKey = 16;
constexpr std::uint8_t kCtrlKey = 17;
constexpr std::uint8_t kAltKey = 18;
// Positions without a key still get a label sprite, under these two names, so a position's label
// is swapped for another rather than removed.
constexpr const char* kEmptyKeyLabel = "SmallNumTrans02";
constexpr const char* kEmptyModifierLabel = "SmallNumTrans01";
constexpr std::uint32_t kSubBarTip = 0x669A82A9;  // TextData2
constexpr std::uint32_t kTurnTip = 0xAF9A80F7;    // TextData2
constexpr std::uint32_t kSlotCount = ShortCutMgr::kSlotCount;
// Bag positions run from 0 to 143; a position is checked against this before GetBagItem is called.
constexpr std::uint32_t kBagSlots = 144;
// The interface sound of a shortcut put on a bar.
constexpr int kShortCutSound = 4;

// The decimal key codes the number labels are named by ("48" for the key 0).
const char* KeyLabelName(std::uint8_t ucKey) {
    // The labels keep the returned pointer in m_kKeyLabelNames, so the text has to outlive the
    // call. A name is filled in once, on first use, and not changed afterwards, which keeps its
    // c_str() valid. An index of one byte cannot leave the 256 entries.
    static std::array<std::string, 256> s_akNames;
    std::string& kName = s_akNames[ucKey];
    if (kName.empty()) {
        kName = std::to_string(static_cast<int>(ucKey));
    }
    return kName.c_str();
}

using CharacterWinTexts::Text2;
} // namespace

// The drag record points into this same object, so it is wired up once here and PickUp has only
// the contents to fill in. A copied or moved window would carry pointers to the old one.
ShortCutWin::ShortCutWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kContents;
}

ShortCutWin::~ShortCutWin() {
    // ms_pkDrag is static and may still point at this window's member if the bar goes away in the
    // middle of a drag; left set, it would dangle.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

ShortCutWin* ShortCutWin::New(IDirectMessenger* pkOwner, std::int32_t iVertical, std::int32_t iIndex) {
    return NewRegisteredWindow<ShortCutWin>(
        [&](ShortCutWin& kWin) { return kWin.Create(pkOwner, iVertical, iIndex); });
}

bool ShortCutWin::Create(IDirectMessenger* pkOwner, std::int32_t iVertical, std::int32_t iIndex) {
    m_bVertical = iVertical != 0;
    // Any negative index means the main bar, which starts on page 0. Extra bars have index 0-3 and
    // start one page further on: index 2 opens page 3, and an index of 9 is cut to 3 and opens
    // page 4.
    m_iIndex = iIndex < 0 ? -1 : std::min(iIndex, 3);
    m_uiPage = m_iIndex < 0 ? 0 : static_cast<std::uint32_t>(m_iIndex) + 1;
    if (!CreateLayout(pkOwner)) {
        return false;
    }
    SetMovable(true);
    // Drops between the icons reach the nearest slot (see CanDropHere).
    SetDropTarget(true);
    // The order matters from here on. The labels need the vectors that CreateLayout sized, and
    // PlaceHandle has to put the handle where the stored count says before Refresh runs, because
    // LayOutPositions derives the count from the handle and writes it back while the bar is shown.
    RefreshKeyLabels();
    ShowPageNumber();
    PlaceHandle();
    Refresh();
    return true;
}

// Measures the layout nodes first and creates the frame only when they are all found. The layout
// holds a single slot as a pattern, which is repeated kPositions times along the bar. A missing
// rectangle, frame or icon makes the whole call fail, whereas a missing slot piece, button or page
// number leaves a null pointer that the other methods test for.
bool ShortCutWin::CreateLayout(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kBarTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout("Game\\QuickSlot.nif", spLayout) ||
        !LoadLayout("Game\\MainNumber.nif", m_spLabelScene)) {
        return false;
    }
    // The layout scene holds both directions side by side; the suffix picks the nodes, "01" for
    // horizontal and "02" for vertical.
    const std::string kSuffix = m_bVertical ? "02" : "01";
    auto node = [&](const char* pcBase) { return std::string(pcBase) + kSuffix; };
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, node("Frame").c_str(), fx, fy, w, h)) {
        return false;
    }
    std::int32_t px = 0, py = 0, pw = 0, ph = 0;
    if (!GetLayoutNodeRect(spLayout, node("Panel").c_str(), px, py, pw, ph)) {
        return false;
    }
    std::array<std::array<std::int32_t, 4>, 3> aaiPiece{};
    for (int i = 0; i < 3; ++i) {
        const std::string kName = "QSlot" + kSuffix + "_" + std::to_string(i + 1);
        auto& r = aaiPiece[static_cast<std::size_t>(i)];
        if (!GetLayoutNodeRect(spLayout, kName.c_str(), r[0], r[1], r[2], r[3])) {
            return false;
        }
    }
    const char* pcName = m_bVertical ? (IsMainBar() ? "ShortCutVerticalWin" : "ShortCutVerticalSubWin")
                                     : (IsMainBar() ? "ShortCutHorizontalWin" : "ShortCutHorizontalSubWin");
    if (!CreateFrameFromLayout(spLayout, node("Frame").c_str(), pkOwner, pcName, pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr(node("Panel").c_str(), pkTexture)) {
        pkPanel->Enable(false);
    }
    // The slots follow the panel along the bar, each as wide (high) as its three pieces.
    std::int32_t iPitch = 0;
    for (const auto& r : aaiPiece) {
        iPitch += m_bVertical ? r[3] : r[2];
    }
    // Layout rectangles are measured in the scene, child positions from the frame, hence the
    // subtraction of fx or fy. With the frame at 10, a panel at 15 that is 20 wide puts the first
    // slot at 25; with a pitch of 36 the next stands at 61.
    const std::int32_t iStart = m_bVertical ? py + ph - fy : px + pw - fx;
    std::int32_t iAcross = m_bVertical ? aaiPiece[0][0] - fx : aaiPiece[0][1] - fy;
    for (std::int32_t k = 0; k < kPositions; ++k) {
        const std::int32_t iAlong = iStart + k * iPitch;
        const std::int32_t sx = m_bVertical ? iAcross : iAlong;
        const std::int32_t sy = m_bVertical ? iAlong : iAcross;
        std::int32_t iOffset = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string kName = "QSlot" + kSuffix + "_" + std::to_string(i + 1);
            RkWinSpr* pkPiece = kBuilder.CreateSpr(kName.c_str(), pkTexture);
            if (pkPiece) {
                // CreateSpr gives each copy the place of the pattern node, so the piece is moved
                // to its own slot. iOffset adds up the sizes of the pieces before it, which makes
                // the three join without gaps.
                pkPiece->SetPos(m_bVertical ? sx : sx + iOffset, m_bVertical ? sy + iOffset : sy);
                pkPiece->Enable(false);
            }
            m_aapSlotBacks[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = pkPiece;
            iOffset += m_bVertical ? aaiPiece[static_cast<std::size_t>(i)][3]
                                   : aaiPiece[static_cast<std::size_t>(i)][2];
        }
        ShortCutIconWin* pkIcon =
            ShortCutIconWin::New(m_bVertical ? sx + 4 : sx + 3, m_bVertical ? sy + 3 : sy + 4, this, k);
        if (!pkIcon) {
            return false;
        }
        // Both commands carry the position on the bar, not the slot number, so an icon needs no
        // change when the page does; OnCommand turns the position into a slot with SlotOf.
        pkIcon->SetCommandId(CMD_PICK_UP);
        pkIcon->SetCommandData(k);
        pkIcon->SetRightCommandId(CMD_USE);
        pkIcon->SetRightCommandData(k);
        m_apIcons[static_cast<std::size_t>(k)] = pkIcon;
        const std::int32_t iFirstTwo = aaiPiece[0][2] + aaiPiece[1][2];
        m_aaiModifierLabelAt[static_cast<std::size_t>(k)] =
            m_bVertical ? std::array<std::int32_t, 2>{6, sy + 4} : std::array<std::int32_t, 2>{sx + 5, sy + 4};
        m_aaiKeyLabelAt[static_cast<std::size_t>(k)] = m_bVertical
                                                           ? std::array<std::int32_t, 2>{25, sy + 2}
                                                           : std::array<std::int32_t, 2>{sx + iFirstTwo - 4, sy + 4};
    }
    // SetLabel indexes these vectors without a check and compares with the stored name, so they
    // are sized and filled with null before the first call.
    m_kKeyLabels.assign(kPositions, nullptr);
    m_kModifierLabels.assign(kPositions, nullptr);
    m_kKeyLabelNames.assign(kPositions, nullptr);
    m_kModifierLabelNames.assign(kPositions, nullptr);
    for (std::int32_t k = 0; k < kPositions; ++k) {
        const bool bKeyed = k < kKeyedPositions;
        const auto& m = m_aaiModifierLabelAt[static_cast<std::size_t>(k)];
        const auto& n = m_aaiKeyLabelAt[static_cast<std::size_t>(k)];
        // These names are placeholders that give every position a sprite; RefreshKeyLabels, called
        // later in Create, swaps in the ones for the bound keys.
        SetLabel(m_kModifierLabels, m_kModifierLabelNames, k, bKeyed ? "ShiftPlus" : kEmptyModifierLabel, m[0],
                 m[1]);
        SetLabel(m_kKeyLabels, m_kKeyLabelNames, k, bKeyed ? "48" : kEmptyKeyLabel, n[0], n[1]);
    }
    m_pkHandle = kBuilder.CreateBut(0, IsMainBar() ? node("MovePanelBtn").c_str() : node("MovePanel").c_str(),
                                    nullptr, nullptr, nullptr, pkTexture);
    if (IsMainBar()) {
        m_pkSubBut = kBuilder.CreateBut(CMD_SUB_BAR, node("SubPanelBtnNor").c_str(),
                                        node("SubPanelBtnOver").c_str(), nullptr, nullptr, pkTexture);
    }
    m_pkTurnBut = kBuilder.CreateBut(CMD_TURN, node("PanelTurnBtnNor").c_str(), node("PanelTurnBtnOver").c_str(),
                                     nullptr, nullptr, pkTexture);
    kBuilder.CreateBut(CMD_PREV_PAGE, node("PrePanelNor").c_str(), nullptr, nullptr, nullptr, pkTexture);
    kBuilder.CreateBut(CMD_NEXT_PAGE, node("NextPanelNor").c_str(), nullptr, nullptr, nullptr, pkTexture);
    RkWin* pkTip = GetSharedTooltipWin();
    if (m_pkSubBut) {
        m_pkSubBut->SetTooltipText(Text2(kSubBarTip));
        m_pkSubBut->SetTooltipWin(pkTip);
    }
    if (m_pkTurnBut) {
        m_pkTurnBut->SetTooltipText(Text2(kTurnTip));
        m_pkTurnBut->SetTooltipWin(pkTip);
    }
    // The distances are taken while the handle and the buttons still stand where the layout put
    // them. LayOutPositions uses them to carry the buttons along; measured after PlaceHandle had
    // moved the handle, they would be wrong.
    if (m_pkHandle) {
        for (auto [pkBut, aiOffset] : {std::pair{m_pkTurnBut, &m_aiTurnOffset}, std::pair{m_pkSubBut, &m_aiSubOffset}}) {
            if (pkBut) {
                *aiOffset = {pkBut->GetX() - m_pkHandle->GetX(), pkBut->GetY() - m_pkHandle->GetY()};
            }
        }
    }
    if (RkWinSpr* pkPageBack = kBuilder.CreateSpr(node("PageNum").c_str(), pkTexture)) {
        pkPageBack->Enable(false);
        m_pkPageText = RkWinText::New(pkPageBack->GetX(), pkPageBack->GetY(),
                                      static_cast<std::uint32_t>(std::max(pkPageBack->GetWidth(), 1)),
                                      static_cast<std::uint32_t>(std::max(pkPageBack->GetHeight(), 1)),
                                      GetFontByIndex(kPageFont), this, nullptr, 0);
        if (m_pkPageText) {
            m_pkPageText->SetAlign(kPageAlign);
            m_pkPageText->Enable(false);
        }
    }
    // Main bars stand at the bottom (horizontal) or the right edge (vertical); extra bars
    // above the main bar, or left of it, one bar further for each index.
    const auto uiW = RkWin::ms_uiScreenWidth;
    const auto uiH = RkWin::ms_uiScreenHeight;
    // The main bar's -1 becomes 0 here. Extra bar 0 keeps its aligned place and later ones move on
    // by one bar size: at height 40 and an aligned y of 700, index 2 stands at 620. The result is
    // held at 0 so that a small screen does not push a bar off its edge.
    const std::int32_t i = std::max(m_iIndex, 0);
    if (!m_bVertical) {
        AlignInParentOffset(uiW, uiH, 0.0f, IsMainBar() ? 1.0f : 0.925f);
        if (!IsMainBar()) {
            SetPos(GetX(), std::max(GetY() - i * GetHeight(), 0));
        }
    } else {
        AlignInParentOffset(uiW, uiH, IsMainBar() ? 1.0f : 0.945f, 0.0f);
        if (!IsMainBar()) {
            SetPos(std::max(GetX() - i * GetWidth(), 0), 160);
        }
    }
    return true;
}

// Swaps one label sprite for another picture, since a label is changed by replacing its sprite.
// Does nothing when the name is the same. kNames keeps the bare pointer, so pcName has to be a
// literal or come from KeyLabelName, not from a temporary string.
void ShortCutWin::SetLabel(std::vector<NiPointer<RkWinSpr>>& kLabels, std::vector<const char*>& kNames,
                           std::int32_t iPosition, const char* pcName, std::int32_t x, std::int32_t y) {
    const auto k = static_cast<std::size_t>(iPosition);
    // The text is compared, not the pointer, so equal names from different places count as the
    // same label.
    if (kNames[k] && std::string_view(kNames[k]) == pcName) {
        return;
    }
    // A label beyond the handle stays as it is until it is shown again.
    if (kLabels[k] && !kLabels[k]->IsShown()) {
        // The stored name is left alone as well, so a later call still sees the difference and
        // makes the swap then.
        return;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(m_spLabelScene);
    kBuilder.SetParent(this);
    RkWinSpr* pkNew = kBuilder.CreateSpr(pcName, GetInterfaceTexture(kLabelTexture));
    // The new sprite is made before the old one is destroyed; if that fails, the old label and its
    // name stay paired.
    if (!pkNew) {
        return;
    }
    if (kLabels[k]) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(kLabels[k]);
        }
    }
    pkNew->SetPos(x, y);
    pkNew->Enable(false);
    kLabels[k] = pkNew;
    kNames[k] = pcName;
}

const char* ShortCutWin::ModifierLabelFor(std::uint8_t ucModifier, std::uint8_t ucKey) {
    // A binding may hold a modifier without a key; without this test the label would show a
    // modifier in front of nothing.
    if (ucKey == 0) {
        return kEmptyModifierLabel;
    }
    switch (ucModifier) {
    case kShiftKey:
        return "ShiftPlus";
    case kCtrlKey:
        return "CtrlPlus";
    case kAltKey:
        return "AltPlus";
    default:
        return kEmptyModifierLabel;
    }
}

// Picks both labels of each position from the key bindings and lets SetLabel replace those that
// differ. Positions from kKeyedPositions on, pages from kKeyedPages on, missing bindings and key
// code 0 end up with the empty labels.
void ShortCutWin::RefreshKeyLabels() {
    if (m_kKeyLabels.empty()) {
        return;
    }
    for (std::int32_t k = 0; k < kPositions; ++k) {
        const char* pcKey = kEmptyKeyLabel;
        const char* pcModifier = kEmptyModifierLabel;
        if (k < kKeyedPositions && m_uiPage < static_cast<std::uint32_t>(kKeyedPages)) {
            // Bindings run page by page, then by position. With twelve keyed positions, position 3
            // on page 1 is binding 47 + 12 + 3 = 62.
            const KeyBinding* pkBinding =
                FindKeyBinding(static_cast<std::uint16_t>(kFirstQuickSlotBinding + kKeyedPositions * m_uiPage + k));
            if (pkBinding && pkBinding->m_ucKey > 0) {
                pcKey = KeyLabelName(pkBinding->m_ucKey);
            }
            pcModifier = pkBinding ? ModifierLabelFor(pkBinding->m_ucModifier, pkBinding->m_ucKey)
                                   : kEmptyModifierLabel;
        }
        const auto& m = m_aaiModifierLabelAt[static_cast<std::size_t>(k)];
        const auto& n = m_aaiKeyLabelAt[static_cast<std::size_t>(k)];
        SetLabel(m_kModifierLabels, m_kModifierLabelNames, k, pcModifier, m[0], m[1]);
        SetLabel(m_kKeyLabels, m_kKeyLabelNames, k, pcKey, n[0], n[1]);
    }
}

const char* ShortCutWin::GetKeyLabelName(std::int32_t iPosition) const {
    return iPosition >= 0 && iPosition < static_cast<std::int32_t>(m_kKeyLabelNames.size())
               ? m_kKeyLabelNames[static_cast<std::size_t>(iPosition)]
               : nullptr;
}

const char* ShortCutWin::GetModifierLabelName(std::int32_t iPosition) const {
    return iPosition >= 0 && iPosition < static_cast<std::int32_t>(m_kModifierLabelNames.size())
               ? m_kModifierLabelNames[static_cast<std::size_t>(iPosition)]
               : nullptr;
}

// Finds the shown icon closest to the point and passes the question on to it, so the answer, and
// whatever taking the drop involves, is that icon's. A point more than kDropReach away from the
// icons on either axis is refused.
bool ShortCutWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    // The icons stand a few pixels apart inside their slot frames: a drop on that seam
    // belongs to the icon it is nearest to, not to the bar behind.
    ShortCutIconWin* pkNearest = nullptr;
    // One more than the largest sum the reach test lets through, so a point exactly kDropReach
    // away on both axes can still win. On a tie the lower position keeps the drop, as the
    // comparison is strict.
    std::int32_t iBest = kDropReach * 2 + 1;
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        if (!pkIcon || !pkIcon->IsShown()) {
            continue;
        }
        std::int32_t left = 0;
        std::int32_t top = 0;
        pkIcon->GetScreenPos(left, top);
        const std::int32_t right = left + static_cast<std::int32_t>(pkIcon->GetWidth());
        const std::int32_t bottom = top + static_cast<std::int32_t>(pkIcon->GetHeight());
        // Distance to the icon's box, 0 inside it. The right and bottom edges are exclusive: for
        // an icon from 100 to 132, x = 98 gives 2, x = 131 gives 0 and x = 132 gives 1.
        const std::int32_t dx = x < left ? left - x : x >= right ? x - right + 1 : 0;
        const std::int32_t dy = y < top ? top - y : y >= bottom ? y - bottom + 1 : 0;
        if (dx <= kDropReach && dy <= kDropReach && dx + dy < iBest) {
            iBest = dx + dy;
            pkNearest = pkIcon;
        }
    }
    return pkNearest && pkNearest->CanDropHere(pkDrag, x, y);
}

ShortCutIconWin* ShortCutWin::GetIcon(std::int32_t iPosition) const {
    return iPosition >= 0 && iPosition < kPositions ? m_apIcons[static_cast<std::size_t>(iPosition)] : nullptr;
}

// Gives a reference into the option store's own block, so assigning to it changes the stored
// layout at once, even from a const method. Byte 0 of an entry is the first hidden position, which
// equals the number of visible slots; byte 1 is the page. Entry 2, byte 1 is at 8 + 6 + 1 = 15.
std::uint8_t& ShortCutWin::LayoutByte(std::size_t i) const {
    std::span<std::uint8_t> kBlock = CharOptionStore::Instance().GetBarLayout();
    return kBlock[kLayoutEntriesOffset + 3 * GetLayoutEntry() + i];
}

void ShortCutWin::QueueFrameMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) const {
    // With no owner, or an owner that is not the game framework, the message is dropped without
    // notice.
    if (auto* pkFrame = dynamic_cast<RkFrameWork*>(m_pkOwnerFrameWork)) {
        pkFrame->QueueMessage(iKind, a, b);
    }
}

void ShortCutWin::Show(bool bShow) {
    RkWinFrame::Show(bShow);
    // Refresh and LayOutPositions store the page and the visible count only while this is set, so
    // a bar that has been hidden does not overwrite its layout entry.
    m_bShown = bShow;
}

// Changes the number and the key labels but not the icons or the stored page; those follow with
// the next Refresh. A page past the end becomes the last one.
void ShortCutWin::SetPage(std::uint32_t uiPage) {
    m_uiPage = std::min<std::uint32_t>(uiPage, kPages - 1);
    ShowPageNumber();
    RefreshKeyLabels();
}

void ShortCutWin::ShowPageNumber() {
    if (m_pkPageText) {
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%u", m_uiPage + 1);
        m_pkPageText->SetText(acText);
    }
}

void ShortCutWin::ChangePage(bool bNext) {
    // The pages go round: past the last comes the first and before the first the last.
    m_uiPage = bNext ? (m_uiPage + 1) % kPages : (m_uiPage + kPages - 1) % kPages;
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        if (pkIcon) {
            // A mark belongs to the skill the icon showed on the old page and would otherwise stay
            // on whatever takes its place.
            pkIcon->SetMarked(false);
        }
    }
    QueueFrameMessage(kRefreshMessage, 0, 0);
    ShowPageNumber();
    RefreshKeyLabels();
}

void ShortCutWin::PlaceHandle() {
    // A reference, so the default below is written into the stored layout too and not just used
    // for this call.
    std::uint8_t& ucVisible = LayoutByte(0);
    // A stored count outside 1-17 names no icon: the default takes its place.
    if (ucVisible < 1 || ucVisible > kPositions - 1) {
        ucVisible = kDefaultVisibleSlots;
    }
    // The count doubles as the index of the first hidden icon: with 12 visible, the handle goes to
    // icon 12. The 3 and 2 pixels taken off below put it at the slot's start (vertical) or one
    // pixel into it (horizontal), since the icons are inset by 3.
    ShortCutIconWin* pkIcon = GetIcon(ucVisible);
    if (!m_pkHandle || !pkIcon) {
        return;
    }
    if (m_bVertical) {
        m_pkHandle->SetPos(m_pkHandle->GetX(), pkIcon->GetY() - 3);
    } else {
        m_pkHandle->SetPos(pkIcon->GetX() - 2, m_pkHandle->GetY());
    }
}

std::int32_t ShortCutWin::AxisOf(const RkWin* pkWin) const {
    return m_bVertical ? pkWin->GetY() : pkWin->GetX();
}

// Sets up one icon for a shortcut, or empties it for null. Count text and item flag are cleared
// first, so a branch that returns early leaves no count from the former shortcut. It may enable an
// icon that lies beyond the handle, which is why Refresh runs LayOutPositions afterwards.
void ShortCutWin::ShowIcon(ShortCutIconWin& kIcon, ShortCut* pkShortCut) {
    kIcon.SetShortCut(pkShortCut);
    kIcon.m_bItem = false;
    kIcon.SetCountText("");
    if (!pkShortCut) {
        kIcon.SetSkill(-1);
        kIcon.SetRightCommandId(CMD_USE);
        return;
    }
    switch (pkShortCut->GetKind()) {
    case ShortCut::KIND_SKILL: {
        const std::uint16_t usId = static_cast<ShortCutSkill*>(pkShortCut)->GetSkillId();
        kIcon.SetSkill(static_cast<std::int16_t>(usId));
        kIcon.SetCoolTimeKey(static_cast<std::int16_t>(usId));
        kIcon.SetRightCommandId(CMD_USE);
        return;
    }
    case ShortCut::KIND_ACTION: {
        const auto* pkAction = static_cast<ShortCutAction*>(pkShortCut);
        const ActionViewInfo kRow = GetActionViewInfo(static_cast<std::uint16_t>(pkAction->GetActionId()));
        kIcon.SetSkill(-1);
        if (kRow) {
            kIcon.SetPicture(GetMenuIconTexture(IconRowName(kRow.Data(), kRow.Size(), 67, 32)), kRow.U16(99), 32,
                             32);
            kIcon.SetAppCulled(false);
            kIcon.Enable(true);
            kIcon.ApplyAlphaMaterial();
            // Indexed by the action's type: 0 basic, 1 emote, 2 premium. Other types fall back to
            // CMD_USE; OnCommand treats the four alike.
            static constexpr std::int32_t kCommands[3] = {CMD_BASIC_ACTION, CMD_EMOTE, CMD_PREMIUM_ACTION};
            kIcon.SetRightCommandId(kRow.GetType() < 3 ? kCommands[kRow.GetType()] : CMD_USE);
        }
        return;
    }
    case ShortCut::KIND_ITEM:
    case ShortCut::KIND_INV_POS: {
        ItemContainer& kItems = ItemContainer::Instance();
        std::uint16_t usId = 0xFFFF;
        int iCount = 0;
        if (pkShortCut->GetKind() == ShortCut::KIND_ITEM) {
            usId = static_cast<ShortCutItem*>(pkShortCut)->GetItemId();
            const Item* pkItem = kItems.FindItemById(usId);
            // A count is worked out only for items that stack to two or more, and it covers what
            // CountAllById finds for the id. An inventory position shows the amount of its own
            // stack instead.
            iCount = pkItem && pkItem->GetMaxStack() >= 2 ? kItems.CountAllById(usId) : 0;
            kIcon.SetRightCommandId(CMD_USE_ITEM);
        } else {
            // While an icon is locked the bag is not looked at, so a position that is empty for
            // the moment neither clears the icon nor starts ResolveItemShortcuts.
            if (kIcon.m_bLocked) {
                return;
            }
            const std::uint32_t uiPos = static_cast<ShortCutInvPosItem*>(pkShortCut)->GetPosition();
            const Item* pkItem = uiPos < kBagSlots ? kItems.GetBagItem(uiPos) : nullptr;
            // The position no longer holds an item of the class this kind is made for. The manager
            // is asked to sort out its item shortcuts, and the icon lets go of this one; the slot
            // itself is not written here.
            if (!pkItem || pkItem->GetItemClass() != kAmountItemClass) {
                kIcon.SetSkill(-1);
                if (ShortCutMgr* pkMgr = ShortCutMgr::GetInstance()) {
                    pkMgr->ResolveItemShortcuts();
                }
                kIcon.SetShortCut(nullptr);
                return;
            }
            usId = pkItem->GetItemId();
            iCount = static_cast<int>(pkItem->GetCount());
            kIcon.SetRightCommandId(CMD_USE_INV_POS);
        }
        kIcon.SetSkill(-1);
        // 0xFFFF stands for no item; the icon stays empty.
        if (usId == 0xFFFF) {
            return;
        }
        const ItemViewInfo kView = GetItemViewInfo(usId);
        if (kView) {
            kIcon.SetPicture(GetMenuIconTexture(IconRowName(kView.Data(), kView.Size(), 38, 32)),
                             static_cast<std::int32_t>(kView.GetIconIndex()), 32, 32);
        }
        kIcon.SetAppCulled(false);
        kIcon.Enable(true);
        kIcon.ApplyAlphaMaterial();
        kIcon.m_bItem = true;
        // The cool time of an item that casts a skill is the skill's.
        const ItemInfo kInfo = GetItemInfo(usId);
        const ActSkillInfoTab* pkSkills = ActSkillInfoTab::GetInstance();
        const ActiveSkillInfo kSkill = kInfo && pkSkills ? pkSkills->FindByName(kInfo.GetUseSkillName())
                                                         : ActiveSkillInfo();
        // Using the skill's id as the key lets the item share its cool time with the skill.
        // Without a matching skill, or without a skill table, the key is -1.
        kIcon.SetCoolTimeKey(kSkill ? static_cast<std::int16_t>(kSkill.GetId()) : -1);
        if (iCount > 0) {
            kIcon.SetCountText(std::to_string(iCount).c_str());
        }
        return;
    }
    default:
        kIcon.SetCoolTimeKey(-1);
        kIcon.SetCoolTimeGroup(-1);
        return;
    }
}

// Rebuilds the icons of the current page from the manager. Without a manager, or for a slot number
// past the end, the icon is emptied. The icons come before LayOutPositions, which reads their
// shortcut, item flag and count text and hides again what ShowIcon made visible beyond the handle.
void ShortCutWin::Refresh() {
    ShortCutMgr* pkMgr = ShortCutMgr::GetInstance();
    for (std::int32_t k = 0; k < kPositions; ++k) {
        ShortCutIconWin* pkIcon = m_apIcons[static_cast<std::size_t>(k)];
        if (!pkIcon) {
            continue;
        }
        const std::uint32_t uiSlot = SlotOf(k);
        ShowIcon(*pkIcon, pkMgr && uiSlot < kSlotCount ? pkMgr->GetShortCut(uiSlot) : nullptr);
    }
    if (m_bShown) {
        LayoutByte(1) = static_cast<std::uint8_t>(m_uiPage);
    }
    LayOutPositions();
    m_bToggledChanged = false;
}

// Shows what lies before the handle, hides the rest and moves the buttons along. It runs on every
// refresh and on each input pass of a handle drag, so it works from the handle's present place and
// not from the stored count.
void ShortCutWin::LayOutPositions() {
    if (!m_pkHandle) {
        return;
    }
    // The 3 pixels make the slot under a snapped handle count as hidden. For a horizontal slot
    // starting at 72 the icon is at 75 and the handle at 73, so the limit is 70: the slot at 72 is
    // hidden and the one before it is shown.
    const std::int32_t iLimit = AxisOf(m_pkHandle) - 3;
    bool bStored = false;
    for (std::int32_t k = 0; k < kPositions; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        ShortCutIconWin* pkIcon = m_apIcons[uk];
        RkWinSpr* pkBack = m_aapSlotBacks[uk][0];
        if (!pkIcon || !pkBack) {
            continue;
        }
        const bool bHidden = AxisOf(pkBack) > iLimit;
        for (RkWinSpr* pkPiece : m_aapSlotBacks[uk]) {
            if (pkPiece) {
                pkPiece->Show(!bHidden);
            }
        }
        pkIcon->m_bHiddenBeyondHandle = bHidden;
        const bool bHasShortCut = pkIcon->GetShortCut() != nullptr;
        if (bHidden) {
            pkIcon->Show(false);
            pkIcon->Enable(false);
            pkIcon->SetMarked(false);
            // The first hidden position is the number of visible slots, so only that one is
            // stored. The handle's range keeps at least the last position hidden, and position 0
            // visible.
            if (!bStored && m_bShown) {
                LayoutByte(0) = static_cast<std::uint8_t>(k);
            }
            bStored = true;
        } else if (bHasShortCut) {
            pkIcon->Show(true);
            pkIcon->Enable(true);
        }
        if (RkWinText* pkCount = pkIcon->GetCountText()) {
            pkCount->Show(!bHidden && pkIcon->m_bItem && *pkCount->GetText());
        }
        for (RkWinSpr* pkLabel : {m_kKeyLabels[uk].Get(), m_kModifierLabels[uk].Get()}) {
            if (pkLabel) {
                const std::int32_t iEnd = AxisOf(pkLabel) + (m_bVertical ? pkLabel->GetHeight() : pkLabel->GetWidth());
                // A label is hidden as soon as its far edge passes the handle, even if its slot
                // still shows, so that it does not stick out over the handle during a drag.
                pkLabel->Show(!bHidden && iEnd <= AxisOf(m_pkHandle));
            }
        }
    }
    for (auto [pkBut, aiOffset] : {std::pair{m_pkTurnBut, &m_aiTurnOffset}, std::pair{m_pkSubBut, &m_aiSubOffset}}) {
        if (pkBut) {
            pkBut->SetPos(m_pkHandle->GetX() + (*aiOffset)[0], m_pkHandle->GetY() + (*aiOffset)[1]);
        }
    }
}

// Drives the resize handle. While it is pressed, the bar is laid out anew as the mouse moves; on
// release it snaps to a whole slot. m_bHandleHeld carries the drag from one call to the next and
// also keeps PickUp from starting.
void ShortCutWin::ProcessInput(bool& bTook) {
    RkWinFrame::ProcessInput(bTook);
    if (!m_pkHandle || !IsShown()) {
        return;
    }
    const bool bButtonDown = ms_kLButtonDown.IsSet();
    if (m_pkHandle->IsPressed() && bButtonDown) {
        m_bHandleHeld = true;
        std::int32_t sx = 0, sy = 0;
        GetScreenPos(sx, sy);
        if (m_bVertical) {
            // Mouse coordinates are the screen's and the handle's are the bar's; half its size is
            // taken off so that it stays centred under the mouse. Mouse 400, bar at 100 and handle
            // width 20 give 290.
            m_pkHandle->SetPos(m_pkHandle->GetX(), ms_iMouseY - sy - m_pkHandle->GetHeight() / 2);
        } else {
            m_pkHandle->SetPos(ms_iMouseX - sx - m_pkHandle->GetWidth() / 2, m_pkHandle->GetY());
        }
        // The handle stays between icon 1 and icon 17.
        ShortCutIconWin* pkFirst = GetIcon(1);
        ShortCutIconWin* pkLast = GetIcon(kPositions - 1);
        if (pkFirst && pkLast) {
            const std::int32_t iOffset = m_bVertical ? 3 : 2;
            const std::int32_t iMin = AxisOf(pkFirst) - iOffset;
            const std::int32_t iMax = AxisOf(pkLast) - iOffset;
            const std::int32_t iAt = std::clamp(AxisOf(m_pkHandle), iMin, iMax);
            m_pkHandle->SetPos(m_bVertical ? m_pkHandle->GetX() : iAt, m_bVertical ? iAt : m_pkHandle->GetY());
        }
        LayOutPositions();
        return;
    }
    if (m_bHandleHeld && !bButtonDown) {
        // Released: the handle snaps onto the first hidden position.
        m_bHandleHeld = false;
        // The first pass stores the count for the place of release, PlaceHandle moves the handle
        // to that count's icon, and the second pass brings buttons and labels to the final place.
        // With horizontal slots at 0, 36 and 72 and the handle let go at 60, the limit is 57, the
        // count 2, and the handle snaps to 73.
        LayOutPositions();
        PlaceHandle();
        LayOutPositions();
    }
}

void ShortCutWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
}

void ShortCutWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    const auto iPosition = static_cast<std::int32_t>(data);
    switch (iId) {
    case CMD_PREV_PAGE:
        ChangePage(false);
        return;
    case CMD_NEXT_PAGE:
        ChangePage(true);
        return;
    case CMD_PICK_UP:
        PickUp(iPosition);
        return;
    case CMD_USE:
    case CMD_USE_ITEM:
    case CMD_USE_INV_POS:
    case CMD_BASIC_ACTION:
    case CMD_EMOTE:
    case CMD_PREMIUM_ACTION:
        // Every kind of slot is used by the game framework, which knows the windows each
        // kind needs.
        if (iPosition >= 0 && iPosition < kPositions && SlotOf(iPosition) < kSlotCount) {
            QueueFrameMessage(kUseSlotMessage, static_cast<std::intptr_t>(SlotOf(iPosition)), 1);
        }
        return;
    case CMD_TURN:
        if (IsMainBar()) {
            // The message number says which way the bar lies now, one higher for vertical. Extra
            // bars have their own pair and send their index along, as there can be several.
            QueueFrameMessage(kTurnMainMessage + (m_bVertical ? 1 : 0), 0, 0);
        } else {
            QueueFrameMessage(kTurnExtraMessage + (m_bVertical ? 1 : 0), m_iIndex, 0);
        }
        return;
    case CMD_SUB_BAR:
        QueueFrameMessage(kSubBarMessage, m_iIndex, 0);
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// Starts a drag: copies what the shortcut stands for into m_kContents, makes this window's record
// the current drag and empties the slot at once. Does nothing for an empty icon or while the
// handle is held. DropOnSlot later builds a new shortcut from the copy.
void ShortCutWin::PickUp(std::int32_t iPosition) {
    ShortCutIconWin* pkIcon = GetIcon(iPosition);
    ShortCutMgr* pkMgr = ShortCutMgr::GetInstance();
    if (m_bHandleHeld || !pkIcon || !pkMgr || !pkIcon->GetShortCut()) {
        return;
    }
    ShortCut* pkShortCut = pkIcon->GetShortCut();
    const std::uint32_t uiSlot = SlotOf(iPosition);
    m_kContents = DropContents();
    m_kContents.m_iLocation = kSourceBar;
    // Remembered as the origin, so that DropOnSlot can put the target's old shortcut there.
    m_kContents.m_iSlot = static_cast<std::int32_t>(uiSlot);
    ItemContainer& kItems = ItemContainer::Instance();
    switch (pkShortCut->GetKind()) {
    case ShortCut::KIND_SKILL:
        m_kContents.m_iKind = DropContents::KIND_SKILL;
        m_kContents.m_usSkillId = static_cast<ShortCutSkill*>(pkShortCut)->GetSkillId();
        break;
    case ShortCut::KIND_ACTION: {
        const auto* pkAction = static_cast<ShortCutAction*>(pkShortCut);
        m_kContents.m_iKind = DropContents::KIND_ACTION;
        m_kContents.m_iActionId = static_cast<std::int32_t>(pkAction->GetActionId());
        m_kContents.m_iIconIndex = static_cast<std::int32_t>(pkAction->GetIconIndex());
        break;
    }
    case ShortCut::KIND_ITEM: {
        m_kContents.m_iKind = DropContents::KIND_ITEM_BY_ID;
        m_kContents.m_usItemId = static_cast<ShortCutItem*>(pkShortCut)->GetItemId();
        m_kContents.m_pkItem = static_cast<ShortCutItem*>(pkShortCut)->GetItem();
        break;
    }
    case ShortCut::KIND_INV_POS: {
        const std::uint32_t uiPos = static_cast<ShortCutInvPosItem*>(pkShortCut)->GetPosition();
        Item* pkItem = uiPos < kBagSlots ? kItems.GetBagItem(uiPos) : nullptr;
        m_kContents.m_iKind = DropContents::KIND_ITEM_BY_ID;
        m_kContents.m_pkItem = pkItem;
        m_kContents.m_usItemId = pkItem ? pkItem->GetItemId() : 0xFFFF;
        // The position goes along only while the bag still holds an item of this class there;
        // DropOnSlot looks at the bag again, as it may change during the drag.
        if (pkItem && pkItem->GetItemClass() == kAmountItemClass) {
            m_kContents.m_iInvPosition = static_cast<std::int32_t>(uiPos);
            m_kContents.m_iLock = 0;
        }
        break;
    }
    default:
        return;
    }
    RkWinMgr::ms_pkDrag = &m_kDrag;
    // From here on pkShortCut is not used any more: the icon and the manager both let go of it,
    // and that may have been what kept it alive.
    pkIcon->SetShortCut(nullptr);
    pkMgr->SetShortCut(nullptr, uiSlot, true);
    Refresh();
    platform::Log(platform::LogLevel::Debug, "OnCmdShortCutLClick : POS = %d\n", iPosition);
    pkIcon->SetSkill(-1);
}

// Turns the drag contents into a new shortcut and puts it in uiSlot. True means the slot was
// written; false leaves the slots as they were. Every refusal comes before the matching new, so an
// object once created is taken over by spNew.
bool ShortCutWin::DropOnSlot(RkWinDrop& kDrag, std::uint32_t uiSlot) {
    DropContents* pkContents = kDrag.m_pkContents;
    ShortCutMgr* pkMgr = ShortCutMgr::GetInstance();
    if (!pkContents || !pkMgr || uiSlot >= kSlotCount) {
        return false;
    }
    const std::int32_t iSource = pkContents->m_iLocation;
    switch (iSource) {
    case kSourceBag:
    case kSourceEquipment:
    case kSourceSkillBook:
    case kSourceBar:
    case kSourceActionWin:
    case kSourcePremiumActionWin:
        break;
    default:
        return false;
    }
    const bool bFromBar = iSource == kSourceBar;
    NiPointer<ShortCut> spNew;
    switch (pkContents->m_iKind) {
    case DropContents::KIND_ITEM: {
        Item* pkItem = pkContents->m_pkItem;
        if (pkContents->m_iLock != 0 || iSource == kSourceSkillBook || iSource == kSourceActionWin) {
            return false;
        }
        if (iSource == kSourcePremiumActionWin) {
            auto* pkAction = new ShortCutAction;
            pkAction->SetActionId(static_cast<std::uint32_t>(pkContents->m_iActionId));
            pkAction->SetKindWord(0);
            pkAction->SetIconIndex(static_cast<std::uint32_t>(pkContents->m_iSlot));
            spNew = pkAction;
            break;
        }
        if (!pkItem) {
            return false;
        }
        if (iSource == kSourceBag && pkItem->GetItemClass() == kChargedActionItemClass &&
            pkItem->GetInfo().GetItemType() == kUsableItemType) {
            // The action comes once the item is used (PlaceChargedAction).
            if (ItemUseTask* pkTask = ItemUseTask::GetInstance()) {
                pkTask->SetItemSlot(pkContents->m_iSlot);
                pkTask->SetParentTarget(this);
            }
            // Only the target slot is remembered. The return value is false because nothing has
            // been placed yet; PlaceChargedAction fills the slot later, unless OnMessage has
            // cancelled the drop by then. A second such drop replaces the remembered slot.
            m_bChargedDrop = true;
            m_bChargedPending = false;
            m_uiChargedSlot = uiSlot;
            return false;
        }
        if (iSource == kSourceBag && pkItem->GetItemClass() == kAmountItemClass) {
            auto* pkPos = new ShortCutInvPosItem;
            pkPos->SetPosition(static_cast<std::uint32_t>(pkContents->m_iSlot));
            spNew = pkPos;
        } else {
            auto* pkItemShortCut = new ShortCutItem;
            pkItemShortCut->SetItem(pkItem);
            spNew = pkItemShortCut;
        }
        break;
    }
    case DropContents::KIND_SKILL: {
        auto* pkSkill = new ShortCutSkill;
        pkSkill->SetSkillId(pkContents->m_usSkillId);
        spNew = pkSkill;
        break;
    }
    case DropContents::KIND_ACTION: {
        if (iSource != kSourceActionWin && !bFromBar) {
            return false;
        }
        auto* pkAction = new ShortCutAction;
        pkAction->SetActionId(static_cast<std::uint32_t>(pkContents->m_iActionId));
        pkAction->SetKindWord(static_cast<std::uint32_t>(pkContents->m_iSlot));
        pkAction->SetIconIndex(static_cast<std::uint32_t>(pkContents->m_iIconIndex));
        spNew = pkAction;
        break;
    }
    case DropContents::KIND_ITEM_BY_ID: {
        if (!bFromBar || pkContents->m_iLock != 0) {
            return false;
        }
        Item* pkItem = pkContents->m_pkItem;
        if (pkItem && pkItem->GetItemClass() == kAmountItemClass) {
            // A negative position turns into a very large number here and fails the range test, so
            // it is refused like an empty bag slot.
            const auto uiPos = static_cast<std::uint32_t>(pkContents->m_iInvPosition);
            const Item* pkThere = uiPos < kBagSlots ? ItemContainer::Instance().GetBagItem(uiPos) : nullptr;
            if (!pkThere || pkThere->GetItemClass() != kAmountItemClass) {
                return false;
            }
            auto* pkPos = new ShortCutInvPosItem;
            pkPos->SetPosition(uiPos);
            spNew = pkPos;
        } else {
            auto* pkItemShortCut = new ShortCutItem;
            if (pkItem) {
                pkItemShortCut->SetItem(pkItem);
            } else {
                // With no item object at hand, the id alone makes the shortcut, as two bytes with
                // the low one first: 0x1234 is passed as 34 12.
                std::uint8_t aucId[2] = {static_cast<std::uint8_t>(pkContents->m_usItemId & 0xFF),
                                         static_cast<std::uint8_t>(pkContents->m_usItemId >> 8)};
                pkItemShortCut->SetData(aucId);
            }
            spNew = pkItemShortCut;
        }
        break;
    }
    default:
        return false;
    }
    // A shortcut picked up from a bar trades places with what the target slot held.
    if (bFromBar) {
        // The old shortcut goes to the source slot before the target is overwritten, because pkOld
        // is a bare pointer and the target slot may hold the last reference. Dragging slot 3 onto
        // slot 7 moves 7's shortcut to 3. Dropped back on its own slot, which PickUp emptied, it
        // finds nothing to trade.
        if (ShortCut* pkOld = pkMgr->GetShortCut(uiSlot)) {
            pkMgr->SetShortCut(pkOld, static_cast<std::uint32_t>(pkContents->m_iSlot), true);
        }
    }
    pkMgr->SetShortCut(spNew, uiSlot, true);
    GetQuestUiTriggers().Fire(QuestUiTriggers::kShortcutKind);
    QueueFrameMessage(kRefreshMessage, 0, 0);
    return true;
}

// Lists the skill once, but marks the icons on every call, so calling again after a page change
// marks the icons now showing it.
void ShortCutWin::SetSkillToggled(std::uint16_t usSkillId) {
    if (!IsSkillToggled(usSkillId)) {
        m_kToggled.push_back(usSkillId);
        m_bToggledChanged = true;
    }
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        // ShowIcon hands ids to the icons as signed 16-bit numbers, so the id is cast the same way
        // here; 40000 is compared as -25536 on both sides.
        if (pkIcon && pkIcon->GetSkillId() == static_cast<std::int16_t>(usSkillId)) {
            pkIcon->SetMarked(true);
        }
    }
}

void ShortCutWin::ClearSkillToggled(std::uint16_t usSkillId) {
    std::erase(m_kToggled, usSkillId);
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        if (pkIcon && pkIcon->GetSkillId() == static_cast<std::int16_t>(usSkillId)) {
            pkIcon->SetMarked(false);
        }
    }
}

bool ShortCutWin::IsSkillToggled(std::uint16_t usSkillId) const {
    return std::find(m_kToggled.begin(), m_kToggled.end(), usSkillId) != m_kToggled.end();
}

void ShortCutWin::NotifySkillCoolTime(std::uint16_t usSkillId) {
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        // Icons whose cool time is not running are left out, so this does not start one.
        if (pkIcon && pkIcon->GetSkillId() == static_cast<std::int16_t>(usSkillId) && pkIcon->IsCoolTimeRunning()) {
            pkIcon->CountDownCoolTime(static_cast<std::int16_t>(usSkillId));
        }
    }
}

// Locks the icons that show an inventory position at this moment; ShowIcon then leaves their bag
// positions alone until UnlockInvPosIcons.
void ShortCutWin::LockInvPosIcons() {
    m_bInvPosLocked = true;
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        if (pkIcon && pkIcon->GetShortCut() && pkIcon->GetShortCut()->GetKind() == ShortCut::KIND_INV_POS) {
            pkIcon->m_bLocked = true;
        }
    }
}

void ShortCutWin::UnlockInvPosIcons() {
    m_bInvPosLocked = false;
    // The lock sits on the icon, not on the shortcut, and the icon may show another kind by now,
    // so it is lifted from all of them whatever they hold.
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->m_bLocked = false;
        }
    }
}

void ShortCutWin::StartStoneCoolTime(std::int32_t iStone) {
    // 0 selects the HP stone and any other value the SP stone. Only icons on the page now shown
    // are reached.
    const std::uint32_t uiIcon = iStone == 0 ? kHpStoneIcon : kSpStoneIcon;
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        // The cast gives null for an empty icon as well as for other kinds of shortcut, so one
        // test covers both.
        const auto* pkAction = pkIcon ? dynamic_cast<const ShortCutAction*>(pkIcon->GetShortCut()) : nullptr;
        if (!pkAction || pkAction->GetIconIndex() != uiIcon) {
            continue;
        }
        const ActionViewInfo kRow = GetActionViewInfo(static_cast<std::uint16_t>(pkAction->GetActionId()));
        if (kRow && kRow.GetType() == 0) {
            pkIcon->SetCoolTime(g_fAppTime, kStoneCoolSeconds, 0.0f);
        }
    }
}

void ShortCutWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The item-use box's answer about a remembered charged-action drop.
    if (uiId == kDialogAnswerMessage && pvData && m_bChargedDrop) {
        // Answer 1 forgets the drop, after which PlaceChargedAction does nothing. Any other answer
        // keeps the drop and marks it as pending. Answers that arrive with no drop remembered go
        // on to the frame.
        if (*static_cast<const std::int32_t*>(pvData) == 1) {
            m_bChargedDrop = false;
            m_bChargedPending = false;
        } else {
            m_bChargedPending = true;
        }
        return;
    }
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
}

// Finishes a drop that DropOnSlot put off. Does nothing unless a drop is remembered, so a charged
// item used without being dragged here leaves the bars alone. The flags are cleared at the end,
// which makes one drop place one action.
void ShortCutWin::PlaceChargedAction(std::uint32_t uiIconIndex, const Item* pkItem) {
    ShortCutMgr* pkMgr = ShortCutMgr::GetInstance();
    if (!m_bChargedDrop || !pkMgr || !pkItem || m_uiChargedSlot >= kSlotCount) {
        return;
    }
    NiPointer<ShortCutAction> spAction = new ShortCutAction;
    if (const ActionViewInfo kRow = FindActionViewByName(pkItem->GetInfo().GetIndexName())) {
        spAction->SetActionId(kRow.GetId());
    }
    spAction->SetKindWord(0);
    spAction->SetIconIndex(uiIconIndex);
    pkMgr->SetShortCut(spAction, m_uiChargedSlot, true);
    QueueFrameMessage(kRefreshMessage, 0, 0);
    // The sound service is a callable that may be unset, so it is tested before the call.
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(kShortCutSound, 0);
    }
    m_bChargedDrop = false;
    m_bChargedPending = false;
}

// Turning the dimming on touches only actions the house does not allow; turning it off restores
// the colour of every action icon on the page. LayOutPositions enables visible icons that hold a
// shortcut, so the disabled state does not outlast the next Refresh.
void ShortCutWin::DimActionsForMiniHouse(bool bOn, std::int32_t iHouseKey) {
    for (ShortCutIconWin* pkIcon : m_apIcons) {
        const auto* pkAction = pkIcon ? dynamic_cast<const ShortCutAction*>(pkIcon->GetShortCut()) : nullptr;
        if (!pkAction) {
            continue;
        }
        const bool bAllowed = MiniHouseAllowsAction(iHouseKey, static_cast<std::uint8_t>(pkAction->GetActionId()));
        if (bOn && !bAllowed) {
            SetMaterialColor(pkIcon, kMiniHouseDim, kMiniHouseDim, kMiniHouseDim);
            pkIcon->Enable(false);
        } else if (!bOn) {
            SetMaterialColor(pkIcon, 1.0f, 1.0f, 1.0f);
            pkIcon->Enable(true);
        }
    }
}
