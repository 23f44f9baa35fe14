/*
 * Walks the main character to a gamble object's seat and later asks the server for that seat.
 * HandleGambleSeat turns the seat's model node into a world point, starts the walk and leaves the
 * target with the dice task. Once the task calls one of its two SendSit methods, SendGambleSit
 * faces the character to the object and sends the request. Both halves look the object up by
 * handle again, so no actor pointer is kept during the walk.
 */
#include "game/GambleSeat.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "game/GambleHouseMessages.h"
#include "game/MHDiceGameTask.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr float kSeatNodeScale = 1.5f;
constexpr std::uint32_t kSeatKindDice = 1;
constexpr std::uint32_t kSeatKindSlot = 2;
constexpr std::uint32_t kSitDiceCommand = 100;
constexpr std::uint32_t kSitSlotCommand = 200;
constexpr std::int32_t kSeatAutoMoveKind = 1;

// The object's model node of the seat ("Avatar01" for seat 0).
const NiAVObject* GambleSeatNode(Char& kObject, std::uint8_t ucSeat) {
    NiNode* pkModel = kObject.GetNodeA();
    if (!pkModel) {
        return nullptr;
    }
    char acName[16];
    // Seats count from 0 but nodes from 1, with at least two digits: seat 0 gives "Avatar01", seat
    // 11 "Avatar12". The largest byte gives "Avatar256", which still fits the buffer.
    std::snprintf(acName, sizeof(acName), "Avatar%.2d", static_cast<int>(ucSeat) + 1);
    return pkModel->GetObjectByName(acName);
}

} // namespace

NiPoint3 GambleSeatPoint(const NiPoint3& kObject, const NiMatrix3& kRotate, const NiPoint3& kSeatNode) {
    return kObject + kRotate * (kSeatNode * kSeatNodeScale);
}

NiPoint3 GambleSeatPoint(const NiPoint3& kObject, const NiAVObject& kSeatNode) {
    const NiNode* pkModel = kSeatNode.GetParent();
    // A node without a parent is taken as unrotated, so only its scaled translation is added to
    // the object's position.
    return GambleSeatPoint(kObject, pkModel ? pkModel->GetWorldRotate() : NiMatrix3::IDENTITY,
                           kSeatNode.GetTranslate());
}

// The result stays within 0 to 180 and the cast drops the fraction. Toward +x, dy is 0, the angle
// 90 and the byte 45; toward -x the same 45 is mirrored to 135.
std::uint8_t GambleHeadingByte(const NiPoint3& kFrom, const NiPoint3& kTo) {
    float dx = kTo.x - kFrom.x;
    float dy = kTo.y - kFrom.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two points on the same spot skip the division; dy stays 0, so the byte is 45.
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    float a = 0.0f;
    // Rounding can leave dy slightly outside -1 to 1, where acos gives NaN, so both ends are
    // settled without calling it.
    if (dy <= -1.0f) {
        a = 180.0f;
    } else if (dy < 1.0f) {
        a = std::acos(dy) * 180.0f / std::numbers::pi_v<float>;
    }
    float h = a / 2.0f;
    if (dx < 0.0f) {
        h = 180.0f - h;
    }
    return static_cast<std::uint8_t>(h);
}

NiPoint3 GambleHeadingDirection(std::uint8_t ucHeading) {
    const float angle = static_cast<float>(ucHeading) * 2.0f * std::numbers::pi_v<float> / 180.0f;
    return NiPoint3(std::sin(angle), std::cos(angle), 0.0f);
}

void HandleGambleSeat(MHDiceGameTask& kTask, std::uint16_t usObject, std::uint32_t uiKind, std::uint8_t ucSeat) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkObject = pkManager ? pkManager->FindByHandle(usObject) : nullptr;
    MainChar* pkMain = g_pkMainChar;
    // Every lookup is checked before the first change, so a missing object, character or node
    // leaves both the walk and the task untouched.
    if (!pkObject || !pkMain) {
        return;
    }
    const NiAVObject* pkNode = GambleSeatNode(*pkObject, ucSeat);
    if (!pkNode) {
        return;
    }
    NiPoint3 kObjectPos;
    pkObject->GetPosition(kObjectPos);
    const NiPoint3 kSeat = GambleSeatPoint(kObjectPos, *pkNode);
    pkMain->SetAutoMoveKind(kSeatAutoMoveKind);
    pkMain->SetMoveDestination(kSeat);
    pkMain->StartPendingMove();
    // Other kinds leave the task as it was; the task's frame watches the walk.
    if (uiKind == kSeatKindDice || uiKind == kSeatKindSlot) {
        kTask.SetWalkTarget(uiKind == kSeatKindDice ? MHDiceGameTask::kStateWalkToDice : MHDiceGameTask::kStateWalkToSlot,
                            kSeat.x, kSeat.y, usObject, ucSeat);
    }
}

void SendGambleSit(MHDiceGameTask& kTask, bool bSlotMachine, std::uint16_t usObject, std::uint8_t ucSeat) {
    if (!bSlotMachine && !kTask.IsJoinEnabled()) {
        return;
    }
    // The heading stays 0 when the object or the main character is missing; the request still goes
    // out.
    std::uint8_t ucHeading = 0;
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkObject = pkManager ? pkManager->FindByHandle(usObject) : nullptr;
    if (pkObject && g_pkMainChar) {
        NiPoint3 kHere;
        NiPoint3 kThere;
        g_pkMainChar->GetPosition(kHere);
        pkObject->GetPosition(kThere);
        ucHeading = GambleHeadingByte(kHere, kThere);
        g_pkMainChar->SetHeading(GambleHeadingDirection(ucHeading));
    }
    // Checked only after the turn: a player already in a dice game still faces the table, but
    // nothing is sent.
    if (!bSlotMachine && kTask.IsInGame()) {
        return;
    }
    // The handle goes low byte first: 0x1234 is sent as 34 12, then seat and heading.
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usObject), static_cast<std::uint8_t>(usObject >> 8),
                                     ucSeat, ucHeading};
    SendGambleRequest(bSlotMachine ? kSitSlotCommand : kSitDiceCommand, aucBody, sizeof(aucBody));
}

void MHDiceGameTask::SendSitDiceTable(std::uint16_t usObject, std::uint8_t ucSeat) {
    SendGambleSit(*this, false, usObject, ucSeat);
}

void MHDiceGameTask::SendSitSlotMachine(std::uint16_t usObject, std::uint8_t ucSeat) {
    SendGambleSit(*this, true, usObject, ucSeat);
}
