#pragma once
// The guild tournament's entry menu ("Game\GuildMenu.nif" registered as
// "GuildTournamentBaseWin"): enter the tournament (after a box that names the fee), the
// list of entered guilds, the schedule and the storage. It owns the list of entered guilds,
// GTRequestListWin, which is the guild list's window (its layout, rows, sorts, search and
// registration name) over its own entries.

#include "ui/RkWinFrame.h"
#include "windows/guild/GuildListEntries.h"
#include "windows/guild/GuildListWin.h"

#include <cstddef>
#include <cstdint>
#include <string>

class IDirectMessenger;

class GTRequestListWin : public GuildListWin {
public:
    ~GTRequestListWin() override;
    // Registered and built as the guild list; null without its layout.
    static GTRequestListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // A transfer that starts the list anew: the entries and the search text forgotten.
    void ClearEntries();
    // One 46-byte wire entry kept; the first of a transfer puts the list in the default
    // order. A total other than 0 shows in the count text.
    void AddEntry(const std::uint8_t* pucEntry, std::uint32_t uiTotal);
    // The transfer ended: the search dropped, every entry listed by guild name, descending.
    void FinishEntries();

    const GuildListEntries& GetRequestEntries() const { return m_kEntries; }

private:
    GuildListEntries m_kEntries;
};

class GuildTournamentBaseWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_ENTER = 0,
        CMD_SCHEDULE = 1,
        CMD_STORAGE = 2,
        CMD_LIST = 3,
        CMD_HELP = 4,
    };
    // One entered guild of the request list (29/234): u32, guild name 16, master name 20,
    // and further values.
    static constexpr std::size_t kRequestEntrySize = GuildListEntry::kWireSize;
    static constexpr std::uint32_t kTitleText = 0x2D8F829F;
    static constexpr std::uint32_t kEnterText = 0xDAD8D1E9;      // TextData
    static constexpr std::uint32_t kListText2 = 0x76A107E5;      // TextData2
    static constexpr std::uint32_t kScheduleText = 0x16231A36;   // TextData
    static constexpr std::uint32_t kStorageText = 0xE6D8D434;    // TextData
    static constexpr std::uint32_t kEntryQuestionText2 = 0x2D555492;
    // The play-guide entry shown when the window opens.
    static constexpr std::int32_t kPlayGuideStep = 101;

    ~GuildTournamentBaseWin() override;
    // Registered and built; null without the layout or its "WinTitle".
    static GuildTournamentBaseWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The request list it owns: emptied, an entry added, the list's end, opened.
    void ClearRequestEntries();
    void AddRequestEntry(const std::uint8_t* pucEntry);
    void FinishRequestEntries();
    void OpenRequestList();
    GTRequestListWin* GetRequestListWin() const;

    // The entry question: the fee of the requirement table's row 0 in a box whose first
    // button sends the entry (29/122); nothing without the row.
    void ConfirmEntry();
    // The fee as its parts (gem, gold, silver, copper that are not 0), empty for 0.
    static std::string FeeText(std::uint32_t uiFee);
    const char* GetButtonLabel(std::int32_t iNumber) const;

    void OnOpen() override;
    void OnClose() override {}
    void Update(float) override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

private:
    RkWinPtr m_spRequestListWin;
    class RkWinText* m_apkLabels[4] = {};
};
