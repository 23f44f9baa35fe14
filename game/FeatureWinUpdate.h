#pragma once
// What the trade, soul-stone, kingdom-quest, vote, ranking and title windows are told
// when their messages arrive (GameWinStep::FeatureUpdate). The framework names the window
// by its slot; the update says what to show. The game keeps the state these windows draw
// (GameTrade.h); a window not built yet skips the update and the message is still taken.

#include "data/CharName.h"

#include <cstddef>
#include <cstdint>

class Item;

enum class FeatureWinKind : std::uint16_t {
    // Any of these windows: opened on screen; closed; redraws from the game's state.
    Open,
    Close,
    Refresh,
    // UserTradeWin: the two names (`m_pcText` own, `m_pcOther` partner); the partner's
    // money (`m_iA`) in its four price fields; the lock button and money fields enabled
    // again and its lock state cleared.
    SetTradeNames,
    SetPartnerMoney,
    UnlockTrade,
    // InventoryWin: the bag slot `m_iA` dimmed (offered in a trade) or no longer.
    DimBagSlot,
    UndimBagSlot,
    // StatusWin: its soul-stone display. ShortCutWin and ActionWin: their HP (`m_iA` 0)
    // or SP (1) stone icons.
    RefreshStones,
    RefreshStoneIcons,
    // KingdomQuestPlayerList: clears its rows; a participant record (`m_pucData`, 23 bytes)
    // added. KingdomQuestTeamList: clears both lists; a participant record (`m_pucData`)
    // added, or without a record the named participant (`m_pkName`) moved to team `m_iA`;
    // the chosen team `m_iA` marked. Both and KingdomQuestWin: the list request's cooldown
    // taken (a list answer came).
    ClearRows,
    AddPlayerRow,
    PutTeamEntry,
    MarkTeam,
    MarkFilled,
    // KQuestTimeWin: the first `m_iA` of its five life icons; the remaining count `m_iA`
    // with the hint `m_pcText` (`m_iB` 0: the number hidden).
    SetLives,
    SetRemaining,
    // KQScoreWin: the two scores (`m_iA`, `m_iB`).
    SetScores,
    // KDTeamScoreWin: stage mode `m_iA`, scores (`m_iB`, `m_iC`), marks (`m_iD`, `m_iE`),
    // the stage number `m_iF` and its text `m_pcText` (null: none); its title text
    // `m_pcOther` (null: kept).
    SetTeamScore,
    // VoteWin: the names (`m_pkName` proposer, `m_pkOther` target), the kind `m_iA`, the
    // reason `m_pcText` and the 36-byte start time `m_pucData`; mode `m_iA` (0 voting, 1
    // proposal; a proposal preselects kind 1 with title `m_pcText` and reason `m_pcOther`);
    // the answer it remembers (answered: 0 none, 1 yes, 2 no); its target's name (answered
    // into `m_pkOther`).
    SetVote,
    SetVoteMode,
    GetVoteAnswer,
    GetVoteTarget,
    // PkKqRankingWin: the ranking value `m_iA`; a row of texts (`m_pcText` the columns
    // joined by '\t', `m_iA` 1: the main character's row, coloured); its title `m_pcText`.
    // PkRealTiemRankWin: the row of `m_pkName` takes the three values (`m_iA`, `m_iB`,
    // `m_iC`) or is added; the rows are sorted and numbered from 1.
    SetRankingValue,
    AddRankingRow,
    SetTitleText,
    PutRealTimeRank,
    SortRealTimeRanks,
    // mhRepairObjWin: its base time `m_iA` (seconds since 1970).
    SetServerTime,
    // WeaponTitleWin or WeaponTitleDeleteWin: shows the weapon `m_pkItem` again (unless it is
    // locked); the slots showing the item at location `m_iA` are cleared.
    ShowWeapon,
    ClearLicenceSlots,
    // CharInfoWin: the title entry {id `m_iA`, level `m_iB`, value `m_iC`}; its title label
    // `m_pcText`; its titles redrawn (it stands for the title window, which the game
    // screen does not make).
    SetTitleEntry,
    SetTitleLabel,
    RefreshTitles,
    Count
};

struct FeatureWinUpdate {
    FeatureWinKind m_eKind = FeatureWinKind::Refresh;
    const CharName* m_pkName = nullptr;
    CharName* m_pkOther = nullptr;
    std::int64_t m_iA = 0;
    std::int64_t m_iB = 0;
    std::int64_t m_iC = 0;
    std::int64_t m_iD = 0;
    std::int64_t m_iE = 0;
    std::int64_t m_iF = 0;
    const char* m_pcText = nullptr;
    const char* m_pcOther = nullptr;
    const char* m_pcTip = nullptr;
    const std::uint8_t* m_pucData = nullptr;
    std::size_t m_uiSize = 0;
    Item* m_pkItem = nullptr;
};

// The name of a kind (for logs and tests).
const char* FeatureWinKindName(FeatureWinKind eKind);
