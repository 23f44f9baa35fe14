/*
 * Scans the quest table for quests the character can take and runs the notice that announces them.
 * ScanNews compares the result with the ids kept from the scan before; UpdateNews and the timed
 * scan in Update share that set, so whichever sees a new quest first reports it and the other does
 * not. A new quest raises m_bShowButton, which Update turns into a visible button and then, one
 * update later, into the flash and its sound. A click hides the effect until another new quest
 * arrives.
 */
#include "windows/quest/QuestNewsWin.h"

#include "app/AppServices.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/QuestWinParts.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint8_t kNewsAvailable = 5;

// Quests of these kinds go into the second number of the tooltip, all others into the first.
bool IsEpicLike(std::uint8_t ucKind) {
    return ucKind == 1 || ucKind == 6 || ucKind == 7;
}

// Drops only quests that lie too far below the character. The difference is signed, so level 20
// against a minimum of 30 gives -10 and passes; whether the level is high enough is left to the
// quest status.
bool InReach(std::int32_t iLevel, const QuestInfoRow& row) {
    return iLevel - static_cast<std::int32_t>(row.GetMinLevel()) <= kQuestOfferedLevels;
}

} // namespace

bool QuestNewsWin::IsCounted(const QuestInfoRow& row) {
    return row.U8(kStartItemFlagAt) != 1 && row.U8(kListingByteAt) != 0;
}

bool QuestNewsWin::ScanNews(CQuest& kQuests, std::int32_t iLevel, std::set<std::uint16_t>& kNews, Counts& kCounts) {
    const QuestInfoTable* pkTable = kQuests.GetQuestInfoTable();
    // Reset before the scan, so without a table the counts are zero, the set is emptied and the
    // result is false.
    kCounts = Counts();
    // The news becomes exactly the available quests: gathered in one pass and compared with
    // the set as a whole, as a search of the set for every row cost most of a frame's scan.
    std::vector<std::uint16_t> kAvailable;
    kAvailable.reserve(kNews.size());
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow || !IsCounted(*pkRow)) {
            continue;
        }
        if (!InReach(iLevel, *pkRow)) {
            continue;
        }
        const std::uint8_t ucStatus = kQuests.GetQuestStatus(*pkRow);
        if (ucStatus == kNewsAvailable) {
            kAvailable.push_back(pkRow->GetQuestId());
        }
        kCounts.m_bAvailable = kCounts.m_bAvailable || ucStatus == kNewsAvailable;
        // Statuses 4 and 20 raise the tooltip numbers only. They neither enter the news nor set
        // m_bAvailable, so they do not keep the notice open by themselves.
        if (ucStatus == 4 || ucStatus == kNewsAvailable || ucStatus == 20) {
            ++(IsEpicLike(pkRow->GetQuestKind()) ? kCounts.m_iEpic : kCounts.m_iNormal);
        }
    }
    // std::includes needs sorted input and the size comparison needs unique ids. A table already
    // in id order skips the sort.
    if (!std::is_sorted(kAvailable.begin(), kAvailable.end())) {
        std::sort(kAvailable.begin(), kAvailable.end());
    }
    kAvailable.erase(std::unique(kAvailable.begin(), kAvailable.end()), kAvailable.end());
    const bool bNew = !std::includes(kNews.begin(), kNews.end(), kAvailable.begin(), kAvailable.end());
    // Equal sizes with nothing new mean equal sets, so the set is left alone. From {3, 5} to {5,
    // 9} the 9 is new: the set is replaced and the result is true. From {3, 5} to {3} only the
    // size differs: it is replaced, but the result is false.
    if (kAvailable.size() != kNews.size() || bNew) {
        kNews = std::set<std::uint16_t>(kAvailable.begin(), kAvailable.end());
    }
    return bNew;
}

// Applies the same tests as ScanNews but stops at the first match and leaves the news set alone,
// so asking does not use up a quest's newness.
bool HasAvailableNewQuest(std::int32_t iLevel) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (pkRow && QuestNewsWin::IsCounted(*pkRow) && InReach(iLevel, *pkRow) &&
            pkQuests->GetQuestStatus(*pkRow) == kNewsAvailable) {
            return true;
        }
    }
    return false;
}

QuestNewsWin::QuestNewsWin() = default;
QuestNewsWin::~QuestNewsWin() = default;

QuestNewsWin* QuestNewsWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<QuestNewsWin>(pkOwner);
}

bool QuestNewsWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout) || !CreateFrameFromLayout(spLayout, "Plane04", pkOwner, "QuestNewsWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    GetLayoutNodeRect(spLayout, "Plane04", fx, fy, w, h);
    // Taking the plane's corner as origin makes the button's position relative to this window.
    kBuilder.SetOrigin(fx, fy);
    m_pkNotice = kBuilder.CreateButSized(CMD_NOTICE, "Picking");
    // A layout without the button does not fail Create, so each later use of m_pkNotice tests it.
    // It starts hidden until Update handles m_bShowButton.
    if (m_pkNotice) {
        m_pkNotice->Show(false);
        m_pkNotice->SetTooltipText("");
    }
    NiNodePtr spEffect;
    if (!LoadLayout(kEffectFile, spEffect)) {
        return false;
    }
    m_upEffect = std::make_unique<SpriteEffect>(spEffect);
    m_upEffect->m_ucKeepOnEnd = 1;
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    SetMovable(false);
    return true;
}

GameFrameWork* QuestNewsWin::Game() const {
    // A game set through SetGame comes first, then the owner if it is a GameFrameWork, and last
    // the one Find returns.
    if (m_pkGame) {
        return m_pkGame;
    }
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    return pkGame ? pkGame : GameFrameWork::Find();
}

bool QuestNewsWin::UpdateNews(std::int32_t iLevel) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    if (!pkQuests) {
        return false;
    }
    Counts kCounts;
    const bool bNew = ScanNews(*pkQuests, iLevel, m_kNews, kCounts);
    if (bNew) {
        m_bClicked = false;
        m_bShowButton = true;
    }
    // With nothing available the old tooltip stays. The format takes the normal count first and
    // the epic count second.
    if (kCounts.m_bAvailable && m_pkNotice) {
        const std::string kTip =
            FormatChecked(QuestText2(kTooltipText2), {static_cast<int>(kCounts.m_iNormal), static_cast<int>(kCounts.m_iEpic)});
        m_pkNotice->SetTooltipText(kTip.c_str());
    }
    return bNew;
}

void QuestNewsWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Each opening shows the button and plays the flash, even when no quest has joined the set.
    m_bShowButton = true;
}

void QuestNewsWin::OnClose() {
    RkWinFrame::OnClose();
    // Otherwise a notice closed after a click would reopen with its effect still hidden.
    m_bClicked = false;
}

void QuestNewsWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Stands before the m_bShowButton step, which sets this flag, so the flash starts one update
    // after the button appears. The flag is cleared first, so each request plays once.
    if (m_bPlayEffect) {
        m_bPlayEffect = false;
        if (m_upEffect) {
            m_upEffect->Play(this);
            if (NiNode* pkRoot = m_upEffect->GetRoot()) {
                pkRoot->SetAppCulled(false);
            }
        }
        ++m_iPlayCount;
        if (const auto& play = GetAppServices().m_kPlayStaticSound) {
            play(kNewsSoundKey, 0);
        }
    }
    if (m_bShowButton) {
        if (m_pkNotice) {
            m_pkNotice->Show(true);
        }
        m_bShowButton = false;
        m_bPlayEffect = true;
    }
    if (m_upEffect) {
        m_upEffect->Update(fTime);
    }
    const std::int32_t iLevel = AccountCharData::Instance().GetLevel();
    // After a scan at 10.0 the next is due at 10.5, so 10.3 does nothing. A time before the last
    // scan means the clock was set back, and scanning at once avoids waiting for it to catch up.
    if (IsShown() && (fTime >= m_fNextScan || fTime < m_fLastScan || iLevel != m_iScannedLevel)) {
        // A scan of every quest is not free: twice a second, and at once for a new level.
        m_fLastScan = fTime;
        m_fNextScan = fTime + kRescanSeconds;
        m_iScannedLevel = iLevel;
        Counts kCounts;
        CClientQuest* pkQuests = CClientQuest::GetInstance();
        if (pkQuests && ScanNews(*pkQuests, iLevel, m_kNews, kCounts)) {
            m_bClicked = false;
            m_bShowButton = true;
        }
        // Also reached without a quest manager, as the counts then keep their defaults, so the
        // notice closes in that case too.
        if (!kCounts.m_bAvailable) {
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Close(this);
            }
        }
    }
    if (m_upEffect) {
        if (NiNode* pkRoot = m_upEffect->GetRoot()) {
            // Runs on every update, so the effect follows m_bClicked: hidden after a click, shown
            // again once a new quest clears the flag.
            pkRoot->SetAppCulled(m_bClicked);
        }
    }
}

void QuestNewsWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_NOTICE) {
        // Set before the game is looked up, so the click counts even when there is no game to open
        // the quest window.
        m_bClicked = true;
        if (GameFrameWork* pkGame = Game()) {
            pkGame->OpenQuestWin(true, CQuestWin2::kAvailableTab);
        }
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}
