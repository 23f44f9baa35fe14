/*
 * Owns the guild entries and the rows last built from them, and links the network replies to the
 * list window. OpenList sends the request and shows the window; the answer comes later through
 * OnPacket, which stores each chunk and passes rows on when told to. The window holds a plain
 * pointer to the entries here, set in OnStart and withdrawn in OnFinish. Replies are stored even
 * without a window.
 */
#include "windows/guild/GuildListTask.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "game/GameWindowSet.h"
#include "windows/guild/GuildListWin.h"
#include "windows/guild/GuildMenuLayout.h"

namespace {

// The header is packed, with both 16-bit numbers at odd offsets, so the fields are read by byte
// offset.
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
    // Also done for a task that already exists, so the latest caller's target replaces the earlier
    // one.
    task->SetParentTarget(pkParentTarget);
    return task;
}

void GuildListTask::Release() {
    // FindInstance is used so that releasing does not make a task just to end it.
    if (GuildListTask* task = FindInstance()) {
        task->SetState(STATE_DONE);
    }
}

void GuildListTask::RequestList() {
    NetMgr::Instance().SendToWorld(kDepartment, kRequest, nullptr, 0);
}

void GuildListTask::OnStart() {
    if (GuildListWin* win = GuildListWin::New(this)) {
        win->SetParentTarget(this);
        win->SetEntries(&m_kEntries);
        m_spListWin = win;
    }
}

void GuildListTask::OnFinish() {
    if (GuildListWin* win = GetListWin()) {
        CloseGameWin(win);
        // The window may outlive this task through other references, so it must not keep a pointer
        // to the task's entries. It still has them while it closes.
        win->SetEntries(nullptr);
    }
    m_spListWin = nullptr;
}

GuildListWin* GuildListTask::GetListWin() const {
    // The downcast holds because OnStart stores nothing but a GuildListWin here.
    return static_cast<GuildListWin*>(static_cast<RkWin*>(m_spListWin));
}

bool GuildListTask::OpenList() {
    GuildListWin* win = GetListWin();
    if (IsGuildWinShown(win)) {
        return false;
    }
    RequestList();
    OpenGameWin(win);
    return true;
}

bool GuildListTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                             const void* pvPayload) {
    if (iDepartment != kDepartment || iCommand != kReply) {
        return false;
    }
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    // A null body or a negative length becomes a length of zero, so the first read fails. The
    // packet still counts as taken, like every other malformed 29/4.
    const MessageReader reader(body, iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return true;
    }
    GuildListWin* win = GetListWin();
    if (result == kEndResult) {
        // Must come before BuildRows, which returns no unfiltered rows while a search is in force.
        m_kEntries.Finish();
        m_kRows = m_kEntries.BuildRows(false);
        if (win) {
            win->ShowRows(m_kRows);
        }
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
    // Handled before the entries are added, as the list flag is after: a chunk with flags 3
    // replaces the old list and shows its own entries at once.
    if (flags & kClearFlag) {
        m_kEntries.Clear();
        m_kRows.clear();
        if (win) {
            win->ShowRows(m_kRows);
        }
    }
    if (total != 0) {
        m_usTotal = total;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Stays inside the body thanks to the check above: three entries need 7 + 3 * 46 = 145
        // bytes, and the last starts at 99.
        m_kEntries.Add(GuildListEntry::FromWire(body + kGuildListEntriesAt + i * GuildListEntry::kWireSize));
    }
    if (win) {
        win->ShowTotal(total);
    }
    if (flags & kListFlag) {
        m_kRows = m_kEntries.BuildRows(false);
        if (win) {
            win->ShowRows(m_kRows);
        }
    }
    return true;
}
