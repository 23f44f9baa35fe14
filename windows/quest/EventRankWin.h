#pragma once
// The ranking of a server event: two lists of up to twenty players (rank, name, score),
// shown one at a time. 27/32 fills both and opens the window on the second list; the
// toggle button switches to the other; closing empties both.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinBut;
class RkWinText;
class SlideListWin;

class EventRankWin : public RkWinFrame, public IEventRankView {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 0,
        CMD_SHOW_SECOND = 1,
        CMD_SHOW_FIRST = 2,
        CMD_HELP = 3,
    };
    static constexpr const char* kLayoutFile = "Game\\RankingWin_Olympic.nif";
    static constexpr std::size_t kNameSize = 20;
    // The toggle's caption while the second list shows, and while the first does.
    static constexpr std::uint32_t kSecondShownText3 = 0x64EDE1BE;
    static constexpr std::uint32_t kFirstShownText3 = 0x57AEEBC0;

    struct Entry {
        std::uint8_t m_ucRank = 0;
        std::string m_kName;
        std::int32_t m_iScore = 0;
    };

    // Registered and built from its layout; null when a node it needs is missing.
    static EventRankWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void AddFirstEntry(const Entry& kEntry);
    void AddSecondEntry(const Entry& kEntry);
    void AddRank(std::int32_t iList, std::uint8_t ucRank, std::uint32_t uiScore, const std::uint8_t* pucName,
                 std::size_t uiNameSize) override;
    void ShowFirstList();
    void ShowSecondList();

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    SlideListWin* GetList() const { return m_pkList; }
    const char* GetToggleCaption() const;
    std::int32_t GetToggleCommand() const;
    std::size_t GetEntryCount(int iList) const;

private:
    void ShowList(const std::vector<Entry>& kEntries, bool bSecond);
    void AddRow(const Entry& kEntry);

    SlideListWin* m_pkList = nullptr;
    RkWinBut* m_pkToggle = nullptr;
    RkWinText* m_pkToggleCaption = nullptr;
    std::vector<Entry> m_kFirst;
    std::vector<Entry> m_kSecond;
};
