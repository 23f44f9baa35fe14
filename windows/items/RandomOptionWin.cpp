/*
 * Re-rolls the random options of one item in two steps, each confirmed in a message box, showing
 * the values before and after side by side. An item dropped from the bag fills the before column;
 * Ok leads through TryChange to the first question, and a yes in OnMessage sends the roll and
 * starts the progress scene. TakeRecord stores the rolled values, and Update shows them once the
 * scene has ended and asks the second question, whose yes sends the apply. m_bFirstStep tells
 * OnMessage which question was answered, while m_bBusy and m_bCloseRefused keep the item in place
 * and the window open in between.
 */
#include "windows/items/RandomOptionWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kOptTexture = 4;        // "Game\MainInterface"
// TextData3.
constexpr std::uint32_t kOptTitle3 = 0x858292DE;
constexpr std::uint32_t kOptText01 = 0xD024FA45;
constexpr std::uint32_t kOptText02 = 0xDEE0F93B;
constexpr std::uint32_t kOptText03 = 0x2D2AF24A;
constexpr std::uint32_t kOptOkCaption3 = 0x0F591F37;
constexpr std::uint32_t kOptNoOptions3 = 0x37482A69;
constexpr std::uint32_t kOptAtLimit3 = 0xE5E9C8F5;
constexpr std::uint32_t kOptNoItem3 = 0xE24C1B1F;
constexpr std::uint32_t kOptNoRollItem3 = 0x23515B58;
constexpr std::uint32_t kOptAskRoll3 = 0x8AE9ADF6;
constexpr std::uint32_t kOptAskApply3 = 0x99D2D6C4;
constexpr std::uint32_t kOptApplied3 = 0xEA36301C;
constexpr std::uint32_t kOptCloseRefused3 = 0x217D8867;
constexpr std::uint32_t kOptLeft3 = 0xD7E3063F;
// TextData.
constexpr std::uint32_t kOptTooSoon = 0x85F7D6D1;
// A roll needs this item in the bag: TryChange counts it, and OnMessage sends its slot with the
// request.
constexpr const char* kOptRollItemName = "RandomOption";
constexpr std::int32_t kOptAskStyle = 8;
constexpr std::int32_t kOptApplyStyle = 2;
constexpr std::uint32_t kOptRollSound = 66;
constexpr std::uint32_t kOptPlayGuideStep = 160;
// NC_ITEM: the roll and the apply.
constexpr std::uint32_t kOptItemDept = 12;
constexpr std::uint32_t kOptRollRequest = 83;
constexpr std::uint32_t kOptApplyRequest = 97;
const NiColorA kOptWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kOptYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kOptGreen(102.0f / 255.0f, 1.0f, 51.0f / 255.0f, 1.0f);
const NiColorA kOptRed(1.0f, 0.0f, 0.0f, 1.0f);

// Each row holds the text file, the name's id, the option index and the number format. A row's
// position is its line in the window, while the option index points into the value arrays, and the
// two differ: the second row shows option 2, the third option 1. The rows cover options 0 to 14
// once each. Format 1 is for values in tenths, 2 for values shown with a minus, 0 for plain whole
// numbers.
const std::array<RandomOptionWin::Row, RandomOptionWin::kRowCount> kOptRows = {{
    {1, 0x535F9BA8, 0, 0},  {1, 0x445FA199, 2, 0},  {1, 0x9CAB8AE1, 1, 0},  {1, 0x495F9DA2, 3, 0},
    {1, 0x575F9C9D, 4, 0},  {3, 0xE2DB033E, 14, 0}, {1, 0xD342414A, 7, 0},  {1, 0x34482B2B, 8, 0},
    {1, 0x3B4B7398, 9, 0},  {1, 0x2D3C7698, 10, 0}, {1, 0x9A03F1DE, 5, 0},  {1, 0xD9E9EA4E, 11, 0},
    {1, 0x2D8F9C72, 6, 1},  {3, 0x0939BE20, 12, 1}, {3, 0x65C9A5E5, 13, 2},
}};

// File 3 means TextData3, any other number TextData; a text that is not found becomes "".
const char* OptText(int iFile, std::uint32_t uiId) {
    const char* pcText = iFile == 3 ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}
const char* OptT3(std::uint32_t uiId) { return OptText(3, uiId); }

std::string OptTextOf(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

} // namespace

const std::array<RandomOptionWin::Row, RandomOptionWin::kRowCount>& RandomOptionWin::Rows() {
    return kOptRows;
}

// Turns a raw value into its text; pbWritten tells the caller whether there is one. A zero is
// written only when the other column has a positive value, so an option that a roll removed reads
// "0", while one absent on both sides keeps its "-".
std::string RandomOptionWin::FormatValue(int iRow, std::int32_t iValue, std::int32_t iOther, bool* pbWritten) {
    if (pbWritten) {
        *pbWritten = false;
    }
    if (iRow < 0 || iRow >= kRowCount || iValue < 0 || (iValue == 0 && iOther <= 0)) {
        return {};
    }
    if (pbWritten) {
        *pbWritten = true;
    }
    char acText[32];
    const int iFormat = kOptRows[static_cast<std::size_t>(iRow)].m_iFormat;
    // Format 1 divides by ten: 25 gives "+ 2.5" and 0 gives "0.0".
    if (iFormat == 1) {
        std::snprintf(acText, sizeof(acText), iValue > 0 ? "+ %.1f" : "%.1f", iValue / 10.0);
    } else if (iFormat == 2 && iValue > 0) {
        // A value of 3 in format 2 reads "- 3". Zero falls through to the plain branch and gets no
        // sign.
        std::snprintf(acText, sizeof(acText), "- %d", iValue);
    } else {
        std::snprintf(acText, sizeof(acText), iValue > 0 ? "+ %d" : "%d", iValue);
    }
    return acText;
}

// Decodes a packed option list into an array indexed by option; options not listed stay 0, and a
// repeated one keeps its last value. An empty or null list gives all zeros.
std::array<std::int32_t, RandomOptionWin::kOptionCount> RandomOptionWin::ReadOptions(const std::uint8_t* pucList,
                                                                                      std::size_t uiSize) {
    std::array<std::int32_t, kOptionCount> aiValues = {};
    if (!pucList || uiSize == 0) {
        return aiValues;
    }
    // The upper seven bits of the first byte are the count, and each entry takes three bytes. The
    // count is capped by what the buffer holds: a first byte of 10 announces 5 entries, but 7
    // bytes of data allow (7 - 1) / 3 = 2.
    const std::size_t uiCount = std::min<std::size_t>(pucList[0] >> 1, (uiSize - 1) / 3);
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucList + 1 + 3 * i;
        if (pucEntry[0] < kOptionCount) {
            // The low byte comes first: 0x2C, 0x01 gives 300. Entries with an index outside the
            // array are skipped by the test above.
            aiValues[pucEntry[0]] = static_cast<std::int32_t>(pucEntry[1] | pucEntry[2] << 8);
        }
    }
    return aiValues;
}

// The drag record points back to this window and to its own contents, both members, so it stays
// valid for as long as the window lives.
RandomOptionWin::RandomOptionWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    m_iLimit = SingleDataTable::GetValue("LimitRandomOption");
}

RandomOptionWin::~RandomOptionWin() {
    // The manager may still hold a pointer to this window's drag record, which would dangle after
    // destruction. A drag that belongs to another window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

RandomOptionWin* RandomOptionWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<RandomOptionWin>([&](RandomOptionWin& kWin) { return kWin.Create(pkOwner); });
}

bool RandomOptionWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    // The layout is loaded here first so that a failure can be reported through the message box
    // hook before Create gives up.
    if (!RkWinFrame::LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\RandomOptionWin.nif load fila", "LoadFail", 0);
        }
        return false;
    }
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "RandomOptionWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kOptTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    kBuilder.CreateTextAtNode("WinTitle", OptT3(kOptTitle3), kOptYellow, 1);
    for (const char* pcPanel : {"Panel01", "Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcPanel, pkTexture);
    }
    kBuilder.CreateTextAtNode("Text01", OptT3(kOptText01), kOptWhite, 0);
    kBuilder.CreateTextAtNode("Text02", OptT3(kOptText02), kOptWhite, 0);
    if (RkWinText* pkText = kBuilder.CreateTextAtNode("Text03", "", kOptWhite, 0)) {
        pkText->FitText(OptT3(kOptText03), 0);
    }
    m_pkLeft = kBuilder.CreateTextAtNode("Text04", "", kOptWhite, 5);
    char acNode[32];
    // Layout nodes count from 01, so table row 0 fills ItemText01, BeforeCount01 and AfterCount01.
    // Reordering kOptRows therefore moves the lines in the window.
    for (int i = 0; i < kRowCount; ++i) {
        const Row& kRow = kOptRows[static_cast<std::size_t>(i)];
        std::snprintf(acNode, sizeof(acNode), "ItemText%02d", i + 1);
        kBuilder.CreateTextAtNode(acNode, OptText(kRow.m_iTextFile, kRow.m_uiName), kOptWhite, 0);
        std::snprintf(acNode, sizeof(acNode), "BeforeCount%02d", i + 1);
        m_apkBefore[static_cast<std::size_t>(i)] = kBuilder.CreateTextAtNode(acNode, "-", kOptWhite, 5);
        std::snprintf(acNode, sizeof(acNode), "AfterCount%02d", i + 1);
        m_apkAfter[static_cast<std::size_t>(i)] = kBuilder.CreateTextAtNode(acNode, "-", kOptWhite, 5);
    }
    // The rect read here also places the progress sprite further down, so x and y must not be
    // reused in between.
    if (GetLayoutNodeRect(spLayout, "ForgeSlot", x, y, w, h)) {
        kBuilder.CreateSpr("ForgeSlot", pkTexture);
        m_pkSlot = ForgeSlotInvWin::New(x - fx + 1, y - fy + 1, 0, this, pkOwner);
    }
    if (m_pkSlot) {
        // The slot reports to this window through two commands: one takes the item back, the other
        // is swallowed in OnCommand without effect.
        m_pkSlot->SetCommandId(CMD_TAKE_BACK);
        m_pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
        m_pkSlot->SetMarked(true);
        m_pkSlot->Clear();
    }
    if (RkWinBut* pkOk = kBuilder.CreateButByPrefix(CMD_OK, "Ok", pkTexture, 3)) {
        kBuilder.CreateCaption(pkOk, OptT3(kOptOkCaption3), kOptWhite, 5);
    }
    // The progress scene plays on a 1 x 1 sprite over the slot.
    m_pkProgressSprite = RkWinSpr::NewSized(x - fx, y - fy, 1, 1, this, "Progress", 0);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    m_upProgress = SpriteEffect::FromEffectScene(kProgressScene);
    // The scene is required: without it Create fails, even though the controls are already built.
    if (!m_upProgress) {
        platform::Log(platform::LogLevel::Warning, "RandomOptionWin: no effect scene %s", kProgressScene);
        return false;
    }
    if (NiNode* pkRoot = m_upProgress->GetRoot()) {
        pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 1000.0f));
    }
    m_upProgress->m_ucKeepOnEnd = 1;
    ClearColumns();
    return true;
}

GameFrameWork* RandomOptionWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void RandomOptionWin::SystemText(const std::string& kText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(kText.c_str());
    }
}

std::string RandomOptionWin::GetBefore(int iRow) const {
    return iRow >= 0 && iRow < kRowCount ? OptTextOf(m_apkBefore[static_cast<std::size_t>(iRow)]) : "";
}

std::string RandomOptionWin::GetAfter(int iRow) const {
    return iRow >= 0 && iRow < kRowCount ? OptTextOf(m_apkAfter[static_cast<std::size_t>(iRow)]) : "";
}

std::string RandomOptionWin::GetLeftText() const {
    return OptTextOf(m_pkLeft);
}

// Returns both columns to zero values, "-" and white. It also drops m_bRollSent, so a caller that
// starts a roll has to set that flag after this call.
void RandomOptionWin::ClearColumns() {
    m_aiBefore.fill(0);
    m_aiAfter.fill(0);
    m_aaeShades = {};
    for (auto* apkColumn : {&m_apkBefore, &m_apkAfter}) {
        for (RkWinText* pkText : *apkColumn) {
            if (pkText) {
                pkText->SetText("-");
                pkText->SetColor(kOptWhite);
            }
        }
    }
    if (m_pkLeft) {
        m_pkLeft->SetText("");
    }
    m_bRollSent = false;
}

// Writes one column (0 before, otherwise after) and colours it against the other column's values
// as they are at that moment. Both arrays must therefore be filled before the after column is
// shown.
void RandomOptionWin::ShowColumn(int iColumn) {
    const auto& aiThis = iColumn == 0 ? m_aiBefore : m_aiAfter;
    const auto& aiOther = iColumn == 0 ? m_aiAfter : m_aiBefore;
    const auto& apkTexts = iColumn == 0 ? m_apkBefore : m_apkAfter;
    for (int i = 0; i < kRowCount; ++i) {
        const auto uiOption = static_cast<std::size_t>(kOptRows[static_cast<std::size_t>(i)].m_iOption);
        const std::int32_t iValue = aiThis[uiOption];
        const std::int32_t iOther = aiOther[uiOption];
        RkWinText* pkText = apkTexts[static_cast<std::size_t>(i)];
        if (!pkText || iValue < 0) {
            continue;
        }
        bool bWritten = false;
        const std::string kText = FormatValue(i, iValue, iOther, &bWritten);
        // When nothing is written, the "-" from ClearColumns stays.
        if (bWritten) {
            pkText->SetText(kText.c_str());
        }
        Shade& eShade = m_aaeShades[iColumn != 0][static_cast<std::size_t>(i)];
        // With 25 before and 40 after, the after value turns green; with 0 after it turns red.
        // Equal values keep the colour they had. m_aaeShades records the choice next to the
        // control's own colour.
        if (iValue > iOther) {
            pkText->SetColor(kOptGreen);
            eShade = SHADE_GREEN;
        } else if (iValue < iOther) {
            pkText->SetColor(kOptRed);
            eShade = SHADE_RED;
        }
    }
    const std::int32_t iLeft = iColumn == 0 ? m_iLeftBefore : m_iLeftAfter;
    if (m_pkLeft && iLeft >= 0) {
        m_pkLeft->SetText(FormatChecked(OptT3(kOptLeft3), {iLeft}).c_str());
    }
}

// Writes only the options the item has, so both callers run ClearColumns first; otherwise values
// of the previous item would remain.
void RandomOptionWin::FillBefore(const Item& kItem) {
    m_iLeftBefore = m_iLimit - kItem.GetRandomOptionChangeCount();
    // With a limit of 10 and 3 changes used, 7 are left. Zero left still fills the column; only an
    // item beyond the limit shows nothing.
    if (m_iLeftBefore < 0) {
        return;
    }
    const ItemOptionBlock kBlock = kItem.GetRandomOptionBlock();
    for (int i = 0; i < kBlock.GetCount(); ++i) {
        if (kBlock.GetKind(i) < kOptionCount) {
            m_aiBefore[kBlock.GetKind(i)] = kBlock.GetValue(i);
        }
    }
    ShowColumn(0);
}

// An empty slot stays disabled even when it is unlocked.
void RandomOptionWin::SetSlotLocked(bool bLocked) {
    if (m_pkSlot) {
        m_pkSlot->SetLocked(bLocked);
        m_pkSlot->Enable(!bLocked && m_pkSlot->HasItem());
    }
}

// Accepts only an item dragged from the bag that has at least one random option and changes left.
// False refuses the drop; the last two cases also tell the player why.
bool RandomOptionWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    if (kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem || kDrop.m_iLocation != ForgeSlotInvWin::kFromBag) {
        return false;
    }
    if (kDrop.m_pkItem->GetRandomOptionBlock().GetCount() < 1) {
        SystemText(OptT3(kOptNoOptions3));
        return false;
    }
    ClearColumns();
    if (kDrop.m_pkItem->GetRandomOptionChangeCount() >= m_iLimit) {
        SystemText(OptT3(kOptAtLimit3));
        return false;
    }
    // The old item is let go before the new one is taken, so a drop onto a filled slot replaces
    // its contents.
    kSlot.Clear();
    kSlot.Take(kDrag);
    FillBefore(*kDrop.m_pkItem);
    return true;
}

void RandomOptionWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (GameFrameWork* pkGame = Game()) {
        // Items come only from the bag, so the inventory opens along with this window.
        pkGame->OpenInventoryWin();
        pkGame->ShowPlayGuideStep(static_cast<std::int32_t>(kOptPlayGuideStep));
    }
}

// Brings every step of the exchange back to its start, whichever question or animation was under
// way. m_fLastRoll is not touched, so the pause between rolls also counts across closing and
// reopening.
void RandomOptionWin::OnClose() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // An open question would still report to this window, so it is closed before the pointer is
    // dropped.
    if (m_pkBox && pkManager && pkManager->IsOpen(m_pkBox)) {
        pkManager->Close(m_pkBox);
    }
    m_pkBox = nullptr;
    m_bFirstStep = true;
    m_bBusy = false;
    m_bCloseRefused = false;
    if (m_upProgress) {
        m_upProgress->Detach(m_pkProgressSprite);
    }
    if (m_pkSlot) {
        m_pkSlot->Clear();
    }
    ClearColumns();
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendNpcMenuClose();
    }
    RkWinFrame::OnClose();
}

void RandomOptionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        TryChange();
        return;
    case CMD_TAKE_BACK:
        TakeBackItem();
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("RandomOptionWin");
        }
        return;
    case CMD_CLOSE:
        CloseIfIdle();
        return;
    case CMD_SLOT_RIGHT:
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

// Checks everything a roll needs and then only asks; the request itself goes out in OnMessage
// after a yes. The checks run from the item to the pause to the roll item, and the first that
// fails gives its message.
void RandomOptionWin::TryChange() {
    // False while the apply question is pending, so Ok cannot start another roll over an undecided
    // result.
    if (!m_bFirstStep) {
        return;
    }
    const ItemInfo kRollItem = GetItemInfoByName(kOptRollItemName);
    if (!kRollItem) {
        return;
    }
    const Item* pkItem = m_pkSlot ? m_pkSlot->GetItem() : nullptr;
    if (!pkItem) {
        SystemText(OptT3(kOptNoItem3));
        return;
    }
    if (pkItem->GetRandomOptionChangeCount() >= m_iLimit) {
        SystemText(OptT3(kOptAtLimit3));
        return;
    }
    // A negative m_fLastRoll means no roll yet and skips the pause. A gap of exactly kRollPause
    // still counts as too soon.
    if (m_fLastRoll >= 0.0f && m_fNow - m_fLastRoll <= kRollPause) {
        SystemText(OptText(1, kOptTooSoon));
        return;
    }
    if (ItemContainer::Instance().CountItemsById(kRollItem.GetId()) <= 0) {
        SystemText(FormatChecked(OptT3(kOptNoRollItem3), {std::string(kRollItem.GetName())}));
        return;
    }
    m_pkBox = ShowMsgBoxModal(kOptAskStyle, "%s", {OptT3(kOptAskRoll3)});
    if (m_pkBox) {
        m_pkBox->SetItem(pkItem->GetItemId());
        // Directs the box's answer to this window, where it arrives as MSG_ANSWER.
        m_pkBox->SetParentTarget(this);
    }
}

// Handles the answers to both questions. The data points to an int, where 0 is yes and anything
// else no; other messages go to the frame.
void RandomOptionWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != MSG_ANSWER || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const int iAnswer = *static_cast<const int*>(pvData);
    m_pkBox = nullptr;
    GameFrameWork* pkGame = Game();
    // A no ends either step the same way: nothing is sent, the slot is unlocked and the window can
    // close again. After a roll this means the new values are not applied.
    if (iAnswer != 0) {
        m_bFirstStep = true;
        m_bBusy = false;
        m_bCloseRefused = false;
        SetSlotLocked(false);
        return;
    }
    // Flips once per yes: the first question turns it on, so closing is refused during the roll,
    // and the apply question turns it off again.
    m_bCloseRefused = !m_bCloseRefused;
    if (!m_bFirstStep) {
        if (pkGame) {
            pkGame->SendZoneMessage(kOptItemDept, kOptApplyRequest, nullptr, 0);
        }
        m_bFirstStep = true;
        m_bBusy = false;
        SetSlotLocked(false);
        return;
    }
    ClearColumns();
    // The item is looked up again at its source, since it may have left the bag while the question
    // was open. In that case nothing is sent and closing is allowed again.
    Item* pkItem = m_pkSlot ? m_pkSlot->SourceItem() : nullptr;
    if (!pkItem) {
        m_bCloseRefused = false;
        return;
    }
    m_pkSlot->SetItem(pkItem, true);
    FillBefore(*pkItem);
    const ItemInfo kRollItem = GetItemInfoByName(kOptRollItemName);
    const int iRollSlot = kRollItem ? ItemContainer::Instance().FindInventorySlotById(kRollItem.GetId()) : -1;
    if (pkGame) {
        // The request body is two bytes: the bag slot of the item, then that of the roll item.
        const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(m_pkSlot->GetSourceSlot()),
                                         static_cast<std::uint8_t>(iRollSlot)};
        pkGame->SendZoneMessage(kOptItemDept, kOptRollRequest, aucBody, sizeof(aucBody));
    }
    if (m_upProgress && m_pkProgressSprite) {
        m_upProgress->Play(m_pkProgressSprite);
    }
    // Set after ClearColumns above, which resets it. Update waits for this flag together with
    // m_bResult.
    m_bRollSent = true;
    SetSlotLocked(true);
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kOptRollSound);
    }
    m_fLastRoll = m_fNow;
    m_bBusy = true;
}

// Only stores the result; Update shows it, so a quick reply does not cut the progress scene short.
// The changes left are worked out from the bag item as it stands when the record arrives.
void RandomOptionWin::TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) {
    m_aiAfter = ReadOptions(pucRecord, uiSize);
    m_bResult = true;
    const Item* pkItem = m_pkSlot ? m_pkSlot->SourceItem() : nullptr;
    m_iLeftAfter = m_iLimit - (pkItem ? pkItem->GetRandomOptionChangeCount() : 0);
}

void RandomOptionWin::Update(float fTime) {
    // fTime is a running clock, not a frame length: TryChange subtracts two of these readings to
    // measure the pause.
    m_fNow = fTime;
    RkWinFrame::Update(fTime);
    // While the scene plays, the result waits. If the scene ends first, the test below makes the
    // window wait for the record instead.
    if (m_upProgress && m_upProgress->IsPlaying()) {
        m_upProgress->Update(fTime);
        return;
    }
    if (!m_bRollSent || !m_bResult || !m_pkSlot || !m_pkSlot->HasItem()) {
        return;
    }
    if (Item* pkItem = m_pkSlot->SourceItem()) {
        m_pkSlot->SetItem(pkItem, true);
    }
    ShowColumn(1);
    // From here the next answer counts as the apply question. This has to be set before the box
    // can reply.
    m_bFirstStep = false;
    m_pkBox = ShowMsgBox(kOptApplyStyle, "%s", {OptT3(kOptAskApply3)});
    if (m_pkBox) {
        m_pkBox->SetParentTarget(this);
    }
    // Both flags are used up here, so the result is shown and the question asked once per roll.
    m_bRollSent = false;
    m_bResult = false;
}

// Names the item whose new options were applied and hands it to the slot again, so the slot works
// from its current state. Without a source item nothing happens.
void RandomOptionWin::OnApplied() {
    Item* pkItem = m_pkSlot ? m_pkSlot->SourceItem() : nullptr;
    if (!pkItem) {
        return;
    }
    SystemText(FormatChecked(OptT3(kOptApplied3), {std::string(pkItem->GetInfo().GetName())}));
    m_pkSlot->SetItem(pkItem, true);
}

void RandomOptionWin::TakeBackItem() {
    // From the accepted roll until the apply question is answered the item cannot be taken out.
    if (m_bBusy || !m_pkSlot || !m_pkSlot->HasItem()) {
        return;
    }
    // The drag uses the member m_kDrag, because the record has to outlast this call while the item
    // hangs on the cursor.
    m_pkSlot->MoveToCursor(m_kDrag);
    ClearColumns();
}

void RandomOptionWin::CloseIfIdle() {
    // Set from a yes to the roll until the apply question is answered; in that time the player
    // gets a message instead.
    if (m_bCloseRefused) {
        SystemText(OptT3(kOptCloseRefused3));
        return;
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}
