/*
 * Turns the wing item's saved positions into pop-up lines. OpenWingStoneMenu works on a copy of
 * the item's block, has WingStoneEntryText word each entry, and opens the menu only if at least
 * one line was added.
 */
#include "game/WingStoneMenu.h"

#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/WingStoneBlock.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinMgr.h"

namespace {

constexpr std::size_t kWingDisplayNameOffset = 14;
constexpr std::size_t kWingDisplayNameSize = 32;

} // namespace

std::string WingStoneEntryText(std::size_t i, std::uint16_t usMapId) {
    const int iNumber = static_cast<int>(i) + 1;
    // The marker text only decides the wording: when it is present and not blank, the entry text
    // comes from TextData, otherwise the literal is used. Both are given the number counted from
    // 1.
    if (usMapId == WingStoneBlock::kEmptyMap) {
        const char* pcMark = TextData::GetText(kWingEmptyMarkText);
        return FormatChecked(pcMark && *pcMark ? TextData::GetText(kWingEmptyEntryText)
                                               : " %d. Empty Space",
                             {iNumber});
    }
    const DataRow kRow = FindMapInfoByShortId(usMapId);
    const std::string_view kName =
        kRow ? kRow.Text(kWingDisplayNameOffset, kWingDisplayNameSize) : std::string_view();
    // A map id without a row still gets its number, so entry 2 of an unknown map reads " 3. " with
    // no name.
    return FormatChecked(" %d. ", {iNumber}) + std::string(kName);
}

void OpenWingStoneMenu(GameFrameWork& kGame) {
    const std::optional<WingStoneBlock> kBlock = WingStoneBlock::OfPlayer();
    RkWin* pkWin = kGame.GetWin(GameWinSlot::PopupMenuWin);
    // The slot hands out a plain RkWin, so its kind is checked before the cast; a window of
    // another kind counts as no menu.
    auto* pkMenu = pkWin && IsKindOf(&PopupMenuWin::ms_RTTI, pkWin)
                       ? static_cast<PopupMenuWin*>(pkWin)
                       : nullptr;
    if (!kBlock || !pkMenu) {
        return;
    }
    pkMenu->RemoveAllItems();
    bool bAny = false;
    for (std::size_t i = 0; i < WingStoneBlock::kListed; ++i) {
        const std::optional<WingStoneEntry> kEntry = kBlock->GetEntry(i);
        if (!kEntry) {
            // GetEntry refuses by count and by record end, and both limits only get further away
            // as i grows, so no later entry could succeed.
            break;
        }
        const std::string kText = WingStoneEntryText(i, kEntry->m_usMapId);
        if (PopupMenu* pkItem = GetNamedSlotMenuItem(static_cast<std::int32_t>(i), kText.c_str(),
                                                     kEntry->m_usMapId)) {
            pkMenu->AddItem(pkItem);
            bAny = true;
        }
    }
    if (!bAny) {
        return;
    }
    pkMenu->AddItem(GetMenuCloseItem());
    pkMenu->FitToItems(0);
    pkMenu->SetX(RkWin::ms_iMouseX);
    pkMenu->SetY(RkWin::ms_iMouseY);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->OpenPopup(nullptr, pkMenu);
    }
}
