/*
 * Runs the zone server part of a login, driven by framework messages, packets and completion
 * marks. Start stores the address and posts a connect message; HandleMessage opens the connection
 * and begins the wait; OnPacket answers the seed with the login and an accepted login with three
 * requests to the world manager. The marks are static, so they can be set without a pointer to
 * this object, and Update reports completion once AllMarksSet holds. A refusal, a closed
 * connection or an expired wait instead disconnects, posts the outcome to CharSelectFrameWork and
 * stops the framework.
 */
#include "login/ZoneLoginNetFrameWork.h"

#include "app/Net.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/CQuest.h"
#include "data/UseClassType.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginMessages.h"
#include "platform/AtomicFile.h"
#include "platform/CrashHandler.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

RkImplementFrameWork(ZoneLoginNetFrameWork, RkFrameWork);

namespace {

// Function-local storage is built on first use with every flag false, so a mark can be set before
// any instance of the framework exists.
std::array<bool, ZoneLoginNetFrameWork::MARK_COUNT>& ZoneLoginMarkFlags() {
    static std::array<bool, ZoneLoginNetFrameWork::MARK_COUNT> abMarks{};
    return abMarks;
}

} // namespace

// The enum can carry any 32-bit value, so a mark outside 0 to MARK_COUNT - 1 is ignored rather
// than written past the array.
void ZoneLoginNetFrameWork::SetMark(Mark eMark) {
    if (eMark >= 0 && eMark < MARK_COUNT) {
        ZoneLoginMarkFlags()[static_cast<std::size_t>(eMark)] = true;
    }
}

bool ZoneLoginNetFrameWork::HasMark(Mark eMark) {
    return eMark >= 0 && eMark < MARK_COUNT && ZoneLoginMarkFlags()[static_cast<std::size_t>(eMark)];
}

// Seven flags but six conditions: with flags 0, 1, 2, 4, 5 and 6 set the login completes although
// MARK_KEY_MAP is missing.
bool ZoneLoginNetFrameWork::AllMarksSet() {
    return HasMark(MARK_SHORTCUTS) && HasMark(MARK_BAR_LAYOUT) && HasMark(MARK_WINDOW_LAYOUT) &&
           (HasMark(MARK_KEY_MAP) || HasMark(MARK_KEY_LIST)) && HasMark(MARK_GAME_OPTIONS) &&
           HasMark(MARK_PRISON);
}

void ZoneLoginNetFrameWork::ClearMarks() {
    ZoneLoginMarkFlags().fill(false);
}

ZoneLoginNetFrameWork::ZoneLoginNetFrameWork() = default;
ZoneLoginNetFrameWork::~ZoneLoginNetFrameWork() = default;

bool ZoneLoginNetFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    m_kResult = RkFrameRecord{};
    m_kWait.Clear();
    // Marks left by a login that ended early must not complete this one.
    ClearMarks();
    m_spZoneNet = NetMgr::Instance().GetZone();
    if (m_spZoneNet) {
        const LoginInfo& kInfo = LoginInfo::Instance();
        // The buffer is zeroed and one byte longer than the stored field, so the address stays
        // terminated even when it fills all kAddressSize bytes.
        char acAddress[LoginInfo::kAddressSize + 1] = {};
        std::memcpy(acAddress, kInfo.m_acZoneAddress, LoginInfo::kAddressSize);
        m_spZoneNet->SetAddress(acAddress);
        m_spZoneNet->SetPort(kInfo.m_uiZonePort);
    }
    // The connect itself is left to HandleMessage; Start has to set the address and port before
    // that message is handled.
    RkFrameRecord kConnect;
    kConnect.iKind = MSG_CONNECT;
    PostToSelf(&kConnect);
    m_bRunning = true;
    if (CQuest* pkQuest = ZoneCharMessages::GetQuestManager()) {
        pkQuest->ClearRecords();
        pkQuest->UpdateTimers();
    }
    return true;
}

void ZoneLoginNetFrameWork::Update(float fTime) {
    // Completion is tested before any packet is read. The record posted here carries MSG_COMPLETE
    // only once OnAccepted has put it there, as Start resets it. The marks are cleared so that the
    // same set cannot report twice.
    if (AllMarksSet()) {
        m_kWait.Clear();
        ClearMarks();
        PostToOther(&CharSelectFrameWork::ms_RTTI, &m_kResult);
        StopSelf();
        // The game framework switches sending on again when it takes the connection.
        if (m_spZoneNet) {
            m_spZoneNet->SetSendEnabled(false);
        }
        return;
    }
    if (m_spZoneNet) {
        // Packets come back through OnPacket on this object; the limit keeps a long backlog from
        // holding up one frame, and the rest waits for later calls.
        m_spZoneNet->ProcessPackets(this, kMaxPacketsPerFrame);
    }
    DispatchQueuedMessages();
    // Flushing comes after packets and messages, so a login written in answer to the seed leaves
    // in the same frame.
    if (m_spZoneNet) {
        m_spZoneNet->Flush();
    }
    // Before HandleMessage begins the wait, a connection that is not open yet must not count as a
    // failure.
    if (!m_bRunning || !m_kWait.IsWaiting()) {
        return; // ended in this frame, or nothing is awaited
    }
    if (m_spZoneNet && m_spZoneNet->IsClosed()) {
        platform::Log(platform::LogLevel::Error, "the zone server closed the connection");
        Fail();
    } else if (m_kWait.Update(fTime) != 0) {
        platform::Log(platform::LogLevel::Error, "the zone login did not complete in time");
        Fail();
    }
}

// With the wait cleared, a further Update returns before its checks and cannot report the same
// failure again.
void ZoneLoginNetFrameWork::Fail() {
    m_kWait.Clear();
    if (m_spZoneNet) {
        m_spZoneNet->Disconnect();
    }
    PostToSelect(MSG_CONNECT_FAILED, 0);
    StopSelf();
}

// Drops the reference without disconnecting, because after a completed login the game goes on with
// this connection.
void ZoneLoginNetFrameWork::Stop() {
    m_kWait.Clear();
    m_spZoneNet = nullptr;
    RkFrameWork::Stop();
}

void ZoneLoginNetFrameWork::PostToSelect(std::int32_t iKind, std::intptr_t a) {
    RkFrameRecord kMessage;
    kMessage.iKind = iKind;
    kMessage.a = a;
    PostToOther(&CharSelectFrameWork::ms_RTTI, &kMessage);
}

void ZoneLoginNetFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    if (iKind != MSG_CONNECT) {
        return;
    }
    // A zone login begins on a new connection: its seed starts the login.
    if (m_spZoneNet && m_spZoneNet->IsConnected()) {
        m_spZoneNet->Disconnect();
    }
    // A missing zone connection is reported like a failed connect. The wait has not begun, so
    // Fail's cleanup is not needed.
    if (!m_spZoneNet || !m_spZoneNet->ConnectStored()) {
        platform::Log(platform::LogLevel::Error, "the zone server cannot be reached");
        PostToSelect(MSG_CONNECT_FAILED, 0);
        StopSelf();
        return;
    }
    // One wait covers the whole login: packets do not restart it, so slow but steady answers can
    // still run out of time.
    m_kWait.Begin(WAIT_LOGIN);
}

// Must follow SetCipherSeed; OnPacket keeps that order when the seed arrives.
void ZoneLoginNetFrameWork::SendLogin() {
    ZoneCharMessages::SendZoneLogin(m_spZoneNet, LoginInfo::Instance().m_usWorldSession);
}

void ZoneLoginNetFrameWork::WriteUserInfoLog() {
    const AccountCharData& kAccount = AccountCharData::Instance();
    const CharBaseRecord& kBase = kAccount.GetMyCharInfo();
    const std::uint8_t ucClass = kAccount.GetClass();
    // The base record holds the character number in bytes 0 to 3 and the name field from byte 4
    // on.
    const std::string kText = ZoneLogin::FormatUserInfo(
        kAccount.GetAccountName(), static_cast<std::int32_t>(kBase.U32(0)),
        std::span<const std::uint8_t>(kBase.Bytes() + 4, ZoneLogin::kNameSize),
        GetClassNameText(ucClass));
    const std::string kPath = platform::LogFolder() + "/UserInfo.txt";
    // The file is attached only after a successful write; a failed write leaves the login
    // unaffected.
    if (platform::WriteFileAtomically(kPath, kText.data(), kText.size())) {
        platform::AttachCrashLogFile(kPath);
    }
}

void ZoneLoginNetFrameWork::OnRefused(std::span<const std::uint8_t> payload) {
    const std::uint16_t usCode = ZoneCharMessages::ShowRefusal(payload, kDataFileRefusedText);
    // The refused connection is closed, so the next game start logs in on a new one.
    m_kWait.Clear();
    if (m_spZoneNet) {
        m_spZoneNet->Disconnect();
    }
    // The data table refusal has its own message and passes no code; any other refusal hands its
    // code to the select screen.
    if (usCode == ZoneLogin::kDataFileRefused) {
        PostToSelect(MSG_DATA_FILE_REFUSED, 0);
    } else {
        PostToSelect(MSG_REFUSED, usCode);
    }
    StopSelf();
}

// The requests go to the world manager, not to the zone server, and their answers return as marks.
// The result is only prepared here; Update posts it when the marks are complete.
void ZoneLoginNetFrameWork::OnAccepted(std::span<const std::uint8_t> payload) {
    if (!AccountCharData::Instance().SetStatBlock(payload.data(), payload.size())) {
        platform::Log(platform::LogLevel::Error, "the zone server's stat block is too short");
    }
    NetMgr& kNet = NetMgr::Instance();
    kNet.SendToWorld(ZoneLogin::kCharOption, ZoneLogin::kShortCutsRequest, nullptr, 0);
    kNet.SendToWorld(ZoneLogin::kCharOption, ZoneLogin::kOptionsRequest, nullptr, 0);
    kNet.SendToWorld(ZoneLogin::kPrison, ZoneLogin::kPrisonRequest, nullptr, 0);
    m_kResult.iKind = MSG_COMPLETE;
}

// Returns the packet's length when the message was taken and 0 when it was not, which includes a
// seed that is too short.
std::int32_t ZoneLoginNetFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                             std::int32_t iLength,
                                             const std::uint8_t* pucPayload) {
    // A null payload or a negative length becomes an empty span, so the readers below need to
    // check only the size.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == ZoneLogin::kMisc && uiCommand == ZoneLogin::kSeedCommand) {
        if (kPayload.size() < 2) {
            return 0;
        }
        if (m_spZoneNet) {
            // The seed is little-endian: bytes 0x34 0x12 give 0x1234.
            m_spZoneNet->SetCipherSeed(static_cast<std::uint16_t>(kPayload[0] | kPayload[1] << 8));
        }
        SendLogin();
        return iLength;
    }
    // Shared character messages are tried first, so the branches below see only what Apply did not
    // take. The log is written after Apply so that it shows the data just received.
    if (ZoneCharMessages::Apply(uiDepartment, uiCommand, kPayload)) {
        if (uiDepartment == ZoneLogin::kChar && uiCommand == ZoneLogin::kShapeCommand) {
            WriteUserInfoLog();
        }
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kMap && uiCommand == ZoneLogin::kStatBlockCommand) {
        OnAccepted(kPayload);
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kMap && uiCommand == ZoneLogin::kRefusedCommand) {
        OnRefused(kPayload);
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kQuest && uiCommand == ZoneLogin::kQuestResetCommand) {
        const auto kTimes = ZoneLogin::ReadQuestReset(kPayload);
        CQuest* pkQuest = ZoneCharMessages::GetQuestManager();
        // Unreadable times or a missing quest manager change nothing, yet the packet still counts
        // as taken.
        if (kTimes && pkQuest) {
            for (std::size_t i = 0; i < kTimes->size(); ++i) {
                pkQuest->SetResetTime(i, (*kTimes)[i]);
            }
        }
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kChargedItem && uiCommand == ZoneLogin::kStoreSlotsCommand) {
        if (const auto kCount = ZoneLogin::ReadStoreSlots(kPayload)) {
            ZoneCharMessages::SetPrivateStoreSlotCount(*kCount);
        }
        return iLength;
    }
    return 0;
}
