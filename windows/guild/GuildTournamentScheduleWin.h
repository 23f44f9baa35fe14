#pragma once
// The guild tournament's bracket ("Game\GuildTornament.nif"): 31 slots, 16 guilds of the
// first round, then 8, 4, 2 and the winner. A slot shows its guild in the colour of its
// state or, while a later slot waits for its match, that match's time. The phase and two
// times stand above; a click on a slot asks to watch its match (29/215).

#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinText;

class GuildTournamentScheduleWin : public RkWinFrame {
public:
    static constexpr std::size_t kSlotCount = 31;
    static constexpr std::size_t kFirstRoundSlots = 16;
    // The schedule message: values (2), breakdown A (38), the five match times (146 ...
    // 290), breakdown B (326), the phase (362) and the slots (363, 21 bytes each).
    static constexpr std::size_t kValuesAt = 2;
    static constexpr std::size_t kBreakdownAAt = 38;
    static constexpr std::size_t kMatchTimesAt = 146;
    static constexpr std::size_t kBreakdownSize = 36;
    static constexpr std::size_t kBreakdownBAt = 326;
    static constexpr std::size_t kPhaseAt = 362;
    static constexpr std::size_t kSlotsAt = 363;
    static constexpr std::size_t kSlotSize = 21;
    static constexpr std::size_t kBodySize = kSlotsAt + kSlotCount * kSlotSize;
    // The match-watch request: one byte, the slot.
    static constexpr std::uint16_t kWatchCommand = 215;

    ~GuildTournamentScheduleWin() override;
    static GuildTournamentScheduleWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Every slot empty and white; the phase empty.
    void ClearSlots();
    void SetPhase(std::uint8_t ucPhase);
    // The schedule message whole; false when it is shorter than its slots.
    bool SetSchedule(const std::uint8_t* pucBody, std::size_t uiLength);
    // Breakdown B two minutes on, the minutes, hours and date carried over as a clock
    // would (the server's clock is ahead of the match by two minutes); nine 32-bit fields.
    static std::array<std::uint8_t, kBreakdownSize> TwoMinutesLater(const std::uint8_t* pucBreakdown);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float) override {}

    const char* GetSlotText(std::size_t uiSlot) const;
    NiColorA GetSlotColour(std::size_t uiSlot) const;
    const char* GetPhaseText() const;
    const char* GetTimeText(int iWhich) const;
    std::int32_t GetScheduleValue() const { return m_iScheduleValue; }
    std::int32_t GetSelectedSlot() const { return m_iSelectedSlot; }

private:
    struct Feeder {
        std::int32_t m_iRoundSlots = 0;
        std::int32_t m_iFirst = 0;
        std::int32_t m_iSecond = 0;
    };
    void SetSlot(std::size_t uiSlot, const std::string& kText, const NiColorA& kColour);
    void SetPhaseText(const char* pcText);

    std::array<Feeder, 16> m_Feeders{};
    std::array<RkWinAbbreviateText*, kSlotCount> m_pSlotTexts{};
    std::array<NiColorA, kSlotCount> m_akSlotColours{};
    RkWinText* m_pPhaseText = nullptr;
    RkWinText* m_pTimeText1 = nullptr;
    RkWinText* m_pTimeText2 = nullptr;
    std::int32_t m_iScheduleValue = 0;
    std::int32_t m_iSelectedSlot = -1;
    RkWinText* m_pLabelText = nullptr;
};
