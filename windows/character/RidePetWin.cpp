/*
 * Fills the mount status window for a riding pet and tells the player what it eats. SetRiding
 * looks up the pet's table row and keeps its feed data in members, which Update, ShowDetails and
 * CheckFeed then rely on without reading the table again. The feed tooltip has two possible
 * carriers, the picking area when the details are shown and the frame itself when they are folded;
 * Update writes the same text to both.
 */
#include "windows/character/RidePetWin.h"

#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "ui/RkWin.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/UIUtil.h"
#include "windows/character/HudGauge.h"

#include <algorithm>

namespace {

// "Riding.zrn": id, name, the no-feed word, the feed's item name ("-" none), the hunger
// maximum and the three faces (normal, hungry, eating).
constexpr std::size_t kRidingName = 34;
constexpr std::size_t kRidingNameSize = 32;
constexpr std::size_t kRidingNoFeed = 130;
constexpr std::size_t kRidingFeed = 132;
constexpr std::size_t kRidingFeedSize = 32;
constexpr std::size_t kRidingMaximum = 198;
// The three names lie back to back, each kRidingFaceSize bytes long: 234 + 16 = 250 and 250 + 16 =
// 266.
constexpr std::size_t kRidingFaces[3] = {234, 250, 266};
constexpr std::size_t kRidingFaceSize = 16;
constexpr int kRideSpeedAlign = 0;

} // namespace

RidePetWin* RidePetWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RidePetWin>(pkOwner);
}

bool RidePetWin::Create(IDirectMessenger* pkOwner) {
    if (!BuildFromLayout(pkOwner, "RidePetWin", kNameLimit, kRideSpeedAlign, kTop)) {
        return false;
    }
    // The frame starts without a tooltip window; ShowDetails gives it one when the details are
    // folded away.
    SetTooltipWin(nullptr);
    return true;
}

void RidePetWin::AddParts(HudLayout& kLayout) {
    // The feed hint (optional): an empty area that takes the tooltip while the pet eats.
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (kLayout.NodeRect("Picking01", x, y, w, h)) {
        // The size is clamped before the cast, since a negative value would turn into a huge
        // unsigned one; 0 becomes 1.
        m_pkPicking = RkWin::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                 static_cast<std::uint32_t>(std::max(h, 1)), this, "Picking01", 0);
    }
    if (m_pkPicking) {
        m_pkPicking->Enable(true);
        m_pkPicking->SetTooltipWin(GetSharedTooltipWin());
    }
}

void RidePetWin::SetRiding(std::uint16_t usRidingId) {
    m_usRidingId = usRidingId;
    const RidePetTable* pkTable = RidePetTable::GetInstance();
    // A missing table yields an empty row, so it takes the same path as an unknown id.
    const DataRow kRow = pkTable ? pkTable->GetRowById(usRidingId) : DataRow();
    // Recorded before the early return because CheckFeed must know when there is no row to judge
    // by.
    m_bHasRow = static_cast<bool>(kRow);
    if (!kRow) {
        return;
    }
    SetMaximum(kRow.U16(kRidingMaximum));
    if (m_pkName) {
        m_pkName->SetText(std::string(kRow.Text(kRidingName, kRidingNameSize)).c_str());
    }
    SetFaces(kRow.Text(kRidingFaces[0], kRidingFaceSize), kRow.Text(kRidingFaces[1], kRidingFaceSize),
             kRow.Text(kRidingFaces[2], kRidingFaceSize));
    const std::string_view kFeed = kRow.Text(kRidingFeed, kRidingFeedSize);
    // An empty name is turned into "-", so a single comparison covers both ways of having no feed.
    m_kFeedName = kFeed.empty() ? "-" : std::string(kFeed);
    m_usNoFeed = kRow.U16(kRidingNoFeed);
    m_bFeedable = m_kFeedName != "-";
    if (m_pkPicking) {
        m_pkPicking->SetTooltipWin(m_bFeedable ? GetSharedTooltipWin() : nullptr);
        // Cleared here because Update returns early for a pet without feed and would leave the
        // previous pet's text standing.
        m_pkPicking->SetTooltipText("");
    }
    SetTooltipText("");
    // A hunger of 0 is what IsRideHungry reports as hungry, so a newly set pet starts out hungry.
    SetHunger(0);
}

void RidePetWin::SetSpeed(std::int32_t iSpeed) {
    m_iSpeed = iSpeed;
    WriteSpeed(iSpeed);
}

void RidePetWin::ShowDetails(bool bShow) {
    MountStatusWin::ShowDetails(bShow);
    if (m_pkPicking) {
        m_pkPicking->Enable(bShow);
    }
    // Folded, the frame itself tells the feed.
    SetTooltipWin(m_bFeedable && !bShow ? GetSharedTooltipWin() : nullptr);
}

std::string RidePetWin::FeedTooltip() const {
    if (!m_bFeedable) {
        return std::string();
    }
    // The row names the feed only by text, so the item table supplies the id for counting and the
    // name to display. A name it does not know gives an empty tooltip.
    const ItemInfo kFeed = GetItemInfoByName(m_kFeedName);
    if (!kFeed) {
        return std::string();
    }
    const int iCount = ItemContainer::Instance().CountItemsById(kFeed.GetId());
    return FormatChecked(HudText2(kFeedNameText), {kFeed.GetName()}) + "\n" +
           FormatChecked(HudText2(kFeedCountText), {iCount});
}

void RidePetWin::Update(float fTime) {
    MountStatusWin::Update(fTime);
    if (!m_bFeedable) {
        return;
    }
    // Rebuilt on every update, so the count follows the bag without any notice from the container.
    const std::string kTip = FeedTooltip();
    if (m_pkPicking) {
        m_pkPicking->SetTooltipText(kTip.c_str());
    }
    SetTooltipText(kTip.c_str());
}

MountStatusWin::FeedCheck RidePetWin::CheckFeed(const Item& kItem) const {
    // The order matters: with no row there is nothing to refuse on, so the item may be used. Next
    // come pets that take no feed, and only then is the item's index name compared with the row's
    // feed name.
    if (!m_bHasRow) {
        return FeedCheck::Use;
    }
    if (m_usNoFeed != 0 || m_kFeedName == "-") {
        return FeedCheck::NoFeed;
    }
    return kItem.GetInfo().GetIndexName() == m_kFeedName ? FeedCheck::Use : FeedCheck::WrongFeed;
}
