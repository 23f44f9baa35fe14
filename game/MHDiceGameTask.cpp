#include "game/MHDiceGameTask.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"

namespace {

constexpr std::uint32_t kDiceDepartment = 43;
constexpr std::uint32_t kJoinCommand = 1;
constexpr std::uint32_t kExitCommand = 5;
constexpr std::uint32_t kRewardInfoCommand = 11;

// The first row of the table (missing rows skipped): its first values are the
// dividends, each set when the row holds it.
template <class Table>
bool ReadDividends(std::array<std::uint16_t, MHDiceGameTask::kDividendCount>& aus) {
    const Table* table = Table::GetInstance();
    if (!table) {
        return false;
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (!row) {
            continue;
        }
        bool complete = true;
        for (std::size_t d = 0; d < aus.size(); ++d) {
            complete = complete && row.Has(d * 2, 2);
            aus[d] = row.U16(d * 2);
        }
        return complete;
    }
    return false;
}

} // namespace

NiPointer<MHDiceGameTask> MHDiceGameTask::ms_spInstance;

void MHDiceGameTask::Create(GameFrameWork* pkFramework) {
    if (ms_spInstance || !GetRootTask()) {
        return;
    }
    ms_spInstance = new MHDiceGameTask();
    ms_spInstance->SetParentTarget(pkFramework);
    ms_spInstance->m_pkFramework = pkFramework;
}

void MHDiceGameTask::Release() {
    ms_spInstance = nullptr;
}

MHDiceGameTask::MHDiceGameTask() = default;

MHDiceGameTask::~MHDiceGameTask() = default;

void MHDiceGameTask::OnStart() {
    m_iPhase = kBetting;
    m_bJoinEnabled = ReadDividends<DiceDividIndTab>(m_ausDividends);
}

bool MHDiceGameTask::RequestJoin() {
    if (!m_bJoinEnabled) {
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage("Initialize Failed. Join not enable");
        }
        return false;
    }
    if (!m_bInGame) {
        NetMgr::Instance().SendToZone(kDiceDepartment, kJoinCommand, nullptr, 0);
    }
    return true;
}

void MHDiceGameTask::RequestExit() {
    // A player with bets on the table is asked first while betting runs; the bets arrive
    // with the table's messages.
    if (m_iPhase == kRolling || m_iPhase == kResult) {
        m_bLeavingAtRoundEnd = true;
        if (m_pkFramework) {
            const char* text = TextData2::GetText(kLeaveAtRoundEndText);
            m_pkFramework->ShowSystemMessage(text);
            m_pkFramework->ShowAnnounce(text, GetColorInfo(kAnnounceColourRow));
        }
        return;
    }
    NetMgr::Instance().SendToZone(kDiceDepartment, kExitCommand, nullptr, 0);
}

void MHDiceGameTask::RequestRewardMoneyInfo(std::uint16_t usSlot) {
    std::uint8_t body[2];
    PutU16(body, usSlot);
    NetMgr::Instance().SendToZone(kDiceDepartment, kRewardInfoCommand, body, sizeof(body));
}

bool MHDiceGameTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                              const void* pvPayload) {
    return HandleGambleHouseMessage(*this, iDepartment, iCommand, iLength, pvPayload);
}

void MHDiceGameTask::Update(float fTime) {
    UpdateGambleHouse(*this, fTime);
}

NiPointer<MHDiceGameTask> GetDiceGameTask() {
    return NiPointer<MHDiceGameTask>(MHDiceGameTask::Find());
}
