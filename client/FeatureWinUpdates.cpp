/*
 * Carries out one update record on a vote, kingdom quest, ranking, score or time window.
 * RunFeatureUpdate deals with opening and closing first, since those work alike for nearly all
 * windows, then finds the class by dynamic casts and passes the record to that class's function.
 * The record's fields have no fixed meaning: each kind reads the numbers, names and texts in its
 * own way. Kinds that a window does not know are ignored and return 0.
 */
#include "client/FeatureWinUpdates.h"

#include "game/FeatureWinUpdate.h"
#include "ui/RkWinMgr.h"
#include "windows/quest/KDTeamScoreWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/KingdomQuestPlayerListWin.h"
#include "windows/quest/KingdomQuestTeamList.h"
#include "windows/quest/KingdomQuestWin.h"
#include "windows/quest/PkKqRankingWin.h"
#include "windows/quest/VoteWin.h"

#include <algorithm>
#include <string>

namespace {

std::int64_t RunVoteUpdate(VoteWin& kVote, const FeatureWinUpdate& kUpdate) {
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::SetVote: {
        // The names stay while the window is open; a notice without reason text keeps
        // the box's text.
        const std::string kProposer(kUpdate.m_pkName ? CharNameText(*kUpdate.m_pkName) : "");
        // A name left out of the record is passed on as an empty text, while a missing reason
        // below causes no call at all.
        const std::string kTarget(kUpdate.m_pkOther ? CharNameText(*kUpdate.m_pkOther) : "");
        kVote.SetUserName(kProposer.c_str());
        kVote.SetTargetName(kTarget.c_str());
        kVote.SetReasonIndex(static_cast<std::int32_t>(kUpdate.m_iA));
        // A null and an empty text both count as no reason.
        if (kUpdate.m_pcText && *kUpdate.m_pcText) {
            kVote.SetReasonEditText(kUpdate.m_pcText);
        }
        // The end time is taken only from a block of at least 36 bytes; with 35 the call is
        // skipped and the rest of the notice still applies.
        if (kUpdate.m_uiSize >= 36) {
            kVote.SetEndTime(kUpdate.m_pucData);
        }
        return 0;
    }
    case FeatureWinKind::SetVoteMode:
        kVote.SetMode(kUpdate.m_iA != 0);
        return 0;
    case FeatureWinKind::GetVoteAnswer:
        // The one kind whose result comes back as the return value; the target's name goes out
        // through m_pkOther instead.
        return kVote.GetAnswerSent();
    case FeatureWinKind::GetVoteTarget:
        // Here m_pkOther is an output that the caller provides, while SetVote reads it as an
        // input.
        if (kUpdate.m_pkOther) {
            *kUpdate.m_pkOther = MakeCharName(kVote.GetTargetName());
        }
        return 0;
    case FeatureWinKind::Close:
        kVote.Close();
        return 0;
    default:
        return 0;
    }
}

// Guards the raw record before a list reads it: the pointer must be set and the block must hold at
// least one whole record.
bool HoldsRecord(const FeatureWinUpdate& kUpdate) {
    return kUpdate.m_pucData && kUpdate.m_uiSize >= KingdomQuestListBase::kRecordSize;
}

// What both participant lists do alike; false when the kind is the list's own.
bool RunKQListUpdate(KingdomQuestListBase& kList, const FeatureWinUpdate& kUpdate) {
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::ClearRows:
        kList.Clear();
        return true;
    case FeatureWinKind::Refresh:
        kList.RefreshHeader();
        return true;
    case FeatureWinKind::MarkFilled:
        kList.SetCooldownReady(false);
        return true;
    default:
        return false;
    }
}

std::int64_t RunPlayerListUpdate(KingdomQuestPlayerListWin& kList, const FeatureWinUpdate& kUpdate) {
    // The shared kinds are carried out inside this condition, so RunKQListUpdate has to stay its
    // first operand. Only when it declines the kind is the record looked at.
    if (!RunKQListUpdate(kList, kUpdate) && kUpdate.m_eKind == FeatureWinKind::AddPlayerRow &&
        HoldsRecord(kUpdate)) {
        kList.AddPlayer(kUpdate.m_pucData);
    }
    return 0;
}

std::int64_t RunTeamListUpdate(KingdomQuestTeamList& kList, const FeatureWinUpdate& kUpdate) {
    if (RunKQListUpdate(kList, kUpdate)) {
        return 0;
    }
    if (kUpdate.m_eKind == FeatureWinKind::PutTeamEntry) {
        // One kind does two jobs: a whole record adds a player, and otherwise a name moves a
        // player to the team in m_iA. The record wins when both are present, and a record that is
        // too short falls through to the name.
        if (HoldsRecord(kUpdate)) {
            kList.AddPlayer(kUpdate.m_pucData);
        } else if (kUpdate.m_pkName) {
            const std::string kName(CharNameText(*kUpdate.m_pkName));
            kList.MovePlayer(kName.c_str(), static_cast<std::uint8_t>(kUpdate.m_iA));
        }
    } else if (kUpdate.m_eKind == FeatureWinKind::MarkTeam) {
        kList.ShowTeamMark(static_cast<std::int32_t>(kUpdate.m_iA));
    }
    return 0;
}

std::int64_t RunKingdomQuestUpdate(KingdomQuestWin& kQuests, const FeatureWinUpdate& kUpdate) {
    if (kUpdate.m_eKind == FeatureWinKind::MarkFilled) {
        kQuests.SetListCooldownReady(false);
    }
    if (kUpdate.m_eKind == FeatureWinKind::Refresh) {
        kQuests.RefreshList();
        // The details of the quest on show are drawn again after the list is refreshed, so that
        // both parts follow the same update. Without a shown quest there is nothing to redraw.
        if (kQuests.GetShownQuestId() != KingdomQuestWin::kNoQuest) {
            kQuests.ShowDetails(kQuests.GetShownQuestId());
        }
    }
    return 0;
}

std::int64_t RunRankingUpdate(PkKqRankingWin& kRanking, const FeatureWinUpdate& kUpdate) {
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::ClearRows:
        kRanking.ClearRows();
        return 0;
    case FeatureWinKind::SetRankingValue:
        kRanking.SetRankingValue(static_cast<std::uint32_t>(kUpdate.m_iA));
        return 0;
    case FeatureWinKind::AddRankingRow:
        kRanking.AddRow(kUpdate.m_pcText, kUpdate.m_iA != 0);
        return 0;
    case FeatureWinKind::SetTitleText:
        kRanking.SetTitle(kUpdate.m_pcText);
        return 0;
    default:
        return 0;
    }
}

std::int64_t RunTeamScoreUpdate(KDTeamScoreWin& kScore, const FeatureWinUpdate& kUpdate) {
    if (kUpdate.m_eKind != FeatureWinKind::SetTeamScore) {
        return 0;
    }
    kScore.SetRoundMark(kUpdate.m_iA != 0);
    // The record interleaves the two sides: m_iB and m_iD belong to side 0, m_iC and m_iE to side
    // 1. With m_iB 3 and m_iC 5, side 0 gets score 3 and side 1 gets 5.
    kScore.SetScore(0, static_cast<int>(kUpdate.m_iB));
    kScore.SetScore(1, static_cast<int>(kUpdate.m_iC));
    kScore.SetFlags(0, static_cast<int>(kUpdate.m_iD));
    kScore.SetFlags(1, static_cast<int>(kUpdate.m_iE));
    // The text serves only as a sign that a round is given; its characters are not read here, and
    // the number comes from m_iF. A null text leaves the round as it was.
    if (kUpdate.m_pcText) {
        kScore.SetRound(static_cast<int>(kUpdate.m_iF));
    }
    if (kUpdate.m_pcOther) {
        kScore.SetResultText(kUpdate.m_pcOther);
    }
    return 0;
}

} // namespace

std::int64_t RunFeatureUpdate(RkWin* pkWin, const FeatureWinUpdate& kUpdate) {
    if (!pkWin) {
        return 0;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::Open:
        // The manager is optional: without one the window is still shown by the call below.
        if (pkManager) {
            pkManager->Open(pkWin);
        }
        pkWin->Show(true);
        return 0;
    case FeatureWinKind::Close:
        // The vote window forgets its count-down as it closes.
        if (auto* pkVote = dynamic_cast<VoteWin*>(pkWin)) {
            // Returns before the manager's Close, so a vote window is closed through its own
            // method alone.
            return RunVoteUpdate(*pkVote, kUpdate);
        }
        if (pkManager) {
            pkManager->Close(pkWin);
        }
        return 0;
    default:
        break;
    }
    // Open and Close have returned by now, so the Close case in RunVoteUpdate is reached only from
    // the branch above. Each class found below ends the search, even if it ignores the kind.
    if (auto* pkVote = dynamic_cast<VoteWin*>(pkWin)) {
        return RunVoteUpdate(*pkVote, kUpdate);
    }
    if (auto* pkQuests = dynamic_cast<KingdomQuestWin*>(pkWin)) {
        return RunKingdomQuestUpdate(*pkQuests, kUpdate);
    }
    if (auto* pkPlayers = dynamic_cast<KingdomQuestPlayerListWin*>(pkWin)) {
        return RunPlayerListUpdate(*pkPlayers, kUpdate);
    }
    if (auto* pkTeams = dynamic_cast<KingdomQuestTeamList*>(pkWin)) {
        return RunTeamListUpdate(*pkTeams, kUpdate);
    }
    if (auto* pkRanking = dynamic_cast<PkKqRankingWin*>(pkWin)) {
        return RunRankingUpdate(*pkRanking, kUpdate);
    }
    if (auto* pkScore = dynamic_cast<KDTeamScoreWin*>(pkWin)) {
        return RunTeamScoreUpdate(*pkScore, kUpdate);
    }
    if (auto* pkTime = dynamic_cast<KQuestTimeWin*>(pkWin)) {
        // The time window has just two kinds of its own, handled in place.
        if (kUpdate.m_eKind == FeatureWinKind::SetLives) {
            pkTime->SetLives(static_cast<int>(kUpdate.m_iA));
        } else if (kUpdate.m_eKind == FeatureWinKind::SetRemaining) {
            pkTime->SetRemaining(static_cast<int>(kUpdate.m_iA), kUpdate.m_iB != 0, kUpdate.m_pcText);
        }
        return 0;
    }
    // The updates of the classes still to be built do nothing.
    return 0;
}
