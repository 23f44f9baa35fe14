#include "windows/guild/GuildListTask.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"

namespace {

constexpr std::size_t kGuildListFlagsAt = 2;
constexpr std::size_t kGuildListTotalAt = 3;
constexpr std::size_t kGuildListCountAt = 5;
constexpr std::size_t kGuildListEntriesAt = 7;

} // namespace

GuildListTask* GuildListTask::New(IDirectMessenger* pkParentTarget) {
    GuildListTask* task = FindInstance();
    if (!task) {
        task = GetInstance();
    }
    task->SetParentTarget(pkParentTarget);
    return task;
}

void GuildListTask::Release() {
    if (GuildListTask* task = FindInstance()) {
        task->SetState(STATE_DONE);
    }
}

void GuildListTask::RequestList() {
    NetMgr::Instance().SendToWorld(kDepartment, kRequest, nullptr, 0);
}

bool GuildListTask::OpenList() {
    if (m_bShown) {
        return false;
    }
    RequestList();
    m_bShown = true;
    return true;
}

bool GuildListTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                             const void* pvPayload) {
    if (iDepartment != kDepartment || iCommand != kReply) {
        return false;
    }
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    const MessageReader reader(body, iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return true;
    }
    if (result == kEndResult) {
        m_kEntries.Finish();
        m_kRows = m_kEntries.BuildRows(false);
        return true;
    }
    std::uint8_t flags = 0;
    std::uint16_t total = 0;
    std::uint16_t count = 0;
    // A chunk that does not hold the entries it counts is refused whole.
    if (result != kChunkResult || !reader.U8(kGuildListFlagsAt, flags) || !reader.U16(kGuildListTotalAt, total) ||
        !reader.U16(kGuildListCountAt, count) ||
        !reader.HasEntries(kGuildListEntriesAt, count, GuildListEntry::kWireSize)) {
        return true;
    }
    if (flags & kClearFlag) {
        m_kEntries.Clear();
        m_kRows.clear();
    }
    if (total != 0) {
        m_usTotal = total;
    }
    for (std::size_t i = 0; i < count; ++i) {
        m_kEntries.Add(GuildListEntry::FromWire(body + kGuildListEntriesAt + i * GuildListEntry::kWireSize));
    }
    if (flags & kListFlag) {
        m_kRows = m_kEntries.BuildRows(false);
    }
    return true;
}
