/*
 * Builds the world picture from its layout, with one button per region, and turns a click into a
 * travel request. Create makes the controls and effects, OnOpen places the player's marker, and
 * OnCommand receives both the region clicks and the answers of the confirmation box it opens. The
 * selected region number ties the steps together: a click sets it, Confirm sends it, and
 * OnLinkResult uses it for the map name and the animation, since a reply passes in only a code and
 * a detail byte.
 */
#include "windows/system/WorldMapWin.h"

#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "game/GameFrameWork.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/system/MapViewRow.h"
#include "world/FieldScene.h"

#include <cstdio>
#include <cstring>

namespace {

// MapInfo rows: the world-map region number at 76.
constexpr std::size_t kInfoRegionOffset = 76;
// WorldMapAvatarInfo rows: the map name (12 characters) at 0, x at 12, y at 16, kind at 20.
constexpr std::size_t kAvatarNameSize = 12;
constexpr std::size_t kAvatarXOffset = 12;
constexpr std::size_t kAvatarYOffset = 16;
constexpr std::size_t kAvatarKindOffset = 20;
constexpr std::int32_t kConfirmStyle = 8;
constexpr std::int32_t kWorldMapPlayGuide = 37;
constexpr std::uint32_t kWorldLinkDepartment = 12;
constexpr std::uint32_t kWorldLinkCommand = 103;
constexpr std::uint32_t kConfirmTitle3 = 0x898D669B;

// The message of each reply code from 14153 on: its text, its table (1-3) and what it
// is formatted with (0 nothing, 1 the map name, 2 the map name and the detail byte).
struct LinkResultText {
    std::uint16_t m_usCode;
    std::uint32_t m_uiText;
    int m_iTable;
    int m_iArgs;
};

constexpr LinkResultText kLinkResults[] = {
    {14153, 0xF1DDC7E4, 3, 0}, {14154, 0x7FFED6DE, 1, 0}, {14155, 0x85F7D6D1, 1, 0},
    {14156, 0xDDE6BCE1, 3, 0}, {14157, 0xF2DD093F, 3, 2}, {14158, 0x8EBBCAE7, 3, 1},
    {14159, 0x8EBCCAE7, 3, 1}, {14160, 0xE6DF0B34, 3, 0}, {14161, 0x226625A6, 1, 0},
    {14162, 0xDEEBC83E, 3, 0},
};

// A table number other than 2 or 3 falls back to TextData, so a wrong number in kLinkResults looks
// its text up in the wrong table instead of failing.
const char* TableText(int iTable, std::uint32_t uiText) {
    return iTable == 3 ? TextData3::GetText(uiText)
           : iTable == 2 ? TextData2::GetText(uiText)
                         : TextData::GetText(uiText);
}

// The avatar row of the map; empty when none.
DataRow FindAvatarRow(std::string_view map) {
    const WorldMapAvatarInfoTab* pkTable = WorldMapAvatarInfoTab::GetInstance();
    const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // The kind byte at 20 is the last field used, so a row long enough for it also holds the
        // name, x and y before it; OnOpen reads those without checking again.
        if (kRow.Has(kAvatarKindOffset, 1) && kRow.Text(0, kAvatarNameSize) == map) {
            return kRow;
        }
    }
    return DataRow();
}

} // namespace

// Defined here, where WindowEffect.h is included: the header only forward-declares WindowEffect,
// and unique_ptr needs the complete type to delete it.
WorldMapWin::~WorldMapWin() = default;

WorldMapWin* WorldMapWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WorldMapWin>(pkOwner);
}

std::string WorldMapWin::RegionMapName(std::int32_t id) {
    const MapInfoTab* pkTable = MapInfoTab::GetInstance();
    const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // The first row with the region number wins. A row too short for the four bytes at 76 is
        // passed over.
        if (kRow.Has(kInfoRegionOffset, 4) && kRow.I32(kInfoRegionOffset) == id) {
            return mapwin::DisplayNameOf(kRow);
        }
    }
    return std::string();
}

bool WorldMapWin::Create(IDirectMessenger* pkOwner) {
    m_pkGame = pkOwner;
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t nx = 0, ny = 0, nw = 0, nh = 0;
    // Nothing is built unless all of these succeed. The corner of Panel02 becomes the builder's
    // origin below, while the rectangle of MapName serves only as a condition for going on.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel02", fx, fy, fw, fh) ||
        !GetLayoutNodeRect(spLayout, "MapName", nx, ny, nw, nh) ||
        !CreateFrameFromLayout(spLayout, "Panel02", pkOwner, "WorldMapWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01:0", nullptr);
    kBuilder.CreateSpr("Panel01:1", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    char acNor[32], acOver[32], acClick[32];
    // The button id is the region number itself, which OnCommand relies on: region 7 gets id 7 and
    // the nodes WM07Nor, WM07Over and WM07Click. The ids must stay below CMD_CONFIRM (100), or a
    // click would be taken for an answer of the box.
    for (int i = 1; i <= kRegionCount; ++i) {
        std::snprintf(acNor, sizeof(acNor), "WM%.2dNor", i % 100);
        std::snprintf(acOver, sizeof(acOver), "WM%.2dOver", i % 100);
        std::snprintf(acClick, sizeof(acClick), "WM%.2dClick", i % 100);
        kBuilder.CreateBut(i, acNor, acClick, acOver, nullptr, nullptr);
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    m_pkMapName = kBuilder.CreateTextAtNodeOffset("MapName", "", mapwin::kTextWhite,
                                                  5, 0, 0);
    if (!m_pkMapName) {
        return false;
    }
    m_apAvatars[0] = kBuilder.CreateSpr("Avatar01", nullptr);
    m_apAvatars[1] = kBuilder.CreateSpr("Avatar02", nullptr);
    const auto& kMakeEffect = GetUiServices().m_kMakeWindowEffect;
    char acEffect[32];
    // The arrays count from 0 but the files from 1: index 6 holds region 7, loaded from WM07.nif.
    // OnLinkResult applies the same shift.
    for (int i = 0; i < kRegionCount; ++i) {
        m_apAnchors[static_cast<std::size_t>(i)] = RkWinSpr::NewSized(0, 0, 1, 1, this, nullptr, 0);
        std::snprintf(acEffect, sizeof(acEffect), "WM%.2d.nif", (i + 1) % 100);
        // A region without its animation still links; it only plays nothing.
        if (kMakeEffect) {
            m_aspAnimations[static_cast<std::size_t>(i)] = kMakeEffect(acEffect);
        }
    }
    return true;
}

void WorldMapWin::OnOpen() {
    RkWinFrame::OnOpen();
    const std::string_view map = FieldScene::Instance().GetMapName();
    const mapwin::ViewRow kView = mapwin::FindViewRow(map);
    // A map without a view row ends the opening here, so the play guide step is not shown either.
    if (!kView) {
        return;
    }
    if (kView.HasWorldMap()) {
        const DataRow kAvatar = FindAvatarRow(map);
        // Kind 1 picks the second marker; another kind, or no row, picks the first. The one not
        // picked is hidden because an earlier opening on another map may have shown it.
        const bool bSecond = kAvatar && kAvatar.U8(kAvatarKindOffset) == 1;
        RkWinSpr* pkShown = m_apAvatars[bSecond ? 1 : 0];
        if (RkWinSpr* pkOther = m_apAvatars[bSecond ? 0 : 1]) {
            pkOther->Show(false);
        }
        if (pkShown && kAvatar) {
            // Starting from the present translation keeps the sprite's z; only x and y come from
            // the row.
            NiPoint3 kAt = pkShown->GetTranslate();
            kAt.x = static_cast<float>(kAvatar.I32(kAvatarXOffset));
            kAt.y = static_cast<float>(kAvatar.I32(kAvatarYOffset));
            pkShown->SetTranslate(kAt);
            pkShown->Show(true);
        }
    }
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(kWorldMapPlayGuide);
    }
}

void WorldMapWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // The answers are handled before the range check, since 100 and 101 lie outside 1 to 32 and
    // would otherwise go to the base class. Either answer drops the pointer to the box.
    if (iId == CMD_CONFIRM || iId == CMD_CANCEL) {
        if (iId == CMD_CONFIRM) {
            Confirm();
        }
        m_pkConfirm = nullptr;
        return;
    }
    if (iId < 1 || iId > kRegionCount) {
        RkWinFrame::OnCommand(iId, data);
        return;
    }
    // Stored before the box opens, because Confirm takes no argument and reads the region from
    // here when the answer arrives.
    m_iSelected = iId;
    const ItemInfo kItem = GetItemInfoByName("WorldLink");
    if (!kItem) {
        return;
    }
    m_pkConfirm = ShowMsgBoxModal(kConfirmStyle, "");
    if (!m_pkConfirm) {
        return;
    }
    m_pkConfirm->SetTargetWindow(this, {RkWin::EVENT_COMMAND, CMD_CONFIRM, 0},
                                 {RkWin::EVENT_COMMAND, CMD_CANCEL, 0});
    const std::string kName = RegionMapName(iId);
    m_pkConfirm->SetText(FormatMsgBoxText(TextData3::GetText(kConfirmTitle3), {kName.c_str()}).c_str());
    m_pkConfirm->SetItem(kItem.GetId());
}

void WorldMapWin::Confirm() {
    // Zero means that no region has been clicked yet. The upper bound also guarantees that the
    // number fits the single byte written below.
    if (m_iSelected < 1 || m_iSelected > kRegionCount) {
        return;
    }
    if (auto* pkGame = GameFrameWork::Find()) {
        const auto uiRegion = static_cast<std::uint32_t>(m_iSelected);
        // The region travels as a four-byte little-endian number: region 5 is sent as 5, 0, 0, 0.
        const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(uiRegion), 0, 0, 0};
        pkGame->SendZoneMessage(kWorldLinkDepartment, kWorldLinkCommand, aucBody, sizeof(aucBody));
    }
}

void WorldMapWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    for (const auto& spAnimation : m_aspAnimations) {
        // A slot is null when no effect maker was set or it returned nothing for that region.
        if (spAnimation) {
            spAnimation->Update(fTime);
        }
    }
}

// The animation is started before the code is looked at, so it does not depend on the result. A
// code that is not in kLinkResults, such as kLinkClose, shows no text. With region 7 selected,
// code 14157 and detail 3 play the animation at index 6 and format the text with that region's map
// name and 3.
void WorldMapWin::OnLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) {
    if (m_iSelected >= 1 && m_iSelected <= kRegionCount) {
        const auto index = static_cast<std::size_t>(m_iSelected - 1);
        if (m_aspAnimations[index] && m_apAnchors[index]) {
            m_aspAnimations[index]->Play(m_apAnchors[index]);
        }
    }
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (!pkGame) {
        return;
    }
    const std::string kName = RegionMapName(m_iSelected);
    for (const LinkResultText& kResult : kLinkResults) {
        if (kResult.m_usCode != usCode) {
            continue;
        }
        const char* pcText = TableText(kResult.m_iTable, kResult.m_uiText);
        std::string kShown;
        if (kResult.m_iArgs == 2) {
            kShown = FormatMsgBoxText(pcText, {kName.c_str(), static_cast<std::int32_t>(ucDetail)});
        } else if (kResult.m_iArgs == 1) {
            kShown = FormatMsgBoxText(pcText, {kName.c_str()});
        } else {
            // A missing text becomes an empty string, because a std::string must not be built from
            // a null pointer.
            kShown = pcText ? pcText : "";
        }
        pkGame->ShowSystemMessage(kShown.c_str());
        return;
    }
}
