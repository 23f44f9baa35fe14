/*
 * Holds item ids in a map under running keys and shows twenty keys at a time in a fixed grid of
 * icons. OnOpen refills the map from the item table through AddItem, and ShowPage draws the keys
 * that the chosen group and page select. OnCommand turns tab, list, slide bar and icon commands
 * into changes of that state. An icon click replaces the portrait's texture and its coordinates
 * together, so Create saves both for ResetPortrait to put back at the next opening.
 */
#include "windows/quest/MonsterCardInventoryWin.h"

#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "data/ItemInfoTab.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "ui/IconSlotWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/QuestWinParts.h"
#include "windows/quest/QuestWinTexts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const NiColorA kMonCardWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kMonCardCaptionAlign = 3;
constexpr int kMonCardButtonAlign = 5;
// The slide bar stands this far left of and above its layout nodes.
constexpr std::int32_t kMonCardBarLeft = 5;
constexpr std::int32_t kMonCardBarUp = 25;
// The portrait shows the whole of the main character's picture.
const NiPoint2 kMonCardFullPicture[4] = {NiPoint2(0.0f, 0.0f), NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                         NiPoint2(1.0f, 0.0f)};

// A button of the three looks with its fixed caption.
bool MonCardButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNormal, const char* pcPressed,
                   const char* pcOver, const char* pcLabel) {
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, pcNormal, pcPressed, pcOver, nullptr, nullptr);
    return pkButton && kBuilder.CreateCaption(pkButton, pcLabel, kMonCardWhite, kMonCardButtonAlign);
}

} // namespace

MonsterCardInventoryWin* MonsterCardInventoryWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MonsterCardInventoryWin>(pkOwner);
}

bool MonsterCardInventoryWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "MonsterCardInventoryWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The builder gets the corner of Panel01 as its origin, because the controls become children
    // of the frame made from that panel.
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcNode : {"Panel02", "Panel04"}) {
        RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, nullptr);
        if (!pkSprite) {
            return false;
        }
        pkSprite->Enable(false);
    }
    m_pkPortrait = kBuilder.CreateSpr("MonFace", nullptr);
    if (!m_pkPortrait) {
        return false;
    }
    m_pkPortrait->Enable(false);
    // The texture and its coordinates are saved here, before ShowMonster can replace them. The
    // smart pointer keeps the texture alive while the sprite shows another one.
    m_spPortraitTexture = m_pkPortrait->GetSpr();
    GetPortraitCoords(m_akPortraitCoords);
    m_pkCaption = kBuilder.CreateTextAtNode("SubText01", "", kMonCardWhite, kMonCardCaptionAlign);
    if (!m_pkCaption) {
        return false;
    }
    char acNode[24];
    // "Tab01" to "Tab10" send commands 0 to 9, which fill the range right up to CMD_FIRST_GROUP.
    // One page more would collide with the first group tab.
    for (std::int32_t i = 0; i < kPages; ++i) {
        std::snprintf(acNode, sizeof(acNode), "Tab%02d", i + 1);
        if (!kBuilder.CreateBut(CMD_FIRST_PAGE + i, acNode, nullptr, nullptr, nullptr, nullptr)) {
            return false;
        }
    }
    for (std::int32_t i = 0; i < kGroups; ++i) {
        std::snprintf(acNode, sizeof(acNode), "AtbTab%02d", i + 1);
        if (!kBuilder.CreateBut(CMD_FIRST_GROUP + i, acNode, nullptr, nullptr, nullptr, nullptr)) {
            return false;
        }
    }
    if (!MonCardButton(kBuilder, CMD_CLOSE, "BtnNor02", "BtnClick02", "BtnOver02", "You Out") ||
        !MonCardButton(kBuilder, CMD_LIST, "BtnNor01", "BtnClick01", "BtnOver01", "Metamorphoisi")) {
        return false;
    }
    ItemIconMaker kMaker;
    for (std::uint32_t i = 0; i < kIcons; ++i) {
        std::snprintf(acNode, sizeof(acNode), "IconSlot%02u", i + 1);
        // The slot number goes in as the command data, and OnCommand gets it back to tell which
        // icon was clicked. The cast gives null both for a missing slot and for one that isn't an
        // ItemIcon, so one check covers the two cases.
        m_apkIcons[i] = dynamic_cast<ItemIcon*>(
            kBuilder.CreateIconSlot(acNode, static_cast<std::intptr_t>(i), CMD_ICON, CMD_ICON_RIGHT, kMaker));
        if (!m_apkIcons[i]) {
            return false;
        }
        m_apkIcons[i]->SetItem(nullptr, false);
        m_apkIcons[i]->SetMarked(true);
    }
    m_pkListPanel = kBuilder.CreateSpr("Panel03", nullptr);
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "ListBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                   {"Column"}, 0);
    m_pkSlideBar = MakeQuestBar(spLayout, this, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_SCROLL);
    if (!m_pkListPanel || !m_pkList || !m_pkSlideBar) {
        return false;
    }
    m_pkListPanel->Enable(false);
    // The bar is made from the layout without the builder, so the builder's origin doesn't reach
    // it. The frame's corner is taken off here instead: with Panel01 at (100, 50) the position set
    // is (-105, -75).
    m_pkSlideBar->RkWin::SetPos(-fx - kMonCardBarLeft, -fy - kMonCardBarUp);
    ShowList(false);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.1f, 0.5f);
    return true;
}

std::uint32_t MonsterCardInventoryWin::GetFirstKey() const {
    // Group 2, page 3 starts at 2 * 200 + 3 * 20 = 460. Ten pages of twenty icons make exactly the
    // 200 keys of a group, so groups neither overlap nor leave gaps. A change to kIcons or kPages
    // needs kGroupKeys changed with it.
    return static_cast<std::uint32_t>(m_iGroup * kGroupKeys + m_iPage * static_cast<std::int32_t>(kIcons));
}

void MonsterCardInventoryWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_pkList) {
        m_pkList->SetFirstVisible(0);
    }
    // Each opening shows the same items: added afresh, not once more after the last ones.
    m_kItems.clear();
    const ItemInfoTab* pkItems = ItemInfoTab::GetInstance();
    const std::uint32_t uiRows = pkItems ? pkItems->GetRowCount() : 0;
    // Rows 3 to 32 give thirty items under keys 0 to 29: a full first page and ten icons on the
    // second. A shorter table ends the loop early, and a missing one leaves the map empty.
    for (std::uint32_t uiRow = kFirstFixedRow; uiRow <= kLastFixedRow && uiRow < uiRows; ++uiRow) {
        AddItem(pkItems->GetRow(uiRow).GetId());
    }
    // The chosen page and group aren't reset by an opening. When they lie past the new keys,
    // AddItem has redrawn nothing, and this call is what empties the icons.
    ShowPage();
    ResetPortrait();
}

void MonsterCardInventoryWin::AddItem(std::uint16_t usItemId) {
    // Keys count up from 0 without gaps, since entries leave the map only when all are cleared.
    // The same item id may stand under several keys.
    const std::uint32_t uiKey = m_kItems.empty() ? 0 : m_kItems.rbegin()->first + 1;
    m_kItems[uiKey] = usItemId;
    const std::uint32_t uiFirst = GetFirstKey();
    if (uiKey >= uiFirst && uiKey < uiFirst + kIcons) {
        ShowPage();
    }
}

void MonsterCardInventoryWin::ShowPage() {
    if (!IsShown()) {
        return;
    }
    for (ItemIcon* pkIcon : m_apkIcons) {
        if (pkIcon) {
            pkIcon->SetItem(nullptr, false);
        }
    }
    // Starting at lower_bound and stopping before uiFirst + kIcons keeps the icon index within 0
    // to 19. With keys 0 to 29, the page starting at 20 fills icons 0 to 9 and leaves the other
    // ten empty.
    const std::uint32_t uiFirst = GetFirstKey();
    for (auto it = m_kItems.lower_bound(uiFirst); it != m_kItems.end() && it->first < uiFirst + kIcons; ++it) {
        if (ItemIcon* pkIcon = m_apkIcons[it->first - uiFirst]) {
            pkIcon->SetItemById(it->second);
        }
    }
}

void MonsterCardInventoryWin::ShowMonster(std::uint32_t uiRow) {
    // Without a main character or a picture of it the portrait stays as it is, but the caption
    // below is still set.
    if (m_pkPortrait && g_pkMainChar) {
        if (NiTexture* pkFace = GetCharPortraitTexture(*g_pkMainChar)) {
            m_pkPortrait->SetSprTexture(pkFace);
            // The coordinates saved from the layout belong to its own texture, so a new picture
            // needs the full quad set with it.
            SetPortraitCoords({kMonCardFullPicture[0], kMonCardFullPicture[1], kMonCardFullPicture[2],
                               kMonCardFullPicture[3]});
        }
    }
    if (!m_pkCaption) {
        return;
    }
    // A row past the table names nothing.
    const ItemInfoTab* pkItems = ItemInfoTab::GetInstance();
    if (!pkItems || uiRow >= pkItems->GetRowCount()) {
        m_pkCaption->SetText("");
        return;
    }
    std::string kCaption(pkItems->GetRow(uiRow).Text(ItemInfo::kNameOffset, ItemInfo::kNameSize));
    kCaption += kQuestTextMonsterSuffix;
    m_pkCaption->SetText(kCaption.c_str());
}

void MonsterCardInventoryWin::ResetPortrait() {
    if (!m_pkPortrait) {
        return;
    }
    m_pkPortrait->SetSprTexture(m_spPortraitTexture);
    SetPortraitCoords(m_akPortraitCoords);
}

// Reads the first quad of the sprite's first frame. The result is false when there is no portrait,
// no sprite data or no frame.
bool MonsterCardInventoryWin::GetPortraitCoords(std::array<NiPoint2, 4>& akCoords) const {
    RkSprData* pkData = m_pkPortrait ? m_pkPortrait->GetSprData() : nullptr;
    NiScreenElementsData* pkFrame = pkData && pkData->GetFrameCount() ? pkData->GetFrameData(0) : nullptr;
    return pkFrame && pkFrame->GetTextureQuad(0, 0, akCoords[0], akCoords[1], akCoords[2], akCoords[3]);
}

void MonsterCardInventoryWin::SetPortraitCoords(const std::array<NiPoint2, 4>& akCoords) {
    RkSprData* pkData = m_pkPortrait ? m_pkPortrait->GetSprData() : nullptr;
    NiScreenElementsData* pkFrame = pkData && pkData->GetFrameCount() ? pkData->GetFrameData(0) : nullptr;
    if (pkFrame && pkFrame->SetTextureQuad(0, 0, akCoords[0], akCoords[1], akCoords[2], akCoords[3])) {
        // The mark tells the renderer that the coordinates changed; without it the old ones could
        // stay on screen.
        pkFrame->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    }
}

// Folds or unfolds the panel, list and bar together. The rows are rebuilt at each unfolding and
// not by AddItem, so an item added while the list is open appears after it is folded and unfolded
// again.
void MonsterCardInventoryWin::ShowList(bool bShow) {
    m_bListShown = bShow;
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkListPanel), static_cast<RkWin*>(m_pkList),
                         static_cast<RkWin*>(m_pkSlideBar)}) {
        if (pkWin) {
            pkWin->Show(bShow);
        }
    }
    if (!bShow || !m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    for (const auto& [uiKey, usItem] : m_kItems) {
        (void)uiKey;
        m_pkList->AddRow(std::to_string(usItem).c_str());
    }
    if (m_pkSlideBar) {
        // The bar's range follows the new row count, so it has to be set after the rows are added.
        m_pkSlideBar->SetRange(m_pkList->GetRowCount());
    }
    m_pkList->Refresh();
}

void MonsterCardInventoryWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Tab commands carry their index as the distance from the first command of their range: 7 is
    // page 7, and 13 is group 3. Page and group are kept apart, so changing one leaves the other
    // as chosen.
    if (iId >= CMD_FIRST_PAGE && iId < CMD_FIRST_PAGE + kPages) {
        m_iPage = iId - CMD_FIRST_PAGE;
        ShowPage();
    } else if (iId >= CMD_FIRST_GROUP && iId < CMD_FIRST_GROUP + kGroups) {
        m_iGroup = iId - CMD_FIRST_GROUP;
        ShowPage();
    } else if (iId == CMD_LIST) {
        ShowList(!m_bListShown);
    } else if (iId == CMD_SCROLL) {
        if (m_pkList && m_pkSlideBar) {
            // A negative position is raised to 0 before the cast, which would otherwise turn it
            // into a huge row number.
            m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(m_pkSlideBar->GetScrollPos(), 0)));
            m_pkList->Refresh();
        }
    } else if (iId == CMD_ICON || iId == CMD_ICON_RIGHT) {
        // The data must be a slot number from 0 to 19, as Create gave it to the icons; other
        // values are dropped.
        if (data < 0 || data >= static_cast<std::intptr_t>(kIcons)) {
            return;
        }
        const auto uiIcon = static_cast<std::uint32_t>(data);
        // Icon 4 on page 2 of group 1 gives row 200 + 40 + 4 = 244 for CMD_ICON, and row 4 for
        // CMD_ICON_RIGHT.
        ShowMonster(iId == CMD_ICON ? uiIcon + GetFirstKey() : uiIcon);
    } else if (iId == CMD_CLOSE) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}
