/*
 * Sends one-byte stat requests to the zone server and holds further ones back until an answer
 * comes. SendSpendReq and SendResetReq move the state out of NONE; OnPacket or ClearPending brings
 * it back. The account's points change when 95 or 101 arrives, not when the request goes out.
 */
#include "game/StatPointReqTask.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"

NiPointer<ITask> StatPointReqTask::ms_spCurrentRef;
StatPointReqTask* StatPointReqTask::ms_spCurrent = nullptr;

StatPointReqTask::StatPointReqTask(ITask* pkParent) : ITask(pkParent) {}

StatPointReqTask::~StatPointReqTask() {
    // A task that has already been replaced must not clear the pointer to its successor.
    if (ms_spCurrent == this) {
        ms_spCurrent = nullptr;
    }
}

void StatPointReqTask::OnStart() {
    m_iRequestState = NONE;
    // This one becomes the process-wide task; the previous one's reference goes.
    ms_spCurrent = this;
    // Comes after the raw pointer is set: dropping the previous reference may destroy that task,
    // whose destructor compares itself with ms_spCurrent.
    ms_spCurrentRef = this;
}

namespace {
void SendStatByte(std::uint32_t uiCommand, std::int32_t iStat) {
    const std::uint8_t ucStat = static_cast<std::uint8_t>(iStat);
    NetMgr::Instance().SendToZone(StatPointReqTask::kCharDepartment, uiCommand, &ucStat, 1);
}
} // namespace

bool StatPointReqTask::SendSpendReq(std::int32_t iStat) {
    if (m_iRequestState != NONE || AccountCharData::Instance().GetFreeStatPoints() == 0) {
        return false;
    }
    SendStatByte(92, iStat);
    m_iRequestState = SPEND_WAITING;
    return true;
}

bool StatPointReqTask::SendResetReq(std::int32_t iStat) {
    if (m_iRequestState != NONE || ItemContainer::Instance().CountFreeStatusReloadItems() <= 0 ||
        AccountCharData::Instance().GetSpentStatPoints(iStat) == 0) {
        return false;
    }
    SendStatByte(98, iStat);
    m_iRequestState = RESET_WAITING;
    return true;
}

void StatPointReqTask::ClearPending() {
    if (ms_spCurrent) {
        ms_spCurrent->m_iRequestState = NONE;
    }
}

void StatPointReqTask::SpendFreePoints(int iPoints) {
    AccountCharData& kData = AccountCharData::Instance();
    // Widened to signed 64 bits so that the difference can go negative: 2 free minus 3 gives -1,
    // stored as 0, while -1 points raises 2 to 3.
    const std::int64_t iFree = static_cast<std::int64_t>(kData.GetFreeStatPoints()) - iPoints;
    // The counter never wraps below 0, whatever the server's order of messages.
    kData.SetFreeStatPoints(static_cast<std::uint32_t>(iFree < 0 ? 0 : iFree));
}

void StatPointReqTask::SendText(const std::string& kText) {
    // The member keeps the characters alive for the pointer passed to Send.
    m_kLastText = kText;
    Send(kTextMessage, const_cast<char*>(m_kLastText.c_str()), ROUTE_UP);
}

bool StatPointReqTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                                std::int32_t iLength, const void* pvPayload) {
    if (iDepartment != static_cast<std::int32_t>(kCharDepartment)) {
        return false;
    }
    const auto* pucPayload = static_cast<const std::uint8_t*>(pvPayload);
    switch (iCommand) {
    case 95:
    case 101: {
        // Cleared before the length check, so even an empty answer lets the next request go.
        m_iRequestState = NONE;
        if (!pucPayload || iLength < 1) {
            return true;
        }
        std::uint8_t ucStat = pucPayload[0];
        const bool bSpent = iCommand == 95;
        Send(kStatMessage, bSpent ? nullptr : &ucStat, ROUTE_UP);
        AccountCharData::Instance().SpendStatPoints(ucStat, bSpent ? 1 : -1);
        return true;
    }
    case 97:
    case 103: {
        m_iRequestState = NONE;
        // The code is little-endian: bytes 01 02 give 513. A payload under two bytes reads as 0.
        const int iCode = pucPayload && iLength >= 2 ? (pucPayload[0] | pucPayload[1] << 8) : 0;
        SendText(FormatChecked("err: %d", {iCode}));
        return true;
    }
    default:
        return false;
    }
}
