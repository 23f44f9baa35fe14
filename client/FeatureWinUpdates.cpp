#include "client/FeatureWinUpdates.h"

#include "client/CharacterWinHooks.h"
#include "game/FeatureWinUpdate.h"
#include "ui/RkWinMgr.h"
#include "windows/items/UserTradeWin.h"
#include "windows/quest/KDTeamScoreWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/KingdomQuestWin.h"
#include "windows/quest/PkKqRankingWin.h"
#include "windows/quest/VoteWin.h"

#include <algorithm>
#include <string>

namespace {

std::int64_t RunTradeUpdate(UserTradeWin& kTrade, const FeatureWinUpdate& kUpdate) {
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::SetTradeNames:
        kTrade.SetNames(kUpdate.m_pcText, kUpdate.m_pcOther);
        return 0;
    case FeatureWinKind::SetPartnerMoney:
        kTrade.SetPartnerMoney(static_cast<std::uint64_t>(kUpdate.m_iA));
        return 0;
    case FeatureWinKind::UnlockTrade:
        kTrade.Unlock();
        return 0;
    default:
        return 0;
    }
}

std::int64_t RunVoteUpdate(VoteWin& kVote, const FeatureWinUpdate& kUpdate) {
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::SetVote: {
        // The names stay while the window is open; a notice without reason text keeps
        // the box's text.
        const std::string kProposer(kUpdate.m_pkName ? CharNameText(*kUpdate.m_pkName) : "");
        const std::string kTarget(kUpdate.m_pkOther ? CharNameText(*kUpdate.m_pkOther) : "");
        kVote.SetUserName(kProposer.c_str());
        kVote.SetTargetName(kTarget.c_str());
        kVote.SetReasonIndex(static_cast<std::int32_t>(kUpdate.m_iA));
        if (kUpdate.m_pcText && *kUpdate.m_pcText) {
            kVote.SetReasonEditText(kUpdate.m_pcText);
        }
        if (kUpdate.m_uiSize >= 36) {
            kVote.SetEndTime(kUpdate.m_pucData);
        }
        return 0;
    }
    case FeatureWinKind::SetVoteMode:
        kVote.SetMode(kUpdate.m_iA != 0);
        return 0;
    case FeatureWinKind::GetVoteAnswer:
        return kVote.GetAnswerSent();
    case FeatureWinKind::GetVoteTarget:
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

std::int64_t RunKingdomQuestUpdate(KingdomQuestWin& kQuests, const FeatureWinUpdate& kUpdate) {
    if (kUpdate.m_eKind == FeatureWinKind::Refresh) {
        kQuests.RefreshList();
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
    kScore.SetScore(0, static_cast<int>(kUpdate.m_iB));
    kScore.SetScore(1, static_cast<int>(kUpdate.m_iC));
    kScore.SetFlags(0, static_cast<int>(kUpdate.m_iD));
    kScore.SetFlags(1, static_cast<int>(kUpdate.m_iE));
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
        if (pkManager) {
            pkManager->Open(pkWin);
        }
        pkWin->Show(true);
        return 0;
    case FeatureWinKind::Close:
        // The vote window forgets its count-down as it closes.
        if (auto* pkVote = dynamic_cast<VoteWin*>(pkWin)) {
            return RunVoteUpdate(*pkVote, kUpdate);
        }
        if (pkManager) {
            pkManager->Close(pkWin);
        }
        return 0;
    default:
        break;
    }
    if (std::int64_t iAnswer = 0; RunCharacterWinUpdate(pkWin, kUpdate, iAnswer)) {
        return iAnswer;
    }
    if (auto* pkTrade = dynamic_cast<UserTradeWin*>(pkWin)) {
        return RunTradeUpdate(*pkTrade, kUpdate);
    }
    if (auto* pkVote = dynamic_cast<VoteWin*>(pkWin)) {
        return RunVoteUpdate(*pkVote, kUpdate);
    }
    if (auto* pkQuests = dynamic_cast<KingdomQuestWin*>(pkWin)) {
        return RunKingdomQuestUpdate(*pkQuests, kUpdate);
    }
    if (auto* pkRanking = dynamic_cast<PkKqRankingWin*>(pkWin)) {
        return RunRankingUpdate(*pkRanking, kUpdate);
    }
    if (auto* pkScore = dynamic_cast<KDTeamScoreWin*>(pkWin)) {
        return RunTeamScoreUpdate(*pkScore, kUpdate);
    }
    if (auto* pkTime = dynamic_cast<KQuestTimeWin*>(pkWin)) {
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
