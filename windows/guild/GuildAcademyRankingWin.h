#pragma once
// The ranking of the guild academies ("Game\GuildAcademyRanking.nif"): rank, academy,
// master and a figure for each place, the ranking's date in the head, and two buttons for
// the two rankings (38/77 with kind 0 or 1). The academy task fills it from 38/78.

#include "windows/guild/GuildAcademyListWin.h"

#include <cstdint>
#include <string>
#include <vector>

class RkWinText;

class GuildAcademyRankingWin : public GuildAcademyListWin {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_SCROLL = 13,
        CMD_FIRST_HEADER = 14,
        CMD_LAST_HEADER = 17,
        CMD_KIND0 = 19,
        CMD_KIND1 = 20,
        CMD_OK = 21,
        CMD_HELP = 22,
    };
    static constexpr std::size_t kDateAt = 3;
    static constexpr std::size_t kCountAt = 47;
    static constexpr std::size_t kEntriesAt = 51;
    static constexpr std::size_t kEntrySize = 44;

    static GuildAcademyRankingWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // 38/78 with result 6576: the date (when there are entries), the entries (bit 0 of the
    // flags empties the list first), all sorted by rank, smallest first.
    void Fill(const std::uint8_t* pucBody, std::size_t uiLength);
    // Every row whose master is the old name (any letter case) shows the new one; nothing
    // when either is empty.
    void RenameMaster(const char* pcOldName, const char* pcNewName);
    // The ranking of the kind (0 or 1), asked of the world manager.
    static void RequestRanking(std::uint32_t uiKind);

    const char* GetDate() const;

private:
    RkWinText* m_pkDateText = nullptr;
};
