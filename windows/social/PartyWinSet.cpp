/*
 * Keeps up to four full and four compact party panels by index and fills them from the Party
 * model. A panel enters through an Adopt call, which stores, places and names it, opens it when
 * its kind is the one on show, and gives it its record; Forget takes it out again. One flag,
 * m_bMiniShown, decides which kind GetShownPanel returns and which way Toggle swaps. The set holds
 * plain pointers and deletes nothing, so a panel must be forgotten before its memory goes.
 */
#include "windows/social/PartyWinSet.h"

#include "game/Party.h"
#include "ui/RkWinMgr.h"
#include "windows/social/MiniPartyWin.h"
#include "windows/social/PartyWin.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kPartySetFirstY = 0.33f;

// Without a party the record is null, which SetMember takes as an empty panel.
const Party::Member* PartySetRecord(int i) {
    const Party* pkParty = Party::GetInstance();
    return pkParty ? pkParty->GetMember(static_cast<std::uint32_t>(i)) : nullptr;
}

std::uint32_t PartySetMemberCount() {
    const Party* pkParty = Party::GetInstance();
    return pkParty ? pkParty->GetMemberCount() : 0;
}

} // namespace

PartyWinSet& PartyWinSet::Instance() {
    static PartyWinSet s_kSet;
    return s_kSet;
}

PartyWin* PartyWinSet::GetPartyWin(int i) const {
    return i >= 0 && i < kPanels ? m_apPartyWin[static_cast<std::size_t>(i)] : nullptr;
}

MiniPartyWin* PartyWinSet::GetMiniPartyWin(int i) const {
    return i >= 0 && i < kPanels ? m_apMiniPartyWin[static_cast<std::size_t>(i)] : nullptr;
}

PartyMemberPanel* PartyWinSet::GetShownPanel(int i) const {
    return m_bMiniShown ? static_cast<PartyMemberPanel*>(GetMiniPartyWin(i))
                        : static_cast<PartyMemberPanel*>(GetPartyWin(i));
}

template <class Panel> void PartyWinSet::Adopt(std::array<Panel*, kPanels>& apSet, int iIndex, Panel* pkWin) {
    if (iIndex < 0 || iIndex >= kPanels || !pkWin) {
        return;
    }
    // Stored before slot 0 is read, so panel 0 finds itself as pkFirst. A later panel made while
    // slot 0 is empty takes the first panel's place instead of stacking, so index 0 has to be made
    // first.
    apSet[static_cast<std::size_t>(iIndex)] = pkWin;
    const Panel* pkFirst = apSet[0];
    if (iIndex == 0 || !pkFirst) {
        pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, kPartySetFirstY);
    }
    if (iIndex > 0 && pkFirst) {
        // Stacks by the first panel's height with no gap: with the first at Y 200 and height 60,
        // panel 2 lands at 200 + 2 * 60 = 320.
        pkWin->SetPos(pkFirst->GetX(), pkFirst->GetY() + iIndex * pkFirst->GetHeight());
    }
}

void PartyWinSet::AdoptPartyWin(int iIndex, PartyWin* pkWin) {
    Adopt(m_apPartyWin, iIndex, pkWin);
    if (pkWin && iIndex >= 0 && iIndex < kPanels) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "PartyWinName%i", iIndex);
        pkWin->SetName(acName);
        // While the compact set is on show, a full panel is adopted without being opened; Toggle
        // opens it later.
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && !m_bMiniShown) {
            pkMgr->Open(pkWin);
        }
        pkWin->SetMember(PartySetRecord(iIndex));
    }
}

void PartyWinSet::AdoptMiniPartyWin(int iIndex, MiniPartyWin* pkWin) {
    Adopt(m_apMiniPartyWin, iIndex, pkWin);
    if (pkWin && iIndex >= 0 && iIndex < kPanels) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "MiniPartyWinName%i", iIndex);
        pkWin->SetName(acName);
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && m_bMiniShown) {
            pkMgr->Open(pkWin);
        }
        pkWin->SetMember(PartySetRecord(iIndex));
    }
}

void PartyWinSet::Forget(const PartyMemberPanel* pkWin) {
    for (auto& rpWin : m_apPartyWin) {
        if (rpWin == pkWin) {
            rpWin = nullptr;
        }
    }
    for (auto& rpWin : m_apMiniPartyWin) {
        if (rpWin == pkWin) {
            rpWin = nullptr;
        }
    }
    // A new game screen starts with the full set shown.
    bool bAny = false;
    for (int i = 0; i < kPanels; ++i) {
        bAny = bAny || GetPartyWin(i) || GetMiniPartyWin(i);
    }
    // Tested after the slots are cleared, so the last panel to leave resets the flag; left true,
    // it would keep the next full panels from opening on adoption.
    if (!bAny) {
        m_bMiniShown = false;
    }
}

// Empties the whole set before filling it, so panels past the member count lose a departed member:
// with two members, panels 0 and 1 are filled and 2 and 3 stay empty. Members past the fourth are
// not shown.
template <class Panel> void PartyWinSet::RefreshSet(const std::array<Panel*, kPanels>& apSet) {
    for (Panel* pkWin : apSet) {
        if (pkWin) {
            pkWin->SetMember(nullptr);
        }
    }
    const std::uint32_t uiCount = PartySetMemberCount();
    for (std::uint32_t i = 0; i < uiCount && i < kPanels; ++i) {
        if (Panel* pkWin = apSet[i]) {
            pkWin->SetMember(PartySetRecord(static_cast<int>(i)));
        }
    }
}

void PartyWinSet::RefreshPartyWins() {
    if (m_apPartyWin[0]) {
        RefreshSet(m_apPartyWin);
    }
}

void PartyWinSet::RefreshMiniPartyWins() {
    RefreshSet(m_apMiniPartyWin);
}

void PartyWinSet::Refresh() {
    RefreshPartyWins();
    RefreshMiniPartyWins();
}

void PartyWinSet::Toggle() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!m_apPartyWin[0] || !pkMgr) {
        return;
    }
    // Both directions come from the flag as it was before the switch, so it is flipped after the
    // loop; flipping it inside would swap the direction between panels.
    for (std::size_t i = 0; i < kPanels; ++i) {
        PartyMemberPanel* pkFrom = m_bMiniShown ? static_cast<PartyMemberPanel*>(m_apMiniPartyWin[i])
                                                : static_cast<PartyMemberPanel*>(m_apPartyWin[i]);
        PartyMemberPanel* pkTo = m_bMiniShown ? static_cast<PartyMemberPanel*>(m_apPartyWin[i])
                                              : static_cast<PartyMemberPanel*>(m_apMiniPartyWin[i]);
        if (pkFrom) {
            pkMgr->Close(pkFrom);
        }
        if (pkTo) {
            pkMgr->Open(pkTo);
            if (pkFrom) {
                pkTo->SetOptions(pkFrom->GetOptions());
            }
        }
    }
    m_bMiniShown = !m_bMiniShown;
    RefreshPartyWins();
    RefreshMiniPartyWins();
}

void PartyWinSet::SetHidden(bool bHidden) {
    const std::uint32_t uiCount = PartySetMemberCount();
    if (uiCount == 0 || !GetShownPanel(0)) {
        return;
    }
    // Panels past the member count keep their culling state.
    for (std::uint32_t i = 0; i < uiCount && i < kPanels; ++i) {
        if (PartyMemberPanel* pkWin = GetShownPanel(static_cast<int>(i))) {
            pkWin->SetAppCulled(bHidden);
        }
    }
}

void PartyWinSet::OpenOptionsMenu(const char* pcName) {
    if (!m_apPartyWin[0] || !pcName || pcName[0] == 0) {
        return;
    }
    for (int i = 0; i < kPanels; ++i) {
        PartyMemberPanel* pkWin = GetShownPanel(i);
        // Exact, case-sensitive match; the loop goes on, so shown panels sharing the name would
        // each get the request.
        if (pkWin && std::strcmp(pkWin->GetMemberName(), pcName) == 0) {
            pkWin->RequestOptionsMenu();
        }
    }
}
