// Departments 51 and 53: movers that characters board and leave, the mover's feed and
// speeds; pets that are named and talked to. Every body is checked against its layout
// before it is read.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ByteFields.h"
#include "data/ErrorCodeText.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "engine/core/NiAVObject.h"
#include "game/CharacterWinViews.h"
#include "game/SightServices.h"
#include "platform/Log.h"
#include "ui/RkWin.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kSummonDepartment = 51;
constexpr std::uint32_t kPetDepartment = 53;
// Results that show nothing.
constexpr std::uint16_t kSummonResult3Done = 12392;
constexpr std::uint16_t kSummonResult7Done = 12416;
constexpr std::uint16_t kSummonResult9Done = 12432;
constexpr std::uint16_t kPetTalkDone = 13520;
// Two codes count as success for the same pet result; SummonResult takes both and stays silent on
// either.
constexpr std::uint16_t kPetResultDoneA = 13376;
constexpr std::uint16_t kPetResultDoneB = 13440;
// The answer to the naming prompt.
constexpr std::uint16_t kPetFound = 13504;
constexpr std::uint16_t kPetNotFound = 13505;
// Width in bytes of the name field in both directions: SendPetNameReq fills it and
// On_NC_PET_NAME_CMD reads it. Changing it changes the length of both bodies, now 2 + 16 = 18
// bytes.
constexpr std::size_t kPetNameSize = 16;
// Texts.
constexpr std::uint32_t kSummonDriverText = 0x43482579;     // TextData
constexpr std::uint32_t kSummonHungryText = 0x81A4DDE2;     // TextData
constexpr std::uint32_t kPetNameAgainText3 = 0x817B6C8E;    // TextData3, flag set
constexpr std::uint32_t kPetNameFirstText3 = 0x827B6C8E;    // TextData3, flag 0
constexpr std::uint32_t kPetTalkText3 = 0x847B6C8E;
constexpr std::uint32_t kPetTalk2Text3 = 0x857B6C8E;
constexpr const char* kSummonBoardEffect = "Pet_St01";
constexpr const char* kSummonLeaveEffect = "Pet_Fi01";

// Returns the length unchanged, so a dropped body gives the caller the same result as a handled
// one; the log line is the sole trace of it.
std::int32_t SummonDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// The sign is tested before the cast because -1 turned into size_t would be a huge number and pass
// any size check. Longer bodies pass too, which lets a handler look for optional bytes after its
// fixed part.
bool SummonBodyHolds(std::int32_t iLength, std::size_t uiSize) {
    return iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize;
}

// Accepts null so that a lookup can be passed straight in. A character that is not a mover also
// gives null, so callers treat "not found" and "not a mover" alike; the static_cast relies on the
// IsMover test before it.
Mover* SummonAsMover(Char* pkChar) {
    return pkChar && pkChar->IsMover() ? static_cast<Mover*>(pkChar) : nullptr;
}

// The effect at the seat's place (the mover's own without a seat node).
void SummonSeatEffect(const char* pcName, const Mover& kMover, std::int32_t iSeat) {
    // The effect service is an optional callback. Without one the effect is skipped, while the
    // seating or leaving around this call still goes ahead.
    const auto& kEffectAt = GetSightServices().m_kEffectAt;
    if (!kEffectAt) {
        return;
    }
    // A negative seat never reaches GetSeatNode, where the unsigned cast would make it a huge
    // index; it falls back to the mover's own position, as a missing node does.
    const NiAVObject* pkSeat = iSeat >= 0 ? kMover.GetSeatNode(static_cast<std::uint32_t>(iSeat)) : nullptr;
    kEffectAt(pcName, pkSeat ? pkSeat->GetWorldTranslate() : *kMover.GetNodePosition());
}

// The actor leaves its mover's seat with the leave effect; nothing when it sits on none.
void SummonLeaveSeat(Char& kActor) {
    Mover* pkMover = SummonAsMover(kActor.GetVehicle());
    if (!pkMover) {
        return;
    }
    // The seat number is read and its effect placed before ReleaseSeat, while the actor still
    // holds the seat; afterwards GetSeat could no longer be relied on to name the seat just left.
    const std::int32_t iSeat = kActor.GetSeat();
    SummonSeatEffect(kSummonLeaveEffect, *pkMover, iSeat);
    pkMover->ReleaseSeat(static_cast<std::uint32_t>(iSeat));
}

// Result codes: the success code shows nothing, others their text.
std::int32_t SummonResult(GameFrameWork& kGame, std::int32_t iLength, const std::uint8_t* pucPayload,
                          std::uint16_t usDone, std::uint16_t usAlsoDone, const char* pcOperation) {
    if (!SummonBodyHolds(iLength, 2)) {
        return SummonDropped(pcOperation, iLength);
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    if (usResult != usDone && usResult != usAlsoDone) {
        kGame.ShowSystemMessage(GetErrorCodeText(usResult));
    }
    return iLength;
}

// 53/8 and 53/10: the pet dialogue with the TextData3 text of the answer.
std::int32_t SummonPetTalk(GameFrameWork& kGame, std::int32_t iLength, const std::uint8_t* pucPayload,
                           std::uint32_t uiText3, const char* pcOperation) {
    if (!SummonBodyHolds(iLength, 6)) {
        return SummonDropped(pcOperation, iLength);
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    const std::uint32_t uiPetId = GetU32(pucPayload + 2);
    // Here the success code leads on to the dialogue; any other code shows its error text and the
    // pet id is not used.
    if (usResult != kPetTalkDone) {
        kGame.ShowSystemMessage(GetErrorCodeText(usResult));
        return iLength;
    }
    RkWin* pkDialog = kGame.GetWin(GameWinSlot::NpcDialogWin);
    // An id without a row in the pet table, or a missing dialogue window, ends the message
    // quietly: the length is returned and no text is shown.
    if (!FindPupMainRow(uiPetId) || !pkDialog) {
        return iLength;
    }
    const std::string kText(TextData3::GetText(uiText3));
    kGame.OpenPetFaceDialog(uiPetId, kText.c_str());
    return iLength;
}

} // namespace

// ---- requests ------------------------------------------------------------------------------

void GameFrameWork::SendPetNameOpenAck(std::uint16_t usResult, std::uint16_t usValue) {
    std::uint8_t aucBody[4];
    PutU16(aucBody, usResult);
    PutU16(aucBody + 2, usValue);
    SendZoneMessage(kPetDepartment, 6, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPetNameReq(std::uint16_t usValue, std::string_view kName) {
    // The zero fill pads short names: a 3-letter name leaves 13 zero bytes after it. A longer name
    // is cut to 16 bytes, and one of exactly 16 goes out without a terminator, so the reader has
    // to bound its scan by the field width.
    std::uint8_t aucBody[2 + kPetNameSize] = {};
    PutU16(aucBody, usValue);
    std::memcpy(aucBody + 2, kName.data(), std::min(kName.size(), kPetNameSize));
    SendZoneMessage(kPetDepartment, 7, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPetTalkReq(std::uint16_t usValue) {
    std::uint8_t aucBody[2];
    PutU16(aucBody, usValue);
    SendZoneMessage(kPetDepartment, 9, aucBody, sizeof(aucBody));
}

// ---- movers -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_SUMMON_BOARD_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 3)) {
        return SummonDropped(__func__, iLength);
    }
    const std::uint16_t usMover = GetU16(pucPayload);
    const std::uint8_t ucSeat = pucPayload[2];
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Mover* pkMover = SummonAsMover(pkManager ? pkManager->FindByHandle(usMover) : nullptr);
    MainChar* pkMain = g_pkMainChar;
    if (!pkMover) {
        // The mover is not known yet, so its data is requested and this message ends without
        // seating anyone. The same happens when the handle belongs to a character that is not a
        // mover.
        RequestBriefInfo(usMover, kSummonDepartment, 2);
        return iLength;
    }
    if (!pkMain) {
        return iLength;
    }
    pkMover->SeatChar(pkMain, ucSeat);
    SummonSeatEffect(kSummonBoardEffect, *pkMover, ucSeat);
    // Seat 0 is the driver's. Passengers in other seats get the effect but neither the driver text
    // nor the feed window.
    if (ucSeat == 0) {
        ShowSystemMessage(TextData::GetText(kSummonDriverText));
        // The mover's grade follows the seat (older bodies end before it: grade 0).
        ShowFeedMoverWin(usMover, iLength >= 4 ? pucPayload[3] : 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SUMMON_RESULT3_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return SummonResult(*this, iLength, pucPayload, kSummonResult3Done, kSummonResult3Done, __func__);
}

std::int32_t GameFrameWork::On_NC_SUMMON_SOMEONE_BOARD_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 5)) {
        return SummonDropped(__func__, iLength);
    }
    // Both lookups run before either result is tested, so an unknown actor does not keep the mover
    // from being looked up, and requested, in the same pass.
    Char* pkActor = FindActorOrRequest(GetU16(pucPayload), kSummonDepartment, 4);
    Mover* pkMover = SummonAsMover(FindActorOrRequest(GetU16(pucPayload + 2), kSummonDepartment, 4));
    if (!pkActor || !pkMover) {
        return iLength;
    }
    const std::uint8_t ucSeat = pucPayload[4];
    pkMover->SeatChar(pkActor, ucSeat);
    SummonSeatEffect(kSummonBoardEffect, *pkMover, ucSeat);
    return iLength;
}

// The body is not read, so no length check is needed. When the player sits on no mover, the stored
// click, the feed window and the run mode are all left as they are.
std::int32_t GameFrameWork::On_NC_SUMMON_LEAVE_ACK(std::int32_t iLength, const std::uint8_t*) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain || !SummonAsMover(pkMain->GetVehicle())) {
        return iLength;
    }
    SummonLeaveSeat(*pkMain);
    // The ground click that asked to leave is walked to now.
    if (m_bHasSeatedClick) {
        // The flag is cleared before the walk starts, so one stored click is used for one walk.
        // This follows SummonLeaveSeat because the character has to be off the seat before it
        // walks by itself.
        m_bHasSeatedClick = false;
        MoveMainCharTo(m_kSeatedClick, true);
    }
    CloseFeedMoverWin();
    // A hungry mover put the player into walk mode through On_NC_SUMMON_FEED_CMD; without this the
    // player would go on walking after getting off. It also replaces a walk mode the player had
    // chosen.
    SetRunMode();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SUMMON_RESULT7_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return SummonResult(*this, iLength, pucPayload, kSummonResult7Done, kSummonResult7Done, __func__);
}

std::int32_t GameFrameWork::On_NC_SUMMON_SOMEONE_LEAVE_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 2)) {
        return SummonDropped(__func__, iLength);
    }
    // The lookup may request an unknown actor, but the leave itself is not repeated here once that
    // actor is known.
    if (Char* pkActor = FindActorOrRequest(GetU16(pucPayload), kSummonDepartment, 8)) {
        SummonLeaveSeat(*pkActor);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SUMMON_RESULT9_ACK(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return SummonResult(*this, iLength, pucPayload, kSummonResult9Done, kSummonResult9Done, __func__);
}

// Compares the feed window's state before and after the new value to find the moment hunger ends.
// If the window reported walking and no longer does after a feed of 50, run mode is set; a
// following 49 finds it not walking beforehand and changes nothing.
std::int32_t GameFrameWork::On_NC_SUMMON_FEED_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 2)) {
        return SummonDropped(__func__, iLength);
    }
    const std::uint16_t usFeed = GetU16(pucPayload);
    IFeedMoverView* pkFeed = GetView<IFeedMoverView>(GameWinSlot::FeedMoverWin);
    // Only a mover fed again after going hungry runs again: any other value leaves the
    // player's own choice of walking or running alone.
    const bool bWasHungry = !pkFeed || pkFeed->IsMoverWalking();
    if (pkFeed) {
        pkFeed->SetMoverFeed(usFeed);
    }
    if (usFeed == 0) {
        // A hungry mover only walks.
        SetWalkMode();
        ShowSystemMessage(TextData::GetText(kSummonHungryText));
    } else if (bWasHungry && (!pkFeed || !pkFeed->IsMoverWalking())) {
        SetRunMode();
    }
    return iLength;
}

// The body is the handle, the walk speed at offset 2 and the run speed at offset 4. An unknown
// handle is ignored without requesting the character, unlike in the boarding messages.
std::int32_t GameFrameWork::On_NC_SUMMON_SPEED_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 6)) {
        return SummonDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(GetU16(pucPayload)) : nullptr) {
        pkActor->SetWalkSpeed(GetU16(pucPayload + 2));
        pkActor->SetRunSpeed(GetU16(pucPayload + 4));
    }
    return iLength;
}

// ---- pets ---------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_PET_NAME_OPEN_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 7)) {
        return SummonDropped(__func__, iLength);
    }
    const std::uint16_t usValue = GetU16(pucPayload);
    const std::uint32_t uiPetId = GetU32(pucPayload + 2);
    if (!FindPupMainRow(uiPetId)) {
        SendPetNameOpenAck(kPetNotFound, usValue);
        return iLength;
    }
    const std::string kText(TextData3::GetText(pucPayload[6] != 0 ? kPetNameAgainText3 : kPetNameFirstText3));
    OpenPetFaceDialog(uiPetId, kText.c_str());
    if (RkWin* pkNameWin = GetWin(GameWinSlot::PetNameEditWin)) {
        if (IPetNameEditView* pkName = ViewOf<IPetNameEditView>(pkNameWin)) {
            // The value is stored before the window is shown, so the editor already has it when
            // the player can start typing.
            pkName->SetPetValue(usValue);
        }
        // Opened through the window manager, so the editor starts empty and focused.
        ShowSlot(GameWinSlot::PetNameEditWin);
    }
    // Reports that the pet was found in the table; it is sent even when the name window is missing
    // and no editor was opened.
    SendPetNameOpenAck(kPetFound, usValue);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PET_TALK_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return SummonPetTalk(*this, iLength, pucPayload, kPetTalkText3, __func__);
}

std::int32_t GameFrameWork::On_NC_PET_TALK2_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return SummonPetTalk(*this, iLength, pucPayload, kPetTalk2Text3, __func__);
}

std::int32_t GameFrameWork::On_NC_PET_RESULT_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    return SummonResult(*this, iLength, pucPayload, kPetResultDoneA, kPetResultDoneB, __func__);
}

std::int32_t GameFrameWork::On_NC_PET_NAME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SummonBodyHolds(iLength, 2 + kPetNameSize)) {
        return SummonDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(GetU16(pucPayload)) : nullptr) {
        const auto* pcName = reinterpret_cast<const char*>(pucPayload + 2);
        // strnlen stops at 16 because a full-length name has no terminator; a plain string read
        // would run on past the field. Shorter names end at their first zero byte.
        pkActor->SetName(std::string_view(pcName, strnlen(pcName, kPetNameSize)));
    }
    return iLength;
}
