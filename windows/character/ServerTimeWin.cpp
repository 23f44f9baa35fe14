/*
 * Shows the server's time of day, its date as a tooltip and a lock button. Nothing ticks here:
 * each Update takes the calendar fields last received, adds the whole seconds since they arrived
 * and formats the result again. ClockText and DateText are static and depend only on their
 * arguments, both going through AdvancedCalendar. The display changes only while the clock is
 * running and the shared calendar has been set.
 */
#include "windows/character/ServerTimeWin.h"

#include "game/ServerCalendar.h"
#include "platform/Clock.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinText.h"

#include <cmath>
#include <cstdio>
#include <ctime>

// Left empty, it makes Update use the platform's monotonic clock. A replacement must count from
// the same base as the calendar's arrival counter, because the two are subtracted.
std::function<double()> ServerTimeWin::ms_kNow;

namespace {

constexpr std::int32_t kClockTextDx = -10;
constexpr std::int32_t kClockTextDy = 2;
constexpr int kClockAlign = 5;

// The calendar fields (seconds, minutes, hours, day, month 0-11, years since 1900) moved on
// by the seconds, as a broken-down time read without any time zone.
bool AdvancedCalendar(const std::int32_t (&aiFields)[6], std::int64_t iElapsed, std::tm& kOut) {
    std::tm kTime{};
    kTime.tm_sec = aiFields[0];
    kTime.tm_min = aiFields[1];
    kTime.tm_hour = aiFields[2];
    kTime.tm_mday = aiFields[3];
    kTime.tm_mon = aiFields[4];
    kTime.tm_year = aiFields[5];
    // timegm reads the fields as UTC, so the player's time zone and daylight saving cannot shift
    // the server's time. It returns -1 on failure.
    const std::time_t tBase = timegm(&kTime);
    if (tBase == static_cast<std::time_t>(-1)) {
        return false;
    }
    // Adding in seconds lets gmtime_r do the carrying: 23:59:30 plus 45 seconds becomes 00:00:15
    // on the next day, across month and year ends too.
    const std::time_t tNow = tBase + static_cast<std::time_t>(iElapsed);
    return gmtime_r(&tNow, &kOut) != nullptr;
}

void CalendarFields(std::int32_t (&aiOut)[6]) {
    const auto& kFields = ServerCalendar::Instance().GetFields();
    for (std::size_t i = 0; i < 6; ++i) {
        aiOut[i] = kFields[i];
    }
}

} // namespace

ServerTimeWin::~ServerTimeWin() {
    m_bRunning = false;
}

ServerTimeWin* ServerTimeWin::New(IDirectMessenger* pkOwner, bool bRunning) {
    ServerTimeWin* pkWin = NewWindow<ServerTimeWin>(pkOwner);
    // Create may have failed and left no window, so the running state is set only on one that was
    // built.
    if (pkWin) {
        pkWin->SetRunning(bRunning);
    }
    return pkWin;
}

bool ServerTimeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "ServerTimeWin")) {
        return false;
    }
    m_pkText = RkWinText::New(kClockTextDx, kClockTextDy, static_cast<std::uint32_t>(fw),
                              static_cast<std::uint32_t>(fh), GetFontByIndex(1), this, nullptr, 0);
    if (!m_pkText) {
        return false;
    }
    m_pkText->SetAlign(kClockAlign);
    m_pkText->SetText("");
    m_pkText->Enable(false);
    std::int32_t lx = 0, ly = 0;
    RkSprDataPtr spLock = CreateSprDataFromLayout(spLayout, "TimeLockNor", lx, ly, nullptr);
    // The second picture joins the same sprite data, giving the button its locked look; without
    // either picture Create fails.
    if (!spLock || !spLock->AddFrame(spLayout, "TimeLockLock")) {
        return false;
    }
    // Subtracting the panel's corner turns layout coordinates into frame coordinates: a lock at
    // 150 in a panel at 100 lands at 50.
    m_pkLock = ColumnBut::New(lx - fx, ly - fy, spLock, this, kLockCommand, 0);
    if (!m_pkLock) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, 0.0f);
    return true;
}

std::string ServerTimeWin::ClockText(const std::int32_t (&aiFields)[6], std::int64_t iElapsed,
                                     std::int8_t cOffset) {
    std::tm kTime{};
    if (!AdvancedCalendar(aiFields, iElapsed, kTime)) {
        return "";
    }
    char acTime[16] = {};
    std::strftime(acTime, sizeof(acTime), "%H:%M", &kTime);
    char acOffset[48] = {};
    const int iOffset = cOffset;
    // The sign is part of the format and the number is its magnitude: -5 gives GMT(-5) and 0 gives
    // GMT(+0). The offset is only a label and is not added to the hours. Widening to int
    // beforehand lets even -128 be negated.
    std::snprintf(acOffset, sizeof(acOffset), iOffset >= 0 ? " {color,yellow,GMT(+%d)}" : " {color,yellow,GMT(-%d)}",
                  std::abs(iOffset));
    return std::string(acTime) + acOffset;
}

std::string ServerTimeWin::DateText(const std::int32_t (&aiFields)[6], std::int64_t iElapsed) {
    std::tm kTime{};
    if (!AdvancedCalendar(aiFields, iElapsed, kTime)) {
        return "";
    }
    char acDate[32] = {};
    // A result looks like "2024-03-05 (Tue)", 16 characters, which fits the buffer; the day name
    // follows the C locale.
    std::strftime(acDate, sizeof(acDate), "%Y-%m-%d (%a)", &kTime);
    return acDate;
}

void ServerTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const ServerCalendar& kCalendar = ServerCalendar::Instance();
    if (!m_bRunning || !m_pkText || !kCalendar.IsSet()) {
        return;
    }
    const double dNow = ms_kNow ? ms_kNow() : platform::MonotonicSeconds();
    // Arrival at 100.4 and a clock of 163.9 give 63 whole seconds. A clock behind the arrival
    // gives a negative value, which the next line turns into 0.
    const double dElapsed = std::floor(dNow - kCalendar.GetArrivalCounter());
    const auto iElapsed = static_cast<std::int64_t>(dElapsed > 0.0 ? dElapsed : 0.0);
    std::int32_t aiFields[6] = {};
    CalendarFields(aiFields);
    const std::string kText = ClockText(aiFields, iElapsed, kCalendar.GetGmtOffset());
    const char* pcShown = m_pkText->GetText();
    // The text changes about once a minute, so comparing first spares the other frames a rewrite.
    // A null text is treated as empty, because a string must not be compared with a null pointer.
    if (kText != (pcShown ? pcShown : "")) {
        m_pkText->SetText(kText.c_str());
    }
    // The date is needed only as a tooltip, so it is formatted just while the pointer is over the
    // window.
    if (IsInside(ms_iMouseX, ms_iMouseY)) {
        const std::string kDate = DateText(aiFields, iElapsed);
        if (const char* pcTip = GetTooltipText(); !pcTip || kDate != pcTip) {
            SetTooltipText(kDate.c_str());
        }
    }
}

void ServerTimeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId != kLockCommand || !m_pkLock) {
        RkWinFrame::OnCommand(iId, data);
        return;
    }
    // The lock pins the window: movable while it was locked before the click.
    SetMovable(m_pkLock->IsSelected());
    // Flipped only after SetMovable has read the old state: a click on an open lock passes false,
    // pinning the window, and then selects the lock.
    m_pkLock->SetSelected(!m_pkLock->IsSelected());
}
