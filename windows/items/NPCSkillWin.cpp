/*
 * Shows skills for sale as icons in a paged grid and asks the server for one piece at a time.
 * Class line, kind and page choose the entries; the methods that change them end in FillSlots,
 * which hands one entry to each slot. The slot turns its entry into a skill id, a price and a grey
 * state, and the tooltip and Buy use those stored values, so the slots need filling again once the
 * learned skills change. Two tutorial flags step in: one disables the slots, the other holds back
 * changes of line and kind and the page buttons.
 */
#include "windows/items/NPCSkillWin.h"

#include "data/AccountCharData.h"
#include "data/DataRow.h"
#include "data/ItemInfoTab.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "script/Tutorial.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/ShopLayoutRects.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kNpcSkillTexture = 4;
constexpr std::uint32_t kNpcSkillThemeTexture = 19;
constexpr std::uint32_t kNpcSkillPageTexture = 28;
constexpr int kNpcSkillCentre = 5;
// Tint values for SetTintColor, on a larger scale than the 0 to 1 of the NiColorA text colours.
constexpr float kGrey = 175.0f;
constexpr float kActiveGreyAlpha = 160.0f;
constexpr float kPassiveGreyAlpha = 155.0f;

const char* NpcSkillText(std::uint32_t uiId, bool bTable3 = false) {
    const char* pcText = bTable3 ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Without a tutorial object nothing is locked. This flag makes FillSlots disable and dim the
// icons.
bool SkillShopLocked() {
    const Tutorial* pkTutorial = Tutorial::GetInstance();
    return pkTutorial && pkTutorial->m_bSkillShopLocked;
}

// Separate from the lock on the slots: this one stops SelectClassLine, SelectKind and the two page
// buttons.
bool SkillShopTabLocked() {
    const Tutorial* pkTutorial = Tutorial::GetInstance();
    return pkTutorial && pkTutorial->m_bSkillShopTabLocked;
}

// The name is the 32-byte text at offset 2, right behind the 16-bit skill id that SetSkillEntry
// reads at offset 0.
DataRow FindPassiveSkillViewByName(std::string_view kName) {
    return FirstTableRow<PasSkillViewInfoTab>([&](const DataRow& row) { return row.Text(2, 32) == kName; });
}

} // namespace

// ---- the slot --------------------------------------------------------------------------------

NPCSkillInvWin* NPCSkillInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<NPCSkillInvWin>([&](NPCSkillInvWin& kSlot) {
        if (!kSlot.CreateRow(x, y, iSlot, pkParent)) {
            return false;
        }
        // A shop slot is no drag source: the click fires on the release.
        kSlot.SetFireMode(FIRE_ON_RELEASE);
        // Both clicks carry the same slot index, but NPCSkillWin::OnCommand has no case for
        // CMD_SLOT, so only the right click leads to a purchase.
        kSlot.SetCommandId(NPCSkillWin::CMD_SLOT);
        kSlot.SetRightCommandId(NPCSkillWin::CMD_BUY);
        kSlot.SetCommandData(iSlot);
        kSlot.SetRightCommandData(iSlot);
        return true;
    });
}

// Goes from the shop entry to its item and from the item's index name to the view row of a skill,
// in the passive or the active table by kind. The stored values are reset first, so a lookup that
// fails on the way leaves an empty slot and not the skill shown before.
void NPCSkillInvWin::SetSkillEntry(const ShopMenuItem* pkEntry, std::int32_t iKind, bool bLocked) {
    m_pkEntry = nullptr;
    m_usSkill = 0xFFFF;
    m_uiPrice = 0;
    m_bGreyed = false;
    const ItemInfo kInfo = pkEntry && !pkEntry->IsEmpty() ? GetItemInfo(pkEntry->GetItemId()) : ItemInfo();
    const bool bPassive = iKind == NPCSkillWin::KIND_PASSIVE;
    const DataRow kView = !kInfo              ? DataRow()
                          : bPassive          ? FindPassiveSkillViewByName(kInfo.GetIndexName())
                                              : FindActSkillViewInfoByName(kInfo.GetIndexName());
    // Covers a null or empty entry, an unknown item and an item without a matching skill alike.
    // The id 0xFFFF stands for "no skill", and ShowTooltip tests for it.
    if (!kView) {
        SetSkill(0xFFFF, false);
        SetDimmed(this, false);
        return;
    }
    m_pkEntry = pkEntry;
    m_iKind = iKind;
    m_usSkill = kView.U16(0);
    m_uiPrice = NpcShopLists::GetBuyPrice(kInfo);
    SetSkill(m_usSkill, bPassive);
    const bool bLearned = bPassive ? FindPassiveSkill(m_usSkill) != nullptr : HasActiveSkill(m_usSkill);
    // Gathering skills are grey whether learned or not; other skills only once learned. Grey
    // changes the tint alone, while Enable below depends on the lock.
    m_bGreyed = IsGatheringSkill(m_usSkill) || bLearned;
    if (m_bGreyed) {
        SetTintColor(kGrey, kGrey, kGrey, bPassive ? kPassiveGreyAlpha : kActiveGreyAlpha);
    } else {
        // Slots are reused from page to page, so the tint of a former grey skill has to be taken
        // off.
        SetTintColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    Show(true);
    Enable(!bLocked);
    SetDimmed(this, bLocked);
}

void NPCSkillInvWin::FireCommand() {
    SkillIcon::FireCommand();
}

void NPCSkillInvWin::FireRightCommand() {
    SkillIcon::FireRightCommand();
}

// The info window is shared between slots, so it is filled for this skill each time, before it is
// set as the tooltip and shown. An empty slot shows none.
void NPCSkillInvWin::ShowTooltip() {
    SkillInfoWin* pkInfo = SkillInfoWin::GetShared();
    if (!pkInfo || m_usSkill == 0xFFFF) {
        return;
    }
    if (m_iKind == NPCSkillWin::KIND_PASSIVE) {
        pkInfo->ShowPassiveSkillForSale(m_usSkill, m_uiPrice);
    } else {
        pkInfo->ShowActiveSkillForSale(m_usSkill, m_uiPrice);
    }
    SetTooltipWin(pkInfo);
    SetTooltipText(nullptr);
    // The qualified name calls the base version directly; an unqualified call would come back into
    // this method without end.
    RkWin::ShowTooltip();
}

// ---- the window ------------------------------------------------------------------------------

NPCSkillWin::~NPCSkillWin() = default;

NPCSkillWin* NPCSkillWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<NPCSkillWin>(pkOwner);
}

GameFrameWork* NPCSkillWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// Fails without the layout, its rectangles, the frame, a slot or a class-line button. Other
// buttons, highlights and texts may be missing, and the later code tests for those it keeps.
bool NPCSkillWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\NPCSkill.nif", spLayout)) {
        return false;
    }
    ShopLayoutRects kRects;
    if (!ReadShopLayoutRects(spLayout, kSlotCount, kRects)) {
        return false;
    }
    const auto [fx, fy, w, h] = kRects.m_aiFrame;
    const auto [tx, ty, tw, th] = kRects.m_aiTitle;
    const auto [nx, ny, nw, nh] = kRects.m_aiNumber;
    const auto& aiSlotAt = kRects.m_kSlots;
    // The class-line tabs' places (taken before the frame is made from the layout).
    std::array<std::array<std::int32_t, 4>, kClassLines> aiLineAt{};
    for (std::size_t i = 0; i < kClassLines; ++i) {
        char acOff[32];
        // Tab nodes count from 1 with two digits, so index 0 is "JobTabOff01".
        std::snprintf(acOff, sizeof(acOff), "JobTabOff%02zu", i + 1);
        auto& r = aiLineAt[i];
        if (!GetLayoutNodeRect(spLayout, acOff, r[0], r[1], r[2], r[3])) {
            return false;
        }
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "NPCSkillWin", GetInterfaceTexture(kNpcSkillTexture))) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The builder subtracts the frame's corner from layout positions; the texts and slots placed
    // by hand subtract fx and fy themselves.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kNpcSkillThemeTexture));
    kBuilder.CreateSpr("IconSlot", nullptr);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(1);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(NpcSkillText(kTitleText));
        pkTitle->Enable(false);
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        m_apSlots[i] = NPCSkillInvWin::New(aiSlotAt[i][0] - fx + 1, aiSlotAt[i][1] - fy + 1,
                                           static_cast<std::int32_t>(i), this);
        if (!m_apSlots[i]) {
            return false;
        }
        // Puts every slot into its empty state until the first FillSlots.
        m_apSlots[i]->SetSkillEntry(nullptr, KIND_ACTIVE, false);
    }
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // Each kind has its own command, so no command data is needed. Texture 0 means that no texture
    // is passed to CreateBut, and m_bCaption is off for the page buttons, which have a tooltip
    // only.
    const struct {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        const char* m_pcTip;
        std::uint32_t m_uiTexture;
        bool m_bCaption;
    } akButtons[] = {{CMD_ACTIVE, "ActSk", NpcSkillText(kActiveTabText), 0, true},
                     {CMD_PASSIVE, "PasSk", NpcSkillText(kPassiveTabText), 0, true},
                     {CMD_PRODUCTION, "ProSk", NpcSkillText(kProductionTabText), 0, true},
                     {CMD_PREV_PAGE, "PrePage", NpcSkillText(0x6A8A9870, true), kNpcSkillPageTexture, false},
                     {CMD_NEXT_PAGE, "NextPage", NpcSkillText(0x25449D82, true), kNpcSkillPageTexture, false}};
    for (const auto& kButton : akButtons) {
        const std::string kPrefix(kButton.m_pcPrefix);
        RkWinBut* pkButton = kBuilder.CreateBut(kButton.m_iCommand, (kPrefix + "Nor").c_str(),
                                                (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(), nullptr,
                                                kButton.m_uiTexture ? GetInterfaceTexture(kButton.m_uiTexture) : nullptr);
        if (pkButton) {
            pkButton->SetTooltipWin(GetSharedTooltipWin());
            pkButton->SetTooltipText(kButton.m_pcTip);
            if (kButton.m_bCaption) {
                kBuilder.CreateCaption(pkButton, kButton.m_pcTip, kWhite, kNpcSkillCentre);
            }
        }
    }
    kBuilder.CreateSpr("Number", nullptr);
    m_pkPageText = RkWinText::New(nx - fx, ny - fy, static_cast<std::uint32_t>(std::max(nw, 1)),
                                  static_cast<std::uint32_t>(std::max(nh, 1)), GetFontByIndex(0), this, nullptr, 0);
    if (m_pkPageText) {
        m_pkPageText->SetAlign(kNpcSkillCentre);
        m_pkPageText->Enable(false);
    }
    for (std::size_t i = 0; i < kClassLines; ++i) {
        char acOff[32], acOn[32];
        std::snprintf(acOff, sizeof(acOff), "JobTabOff%02zu", i + 1);
        std::snprintf(acOn, sizeof(acOn), "JobTabOn%02zu", i + 1);
        const auto& [bx, by, bw, bh] = aiLineAt[i];
        // The button has only its "off" look. The selected look is a separate sprite, which
        // SelectClassLine shows or hides.
        RkWinBut* pkTab = kBuilder.CreateBut(CMD_CLASS_LINE, acOff, nullptr, nullptr, nullptr, nullptr);
        if (!pkTab) {
            return false;
        }
        pkTab->SetCommandData(static_cast<std::intptr_t>(i));
        // A missing highlight is tolerated and stays null. A present one starts hidden, since no
        // line has been selected yet.
        if ((m_apLineOn[i] = kBuilder.CreateSpr(acOn, nullptr)) != nullptr) {
            m_apLineOn[i]->Show(false);
            m_apLineOn[i]->Enable(false);
        }
        // The caption is moved in by 3 and down by 4, and its size shrinks by the same amounts so
        // that it ends at the tab's edge: a tab 80 wide leaves 77 for the text.
        m_apLineCaptions[i] =
            RkWinText::New(bx - fx + 3, by - fy + 4, static_cast<std::uint32_t>(std::max(bw - 3, 1)),
                           static_cast<std::uint32_t>(std::max(bh - 4, 1)), GetFontByIndex(0), this, nullptr, 0);
        if (m_apLineCaptions[i]) {
            // The tab index picks the class name here and the skill list in FillSlots, so
            // kClassLineClasses has to keep the same order as those lists.
            const std::string kName(GetClassNameText(NpcShopLists::kClassLineClasses[i]));
            m_apLineCaptions[i]->SetText(kName.c_str());
            m_apLineCaptions[i]->SetColor(kWhite);
            m_apLineCaptions[i]->Enable(false);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void NPCSkillWin::SelectClassLineOfJob(std::int32_t iJob) {
    if (iJob < 1 || iJob > 27) {
        return;
    }
    SelectClassLine(std::min((iJob - 1) / 5, static_cast<std::int32_t>(kClassLines) - 1));
}

// A bad index or a locked tab row changes nothing at all, not even the page. Otherwise the kind is
// kept and the new line's list is shown from its first page.
void NPCSkillWin::SelectClassLine(std::int32_t iTab) {
    if (iTab < 0 || iTab >= static_cast<std::int32_t>(kClassLines) || SkillShopTabLocked()) {
        return;
    }
    // All tabs are repainted, so the former one loses its highlight without having to be
    // remembered.
    for (std::size_t i = 0; i < kClassLines; ++i) {
        const bool bThis = static_cast<std::int32_t>(i) == iTab;
        if (m_apLineOn[i]) {
            m_apLineOn[i]->Show(bThis);
        }
        if (m_apLineCaptions[i]) {
            m_apLineCaptions[i]->SetColor(bThis ? NiColorA(1.0f, 1.0f, 0.0f, 1.0f) : NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    m_iLine = iTab;
    m_iPage = 0;
    FillSlots();
}

void NPCSkillWin::Refresh() {
    // The trainer's window follows the player's class line at every opening.
    SelectClassLineOfJob(AccountCharData::Instance().GetClass());
    // SelectClassLine fills the slots only when it accepts the line. This call makes sure that
    // they are also brought up to date when the job is out of range or the tabs are locked; the
    // page then stays where it was.
    FillSlots();
}

// Choosing the current kind again is not skipped: it goes back to the first page and fills the
// slots anew.
void NPCSkillWin::SelectKind(std::int32_t iKind) {
    if (SkillShopTabLocked()) {
        return;
    }
    if (iKind == KIND_PRODUCTION && !HasLearnedGatheringSkill()) {
        // No trade yet: the owner offers the choice of one.
        Send(kNoTradeMessage, nullptr, ROUTE_UP);
    }
    m_iKind = iKind;
    m_iPage = 0;
    FillSlots();
}

// Must pick the same list as FillSlots, or the page count would not match the icons. The
// production list does not depend on the class line.
std::size_t NPCSkillWin::GetEntryCount() const {
    if (m_iKind == KIND_PRODUCTION) {
        return NpcShopLists::GetSkillShopSpecialList().GetCount();
    }
    return NpcShopLists::GetSkillShopList(static_cast<std::size_t>(m_iLine), m_iKind == KIND_ACTIVE).GetCount();
}

std::int32_t NPCSkillWin::GetPageCount() const {
    const std::size_t uiCount = GetEntryCount();
    // Rounds up, so a list of exactly kSlotCount entries is one page and one entry more makes two.
    // An empty list still counts as one page.
    return uiCount == 0 ? 1 : static_cast<std::int32_t>((uiCount - 1) / kSlotCount + 1);
}

void NPCSkillWin::WritePageText() {
    if (m_pkPageText) {
        m_pkPageText->SetTextFormat("%d / %d", m_iPage + 1, GetPageCount());
    }
}

void NPCSkillWin::FillSlots() {
    const ShopEntryList& kList =
        m_iKind == KIND_PRODUCTION
            ? NpcShopLists::GetSkillShopSpecialList()
            : NpcShopLists::GetSkillShopList(static_cast<std::size_t>(m_iLine), m_iKind == KIND_ACTIVE);
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iPage, 0)) * kSlotCount;
    const bool bLocked = SkillShopLocked();
    // Slots know only active and passive skills. Production entries are shown as active ones, so
    // their names are looked up in the active table.
    const std::int32_t iShownKind = m_iKind == KIND_PASSIVE ? KIND_PASSIVE : KIND_ACTIVE;
    for (std::size_t j = 0; j < kSlotCount; ++j) {
        if (m_apSlots[j]) {
            // Every slot is set on each pass, which also removes what the page before had left
            // there.
            m_apSlots[j]->SetSkillEntry(kList.GetEntry(uiFirst + j), iShownKind, bLocked);
        }
    }
    // A hidden window gets its page text from OnOpen instead.
    if (IsShown()) {
        WritePageText();
    }
}

void NPCSkillWin::OnOpen() {
    RkWinFrame::OnOpen();
    WritePageText();
}

// Takes the item from the slot's entry and always asks for a single piece, so there is no quantity
// dialog. An empty slot, an index out of range or an unknown item ends the call without a message.
void NPCSkillWin::Buy(std::size_t uiSlot) {
    NPCSkillInvWin* pkSlot = GetSlot(uiSlot);
    GameFrameWork* pkGame = Game();
    const ShopMenuItem* pkEntry = pkSlot ? pkSlot->GetShopEntry() : nullptr;
    if (!pkGame || !pkEntry || !GetItemInfo(pkEntry->GetItemId())) {
        return;
    }
    // Compares with the price stored when the slot was filled. Money equal to the price is enough.
    if (AccountCharData::Instance().GetMoney() < pkSlot->GetPrice()) {
        pkGame->ShowSystemMessage(NpcSkillText(kNoMoneyText));
        return;
    }
    pkGame->SendNpcShopBuyReq(pkEntry->GetItemId(), 1);
}

void NPCSkillWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_BUY:
        if (data >= 0) {
            Buy(static_cast<std::size_t>(data));
        }
        return;
    case CMD_ACTIVE:
        SelectKind(KIND_ACTIVE);
        return;
    case CMD_PASSIVE:
        SelectKind(KIND_PASSIVE);
        return;
    case CMD_PRODUCTION:
        SelectKind(KIND_PRODUCTION);
        return;
    case CMD_PREV_PAGE:
        // The page buttons change m_iPage directly, so they have to test the tab lock themselves;
        // SelectKind and SelectClassLine do it inside.
        if (!SkillShopTabLocked() && m_iPage > 0) {
            --m_iPage;
            FillSlots();
        }
        return;
    case CMD_NEXT_PAGE:
        // True only if an entry exists behind the current page, so a list that fills its last page
        // exactly does not lead to an empty one.
        if (!SkillShopTabLocked() && static_cast<std::size_t>(m_iPage) * kSlotCount + kSlotCount < GetEntryCount()) {
            ++m_iPage;
            FillSlots();
        }
        return;
    case CMD_CLASS_LINE:
        // The index is passed on unchecked because SelectClassLine tests its range.
        SelectClassLine(static_cast<std::int32_t>(data));
        return;
    case CMD_CLOSE_OTHER:
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->CloseNPCSkillWin();
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("NPCSkill");
        }
        return;
    case CMD_SET_PAGE:
        // Pages count from 0: with three pages, 9 becomes 2 and -1 becomes 0. GetPageCount is at
        // least 1, so the upper bound never falls below the lower one, as std::clamp requires.
        m_iPage = std::clamp(static_cast<std::int32_t>(data), 0, GetPageCount() - 1);
        FillSlots();
        return;
    default:
        return;
    }
}
