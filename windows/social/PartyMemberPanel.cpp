/*
 * Builds and drives one party member's panel: CreatePanel makes the windows from a layout,
 * SetMember fills them from a party record, and Update rebuilds the state icons and the face each
 * frame. The record is held by pointer, so Update reads its name and online flags live, while the
 * name text, gauges, level, leader mark and job icon change only when SetMember runs again. The
 * five option bits in m_uiShowFlags decide which states FillStates shows; the menu and the extend
 * buttons both change them through SetOptions. Clicks are answered from the name on display, and
 * calls meant for the whole set of panels go on to PartyWinSet.
 */
#include "windows/social/PartyMemberPanel.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "data/AbStateRows.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "engine/core/NiSourceTexture.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "login/AppearanceOptions.h"
#include "ui/AbstateIcon.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskedWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/HudGauge.h"
#include "windows/character/TargetWin.h"
#include "windows/social/PartyWinSet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kPartyPanelJobTexture = 18;
constexpr std::uint32_t kPartyPanelMenuTexture = 1;
// Entry i labels option bit i, so this order must match kPartyPanelKinds below.
constexpr std::uint32_t kPartyPanelOptionTexts2[PartyMemberPanel::kOptionEntries] = {
    0x3569283D, 0x356C3181, 0x3566338F, 0xDB1D2246, 0xDE13DBE2};
// The view kinds the option bits 0-4 show, in the order the rows are filled.
constexpr std::uint32_t kPartyPanelKinds[PartyMemberPanel::kOptionEntries] = {1, 2, 3, 0, 4};
// Read as one byte; a zero there keeps the state out of the party panel.
constexpr std::size_t kPartyPanelShowInParty = AbStateViewRow::kDisplayGroup + 4;
constexpr std::size_t kPartyPanelStateText = 70;
const NiColorA kPartyPanelGrey{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

// The job icon's column in the icon texture by base class.
std::int32_t PartyPanelJobColumn(std::uint8_t ucBase) {
    // The columns do not follow the class numbers: base 11 is in column 3 and base 16 in column 2.
    // A base class not listed falls back to column 0.
    switch (ucBase) {
    case 6: return 1;
    case 11: return 3;
    case 16: return 2;
    case 21: return 4;
    case 26: return 5;
    default: return 0;
    }
}

CharacterManager* PartyPanelCharacters() { return CharacterManager::GetInstance(); }

// Finds the member's character by name, or gives null when there is no manager or the name is
// empty. The copy takes exactly 20 bytes, so CharName must hold at least that many.
Char* PartyPanelPlayer(const CharName& kName) {
    CharacterManager* pkManager = PartyPanelCharacters();
    if (!pkManager || kName[0] == 0) {
        return nullptr;
    }
    char acKey[20] = {};
    std::memcpy(acKey, kName.data(), sizeof(acKey));
    return pkManager->FindPlayerByName(acKey);
}

// Switches input and visibility together, so a hidden button or icon is also disabled. Null is
// accepted because some pieces are optional in the layout.
void PartyPanelShow(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Enable(bShow);
        pkWin->Show(bShow);
    }
}

} // namespace

// Defined here because releasing m_spOptionMenu needs the full PopupMenuWin type, which the header
// only declares.
PartyMemberPanel::~PartyMemberPanel() = default;

// Null when the owner is not a GameFrameWork; OnMessage checks for that before using the result.
GameFrameWork* PartyMemberPanel::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool PartyMemberPanel::CreatePanel(const char* pcFile, const char* pcFrameNode, const char* pcSecondPanel,
                                   bool bFull, IDirectMessenger* pkOwner) {
    // Set first because GetShownFace and Update use it to tell whether the panel has faces at all.
    m_bFull = bFull;
    HudLayout kLayout;
    if (!kLayout.Build(*this, pcFile, pcFrameNode, "PartyMemberWin", pkOwner)) {
        return false;
    }
    kLayout.Sprite("EventPanel");
    m_pSPGround = kLayout.Sprite("SPground");
    m_pLPGround = kLayout.Sprite("LPground");
    if (bFull) {
        kLayout.Sprite("HPground");
        m_pPortrait = NewHudPortrait(kLayout, "FaceCut_Mask", 0);
        m_pMonPortrait = kLayout.Sprite("FaceCut_Mon");
        m_pOtherMapFace = kLayout.Sprite("FaceCut_OtherMap");
        m_pLogOffFace = kLayout.Sprite("FaceCut_LogOff");
        m_pMiniHouseFace = kLayout.Sprite("FaceCut_MiniHouse");
        for (RkWin* pkFace : {static_cast<RkWin*>(m_pMonPortrait), static_cast<RkWin*>(m_pOtherMapFace),
                              static_cast<RkWin*>(m_pLogOffFace), static_cast<RkWin*>(m_pMiniHouseFace)}) {
            ShowWin(pkFace, false);
        }
    }
    kLayout.Sprite(pcSecondPanel);
    m_pHPStart = kLayout.Bar("Fill_HP_Start", RkWinBar::KEEP_LEFT);
    m_pSPStart = kLayout.Bar("Fill_SP_Start", RkWinBar::KEEP_LEFT);
    m_pHPEnd = kLayout.Bar("Fill_HP_End", RkWinBar::KEEP_LEFT);
    m_pSPEnd = kLayout.Bar("Fill_SP_End", RkWinBar::KEEP_LEFT);
    m_pHPBar = kLayout.Bar("Fill_HP", RkWinBar::KEEP_LEFT);
    m_pSPBar = kLayout.Bar("Fill_SP", RkWinBar::KEEP_LEFT);
    // The HP and SP bars are required in both styles, since SetMember draws through them. The
    // start and end pieces may be missing without failing the panel.
    if (!m_pHPBar || !m_pSPBar) {
        return false;
    }
    m_pLPStart = kLayout.Bar("Fill_LP_Start", RkWinBar::KEEP_LEFT);
    m_pLPEnd = kLayout.Bar("Fill_LP_End", RkWinBar::KEEP_LEFT);
    m_pLPBar = kLayout.Bar("Fill_LP", RkWinBar::KEEP_LEFT);
    // The LP bar is required only in the compact panel; a full layout without one is still
    // accepted.
    if (!bFull && !m_pLPBar) {
        return false;
    }
    // The gauge ends stay hidden until ShowGauge has values to judge them by.
    for (RkWin* pkPiece : {m_pHPStart, m_pSPStart, m_pHPEnd, m_pSPEnd, m_pLPStart, m_pLPEnd}) {
        ShowWin(pkPiece, false);
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (kLayout.NodeRect("CharName", x, y, w, h)) {
        m_pNameText = RkWinAbbreviateText::New(x, y, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                               CreateFontByIndex(0, 0), this, nullptr, 0, 0, true,
                                               GetSharedTooltipWin(), RkWinAbbreviateText::kDefaultWidthReserve);
    }
    m_pLeaderMark = kLayout.Sprite("Chief_Party");
    if (bFull && kLayout.NodeRect("Num_Level", x, y, w, h)) {
        // The level text takes its position from its own node but its size from the leader mark
        // when there is one, so the mark must be created before this.
        const std::int32_t iW = m_pLeaderMark ? m_pLeaderMark->GetWidth() : w;
        const std::int32_t iH = m_pLeaderMark ? m_pLeaderMark->GetHeight() : h;
        m_pLevelText = NewHudText(this, x, y, iW, iH, 0, kHudAlignCentre, kHudWhite, "?");
    }
    if (!CreateStateRows(kLayout)) {
        return false;
    }
    kLayout.Sprite("Panel_job");
    if (kLayout.NodeRect("Char_Job", x, y, w, h)) {
        m_pJobIcon = MobIconWin::New(x, y, this);
        if (m_pJobIcon) {
            m_pJobIcon->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    // The menu and the extend buttons must exist before SetOptions, which writes the check marks
    // into the one and shows or hides the other. With all bits set, both buttons stay hidden.
    CreateOptionMenu();
    SetOptions(kAllBits);
    Enable(true);
    SetMovable(false);
    return true;
}

// Creates the boxes and icons for slots 00 to 14 of both rows. A missing box node or sprite fails
// the whole panel, while an icon that could not be made is tolerated here and in FillStates.
bool PartyMemberPanel::CreateStateRows(HudLayout& kLayout) {
    for (int i = 0; i < kStateSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        for (int row = 0; row < 2; ++row) {
            char acNode[32];
            std::snprintf(acNode, sizeof(acNode), row == 0 ? "CharBuffBox%02d" : "CharDBuffBox%02d", i);
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            // References into the member arrays let the same body fill the buff row and then the
            // debuff row.
            RkWinSpr*& rpBox = row == 0 ? m_apBuffBox[s] : m_apDebuffBox[s];
            AbstateIcon*& rpIcon = row == 0 ? m_apBuffIcon[s] : m_apDebuffIcon[s];
            if (!kLayout.NodeRect(acNode, x, y, w, h) || !(rpBox = kLayout.Sprite(acNode))) {
                return false;
            }
            rpBox->Show(false);
            // The icon sits 2 pixels inside its box on each side, so a 20 pixel box gets a 16
            // pixel icon. The lower limit of 1 matters because the size is unsigned: a box 3 wide
            // would give -1, which would turn into a huge width.
            rpIcon = AbstateIcon::New(x + 2, y + 2, static_cast<std::uint32_t>(std::max(w - 4, 1)),
                                      static_cast<std::uint32_t>(std::max(h - 4, 1)), this, false);
            if (rpIcon) {
                rpIcon->SetTooltipWin(GetSharedTooltipWin());
                rpIcon->Enable(false);
                rpIcon->Show(false);
            }
        }
    }
    // The extend buttons stand at their own layout places (not moved by the frame's).
    UIUtil& kBuilder = kLayout.m_kBuilder;
    kBuilder.SetOrigin(0, 0);
    m_pBuffExtendBut = kBuilder.CreateBut(CMD_BUFF_EXTEND, "BuffExtendNor", "BuffExtendClick", "BuffExtendOver",
                                          nullptr, nullptr);
    m_pDebuffExtendBut = kBuilder.CreateBut(CMD_DEBUFF_EXTEND, "DeBuffExtendNor", "DeBuffExtendClick",
                                            "DeBuffExtendOver", nullptr, nullptr);
    // The frame's origin has to be back before returning, as CreatePanel goes on to place the job
    // panel and icon through the same layout.
    kBuilder.SetOrigin(kLayout.m_iX, kLayout.m_iY);
    for (RkWinBut* pkBut : {m_pBuffExtendBut, m_pDebuffExtendBut}) {
        if (pkBut) {
            pkBut->SetTooltipWin(GetSharedTooltipWin());
            pkBut->SetTooltipText("Open");
            pkBut->Enable(false);
            pkBut->Show(false);
        }
    }
    return true;
}

// If the menu cannot be made, the panel still works without it: SetOptions and Update both test
// m_pOptionMenu.
void PartyMemberPanel::CreateOptionMenu() {
    PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(kPartyPanelMenuTexture), 4, 4, nullptr);
    if (!pkMenu) {
        return;
    }
    // Makes the panel the target of the menu's reports, which OnMessage handles as MSG_CHOSEN.
    pkMenu->SetParentTarget(this);
    for (std::int32_t i = 0; i < kOptionEntries; ++i) {
        const char* pcText = TextData2::GetText(kPartyPanelOptionTexts2[i]);
        if (PopupMenuTextCheck* pkItem =
                PopupMenuTextCheck::New(pcText ? pcText : "", kFirstOptionEntry + i, nullptr, nullptr, 0)) {
            // OnMessage turns the tag back into a bit by subtracting kFirstOptionEntry: tag 1018
            // is bit 3, which stands for view kind 0.
            pkItem->SetTag(kFirstOptionEntry + i);
            pkMenu->AddItem(pkItem);
        }
    }
    pkMenu->FitToItems(0);
    pkMenu->Show(false);
    // The smart pointer keeps the menu alive and the plain pointer is the one used elsewhere;
    // OnDestroy has to clear both together.
    m_spOptionMenu = pkMenu;
    m_pOptionMenu = pkMenu;
}

void PartyMemberPanel::OnDestroy() {
    // The menu leaves the manager after the panel (the manager may be walking its windows).
    if (m_spOptionMenu) {
        // Posted while the reference is still held, so it must come before the pointer is cleared.
        PostEvent(m_spOptionMenu, EVENT_DESTROY, 0, 0);
    }
    m_spOptionMenu = nullptr;
    m_pOptionMenu = nullptr;
    m_pMember = nullptr;
    // The set must drop this panel before it goes, or it would keep a pointer to a destroyed
    // window.
    PartyWinSet::Instance().Forget(this);
    RkWinFrame::OnDestroy();
}

// An index outside 0-14 gives null instead of reading past the array.
AbstateIcon* PartyMemberPanel::GetBuffIcon(int i) const {
    return i >= 0 && i < kStateSlots ? m_apBuffIcon[static_cast<std::size_t>(i)] : nullptr;
}

AbstateIcon* PartyMemberPanel::GetDebuffIcon(int i) const {
    return i >= 0 && i < kStateSlots ? m_apDebuffIcon[static_cast<std::size_t>(i)] : nullptr;
}

// Reads the name text, not the record. A panel without a name text therefore reports "", and
// OnMessage then ignores clicks on it.
const char* PartyMemberPanel::GetMemberName() const {
    return m_pNameText && m_pNameText->GetText() ? m_pNameText->GetText() : "";
}

// ---- the member ---------------------------------------------------------------------------------

void PartyMemberPanel::ShowGauge(RkWinBar* pkBar, RkWinBar* pkStart, RkWinBar* pkEnd, std::int32_t iValue,
                                 std::int32_t iMax) {
    ShowWin(pkBar, true);
    SetGauge(pkBar, static_cast<float>(iMax), static_cast<float>(iValue));
    // The start piece needs a value above zero and the end piece a full gauge: 50 of 100 shows
    // only the start, 100 of 100 shows both. The test for a zero maximum keeps 0 of 0 from
    // counting as full.
    ShowWin(pkStart, iValue > 0);
    ShowWin(pkEnd, iValue == iMax && iMax != 0);
}

void PartyMemberPanel::HideGauge(RkWinBar* pkBar, RkWinBar* pkStart, RkWinBar* pkEnd) {
    ShowWin(pkBar, false);
    ShowWin(pkStart, false);
    ShowWin(pkEnd, false);
}

// Keeps the pointer and draws the record as it is now. After the record's HP, level or name
// changes, this must be called again for the panel to show it.
void PartyMemberPanel::SetMember(const Party::Member* pkMember) {
    m_pMember = pkMember;
    if (!pkMember) {
        // The texts are emptied as well as hidden because GetMemberName reads the name from the
        // text window. Gauges and icons keep their old contents until the next member is set.
        if (m_pLevelText) {
            m_pLevelText->SetText("");
        }
        if (m_pNameText) {
            m_pNameText->SetText("");
        }
        Show(false);
        return;
    }
    if (m_pNameText) {
        // The record's name may fill its field with no terminator. The zeroed buffer supplies one
        // as long as the field is shorter than 24 bytes.
        char acName[24] = {};
        std::memcpy(acName, pkMember->m_kName.data(), pkMember->m_kName.size());
        m_pNameText->SetText(acName);
        m_bNameGrey = pkMember->m_ucOnline == 0;
        m_pNameText->SetColor(m_bNameGrey ? kPartyPanelGrey : kHudWhite);
    }
    ShowGauge(m_pHPBar, m_pHPStart, m_pHPEnd, pkMember->m_iHP, pkMember->m_iMaxHP);
    // Classes 26 and 27 show LP and the others SP. The two gauges share one place in the panel, so
    // the unused one is hidden along with its ground and end pieces.
    const bool bLP = pkMember->m_ucClass >= kFirstLPClass && pkMember->m_ucClass <= kLastLPClass;
    ShowWin(m_pLPGround, bLP);
    ShowWin(m_pSPGround, !bLP);
    if (bLP) {
        HideGauge(m_pSPBar, m_pSPStart, m_pSPEnd);
        ShowGauge(m_pLPBar, m_pLPStart, m_pLPEnd, pkMember->m_iLP, pkMember->m_iMaxLP);
    } else {
        HideGauge(m_pLPBar, m_pLPStart, m_pLPEnd);
        ShowGauge(m_pSPBar, m_pSPStart, m_pSPEnd, pkMember->m_iSP, pkMember->m_iMaxSP);
    }
    if (m_pLevelText) {
        // The temporary string lives until the end of this statement, so its characters are still
        // valid during SetText.
        m_pLevelText->SetText(pkMember->m_ucInfoValid ? std::to_string(pkMember->m_uiLevel).c_str() : "?");
    }
    bool bLeader = false;
    // In an active raid only the raid's master gets the mark, so a party master who does not lead
    // the raid has none. Otherwise the party's master decides, and with neither a raid nor a party
    // nobody is marked.
    if (const RaidInfo* pkRaid = RaidInfo::GetInstance(); pkRaid && pkRaid->IsActive()) {
        bLeader = pkMember->m_kName == pkRaid->GetMaster();
    } else if (const Party* pkParty = Party::GetInstance()) {
        bLeader = pkMember->m_kName == pkParty->GetMasterName();
    }
    ShowWin(m_pLeaderMark, bLeader);
    SetJobIcon(pkMember->m_ucClass);
    Show(true);
}

void PartyMemberPanel::SetJobIcon(std::uint8_t ucClass) {
    if (!m_pJobIcon) {
        return;
    }
    // Icon and tooltip both follow the base class, so classes with the same base look alike here.
    const std::uint8_t ucBase = GetBaseClass(ucClass);
    // The 16 x 16 cell in the third row of the job icon texture.
    const NiSourceTexture* pkTexture = GetInterfaceTexture(kPartyPanelJobTexture);
    // Cells are numbered row by row. A texture 256 wide has 16 per row, so the third row starts at
    // 32 and base class 16 gets cell 34. Without a texture 16 per row is assumed, and the minimum
    // of 1 covers one narrower than a cell.
    const std::int32_t iPerRow =
        pkTexture ? std::max<std::int32_t>(1, static_cast<std::int32_t>(pkTexture->GetWidth()) / 16) : 16;
    m_pJobIcon->SetIconCell(2 * iPerRow + PartyPanelJobColumn(ucBase));
    m_pJobIcon->SetTooltipText(std::string(GetClassNameText(ucBase)).c_str());
}

// The one place where the option bits change, which keeps the flags, the check marks and the
// extend buttons in step. Setting m_uiShowFlags directly would leave the other two stale.
void PartyMemberPanel::SetOptions(std::uint32_t uiFlags) {
    if (m_pOptionMenu) {
        for (std::int32_t i = 0; i < kOptionEntries; ++i) {
            // Each entry is told its state, on or off, so marks from earlier flags are cleared
            // too. Flags 0x11 check entries 1015 and 1019 and uncheck the three between.
            PopupMenuCheckState kMark{kFirstOptionEntry + i, (uiFlags >> i) & 1u ? 1 : 0};
            m_pOptionMenu->OnMessage(PopupMenu::MSG_SET_CHECK, &kMark, this);
            m_pOptionMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMark, this);
        }
    }
    m_uiShowFlags = uiFlags;
    // An extend button offers itself only while its whole row is switched off.
    const bool bDebuffOff = (uiFlags & kDebuffBit) == 0;
    // One buff bit is enough to hide the buff button: 0x01 shows only the debuff button, 0x10 only
    // the buff button.
    const bool bBuffOff = (uiFlags & kBuffBits) == 0;
    PartyPanelShow(m_pDebuffExtendBut, bDebuffOff);
    PartyPanelShow(m_pBuffExtendBut, bBuffOff);
}

// ---- input --------------------------------------------------------------------------------------

void PartyMemberPanel::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_BUFF_EXTEND:
        // Turns on all four buff kinds rather than the choice made before they were switched off:
        // 0x10 becomes 0x1F.
        SetOptions(m_uiShowFlags | kBuffBits);
        PartyPanelShow(m_pBuffExtendBut, false);
        return;
    case CMD_DEBUFF_EXTEND:
        SetOptions(m_uiShowFlags | kDebuffBit);
        PartyPanelShow(m_pDebuffExtendBut, false);
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void PartyMemberPanel::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == PopupMenu::MSG_CHOSEN) {
        const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
        // A null choice becomes -1, which the range test rejects. That test also keeps the shift
        // valid and protects the use of pkChoice inside the block.
        const std::int32_t iBit = pkChoice ? pkChoice->m_iTag - kFirstOptionEntry : -1;
        if (iBit >= 0 && iBit < kOptionEntries) {
            const std::uint32_t uiBit = 1u << iBit;
            // Only the chosen bit changes. Unchecking entry 1019 with flags 0x1F leaves 0x0F,
            // which empties the debuff row and brings up its extend button.
            SetOptions(pkChoice->m_iState ? (m_uiShowFlags | uiBit) : (m_uiShowFlags & ~uiBit));
        }
        return;
    }
    const bool bClick = uiId == MSG_LBUTTON_RELEASED || uiId == MSG_RBUTTON_RELEASED;
    const auto* piPoint = static_cast<const std::int32_t*>(pvData);
    // pvData is a pair of coordinates only for the button messages. Testing bClick first means the
    // point is not read for any other message, and those go to the base class, as do releases
    // outside the panel.
    if (!bClick || !pkFrom || !piPoint || !IsInside(piPoint[0], piPoint[1])) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const char* pcName = GetMemberName();
    if (pcName[0] == 0) {
        return;
    }
    GameFrameWork* pkGame = Game();
    if (uiId == MSG_LBUTTON_RELEASED) {
        CharacterManager* pkManager = PartyPanelCharacters();
        // The member may have no character here; then the left click selects nothing.
        Char* pkChar = pkManager ? pkManager->FindByName(pcName) : nullptr;
        if (pkChar && pkGame) {
            pkGame->SelectActor(pkChar);
        }
    } else if (IsShown() && pkGame) {
        // The name travels as a pointer inside an integer, so the text window's string has to last
        // until the game reads the queued message.
        pkGame->QueueMessage(kNameMenuMessage, reinterpret_cast<std::intptr_t>(pcName), 0);
    }
}

// ---- per frame ----------------------------------------------------------------------------------

void PartyMemberPanel::ClearStates() {
    for (auto* paRow : {&m_apBuffIcon, &m_apDebuffIcon}) {
        for (AbstateIcon* pkIcon : *paRow) {
            if (pkIcon) {
                pkIcon->Show(false);
                pkIcon->Enable(false);
                pkIcon->ClearCount();
            }
        }
    }
    for (auto* paRow : {&m_apBuffBox, &m_apDebuffBox}) {
        for (RkWinSpr* pkBox : *paRow) {
            ShowWin(pkBox, false);
        }
    }
}

// Walks the state list once per enabled option bit, so the icons are grouped by kind in the order
// of kPartyPanelKinds and keep the list's order within a kind.
void PartyMemberPanel::FillStates(const Char& kChar) {
    const auto& kList = kChar.GetAbStateList();
    int aiCounter[2] = {0, 0};
    for (int iBit = 0; iBit < kOptionEntries; ++iBit) {
        if ((m_uiShowFlags & (1u << iBit)) == 0) {
            continue;
        }
        const std::uint32_t uiKind = kPartyPanelKinds[iBit];
        const bool bDebuff = uiKind == 4;
        auto& aIcons = bDebuff ? m_apDebuffIcon : m_apBuffIcon;
        auto& aBoxes = bDebuff ? m_apDebuffBox : m_apBuffBox;
        // A reference, so the four buff kinds continue one another in the same row while the
        // debuffs count their own slots.
        int& iSlot = aiCounter[bDebuff ? 1 : 0];
        // Shows the box and icon of a slot and returns the icon, which may be null if it could not
        // be created.
        auto showSlot = [&](int iAt) {
            const auto s = static_cast<std::size_t>(iAt);
            ShowWin(aBoxes[s], true);
            PartyPanelShow(aIcons[s], true);
            return aIcons[s];
        };
        for (const auto& spState : kList) {
            // A full buff row also stops the buff kinds that follow, since they share the counter;
            // the debuff row is still filled.
            if (iSlot >= kStateSlots) {
                break;
            }
            const AbStateInst& kState = *spState;
            const DataRow kView = GetAbStateView(kState.m_usId);
            // Skips a state that has no view row, is not meant for the party panel or belongs to
            // another kind.
            if (!kView || kView.U8(kPartyPanelShowInParty) == 0 ||
                kView.U32(AbStateViewRow::kDisplayGroup) != uiKind) {
                continue;
            }
            if (AbstateIcon* pkIcon = showSlot(iSlot)) {
                pkIcon->SetAbstate(kState.m_usId);
                pkIcon->SetTooltipText(std::string(kView.Text(kPartyPanelStateText, 256)).c_str());
            }
            ++iSlot;
            // A counted state's count takes the next icon, while the row has one.
            const DataRow kRow = GetAbState(kState.m_usId);
            // A counted state in slot 4 puts its count in slot 5 and the next state starts at 6.
            // In slot 14 there is no room left, so the state shows without its count.
            if (kState.m_iSubLevel > 0 && kRow && kRow.U8(AbStateRow::kCountShown) != 0 && iSlot < kStateSlots) {
                if (AbstateIcon* pkIcon = showSlot(iSlot)) {
                    pkIcon->SetCount(kState.m_iSubLevel);
                }
                ++iSlot;
            }
        }
    }
}

int PartyMemberPanel::GetShownFace() const {
    if (!m_bFull) {
        return -1;
    }
    // The position in this list is the face number, so it must keep the same order as the list in
    // ShowFace.
    const RkWin* apFaces[] = {m_pPortrait, m_pMonPortrait, m_pLogOffFace, m_pOtherMapFace, m_pMiniHouseFace};
    for (int i = 0; i < 5; ++i) {
        if (apFaces[i] && apFaces[i]->IsShown()) {
            return i;
        }
    }
    return -1;
}

// Shows one face and hides the other four; a number outside 0-4 would hide them all.
void PartyMemberPanel::ShowFace(int iFace) {
    RkWin* apFaces[] = {m_pPortrait, m_pMonPortrait, m_pLogOffFace, m_pOtherMapFace, m_pMiniHouseFace};
    for (int i = 0; i < 5; ++i) {
        ShowWin(apFaces[i], i == iFace);
    }
}

// The order of the tests sets the priority. Being offline wins even if a character was found;
// next, invalid info or no character gives the other-map face. Only after these two tests is
// pkChar known to be non-null.
void PartyMemberPanel::UpdateFace(Char* pkChar) {
    if (!m_pMember || !m_pMember->m_ucOnline) {
        ShowFace(2);
        return;
    }
    if (!m_pMember->m_ucInfoValid || !pkChar) {
        ShowFace(3);
        return;
    }
    if (pkChar->IsInMode45()) {
        ShowFace(4);
        return;
    }
    // The same texture call serves both cases; a metamorphosed character's picture goes to the
    // plain monster sprite instead of the masked portrait.
    NiTexture* pkTexture = GetCharPortraitTexture(*pkChar);
    if (pkChar->IsMetamorphosed()) {
        if (m_pMonPortrait) {
            m_pMonPortrait->SetSprTexture(pkTexture);
        }
        ShowFace(1);
        return;
    }
    if (m_pPortrait) {
        m_pPortrait->SetTexture(pkTexture);
    }
    ShowFace(0);
}

void PartyMemberPanel::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // A hidden panel does no work, and a menu request made meanwhile stays pending until the panel
    // is shown again.
    if (!IsShown()) {
        return;
    }
    if (m_bMenuPending) {
        if (m_pOptionMenu && RkWinMgr::GetInstance()) {
            m_pOptionMenu->SetPos(GetX(), GetY());
            RkWinMgr::GetInstance()->OpenPopup(nullptr, m_pOptionMenu);
        }
        // Cleared even when there was no menu or manager to open it, so a request is tried once
        // and not repeated each frame.
        m_bMenuPending = false;
    }
    ClearStates();
    if (!m_pMember) {
        if (m_bFull) {
            ShowFace(2);
        }
        return;
    }
    // Looked up by name each frame instead of being kept, so no pointer is left over when the
    // character goes away. While it is not found, the state rows stay empty.
    Char* pkChar = PartyPanelPlayer(m_pMember->m_kName);
    if (pkChar) {
        FillStates(*pkChar);
    }
    if (m_bFull) {
        UpdateFace(pkChar);
    }
}

void PartyMemberPanel::RefreshParty() {
    PartyWinSet::Instance().Refresh();
}

void PartyMemberPanel::ToggleStyle() {
    PartyWinSet::Instance().Toggle();
}

// Sets no mark on this panel: the name is passed to the set, which opens the options menu for it.
void PartyMemberPanel::MarkMember(const char* pcName) {
    PartyWinSet::Instance().OpenOptionsMenu(pcName);
}
