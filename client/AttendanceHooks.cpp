/*
 * Passes the attendance messages on to the calendar, its button and the reward window of a game
 * screen. The installed lambdas look up the running game screen at each call and drop the message
 * when there is none; otherwise a Take function finds the windows anew and skips those that are
 * missing. Nothing is kept here between messages, as the lasting state sits in the windows.
 * Message bodies are read only after their length is checked.
 */
#include "client/AttendanceHooks.h"

#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/QuestWinViews.h"
#include "game/SightServices.h"
#include "windows/quest/AttendCheckWin.h"
#include "windows/quest/AttendIconWin.h"
#include "windows/quest/AttendRewardWin.h"

namespace {

// 4/237: the record ends at its received list; 36 date bytes, the day, 28 marks, the
// list's length and the list.
constexpr std::size_t kAttendTodayAt = 36;
constexpr std::size_t kAttendMarksAt = 37;
// The 28 marks fill bytes 37 to 64, so the length follows at 65; these offsets must move together.
constexpr std::size_t kAttendCountAt = 65;
constexpr std::size_t kAttendListAt = 66;
// The announcement of a day attended: its text, colour and seconds.
constexpr std::uint32_t kAttendedText2 = 0xD7323F31;
constexpr GameColor kAttendedColour{102, 255, 51, 255};
constexpr float kAttendedSeconds = 10.0f;

// The window pointers are null when the slot is empty or holds another type, so each needs a check
// before use. The set is meant for one call and owns nothing.
struct AttendWins {
    GameFrameWork* m_pkGame = nullptr;
    AttendCheckWin* m_pkCalendar = nullptr;
    AttendIconWin* m_pkButton = nullptr;
    AttendRewardWin* m_pkReward = nullptr;
};

AttendWins FindAttendWins(GameFrameWork& kGame) {
    AttendWins kWins;
    kWins.m_pkGame = &kGame;
    kWins.m_pkCalendar = dynamic_cast<AttendCheckWin*>(kGame.GetWin(GameWinSlot::AttendCheckWin));
    kWins.m_pkButton = dynamic_cast<AttendIconWin*>(kGame.GetWin(GameWinSlot::AttendIconWin));
    kWins.m_pkReward = dynamic_cast<AttendRewardWin*>(kGame.GetWin(GameWinSlot::AttendRewardWin));
    return kWins;
}

// The attendance runs for the character: its button shows.
void OfferAttendButton(AttendIconWin* pkButton) {
    // Leaves the lit state alone; callers that need it changed call SetActive themselves.
    if (pkButton) {
        pkButton->Show(true);
        pkButton->SetAvailable(true);
    }
}

} // namespace

void TakeAttendance(GameFrameWork& kGame, const std::uint8_t* pucBody, std::size_t size) {
    const AttendWins kWins = FindAttendWins(kGame);
    // The order matters: the first size test makes byte 65 readable before the second uses it as
    // the list's length. A list of 5 needs 66 + 5 = 71 bytes. A short record changes nothing, not
    // even the button.
    if (!pucBody || size < kAttendListAt || size < kAttendListAt + pucBody[kAttendCountAt]) {
        return;
    }
    if (kWins.m_pkCalendar) {
        // The marks and the list are passed as pointers into the message body; no copy is made
        // here.
        kWins.m_pkCalendar->Setup(AttendStartDate::FromBytes(pucBody), pucBody[kAttendTodayAt],
                                  pucBody + kAttendMarksAt, pucBody + kAttendListAt, pucBody[kAttendCountAt]);
    }
    OfferAttendButton(kWins.m_pkButton);
}

void TakeDayAttended(GameFrameWork& kGame) {
    const AttendWins kWins = FindAttendWins(kGame);
    // Comes before the calendar check, so the day is announced even on a screen without a
    // calendar.
    if (auto* pkAnnounce = kWins.m_pkGame->GetView<IAnnounceView>(GameWinSlot::AnnounceWin)) {
        const char* pcText = TextData2::GetText(kAttendedText2);
        pkAnnounce->ShowAnnouncement(pcText ? pcText : "", kAttendedColour, true, kAttendedSeconds);
    }
    if (!kWins.m_pkCalendar) {
        return;
    }
    // Today is stamped before the month reward is looked up, so that the lookup can count this
    // day.
    kWins.m_pkCalendar->MarkTodayAttended();
    if (GameFrameWork::IsOnScreen(kWins.m_pkCalendar)) {
        // -1 means there is no month reward to claim. Otherwise the claim carries kMonthClaimDay
        // in the place of a day.
        if (const std::int32_t iMonth = kWins.m_pkCalendar->FindMonthReward(); iMonth != -1) {
            kWins.m_pkGame->SendChar241(iMonth, AttendCheckWin::kMonthClaimDay);
        }
    } else if (kWins.m_pkButton) {
        kWins.m_pkButton->SetActive(true);
    }
}

void TakeNewPeriod(GameFrameWork& kGame, const std::uint8_t* pucBody, std::size_t size) {
    const AttendWins kWins = FindAttendWins(kGame);
    if (!pucBody || size < AttendStartDate::kBytes) {
        return;
    }
    if (kWins.m_pkCalendar) {
        // The old period is cleared first, then the new start date is set with day 0, no marks and
        // an empty list.
        kWins.m_pkCalendar->Reset();
        kWins.m_pkCalendar->Setup(AttendStartDate::FromBytes(pucBody), 0, nullptr, nullptr, 0);
    }
    OfferAttendButton(kWins.m_pkButton);
    if (kWins.m_pkButton) {
        // Follows OfferAttendButton, which shows the button without touching its light, so one lit
        // in the old period goes dark.
        kWins.m_pkButton->SetActive(false);
    }
}

// The row and its item were found by the handler; a display item of it is shown.
void TakeAttendReward(GameFrameWork& kGame, std::uint8_t ucId, std::uint16_t usItem, bool bMonth) {
    const AttendWins kWins = FindAttendWins(kGame);
    const NiPointer<Item> spItem = ItemFactory::CreateById(usItem);
    // If the item can't be created, the calendar is not told of the reward either, and no window
    // opens.
    if (!spItem) {
        return;
    }
    // The reward is one of the item (a display item's record counts none).
    spItem->SetCount(1);
    if (kWins.m_pkReward) {
        kWins.m_pkReward->SetReward(ucId, spItem);
    }
    if (kWins.m_pkCalendar) {
        kWins.m_pkCalendar->OnRewardReceived(ucId);
    }
    // Without a calendar there is no effect to wait for, so a month reward then takes the other
    // branch and opens the window at once.
    if (bMonth && kWins.m_pkCalendar) {
        // The reward window opens once the effect ended (the calendar's update).
        kWins.m_pkCalendar->PlayFullRewardEffect();
    } else {
        kWins.m_pkGame->ShowAttendRewardWin();
    }
}

void TakeDayChanged(GameFrameWork& kGame, std::uint8_t ucDay) {
    if (AttendCheckWin* pkCalendar = FindAttendWins(kGame).m_pkCalendar) {
        pkCalendar->SetToday(ucDay);
    }
}

void InstallAttendanceHooks() {
    SightServices& sight = GetSightServices();
    sight.m_kAttendData = [](const std::uint8_t* pucBody, std::size_t size) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            TakeAttendance(*pkGame, pucBody, size);
        }
    };
    sight.m_kAttendDay = [] {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            TakeDayAttended(*pkGame);
        }
    };
    // Despite its name, this slot carries the change of day; the stamping of today runs through
    // m_kAttendDay.
    sight.m_kAttendMark = [](std::uint8_t ucDay) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            TakeDayChanged(*pkGame, ucDay);
        }
    };
    sight.m_kAttendReset = [](const std::uint8_t* pucBody, std::size_t size) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            TakeNewPeriod(*pkGame, pucBody, size);
        }
    };
    // The unnamed third argument is not used by the reward windows and is dropped here.
    sight.m_kAttendReward = [](std::uint8_t ucId, std::uint16_t usItem, std::uint8_t, bool bMonth) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            TakeAttendReward(*pkGame, ucId, usItem, bMonth);
        }
    };
}
