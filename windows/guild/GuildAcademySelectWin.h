#pragma once
// The list of guild academies a character without one can join
// ("Game\GuildAcademySelect.nif"): sortable columns, a search by a part of the academy's name,
// a refresh with a cool-down, the join request for the chosen academy and the requests
// of its hall of fame and of the academy ranking. The academy select task makes it, fills
// it from the academy list (38/12) and opens it.

#include "ui/RkWin.h"
#include "windows/guild/GuildAcademyListWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class EditWin;

class GuildAcademySelectWin : public GuildAcademyListWin {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_JOIN = 12,
        CMD_HALL_OF_FAME = 13,
        CMD_RANKING = 14,
        CMD_SCROLL = 17,
        CMD_FIRST_HEADER = 18,
        CMD_LAST_HEADER = 22,
        CMD_HELP = 25,
        CMD_SEARCH = 26,
        CMD_REFRESH = 27,
    };
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::size_t kMasterSize = 20;
    static constexpr std::size_t kEntrySize = 42;
    static constexpr std::size_t kCountAt = 7;
    static constexpr std::size_t kEntriesAt = 11;
    static constexpr std::size_t kSearchLength = 20;
    // The join is refused from this level on.
    static constexpr std::uint8_t kMaxJoinLevel = 60;

    // One academy as the window keeps it.
    struct AcademyListRow {
        std::string m_kName;
        // At most the first 16 characters of the master's name.
        std::string m_kMaster;
        std::uint32_t m_uiFigure1 = 0;
        std::uint32_t m_uiFigure2 = 0;
        std::uint32_t m_uiFigure3 = 0;
    };
    // The order of found rows: the second figure, then the first, then the third, larger
    // first; then the name, smaller first.
    static bool AcademyRowOrder(const AcademyListRow& a, const AcademyListRow& b);
    // The name holds the text, ignoring the case of ASCII letters; matches start only at
    // a character (never in the middle of a double-byte character).
    static bool NameHolds(const std::string& kName, const std::string& kText);

    GuildAcademySelectWin();
    ~GuildAcademySelectWin() override;

    static GuildAcademySelectWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t iCode, std::intptr_t data) override;
    // 27 from the join question: answer 0 sends the join request.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // 38/12 with result 6312: every entry stored, then shown (bit 0 of the flags empties
    // the list first); entries past the body are not read.
    void TakeList(const std::uint8_t* pucBody, std::size_t uiLength);
    void StoreRow(const std::uint8_t* pucEntry);
    void FillFromList(const std::uint8_t* pucBody, std::size_t uiLength);

    void RequestJoin();
    void RequestHallOfFame();
    void RequestRanking();
    // The list again (38/11), once per cool-down.
    void RequestList();
    void Search();
    // The lists, the list's rows, the search text and box emptied.
    void Clear();
    void Close();

    bool IsJoinRequested() const { return m_bJoinRequested; }
    void ClearJoinRequested() { m_bJoinRequested = false; }
    bool IsListRequestReady() const { return m_bListRequestReady; }
    RkWin* GetConfirmBox() const { return m_spConfirmBox; }
    EditWin* GetSearchBox() const { return m_pkSearchBox; }
    const std::vector<AcademyListRow>& GetAllRows() const { return m_kAllRows; }
    const std::vector<AcademyListRow>& GetFoundRows() const { return m_kFoundRows; }
    std::int32_t GetLastRowCount() const { return m_iLastRowCount; }

private:
    // The chosen row's academy name; empty without a chosen row.
    std::string SelectedName() const;
    void AddListRow(const std::string& kName, const std::string& kMaster, std::uint32_t uiFigure1,
                    std::uint32_t uiFigure2, std::uint32_t uiFigure3);
    void PostText(const std::string& kText);

    RkWinPtr m_spConfirmBox;
    std::int32_t m_iLastRowCount = 0;
    bool m_bJoinRequested = false;
    EditWin* m_pkSearchBox = nullptr;
    std::array<char, 32> m_acSearchText{};
    bool m_bListRequestReady = true;
    float m_fLastListRequestTime = 0.0f;
    float m_fNow = 0.0f;
    std::vector<AcademyListRow> m_kAllRows;
    std::vector<AcademyListRow> m_kFoundRows;
};
