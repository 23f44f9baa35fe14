// The actors in the main character's sight: players, mobs and NPCs, doors, dropped items,
// ground-skill fields, mini-house and effect objects come and go, change their looks and
// abnormal states; an actor a message names that the client does not know is asked for
// (7/1) at most once a second per handle and tag. Every count is checked against the
// body: a body too short for its records is dropped whole and changes nothing.

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/LittleEndian.h"
#include "data/AccountCharData.h"
#include "data/CharacterTitleTable.h"
#include "data/ItemInfoTab.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/core/NiAVObject.h"
#include "game/EffectObjectMgr.h"
#include "game/GameFrameWork.h"
#include "game/SightServices.h"
#include "world/WdFadeNode.h"
#include "platform/Log.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cstring>

using LittleEndian::ReadU16;
using LittleEndian::ReadU32;
using LittleEndian::WriteU16;

namespace {

// Serves two purposes: the department the 7/1 request is sent to, and the department part of the
// tag that tells which message met the unknown handle.
constexpr std::uint32_t kBriefDepartment = 7;
constexpr std::size_t kPlayerRecordSize = PlayerRecord::kSize;
constexpr std::size_t kMobRecordSize = MobRecord::kSize;
constexpr std::size_t kDoorRecordSize = ObjectMobRecord::kSize;
constexpr std::size_t kDropRecordSize = DropItemManager::kRecordSize;
// These three records are read straight from their bytes or handed on as a pointer, so their sizes
// are spelled out here. Each size is both the minimum length of the single message and the stride
// of the records in the list message.
constexpr std::size_t kMagicFieldRecordSize = 16;
constexpr std::size_t kMiniHouseRecordSize = 64;
constexpr std::size_t kAbStateRecordSize = 12;
// Byte offsets from the start of one player or mob record, not of the message. In a list body the
// count byte and the earlier records come first, so they must be applied to the record's own
// pointer, after the length check.
constexpr std::size_t kPlayerShownByte = 32;
constexpr std::size_t kPlayerMiniMonsterByte = 196;
constexpr std::size_t kPlayerAuraByte = 197;
constexpr std::size_t kPlayerMapMarkByte = 233;
constexpr std::size_t kMobMapMarkByte = 147;
// The one mark value that adds nothing to the map; any other value, 0 included, adds a mark.
constexpr std::uint8_t kNoMapMark = 2;
constexpr std::int32_t kPlayGuideDropItem = 129;
// Marks an absent handle. The equip-title message uses the same value in its title field for "no
// title".
constexpr std::uint16_t kNoHandle = 0xFFFF;
constexpr const char* kRegenEffect = "Regen";
// The equipment slot of the title item, the title kind of weapon titles and the item class
// of the weapons that carry them.
constexpr std::uint16_t kTitleSlot = 12;
constexpr std::uint8_t kWeaponTitleKind = 10;
constexpr std::uint32_t kWeaponItemClass = 5;

// Logs the drop and hands the length back, so a handler can return the result directly and the
// message still counts as taken.
std::int32_t BriefDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its records, dropped",
                  pcOperation, iLength);
    return iLength;
}

// The count of a list body (count byte, then records of `record` bytes), or -1 when the
// body does not hold them all.
int BriefListCount(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t record) {
    // Rejects empty and negative lengths before the count byte is read; the size comparison below
    // may then cast the length to unsigned.
    if (iLength < 1) {
        return -1;
    }
    const std::size_t count = pucPayload[0];
    // With 16-byte records a count of 3 needs 1 + 3 * 16 = 49 bytes: 48 give -1, while 49 or more
    // give 3, as surplus bytes are tolerated. A count of 0 is a valid empty list and gives 0,
    // which is why callers test for less than 0.
    return static_cast<std::size_t>(iLength) >= 1 + count * record ? static_cast<int>(count) : -1;
}

NiPoint3 BriefActorPosition(const Char& kActor) {
    NiPoint3 kPosition;
    kActor.GetPosition(kPosition);
    return kPosition;
}

// Plays the appearance effect where the actor stands. It is skipped when the main character exists
// and the place is out of its sight; without a main character it plays anywhere.
void BriefRegen(const Char& kActor) {
    const SightServices& kServices = GetSightServices();
    const NiPoint3 kPosition = BriefActorPosition(kActor);
    if (kServices.m_kEffectAt && (!g_pkMainChar || g_pkMainChar->IsInSightRange(kPosition))) {
        kServices.m_kEffectAt(kRegenEffect, kPosition);
    }
}

// Steps shared by one player and a list: the aura and the academy buff.
void BriefPlayerLooks(Char& kActor, const std::uint8_t* pucRecord) {
    const SightServices& kServices = GetSightServices();
    // The level is stored on the actor as well as shown, because the unequip handler later reads
    // it back to choose the aura for slot 17. Actors of other classes keep their aura untouched.
    if (Char::IsAuraClass(kActor.GetClassId())) {
        const std::uint8_t ucAura = pucRecord[kPlayerAuraByte];
        kActor.SetAuraLevel(ucAura);
        if (kServices.m_kSetAura) {
            kServices.m_kSetAura(kActor, Char::AuraEffectName(ucAura));
        }
    }
    // The name lies at byte 2 of the record and may fill its whole field without a terminator,
    // hence the bounded length. The view points into the message body, so it must not be kept
    // beyond the message without a copy. The main character is left out.
    if (kServices.m_kAcademyBuff && &kActor != g_pkMainChar) {
        const char* pcName = reinterpret_cast<const char*>(pucRecord + 2);
        kServices.m_kAcademyBuff(kActor,
                                 std::string_view(pcName, strnlen(pcName, PlayerRecord::kNameSize)));
    }
}

// Works by handle alone, so a mark can be added for an actor the client has not made.
void BriefMapMark(std::uint16_t usHandle, std::uint8_t ucMark) {
    const SightServices& kServices = GetSightServices();
    if (ucMark != kNoMapMark && kServices.m_kAddCharMark) {
        kServices.m_kAddCharMark(usHandle);
    }
}

// Without a main character this gives 0xFFFF, so a comparison with an ordinary handle fails and
// the actor is treated as somebody else. The same value then goes out as the sender in a
// brief-information request.
std::uint16_t OwnHandle() {
    return g_pkMainChar ? g_pkMainChar->GetHandle() : kNoHandle;
}

// Brings the node's world transforms up to date at once instead of leaving them to the next scene
// update. A null actor, or one without a root node, is passed over, so callers can give it a
// lookup's result directly.
void UpdateNodeOnce(Char* pkActor) {
    if (pkActor) {
        if (NiAVObject* pkNode = pkActor->GetRootNode()) {
            pkNode->Update(0.0f);
        }
    }
}

// One door: made unless it is the main character's handle; its block closed (state 0) or
// opened (1, 2) by name, as the door itself shows it and as the scenario's door message
// reads the same byte. Other states skip the record.
void BriefDoor(const std::uint8_t* pucRecord) {
    ObjectMobRecord kRecord;
    // The state is checked before anything is touched, so a record with state 3 or higher neither
    // makes a door nor moves a block.
    if (!kRecord.Decode(pucRecord, kDoorRecordSize) || kRecord.GetOpenState() > 2) {
        return;
    }
    if (kRecord.GetHandle() != OwnHandle()) {
        if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
            pkManager->CreateObjectMob(kRecord);
        }
    }
    // The block is set even when no door was made, because it is found by name in the scene and
    // not through the actor. State 0 passes true (closed); states 1 and 2 pass false.
    const std::string kName(kRecord.GetName());
    FieldScene::Instance().SetDoorBlock(kName.c_str(), kRecord.GetOpenState() == 0);
}

// Passes the raw 16-byte record on to the field service, with the caster as an extra. The caster's
// handle is at bytes 2 and 3; the pointer stays null when the caller does not ask for it, or when
// the caster is not known.
void BriefMagicField(const std::uint8_t* pucRecord, bool bCasterHeading) {
    const SightServices& kServices = GetSightServices();
    if (!kServices.m_kCreateMagicField) {
        return;
    }
    const Char* pkCaster = nullptr;
    if (bCasterHeading) {
        if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
            pkCaster = pkManager->FindByHandle(ReadU16(pucRecord + 2));
        }
    }
    kServices.m_kCreateMagicField(pucRecord, pkCaster);
}

// A record with handle 0xFFFF is an empty entry and is skipped; in a list the records after it are
// still handled.
void BriefMiniHouse(const std::uint8_t* pucRecord) {
    const SightServices& kServices = GetSightServices();
    if (ReadU16(pucRecord) != kNoHandle && kServices.m_kAddMiniHouseObject) {
        kServices.m_kAddMiniHouseObject(pucRecord);
    }
}

// Applies one 12-byte abnormal-state record: the kind at byte 0, a second word at 4 and the
// remaining time at 8. The flag picks the order of the two steps, which differs between the single
// message (time first) and the list (effect first), so keep it when merging the callers.
void BriefAbState(Char* pkActor, std::uint16_t usHandle, const std::uint8_t* pucRecord,
                  bool bEffectFirst) {
    const SightServices& kServices = GetSightServices();
    const std::uint32_t uiKind = ReadU32(pucRecord);
    const std::uint32_t uiRemaining = ReadU32(pucRecord + 8);
    // The words are decoded into an aligned array for the service, as the record can start at an
    // odd address in a list body.
    const std::uint32_t auiRecord[3] = {uiKind, ReadU32(pucRecord + 4), uiRemaining};
    // Setting the remaining time needs the actor itself, so it is skipped for an unknown one. The
    // effect below goes by handle and runs even then.
    auto remaining = [&] {
        if (pkActor && kServices.m_kSetAbStateRemaining) {
            kServices.m_kSetAbStateRemaining(*pkActor, uiKind, uiRemaining);
        }
    };
    auto effect = [&] {
        if (kServices.m_kShowAbState) {
            kServices.m_kShowAbState(usHandle, auiRecord);
        }
    };
    if (bEffectFirst) {
        effect();
        remaining();
    } else {
        remaining();
        effect();
    }
}

} // namespace

// Holds the one shared set of services, built on first call. The reference can be written to,
// which is how the callables get filled in; any of them may still be empty, so the code here tests
// each one before calling it.
SightServices& GetSightServices() {
    static SightServices services;
    return services;
}

// ---- the brief-information request ---------------------------------------------------------

std::array<std::uint8_t, 6> GameFrameWork::BuildBriefInfoRequest(std::uint16_t usOwnHandle,
                                                                  std::uint16_t usTagOpcode,
                                                                  std::uint16_t usHandle) {
    // Three little-endian words: the sender, the tag of the message that needed the actor, and the
    // wanted handle. Sender 0x0005, tag 0x1234 and handle 0x0007 give the bytes 05 00 34 12 07 00.
    std::array<std::uint8_t, 6> body{};
    WriteU16(body.data(), usOwnHandle);
    WriteU16(body.data() + 2, usTagOpcode);
    WriteU16(body.data() + 4, usHandle);
    return body;
}

// Tells whether a request may go out now and, if so, records it in the same step; a caller that
// gets true is expected to send. A refused request is not recorded, so repeated attempts do not
// lengthen the wait.
bool GameFrameWork::NoteRequest(float fTime, std::uint16_t usKey, std::uint16_t usOpcode) {
    for (const RecentRequest& kRequest : m_kRecentRequests) {
        // Both key and opcode must match, so two kinds of message can each ask for the same
        // handle. With a window of one second, a request noted at 10.0 blocks one at 10.9 but not
        // one at 11.0, as the comparison is strict.
        if (kRequest.m_usKey == usKey && kRequest.m_usOpcode == usOpcode &&
            kRequest.m_fTime + kRecentRequestSeconds > fTime) {
            return false;
        }
    }
    NoteRecentRequest(fTime, usKey, usOpcode);
    return true;
}

// The department and command name the message that met the unknown handle, not the request itself.
// Together they form the tag, which both limits the rate and travels in the body.
void GameFrameWork::RequestBriefInfo(std::uint16_t usHandle, std::uint32_t uiDepartment,
                                     std::uint32_t uiCommand) {
    const std::uint16_t usTag = RequestFrame::Opcode(uiDepartment, uiCommand);
    if (!NoteRequest(g_fAppTime, usHandle, usTag)) {
        return;
    }
    const std::array<std::uint8_t, 6> body = BuildBriefInfoRequest(OwnHandle(), usTag, usHandle);
    SendZoneMessage(kBriefDepartment, 1, body.data(), static_cast<std::uint32_t>(body.size()));
}

// Returns the known actor, or null after asking the server for it. The triggering message is not
// kept: callers give up their change on null and rely on the server's answer to bring the actor's
// current looks.
Char* GameFrameWork::FindActorOrRequest(std::uint16_t usHandle, std::uint32_t uiDepartment,
                                        std::uint32_t uiCommand) {
    // While other actors are hidden this gives null even for an actor that exists, the main
    // character included, and sends no request. Code that must reach an actor in that mode has to
    // use the manager's lookup.
    if (IsHideOthersActive()) {
        return nullptr;
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr) {
        return pkActor;
    }
    // 0xFFFF names nobody, so there is nothing to ask the server for.
    if (usHandle != kNoHandle) {
        RequestBriefInfo(usHandle, uiDepartment, uiCommand);
    }
    return nullptr;
}

// ---- looks -----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BRIEFINFO_ITEMLOOK_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 8) {
        return BriefDropped(__func__, iLength);
    }
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kBriefDepartment, 2);
    if (!pkActor) {
        return iLength;
    }
    // The body is the handle at 0, the item at 2 and this four-byte state at 4, which makes the 8
    // bytes checked above. The state is stored on the actor before the item is equipped, the same
    // order as in the equip handler.
    const std::uint32_t uiState = ReadU32(pucPayload + 4);
    pkActor->SetInfoWord(uiState);
    pkActor->EquipById(ReadU16(pucPayload + 2));
    // State 17 hands the aura service no effect name. Its counterpart is the unequip handler,
    // which passes the name for the stored aura level when slot 17 is emptied.
    if (uiState == 17 && GetSightServices().m_kSetAura) {
        GetSightServices().m_kSetAura(*pkActor, nullptr);
    }
    return iLength;
}

// Shorter relative of the item-look message: the handle at 0, the item at 2 and a single info byte
// at 5. Byte 4 is not read.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_EQUIP_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (iLength < 6) {
        return BriefDropped(__func__, iLength);
    }
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kBriefDepartment, 3);
    if (pkActor) {
        pkActor->SetInfoWord(pucPayload[5]);
        pkActor->EquipById(ReadU16(pucPayload + 2));
    }
    return iLength;
}

// Empties one equipment slot, then repairs what hung on it: the weapon title for slot 12, the aura
// for slot 17. The body is the handle followed by the slot, two bytes each.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_UNEQUIP_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return BriefDropped(__func__, iLength);
    }
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kBriefDepartment, 4);
    if (!pkActor) {
        return iLength;
    }
    const std::uint16_t usSlot = ReadU16(pucPayload + 2);
    pkActor->Unequip(usSlot);
    // Other title kinds do not depend on the worn item and survive the change. For a weapon title
    // the text is replaced with entry (0, 0) of the title table and the flag is cleared as well.
    if (usSlot == kTitleSlot && pkActor->GetTitleKind() == kWeaponTitleKind) {
        pkActor->SetTitle(CharacterTitleTable::Instance().GetTitleName(0, 0));
        pkActor->SetHasTitle(0);
    }
    // The aura is set again from the level stored on the actor, not from its character level. An
    // actor of level 99 is passed over; from level 100 on an aura class qualifies.
    if (usSlot == 17 && pkActor->GetLevel() >= 100 && Char::IsAuraClass(pkActor->GetClassId()) &&
        GetSightServices().m_kSetAura) {
        GetSightServices().m_kSetAura(*pkActor,
                                      Char::AuraEffectName(pkActor->GetAuraLevel()));
    }
    return iLength;
}

// Equips an item that may carry a title: the handle at 0, the item at 2, the title at 6 and the
// title's extra byte at 8, so 9 bytes in all. Bytes 4 and 5 are not read.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_EQUIPTITLE_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (iLength < 9) {
        return BriefDropped(__func__, iLength);
    }
    Char* pkActor = FindActorOrRequest(ReadU16(pucPayload), kBriefDepartment, 5);
    if (!pkActor) {
        return iLength;
    }
    const std::uint16_t usItem = ReadU16(pucPayload + 2);
    // Comes before the title checks, so the item is worn even when the actor shows another title
    // kind, the item is unknown or it is not a weapon of the right class.
    pkActor->EquipById(usItem);
    const ItemInfo kItem = GetItemInfo(usItem);
    if (pkActor->GetTitleKind() != kWeaponTitleKind || !kItem ||
        kItem.GetItemClass() != kWeaponItemClass) {
        return iLength;
    }
    const std::uint16_t usTitle = ReadU16(pucPayload + 6);
    // No title clears just the flag; the earlier text stays on the actor. Otherwise the text is
    // set before the flag is raised.
    if (usTitle == kNoHandle) {
        pkActor->SetHasTitle(0);
    } else {
        pkActor->SetTitle(FormatMobDisplayName(usTitle, pucPayload[8]));
        pkActor->SetHasTitle(1);
    }
    return iLength;
}

// ---- players ----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BRIEFINFO_LOGINCHARACTER_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kPlayerRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    // Runs after the length check, which makes the shown byte readable. A player not to be shown
    // gets no actor, no map mark and no request.
    if (IsHideOthersActive() || pucPayload[kPlayerShownByte] == 0) {
        return iLength;
    }
    PlayerRecord kRecord;
    kRecord.Decode(pucPayload, kPlayerRecordSize);
    CharacterManager* pkManager = CharacterManager::GetInstance();
    const std::uint16_t usHandle = kRecord.GetHandle();
    // The main character already exists and must not be made a second time from its own record.
    // The lookup below can still find it, so its looks are refreshed.
    if (pkManager && usHandle != OwnHandle()) {
        pkManager->CreatePlayer(kRecord);
    }
    // Normally finds the actor just made. If none exists, for instance because there is no
    // manager, the lookup falls back to a request tagged with command 6.
    if (Char* pkActor = FindActorOrRequest(usHandle, kBriefDepartment, 6)) {
        BriefRegen(*pkActor);
        pkActor->SetShapeToggleA(pucPayload[kPlayerMiniMonsterByte] != 0 ? 1 : 0);
        BriefPlayerLooks(*pkActor, pucPayload);
    }
    // Outside the actor's block on purpose: the mark goes by handle and is added even when no
    // actor was found. The list handler differs and marks found actors alone.
    BriefMapMark(usHandle, pucPayload[kPlayerMapMarkByte]);
    return iLength;
}

// Takes the players already in sight as a list. Unlike the single message it plays no appearance
// effect and does not set the shape toggle here.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_CHARACTER_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kPlayerRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (IsHideOthersActive() || !pkManager) {
        return iLength;
    }
    // The manager gets the whole body with its count byte and makes the actors first; the loop
    // then walks the same bytes again to add the looks, which need an existing actor.
    pkManager->CreatePlayers(pucPayload, static_cast<std::size_t>(iLength));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* pucRecord = pucPayload + 1 + kPlayerRecordSize * i;
        const std::uint16_t usHandle = ReadU16(pucRecord);
        // Uses the plain lookup, so a record whose actor was not made is skipped without a request
        // to the server.
        if (Char* pkActor = pkManager->FindByHandle(usHandle)) {
            BriefPlayerLooks(*pkActor, pucRecord);
            BriefMapMark(usHandle, pucRecord[kPlayerMapMarkByte]);
        }
    }
    return iLength;
}

// ---- mobs and NPCs -----------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_BRIEFINFO_REGENMOB_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kMobRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    MobRecord kRecord;
    kRecord.Decode(pucPayload, kMobRecordSize);
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (pkManager) {
        pkManager->CreateMobFromRecordPaced(kRecord);
    }
    const SightServices& kServices = GetSightServices();
    // The services receive the raw record whether or not the manager exists, so the map side can
    // know a mob that has no actor.
    if (kServices.m_kAddMobRecord) {
        kServices.m_kAddMobRecord(pucPayload);
    }
    const DataRow kMapRow = FindMapInfoRow(AccountCharData::Instance().GetMapName());
    // The NPC record is passed on only when the current map has a table row whose byte 58 is 1; a
    // map without a row fails the first test.
    if (kMapRow && kMapRow.U8(58) == 1 && kServices.m_kAddNpcRecord) {
        kServices.m_kAddNpcRecord(pucPayload);
    }
    const MobInfo kInfo = GetMobInfo(kRecord.GetMobId());
    // NPCs, and mobs missing from the table, appear without the effect. While others are hidden
    // the lookup gives null, so the effect is left out though the mob itself was made above.
    if (kInfo && !kInfo.IsNpc()) {
        if (Char* pkActor = FindActorOrRequest(kRecord.GetHandle(), kBriefDepartment, 8)) {
            BriefRegen(*pkActor);
        }
    }
    BriefMapMark(kRecord.GetHandle(), pucPayload[kMobMapMarkByte]);
    // Looked up afresh through the manager, so NPCs are covered too and the hide-others mode does
    // not matter. A mob with no actor yet gives null, which the helper accepts.
    UpdateNodeOnce(pkManager ? pkManager->FindByHandle(kRecord.GetHandle()) : nullptr);
    return iLength;
}

// Takes a list of mobs: the manager and the map service each get the whole body, count byte
// included, and then each actor that can be found has its node updated. No effect or map mark is
// added here.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_MOB_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kMobRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (pkManager) {
        pkManager->CreateMobsPaced(pucPayload, static_cast<std::size_t>(iLength));
    }
    const SightServices& kServices = GetSightServices();
    if (kServices.m_kAddMobList) {
        kServices.m_kAddMobList(pucPayload, static_cast<std::size_t>(iLength));
    }
    // The manager is part of the loop condition, so without one the body has still been checked
    // and given to the service, but no node is touched.
    for (int i = 0; pkManager && i < count; ++i) {
        UpdateNodeOnce(pkManager->FindByHandle(ReadU16(pucPayload + 1 + kMobRecordSize * i)));
    }
    return iLength;
}

// ---- dropped items, fields, doors, objects -------------------------------------------------

std::int32_t GameFrameWork::On_NC_BRIEFINFO_DROPEDITEM_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kDropRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    // The item appears, with its drop sound, when the killing blow lands.
    CharDeadEvent_DropItem::Queue(this, pucPayload, kDropRecordSize);
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // Bytes 12 and 13 of the drop record hold the handle of the actor that dropped the item. The
    // guide step is shown right away when that actor is a known mob; it does not wait for the
    // queued event.
    const Char* pkDying = pkManager ? pkManager->FindByHandle(ReadU16(pucPayload + 12)) : nullptr;
    if (pkDying && pkDying->IsMob()) {
        ShowPlayGuideStep(kPlayGuideDropItem);
    }
    return iLength;
}

// Items already on the ground belong to no pending kill, so they go straight to the item manager
// instead of through a death event.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_ITEMONFIELD_CMD(std::int32_t iLength,
                                                            const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kDropRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    if (DropItemManager* pkItems = DropItemManager::GetInstance()) {
        for (int i = 0; i < count; ++i) {
            pkItems->AddFromPacket(pucPayload + 1 + kDropRecordSize * i, kDropRecordSize);
        }
    }
    return iLength;
}

// One field cast in sight. It passes true so the caster is looked up for the service; the list
// handler passes false, and its fields are made without a caster.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_MAGICFIELD_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kMagicFieldRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    BriefMagicField(pucPayload, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_MAGICFIELD_LIST_CMD(std::int32_t iLength,
                                                                const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kMagicFieldRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    for (int i = 0; i < count; ++i) {
        BriefMagicField(pucPayload + 1 + kMagicFieldRecordSize * i, false);
    }
    return iLength;
}

// An actor left the main character's sight. The actor part needs a known actor; the marks and the
// decal are removed by handle in any case, since marks can be added for handles that have no
// actor.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_BRIEFINFODELETE_CMD(std::int32_t iLength,
                                                                const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return BriefDropped(__func__, iLength);
    }
    const std::uint16_t usHandle = ReadU16(pucPayload);
    const SightServices& kServices = GetSightServices();
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr) {
        // Both callables must be set, and the first must report being in a mini-house, before the
        // actor is taken out of it. This comes before the deletion mark and applies to the main
        // character too.
        if (kServices.m_kInMiniHouse && kServices.m_kInMiniHouse() &&
            kServices.m_kLeaveMiniHouse) {
            kServices.m_kLeaveMiniHouse(*pkActor);
        }
        // The main character stays; the manager deletes the others at its next update.
        if (pkActor != g_pkMainChar) {
            pkManager->MarkForDeletion(usHandle);
        }
    }
    if (kServices.m_kRemoveCharMark) {
        kServices.m_kRemoveCharMark(usHandle);
    }
    if (kServices.m_kRemoveMobMark) {
        kServices.m_kRemoveMobMark(usHandle);
    }
    if (kServices.m_kRemoveDecal) {
        kServices.m_kRemoveDecal(usHandle);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_DOOR_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kDoorRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    BriefDoor(pucPayload);
    return iLength;
}

// Runs each record through the same helper as the single message, so one door with an unusable
// state is skipped without stopping the rest.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_DOOR_LIST_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kDoorRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    for (int i = 0; i < count; ++i) {
        BriefDoor(pucPayload + 1 + kDoorRecordSize * i);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_EFFECTOBJECT_CMD(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    // The length is clamped before the cast because a negative value would turn into a huge
    // unsigned size. A clamped 0 makes the read fail, and the message is dropped.
    const auto kRecord =
        EffectObjectRecord::Read(pucPayload, static_cast<std::size_t>(std::max(iLength, 0)));
    if (!kRecord) {
        return BriefDropped(__func__, iLength);
    }
    if (EffectObjectMgr* pkObjects = EffectObjectMgr::GetInstance()) {
        pkObjects->Add(*kRecord);
    }
    return iLength;
}

// The list's records have the single message's layout, one after the other; each is
// added once.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_EFFECTOBJECT_LIST_CMD(std::int32_t iLength,
                                                                  const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, EffectObjectRecord::kSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    EffectObjectMgr* pkObjects = EffectObjectMgr::GetInstance();
    for (int i = 0; pkObjects && i < count; ++i) {
        // The size passed is that of one record, so a read cannot run into the next one. A record
        // that does not decode is skipped and the loop goes on.
        if (const auto kRecord = EffectObjectRecord::Read(
                pucPayload + 1 + EffectObjectRecord::kSize * i, EffectObjectRecord::kSize)) {
            pkObjects->Add(*kRecord);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_MINIHOUSE_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kMiniHouseRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    BriefMiniHouse(pucPayload);
    return iLength;
}

// The whole list is measured before the first object is added, so a short body leaves no
// half-built set of objects behind.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_MINIHOUSE_LIST_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    const int count = BriefListCount(iLength, pucPayload, kMiniHouseRecordSize);
    if (count < 0) {
        return BriefDropped(__func__, iLength);
    }
    for (int i = 0; i < count; ++i) {
        BriefMiniHouse(pucPayload + 1 + kMiniHouseRecordSize * i);
    }
    return iLength;
}

// One state of one actor: the two-byte handle, then a 12-byte record, 14 bytes in all. An unknown
// actor is not asked for; the effect is still reported under its handle.
std::int32_t GameFrameWork::On_NC_BRIEFINFO_ABSTATE_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(2 + kAbStateRecordSize)) {
        return BriefDropped(__func__, iLength);
    }
    const std::uint16_t usHandle = ReadU16(pucPayload);
    CharacterManager* pkManager = CharacterManager::GetInstance();
    BriefAbState(pkManager ? pkManager->FindByHandle(usHandle) : nullptr, usHandle,
                 pucPayload + 2, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_BRIEFINFO_ABSTATE_LIST_CMD(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    // The handle comes before the count here, so the header is 3 bytes and the common list check,
    // which expects the count at byte 0, does not fit. A count of 2 needs 3 + 2 * 12 = 27 bytes.
    if (iLength < 3) {
        return BriefDropped(__func__, iLength);
    }
    const std::size_t count = pucPayload[2];
    if (static_cast<std::size_t>(iLength) < 3 + count * kAbStateRecordSize) {
        return BriefDropped(__func__, iLength);
    }
    const std::uint16_t usHandle = ReadU16(pucPayload);
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // All records belong to this one actor, so a single lookup serves the whole loop. It may be
    // null, which the helper allows for.
    Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        BriefAbState(pkActor, usHandle, pucPayload + 3 + kAbStateRecordSize * i, true);
    }
    return iLength;
}
