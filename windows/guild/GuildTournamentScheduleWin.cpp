/*
 * Draws a 31-slot knockout bracket from one fixed-layout server message and sends a watch request
 * when a slot is clicked. Create builds the texts and the feeder table first; SetSchedule then
 * decodes the body, normalises the slot states, and fills each slot with a guild name or a match
 * time through SetSlot. SetPhase and SetSchedule both write the phase text, so the later call
 * wins. Slot indices run round by round (0-15, 16-23, 24-27, 28-29, 30) and serve alike as button
 * ids, array indices and the byte sent to the server.
 */
#include "windows/guild/GuildTournamentScheduleWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::uint16_t kBracketDepartment = 29;
constexpr std::uint32_t kBracketThemeTexture = 19;
constexpr int kBracketCentred = 5;
constexpr int kBracketLeft = 0;
constexpr std::int32_t kBracketSlotFont = 0;
constexpr std::uint32_t kBracketSlotByteLimit = 12;
constexpr std::int32_t kBracketUpToOver = 3;
constexpr std::size_t kBracketNameSize = 16;

const NiColorA kBracketWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kBracketYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kBracketGrey(0.502f, 0.502f, 0.502f, 1.0f);

constexpr std::uint32_t kBracketLabelText2 = 0x94F6DED2;
constexpr std::uint32_t kBracketBottomLabelText = 0x29966E75;
constexpr std::uint32_t kBracketTimeAFormat2 = 0x504D8F7C;
constexpr std::uint32_t kBracketTimeBFormat2 = 0x4BA58B78;
constexpr std::uint32_t kBracketMatchTimeFormat2 = 0xD8DB2709;
constexpr std::size_t kBracketMatchTimeChars = 31;
constexpr std::size_t kBracketTimeChars = 63;

// The phase texts (TextData) by phase; 0 where the phase has none of its own.
constexpr std::uint32_t kBracketPhaseTexts[11] = {0x75776984, 0x645558BC, 0x5BA6B3E3, 0x5BA6B3E3, 0xC0AEB512, 0xC0AEB513,
                                           0x7E70B8D6, 0x23785992, 0xCDDD1E31, 0xEB181838, 0xCFDD0F27};
// A round decided in its phase: the slots that must all be decided, and the text.
struct BracketRoundCheck {
    std::uint8_t m_ucPhase;
    std::size_t m_uiFrom;
    std::size_t m_uiTo;
    std::uint32_t m_uiText;
};
constexpr BracketRoundCheck kBracketRoundChecks[] = {{4, 0, 8, 0x44673993},   {5, 8, 16, 0x45673993},  {6, 16, 24, 0x14423F82},
                                       {7, 24, 28, 0x14423B82}, {8, 28, 30, 0x14423982}};

// Slot states: 0 and 4 white (open), 1 yellow, 2 grey.
constexpr std::uint8_t kBracketStateOpen = 4;
// Any value but 0 and 4 counts as decided, including values that BracketStateColour has no colour
// for.
bool BracketIsDecided(std::uint8_t ucState) {
    return ucState != 0 && ucState != kBracketStateOpen;
}
// Null means the state has no colour, and a caller must test for it unless it has already limited
// the state to 0, 1, 2 or 4.
const NiColorA* BracketStateColour(std::uint8_t ucState) {
    switch (ucState) {
    case 0:
    case kBracketStateOpen:
        return &kBracketWhite;
    case 1:
        return &kBracketYellow;
    case 2:
        return &kBracketGrey;
    default:
        return nullptr;
    }
}

// Falls back to an empty string, so the result can go straight into a text or a format parameter
// without a null test.
const char* BracketText1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}
const char* BracketText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The slot's button prefix: "Step<round>_<nn>".
std::string BracketSlotPrefix(std::size_t uiSlot) {
    std::size_t uiRound = 1;
    std::size_t uiFirst = 0;
    // Steps over whole rounds until the slot falls inside one. Slot 18 passes the first 16, lands
    // in round 2 with uiFirst 16, and gives "Step2_03"; slot 30 passes 16, 8, 4 and 2 and gives
    // "Step5_01".
    for (std::size_t uiSize : {16u, 8u, 4u, 2u, 1u}) {
        if (uiSlot < uiFirst + uiSize) {
            break;
        }
        uiFirst += uiSize;
        ++uiRound;
    }
    char acPrefix[48];
    std::snprintf(acPrefix, sizeof(acPrefix), "Step%zu_%02zu", uiRound, uiSlot - uiFirst + 1);
    return acPrefix;
}

// The match time that fills a later slot, by its second feeder slot.
std::size_t BracketMatchTimeIndex(std::int32_t iSecondFeeder) {
    // Slots 16 to 19 have second feeders 1 to 7 and share time 0, slots 20 to 23 have 9 to 15 and
    // share time 1. Slots 24 to 27 use time 2, slots 28 and 29 time 3, and slot 30, fed by 28 and
    // 29, time 4.
    return iSecondFeeder < 8 ? 0 : iSecondFeeder < 16 ? 1 : iSecondFeeder < 24 ? 2 : iSecondFeeder < 28 ? 3 : 4;
}

} // namespace

GuildTournamentScheduleWin::~GuildTournamentScheduleWin() = default;

GuildTournamentScheduleWin* GuildTournamentScheduleWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildTournamentScheduleWin>(pkOwner);
}

bool GuildTournamentScheduleWin::Create(IDirectMessenger* pkOwner) {
    // Entry k describes slot 16 + k, which is fed by slots 2k and 2k + 1. For k = 8 that is slot
    // 24, fed by 16 and 17; for k = 14 it is slot 30, fed by 28 and 29.
    for (std::int32_t k = 0; k < 16; ++k) {
        const std::int32_t iRound = k < 8 ? 16 : k < 12 ? 8 : k < 15 ? 4 : 2;
        m_Feeders[static_cast<std::size_t>(k)] = {iRound, 2 * k, 2 * k + 1};
    }
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout("Game\\GuildTornament.nif", spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", nullptr, "GuildTournamentScheduleWin")) {
        return false;
    }
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout nodes are placed in the layout's own coordinates; taking the frame panel's corner as
    // origin makes the widgets relative to this window.
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kBracketThemeTexture))) {
        pkTheme->Enable(false);
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel02", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    m_pPhaseText = kBuilder.CreateTextAtNodeOffset("Text01", "", kBracketYellow, kBracketCentred, 0, 0);
    m_pLabelText = kBuilder.CreateTextAtNodeOffset("Text03", BracketText2(kBracketLabelText2), kBracketWhite, kBracketLeft, 0, 0);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const std::string kPrefix = BracketSlotPrefix(i);
        const RkWinBut* pkSlot =
            kBuilder.CreateButByPrefix(static_cast<std::int32_t>(i), kPrefix.c_str(), nullptr, kBracketUpToOver);
        if (!pkSlot) {
            // A slot missing from the layout keeps a null text, which SetSlot and GetSlotText
            // check for; the other slots are still built.
            continue;
        }
        // The name is a separate text laid over the button, two pixels lower. Its limit of 12
        // bytes is below the 16 of a name field, so long names are shortened. Sizes are held to at
        // least 1 because a negative one would turn into a huge unsigned value.
        m_pSlotTexts[i] = RkWinAbbreviateText::New(
            pkSlot->GetX(), pkSlot->GetY() + 2, static_cast<std::uint32_t>(std::max(pkSlot->GetWidth(), 1)),
            static_cast<std::uint32_t>(std::max(pkSlot->GetHeight(), 1)),
            GetFontByIndex(kBracketSlotFont), this, nullptr, 0, kBracketSlotByteLimit, true, GetSharedTooltipWin(),
            RkWinAbbreviateText::kDefaultWidthReserve);
        if (m_pSlotTexts[i]) {
            m_pSlotTexts[i]->SetAlign(kBracketCentred);
            m_pSlotTexts[i]->SetColor(kBracketWhite);
            m_pSlotTexts[i]->SetText("");
        }
    }
    std::int32_t px = 0, py = 0, pw = 0, ph = 0;
    // This panel is optional: without it both time texts stay null and the window still opens.
    if (GetLayoutNodeRect(spLayout, "Panel03", px, py, pw, ph)) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel03", nullptr)) {
            pkPanel->Enable(false);
        }
        // Places a line inside the panel, 6 pixels in from its left edge and dy below its top.
        // Subtracting fx and fy does by hand what the builder's origin does for the other widgets.
        const auto text = [&](std::int32_t dy, const char* pcText) {
            RkWinText* pkText = RkWinText::New(px - fx + 6, py - fy + dy, static_cast<std::uint32_t>(std::max(pw - 6, 1)),
                                               18, GetFontByIndex(0), this, nullptr, 0);
            if (pkText) {
                pkText->SetColor(kBracketWhite);
                pkText->SetText(pcText);
                pkText->Enable(false);
            }
            return pkText;
        };
        m_pTimeText1 = text(8, "");
        m_pTimeText2 = text(28, "");
        text(58, BracketText1(kBracketBottomLabelText));
    }
    SetPos(50, 50);
    return true;
}

// An index past the last slot is ignored. The colour is recorded even when the slot has no text
// widget, so GetSlotColour still reports it.
void GuildTournamentScheduleWin::SetSlot(std::size_t uiSlot, const std::string& kText, const NiColorA& kColour) {
    if (uiSlot < kSlotCount && m_pSlotTexts[uiSlot]) {
        m_pSlotTexts[uiSlot]->SetColor(kColour);
        m_pSlotTexts[uiSlot]->SetText(kText.c_str());
    }
    if (uiSlot < kSlotCount) {
        m_akSlotColours[uiSlot] = kColour;
    }
}

void GuildTournamentScheduleWin::SetPhaseText(const char* pcText) {
    if (m_pPhaseText) {
        m_pPhaseText->SetText(pcText ? pcText : "");
    }
}

void GuildTournamentScheduleWin::ClearSlots() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        SetSlot(i, "", kBracketWhite);
    }
    SetPhaseText("");
}

void GuildTournamentScheduleWin::SetPhase(std::uint8_t ucPhase) {
    // Phase 1 empties the bracket before its text is set; other phases leave the slots as they
    // are.
    if (ucPhase == 1) {
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            SetSlot(i, "", kBracketWhite);
        }
    }
    // Phases 0 to 10 have a table text. Anything higher shows its number, so 11 gives "Type : 11".
    if (ucPhase < std::size(kBracketPhaseTexts)) {
        SetPhaseText(BracketText1(kBracketPhaseTexts[ucPhase]));
        return;
    }
    char acText[32];
    std::snprintf(acText, sizeof(acText), "Type : %d", static_cast<int>(ucPhase));
    SetPhaseText(acText);
}

std::array<std::uint8_t, GuildTournamentScheduleWin::kBreakdownSize>
GuildTournamentScheduleWin::TwoMinutesLater(const std::uint8_t* pucBreakdown) {
    std::array<std::uint8_t, kBreakdownSize> aucOut{};
    std::copy(pucBreakdown, pucBreakdown + kBreakdownSize, aucOut.begin());
    // The fields follow the order of std::tm: seconds, minutes, hours, day, month from 0, year
    // since 1900, weekday, day of the year, and the daylight flag, which passes through unchanged.
    std::int32_t aiFields[9];
    for (std::size_t i = 0; i < 9; ++i) {
        aiFields[i] = static_cast<std::int32_t>(GetU32(pucBreakdown + 4 * i));
    }
    // One carry is enough for a valid minute: 10:59 becomes 61 minutes, then 11:01. Only an hour
    // that reaches 24 needs the calendar step below.
    aiFields[1] += 2;
    if (aiFields[1] >= 60) {
        aiFields[1] -= 60;
        aiFields[2] += 1;
    }
    // Past midnight the date rolls on as well (day, month, year, weekday, day of the year);
    // a breakdown that is out of range already is left for the text's range check.
    if (aiFields[2] >= 24 && aiFields[3] >= 1 && aiFields[3] <= 31 && aiFields[4] >= 0 && aiFields[4] <= 11 &&
        aiFields[5] >= -1900 && aiFields[5] <= 8099) {
        std::tm kTime{};
        kTime.tm_sec = aiFields[0];
        kTime.tm_min = aiFields[1];
        kTime.tm_hour = aiFields[2];
        kTime.tm_mday = aiFields[3];
        kTime.tm_mon = aiFields[4];
        kTime.tm_year = aiFields[5];
        // timegm accepts hour 24 and normalises it, and with gmtime_r it works in UTC, so the
        // machine's time zone and daylight saving can't shift the result. 23:59 on 31 December
        // goes in as 24:01 and comes out as 00:01 on 1 January, with year, weekday and day of the
        // year to match.
        const std::time_t tWhen = timegm(&kTime);
        std::tm kRolled{};
        if (tWhen != static_cast<std::time_t>(-1) && gmtime_r(&tWhen, &kRolled)) {
            aiFields[1] = kRolled.tm_min;
            aiFields[2] = kRolled.tm_hour;
            aiFields[3] = kRolled.tm_mday;
            aiFields[4] = kRolled.tm_mon;
            aiFields[5] = kRolled.tm_year;
            aiFields[6] = kRolled.tm_wday;
            aiFields[7] = kRolled.tm_yday;
        }
    }
    for (std::size_t i = 0; i < 9; ++i) {
        PutU32(aucOut.data() + 4 * i, static_cast<std::uint32_t>(aiFields[i]));
    }
    return aucOut;
}

bool GuildTournamentScheduleWin::SetSchedule(const std::uint8_t* pucBody, std::size_t uiLength) {
    // The body must hold at least 363 + 31 * 21 = 1014 bytes, which covers every fixed offset read
    // below. A shorter one is refused before any widget changes; extra bytes are ignored.
    if (!pucBody || uiLength < kBodySize) {
        return false;
    }
    if (m_pTimeText1) {
        m_pTimeText1->SetText(
            GuildTask::BreakdownText(pucBody + kBreakdownAAt, BracketText2(kBracketTimeAFormat2), kBracketTimeChars).c_str());
    }
    const auto aucLater = TwoMinutesLater(pucBody + kBreakdownBAt);
    if (m_pTimeText2) {
        m_pTimeText2->SetText(GuildTask::BreakdownText(aucLater.data(), BracketText2(kBracketTimeBFormat2), kBracketTimeChars).c_str());
    }
    // The states as the slots read them: a first-round state other than 0, 1 or 2 counts
    // as open (4) from here on.
    std::array<std::uint8_t, kSlotCount> aucStates{};
    // This pass has to finish before the slots are drawn, because the round checks and the later
    // slots read states from this array rather than from the body.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const std::uint8_t ucState = pucBody[kSlotsAt + i * kSlotSize];
        aucStates[i] = i < kFirstRoundSlots && ucState > 2 ? kBracketStateOpen : ucState;
    }
    const std::uint8_t ucPhase = pucBody[kPhaseAt];
    for (const BracketRoundCheck& kCheck : kBracketRoundChecks) {
        if (kCheck.m_ucPhase == ucPhase &&
            std::all_of(aucStates.begin() + static_cast<long>(kCheck.m_uiFrom),
                        aucStates.begin() + static_cast<long>(kCheck.m_uiTo), BracketIsDecided)) {
            // Reached only when the whole range is decided; otherwise the phase text already
            // showing stays.
            SetPhaseText(BracketText1(kCheck.m_uiText));
        }
    }
    m_iScheduleValue = static_cast<std::int32_t>(GetU32(pucBody + kValuesAt));
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        // An entry is the state in byte 0, the guild number in bytes 1 to 4 and the name in bytes
        // 5 to 20.
        const std::uint8_t* pucEntry = pucBody + kSlotsAt + s * kSlotSize;
        const std::uint32_t uiGuild = GetU32(pucEntry + 1);
        const std::string kName = GuildFieldText(pucEntry + 5, kBracketNameSize);
        const NiColorA* pkColour = BracketStateColour(aucStates[s]);
        if (s < kFirstRoundSlots) {
            // The pointer can't be null here: first-round states were reduced to 0, 1, 2 or 4
            // above, and each of those has a colour. Guild number 0 marks an empty slot, whatever
            // its name field holds.
            SetSlot(s, uiGuild == 0 ? std::string() : kName, *pkColour);
            continue;
        }
        if (uiGuild != 0) {
            // Later rounds keep their raw state, so it may have no colour; the slot then keeps its
            // earlier text and colour.
            if (pkColour) {
                SetSlot(s, kName, *pkColour);
            }
            continue;
        }
        const Feeder& kFeeder = m_Feeders[s - kFirstRoundSlots];
        // Only the first feeder's state decides whether the match time is shown. With any state
        // other than 0, 2 or 4 there, the slot is left as it was.
        const std::uint8_t ucFeederState = aucStates[static_cast<std::size_t>(kFeeder.m_iFirst)];
        if (ucFeederState == 0 || ucFeederState == 2 || ucFeederState == kBracketStateOpen) {
            // Match times are 36 bytes apart, so slot 28, whose second feeder is 25, takes index 3
            // and reads from 146 + 3 * 36 = 254.
            const std::uint8_t* pucTime = pucBody + kMatchTimesAt + BracketMatchTimeIndex(kFeeder.m_iSecond) * kBreakdownSize;
            SetSlot(s, GuildTask::BreakdownText(pucTime, BracketText2(kBracketMatchTimeFormat2), kBracketMatchTimeChars), kBracketWhite);
        }
    }
    return true;
}

void GuildTournamentScheduleWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Lets through only the slot buttons' ids, 0 to 30, which also makes the cast to one byte
    // lossless.
    if (iId < 0 || iId >= static_cast<std::int32_t>(kSlotCount)) {
        return;
    }
    m_iSelectedSlot = iId;
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(iId);
    NetMgr::Instance().SendToZone(kBracketDepartment, kWatchCommand, &ucSlot, 1);
}

const char* GuildTournamentScheduleWin::GetSlotText(std::size_t uiSlot) const {
    return uiSlot < kSlotCount && m_pSlotTexts[uiSlot] ? m_pSlotTexts[uiSlot]->GetText() : nullptr;
}

NiColorA GuildTournamentScheduleWin::GetSlotColour(std::size_t uiSlot) const {
    // An index out of range gives white, the same colour an emptied slot has.
    return uiSlot < kSlotCount ? m_akSlotColours[uiSlot] : kBracketWhite;
}

const char* GuildTournamentScheduleWin::GetPhaseText() const {
    return m_pPhaseText ? m_pPhaseText->GetText() : nullptr;
}

const char* GuildTournamentScheduleWin::GetTimeText(int iWhich) const {
    // 1 asks for the breakdown A line; any other value gives the breakdown B line, which shows the
    // time already moved on by two minutes.
    const RkWinText* pkText = iWhich == 1 ? m_pTimeText1 : m_pTimeText2;
    return pkText ? pkText->GetText() : nullptr;
}
