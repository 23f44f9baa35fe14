// The requests the game screen's input and movement modes send: targeting, NPC talk,
// jump, basic attack, skills at a target or a ground point, item use at a target or a
// point, the private store view and the guild NPC click. Every body is little-endian and
// packed.

#include "game/GameFrameWork.h"

#include "data/ByteFields.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <array>
#include <cstdint>

namespace {

std::array<std::uint8_t, 2> HandleBody(std::uint16_t usHandle) {
    std::array<std::uint8_t, 2> body{};
    PutU16(body.data(), usHandle);
    return body;
}

} // namespace

void GameFrameWork::SendTargetReq(std::uint16_t usHandle) {
    const auto body = HandleBody(usHandle);
    SendZoneMessage(9, 1, body.data(), static_cast<std::uint32_t>(body.size()));
}

void GameFrameWork::SendAct10(std::uint16_t usHandle) {
    const auto body = HandleBody(usHandle);
    SendZoneMessage(8, 10, body.data(), static_cast<std::uint32_t>(body.size()));
}

void GameFrameWork::SendJumpReq() {
    SendZoneMessage(8, 36, nullptr, 0);
}

void GameFrameWork::SendAttackStartReq() {
    SendZoneMessage(9, 43, nullptr, 0);
}

void GameFrameWork::SendBat50() {
    SendZoneMessage(9, 50, nullptr, 0);
}

void GameFrameWork::SendItemUseAtReq(std::uint8_t ucSlot, std::uint16_t usHandle, std::int32_t iX,
                                     std::int32_t iY) {
    std::array<std::uint8_t, 11> body{};
    body[0] = ucSlot;
    PutU16(body.data() + 1, usHandle);
    PutI32(body.data() + 3, iX);
    PutI32(body.data() + 7, iY);
    SendZoneMessage(12, 78, body.data(), static_cast<std::uint32_t>(body.size()));
}

void GameFrameWork::SendPrivateStore7(std::uint16_t usHandle) {
    // The store shown so far goes; the answer opens the window on the new one.
    RkWin* pkStoreWin = GetWin(GameWinSlot::PrivateStoreWin);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance();
        pkManager && pkStoreWin && pkManager->IsOpen(pkStoreWin) && pkStoreWin->IsShown()) {
        pkManager->Close(pkStoreWin);
    }
    const auto body = HandleBody(usHandle);
    SendZoneMessage(26, 7, body.data(), static_cast<std::uint32_t>(body.size()));
}

void GameFrameWork::SendGuildNpcClick(std::uint16_t usHandle) {
    const auto body = HandleBody(usHandle);
    SendWorldMessage(29, 202, body.data(), static_cast<std::uint32_t>(body.size()));
}
