// The movement side of department 8: other characters' walks, runs, fast moves, paths and
// stops; the server's corrections of the main character; stances, jumps, emotes and named
// actions; the production bar; mounts and riding pets; and the requests with which the
// main character reports its timed emotes and the end of a navigator route. Every body
// is checked against the fields it carries: a short one is dropped whole and changes
// nothing.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/LittleEndian.h"
#include "data/ActionViewTable.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/ActServices.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/SightServices.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

using LittleEndian::ReadU16;
using LittleEndian::ReadU32;

namespace {

constexpr std::uint32_t kActDepartment = 8;
constexpr std::uint32_t kActEmoteTimeCommand = 34;
constexpr std::uint32_t kActNavigatorDoneCommand = 112;

constexpr std::uint32_t kActWalkMode = 0;
constexpr std::uint32_t kActRunMode = 1;
constexpr std::uint8_t kActPeaceState = 1;
constexpr std::uint8_t kActRidePetState = 6;
// Passed to ChangeState for mounting and dismounting alike; the bool beside it tells which of the
// two is meant.
constexpr std::uint8_t kActRideMode = 4;

// The dismount reply, On_NC_ACT_RIDE_OFF_ACK, is compared with this same code.
constexpr std::uint16_t kRideOnDone = 2689;
constexpr std::uint16_t kRideOnRefusedA = 2691;
constexpr std::uint16_t kRideOnRefusedB = 2694;
constexpr std::uint32_t kRideRefusedAText = 0x3B582498;  // TextData
constexpr std::uint32_t kRideRefusedBText = 0x786078BD;  // TextData2
constexpr std::uint32_t kRidePetOnText = 0x43482579;     // TextData
constexpr std::uint32_t kRidePetHungryText = 0x81A4DDE2; // TextData
constexpr std::uint16_t kResult104Done = 7208;
constexpr std::uint16_t kNavigatorDone = 9216;
constexpr std::uint32_t kNavigatorStoppedText = 0x3C517589; // TextData2
constexpr float kNavigatorStoppedSeconds = 3.0f;
constexpr const char* kRidePetOnEffect = "Pet_St01";
constexpr const char* kRidePetOffEffect = "Pet_Fi01";
constexpr const char* kCollectAction = "ActionCollect";
// The camera's turn toward the first point of a path the server gives the main character.
constexpr int kPathCameraTurn = 540;

// The fields of a movement segment (8/24, 8/26, 8/105).
constexpr std::int32_t kSegmentSize = 20;
// Two 32-bit coordinates, x then y.
constexpr std::size_t kPathPointSize = 8;
// Actor handle at 0, speed at 2, point count at 5; the points follow from byte 6. Byte 4 is not
// read.
constexpr std::size_t kPathHeaderSize = 6;

// Returns the length it was given, so a handler that drops a message returns the same value as one
// that has handled it.
std::int32_t ActDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// A plain look-up: an unknown handle gives null and nothing is asked of the server, unlike
// FindActorOrRequest. It also gives null while there is no character manager.
Char* FindActor(std::uint16_t usHandle) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
}

// The null test matters before the main character exists: without it, a null actor would equal a
// null g_pkMainChar.
bool IsMainChar(const Char* pkActor) {
    return pkActor && pkActor == g_pkMainChar;
}

// The point on the ground at (x, y); its height stays 0 where the ground is not found.
NiPoint3 GroundPoint(float fX, float fY, bool* pbFound = nullptr) {
    NiPoint3 kPoint(fX, fY, 0.0f);
    const bool bFound = FieldScene::Instance().GetGroundHeight(fX, fY, kPoint.z);
    if (pbFound) {
        *pbFound = bFound;
    }
    return kPoint;
}

// Measured on the ground plane; height takes no part, so slopes do not change the scaled speeds.
float PlaneDistance(float fX0, float fY0, float fX1, float fY1) {
    return std::hypot(fX1 - fX0, fY1 - fY0);
}

// One straight move of an actor, from a start point to an end point, with the speed the server
// gives for its whole length.
struct Segment {
    std::uint16_t m_usHandle = 0;
    float m_fFromX = 0.0f;
    float m_fFromY = 0.0f;
    float m_fToX = 0.0f;
    float m_fToY = 0.0f;
    std::uint16_t m_usSpeed = 0;
};

// Reads 20 bytes without checking, so callers must test the length first. Coordinates come as
// unsigned 32-bit integers and are converted to float, not reinterpreted as float bits.
Segment ReadSegment(const std::uint8_t* pucPayload) {
    Segment kSegment;
    kSegment.m_usHandle = ReadU16(pucPayload);
    kSegment.m_fFromX = static_cast<float>(ReadU32(pucPayload + 2));
    kSegment.m_fFromY = static_cast<float>(ReadU32(pucPayload + 6));
    kSegment.m_fToX = static_cast<float>(ReadU32(pucPayload + 10));
    kSegment.m_fToY = static_cast<float>(ReadU32(pucPayload + 14));
    kSegment.m_usSpeed = ReadU16(pucPayload + 18);
    return kSegment;
}

// The speed that keeps the actor's arrival: the segment's speed scaled from the segment's
// length to what is left of it from where the actor stands; 0 when either is 0.
float ScaledSpeed(const Char& kActor, const Segment& kSegment) {
    // For a segment from (0, 0) to (100, 0) at speed 120, an actor standing at (40, 0) has 60 left
    // and gets 60 * 120 / 100 = 72. One lagging behind at (-50, 0) has 150 left and gets 180, so
    // both arrive when the server expects it.
    NiPoint3 kPosition;
    kActor.GetPosition(kPosition);
    const float fLeft = PlaneDistance(kPosition.x, kPosition.y, kSegment.m_fToX, kSegment.m_fToY);
    const float fWhole =
        PlaneDistance(kSegment.m_fFromX, kSegment.m_fFromY, kSegment.m_fToX, kSegment.m_fToY);
    // The test of the whole length also guards the division below. Callers read 0 as "no usable
    // speed" and each has its own fallback: a walk takes the default speed, a run is placed at the
    // end point.
    if (fLeft == 0.0f || fWhole == 0.0f || kSegment.m_usSpeed == 0) {
        return 0.0f;
    }
    return fLeft * kSegment.m_usSpeed / fWhole;
}

// The actor of a walk or run (8/24, 8/26): never the main character, looked up or asked
// for, its queued path cleared; null when the segment goes no further (also while a dash
// runs).
Char* SegmentWalker(GameFrameWork& kGame, const Segment& kSegment, std::uint32_t uiCommand) {
    // Compared by handle before any look-up, so a segment naming the main character neither clears
    // its path nor causes a request.
    if (g_pkMainChar && kSegment.m_usHandle == g_pkMainChar->GetHandle()) {
        return nullptr;
    }
    Char* pkActor = kGame.FindActorOrRequest(kSegment.m_usHandle, kActDepartment, uiCommand);
    if (!pkActor) {
        return nullptr;
    }
    // Cleared before the dash test: a dashing actor loses its queued points too, although the
    // segment itself is not applied to it.
    pkActor->ClearPathPoints();
    return pkActor->IsDashing() ? nullptr : pkActor;
}

// Plays a 32-bit action code from a message as the group and sub-group that SplitActionCode takes
// from it; the code's last two digits have no effect.
void PlayWireActionCode(Char& kActor, std::uint32_t uiCode) {
    const auto [iGroup, iSub] = GameFrameWork::SplitActionCode(uiCode);
    kActor.PlayActionGroup(iGroup, iSub);
}

// The emote of an ActionViewInfo row: the row's first byte (nothing without the row).
bool PlayEmoteRow(Char& kActor, std::uint8_t ucRowId) {
    // The false result lets On_NC_ACT_SOMEONEEMOTETIME_CMD leave the timer alone when the id has
    // no row.
    const ActionViewInfo kRow = GetActionViewInfo(ucRowId);
    if (!kRow) {
        return false;
    }
    kActor.GetStanceCode(kRow.GetId());
    return true;
}

// The action name of 8/116 and 8/117: up to its terminator, never past the body.
std::string_view ActionName(std::int32_t iLength, const std::uint8_t* pucPayload) {
    const auto* pcName = reinterpret_cast<const char*>(pucPayload + 2);
    // The handlers have checked for at least 3 bytes, so the subtraction stays positive; a length
    // below 2 would turn into a huge limit. A 10-byte body allows at most 8 characters. The view
    // points into the message body and must not be kept after it.
    return {pcName, strnlen(pcName, static_cast<std::size_t>(iLength) - 2)};
}

void EffectAt(const char* pcName, const Char& kActor) {
    // Does nothing until the effect service is set, so the ride handlers can call it
    // unconditionally.
    if (const auto& kEffectAt = GetSightServices().m_kEffectAt) {
        NiPoint3 kPosition;
        kActor.GetPosition(kPosition);
        kEffectAt(pcName, kPosition);
    }
}

} // namespace

// One shared set of callbacks for the whole process, created on the first call. A callback may be
// unset, so the handlers test each one before calling it.
ActServices& GetActServices() {
    static ActServices s_kServices;
    return s_kServices;
}

// Splits a decimal code into its ten-thousands part and its hundreds part, both kept at full
// magnitude. 1230456 gives 1230000 and 400: 1230456 / 100 is 12304, its last two digits are 04,
// and 4 * 100 is 400. The final 56 is dropped.
std::pair<std::int32_t, std::int32_t> GameFrameWork::SplitActionCode(std::uint32_t uiCode) {
    return {static_cast<std::int32_t>(uiCode / 10000 * 10000),
            static_cast<std::int32_t>(uiCode / 100 % 100 * 100)};
}

// ---- requests -----------------------------------------------------------------------------

void GameFrameWork::SendEmoteTimeReq(std::uint8_t ucActionViewId, std::uint16_t usMs) {
    // The time is written low byte first by hand, so the body does not depend on the machine's
    // byte order or on struct padding. 1500 ms (0x05DC) goes out as DC 05. The 16-bit parameter
    // limits the time to 65535 ms.
    const std::uint8_t aucBody[3] = {ucActionViewId, static_cast<std::uint8_t>(usMs & 0xFF),
                                     static_cast<std::uint8_t>(usMs >> 8)};
    SendZoneMessage(kActDepartment, kActEmoteTimeCommand, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendNavigatorDoneReq() {
    // The byte's meaning is open; it always goes as 0.
    const std::uint8_t ucDecision = 0;
    // The request is sent and move reporting switched off even without a main character; just the
    // mover update in between depends on it.
    SendZoneMessage(kActDepartment, kActNavigatorDoneCommand, &ucDecision, 1);
    if (g_pkMainChar) {
        g_pkMainChar->UpdateMover();
    }
    SetMoveReport(false);
}

// Changes the main character's riding state and plays the ride sound, for getting on and getting
// off alike. Callers that mount must set the mount id beforehand, because the sound is chosen by
// it.
void GameFrameWork::SetRiding(bool bOn, std::uint8_t ucState) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return;
    }
    pkMain->ChangeState(bOn, ucState);
    const ActServices& kServices = GetActServices();
    // The id is read after the state change, and 0xFFFF means there is no mount to play a sound
    // for.
    if (kServices.m_kRideSound && pkMain->GetMountId() != 0xFFFF) {
        kServices.m_kRideSound(pkMain->GetMountId());
    }
}

// ---- stances, stops and speeds --------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_STATE_CMD(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return ActDropped(__func__, iLength);
    }
    // The last two arguments are this message's own department and command; the other handlers
    // that ask for an unknown actor pass theirs in the same way.
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kActDepartment, 9);
    // Skips SetState when the state is already the wanted one, so a repeated message does not
    // apply it again.
    if (pkActor && pkActor->GetState() != pucPayload[2]) {
        pkActor->SetState(pucPayload[2]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONESTOP_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    // Handle at 0, x at 2 and y at 6, each coordinate 32 bits wide.
    if (iLength < 10) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kActDepartment, 19);
    if (!pkActor) {
        return iLength;
    }
    const std::int32_t iActionState = pkActor->GetActionState();
    // Action states 1 to 3 are ended with the idle action; an actor in another state goes on with
    // what it is playing and is merely repositioned.
    if (iActionState >= 1 && iActionState <= 3) {
        pkActor->PlayIdle();
    }
    // A dash keeps control of the position until it ends, so the stop point is not applied during
    // one.
    if (!pkActor->IsDashing()) {
        pkActor->SetGroundPosition(static_cast<float>(ReadU32(pucPayload + 2)),
                                   static_cast<float>(ReadU32(pucPayload + 6)), 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONESPEED_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return ActDropped(__func__, iLength);
    }
    // Sets the run speed alone; the walk speed stays as it was.
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        pkActor->SetRunSpeed(ReadU16(pucPayload + 2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_MYSPEED_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return ActDropped(__func__, iLength);
    }
    // The body has no handle because it concerns the main character: walk speed at 0, run speed at
    // 2.
    if (g_pkMainChar) {
        g_pkMainChar->SetWalkSpeed(ReadU16(pucPayload));
        g_pkMainChar->SetRunSpeed(ReadU16(pucPayload + 2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEJUMP_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        pkActor->TryRecover();
    }
    return iLength;
}

// ---- other characters' moves ---------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEWALK_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (iLength < kSegmentSize) {
        return ActDropped(__func__, iLength);
    }
    const Segment kSegment = ReadSegment(pucPayload);
    Char* pkActor = SegmentWalker(*this, kSegment, 24);
    if (!pkActor) {
        return iLength;
    }
    const float fSpeed = ScaledSpeed(*pkActor, kSegment);
    // The actor still walks when no speed could be scaled, for instance when it already stands on
    // the end point, and so needs a speed other than 0.
    pkActor->SetWalkSpeed(fSpeed != 0.0f ? fSpeed : Char::GetDefaultWalkSpeed());
    const NiPoint3 kEnd = GroundPoint(kSegment.m_fToX, kSegment.m_fToY);
    // The mode is switched before MoveTo, whose second argument is true exactly when this message
    // changed the mode. The run handler below follows the same pattern with the test reversed.
    const bool bWasRunning = pkActor->GetMoveMode() == kActRunMode;
    if (bWasRunning) {
        pkActor->SetMoveMode(kActWalkMode);
    }
    pkActor->MoveTo(kEnd, bWasRunning, Char::kUnsetPoint, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONERUN_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (iLength < kSegmentSize) {
        return ActDropped(__func__, iLength);
    }
    const Segment kSegment = ReadSegment(pucPayload);
    Char* pkActor = SegmentWalker(*this, kSegment, 26);
    if (!pkActor) {
        return iLength;
    }
    const float fSpeed = ScaledSpeed(*pkActor, kSegment);
    // With no scaled speed the actor is put straight on the end point and takes the segment's own
    // speed, which may itself be 0. A walk in the same case keeps its position and uses the
    // default speed.
    if (fSpeed != 0.0f) {
        pkActor->SetRunSpeed(fSpeed);
    } else {
        pkActor->SetGroundPosition(kSegment.m_fToX, kSegment.m_fToY, 0);
        pkActor->SetRunSpeed(kSegment.m_usSpeed);
    }
    const NiPoint3 kEnd = GroundPoint(kSegment.m_fToX, kSegment.m_fToY);
    const bool bWasRunning = pkActor->GetMoveMode() == kActRunMode;
    if (!bWasRunning) {
        pkActor->SetMoveMode(kActRunMode);
    }
    pkActor->MoveTo(kEnd, !bWasRunning, Char::kUnsetPoint, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEMOVEFAST_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    // The segment plus one flag byte, 21 bytes in all.
    if (iLength < kSegmentSize + 1) {
        return ActDropped(__func__, iLength);
    }
    const Segment kSegment = ReadSegment(pucPayload);
    // SegmentWalker is bypassed on purpose of its rules: the main character may be moved here, a
    // dash does not hold the move back, and an unknown actor is ignored instead of requested.
    Char* pkActor = FindActor(kSegment.m_usHandle);
    if (!pkActor) {
        return iLength;
    }
    pkActor->ClearPathPoints();
    // The speed is taken as sent, not scaled to the distance left, and set for both modes because
    // the move mode is left as it is.
    pkActor->SetWalkSpeed(kSegment.m_usSpeed);
    pkActor->SetRunSpeed(kSegment.m_usSpeed);
    const NiPoint3 kEnd = GroundPoint(kSegment.m_fToX, kSegment.m_fToY);
    // The main character has a path of its own to reset, which must happen before the new move is
    // started.
    if (IsMainChar(pkActor)) {
        g_pkMainChar->ResetPath(kEnd);
    }
    // Bit 0 of the byte after the segment decides the facing: when set, the end point is passed as
    // the point to face, otherwise the unset point. The other bits are ignored.
    const bool bFaceEnd = (pucPayload[kSegmentSize] & 1) != 0;
    pkActor->MoveTo(kEnd, false, bFaceEnd ? kEnd : Char::kUnsetPoint, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEMOVEPATH_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    // Checked in two steps because the point count is itself in the header: byte 5 may be read
    // only once six bytes are known to be there.
    if (iLength < static_cast<std::int32_t>(kPathHeaderSize)) {
        return ActDropped(__func__, iLength);
    }
    const std::size_t uiCount = pucPayload[5];
    // Three points need 6 + 3 * 8 = 30 bytes, so a 29-byte body is dropped before the old path is
    // touched. The count is one byte, so the sum cannot overflow.
    if (static_cast<std::size_t>(iLength) < kPathHeaderSize + uiCount * kPathPointSize) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActor(ReadU16(pucPayload));
    if (!pkActor) {
        return iLength;
    }
    // A count of 0 is valid: it empties the queued path and still sets the speeds below.
    pkActor->ClearPathPoints();
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucPoint = pucPayload + kPathHeaderSize + i * kPathPointSize;
        bool bFound = false;
        const NiPoint3 kPoint = GroundPoint(static_cast<float>(ReadU32(pucPoint)),
                                            static_cast<float>(ReadU32(pucPoint + 4)), &bFound);
        // The path ends at the first point without ground. Points queued before it stay, and the
        // actor keeps its former speeds.
        if (!bFound) {
            return iLength;
        }
        if (i == 0 && IsMainChar(pkActor)) {
            // The camera turns the way the character turns toward the first point.
            NiPoint3 kPosition;
            pkActor->GetPosition(kPosition);
            const NiPoint3& kHeading = pkActor->GetFacing();
            // The sign of this cross product tells on which side of the heading the point lies.
            // Standing at (0, 0) and facing (0, 1), a point at (5, 0) gives 0 * 0 - 1 * 5 = -5 and
            // turns the camera by -540; a point at (-5, 0) gives 5 and turns it by 540. A point
            // straight ahead gives 0 and takes the positive turn.
            const float fCross =
                kHeading.x * (kPoint.y - kPosition.y) - kHeading.y * (kPoint.x - kPosition.x);
            FieldScene::Instance().GetCameraCtrl().QueueRotation(fCross < 0.0f ? -kPathCameraTurn
                                                                               : kPathCameraTurn);
        }
        pkActor->PushPathPoint(kPoint);
    }
    // Both speeds are set, so the path runs at the server's speed whether the actor is walking or
    // running.
    const std::uint16_t usSpeed = ReadU16(pucPayload + 2);
    pkActor->SetRunSpeed(usSpeed);
    pkActor->SetWalkSpeed(usSpeed);
    return iLength;
}

// ---- the main character's corrections -----------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_MOVEFAIL_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (iLength < 8) {
        return ActDropped(__func__, iLength);
    }
    // A held position (the movement lock of its states) is not corrected.
    if (g_pkMainChar && g_pkMainChar->GetMoveLockCount() == 0) {
        g_pkMainChar->SetGroundPosition(static_cast<float>(ReadU32(pucPayload)),
                                        static_cast<float>(ReadU32(pucPayload + 4)), 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_REINFORCE_STOP_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 8) {
        return ActDropped(__func__, iLength);
    }
    const auto fX = static_cast<float>(ReadU32(pucPayload));
    const auto fY = static_cast<float>(ReadU32(pucPayload + 4));
    // Unlike On_NC_ACT_MOVEFAIL_CMD, this stop is applied even while a movement lock is held.
    if (g_pkMainChar) {
        g_pkMainChar->SetGroundPosition(fX, fY, 0);
    }
    platform::Log(platform::LogLevel::Debug, "g_PKMAINCHAR_On_NC_ACT_REINFORCE_STOP_CMD : %f,  %f",
                  fX, fY);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_KNOCKBACK_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // The length must be exactly 8; another length is ignored without the log line that ActDropped
    // writes.
    if (iLength != 8) {
        return iLength;
    }
    MainChar* pkMain = g_pkMainChar;
    // Only a character held by a state is pushed, and only onto free ground.
    if (!pkMain || (pkMain->GetMoveLockCount() <= 0 && pkMain->GetActLockCount() <= 0)) {
        return iLength;
    }
    bool bFound = false;
    const NiPoint3 kPoint = GroundPoint(static_cast<float>(ReadU32(pucPayload)),
                                        static_cast<float>(ReadU32(pucPayload + 4)), &bFound);
    // The ground test comes first, so IsBlocked is asked only about a point that was found on the
    // ground.
    if (!bFound || FieldScene::Instance().IsBlocked(kPoint.x, kPoint.y)) {
        return iLength;
    }
    // Run mode, camera and mover are brought up to date before MoveTo starts the push, since the
    // move begins from the state they leave. The same order is kept in On_NC_ACT_MOVETO_CMD.
    SetRunMode();
    if (const auto& kFollow = GetActServices().m_kCameraFollow) {
        kFollow();
    }
    pkMain->UpdateMover();
    pkMain->MoveTo(kPoint, false, Char::kUnsetPoint, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_MOVETO_CMD(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (iLength < 8) {
        return ActDropped(__func__, iLength);
    }
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return iLength;
    }
    // The ground result is not asked for here: where no ground is found, the character is still
    // sent to the point, at height 0.
    const NiPoint3 kPoint = GroundPoint(static_cast<float>(ReadU32(pucPayload)),
                                        static_cast<float>(ReadU32(pucPayload + 4)));
    // SetWalkMode is called just when the character is running, so a walking one does not go
    // through the mode change again.
    if (pkMain->GetMoveMode() == kActRunMode) {
        SetWalkMode();
    }
    if (const auto& kFollow = GetActServices().m_kCameraFollow) {
        kFollow();
    }
    pkMain->UpdateMover();
    pkMain->MoveTo(kPoint, false, Char::kUnsetPoint, true);
    return iLength;
}

// ---- emotes and actions ----------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEEMOTE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return ActDropped(__func__, iLength);
    }
    // Plays the emote without a duration, for the main character too; the timed form below leaves
    // the main character out.
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        PlayEmoteRow(*pkActor, pucPayload[2]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEEMOTETIME_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (iLength < 5) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActor(ReadU16(pucPayload));
    // The main character's timed emotes are not driven from here, so a message naming it changes
    // nothing.
    if (!pkActor || IsMainChar(pkActor)) {
        return iLength;
    }
    if (PlayEmoteRow(*pkActor, pucPayload[2])) {
        // Milliseconds on the wire, seconds for the actor: 1500 becomes 1.5. The float divisor
        // keeps the fraction that integer division would lose.
        pkActor->IsActionRunning(true, ReadU16(pucPayload + 3) / 1000.0f);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEACTION_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < 7) {
        return ActDropped(__func__, iLength);
    }
    // The handle starts at byte 1 and the code at byte 3; byte 0 is not read.
    // On_NC_ACT_SOMEONEACTION2_CMD has the same two fields without that leading byte.
    if (Char* pkActor = FindActor(ReadU16(pucPayload + 1))) {
        PlayWireActionCode(*pkActor, ReadU32(pucPayload + 3));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONEACTION2_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 6) {
        return ActDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        PlayWireActionCode(*pkActor, ReadU32(pucPayload + 2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_ACTIONBYNAME_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActor(ReadU16(pucPayload));
    const std::string_view kName = ActionName(iLength, pucPayload);
    // An empty name passes the length check when the byte after the handle is the terminator, so
    // it is filtered out here.
    if (pkActor && !kName.empty()) {
        // The flag is true for an actor on the move, but for "ActionCollect" it is false whether
        // the actor moves or not.
        pkActor->PlayNamedAction(kName, kName != kCollectAction && pkActor->IsMovingNow());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_ACTIONBYNAME_STOP_CMD(std::int32_t iLength,
                                                            const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActor(ReadU16(pucPayload));
    const std::string_view kName = ActionName(iLength, pucPayload);
    // The idle action is played only if the named action is still the current one, so a late stop
    // does not cut off whatever followed it.
    if (pkActor && !kName.empty() && pkActor->IsCurrentActionNamed(kName)) {
        pkActor->PlayIdle();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_ACTIONVARIANT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < 3) {
        return ActDropped(__func__, iLength);
    }
    // An unknown actor is asked for here, whereas the named actions above ignore one.
    if (Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kActDepartment, 118)) {
        pkActor->SetIdleVariant(pucPayload[2]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_ACTIONEFFECT_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return ActDropped(__func__, iLength);
    }
    Char* pkActor = FindActor(ReadU16(pucPayload));
    const DataRow kRow = FindActionEffectInfo(ReadU16(pucPayload + 2));
    const auto& kPlay = GetActServices().m_kActionEffect;
    // Actor, table row and callback must all be present; an id without a row is silently ignored.
    if (pkActor && kRow && kPlay) {
        kPlay(kRow, *pkActor);
    }
    return iLength;
}

// ---- results, the production bar and the navigator ----------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_RESULT104_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // The success code shows nothing; other codes are turned into their error text.
    if (usCode != kResult104Done) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PRODUCTBAR_START_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    const ActServices& kServices = GetActServices();
    if (kServices.m_kStopAutoMode) {
        kServices.m_kStopAutoMode();
    }
    // Cleared whether or not the callbacks are set, so the character does not go on following
    // while the bar runs.
    m_pkFollowTarget = nullptr;
    if (kServices.m_kStartProductBar) {
        kServices.m_kStartProductBar(ReadU16(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PRODUCTBAR_STOP_CMD(std::int32_t iLength,
                                                          const std::uint8_t*) {
    // Nothing is read from the body, so its length is not checked.
    if (const auto& kClear = GetActServices().m_kClearProductBar) {
        kClear();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_NAVIGATOR_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    // This code leaves the route running; another one stops it and tells the player.
    if (ReadU16(pucPayload) == kNavigatorDone) {
        return iLength;
    }
    StopNavigatorRouteWithNotice();
    return iLength;
}

void StopNavigatorRouteWithNotice() {
    const ActServices& kServices = GetActServices();
    // The order of the tests matters: the route is stopped even when no notice can be shown, and
    // the notice appears only if the stop callback returns true.
    if (kServices.m_kStopNavigatorRoute && kServices.m_kStopNavigatorRoute() &&
        kServices.m_kCentralInform) {
        kServices.m_kCentralInform(TextData2::GetText(kNavigatorStoppedText), 255, 144, 0, 255,
                                   kNavigatorStoppedSeconds);
    }
}

// ---- rides -----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_RIDE_ON_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return iLength;
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // Auto mode and following are ended before mounting, so neither goes on steering the character
    // once it rides.
    if (usCode == kRideOnDone) {
        const ActServices& kServices = GetActServices();
        if (kServices.m_kStopAutoMode) {
            kServices.m_kStopAutoMode();
        }
        m_pkFollowTarget = nullptr;
        // The mount id must be in place before SetRiding, which picks the ride sound by it.
        // Without the callback the id the character already has is used.
        if (kServices.m_kRideItemId) {
            pkMain->SetMountId(kServices.m_kRideItemId());
        }
        SetRiding(true, kActRideMode);
        return iLength;
    }
    // Reached for codes other than success: the character goes back to the peace state even when
    // the code has no message of its own.
    pkMain->SetState(kActPeaceState);
    if (usCode == kRideOnRefusedA) {
        ShowSystemMessage(TextData::GetText(kRideRefusedAText));
    } else if (usCode == kRideOnRefusedB) {
        ShowSystemMessage(TextData2::GetText(kRideRefusedBText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONERIDE_ON_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return ActDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        // The actor is halted and given its mount id first, then switched to riding, so the state
        // change finds the new mount.
        pkActor->StopMoving(0);
        pkActor->SetMountId(ReadU16(pucPayload + 2));
        pkActor->ChangeState(true, kActRideMode);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_RIDE_OFF_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    // On another code the main character stays mounted and no message is shown.
    if (ReadU16(pucPayload) == kRideOnDone) {
        SetRiding(false, kActRideMode);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONERIDE_OFF_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    // The handle is followed by a full shape record, as the actor needs its looks on foot again.
    if (iLength < static_cast<std::int32_t>(2 + CharShape::kRecordSize)) {
        return ActDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActor(ReadU16(pucPayload))) {
        // The new shape is set before riding is switched off, so the state change works on the
        // shape just received.
        pkActor->SetShapeData(nullptr, pucPayload + 2);
        pkActor->ChangeState(false, kActRideMode);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_RIDE_FORCEOFF_CMD(std::int32_t iLength, const std::uint8_t*) {
    // Needs no body and no check for the main character, since SetRiding returns at once without
    // one.
    SetRiding(false, kActRideMode);
    return iLength;
}

// ---- riding pets -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_ACT_RIDEPET_ON_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return iLength;
    }
    // The two bytes are the ride's id, not a result code, so no value is treated as a refusal.
    const std::uint16_t usRideId = ReadU16(pucPayload);
    pkMain->Mount(usRideId);
    pkMain->SetState(kActRidePetState);
    EffectAt(kRidePetOnEffect, *pkMain);
    SetRunMode();
    if (const auto& kShow = GetActServices().m_kShowRidePetWin) {
        kShow(usRideId);
    }
    ShowSystemMessage(TextData::GetText(kRidePetOnText));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONERIDEPET_ON_CMD(std::int32_t iLength,
                                                            const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return ActDropped(__func__, iLength);
    }
    // An unknown rider is asked for under this command, unlike in On_NC_ACT_SOMEONERIDE_ON_CMD,
    // which ignores one.
    if (Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kActDepartment, 64)) {
        pkActor->Mount(ReadU16(pucPayload + 2));
        pkActor->SetState(kActRidePetState);
        EffectAt(kRidePetOnEffect, *pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_RIDEPET_OFF_ACK(std::int32_t iLength, const std::uint8_t*) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return iLength;
    }
    // Undoes the mounting step by step: pet, state, effect and window. Run mode is set again at
    // the end, which also lifts the walk mode that a hungry pet may have caused.
    pkMain->Dismount();
    pkMain->SetState(kActPeaceState);
    EffectAt(kRidePetOffEffect, *pkMain);
    if (const auto& kHide = GetActServices().m_kHideRidePetWin) {
        kHide();
    }
    SetRunMode();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOMEONERIDEPET_OFF_CMD(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    if (Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kActDepartment, 67)) {
        // Other riders get the dismount, state and effect alone; the pet window and the run mode
        // belong to the main character.
        pkActor->Dismount();
        pkActor->SetState(kActPeaceState);
        EffectAt(kRidePetOffEffect, *pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_RIDEPET_FEED_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return ActDropped(__func__, iLength);
    }
    const std::uint16_t usValue = ReadU16(pucPayload);
    // The callback gets 0 as well, so the display can show the empty value before the penalty
    // below is applied.
    if (const auto& kFeed = GetActServices().m_kRidePetFeed) {
        kFeed(usValue);
    }
    // At 0 the character is slowed to a walk and the player told why. A later value above 0 does
    // not restore run mode here.
    if (usValue == 0) {
        SetWalkMode();
        ShowSystemMessage(TextData::GetText(kRidePetHungryText));
    }
    return iLength;
}
