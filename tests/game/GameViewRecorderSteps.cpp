// The recorder's calls that the game once made through the client's window steps (the
// names are the operations' names in the tests' expectations).

#include "tests/game/GameViewRecorder.h"

#include "data/CharName.h"

#include <string>

// Each call on the window is turned into a record: the operation's name, its arguments flattened
// to whole numbers, and at most one text, handed to Record. Operations with a simple result take
// it from the number Record returns, so the answer comes from the recorder and not from any state
// kept here. Operations that exchange a whole struct build a RecordedViewCall themselves and pass
// it to Send with a pointer to a local struct. An expectation therefore has to match the name, the
// order of the numbers and the exact joined text.
void RecordingGameWin::EnterGame(bool bKeyListReceived) {
    Record("EnterGame", {bKeyListReceived ? 1 : 0});
}
void RecordingGameWin::AddPageWin(RkWin* pkPage) {
    // A null page is recorded with an empty text, the same as a page whose name is empty.
    Record("AddPageWin", {}, nullptr, pkPage ? pkPage->GetName() : "");
}
void RecordingGameWin::TakeLiveRecord() {
    Record("TakeLiveRecord");
}
void RecordingGameWin::SetResolutionText(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    Record("SetResolutionText", {uiWidth, uiHeight});
}
void RecordingGameWin::SetTargetName(const char* pcName) {
    Record("SetTargetName", {}, nullptr, pcName);
}
void RecordingGameWin::CloseDialog() {
    Record("CloseDialog");
}
void RecordingGameWin::LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) {
    Record("LoadFaceCut", {iFirst, iSecond});
}
void RecordingGameWin::ShowFaceCut(std::uint16_t usNpcId) {
    Record("ShowFaceCut", {usNpcId});
}
void RecordingGameWin::AddPendingButton(const char* pcAction, const char* pcCaption) {
    // Action and caption share the one text, split by a space. A null caption leaves the space in
    // place, so "Buy" with no caption is recorded as "Buy ". The action must not be null, since a
    // std::string is built from it.
    Record("AddPendingButton", {}, nullptr,
           (std::string(pcAction) + " " + (pcCaption ? pcCaption : "")).c_str());
}
void RecordingGameWin::UpdateForLevel(std::uint8_t ucLevel) {
    Record("UpdateForLevel", {ucLevel});
}
void RecordingGameWin::SetRewardChild(RkWin* pkReward) {
    Record("SetRewardChild", {}, nullptr, pkReward ? pkReward->GetName() : "");
}
bool RecordingGameWin::RecomputeForLevel(std::uint8_t ucLevel) {
    // Any nonzero answer counts as true, negative ones included.
    return Record("RecomputeForLevel", {ucLevel}) != 0;
}
void RecordingGameWin::ClearAvailable() {
    Record("ClearAvailable");
}
void RecordingGameWin::ClearCards() {
    Record("ClearCards");
}
void RecordingGameWin::AddCard(const GameCollectCard& kCard) {
    Record("AddCard", {kCard.m_usCardId, kCard.m_ucCardByte, kCard.m_uiValue, kCard.m_uiTime});
}
void RecordingGameWin::SetSlot(std::uint16_t usSlot, std::uint16_t usValue) {
    Record("SetSlot", {usSlot, usValue});
}
void RecordingGameWin::MarkReward(std::uint32_t uiKey) {
    Record("MarkReward", {uiKey});
}
void RecordingGameWin::ShowCardPage(std::uint16_t usCardId) {
    Record("ShowCardPage", {usCardId});
}
bool RecordingGameWin::HoldsEmptyCard(std::uint16_t usCardId) const {
    return Record("HoldsEmptyCard", {usCardId}) != 0;
}
bool RecordingGameWin::IsBusy() {
    return Record("IsBusy") != 0;
}
void RecordingGameWin::ShowCardView(const GameCardView& kCard) {
    // The same four values in the same order as OpenCardView; only the recorded name tells the two
    // calls apart.
    Record("ShowCardView",
           {kCard.m_uiCardId, kCard.m_uiStars, kCard.m_uiSerial, kCard.m_bUnidentified ? 1 : 0});
}
void RecordingGameWin::OpenCardView(const GameCardView& kCard) {
    Record("OpenCardView",
           {kCard.m_uiCardId, kCard.m_uiStars, kCard.m_uiSerial, kCard.m_bUnidentified ? 1 : 0});
}
bool RecordingGameWin::IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const {
    return Record("IsShowingCard", {uiCardId, uiSerial}) != 0;
}
bool RecordingGameWin::CurrentQuestAllowsVote() const {
    return Record("CurrentQuestAllowsVote") != 0;
}
bool RecordingGameWin::HasQuestPlayer(const char* pcName) const {
    return Record("HasQuestPlayer", {}, nullptr, pcName) != 0;
}
void RecordingGameWin::SetVoteNames(const char* pcUser, const char* pcTarget) {
    // User first, then target, with one space between. Both must be non-null, and a name that
    // itself holds a space can't be told from the separator.
    Record("SetVoteNames", {}, nullptr, (std::string(pcUser) + " " + pcTarget).c_str());
}
void RecordingGameWin::PlaceAtCursor(std::int32_t iX, std::int32_t iY) {
    Record("PlaceAtCursor", {iX, iY});
}
void RecordingGameWin::SetMode(int iMode) {
    Record("SetMode", {iMode});
}
// Both sizes come back in one 64-bit answer, width in the high 32 bits and height in the low 32.
// For 800 by 600 the answer is 0x0000032000000258; an answer of 0 gives 0 by 0.
void RecordingGameWin::GetBoardSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const {
    const auto uiAnswer = static_cast<std::uint64_t>(Record("GetBoardSize"));
    uiWidth = static_cast<std::uint32_t>(uiAnswer >> 32);
    uiHeight = static_cast<std::uint32_t>(uiAnswer);
}
void RecordingGameWin::SetBoardSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    Record("SetBoardSize", {uiWidth, uiHeight});
}
void RecordingGameWin::ShowLargeInform(const char* pcText, std::uint32_t uiRgba, float fSeconds) {
    // The time is recorded in whole milliseconds, so 2.5 seconds becomes 2500 and any remaining
    // fraction is cut off. The explicit cast is needed because a braced list of integers refuses a
    // float.
    Record("ShowLargeInform", {uiRgba, static_cast<std::int64_t>(fSeconds * 1000.0f)}, nullptr,
           pcText);
}
void RecordingGameWin::RemoveName(const CharName& kName) {
    // The temporary string gives Record a null-terminated text and lives until the call returns.
    Record("RemoveName", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::RenameName(const CharName& kOld, const CharName& kNew) {
    Record("RenameName", {}, nullptr,
           (std::string(CharNameText(kOld)) + " " + std::string(CharNameText(kNew))).c_str());
}
// The levels go into the text after the map name, while the numbers hold the dungeon and the level
// count. Map "cave" with levels 10 and 20 is recorded as {usDungeon, 2} and "cave 10 20". With a
// count of 0 the level array is not read and the text is the map name alone.
void RecordingGameWin::SetIndunLevels(std::uint16_t usDungeon, const char* pcMap, const std::uint32_t* puiLevels,
                                      std::size_t uiCount) {
    std::string kText = pcMap;
    for (std::size_t i = 0; i < uiCount; ++i) {
        kText += " " + std::to_string(puiLevels[i]);
    }
    Record("SetIndunLevels", {usDungeon, static_cast<std::int64_t>(uiCount)}, nullptr, kText.c_str());
}
void RecordingGameWin::SelectTab() {
    Record("SelectTab");
}
void RecordingGameWin::SetRestoreFlag(bool bRestore) {
    Record("SetRestoreFlag", {bRestore ? 1 : 0});
}
void RecordingGameWin::ResetGuestBook() {
    Record("ResetGuestBook");
}
void RecordingGameWin::RestoreEditRoom() {
    Record("RestoreEditRoom");
}
// The item travels by pointer, so whatever is written through m_pkEditItem during Send becomes the
// result; if nothing is written, the item is returned as constructed. The pointer refers to a
// local and must not be used after this method returns.
MiniHouseEditItem RecordingGameWin::GetEditItem() const {
    MiniHouseEditItem kItem;
    RecordedViewCall kCall;
    kCall.m_kCall = "GetEditItem";
    kCall.m_pkEditItem = &kItem;
    Send(kCall);
    return kItem;
}
void RecordingGameWin::SetTitle(const char* pcTitle) {
    Record("SetTitle", {}, nullptr, pcTitle);
}
void RecordingGameWin::ClearPassword() {
    Record("ClearPassword");
}
void RecordingGameWin::ResetJoin(const char* pcCount) {
    Record("ResetJoin", {}, nullptr, pcCount);
}
MiniHouseInfoValues RecordingGameWin::GetHouseInfo() const {
    MiniHouseInfoValues kValues;
    RecordedViewCall kCall;
    kCall.m_kCall = "GetHouseInfo";
    kCall.m_pkHouseInfo = &kValues;
    Send(kCall);
    return kValues;
}
void RecordingGameWin::SetHouseSettings(const MiniHouseInfoValues& kValues) {
    // Send gets a pointer to a copy, so a write through it can't reach the caller's const values.
    MiniHouseInfoValues kCopy = kValues;
    RecordedViewCall kCall;
    kCall.m_kCall = "SetHouseSettings";
    kCall.m_pkHouseInfo = &kCopy;
    Send(kCall);
}
void RecordingGameWin::SetPassword(const char* pcPassword) {
    // A null password and an empty one give the same record.
    Record("SetPassword", {}, nullptr, pcPassword ? pcPassword : "");
}
void RecordingGameWin::SetEmotionObject(std::uint32_t uiObjectId, std::uint8_t ucFirst,
                                        std::uint8_t ucSecond) {
    Record("SetEmotionObject", {uiObjectId, ucFirst, ucSecond});
}
void RecordingGameWin::SetDiceReward(std::uint32_t uiBuyPrice, std::uint32_t uiSellPrice,
                                     std::uint16_t usLocation) {
    Record("SetDiceReward", {uiBuyPrice, uiSellPrice, usLocation});
}
void RecordingGameWin::ForgetObject() {
    Record("ForgetObject");
}
// The answer packs both fields: bits 16 to 23 fill the first member and the low 16 bits the
// second, with higher bits dropped. An answer of 0x00030102 gives 3 and 258. The braces fill the
// members by position, so their order in MiniHouseRepairRequest matters.
MiniHouseRepairRequest RecordingGameWin::GetRepairRequest() const {
    const std::int64_t iAnswer = Record("GetRepairRequest");
    return {static_cast<std::uint8_t>(iAnswer >> 16), static_cast<std::uint16_t>(iAnswer)};
}
