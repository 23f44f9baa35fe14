/*
 * Frames outgoing game requests and hands them to the zone or world connection. A message starts
 * with Begin, which appends the two opcode bytes, may take further appended fields, and finishes
 * with End, which sends the body; Send does both for simple messages. The GameFrameWork methods
 * choose the connection, check whether the request is allowed and lay out the body bytes. Key map
 * and option requests go through NetMgr instead.
 */
#include "game/RequestFrame.h"

#include "actors/MainChar.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkNet.h"
#include "app/ServerOptions.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/MsgBox.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Shared by the whole program and null until SetMiniHouseQuery installs a callback.
RequestFrame::MiniHouseQuery g_pfnRequestFrameMiniHouse = nullptr;

constexpr std::uint32_t kRequestMoveDepartment = 8;
constexpr std::uint32_t kRequestPositionCommand = 18;
constexpr std::uint32_t kRequestEmoteCommand = 32;
constexpr std::int32_t kRequestSeatedActionState = 4;
constexpr std::uint32_t kRequestMiniHouseDepartment = 35;
constexpr std::uint32_t kRequestMiniHouseSeatLeftCommand = 101;
constexpr std::uint32_t kRequestMoveCommand = 23;
constexpr std::uint32_t kRequestMoveModeCommand = 25;
constexpr std::uint32_t kRequestReportDepartment = 32;
constexpr std::uint32_t kRequestReportCommand = 1;
constexpr std::uint32_t kRequestReportEmptyText = 0xDE3C2B23;
constexpr std::size_t kRequestReportNameSize = 20;
constexpr std::size_t kRequestReportShortSize = 16;
// Also the size of the buffer in AppendRequestText, so no field passed there may be wider than
// this.
constexpr std::size_t kRequestReportLongSize = 256;
constexpr std::uint32_t kRequestMiniHouseRefusedText = 0x82F4CCD8;
constexpr std::uint32_t kRequestCharOption = 28;
constexpr std::uint32_t kRequestKeyMapCommand = 57;
constexpr std::uint32_t kRequestOptionsCommand = 59;


// A game coordinate as the wire carries it: truncated toward zero; values beyond the
// 32-bit range are held at its ends and a NaN is 0, instead of an undefined conversion.
std::int32_t RequestCoordinate(float fValue) {
    // Tested first because a NaN fails both range comparisons and would reach the cast.
    if (std::isnan(fValue)) {
        return 0;
    }
    // The bound is 2 to the 31st, which a float holds exactly; the largest 32-bit integer, one
    // less, is not representable as a float. Hence the comparison uses >= on the first value that
    // does not fit.
    if (fValue >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (fValue <= -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(fValue);
}

// `pcText` cut to `uiSize` bytes and zero-filled, appended at its full width.
void AppendRequestText(RkNet* pkNet, const char* pcText, std::size_t uiSize) {
    // Zeroed up front, so a null or short text still yields a full-width field and the fields
    // after it keep their offsets. A text that fills the field has no terminator.
    std::array<char, kRequestReportLongSize> acField{};
    if (pcText) {
        std::memcpy(acField.data(), pcText, strnlen(pcText, uiSize));
    }
    if (pkNet) {
        pkNet->Append(acField.data(), static_cast<std::uint32_t>(uiSize));
    }
}

// Writes the low byte first whatever the host's byte order; the unsigned copy makes the shifts
// well defined for negative values. For example, -2 becomes FE FF FF FF. The caller provides four
// writable bytes.
void PutRequestI32(std::uint8_t* pucOut, std::int32_t iValue) {
    const auto uiValue = static_cast<std::uint32_t>(iValue);
    for (int i = 0; i < 4; ++i) {
        pucOut[i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

} // namespace

// Must come before any other field of the message, since it appends the opcode that leads it. The
// low byte goes first, so 0x1234 is written as 34 12. A null connection is ignored here and in
// End, which lets callers pass on whatever they got.
void RequestFrame::Begin(RkNet* pkNet, std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    if (!pkNet) {
        return;
    }
    const std::uint16_t usOpcode = Opcode(uiDepartment, uiCommand);
    const std::uint8_t aucOpcode[2] = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                                       static_cast<std::uint8_t>(usOpcode >> 8)};
    pkNet->Append(aucOpcode, sizeof(aucOpcode));
}

void RequestFrame::End(RkNet* pkNet, const void* pvBody, std::uint32_t uiLength) {
    if (!pkNet) {
        return;
    }
    // A null body forces the length to zero, so a mismatched length cannot make the send read from
    // null.
    pkNet->Send(pvBody, pvBody ? uiLength : 0);
}

void RequestFrame::Send(RkNet* pkNet, std::uint32_t uiDepartment, std::uint32_t uiCommand,
                        const void* pvBody, std::uint32_t uiLength) {
    Begin(pkNet, uiDepartment, uiCommand);
    End(pkNet, pvBody, uiLength);
}

void RequestFrame::Send(RkNet* pkNet, const SendRecord& kRecord) {
    Send(pkNet, kRecord.usDepartment, kRecord.usCommand, kRecord.pvBody, kRecord.uiLength);
}

// Passing null removes the callback, after which IsInMiniHouse answers false.
void RequestFrame::SetMiniHouseQuery(MiniHouseQuery pfnQuery) {
    g_pfnRequestFrameMiniHouse = pfnQuery;
}

bool RequestFrame::HasMiniHouseQuery() {
    return g_pfnRequestFrameMiniHouse != nullptr;
}

bool RequestFrame::IsInMiniHouse() {
    return g_pfnRequestFrameMiniHouse && g_pfnRequestFrameMiniHouse();
}

// Callers may append fields of their own between this and EndZoneMessage, as SendReportReq does
// with the world pair. Each half fetches the connection anew.
void GameFrameWork::BeginZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    RequestFrame::Begin(GetZoneNet(), uiDepartment, uiCommand);
}

void GameFrameWork::EndZoneMessage(const void* pvBody, std::uint32_t uiLength) {
    RequestFrame::End(GetZoneNet(), pvBody, uiLength);
}

// Does not ask about the mini house; that refusal is made only in SendZoneRecord.
void GameFrameWork::SendZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                    const void* pvBody, std::uint32_t uiLength) {
    RequestFrame::Send(GetZoneNet(), uiDepartment, uiCommand, pvBody, uiLength);
}

void GameFrameWork::BeginWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    RequestFrame::Begin(GetWorldNet(), uiDepartment, uiCommand);
}

void GameFrameWork::EndWorldMessage(const void* pvBody, std::uint32_t uiLength) {
    RequestFrame::End(GetWorldNet(), pvBody, uiLength);
}

void GameFrameWork::SendWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     const void* pvBody, std::uint32_t uiLength) {
    RequestFrame::Send(GetWorldNet(), uiDepartment, uiCommand, pvBody, uiLength);
}

void GameFrameWork::SendWorldRecord(const SendRecord& kRecord) {
    RequestFrame::Send(GetWorldNet(), kRecord);
}

// An empty span sends nothing, so the server is not given an empty binding list.
void GameFrameWork::SendKeyMapReq(std::span<const std::uint16_t> kEntries) {
    if (kEntries.empty()) {
        return;
    }
    const std::vector<std::uint8_t> kBody = WriteServerKeyBindings(kEntries);
    NetMgr::Instance().SendToWorld(kRequestCharOption, kRequestKeyMapCommand, kBody.data(),
                                   static_cast<std::uint32_t>(kBody.size()));
}

void GameFrameWork::SendOptionsReq() {
    // Built from the options as they stand at the time of the call; the vector must outlive the
    // send, which reads its bytes through a pointer.
    const std::vector<std::uint8_t> kBody = WriteServerGameOptions(GetGameOptions());
    NetMgr::Instance().SendToWorld(kRequestCharOption, kRequestOptionsCommand, kBody.data(),
                                   static_cast<std::uint32_t>(kBody.size()));
}

// In the mini house the record is dropped, not queued: the player sees a message and has to repeat
// the action afterwards.
void GameFrameWork::SendZoneRecord(const SendRecord& kRecord) {
    if (RequestFrame::IsInMiniHouse()) {
        ShowSystemMessage(TextData::GetText(kRequestMiniHouseRefusedText));
        return;
    }
    RequestFrame::Send(GetZoneNet(), kRecord);
}

// The body is X at byte 0 and Y at byte 4. An X of 12.9 is cut to 12 and written as 0C 00 00 00.
void GameFrameWork::SendPositionReq(float fX, float fY) {
    std::uint8_t aucBody[8];
    PutRequestI32(aucBody, RequestCoordinate(fX));
    PutRequestI32(aucBody + 4, RequestCoordinate(fY));
    SendZoneMessage(kRequestMoveDepartment, kRequestPositionCommand, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendMoveReq(float fFromX, float fFromY, float fToX, float fToY) {
    SendMoveBody(kRequestMoveCommand, fFromX, fFromY, fToX, fToY);
}

// Has the same body as SendMoveReq under another command, but is silently skipped while
// m_bMoveReport is off.
void GameFrameWork::SendMoveModeReq(float fFromX, float fFromY, float fToX, float fToY) {
    if (m_bMoveReport) {
        SendMoveBody(kRequestMoveModeCommand, fFromX, fFromY, fToX, fToY);
    }
}

void GameFrameWork::SendEmoteReq(std::uint8_t ucActionViewId) {
    // The request is held back only when a main character exists and is in the seated state; with
    // no main character it is still sent.
    if (g_pkMainChar && g_pkMainChar->GetActionState() == kRequestSeatedActionState) {
        return;
    }
    SendZoneMessage(kRequestMoveDepartment, kRequestEmoteCommand, &ucActionViewId, 1);
}

void GameFrameWork::SendMiniHouse101() {
    SendZoneMessage(kRequestMiniHouseDepartment, kRequestMiniHouseSeatLeftCommand, nullptr, 0);
}

// Start point first, then target, each as X and Y: four 32-bit values at bytes 0, 4, 8 and 12.
void GameFrameWork::SendMoveBody(std::uint32_t uiCommand, float fFromX, float fFromY, float fToX,
                                 float fToY) {
    std::uint8_t aucBody[16];
    PutRequestI32(aucBody, RequestCoordinate(fFromX));
    PutRequestI32(aucBody + 4, RequestCoordinate(fFromY));
    PutRequestI32(aucBody + 8, RequestCoordinate(fToX));
    PutRequestI32(aucBody + 12, RequestCoordinate(fToY));
    SendZoneMessage(kRequestMoveDepartment, uiCommand, aucBody, sizeof(aucBody));
}

// Clearing first removes the tail of a longer earlier text. A text as long as the buffer is stored
// without a terminator, so readers must bound their scan by the buffer's size, as SendReportReq
// does.
void GameFrameWork::SetReportText(const char* pcText) {
    m_acReportText.fill(0);
    if (pcText) {
        std::memcpy(m_acReportText.data(), pcText, strnlen(pcText, m_acReportText.size()));
    }
}

// Needs SetReportText beforehand: with no stored text a message box appears and nothing is sent.
// The opcode, name, short text, long text and length take 2 + 20 + 16 + 256 + 2 = 296 bytes, and
// the stored text follows as the body.
void GameFrameWork::SendReportReq(const char* pcName, const char* pcShortText,
                                  const char* pcLongText) {
    const auto usLength =
        static_cast<std::uint16_t>(strnlen(m_acReportText.data(), m_acReportText.size()));
    if (usLength == 0) {
        ShowMsgBox(1, "%s", {FormatArg(TextData::GetText(kRequestReportEmptyText))});
        return;
    }
    RkNet* pkWorld = GetWorldNet();
    BeginWorldMessage(kRequestReportDepartment, kRequestReportCommand);
    AppendRequestText(pkWorld, pcName, kRequestReportNameSize);
    AppendRequestText(pkWorld, pcShortText, kRequestReportShortSize);
    AppendRequestText(pkWorld, pcLongText, kRequestReportLongSize);
    // The length precedes the text because the text is sent at its actual size, not padded. Low
    // byte first: 300 is 0x012C and goes out as 2C 01.
    const std::uint8_t aucLength[2] = {static_cast<std::uint8_t>(usLength & 0xFF),
                                       static_cast<std::uint8_t>(usLength >> 8)};
    // Begin and End ignore a null connection themselves, but this direct append needs its own
    // check.
    if (pkWorld) {
        pkWorld->Append(aucLength, sizeof(aucLength));
    }
    EndWorldMessage(m_acReportText.data(), usLength);
}
