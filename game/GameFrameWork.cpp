#include "game/GameFrameWork.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/ScenarioAreaTriggers.h"

#include <cstring>

RkImplementFrameWork(GameFrameWork, RkFrameWork);

namespace {

void SendAreaName(std::uint32_t command, const char* areaName) {
    char body[GameFrameWork::kAreaNameSize] = {};
    if (areaName) {
        // At most 32 characters; a 32-character name fills the body without a terminator.
        std::memcpy(body, areaName, strnlen(areaName, sizeof(body)));
    }
    NetMgr::Instance().SendToZone(GameFrameWork::kScenarioDepartment, command, body, sizeof(body));
}

} // namespace

void GameFrameWork::SendScenarioReply6(const char* areaName) {
    SendAreaName(kAreaEnteredCommand, areaName);
}

void GameFrameWork::SendScenarioReply8(const char* areaName) {
    SendAreaName(kAreaLeftCommand, areaName);
}

std::array<std::uint8_t, 4> GameFrameWork::BuildAbStateRequest(std::uint16_t usKey) {
    constexpr std::uint16_t kOpcode = 9 << 10 | 84;
    return {static_cast<std::uint8_t>(kOpcode & 0xFF), static_cast<std::uint8_t>(kOpcode >> 8),
            static_cast<std::uint8_t>(usKey & 0xFF), static_cast<std::uint8_t>(usKey >> 8)};
}

void GameFrameWork::SendAbStateRequest(std::uint16_t usKey) {
    const std::array<std::uint8_t, 4> kMessage = BuildAbStateRequest(usKey);
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(kMessage[0] | kMessage[1] << 8);
    NetMgr::Instance().SendToZone(usOpcode >> 10, usOpcode & 0x3FF, kMessage.data() + 2, 2);
}

ScenarioAreaTriggers* GameFrameWork::GetAreaTriggers() {
    return AreaInfoMgr::GetInstance();
}

GameFrameWork* GameFrameWork::Find() {
    return static_cast<GameFrameWork*>(RkFrameMgr::Instance().GetFrameWork(&ms_RTTI));
}

bool GameFrameWork::IsMarketSearchRecent(float fNow) const {
    return HasMarketSearchWin() && fNow - m_fLastMarketSearchTime <= kMarketSearchRecentSeconds;
}
