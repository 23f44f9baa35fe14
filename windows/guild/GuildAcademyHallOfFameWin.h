#pragma once
// The hall of fame of one guild academy ("Game\GuildAcademyHonor.nif"): the academy's
// name, a date and a figure in its head, and a sortable list of the characters recorded
// with their class, a figure and two dates. It shows what 38/74 brings and sends nothing.

#include "windows/guild/GuildAcademyListWin.h"

#include <cstdint>

class RkWinAbbreviateText;
class RkWinText;

class GuildAcademyHallOfFameWin : public GuildAcademyListWin {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_SCROLL = 13,
        CMD_FIRST_HEADER = 14,
        CMD_LAST_HEADER = 18,
        CMD_OK = 20,
        CMD_HELP = 21,
    };
    static constexpr std::size_t kNameAt = 7;
    static constexpr std::size_t kDateAt = 27;
    static constexpr std::size_t kFigureAt = 63;
    static constexpr std::size_t kCountAt = 65;
    static constexpr std::size_t kEntriesAt = 67;
    static constexpr std::size_t kEntrySize = 103;

    static GuildAcademyHallOfFameWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // 38/74 with result 6568: the head replaced, the entries added (bit 0 of the flags
    // empties the list first), all sorted by the last header's column as texts.
    void Fill(const std::uint8_t* pucBody, std::size_t uiLength);

    const char* GetAcademyName() const;
    const char* GetDate() const;
    const char* GetFigure() const;
    std::int32_t GetLastRowCount() const { return m_iRowCount; }

private:
    RkWinAbbreviateText* m_pkAcademyNameText = nullptr;
    RkWinText* m_pkDateText = nullptr;
    RkWinText* m_pkFigureText = nullptr;
    std::int32_t m_iRowCount = 0;
};
