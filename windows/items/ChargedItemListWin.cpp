/*
 * Lists the charged effects and the timed items together, one page at a time, with an icon, a name
 * and a period in each row. Create builds the frame, the rows and the page buttons from a layout
 * file and leaves the rows empty. RefreshPage fills them, on opening and when a page is turned,
 * and collects both sources anew each time. Entries are numbered straight through, effects first
 * and timed items after them, so the page index alone decides which ones a row shows.
 */
#include "windows/items/ChargedItemListWin.h"

#include "data/ChargedEffectTable.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "data/TimedItems.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kChargedListTexture = 4;
constexpr std::uint32_t kChargedListPageTexture = 28;
constexpr int kChargedListTitleFont = 2;
constexpr int kChargedListLeft = 4;
constexpr int kChargedListCentre = 5;
const NiColorA kChargedListWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kChargedListYellow(1.0f, 1.0f, 0.0f, 1.0f);

// Places a text on the rectangle of a layout node. Subtracting fx and fy turns layout coordinates
// into positions inside the frame. The inset counts on both sides: 3 on a node of 100 by 20 leaves
// 94 by 14. A missing node gives null, which callers must expect.
RkWinText* ChargedListText(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, RkWin* pkParent,
                           int iFont, int iAlign, const NiColorA& kColour, std::int32_t iInset = 0) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // The size is held at 1 or more before the cast, since a negative width would become a huge
    // unsigned one.
    RkWinAbbreviateText* pkText = RkWinAbbreviateText::New(
        x - fx + iInset, y - fy + iInset, static_cast<std::uint32_t>(std::max(w - 2 * iInset, 1)),
        static_cast<std::uint32_t>(std::max(h - 2 * iInset, 1)), GetFontByIndex(iFont), pkParent, nullptr, 0, 0, false,
        nullptr, RkWinAbbreviateText::kDefaultWidthReserve);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColour);
        pkText->SetText("");
        pkText->Enable(false);
    }
    return pkText;
}

void ChargedListSetText(RkWinText* pkText, const std::string& kText) {
    if (pkText) {
        pkText->SetText(kText.c_str());
    }
}

std::string ChargedListDate(std::uint32_t uiDate, std::size_t uiBuffer) {
    char acDate[20] = {};
    // The limit can't exceed the array, whatever the caller passes, and the zeroed array gives an
    // empty text if nothing is written.
    FormatPackedDateTime(uiDate, acDate, std::min(uiBuffer, sizeof(acDate)));
    return acDate;
}

} // namespace

ChargedItemListWin::~ChargedItemListWin() = default;

ChargedItemListWin* ChargedItemListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ChargedItemListWin>(pkOwner);
}

bool ChargedItemListWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kChargedListTexture);
    NiSourceTexture* pkPageTexture = GetInterfaceTexture(kChargedListPageTexture);
    NiNodePtr spLayout;
    // The layout file, its "Panel01" node and the frame are required; without one of them creation
    // fails. Other nodes may be missing, and their controls then stay null or are not made.
    if (!LoadLayout("Game\\ComItemWin.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h)) {
        return false;
    }
    std::array<std::array<std::int32_t, 2>, kRows> aiSlots{};
    std::array<bool, kRows> abSlots{};
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string kNode = "Slot0" + std::to_string(i + 1);
        // Only the corner of a slot is kept; w and h are overwritten on each pass. The flag
        // records whether the corner is valid.
        abSlots[i] = GetLayoutNodeRect(spLayout, kNode.c_str(), aiSlots[i][0], aiSlots[i][1], w, h);
    }
    if (!CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "ChargedItemWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel02", pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, pkTexture);
    if (RkWinText* pkTitle = ChargedListText(spLayout, "WinTitle", fx, fy, this, kChargedListTitleFont,
                                             kChargedListCentre, kChargedListYellow, 3)) {
        const char* pcTitle = TextData::GetText(kTitleText);
        pkTitle->SetText(pcTitle ? pcTitle : "");
    }
    AddDialogTheme(spLayout, this);
    for (std::size_t i = 0; i < kRows; ++i) {
        char acNode[20];
        // Node names count from 1 with two digits, so row 0 uses "Slot01", "ItemTxt01" and
        // "ItemUseTerm01".
        std::snprintf(acNode, sizeof(acNode), "Slot%02zu", i + 1);
        kBuilder.CreateSpr(acNode, pkTexture);
        // The icon sits 3 pixels inside its slot, relative to the frame: a slot at x 130 in a
        // frame at 100 puts it at 33.
        if (abSlots[i]) {
            m_aRows[i].m_pkIcon = ItemIcon::New(aiSlots[i][0] - fx + 3, aiSlots[i][1] - fy + 3, this);
        }
        std::snprintf(acNode, sizeof(acNode), "ItemTxt%02zu", i + 1);
        m_aRows[i].m_pkName = ChargedListText(spLayout, acNode, fx, fy, this, 0, kChargedListLeft, kChargedListWhite);
        std::snprintf(acNode, sizeof(acNode), "ItemUseTerm%02zu", i + 1);
        m_aRows[i].m_pkPeriod =
            ChargedListText(spLayout, acNode, fx, fy, this, 0, kChargedListCentre, kChargedListWhite);
    }
    kBuilder.CreateSpr("Panel03", pkTexture);
    for (const auto& [iCommand, pcPrefix, uiTip] :
         {std::tuple{CMD_PREVIOUS, "PrePage", kPreviousTipText3}, std::tuple{CMD_NEXT, "NextPage", kNextTipText3}}) {
        const std::string kPrefix(pcPrefix);
        // The page buttons have a texture of their own and fall back to the window's when that one
        // is not available.
        RkWinBut* pkBut = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                             (kPrefix + "Over").c_str(), nullptr,
                                             pkPageTexture ? pkPageTexture : pkTexture);
        if (pkBut) {
            const char* pcTip = TextData3::GetText(uiTip);
            pkBut->SetTooltipText(pcTip ? pcTip : "");
            pkBut->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    kBuilder.CreateSpr("Number", pkTexture);
    m_pkPageText = ChargedListText(spLayout, "Number01", fx, fy, this, 0, kChargedListCentre, kChargedListWhite);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

std::size_t ChargedItemListWin::CountEntries() {
    // Must give the same total as RefreshPage, which adds up the same two sources, or the next
    // button would stop at the wrong page.
    return GetChargedEffectList().size() + CountAllTimedItems();
}

void ChargedItemListWin::ClearRow(Row& kRow) {
    if (kRow.m_pkIcon) {
        kRow.m_pkIcon->SetItem(nullptr, false);
    }
    ChargedListSetText(kRow.m_pkName, "");
    ChargedListSetText(kRow.m_pkPeriod, "");
}

void ChargedItemListWin::RefreshPage() {
    const std::vector<ChargedEffectRecord>& kEffects = GetChargedEffectList();
    const std::vector<Item*> kTimed = CollectAllTimedItems();
    const std::size_t uiEntries = kEffects.size() + kTimed.size();
    // Entries may have gone since the last refresh, so a page past the end moves back to the last
    // one. With 8 rows, page 2 and 16 entries, 16 >= 16 holds and (16 - 1) / 8 gives page 1. Zero
    // entries are handled apart because 0 - 1 would wrap around.
    if (m_uiPage * kRows >= uiEntries) {
        m_uiPage = uiEntries == 0 ? 0 : (uiEntries - 1) / kRows;
    }
    // Rows past the last entry, and effects whose data is not found, are not written below, so old
    // contents must be removed here.
    for (Row& kRow : m_aRows) {
        ClearRow(kRow);
    }
    for (std::size_t r = 0; r < kRows; ++r) {
        const std::size_t n = m_uiPage * kRows + r;
        Row& kRow = m_aRows[r];
        if (n < kEffects.size()) {
            // An effect without its rows counts but stays empty.
            const ChargedEffectRecord& kRecord = kEffects[n];
            // The effect's id leads to its table row, whose index name leads to an item; that item
            // supplies the icon and the name. A break at either step leaves kInfo empty.
            const ChargedEffectInfo kEffect = FindChargedEffect(kRecord.m_usEffectId);
            const ItemInfo kInfo = kEffect ? GetItemInfoByName(kEffect.GetIndexName()) : ItemInfo();
            if (!kInfo) {
                continue;
            }
            if (kRow.m_pkIcon) {
                kRow.m_pkIcon->SetItem(ItemFactory::CreateById(kInfo.GetId()), false);
            }
            ChargedListSetText(kRow.m_pkName, std::string(kInfo.GetName()));
            ChargedListSetText(kRow.m_pkPeriod,
                               ChargedListDate(kRecord.m_uiStart, 20) + "~" + ChargedListDate(kRecord.m_uiEnd, 20));
        } else if (n < uiEntries) {
            // The timed items follow the effects, so with 3 effects entry 4 is timed item 1.
            Item* pkItem = kTimed[n - kEffects.size()];
            if (kRow.m_pkIcon) {
                kRow.m_pkIcon->SetItem(pkItem, false);
            }
            ChargedListSetText(kRow.m_pkName, std::string(pkItem->GetInfo().GetName()));
            // A timed item shows only its end; one without an expiry time passes 0 to the date
            // formatter.
            ChargedListSetText(kRow.m_pkPeriod, "~ " + ChargedListDate(pkItem->ReadExpiryTime().value_or(0), 18));
        }
    }
    m_uiEffectCount = kEffects.size();
    if (m_pkPageText) {
        // The index starts at 0 but is displayed from 1.
        ChargedListSetText(m_pkPageText,
                           std::to_string(m_uiPage + 1) + " / " + std::to_string(CountPages(uiEntries)));
    }
}

void ChargedItemListWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CLOSE:
        // The window does not close itself here; it posts the event and leaves the closing to
        // whoever handles it.
        PostEvent(this, EVENT_CLOSE, 0, 0);
        break;
    case CMD_PREVIOUS:
        // The index is unsigned and must not go below 0. On the first page the button still
        // refreshes the rows.
        if (m_uiPage > 0) {
            --m_uiPage;
        }
        RefreshPage();
        break;
    case CMD_NEXT:
        // Goes on only if the next page has a first entry: with 8 rows and 16 entries, page 1
        // gives 16 < 16, so it stays.
        if ((m_uiPage + 1) * kRows < CountEntries()) {
            ++m_uiPage;
            RefreshPage();
        }
        break;
    default:
        // CMD_HELP: the play guide's "ComItemWin" page waits for the play guide window.
        break;
    }
}

void ChargedItemListWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Each opening starts at the first page, and the refresh is needed because the lists may have
    // changed while the window was closed.
    m_uiPage = 0;
    RefreshPage();
}
