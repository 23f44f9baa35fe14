/*
 * Holds the small, self-contained parts of the game framework: scenario area replies, the
 * abnormal-state request, lookup of the framework itself, the resolution table and the re-login
 * hand-over. Requests go through the network manager's zone connection, not through the connection
 * members held here. The constructor fills the resolution table before GetAspectClass can search
 * it, and the destructor releases the field's houses and the collision group.
 */
#include "game/GameFrameWork.h"

#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/ScenarioAreaTriggers.h"
#include "engine/collision/NiCollisionGroup.h"
#include "game/MiniHouseEntrances.h"
#include "login/AccountFrameWork.h"
#include "platform/Log.h"
#include "ui/KeyMap.h"

#include <algorithm>
#include <cstring>

RkImplementFrameWork(GameFrameWork, RkFrameWork);

namespace {

// Both area replies share this body and differ only in the command. The buffer starts zeroed, so a
// short name is padded and a null name sends 32 zero bytes.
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
    // The department sits above the low 10 command bits: 9 * 1024 + 84 = 9300, or 0x2454, stored
    // as 54 24.
    constexpr std::uint16_t kOpcode = 9 << 10 | 84;
    return {static_cast<std::uint8_t>(kOpcode & 0xFF), static_cast<std::uint8_t>(kOpcode >> 8),
            static_cast<std::uint8_t>(usKey & 0xFF), static_cast<std::uint8_t>(usKey >> 8)};
}

void GameFrameWork::SendAbStateRequest(std::uint16_t usKey) {
    const std::array<std::uint8_t, 4> kMessage = BuildAbStateRequest(usKey);
    // SendToZone takes department and command separately, so the opcode is split again (9300 >> 10
    // = 9, 9300 & 0x3FF = 84) and only the two key bytes go as the body.
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(kMessage[0] | kMessage[1] << 8);
    NetMgr::Instance().SendToZone(usOpcode >> 10, usOpcode & 0x3FF, kMessage.data() + 2, 2);
}

ScenarioAreaTriggers* GameFrameWork::GetAreaTriggers() {
    return AreaInfoMgr::GetInstance();
}

GameFrameWork* GameFrameWork::Find() {
    // The lookup goes by this class's own RTTI, which is what the unchecked downcast relies on.
    return static_cast<GameFrameWork*>(RkFrameMgr::Instance().GetFrameWork(&ms_RTTI));
}

bool GameFrameWork::IsMarketSearchRecent(float fNow) const {
    // With the window set and the last search at 10.0, a time of 13.0 is still recent and 13.5 is
    // not.
    return HasMarketSearchWin() && fNow - m_fLastMarketSearchTime <= kMarketSearchRecentSeconds;
}

namespace {

// The display modes of the option pages with their aspect classes (1600 x 900 is listed
// twice; the first entry answers).
constexpr GameFrameWork::Resolution kGameResolutions[GameFrameWork::kResolutionCount] = {
    {800, 600, 0, 0},    {1024, 768, 0, 0},  {1280, 768, 0, 1},  {1280, 960, 0, 0},
    {1280, 1024, 0, 2},  {1400, 1050, 0, 0}, {1600, 1200, 0, 0}, {1600, 900, 0, 4},
    {1920, 1400, 0, 4},  {1920, 1200, 0, 3}, {1680, 1050, 0, 3}, {1280, 800, 0, 3},
    {1600, 900, 0, 4},   {1440, 900, 0, 3},  {1920, 1080, 0, 4}};

} // namespace

GameFrameWork::GameFrameWork() {
    InitResolutionTable();
    ResetPlayGuide();
    // Room reserved ahead to spare early reallocations; it is no upper limit.
    m_kRecentRequests.reserve(100);
}

GameFrameWork::~GameFrameWork() {
    // The field's houses go with the game screen, before the engine shuts down.
    MiniHouseEntrances::Instance().Clear(true);
    // The framework owns the collision group through a raw pointer, so it must be deleted by hand;
    // deleting null does nothing.
    delete m_pkCollisionGroup;
    m_pkCollisionGroup = nullptr;
}

void GameFrameWork::InitResolutionTable() {
    // Source and destination are both sized by kResolutionCount, so a new mode needs that constant
    // raised along with its row.
    std::copy(std::begin(kGameResolutions), std::end(kGameResolutions), m_akResolutions.begin());
}

std::uint32_t GameFrameWork::GetAspectClass(std::uint32_t uiWidth, std::uint32_t uiHeight) const {
    for (const Resolution& entry : m_akResolutions) {
        if (entry.m_uiWidth == uiWidth && entry.m_uiHeight == uiHeight) {
            return entry.m_uiAspectClass;
        }
    }
    // Class 0 is also a real class, as for 800 x 600, so a caller cannot tell an unlisted size
    // from a listed one of that class.
    return 0;
}

Net* GameFrameWork::GetZoneNet() const {
    // The caller gets a plain pointer without a reference of its own, so it must not outlive the
    // connection held here.
    return m_spZoneNet;
}

Net* GameFrameWork::GetWorldNet() const {
    return m_spWorldNet;
}

bool GameFrameWork::ArmRelogin(const std::uint8_t* pucKey, std::size_t size) {
    auto* account = static_cast<AccountFrameWork*>(
        RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
    // The size must match exactly, because the copy below reads a full key's length from the
    // caller's buffer.
    if (!account || !pucKey || size != AccountLogin::kReloginKeySize) {
        return false;
    }
    std::array<std::uint8_t, AccountLogin::kReloginKeySize> key;
    std::memcpy(key.data(), pucKey, key.size());
    account->ArmRelogin(key);
    return true;
}
