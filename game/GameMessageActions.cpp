// The inline cases of the message table whose work is one call into a model that exists:
// the leave refusal, the own character's base record, the character manager's mover
// and pet records and the tutorial's step. A
// body too short for its layout is logged and dropped; nothing changes then.

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"

namespace {

constexpr std::size_t kCharInfo54Offset = 54;

void LogDroppedMessage(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
}

// The single-record messages: the record goes to the character manager when the body
// holds it.
template <class Record, class Made>
void CreateFromMessageRecord(const char* pcOperation, std::int32_t iLength,
                             const std::uint8_t* pucPayload,
                             Made* (CharacterManager::*pfnCreate)(const Record&)) {
    Record kRecord;
    if (iLength < static_cast<std::int32_t>(Record::kSize) ||
        !kRecord.Decode(pucPayload, static_cast<std::size_t>(iLength))) {
        LogDroppedMessage(pcOperation, iLength);
        return;
    }
    if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
        (pkManager->*pfnCreate)(kRecord);
    }
}

// The list messages: a count byte, then exactly that many records.
void CreateFromMessageList(const char* pcOperation, std::int32_t iLength,
                           const std::uint8_t* pucPayload,
                           bool (CharacterManager::*pfnCreate)(const std::uint8_t*, std::size_t)) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (pkManager &&
        !(pkManager->*pfnCreate)(pucPayload, static_cast<std::size_t>(iLength))) {
        // A count that does not describe the body, or a record that made nothing (a pet
        // list ends at the first record without owner): what came before it stays.
        platform::Log(platform::LogLevel::Debug, "%s: %d bytes, the list was not taken whole",
                      pcOperation, iLength);
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_CHAR_CHARINFO54_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        LogDroppedMessage(__func__, iLength);
        return iLength;
    }
    const std::uint32_t uiValue = static_cast<std::uint32_t>(pucPayload[0]) |
                                  static_cast<std::uint32_t>(pucPayload[1]) << 8 |
                                  static_cast<std::uint32_t>(pucPayload[2]) << 16 |
                                  static_cast<std::uint32_t>(pucPayload[3]) << 24;
    AccountCharData::Instance().GetMyCharInfo().SetU32(kCharInfo54Offset, uiValue);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_MOVER_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    CreateFromMessageRecord(__func__, iLength, pucPayload,
                            &CharacterManager::CreateMoverFromRecord);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_MOVER_LIST_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    CreateFromMessageList(__func__, iLength, pucPayload, &CharacterManager::CreateMovers);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_PET_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    CreateFromMessageRecord(__func__, iLength, pucPayload, &CharacterManager::CreatePetFromRecord);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_PET_LIST_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    CreateFromMessageList(__func__, iLength, pucPayload, &CharacterManager::CreatePets);
    return iLength;
}

// The server refused our leave request: the game goes on, and a later loss of the zone
// connection must be reported again.
std::int32_t GameFrameWork::On_NC_USER_LEAVE_REFUSED_CMD(std::int32_t iLength,
                                                         const std::uint8_t*) {
    SetLeaving(false);
    return iLength;
}

// The tutorial's step: the script is loaded (and the tutorial enabled) when it is not yet,
// then its "UpdateStep" runs with the step.
std::int32_t GameFrameWork::On_NC_CHAR_TUTORIAL_STEP_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        LogDroppedMessage(__func__, iLength);
        return iLength;
    }
    LuaScriptMgr* pkManager = GetLuaScriptMgr();
    if (!pkManager->GetScript(LuaScriptMgr::TUTORIAL)) {
        pkManager->LoadScript(LuaScriptMgr::TUTORIAL);
        Tutorial::GetInstance()->m_bEnabled = true;
    }
    if (auto* pkScript =
            dynamic_cast<LuaScriptTutorial*>(pkManager->GetScript(LuaScriptMgr::TUTORIAL))) {
        pkScript->CallUpdateStep(pucPayload[0]);
    }
    return iLength;
}
