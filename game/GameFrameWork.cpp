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

ScenarioAreaTriggers* GameFrameWork::GetAreaTriggers() {
    return AreaInfoMgr::GetInstance();
}

GameFrameWork* GameFrameWork::Find() {
    return static_cast<GameFrameWork*>(RkFrameMgr::Instance().GetFrameWork(&ms_RTTI));
}

bool GameFrameWork::IsMarketSearchRecent(float fNow) const {
    return HasMarketSearchWin() && fNow - m_fLastMarketSearchTime <= kMarketSearchRecentSeconds;
}
