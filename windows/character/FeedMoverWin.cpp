/*
 * Fills a mount status window with the data of one vehicle. SetMover looks the id up in the main
 * table and uses the name found there as the key of the view and hunger rows, then hands faces,
 * hunger maximum, name and speed to the MountStatusWin base. The rows stay in m_kMain and
 * m_kHunger, where CheckFeed later judges an offered item by them.
 */
#include "windows/character/FeedMoverWin.h"

#include "actors/Mover.h"
#include "data/ActorTables.h"
#include "data/Item.h"
#include "data/ItemInfoTab.h"
#include "ui/RkWinAbbreviateText.h"

#include <string>

namespace {

// "MoverMain.zrn": id, name (also the view and hunger rows' key), speed in tenths, the
// no-feed word.
constexpr std::size_t kMoverName = 4;
constexpr std::size_t kMoverNameSize = 32;
constexpr std::size_t kMoverSpeed = 44;
constexpr std::size_t kMoverNoFeed = 48;
// "MoverView.zrn": the three faces (normal, hungry, eating).
constexpr std::size_t kMoverFaces[3] = {128, 160, 192};
constexpr std::size_t kMoverFaceSize = 32;
// "MoverHG.zrn": the feed's item name and the hunger maximum.
constexpr std::size_t kMoverFeed = 32;
constexpr std::size_t kMoverFeedSize = 32;
constexpr std::size_t kMoverMaximum = 66;
// "MoverUpgradeEffect.zrn", the row of a grade: its speed bonus in tenths.
constexpr std::size_t kGradeSpeed = 0;
constexpr int kMoverSpeedAlign = 2;

} // namespace

FeedMoverWin* FeedMoverWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<FeedMoverWin>(pkOwner);
}

bool FeedMoverWin::Create(IDirectMessenger* pkOwner) {
    return BuildFromLayout(pkOwner, "FeedMoverWin", kNameLimit, kMoverSpeedAlign, kTop);
}

void FeedMoverWin::SetMover(std::uint32_t uiMoverId, std::uint8_t ucGrade) {
    m_uiMoverId = uiMoverId;
    m_ucGrade = ucGrade;
    SetMover();
}

void FeedMoverWin::SetMover() {
    // Replaced even when the id is unknown; the empty row then makes CheckFeed answer Ignore.
    m_kMain = FindMoverMainRow(m_uiMoverId);
    if (!m_kMain) {
        m_kView = DataRow();
        return;
    }
    const std::string_view kName = m_kMain.Text(kMoverName, kMoverNameSize);
    m_kView = FindMoverViewByName(kName);
    if (!m_kView) {
        return;
    }
    SetFaces(m_kView.Text(kMoverFaces[0], kMoverFaceSize), m_kView.Text(kMoverFaces[1], kMoverFaceSize),
             m_kView.Text(kMoverFaces[2], kMoverFaceSize));
    m_kHunger = FindMoverHGByName(kName);
    SetMaximum(m_kHunger ? m_kHunger.U16(kMoverMaximum) : 0);
    // Keeps the whole part: 85 tenths become 8. It must be set before RefreshSpeed, which writes
    // it out.
    m_iSpeed = static_cast<std::int32_t>(m_kMain.U16(kMoverSpeed) / 10);
    if (m_pkName) {
        const ItemInfo kItem = GetItemInfoByName(kName);
        // The item table's name is shown if the key is found there, else the key itself; grade 3
        // puts "(+3)" in front.
        const std::string kShown(kItem ? kItem.GetName() : kName);
        m_pkName->SetText(m_ucGrade > 0 ? ("(+" + std::to_string(m_ucGrade) + ")" + kShown).c_str() : kShown.c_str());
    }
    SetHunger(0);
    RefreshSpeed();
    ShowDetails(true);
}

void FeedMoverWin::RefreshSpeed() {
    std::string suffix;
    const MoverUpgradeEffectTab* pkGrades = MoverUpgradeEffectTab::GetInstance();
    // The grade is the row index, so a grade past the table gets no suffix. A bonus of 25 shows as
    // "(+2)", one below 10 not at all, and m_iSpeed itself stays without it.
    if (pkGrades && m_ucGrade < pkGrades->GetRowCount()) {
        const std::uint16_t usBonus = pkGrades->GetRow(m_ucGrade).U16(kGradeSpeed);
        if (usBonus / 10 >= 1) {
            suffix = "(+" + std::to_string(usBonus / 10) + ")";
        }
    }
    WriteSpeed(m_iSpeed, suffix);
}

MountStatusWin::FeedCheck FeedMoverWin::CheckFeed(const Item& kItem) const {
    if (!m_kMain) {
        return FeedCheck::Ignore;
    }
    // Has to come before the feed is read, as a mover without a hunger row has no feed name to
    // compare.
    if (m_kMain.U16(kMoverNoFeed) != 0 || !m_kHunger) {
        return FeedCheck::NoFeed;
    }
    const std::string_view kFeed = m_kHunger.Text(kMoverFeed, kMoverFeedSize);
    return kFeed.starts_with(kItem.GetInfo().GetIndexName()) ? FeedCheck::Use : FeedCheck::WrongFeed;
}
