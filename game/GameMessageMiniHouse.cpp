// Department 35: mini houses. Creating, visiting and leaving a house, its settings and
// visitors, the furniture of the room (placed, moved, removed, its states and effects),
// seats, the portal list and the houses standing in the field. The room itself lives on
// the field scene; what the house's windows show is kept in the framework's house record.
// Every count read from a message is bounded by the bytes that came.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameMessageBody.h"
#include "game/GameServices.h"
#include "game/MiniHouseEntrances.h"
#include "game/SightServices.h"
#include "platform/Clock.h"
#include "world/FieldScene.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kMHDept = 35;
// A result handler compares the code it received with the one success value that fits its
// operation. MHResultOk turns a different value into an error text, so a wrong constant here would
// report good answers as failures.
constexpr std::uint16_t kMHGeneralSuccess = 4481;
constexpr std::uint16_t kMHFurnitureSuccess = 4545;
constexpr std::uint16_t kMHCharPosSuccess = 4560;
constexpr std::uint16_t kMHObjectStateSuccess = 5312;
constexpr std::uint16_t kMHSitSuccess = 5896;
constexpr std::uint16_t kMHStandUpSuccess = 5912;
// On_NC_MINIHOUSE_MOVEEND_ACK takes both of these as success and sets the same edit mode for them;
// only the first also writes a log line.
constexpr std::uint16_t kMHMoveEndEdit = 4546;
constexpr std::uint16_t kMHMoveEndCleared = 4547;
// 5824 ends the effect answer silently. The three codes after it need details from the effect's
// table row, so they go to ShowFurnitureEffectFailure instead of the general error text.
constexpr std::uint16_t kMHEffectDone = 5824;
constexpr std::uint16_t kMHEffectPrice = 5831;
constexpr std::uint16_t kMHEffectItem = 5832;
constexpr std::uint16_t kMHEffectLevel = 5839;

constexpr std::uint32_t kMHItemUseRequest = 1;
constexpr std::uint32_t kMHVisitRequest = 14;
constexpr std::uint32_t kMHPasswordRequest = 16;
constexpr std::uint32_t kMHCancelEditRequest = 26;
constexpr std::uint32_t kMHFurnitureLoadedRequest = 29;
constexpr std::uint32_t kMHObjectAnimationRequest = 61;
constexpr std::uint32_t kMHFurnitureEffectRequest = 64;
constexpr std::uint32_t kMHPortalChooseRequest = 77;
constexpr std::uint32_t kMHPortalSetRequest = 80;
constexpr std::uint32_t kMHPortalClearRequest = 83;
constexpr std::uint32_t kMH86Request = 86;

// Both gaps are compared with an unsigned difference of 32-bit ticks, which stays right when the
// tick counter wraps to zero.
constexpr std::uint32_t kMHItemUseGapMs = 2000;
constexpr std::uint32_t kMHObjectAnimationGapMs = 1500;
// SendPortalChoose and SendPortalSet send nothing for this key.
constexpr std::uint16_t kMHNoKey = 0xFFFF;
// While an object with this id is found in the room, SendPortalSet sends nothing.
constexpr std::uint16_t kMHFixedObject = 60000;
// Two 16-bit ids at 0 and 2, three position floats at 4, 8 and 12, the heading float at 16 and the
// state byte at 20: 2 + 2 + 12 + 4 + 1 = 21. The offsets read in MHAddFurnitureRecords must change
// together with this size.
constexpr std::size_t kMHFurnitureRecord = 21;
constexpr std::size_t kMHNameSize = 20;
// Eight characters and a closing zero.
constexpr std::size_t kMHPasswordSize = 9;
// The second byte of a furniture message is its part mark; this value says no further part
// follows.
constexpr std::uint8_t kMHLastPart = 255;
constexpr std::int32_t kMHSeatedState = 4;
constexpr std::int32_t kMHFirstPlayGuideStep = 61;
// Where 35/11 keeps its texts and its visitor records.
constexpr std::size_t kMHInfoNotice = 6;
// The end offsets are exclusive: the notice has 107 - 6 = 101 bytes and the title 139 - 107 = 32.
// The fields lie back to back, so a body of 140 bytes holds all of them even with no visitor.
constexpr std::size_t kMHInfoNoticeEnd = 107;
constexpr std::size_t kMHInfoTitle = 107;
constexpr std::size_t kMHInfoTitleEnd = 139;
constexpr std::size_t kMHInfoValue = 139;
constexpr std::size_t kMHInfoVisitors = 140;
// One byte handed on with the visitor, then the 16-bit character handle, which therefore starts at
// an odd distance from the record.
constexpr std::size_t kMHVisitorRecord = 3;

// Texts (TextData2 unless named).
constexpr std::uint32_t kMHFurnitureFailedText = 0xB5DE3031;
constexpr std::uint32_t kMHOwnerUnknownText = 0x21292B8C;
constexpr std::uint32_t kMHEditAnnounceText = 0x728986AA;
constexpr std::uint32_t kMHNameChangedText = 0x2E328F88;
constexpr std::uint32_t kMHMaxVisitorsText = 0x1F3C4B8E;
constexpr std::uint32_t kMHFlagSetText = 0x27453F96;
constexpr std::uint32_t kMHFlagClearedText = 0xE2EB542F;
constexpr std::uint32_t kMHNoticeChangedText = 0x6B858CD0;
constexpr std::uint32_t kMHGoldText = 0x47A395A3;   // TextData
constexpr std::uint32_t kMHSilverText = 0x98B595EF; // TextData
constexpr std::uint32_t kMHCopperText = 0x88AF99F5; // TextData
constexpr std::uint32_t kMHPriceLineText = 0xDD18242E;
constexpr std::uint32_t kMHNeedsItemText = 0x1A5E3B57;
constexpr std::uint32_t kMHLevelLowText = 0x91B0C2D6;
constexpr std::uint32_t kMHLevelHighText = 0x84D5CFDF;
// Framework messages the visit answer posts.
constexpr std::int32_t kMHSendPasswordMessage = 199;
constexpr std::int32_t kMHPasswordWindowMessage = 210;

// MiniHouseFurnitureObjEffect.zrn: key at 0, name at 2, level range at 102 and 106, the
// needed item's name at 110, the price in copper at 142, the effect at 146, the sound at 178.
constexpr std::size_t kMHEffectNameOffset = 2;
constexpr std::size_t kMHEffectMinLevel = 102;
constexpr std::size_t kMHEffectMaxLevel = 106;
constexpr std::size_t kMHEffectItemName = 110;
constexpr std::size_t kMHEffectPriceOffset = 142;
constexpr std::size_t kMHEffectEffectName = 146;
constexpr std::size_t kMHEffectSoundName = 178;
// The text fields fill the gaps between the offsets exactly: 110 + 32 = 142 is where the price
// starts, and 146 + 32 = 178 is where the sound's name starts.
constexpr std::size_t kMHEffectTextSize = 32;

// Copies the four bytes instead of casting the pointer, because floats in these bodies sit at
// unaligned offsets such as 3 or 7. The caller must have checked that four bytes are there.
float MHBodyFloat(const std::uint8_t* p) {
    float f = 0.0f;
    std::memcpy(&f, p, sizeof(f));
    return f;
}

// The text of the bytes from `uiFrom` up to its zero or `uiEnd` (whichever is first),
// within the body.
std::string MHBodyText(const std::uint8_t* pucBody, std::size_t uiSize, std::size_t uiFrom, std::size_t uiEnd) {
    // Returning here also keeps the subtraction below from wrapping when the text would start at
    // or past the end of the body.
    if (uiFrom >= uiSize) {
        return {};
    }
    const std::size_t end = std::min(uiEnd, uiSize);
    const char* at = reinterpret_cast<const char*>(pucBody + uiFrom);
    // strnlen stops at the field's end, so a text that fills its field without a closing zero is
    // taken whole and nothing behind it is read.
    return std::string(at, strnlen(at, end - uiFrom));
}

// A missing text becomes an empty string, so callers can hand the result to a %s or to
// FormatChecked without testing for null.
const char* MHText2(std::uint32_t uiId) {
    const char* text = TextData2::GetText(uiId);
    return text ? text : "";
}

const char* MHText1(std::uint32_t uiId) {
    const char* text = TextData::GetText(uiId);
    return text ? text : "";
}

// A zero or negative length gives 0. Cast directly, a negative one would become a huge size and
// defeat the bounds computed from it.
std::size_t MHBodySize(std::int32_t iLength) {
    return iLength > 0 ? static_cast<std::size_t>(iLength) : 0;
}

// Null when there is no character manager yet or it has no character by this handle. Callers have
// to test the result for each handle they read.
Char* MHKnownChar(std::uint16_t usHandle) {
    CharacterManager* manager = CharacterManager::GetInstance();
    return manager ? manager->FindByHandle(usHandle) : nullptr;
}

// Walks the table from the top and returns the first row whose 16-bit key at offset 0 matches. A
// missing table counts as zero rows, and no match gives an empty row that tests false, which both
// callers check before reading fields.
DataRow MHFindEffectRow(std::uint16_t usKey) {
    const MHFurnitureObjEffectTab* table = MHFurnitureObjEffectTab::GetInstance();
    const std::uint32_t count = table ? table->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (const DataRow row = table->GetRow(i); row && row.U16(0) == usKey) {
            return row;
        }
    }
    return DataRow{};
}

// True as soon as either sign holds, a mouse mode other than 0 or the room's own state. The visit
// answer is dropped when this is true, while the seat commands are dropped when it is false.
bool MHInMiniHouse() {
    return FieldScene::Instance().GetMiniHouse().GetMouseMode() != 0 ||
           FieldScene::Instance().GetMiniHouse().IsInMiniHouse();
}

} // namespace

// ---- results ---------------------------------------------------------------------------

namespace {

// A result other than the row's success value shows its error text; true on success.
bool MHResultOk(GameFrameWork& kGame, const char* pcOperation, std::int32_t iLength, const std::uint8_t* pucPayload,
              std::uint16_t usSuccess, std::size_t uiAt = 0, bool bWide = false) {
    // The code may stand behind other fields: with uiAt 4 and a 16-bit code the body needs 4 + 2 =
    // 6 bytes. A body that is too short also returns false, so a caller that must tell a refusal
    // from a short message has to check the size again.
    if (!MessageBodyHolds(pcOperation, iLength, pucPayload, uiAt + (bWide ? 4 : 2))) {
        return false;
    }
    const std::uint32_t uiCode = bWide ? BodyU32(pucPayload + uiAt) : BodyU16(pucPayload + uiAt);
    if (uiCode == usSuccess) {
        return true;
    }
    // A wide code is compared in its full 32 bits above; only the text lookup takes its low 16.
    kGame.ShowSystemMessage(GetErrorCodeText(static_cast<std::uint16_t>(uiCode)));
    return false;
}

} // namespace

// Makes a handler whose one effect is the error text. The return value of MHResultOk is dropped
// because no state depends on it, and the length is returned whatever the outcome. #operation
// turns the method's name into the label for the size check.
#define MINIHOUSE_RESULT(operation, success, wide)                                                \
    std::int32_t GameFrameWork::operation(std::int32_t iLength, const std::uint8_t* pucPayload) { \
        MHResultOk(*this, #operation, iLength, pucPayload, success, 0, wide);                       \
        return iLength;                                                                            \
    }
// None of these handlers writes the house record. The new name, visitor limit, notice and password
// mark arrive in the separate _CMD messages handled further down, so an accepted setting shows
// only once its command comes.
MINIHOUSE_RESULT(On_NC_MINIHOUSE_PASSWORD_ACK, kMHGeneralSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_FURNITURE_LOADED_ACK, kMHFurnitureSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_FURNITURE_PLACE_ACK, kMHFurnitureSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_FURNITURE_REMOVE_ACK, kMHFurnitureSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_CHARPOS_ACK, kMHCharPosSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_SETPASSWORD_ACK, kMHGeneralSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_SETNAME_ACK, kMHGeneralSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_SETMAXVISITOR_ACK, kMHGeneralSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_RESULT54_ACK, kMHGeneralSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_RESULT56_ACK, kMHGeneralSuccess, true)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_OBJECTSTATE_ACK, kMHObjectStateSuccess, false)
MINIHOUSE_RESULT(On_NC_MINIHOUSE_SETNOTICE_ACK, kMHGeneralSuccess, false)
#undef MINIHOUSE_RESULT

// ---- creating, visiting, leaving ------------------------------------------------------

std::int32_t GameFrameWork::On_NC_MINIHOUSE_CREATE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // A body too short for the code counts as a failure here too, so the pending mark does not
    // outlive a broken answer.
    if (!MHResultOk(*this, "On_NC_MINIHOUSE_CREATE_ACK", iLength, pucPayload, kMHGeneralSuccess)) {
        m_bMiniHouseCreationPending = false;
        return iLength;
    }
    // The house entered next is the player's own, just set up.
    FieldScene::Instance().SetHouseOwner(true);
    // The answer carries only a code, so the values for the record come from the settings service.
    // If the service is not set or cannot read them, the record keeps what it had.
    MiniHouseSettings settings;
    if (const auto& read = GetGameServices().m_kReadMiniHouseSettings; read && read(settings)) {
        m_kMiniHouseRecord.m_ucMaxVisitors = static_cast<std::uint8_t>(settings.m_iVisitorLimit);
        m_kMiniHouseRecord.m_kName = settings.m_kName;
        m_kMiniHouseRecord.m_kNotice = settings.m_kIntroduction;
        m_kMiniHouseRecord.m_kPassword = settings.m_kPassword;
    }
    // Runs whether or not the settings could be read; only a refused creation skips it.
    CloseMHJoinWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_VISIT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The order of the tests matters: a refusal shows its text even while the player is in a
    // house, the fifth byte is read only after its presence is checked, and a good answer that
    // arrives inside a house is ignored without touching the owner mark.
    if (!MHResultOk(*this, "On_NC_MINIHOUSE_VISIT_ACK", iLength, pucPayload, kMHGeneralSuccess, 0, true) ||
        !MessageBodyHolds("On_NC_MINIHOUSE_VISIT_ACK", iLength, pucPayload, 5) || MHInMiniHouse()) {
        return iLength;
    }
    // The house entered next is another's.
    FieldScene::Instance().SetHouseOwner(false);
    // Byte 4 follows the 32-bit code. A value other than 0 posts message 199, and 0 posts 210.
    HandleMessage(pucPayload[4] != 0 ? kMHSendPasswordMessage : kMHPasswordWindowMessage, 0, 0);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_LEAVE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MHResultOk(*this, "On_NC_MINIHOUSE_LEAVE_ACK", iLength, pucPayload, kMHGeneralSuccess)) {
        return iLength;
    }
    // Reached only on success: after a refusal the player sees the error text and this window is
    // left alone.
    CloseOnScreen(GetWin(GameWinSlot::MHMouseControlWin));
    return iLength;
}

void GameFrameWork::SendMiniHouseItemUse(std::uint8_t ucSlot) {
    const std::uint32_t now = platform::TickMs();
    // The flag lets the first use through, when no earlier time exists to compare with. The
    // unsigned difference survives the wrap: a use at 0xFFFFFF00 followed by one at 0x00000100 is
    // 512 ms apart and is dropped.
    if (m_bMiniHouseItemUsed && now - m_uiMiniHouseItemUseMs < kMHItemUseGapMs) {
        return;
    }
    m_bMiniHouseItemUsed = true;
    // Only a use that is really sent moves the time, so repeated clicks during the gap do not
    // lengthen it.
    m_uiMiniHouseItemUseMs = now;
    // The house item opens the player's own house.
    FieldScene::Instance().SetHouseOwner(true);
    SendZoneMessage(kMHDept, kMHItemUseRequest, &ucSlot, 1);
}

void GameFrameWork::SendMiniHouseVisit(std::uint16_t usKey) {
    // The key is kept because On_NC_MINIHOUSE_VISIT_ACK reads only a code and one more byte, and
    // nothing in them says which house was asked for.
    m_usMiniHouseVisitKey = usKey;
    // Written byte by byte, low byte first, so the order does not depend on the machine: key 300
    // (0x012C) goes out as 2C 01. The other requests in this group do the same.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usKey), static_cast<std::uint8_t>(usKey >> 8)};
    SendZoneMessage(kMHDept, kMHVisitRequest, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendMiniHousePassword(std::uint16_t usHouse, std::string_view password) {
    // The bytes not named here start as zero, so a short password is padded and the body is always
    // 2 + 9 = 11 bytes.
    std::uint8_t aucBody[2 + kMHPasswordSize] = {static_cast<std::uint8_t>(usHouse),
                                               static_cast<std::uint8_t>(usHouse >> 8)};
    // At most 8 characters are copied, which leaves the ninth byte as the closing zero; a longer
    // password is cut.
    std::memcpy(aucBody + 2, password.data(), std::min(password.size(), kMHPasswordSize - 1));
    SendZoneMessage(kMHDept, kMHPasswordRequest, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPortalChoose(std::uint16_t usKey) {
    if (usKey == kMHNoKey) {
        return;
    }
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usKey), static_cast<std::uint8_t>(usKey >> 8)};
    SendZoneMessage(kMHDept, kMHPortalChooseRequest, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPortalSet(std::uint16_t usKey) {
    // Two reasons to send nothing: there is no key, or the object with the fixed id 60000 already
    // stands in the room.
    if (usKey == kMHNoKey || FieldScene::Instance().FindMiniHouseObject(kMHFixedObject)) {
        return;
    }
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usKey), static_cast<std::uint8_t>(usKey >> 8)};
    SendZoneMessage(kMHDept, kMHPortalSetRequest, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPortalClear() {
    const std::uint8_t ucZero = 0;
    SendZoneMessage(kMHDept, kMHPortalClearRequest, &ucZero, 1);
}

void GameFrameWork::SendMiniHouse86() {
    const std::uint8_t ucZero = 0;
    SendZoneMessage(kMHDept, kMH86Request, &ucZero, 1);
}

void GameFrameWork::CancelMiniHouseEdit() {
    // In modes 0 and 1 nothing is sent. The mode is not changed here either; the method only asks
    // for the cancel.
    if (FieldScene::Instance().GetMiniHouse().GetMouseMode() < 2) {
        return;
    }
    const std::uint8_t ucZero = 0;
    SendZoneMessage(kMHDept, kMHCancelEditRequest, &ucZero, 1);
}

void GameFrameWork::SendObjectAnimation(std::uint16_t usAnimationId, std::uint16_t usObjectId) {
    const std::uint32_t now = platform::TickMs();
    // The gap is kept for each object by itself, so playing one piece does not hold back another,
    // while two different animations on the same piece share one gap.
    const auto it = m_kObjectAnimationMs.find(usObjectId);
    // A dropped request leaves the stored time alone. With calls for one object at 0, 1000 and
    // 1600 ms, the second is dropped and the third passes, because it is measured from 0.
    if (it != m_kObjectAnimationMs.end() && now - it->second < kMHObjectAnimationGapMs) {
        return;
    }
    m_kObjectAnimationMs[usObjectId] = now;
    // The animation id comes first and the object id second. SendFurnitureEffect has its object id
    // in front, so the two bodies must not be built by the same pattern.
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usAnimationId),
                                     static_cast<std::uint8_t>(usAnimationId >> 8),
                                     static_cast<std::uint8_t>(usObjectId), static_cast<std::uint8_t>(usObjectId >> 8)};
    SendZoneMessage(kMHDept, kMHObjectAnimationRequest, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendFurnitureEffect(std::uint16_t usObjectId, std::uint16_t usEffectKey) {
    // Object first, then the effect key, which is the key MHFindEffectRow looks up in the table.
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usObjectId), static_cast<std::uint8_t>(usObjectId >> 8),
                                     static_cast<std::uint8_t>(usEffectKey),
                                     static_cast<std::uint8_t>(usEffectKey >> 8)};
    SendZoneMessage(kMHDept, kMHFurnitureEffectRequest, aucBody, sizeof(aucBody));
}

// ---- the house's information and settings --------------------------------------------

std::int32_t GameFrameWork::On_NC_MINIHOUSE_INFO_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // 140 bytes cover the fixed fields, so they can be read below without further checks; visitor
    // records are optional.
    if (!MessageBodyHolds("On_NC_MINIHOUSE_INFO_CMD", iLength, pucPayload, kMHInfoVisitors)) {
        return iLength;
    }
    const std::size_t size = MHBodySize(iLength);
    FieldScene& scene = FieldScene::Instance();
    MiniHouseRecord& record = m_kMiniHouseRecord;
    // A refusal skips only the title and the visitors. The notice, value, flag and visitor limit
    // are taken from the body in both cases.
    if (BodyU32(pucPayload) != kMHGeneralSuccess) {
        ShowSystemMessage(GetErrorCodeText(static_cast<std::uint16_t>(BodyU32(pucPayload))));
    } else {
        record.m_kTitle = MHBodyText(pucPayload, size, kMHInfoTitle, kMHInfoTitleEnd);
        // The body carries no count: the records run to its end.
        for (std::size_t at = kMHInfoVisitors; at + kMHVisitorRecord <= size; at += kMHVisitorRecord) {
            const std::uint16_t handle = BodyU16(pucPayload + at + 1);
            scene.AddMiniHouseVisitor(handle, pucPayload[at]);
            // The first record is taken as the owner's. The message has only a handle, so the name
            // comes from the character it belongs to; if that character is not known, the owner
            // name in the record stays as it was and a notice is shown.
            if (at == kMHInfoVisitors) {
                if (const Char* owner = MHKnownChar(handle)) {
                    record.m_kOwner = owner->GetName();
                } else {
                    ShowSystemMessage(MHText2(kMHOwnerUnknownText));
                }
            }
        }
    }
    record.m_kNotice = MHBodyText(pucPayload, size, kMHInfoNotice, kMHInfoNoticeEnd);
    record.m_ucValue = pucPayload[kMHInfoValue];
    record.m_bFlag = pucPayload[5] != 0;
    record.m_ucMaxVisitors = pucPayload[4];
    // Neither name nor password is in this message. For the owner they are read from the settings
    // service, and for a visitor the record's values are left untouched.
    if (scene.GetMiniHouse().GetRole() == MiniHouseRoom::kRoleOwner) {
        MiniHouseSettings settings;
        if (const auto& read = GetGameServices().m_kReadMiniHouseSettings; read && read(settings)) {
            record.m_kName = settings.m_kName;
            record.m_kPassword = settings.m_kPassword;
        }
        CloseMHJoinWin();
    }
    ShowPlayGuideStep(kMHFirstPlayGuideStep);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_VISITORIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_VISITORIN_CMD", iLength, pucPayload, 3)) {
        // The same layout as a visitor record of the information message: one byte, then the
        // handle.
        FieldScene::Instance().AddMiniHouseVisitor(BodyU16(pucPayload + 1), pucPayload[0]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_VISITOROUT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_VISITOROUT_CMD", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t handle = BodyU16(pucPayload);
    FieldScene& scene = FieldScene::Instance();
    scene.RemoveMiniHouseVisitor(handle);
    // The seat is tied to the visitor's handle, so it has to be freed here as well; otherwise it
    // would stay taken by someone who is no longer in the room.
    scene.ReleaseSeat(handle);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_PASSWORD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The owner's record holds the real password, which this must not overwrite. Others get only a
    // mark: eight dots when the byte is 0, an empty text otherwise.
    if (MessageBodyHolds("On_NC_MINIHOUSE_PASSWORD_CMD", iLength, pucPayload, 1) &&
        FieldScene::Instance().GetMiniHouse().GetRole() != MiniHouseRoom::kRoleOwner) {
        m_kMiniHouseRecord.m_kPassword = pucPayload[0] == 0 ? "........" : "";
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_NAME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_NAME_CMD", iLength, pucPayload, kMHNameSize)) {
        // The name may use all 20 bytes without a closing zero. Bytes beyond the twentieth are
        // ignored even if the body is longer.
        m_kMiniHouseRecord.m_kName = MHBodyText(pucPayload, kMHNameSize, 0, kMHNameSize);
        ShowSystemMessage(MHText2(kMHNameChangedText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_MAXVISITOR_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_MAXVISITOR_CMD", iLength, pucPayload, 1)) {
        m_kMiniHouseRecord.m_ucMaxVisitors = pucPayload[0];
        ShowSystemMessage(MHText2(kMHMaxVisitorsText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_SETFLAG_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // A refusal puts the check box back: the kept flag stays as it was.
    (void)MessageBodyHolds("On_NC_MINIHOUSE_SETFLAG_ACK", iLength, pucPayload, 2);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FLAG_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_FLAG_CMD", iLength, pucPayload, 1)) {
        m_kMiniHouseRecord.m_bFlag = pucPayload[0] != 0;
        ShowSystemMessage(MHText2(pucPayload[0] != 0 ? kMHFlagSetText : kMHFlagClearedText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_NOTICE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_NOTICE_CMD", iLength, pucPayload, 1)) {
        const std::size_t size = MHBodySize(iLength);
        // The length byte is cut to what follows it. If it says 50 in a body of 31 bytes, 30 are
        // used; in a body of one byte the notice becomes empty. The check above guarantees at
        // least one byte, so size - 1 cannot wrap.
        const std::size_t length = std::min<std::size_t>(pucPayload[0], size - 1);
        m_kMiniHouseRecord.m_kNotice = MHBodyText(pucPayload, size, 1, 1 + length);
        ShowSystemMessage(MHText2(kMHNoticeChangedText));
    }
    return iLength;
}

// ---- portals and field houses ---------------------------------------------------------

std::int32_t GameFrameWork::On_NC_MINIHOUSE_PORTALLIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_PORTALLIST_CMD", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::size_t size = MHBodySize(iLength);
    // The count sent is only an upper limit. A body of 27 bytes has room for (27 - 2) / 6 = 4
    // whole records, so a count of 10 adds 4.
    const std::size_t count = std::min<std::size_t>(BodyU16(pucPayload), (size - 2) / 6);
    for (std::size_t i = 0; i < count; ++i) {
        // Each record goes through the handler for a single portal, with a length of exactly 6, so
        // the layout is read in one place. Portals already in the record are not cleared first.
        On_NC_MINIHOUSE_PORTALADD_CMD(6, pucPayload + 2 + 6 * i);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_PORTALADD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_PORTALADD_CMD", iLength, pucPayload, 6)) {
        // The first 16-bit value is the key, the one On_NC_MINIHOUSE_PORTALREMOVE_CMD later erases
        // by; the other two make up the portal.
        m_kMiniHouseRecord.m_kPortals.emplace(BodyU16(pucPayload),
                                              MiniHousePortal{BodyU16(pucPayload + 2), BodyU16(pucPayload + 4)});
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_PORTALREMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_PORTALREMOVE_CMD", iLength, pucPayload, 2)) {
        m_kMiniHouseRecord.m_kPortals.erase(BodyU16(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FIELDHOUSE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The record starts after the first byte.
    if (MessageBodyHolds("On_NC_MINIHOUSE_FIELDHOUSE_CMD", iLength, pucPayload, 1 + MiniHouseEntrances::kRecordSize)) {
        // Add is given the number of bytes left after the skipped one, so it can bound its own
        // reads.
        MiniHouseEntrances::Instance().Add(pucPayload + 1, MHBodySize(iLength) - 1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FIELDHOUSENAME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_FIELDHOUSENAME_CMD", iLength, pucPayload, 2 + kMHNameSize)) {
        // The size passed is 22 and not the real length, so the text ends with its 20-byte field
        // whatever follows.
        MiniHouseEntrances::Instance().SetName(BodyU16(pucPayload), MHBodyText(pucPayload, 2 + kMHNameSize, 2, 2 + kMHNameSize));
    }
    return iLength;
}

// ---- furniture ------------------------------------------------------------------------

namespace {

// Adds the 21-byte furniture records; the result of each.
void MHAddFurnitureRecords(GameFrameWork& kGame, const std::uint8_t* pucRecords, std::size_t uiCount, bool bReport) {
    // The count is trusted here: both callers have already cut it to the whole records that came.
    FieldScene& scene = FieldScene::Instance();
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* record = pucRecords + kMHFurnitureRecord * i;
        const NiPoint3 at(MHBodyFloat(record + 4), MHBodyFloat(record + 8), MHBodyFloat(record + 12));
        // The argument order is the same as in On_NC_MINIHOUSE_FURNITUREITEM_CMD: the object id
        // first, then the item id, the place, the heading and the state.
        const int result = scene.AddMiniHouseFurniture(BodyU16(record), BodyU16(record + 2), at, MHBodyFloat(record + 16),
                                                       record[20], true);
        // A failed piece does not stop the loop; the others are still added. Several failures in
        // one message show the text several times.
        if (bReport && result != 1) {
            kGame.ShowSystemMessage(MHText2(kMHFurnitureFailedText));
        }
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITURE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_FURNITURE_CMD", iLength, pucPayload, 2)) {
        return iLength;
    }
    // Two header bytes, the count and the part mark, come before the records. With 65 bytes there
    // is room for (65 - 2) / 21 = 3, even if the count says 5.
    const std::size_t count = std::min<std::size_t>(pucPayload[0], (MHBodySize(iLength) - 2) / kMHFurnitureRecord);
    MHAddFurnitureRecords(*this, pucPayload + 2, count, true);
    // A room can come in several messages. The loaded report goes out once, after the part marked
    // 255 has been added; sent earlier it would report a room still incomplete.
    if (pucPayload[1] == kMHLastPart) {
        const std::uint8_t ucOne = 1;
        SendZoneMessage(kMHDept, kMHFurnitureLoadedRequest, &ucOne, 1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITURE_ADD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_FURNITURE_ADD_CMD", iLength, pucPayload, 1)) {
        return iLength;
    }
    // Happens before the new pieces are added, and also when the count turns out to be 0.
    FieldScene::Instance().ClearMiniHouseSelection();
    // There is no part mark here, so the records start at byte 1 and only one byte is taken off
    // the size.
    const std::size_t count = std::min<std::size_t>(pucPayload[0], (MHBodySize(iLength) - 1) / kMHFurnitureRecord);
    MHAddFurnitureRecords(*this, pucPayload + 1, count, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITUREITEM_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_FURNITUREITEM_CMD", iLength, pucPayload, 3)) {
        return iLength;
    }
    const std::size_t size = MHBodySize(iLength);
    // A placed piece's slot record: item id at 3, flags at 5 (bit 0 placed), the object
    // id at 6, the position at 12, 16, 20, the heading at 24 and the state at 32.
    constexpr std::size_t kMHPlacedNeeds = 33;
    // Three header bytes come first, the first of them the number of slot records.
    std::size_t at = 3;
    for (int i = 0; i < pucPayload[0] && at < size; ++i) {
        std::uint16_t location = 0;
        int consumed = 0;
        // Slot records differ in length, and only the factory knows how long each is. The item
        // made here is not stored by this loop; it shows that the record was understood.
        NiPointer<Item> item = ItemFactory::CreateFromSlotRecord(pucPayload + at, size - at, &location, &consumed);
        // Without a length there is no way to find the next record, and going on would read the
        // same bytes again. Pieces added before this point stay.
        if (consumed <= 0) {
            break;
        }
        const std::uint8_t* record = pucPayload + at;
        // The state byte at 32 is the last one read, so the record must span at least 33 bytes.
        // Shorter records, and those without the placed bit, are left to the item container alone.
        if (item && static_cast<std::size_t>(consumed) >= kMHPlacedNeeds && (record[5] & 1) != 0) {
            const NiPoint3 point(MHBodyFloat(record + 12), MHBodyFloat(record + 16), MHBodyFloat(record + 20));
            FieldScene::Instance().AddMiniHouseFurniture(BodyU16(record + 6), BodyU16(record + 3), point,
                                                         MHBodyFloat(record + 24), record[32], true);
        }
        at += static_cast<std::size_t>(consumed);
    }
    // The container gets the whole body, header included, and goes through it itself, so items
    // that are not placed in the room are covered too.
    ItemContainer::Instance().ApplyItemList(pucPayload, size);
    const std::uint8_t ucOne = 1;
    // Unlike the plain furniture list this message has no part mark, so the report follows every
    // one.
    SendZoneMessage(kMHDept, kMHFurnitureLoadedRequest, &ucOne, 1);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITURE_MOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // One byte that is not read, the object id at 1, the place at 3, 7 and 11, and the heading at
    // 15: 15 + 4 = 19.
    if (MessageBodyHolds("On_NC_MINIHOUSE_FURNITURE_MOVE_CMD", iLength, pucPayload, 19)) {
        const NiPoint3 at(MHBodyFloat(pucPayload + 3), MHBodyFloat(pucPayload + 7), MHBodyFloat(pucPayload + 11));
        FieldScene::Instance().MoveMiniHouseObject(BodyU16(pucPayload + 1), at, MHBodyFloat(pucPayload + 15));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITURE_MOVE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // MHResultOk also returns false for a body without a code. The second check keeps such a
    // message from changing the placement mode; only a real refusal does.
    if (!MHResultOk(*this, "On_NC_MINIHOUSE_FURNITURE_MOVE_ACK", iLength, pucPayload, kMHFurnitureSuccess) &&
        MessageBodyHolds("On_NC_MINIHOUSE_FURNITURE_MOVE_ACK", iLength, pucPayload, 2)) {
        // The piece from the store was refused: the next drop places it anew.
        FieldScene::Instance().GetMiniHouse().SetNewPlacement(true);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_FURNITURE_REMOVED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_FURNITURE_REMOVED_CMD", iLength, pucPayload, 3)) {
        FieldScene::Instance().RemoveMiniHouseObject(BodyU16(pucPayload + 1), true);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_MOVEEND_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_MOVEEND_ACK", iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t code = BodyU16(pucPayload);
    // On an error code the edit mode is not touched, so the player stays in whatever mode the move
    // left.
    if (code == kMHMoveEndEdit || code == kMHMoveEndCleared) {
        FieldScene::Instance().SetMiniHouseEditMode(1);
        if (code == kMHMoveEndEdit) {
            platform::Log(platform::LogLevel::Debug, "mini house: %s", MHText2(kMHEditAnnounceText));
        }
    } else {
        ShowSystemMessage(GetErrorCodeText(code));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_EDITSTATE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_EDITSTATE_CMD", iLength, pucPayload, 1)) {
        FieldScene::Instance().SetMiniHouseEditMode(1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_OBJECTSTATE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds("On_NC_MINIHOUSE_OBJECTSTATE_CMD", iLength, pucPayload, 6)) {
        // The field at 4 is passed first and the two in front of it after, so the order of the
        // arguments is not that of the body.
        FieldScene::Instance().PlayMiniHouseAnimation(BodyU16(pucPayload + 4), BodyU16(pucPayload),
                                                     BodyU16(pucPayload + 2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_OBJECTMODE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_OBJECTMODE_CMD", iLength, pucPayload, 1)) {
        return iLength;
    }
    // Entries take 4 bytes: the 16-bit value at 0, the byte at 2 and one that is not read. A body
    // of 10 bytes holds (10 - 1) / 4 = 2.
    const std::size_t count = std::min<std::size_t>(pucPayload[0], (MHBodySize(iLength) - 1) / 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = pucPayload + 1 + 4 * i;
        FieldScene::Instance().SetMiniHouseObjectState(entry[2], BodyU16(entry));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_CHARPOS_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_CHARPOS_CMD", iLength, pucPayload, 10)) {
        return iLength;
    }
    // If the actor is not at hand the message ends here; the position is not kept for later.
    Char* actor = FindActorOrRequest(BodyU16(pucPayload), kMHDept, 42);
    if (!actor) {
        return iLength;
    }
    // These coordinates are whole numbers, unlike the floats of the furniture. No height is sent:
    // it is taken from the ground below, and stays 0 if none is found there.
    NiPoint3 at(static_cast<float>(BodyU32(pucPayload + 2)), static_cast<float>(BodyU32(pucPayload + 6)), 0.0f);
    float z = at.z;
    if (FieldScene::Instance().GetGroundHeight(at.x, at.y, z)) {
        at.z = z;
    }
    actor->SetPosition(at);
    // Played after the height is settled, so the effect appears where the actor now stands.
    if (const auto& effect = GetSightServices().m_kEffectAt) {
        effect("RevivalTarget", at);
    }
    return iLength;
}

// ---- furniture effects ----------------------------------------------------------------

bool GameFrameWork::ShowFurnitureEffectFailure(std::uint16_t usEffectKey, std::uint16_t usCode) {
    // Returns true only if a line was shown. An unknown effect, an unhandled code or a row that
    // does not explain the refusal gives false.
    const DataRow row = MHFindEffectRow(usEffectKey);
    if (!row) {
        return false;
    }
    char acLine[512];
    if (usCode == kMHEffectPrice) {
        const std::uint64_t price = row.U32(kMHEffectPriceOffset);
        std::string line;
        // There is no unit above gold in this line, so gems are counted as 100 gold each: 2 gems
        // and 5 gold read as 205. A part that is zero is left out altogether.
        if (const std::uint64_t gold = GetMoneyGold(price) + 100 * GetMoneyGem(price)) {
            std::snprintf(acLine, sizeof(acLine), "%" PRIu64 "%s", gold, MHText1(kMHGoldText));
            line += acLine;
        }
        if (const std::uint64_t silver = GetMoneySilver(price)) {
            std::snprintf(acLine, sizeof(acLine), " %" PRIu64 "%s", silver, MHText1(kMHSilverText));
            line += acLine;
        }
        if (const std::uint64_t copper = GetMoneyCopper(price)) {
            std::snprintf(acLine, sizeof(acLine), " %" PRIu64 "%s ", copper, MHText1(kMHCopperText));
            line += acLine;
        }
        // The closing text follows the amounts. A price of 3 gold and 20 copper gives the gold
        // part, a space, the copper part with its own trailing space, then this line.
        std::snprintf(acLine, sizeof(acLine), "%s \n", MHText2(kMHPriceLineText));
        line += acLine;
        ShowSystemMessage(line.c_str());
        return true;
    }
    if (usCode == kMHEffectItem) {
        const std::string name(row.Text(kMHEffectItemName, kMHEffectTextSize));
        // A dash or an empty field means the row names no item, so there is nothing to ask for.
        if (name == "-" || name.empty()) {
            return false;
        }
        // The table's name serves only as the key for the lookup; the player sees the name from
        // the item's own information.
        const ItemInfo info = GetItemInfoByName(name);
        if (!info) {
            return false;
        }
        ShowSystemMessage(FormatChecked(MHText2(kMHNeedsItemText), {FormatArg(std::string(info.GetName()))}).c_str());
        return true;
    }
    if (usCode == kMHEffectLevel) {
        // Without a main character the level kept in the account data is used.
        const std::int64_t level = g_pkMainChar ? g_pkMainChar->GetLevel() : AccountCharData::Instance().GetLevel();
        const std::uint32_t minimum = row.U32(kMHEffectMinLevel);
        const std::uint32_t maximum = row.U32(kMHEffectMaxLevel);
        // The limits are unsigned in the table and are widened to 64 bits, so a very large maximum
        // does not turn negative. Both ends are allowed: with a range of 10 to 20, levels 10 and
        // 20 show no text and the method returns false.
        if (level < static_cast<std::int64_t>(minimum)) {
            ShowSystemMessage(FormatChecked(MHText2(kMHLevelLowText), {FormatArg(static_cast<long>(minimum))}).c_str());
            return true;
        }
        if (level > static_cast<std::int64_t>(maximum)) {
            ShowSystemMessage(FormatChecked(MHText2(kMHLevelHighText), {FormatArg(static_cast<long>(maximum))}).c_str());
            return true;
        }
    }
    return false;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_OBJEFFECT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_OBJEFFECT_ACK", iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint16_t key = BodyU16(pucPayload);
    const std::uint16_t code = BodyU16(pucPayload + 2);
    if (code == kMHEffectDone) {
        return iLength;
    }
    // These three get their text from the effect's row; the general error text is used only for
    // other codes.
    if (code == kMHEffectPrice || code == kMHEffectItem || code == kMHEffectLevel) {
        ShowFurnitureEffectFailure(key, code);
    } else {
        ShowSystemMessage(GetErrorCodeText(code));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_OBJEFFECT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_OBJEFFECT_CMD", iLength, pucPayload, 4)) {
        return iLength;
    }
    const DataRow row = MHFindEffectRow(BodyU16(pucPayload));
    if (!row) {
        return iLength;
    }
    const std::string effect(row.Text(kMHEffectEffectName, kMHEffectTextSize));
    const std::string sound(row.Text(kMHEffectSoundName, kMHEffectTextSize));
    // Four header bytes, the effect key and the count, then one 16-bit handle each. A body of 11
    // bytes holds (11 - 4) / 2 = 3 handles.
    const std::size_t count = std::min<std::size_t>(BodyU16(pucPayload + 2), (MHBodySize(iLength) - 4) / 2);
    for (std::size_t i = 0; i < count; ++i) {
        // A handle without a known character is passed over, and the effect still plays for the
        // rest.
        Char* actor = MHKnownChar(BodyU16(pucPayload + 4 + 2 * i));
        if (!actor) {
            continue;
        }
        const NiPoint3 at = *actor->GetNodePosition();
        // The dash means no effect, and the same holds for the sound below; a row may have either
        // one alone.
        if (effect != "-" && !effect.empty()) {
            if (const auto& play = GetSightServices().m_kEffectAt) {
                play(effect.c_str(), at);
            }
        }
        // The sound has a condition the effect does not: it is heard only at a character whose
        // action is blocked.
        if (sound != "-" && !sound.empty() && actor->IsActionBlocked()) {
            if (SoundMgr* sounds = SoundMgr::GetInstance()) {
                sounds->PlaySoundAt(sound.c_str(), at);
            }
        }
    }
    return iLength;
}

// ---- seats ----------------------------------------------------------------------------

namespace {

// The main character back on its feet after 35/102 (walking back to where it stood) or a
// refused 35/98.
void MHStandUpMainChar(GameFrameWork& kGame, bool bWalkBack) {
    MainChar* main = g_pkMainChar;
    if (!main) {
        return;
    }
    // Only the seated state is reset, so another action that has started in the meantime is not
    // broken off.
    if (main->GetActionState() == kMHSeatedState) {
        main->SetActionState(0);
    }
    const NiPoint3 heading = bWalkBack ? *main->GetHeadingVector() : *main->GetNodePosition();
    main->SetHeading(heading);
    kGame.UpdateShortcutIcons(0);
    // The stored position is where the character stood before. After a refused seat there is no
    // way back to walk, so this is skipped.
    if (bWalkBack) {
        main->MoveTo(*main->GetStoredPosition(), false, *main->GetStoredPosition(), false);
    }
    // Asked after the walk has been ordered, so a character on its way is not pinned to the spot
    // by SetPosition. One that stands still is set down on the ground, or keeps its height if no
    // ground is found.
    if (!main->IsMoving()) {
        NiPoint3 at = *main->GetNodePosition();
        float z = at.z;
        if (FieldScene::Instance().GetGroundHeight(at.x, at.y, z)) {
            at.z = z;
        }
        main->SetPosition(at);
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_MINIHOUSE_SIT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The code lies at 4, behind bytes that are not read here. Success needs no action, and a body
    // too short for the code does not make the character stand up, thanks to the second check.
    if (!MHResultOk(*this, "On_NC_MINIHOUSE_SIT_ACK", iLength, pucPayload, kMHSitSuccess, 4) &&
        MessageBodyHolds("On_NC_MINIHOUSE_SIT_ACK", iLength, pucPayload, 6)) {
        MHStandUpMainChar(*this, false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_STANDUP_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Other codes are passed over without an error text, and the character stays as it is.
    if (MessageBodyHolds("On_NC_MINIHOUSE_STANDUP_ACK", iLength, pucPayload, 2) &&
        BodyU16(pucPayload) == kMHStandUpSuccess) {
        MHStandUpMainChar(*this, true);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_SIT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_SIT_CMD", iLength, pucPayload, 2) || !MHInMiniHouse()) {
        return iLength;
    }
    FieldScene& scene = FieldScene::Instance();
    // Entries take 6 bytes: the handle at 0, the object at 2, the seat at 4 and one byte that is
    // not read.
    const std::size_t count = std::min<std::size_t>(BodyU16(pucPayload), (MHBodySize(iLength) - 2) / 6);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = pucPayload + 2 + 6 * i;
        const std::uint16_t handle = BodyU16(entry);
        const std::uint16_t object = BodyU16(entry + 2);
        Char* actor = MHKnownChar(handle);
        if (!actor) {
            continue;
        }
        actor->SuspendAction();
        NiPoint3 seat;
        NiMatrix3 turn;
        // If the place of the seat is not found, the character stays where it is, but the seat is
        // still marked as taken below.
        if (scene.FindSeatPlace(object, entry[4], seat, turn)) {
            actor->SetPositionAndHeading(seat, NiPoint3(1.0f, 1.0f, 1.0f));
        }
        scene.OccupySeat(entry[4], handle, object);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MINIHOUSE_STANDUP_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds("On_NC_MINIHOUSE_STANDUP_CMD", iLength, pucPayload, 2) || !MHInMiniHouse()) {
        return iLength;
    }
    FieldScene& scene = FieldScene::Instance();
    const std::size_t count = std::min<std::size_t>(BodyU16(pucPayload), (MHBodySize(iLength) - 2) / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t handle = BodyU16(pucPayload + 2 + 2 * i);
        Char* actor = MHKnownChar(handle);
        if (!actor) {
            continue;
        }
        MainChar* main = g_pkMainChar;
        // Moves a character one unit along x, for example from 10 to 11, at the height of the
        // ground there or at its own height if there is none. The heading is read only after the
        // move has been ordered.
        const auto stepAside = [&scene](Char& kChar) {
            NiPoint3 to = *kChar.GetNodePosition();
            to.x += 1.0f;
            float z = to.z;
            if (scene.GetGroundHeight(to.x, to.y, z)) {
                to.z = z;
            }
            kChar.MoveTo(to, false, to, false);
            kChar.SetHeading(*kChar.GetHeadingVector());
        };
        // A character already walking has left the seat by itself and keeps its own path. The main
        // character is handled separately below.
        if (actor != main && !actor->IsMoving()) {
            stepAside(*actor);
        }
        // Done for each known character, also for the main one when it is no longer seated.
        scene.ReleaseSeat(handle);
        // If On_NC_MINIHOUSE_STANDUP_ACK came first, MHStandUpMainChar has already reset the state
        // to 0 and this part is skipped, so the character is not moved twice.
        if (actor == main && main->GetActionState() == kMHSeatedState) {
            main->CancelSitOrAction();
            UpdateShortcutIcons(0);
            // A main character that is moving after the cancel is sent to its stored position; one
            // standing still steps aside like the others.
            if (main->IsMoving()) {
                main->MoveTo(*main->GetStoredPosition(), false, *main->GetStoredPosition(), false);
                main->SetHeading(*main->GetHeadingVector());
            } else {
                stepAside(*main);
            }
        }
    }
    return iLength;
}
