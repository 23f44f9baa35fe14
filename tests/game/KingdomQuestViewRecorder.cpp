/*
 * Turns view calls from the kingdom-quest code into records a test can check. Each override packs
 * its arguments into one RecordView call: a call name, a list of 64-bit numbers, and optionally a
 * text. Most ignore the answer; the two vote getters return what the test's RecordView supplies.
 * No state is kept here.
 */
#include "tests/game/KingdomQuestViewRecorder.h"

namespace {

// Returns an owned string, so the c_str() taken from it in a RecordView call stays valid until
// that call returns, and no longer.
std::string NameOf(const CharName& kName) {
    return std::string(CharNameText(kName));
}

} // namespace

void RecordingKingdomQuestViews::RefreshQuests() {
    RecordView("Refresh", {}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::TakeMemberListAnswer() {
    RecordView("MarkFilled", {}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::ClearMembers() {
    RecordView("ClearRows", {}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::RefreshMembers() {
    // Same record as RefreshQuests, so a test cannot tell the two apart by it; ClearMembers and
    // ClearRows share a name likewise.
    RecordView("Refresh", {}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::AddMember(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // The highest byte read is index 22, so 23 bytes are the minimum. A null or shorter record is
    // still recorded, but with no values or text.
    if (!pucRecord || uiSize < 23) {
        RecordView("AddMember", {}, nullptr, nullptr);
        return;
    }
    RecordView("AddMember", {pucRecord[0], pucRecord[22]}, NameOf(CharNameAt(pucRecord + 2)).c_str(), nullptr);
}
void RecordingKingdomQuestViews::MoveMember(const CharName& kName, std::uint8_t ucTeam) {
    RecordView("MoveMember", {ucTeam}, NameOf(kName).c_str(), nullptr);
}
void RecordingKingdomQuestViews::ShowTeamMark(std::int32_t iTeam) {
    RecordView("MarkTeam", {iTeam}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::SetLives(int iLives) {
    RecordView("SetLives", {iLives}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::SetRemaining(int iCount, bool bShown, const char* pcHint) {
    RecordView("SetRemaining", {iCount, bShown ? 1 : 0}, pcHint, nullptr);
}
void RecordingKingdomQuestViews::SetScores(std::int32_t iOwn, std::int32_t iOther) {
    RecordView("SetScores", {iOwn, iOther}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::ShowTeamScore(const KingdomQuestTeamScore& kScore) {
    // The order is fixed: mark 1, scores 3 and 1, flags 0 and 2, round 4 give {1, 3, 1, 0, 2, 4}.
    RecordView("SetTeamScore",
               {kScore.m_bRoundMark ? 1 : 0, kScore.m_aiScores[0], kScore.m_aiScores[1], kScore.m_aiFlags[0],
                kScore.m_aiFlags[1], kScore.m_iRound},
               kScore.m_pcResult, nullptr);
}
void RecordingKingdomQuestViews::ClearRows() {
    RecordView("ClearRows", {}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::SetRankingValue(std::uint32_t uiValue) {
    RecordView("SetRankingValue", {uiValue}, nullptr, nullptr);
}
void RecordingKingdomQuestViews::AddRow(const char* pcColumns, bool bOwn) {
    RecordView("AddRankingRow", {bOwn ? 1 : 0}, pcColumns, nullptr);
}
void RecordingKingdomQuestViews::SetTitle(const char* pcTitle) {
    RecordView("SetTitle", {}, pcTitle, nullptr);
}
void RecordingKingdomQuestViews::ShowVote(const CharName& kProposer, const CharName& kTarget, std::int32_t iReason,
                                          const char* pcReason, const std::uint8_t*, std::size_t uiEndSize) {
    // A null reason becomes empty text, as appending a null pointer is undefined; "Ann" and "Bob"
    // then give "Ann/Bob/".
    const std::string kText = NameOf(kProposer) + "/" + NameOf(kTarget) + "/" + (pcReason ? pcReason : "");
    // Only the size of the end bytes is recorded, not their content. The cast is needed because
    // braces reject narrowing from size_t.
    RecordView("SetVote", {iReason, static_cast<std::int64_t>(uiEndSize)}, kText.c_str(), nullptr);
}
void RecordingKingdomQuestViews::SetRequestMode(bool bRequest) {
    RecordView("SetVoteMode", {bRequest ? 1 : 0}, nullptr, nullptr);
}
std::int32_t RecordingKingdomQuestViews::GetAnswerSent() const {
    return static_cast<std::int32_t>(RecordView("GetVoteAnswer", {}, nullptr, nullptr));
}
CharName RecordingKingdomQuestViews::GetVoteTarget() const {
    // Stays empty unless RecordView fills it through the pointer.
    std::string kName;
    RecordView("GetVoteTarget", {}, nullptr, &kName);
    return MakeCharName(kName);
}
void RecordingKingdomQuestViews::EndVote() {
    RecordView("Close", {}, nullptr, nullptr);
}
