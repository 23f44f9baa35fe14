#pragma once
// The guild list's task: while the game screen runs it asks the world manager for the
// list of every guild (29/3) and takes the reply's chunks (29/4) into the list's rows.

#include "game/ITask.h"
#include "ui/RkWin.h"
#include "windows/guild/GuildListEntries.h"

#include <cstdint>

class GuildListWin;

class GuildListTask : public ISingletonTask<GuildListTask> {
public:
    static constexpr std::uint16_t kDepartment = 29;
    static constexpr std::uint16_t kRequest = 3;
    static constexpr std::uint16_t kReply = 4;
    static constexpr std::uint16_t kChunkResult = 3137;
    static constexpr std::uint16_t kEndResult = 7216;
    // Reply: u16 result (0), flags (2; bit 0 empties the list first, bit 1 lists the rows
    // after this chunk), u16 total (3), u16 count (5), 46-byte entries from 7.
    static constexpr std::uint8_t kClearFlag = 1;
    static constexpr std::uint8_t kListFlag = 2;

    // Makes the one task when there is none, with the framework as its messenger's target.
    static GuildListTask* New(IDirectMessenger* pkParentTarget);
    static void Release();

    // 29/3 with an empty body on the world-manager connection.
    static void RequestList();
    // Asks for the list and opens its window, unless the window is already shown; true
    // when it asked.
    bool OpenList();

    // Makes the list's window (none without its layout), fed by the replies.
    void OnStart() override;
    void OnFinish() override;
    GuildListWin* GetListWin() const;

    // Takes 29/4; every other message is left to others.
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    GuildListEntries& GetEntries() { return m_kEntries; }
    // The rows listed by the last chunk that asked for them or by the end of the transfer.
    const std::vector<GuildListEntries::Row>& GetRows() const { return m_kRows; }
    std::uint16_t GetTotal() const { return m_usTotal; }

private:
    GuildListEntries m_kEntries;
    std::vector<GuildListEntries::Row> m_kRows;
    std::uint16_t m_usTotal = 0;
    RkWinPtr m_spListWin;
};
