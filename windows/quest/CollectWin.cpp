/*
 * Holds the player's card collection and shows it on a main page, an album and one list per grade.
 * ResetData builds the card and reward entries from the tables; login data and later messages then
 * fill in stars, serials, times, album places and received rewards. The Refresh methods copy that
 * state into the child windows, so a change shows only after one of them runs. Counts are worked
 * out from the card entries each time, not stored. A view window uses the same state without
 * choice windows or notices.
 */
#include "windows/quest/CollectWin.h"

#include "app/AppServices.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectCardChoiceWin.h"
#include "windows/quest/CollectCardListWin.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectMainWin.h"
#include "windows/quest/CollectPageWin.h"
#include "windows/quest/CollectPopupWin.h"
#include "windows/quest/CollectRwChoiceWin.h"
#include "windows/quest/CollectTables.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCollectLayoutFile = "Game\\Collect_Main.nif";
constexpr std::uint32_t kCollectOwnTitle = 0x80AC7BC0;
constexpr std::uint32_t kCollectViewTitle = 0x879E788A;
constexpr int kCollectTitleFont = 7;
// Prefixes of the layout nodes. The index of a name is the tab number sent with CMD_TAB, so the
// order must agree with the TAB_ values and, from SRank on, with the grades.
constexpr const char* kCollectTabNames[6] = {"Main", "MyList", "SRank", "ARank", "BRank", "CRank"};
constexpr std::uint32_t kCollectTabTips[6] = {0x29B78270, 0x09402D28, 0xCCF8BD24,
                                              0xBAF8BD24, 0xBBF8BD24, 0xBCF8BD24};
constexpr std::uint32_t kCollectNoticeText2 = 0xCB311722;
// The interface sound of the notices ("interface\Collect_CardReward.wav").
constexpr int kCollectNoticeSound = 49;
constexpr const char* kCollectGuideName = "Collect_Main";
// Bytes per card entry: time 4, serial 4, card id 2, stars 1.
constexpr std::size_t kLoginCardSize = 11;

} // namespace

CollectWin::CollectWin() = default;
CollectWin::~CollectWin() = default;

CollectWin* CollectWin::New(IDirectMessenger* pkOwner, std::int32_t iKind) {
    // Only kind 1 opens as a view; any other value gives the player's own collection.
    return NewRegisteredWindow<CollectWin>([&](CollectWin& kWin) { return kWin.Create(pkOwner, iKind == 1); });
}

GameFrameWork* CollectWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// The layout and both pages are required; the choice windows and popups are not, and later code
// tests the popups for null. ResetData must come before Refresh, which reads the entries it
// builds.
bool CollectWin::Create(IDirectMessenger* pkOwner, bool bView) {
    m_bView = bView;
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, tx = 0, ty = 0;
    if (!LoadLayout(kCollectLayoutFile, spLayout) || !CollectNodePos(spLayout, "Frame", fx, fy) ||
        !CollectNodePos(spLayout, "WinTitle", tx, ty) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CollectWin")) {
        return false;
    }
    const CollectOrigin kAt{spLayout, fx, fy};
    CollectSprite(kAt, "Theme", this);
    CollectNodeText(kAt, "WinTitle", this, kCollectTitleFont, 5,
                    TextData2::GetText(bView ? kCollectViewTitle : kCollectOwnTitle));
    CollectButton(kAt, "ClsNor", "ClsClick", "ClsOver", nullptr, this, CMD_CLOSE);
    CollectButton(kAt, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, this, CMD_HELP);
    CollectSprite(kAt, "Panel01", this);
    CollectSprite(kAt, "Panel02", this);
    for (std::uint32_t i = 0; i < 6; ++i) {
        char acNor[20], acClick[20], acOver[20];
        std::snprintf(acNor, sizeof(acNor), "%sNor", kCollectTabNames[i]);
        std::snprintf(acClick, sizeof(acClick), "%sClick", kCollectTabNames[i]);
        std::snprintf(acOver, sizeof(acOver), "%sOver", kCollectTabNames[i]);
        if (RkWinBut* pkTab = CollectButton(kAt, acNor, acClick, acOver, nullptr, this, CMD_TAB, i)) {
            pkTab->SetTooltipWin(GetSharedTooltipWin());
            pkTab->SetTooltipText(TextData2::GetText(kCollectTabTips[i]));
        }
    }
    m_pkMain = CollectMainWin::New(spLayout, this, bView);
    m_pkList = CollectCardListWin::New(spLayout, this, bView);
    if (!m_pkMain || !m_pkList) {
        return false;
    }
    m_pkList->Show(false);
    // A view gets no reward choice, card choice or popups.
    if (!bView) {
        m_pkRewardChoice = CollectRwChoiceWin::New(pkOwner);
        m_pkCardChoice = CollectCardChoiceWin::New(pkOwner);
        for (CollectPopupWin*& pkPopup : m_apkPopups) {
            pkPopup = CollectPopupWin::New(pkOwner);
        }
        if (m_apkPopups[0] && m_apkPopups[1]) {
            // The second popup sits directly under the first, so two notices can show at once: a
            // first one at Y 153 with a height of 60 puts it at 213.
            m_apkPopups[1]->SetPos(m_apkPopups[1]->GetX(), m_apkPopups[0]->GetY() + m_apkPopups[0]->GetHeight());
        }
    }
    ResetData();
    CenterOnScreen(this);
    // Refresh does nothing while the window is not shown; the main page is then filled by OnOpen.
    Refresh();
    return true;
}

// ---- the collection state --------------------------------------------------------------------

void CollectWin::ResetData() {
    m_kRecent.clear();
    m_kAlbum.fill(0);
    m_kRewards.clear();
    std::uint32_t uiLast = 0;
    for (std::uint32_t i = 0; i < CollectRewardRowCount(); ++i) {
        const DataRow kRow = CollectRewardRowAt(i);
        const std::uint32_t uiId = kRow.U16(CollectRewardRow::kIdAt);
        // The rows of one reward lie next to each other, so ids 3, 3, 4 make two entries; category
        // and required count come from the first row of each.
        if (uiId == uiLast) {
            continue;
        }
        m_kRewards.push_back({kRow.U32(CollectRewardRow::kCategoryAt), uiId, kRow.U16(CollectRewardRow::kRequiredAt),
                              false});
        uiLast = uiId;
    }
    // One entry per table row, even for a row that cannot be read, which keeps its default values.
    m_kCards.assign(CollectCardRowCount(), CollectCardEntry{});
    for (std::uint32_t i = 0; i < m_kCards.size(); ++i) {
        if (const DataRow kRow = CollectCardRowAt(i)) {
            m_kCards[i].m_uiGrade = kRow.U32(CollectCardRow::kGradeAt);
            m_kCards[i].m_uiCardId = kRow.U16(CollectCardRow::kIdAt);
        }
    }
}

// An id not in the card table is ignored, so server data cannot add entries.
void CollectWin::SetCardState(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial,
                              std::int32_t iTime) {
    for (CollectCardEntry& kEntry : m_kCards) {
        if (kEntry.m_uiCardId == uiCardId) {
            kEntry.m_uiStars = uiStars;
            kEntry.m_uiSerial = uiSerial;
            kEntry.m_iTime = iTime;
            return;
        }
    }
}

// Each card appears once: registering it again replaces its time instead of adding a second entry.
// The id is not checked here; RefreshMainPage skips cards that are unknown or not registered.
void CollectWin::AddRecentCard(std::uint32_t uiTime, std::uint32_t uiCardId) {
    for (auto& kNode : m_kRecent) {
        if (kNode.second == uiCardId) {
            kNode.first = uiTime;
            return;
        }
    }
    m_kRecent.emplace_back(uiTime, uiCardId);
}

void CollectWin::SetAlbumPosition(std::uint32_t uiPosition, std::uint32_t uiCardId) {
    // A place past the album is ignored. Card id 0 empties a place, since RefreshAlbumPage shows
    // no card for it.
    if (uiPosition < kAlbumSize) {
        m_kAlbum[uiPosition] = uiCardId;
    }
}

void CollectWin::MarkRewardReceived(std::uint32_t uiRewardId, bool bReceived) {
    for (CollectRewardEntry& kEntry : m_kRewards) {
        if (kEntry.m_uiRewardId == uiRewardId) {
            kEntry.m_bReceived = bReceived;
            return;
        }
    }
}

std::uint32_t CollectWin::CountRegistered(std::uint32_t uiGrade) const {
    return static_cast<std::uint32_t>(std::count_if(m_kCards.begin(), m_kCards.end(), [uiGrade](const auto& kEntry) {
        return kEntry.m_uiGrade == uiGrade && kEntry.IsRegistered();
    }));
}

// Adds up grades 0 to 3 only, so a card with a higher grade in the table is left out of the total.
std::uint32_t CollectWin::CountRegisteredAll() const {
    std::uint32_t uiSum = 0;
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        uiSum += CountRegistered(g);
    }
    return uiSum;
}

std::uint32_t CollectWin::CountOfCategory(std::uint32_t uiCategory) const {
    // Category 0 covers all grades and the others are grade + 1, so category 3 counts the cards of
    // grade 2.
    return uiCategory == 0 ? CountRegisteredAll() : CountRegistered(uiCategory - 1);
}

const CollectCardEntry* CollectWin::FindCardEntry(std::uint32_t uiCardId) const {
    for (const CollectCardEntry& kEntry : m_kCards) {
        if (kEntry.m_uiCardId == uiCardId) {
            return &kEntry;
        }
    }
    return nullptr;
}

// Opens the grade list at the page that holds the card. An id missing from the card table, or a
// grade above 3, leaves the window as it is.
void CollectWin::ShowCardGrade(std::uint32_t uiCardId) {
    const DataRow kCard = FindCollectCard(uiCardId);
    if (!kCard) {
        return;
    }
    const std::uint32_t uiGrade = kCard.U32(CollectCardRow::kGradeAt);
    std::uint32_t n = 0;
    for (const CollectCardEntry& kEntry : m_kCards) {
        if (kEntry.m_uiCardId == uiCardId) {
            break;
        }
        // n becomes the number of cards of the same grade before this one, which is its index in
        // the list RefreshGradePage builds. With 10 slots a page, n = 23 would be on page 2,
        // counted from 0.
        n += kEntry.m_uiGrade == uiGrade ? 1 : 0;
    }
    if (uiGrade >= kCollectGradeCount) {
        return;
    }
    SelectTab(TAB_FIRST_GRADE + uiGrade);
    if (CollectPageWin* pkPages = m_pkList ? m_pkList->GetPages() : nullptr) {
        pkPages->SetCurrentPage(n / kSlotsPerPage);
        pkPages->Refresh();
    }
    // SelectTab already filled the slots, but for the page that was current then; they must be
    // filled again after SetCurrentPage.
    RefreshGradePage(uiGrade);
}

std::vector<std::uint32_t> CollectWin::CollectNoticeRewards(std::uint32_t uiCardId, bool& bTitle) const {
    std::vector<std::uint32_t> kDue;
    for (const CollectRewardEntry& kEntry : m_kRewards) {
        // The test is for equality, so a reward is reported when the count stands exactly at its
        // requirement: with 10 required, 9 and 11 cards report nothing. The new card must
        // therefore be in the state before this runs. m_bReceived plays no part.
        if (kEntry.m_uiCategory < kCollectCategoryCount && kEntry.m_uiRequired == CountOfCategory(kEntry.m_uiCategory)) {
            kDue.push_back(kEntry.m_uiRewardId);
        }
    }
    const DataRow kCard = FindCollectCard(uiCardId);
    // bTitle is set on every call, to false when the card is unknown or has no title row.
    bTitle = kCard && FindCollectCardTitle(kCard.Text(CollectCardRow::kNameAt, CollectCardRow::kNameSize));
    return kDue;
}

void CollectWin::ShowNotices(std::uint32_t uiCardId) {
    bool bTitle = false;
    // Each due reward is one notice and a title adds one more, cut to the number of popups: two
    // rewards and a title ask for three.
    const std::size_t uiNotices =
        std::min<std::size_t>(CollectNoticeRewards(uiCardId, bTitle).size() + (bTitle ? 1 : 0), kNoticePopups);
    if (uiNotices == 0) {
        return;
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // All popups are closed before any is opened, so one left from an earlier card does not stay
    // beside the new notices and a reused one starts its time afresh.
    for (CollectPopupWin* pkPopup : m_apkPopups) {
        if (pkPopup && pkMgr) {
            pkMgr->Close(pkPopup);
        }
    }
    for (std::size_t i = 0; i < uiNotices; ++i) {
        if (CollectPopupWin* pkPopup = m_apkPopups[i]) {
            // The text is set before opening, so the banner already has its size when it appears.
            pkPopup->SetText(TextData2::GetText(kCollectNoticeText2));
            if (pkMgr) {
                pkMgr->Open(pkPopup);
            }
        }
    }
    // Played once per call, however many notices open; the sound service may be unset.
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(kCollectNoticeSound, 0);
    }
}

// count is in entries, not bytes: the buffer must hold count * 11 bytes. A null pointer takes
// nothing.
void CollectWin::TakeLoginCards(const std::uint8_t* pucEntries, std::size_t count) {
    for (std::size_t i = 0; pucEntries && i < count; ++i) {
        const std::uint8_t* pucEntry = pucEntries + i * kLoginCardSize;
        const std::uint32_t uiTime = GetU32(pucEntry);
        const std::uint16_t usCard = GetU16(pucEntry + 8);
        // The time is capped at 0x7FFFFFFF because a larger value would turn negative as a signed
        // number. The recent list keeps the full unsigned time for sorting.
        SetCardState(usCard, pucEntry[10], GetU32(pucEntry + 4),
                     static_cast<std::int32_t>(std::min<std::uint32_t>(uiTime, 0x7FFFFFFF)));
        AddRecentCard(uiTime, usCard);
    }
}

void CollectWin::TakeLoginAlbum(const std::uint8_t* pucPairs, std::size_t count) {
    for (std::size_t i = 0; pucPairs && i < count; ++i) {
        // Each pair takes 4 bytes, the album place first and then the card id, so pair 2 starts at
        // byte 8.
        SetAlbumPosition(GetU16(pucPairs + 4 * i), GetU16(pucPairs + 4 * i + 2));
    }
}

void CollectWin::TakeLoginRewards(const std::uint8_t* pucIds, std::size_t count) {
    for (std::size_t i = 0; pucIds && i < count; ++i) {
        // Packed 16-bit reward ids; one without an entry is ignored. ResetData clears these flags,
        // so it has to run before the login data is taken, not after.
        MarkRewardReceived(GetU16(pucIds + 2 * i), true);
    }
}

// ---- the window ------------------------------------------------------------------------------

void CollectWin::OnOpen() {
    if (m_pkMain) {
        m_pkMain->Show(true);
    }
    if (m_pkList) {
        m_pkList->Show(false);
    }
    RefreshMainPage(0);
}

void CollectWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        // Closing is posted as an event rather than carried out inside the command handler.
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case CMD_TAB:
        SelectTab(static_cast<std::uint32_t>(data));
        return;
    case CMD_MAIN_PAGE:
        RefreshMainPage(static_cast<std::uint32_t>(data));
        return;
    case CMD_ALBUM_PAGE:
        RefreshAlbumPage();
        return;
    case CMD_GRADE_PAGE:
        RefreshGradePage(static_cast<std::uint32_t>(data));
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide(kCollectGuideName);
        }
        return;
    default:
        return;
    }
}

void CollectWin::SelectTab(std::uint32_t uiTab) {
    if (!m_pkMain || !m_pkList) {
        return;
    }
    if (uiTab == TAB_MAIN) {
        m_pkMain->Show(true);
        m_pkList->Show(false);
        RefreshMainPage(0);
        return;
    }
    // Tested before either page is switched, so an unknown tab number leaves the current page
    // showing.
    if (uiTab >= TAB_FIRST_GRADE + kCollectGradeCount) {
        return;
    }
    m_pkMain->Show(false);
    m_pkList->Show(true);
    if (uiTab == TAB_ALBUM) {
        m_pkList->SetMode(CollectCardListWin::MODE_ALBUM, 0);
        RefreshAlbumPage();
        return;
    }
    const std::uint32_t uiGrade = uiTab - TAB_FIRST_GRADE;
    // The mode must be set before the refresh, which reads the current page from the list window.
    m_pkList->SetMode(CollectCardListWin::MODE_GRADE, uiGrade);
    RefreshGradePage(uiGrade);
}

// Fills the recent cards, the grade counts and one reward of the category. m_uiRewardIndex selects
// the reward and survives a refresh of the same category.
void CollectWin::RefreshMainPage(std::uint32_t uiCategory) {
    if (!m_pkMain) {
        return;
    }
    // The latest registered cards first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kRecent(m_kRecent.begin(), m_kRecent.end());
    // A copy is sorted, so m_kRecent keeps its order of arrival; the stable sort keeps cards with
    // equal times in that order.
    std::stable_sort(kRecent.begin(), kRecent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::uint32_t uiShown = 0;
    for (const auto& [uiTime, uiCardId] : kRecent) {
        if (uiShown >= kRecentSlots) {
            break;
        }
        const CollectCardEntry* pkEntry = FindCardEntry(uiCardId);
        // Skipped cards use up no slot, so the shown ones stay packed from the first slot on.
        if (!pkEntry || !pkEntry->IsRegistered()) {
            continue;
        }
        CardSlotWin* pkSlot = m_pkMain->GetRecentSlot(uiShown++);
        pkSlot->Show(true);
        pkSlot->SetCard(uiCardId, pkEntry->m_uiStars, pkEntry->m_uiSerial, pkEntry->m_iTime);
    }
    for (; uiShown < kRecentSlots; ++uiShown) {
        CardSlotWin* pkSlot = m_pkMain->GetRecentSlot(uiShown);
        pkSlot->Show(false);
        pkSlot->Clear();
    }
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        m_pkMain->SetGradeCount(g, CountRegistered(g));
    }
    if (uiCategory >= kCollectCategoryCount) {
        uiCategory = 0;
    }
    // An index left from another category could point past this one's rewards, so a change of
    // category starts at its first reward.
    if (uiCategory != m_pkMain->m_uiCategory) {
        m_pkMain->m_uiRewardIndex = 0;
    }
    m_pkMain->m_uiCategory = uiCategory;
    // Index of the last reward, -1 when the category has none.
    m_pkMain->m_iLastReward = static_cast<std::int32_t>(CountCollectRewards(uiCategory)) - 1;
    const std::uint32_t uiOwned = CountOfCategory(uiCategory);
    std::uint32_t uiIndex = 0;
    std::uint32_t uiPrevious = 0;
    for (const CollectRewardEntry& kEntry : m_kRewards) {
        if (kEntry.m_uiCategory != uiCategory) {
            continue;
        }
        // uiPrevious holds the requirement of the reward before the selected one. With
        // requirements 5, 10, 20 and index 1, ShowReward gets 10 as required and 5 as previous;
        // for index 0 the previous value is 0.
        if (uiIndex++ == m_pkMain->m_uiRewardIndex) {
            m_pkMain->ShowReward(kEntry.m_uiRewardId, kEntry.m_uiRequired, uiPrevious, uiOwned, kEntry.m_bReceived);
            break;
        }
        uiPrevious = kEntry.m_uiRequired;
    }
    // A category without rewards offers no reward button.
    if (uiIndex == 0) {
        m_pkMain->ShowReward(0, 0, 0, uiOwned, false);
    }
    m_pkMain->UpdateGauges();
    m_pkMain->UpdateTabs();
}

void CollectWin::RefreshAlbumPage() {
    if (!m_pkList) {
        return;
    }
    const std::uint32_t uiPage = m_pkList->GetCurrentPage();
    for (std::uint32_t j = 0; j < kSlotsPerPage; ++j) {
        // Album places run on across pages: slot j of page p is place p * kSlotsPerPage + j, and
        // slots past the album's end are emptied.
        const std::uint32_t uiPosition = uiPage * kSlotsPerPage + j;
        const CollectCardEntry* pkEntry = uiPosition < kAlbumSize ? FindCardEntry(m_kAlbum[uiPosition]) : nullptr;
        // The test for id 0 matters because an empty place could otherwise match an entry whose id
        // is 0.
        if (pkEntry && pkEntry->m_uiCardId != 0 && pkEntry->IsRegistered()) {
            m_pkList->SetSlot(j, pkEntry->m_uiCardId, pkEntry->m_uiStars, pkEntry->m_uiSerial, pkEntry->m_iTime);
        } else {
            m_pkList->EmptySlot(j);
        }
    }
}

void CollectWin::RefreshGradePage(std::uint32_t uiGrade) {
    if (!m_pkList) {
        return;
    }
    const CollectRewardEntry* pkReward = nullptr;
    for (const CollectRewardEntry& kEntry : m_kRewards) {
        // Takes the first unreceived reward in table order; the grade's category is grade + 1
        // because 0 stands for all grades.
        if (kEntry.m_uiCategory == uiGrade + 1 && !kEntry.m_bReceived) {
            pkReward = &kEntry;
            break;
        }
    }
    if (pkReward && !m_bView) {
        m_pkList->ShowGradeReward(pkReward->m_uiRewardId, pkReward->m_uiRequired, CountRegistered(uiGrade));
    } else {
        m_pkList->HideInfo();
    }
    std::vector<const CollectCardEntry*> kGrade;
    for (const CollectCardEntry& kEntry : m_kCards) {
        // Cards not yet registered are listed too, unlike in the album, so every card keeps its
        // place as the collection fills. The pointers stay valid because m_kCards does not change
        // during this method.
        if (kEntry.m_uiGrade == uiGrade) {
            kGrade.push_back(&kEntry);
        }
    }
    const std::uint32_t uiPage = m_pkList->GetCurrentPage();
    for (std::uint32_t j = 0; j < kSlotsPerPage; ++j) {
        const std::size_t uiIndex = static_cast<std::size_t>(uiPage) * kSlotsPerPage + j;
        if (uiIndex < kGrade.size()) {
            const CollectCardEntry& kEntry = *kGrade[uiIndex];
            m_pkList->SetSlot(j, kEntry.m_uiCardId, kEntry.m_uiStars, kEntry.m_uiSerial, kEntry.m_iTime);
        } else {
            m_pkList->EmptySlot(j);
        }
    }
}

// Redraws whichever page is showing, and does nothing while the window is hidden. On the main page
// it goes back to category 0.
void CollectWin::Refresh() {
    if (!IsShown() || !m_pkMain || !m_pkList) {
        return;
    }
    if (m_pkMain->IsShown()) {
        RefreshMainPage(0);
    } else if (m_pkList->GetMode() == CollectCardListWin::MODE_ALBUM) {
        RefreshAlbumPage();
    } else if (CollectPageWin* pkPages = m_pkList->GetPages()) {
        // The grade is taken from the event data of the page control, as this window stores no
        // current grade.
        RefreshGradePage(static_cast<std::uint32_t>(pkPages->GetEventData()));
    }
}

// ---- the framework's messages ----------------------------------------------------------------

void CollectWin::ClearCards() {
    ResetData();
}

// Takes one card as TakeLoginCards does, with the same cap on the signed time. It neither redraws
// nor shows notices; the caller asks for those separately.
void CollectWin::AddCard(const GameCollectCard& kCard) {
    const auto iTime = static_cast<std::int32_t>(std::min<std::uint32_t>(kCard.m_uiTime, 0x7FFFFFFF));
    SetCardState(kCard.m_usCardId, kCard.m_ucCardByte, kCard.m_uiValue, iTime);
    AddRecentCard(kCard.m_uiTime, kCard.m_usCardId);
}

// usSlot is the album place and usValue the card id put there.
void CollectWin::SetSlot(std::uint16_t usSlot, std::uint16_t usValue) {
    SetAlbumPosition(usSlot, usValue);
    Refresh();
}

void CollectWin::MarkReward(std::uint32_t uiKey) {
    MarkRewardReceived(uiKey, true);
    Refresh();
}

void CollectWin::ShowCardPage(std::uint16_t usCardId) {
    ShowCardGrade(usCardId);
}

// True only for a card that is in the table and not registered; an unknown id gives false, so
// false does not mean registered.
bool CollectWin::HoldsEmptyCard(std::uint16_t usCardId) const {
    const CollectCardEntry* pkEntry = FindCardEntry(usCardId);
    return pkEntry && !pkEntry->IsRegistered();
}

// uiStars is written only on success, so the caller's value stays untouched when the result is
// false.
bool CollectWin::FindRegisteredStars(std::uint16_t usCardId, std::uint32_t& uiStars) const {
    const CollectCardEntry* pkEntry = FindCardEntry(usCardId);
    if (!pkEntry || !pkEntry->IsRegistered()) {
        return false;
    }
    uiStars = pkEntry->m_uiStars;
    return true;
}
