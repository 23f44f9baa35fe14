/*
 * Shows one page of cards, either from the player's album or from all cards of a grade, and turns
 * clicks on it into requests. SetMode comes first, since it sets the page range and decides
 * whether empty slots offer an add button; the owner then fills the slots one by one. Page clicks
 * are passed up to the parent CollectWin, while a card click shows the card and its title here.
 * Adding and replacing both lead to the card choice window, and removing sends a request directly.
 * A page made for viewing lacks the reward, the add buttons and the menu, so their pointers stay
 * null.
 */
#include "windows/quest/CollectCardListWin.h"

#include "app/IDirectMessenger.h"
#include "data/CharacterTitleTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectCardChoiceWin.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectPageWin.h"
#include "windows/quest/CollectRwChoiceWin.h"
#include "windows/quest/CollectRwItemWin.h"
#include "windows/quest/CollectTables.h"
#include "windows/quest/CollectWin.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kListCaptionText = 0xFC3B2029;
constexpr std::uint32_t kListRewardCaption = 0xAFC80C0E;
constexpr std::uint32_t kListAddTip = 0xF9331D62;
constexpr std::uint32_t kListReplaceText = 0x94ACCDC3;
constexpr std::uint32_t kListRemoveText = 0xA0C6C4D8;
constexpr std::uint32_t kListLockedTip = 0x1FAC8854;
constexpr std::uint32_t kListDueTip = 0x80AA90B8;
constexpr std::uint32_t kListRewardDesc = 0xCA4E0B0B;
constexpr std::uint32_t kListTitleOwned = 0x6C8A69A3;
constexpr std::uint32_t kListTitleLocked = 0x58935FB7;
constexpr std::uint32_t kListNoTitle = 0xD6502307;
// Divides the text width before wrapping to leave a margin: a text 210 wide wraps at about 200.
constexpr float kListWrapShare = 1.05f;
constexpr std::uint32_t kListMenuTexture = 1;

// The album menu: its two entries reach the page, not a framework.
class CollectAlbumMenuWin final : public PopupMenuWin {
public:
    void OnCommand(std::int32_t iId, std::intptr_t data) override {
        (void)data;
        if (m_pkPage) {
            // The entry's command id is passed on as the message id, which is what
            // CollectCardListWin::OnMessage compares with kMenuReplace and kMenuRemove.
            m_pkPage->OnMessage(static_cast<std::uint32_t>(iId), nullptr, nullptr);
        }
    }
    // A plain back pointer, set by the page right after it creates the menu; clicks are ignored
    // while it is null.
    CollectCardListWin* m_pkPage = nullptr;
};

void ShowText(RkWinText* pkText, bool bShow) {
    if (pkText) {
        pkText->Show(bShow);
    }
}

} // namespace

CollectCardListWin* CollectCardListWin::New(NiNode* pkLayout, RkWin* pkParent, bool bView) {
    return NewRegisteredWindow<CollectCardListWin>(
        [&](CollectCardListWin& kWin) { return kWin.Create(pkLayout, pkParent, bView); });
}

// Builds the page from the layout. The cards, the pager and the title text exist in both forms;
// bView leaves out what changes the album or claims a reward. A missing card back, slot, pager or
// add button makes creation fail, while missing panels and texts are tolerated.
bool CollectCardListWin::Create(NiNode* pkLayout, RkWin* pkParent, bool bView) {
    std::int32_t px = 0, py = 0, fx = 0, fy = 0;
    RkSprDataPtr spData = pkLayout ? CreateSprDataFromLayout(pkLayout, "Panel04", px, py) : nullptr;
    // The page sits relative to the frame: with Panel04 at 150 and the frame at 100 it goes to 50.
    // Its children are then measured from Panel04 itself, hence px and py in the origin below.
    if (!spData || !CollectNodePos(pkLayout, "Frame", fx, fy) ||
        !RkWinSpr::Create(px - fx, py - fy, spData, pkParent, "CollectCardListWin", 0)) {
        return false;
    }
    const CollectOrigin kAt{pkLayout, px, py};
    CollectSprite(kAt, "Panel05", this);
    CollectSprite(kAt, "Panel06", this);
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "Card%02u", i + 1);
        RkWinSpr* pkBack = CollectSprite(kAt, acNode, this);
        if (!pkBack) {
            return false;
        }
        // Unlike in the card choice, left and right clicks differ here: left shows the card, right
        // opens the album menu. Both carry the slot index.
        m_apkSlots[i] = CardSlotWin::New(pkBack->GetX(), pkBack->GetY(), this, i, CMD_SLOT, CMD_SLOT_MENU);
        if (!m_apkSlots[i]) {
            return false;
        }
        m_apkSlots[i]->SetCommandData(static_cast<std::intptr_t>(i));
        m_apkSlots[i]->SetRightCommandData(static_cast<std::intptr_t>(i));
        // Stays disabled and hidden until SetSlot brings a card.
        m_apkSlots[i]->Enable(false);
        m_apkSlots[i]->Show(false);
    }
    m_pkPages = CollectPageWin::NewFromLayout(pkLayout, px, py, this);
    if (!m_pkPages) {
        return false;
    }
    m_pkGradePanel = CollectSprite(kAt, "Panel08", this);
    if (m_pkGradePanel) {
        m_pkGradePanel->Show(false);
    }
    // Entries 0 and 1 are fixed captions, 2 is the reward description and 3 the title of the
    // clicked card. A page for viewing has just 1 and 3, so code that walks the array must accept
    // null.
    m_apkInfo[1] = CollectNodeText(kAt, "Text05", this, 0, 5, TextData2::GetText(kListCaptionText));
    m_apkInfo[3] = CollectNodeText(kAt, "Text07", this, 0, 4, "");
    if (!bView) {
        m_apkInfo[0] = CollectNodeText(kAt, "Text04", this, 0, 5, TextData2::GetText(kListRewardCaption));
        m_apkInfo[2] = CollectNodeText(kAt, "Text06", this, 0, 4, "");
        m_pkReward =
            CollectRwItemWin::New(kAt, "Reward02Able01", "Reward02Disable01", "Reward02Effect01", this, CMD_REWARD);
        if (m_pkReward) {
            m_pkReward->SetTooltipText("");
            m_pkReward->Show(false);
        }
        for (std::uint32_t i = 0; i < kSlots; ++i) {
            char acNode[16];
            std::snprintf(acNode, sizeof(acNode), "CardBtn%02u", i + 1);
            std::int32_t x = 0, y = 0;
            // The add buttons share one look, but each gets its own sprite data because the click
            // and over frames are added to it.
            RkSprDataPtr spAdd = CreateSprDataFromLayout(pkLayout, "CardBtnNor", x, y);
            // The second lookup replaces x and y: the look comes from CardBtnNor, the place from
            // the numbered node.
            if (!spAdd || !CollectNodePos(pkLayout, acNode, x, y)) {
                return false;
            }
            spAdd->AddFrame(pkLayout, "CardBtnClick");
            spAdd->AddFrame(pkLayout, "CardBtnOver");
            m_apkAdd[i] = RkWinBut::New(x - px, y - py, spAdd, this, CMD_ADD, acNode, 0);
            if (!m_apkAdd[i]) {
                return false;
            }
            m_apkAdd[i]->SetCommandData(static_cast<std::intptr_t>(i));
            m_apkAdd[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkAdd[i]->SetTooltipText(TextData2::GetText(kListAddTip));
            m_apkAdd[i]->Show(false);
        }
        // The menu gets no parent window here, so it reaches this page through m_pkPage.
        auto* pkMenu = NewRegisteredWindow<CollectAlbumMenuWin>([](CollectAlbumMenuWin& kMenu) {
            if (!kMenu.CreateBox(GetInterfaceTexture(kListMenuTexture), PopupMenuWin::kBorder, PopupMenuWin::kBorder,
                                 4, 4, nullptr, nullptr)) {
                return false;
            }
            kMenu.SetBoxSize(2 * kMenu.GetBorderWidth() + 128, 2 * kMenu.GetBorderHeight() + 12);
            return true;
        });
        if (pkMenu) {
            pkMenu->m_pkPage = this;
            pkMenu->AddItem(PopupMenuText::New(TextData2::GetText(kListReplaceText), kMenuReplace, nullptr,
                                               "CollectReplace", 0));
            pkMenu->AddItem(PopupMenuText::New(TextData2::GetText(kListRemoveText), kMenuRemove, nullptr,
                                               "CollectRemove", 0));
            // Runs after both entries are added, so the box can be fitted to them.
            pkMenu->FitToItems(0);
            pkMenu->Show(false);
            // Set only when the menu was created; OpenAlbumMenu does nothing while it is null.
            m_pkMenu = pkMenu;
        }
    }
    // Info texts and reward start hidden; ShowGradeReward brings them up.
    HideInfo();
    return true;
}

// Without a pager this is page 0, so album positions then equal slot numbers.
std::uint32_t CollectCardListWin::GetCurrentPage() const {
    return m_pkPages ? m_pkPages->GetCurrentPage() : 0;
}

// Puts a card into a slot. Card 0 means an empty place: the slot is hidden and, in album mode, the
// add button appears instead.
void CollectCardListWin::SetSlot(std::uint32_t uiSlot, std::uint32_t uiCardId, std::uint32_t uiStars,
                                 std::uint32_t uiSerial, std::int32_t iTime) {
    if (uiSlot >= kSlots) {
        return;
    }
    if (m_apkSlots[uiSlot]) {
        m_apkSlots[uiSlot]->Show(uiCardId != 0);
        m_apkSlots[uiSlot]->SetCard(uiCardId, uiStars, uiSerial, iTime);
    }
    if (m_apkAdd[uiSlot]) {
        // Reads the mode at this moment, so SetMode must run before the slots are filled.
        m_apkAdd[uiSlot]->Show(uiCardId == 0 && m_uiMode == MODE_ALBUM);
    }
}

// Empties one slot and offers the add button there in album mode. Clear also sets the card id to
// 0, so GetCardId no longer gives the old card.
void CollectCardListWin::EmptySlot(std::uint32_t uiSlot) {
    if (uiSlot >= kSlots) {
        return;
    }
    if (m_apkSlots[uiSlot]) {
        m_apkSlots[uiSlot]->Show(false);
        m_apkSlots[uiSlot]->Clear();
    }
    if (m_apkAdd[uiSlot]) {
        m_apkAdd[uiSlot]->Show(m_uiMode == MODE_ALBUM);
    }
}

// Hides the reward and its texts but keeps their contents.
void CollectCardListWin::HideInfo() {
    if (m_pkReward) {
        m_pkReward->Show(false);
    }
    for (RkWinText* pkText : m_apkInfo) {
        ShowText(pkText, false);
    }
}

// Hides the cards and add buttons without clearing them; the next SetSlot or EmptySlot decides
// again what is visible.
void CollectCardListWin::HideAll() {
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        if (m_apkSlots[i]) {
            m_apkSlots[i]->Show(false);
        }
        if (m_apkAdd[i]) {
            m_apkAdd[i]->Show(false);
        }
    }
}

// Switches between album and grade pages and returns to the first page range. Values other than
// MODE_GRADE count as album. Slots are not touched, so the caller has to refill them afterwards.
void CollectCardListWin::SetMode(std::uint32_t uiMode, std::uint32_t uiGrade) {
    m_uiMode = uiMode == MODE_GRADE ? MODE_GRADE : MODE_ALBUM;
    if (m_uiMode == MODE_ALBUM) {
        HideInfo();
        if (m_pkPages) {
            // The last page counts from 0, hence the minus one: 24 positions on pages of 8 would
            // give 2. The album has a fixed size, so empty places have pages too.
            m_pkPages->SetPages(0, CollectWin::kAlbumSize / kSlots - 1, CMD_ALBUM_PAGE, 0);
        }
    } else if (m_pkPages) {
        const std::uint32_t uiCards = CountCollectCardsOfGrade(uiGrade);
        // Subtracting before the division keeps a full page from opening an empty one: on pages of
        // 8, 16 cards give last page 1 and 17 give 2. A grade without cards still has page 0. The
        // grade is the command data and comes back with each page click.
        m_pkPages->SetPages(0, uiCards == 0 ? 0 : (uiCards - 1) / kSlots, CMD_GRADE_PAGE,
                            static_cast<std::intptr_t>(uiGrade));
    }
    if (m_pkGradePanel) {
        m_pkGradePanel->Show(m_uiMode == MODE_GRADE);
    }
}

// Shows the reward for collecting a grade and how far the player is. HideInfo runs first, so
// reward id 0 leaves the whole info area hidden.
void CollectCardListWin::ShowGradeReward(std::uint32_t uiRewardId, std::uint32_t uiRequired,
                                         std::uint32_t uiOwned) {
    HideInfo();
    if (uiRewardId == 0) {
        return;
    }
    if (m_pkReward) {
        m_pkReward->Show(true);
        m_pkReward->SetRewardId(uiRewardId);
        // Reaching the required number is enough: 10 of 10 is due, 9 of 10 locked. The tooltip
        // below makes the same split and is given the owned count before the required one.
        m_pkReward->SetRewardState(uiOwned >= uiRequired ? CollectRwItemWin::DUE : CollectRwItemWin::LOCKED);
        m_pkReward->SetTooltipText(
            FormatChecked(TextData2::GetText(uiOwned < uiRequired ? kListLockedTip : kListDueTip),
                          {FormatArg(static_cast<int>(uiOwned)), FormatArg(static_cast<int>(uiRequired))})
                .c_str());
    }
    for (RkWinText* pkText : m_apkInfo) {
        ShowText(pkText, true);
    }
    // The description needs both a text window, absent on a page for viewing, and a reward row for
    // this id.
    if (RkWinText* pkDesc = m_apkInfo[2]; pkDesc && FindCollectRewardRow(uiRewardId, 0)) {
        const std::string kText = FormatChecked(TextData2::GetText(kListRewardDesc),
                                                {FormatArg(static_cast<int>(uiRequired))});
        pkDesc->SetText(
            CollectWrapText(pkDesc, kText.c_str(),
                            static_cast<std::uint32_t>(static_cast<float>(pkDesc->GetWidth()) / kListWrapShare))
                .c_str());
    }
}

// Shows the clicked card through the framework and then writes its title line. The two parts are
// independent: without an owner or framework the title is still updated, and without a card row or
// title text the card is still shown.
void CollectCardListWin::ShowSlotCard(std::uint32_t uiSlot) {
    CardSlotWin* pkSlot = GetSlot(uiSlot);
    auto* pkOwner = dynamic_cast<CollectWin*>(GetParentWin());
    if (!pkSlot) {
        return;
    }
    if (GameFrameWork* pkGame = pkOwner ? pkOwner->Game() : nullptr) {
        // The last argument is true for a card that is not registered, which a time of 0 stands
        // for.
        pkGame->ShowCollectCard(true, pkSlot->GetCardId(), pkSlot->GetStars(), pkSlot->GetSerial(),
                                pkSlot->GetTime() == 0);
    }
    const DataRow kCard = FindCollectCard(pkSlot->GetCardId());
    RkWinText* pkTitle = m_apkInfo[3];
    if (!kCard || !pkTitle) {
        return;
    }
    // Titles are found by the card's name and not its id, so cards with the same name lead to the
    // same title.
    const DataRow kTitle = FindCollectCardTitle(kCard.Text(CollectCardRow::kNameAt, CollectCardRow::kNameSize));
    if (!kTitle) {
        pkTitle->SetText(TextData2::GetText(kListNoTitle));
        return;
    }
    std::string kText;
    // A registered card names its title; otherwise a general locked text is used, which keeps the
    // title's name back.
    if (pkSlot->GetTime() != 0) {
        const std::string kName(
            CharacterTitleTable::Instance().GetTitleName(kTitle.U8(CollectTitleRow::kTitleAt), 0));
        kText = FormatChecked(TextData2::GetText(kListTitleOwned), {FormatArg(kName)});
    } else {
        kText = TextData2::GetText(kListTitleLocked);
    }
    pkTitle->SetText(
        CollectWrapText(pkTitle, kText.c_str(),
                        static_cast<std::uint32_t>(static_cast<float>(pkTitle->GetWidth()) / kListWrapShare))
            .c_str());
}

// Opens the replace and remove menu at the mouse. Grade pages list cards rather than album places,
// so they have no menu.
void CollectCardListWin::OpenAlbumMenu(std::uint32_t uiSlot) {
    if (m_uiMode == MODE_GRADE || !m_pkMenu) {
        return;
    }
    // The menu's entries send just their command id, so the slot has to be remembered here until
    // OnMessage needs it.
    m_uiMenuSlot = uiSlot;
    m_pkMenu->SetPos(ms_iMouseX, ms_iMouseY);
    m_pkMenu->Enable(true);
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->OpenPopup(nullptr, m_pkMenu);
    }
}

// Prepares the card choice for one album place and opens it. Serves the add buttons as well as the
// menu's replace entry.
void CollectCardListWin::OpenCardChoice(std::uint32_t uiSlot) {
    auto* pkOwner = dynamic_cast<CollectWin*>(GetParentWin());
    CollectCardChoiceWin* pkChoice = pkOwner ? pkOwner->GetCardChoice() : nullptr;
    if (!pkChoice) {
        return;
    }
    // The choice window is reused, so entries from an earlier opening would otherwise be listed
    // twice.
    pkChoice->ClearEntries();
    // Turns slot and page into a position in the whole album: on pages of 8, slot 3 of page 2 is 3
    // + 2 * 8 = 19.
    pkChoice->SetAlbumPosition(uiSlot + GetCurrentPage() * kSlots);
    for (const CollectCardEntry& kEntry : pkOwner->GetCards()) {
        // Cards that are not registered cannot be put into the album and are left out.
        if (kEntry.IsRegistered()) {
            pkChoice->AddEntry(kEntry);
        }
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        // Comes after the entries and position are set, because the window's OnOpen fills its
        // first page from them.
        pkMgr->Open(pkChoice);
        pkMgr->BringToFront(pkChoice);
    }
}

void CollectCardListWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    auto* pkOwner = dynamic_cast<CollectWin*>(GetParentWin());
    switch (iId) {
    case CMD_ALBUM_PAGE:
        // The cards belong to the parent, so a page change is passed up to it. The album needs no
        // further data, while a grade page sends its grade along.
        PostCommand(GetParentWin(), CollectWin::CMD_ALBUM_PAGE, 0);
        return;
    case CMD_GRADE_PAGE:
        PostCommand(GetParentWin(), CollectWin::CMD_GRADE_PAGE, data);
        return;
    case CMD_SLOT:
        ShowSlotCard(static_cast<std::uint32_t>(data));
        return;
    case CMD_REWARD:
        if (pkOwner && m_pkReward && pkOwner->GetRewardChoice()) {
            CollectRwChoiceWin* pkChoice = pkOwner->GetRewardChoice();
            // The flag tells the reward choice whether the reward is due; a locked reward can
            // still be opened and looked at.
            pkChoice->SetReward(m_pkReward->GetRewardId(),
                                m_pkReward->GetRewardState() == CollectRwItemWin::DUE);
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Open(pkChoice);
                pkMgr->BringToFront(pkChoice);
            }
        }
        return;
    case CMD_ADD:
        OpenCardChoice(static_cast<std::uint32_t>(data));
        return;
    case CMD_SLOT_MENU:
        OpenAlbumMenu(static_cast<std::uint32_t>(data));
        return;
    default:
        return;
    }
}

// Receives the menu's choice, which acts on the slot stored by OpenAlbumMenu. Messages with other
// ids go on to the base class.
void CollectCardListWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == kMenuReplace) {
        OpenCardChoice(m_uiMenuSlot);
        return;
    }
    if (uiId == kMenuRemove) {
        // The framework is reached through the parent window; without a CollectWin as parent the
        // removal is dropped.
        auto* pkOwner = dynamic_cast<CollectWin*>(GetParentWin());
        if (GameFrameWork* pkGame = pkOwner ? pkOwner->Game() : nullptr) {
            // Card 0: the position is cleared (sent as 0xFFFF).
            pkGame->SendCollectSlotReq(static_cast<std::uint16_t>(m_uiMenuSlot + GetCurrentPage() * kSlots), 0);
        }
        return;
    }
    RkWinSpr::OnMessage(uiId, pvData, pkFrom);
}
