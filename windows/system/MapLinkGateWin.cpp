/*
 * Shows the town portal's destinations page by page and sends the chosen one to the zone server.
 * FillPage turns the table rows of the current page into slots and stores the map name and minimum
 * level on the slot buttons as extra data; AdvanceFade and Choose work from that data. Slots and
 * the close button start disabled, and Update drives the fade that finally enables them. m_bReady
 * links the two: FillPage clears it, and AdvanceFade sets it once the buttons are enabled. A
 * choice ends in the same close command as the close button.
 */
#include "windows/system/MapLinkGateWin.h"

#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

constexpr std::uint32_t kPortalDepartment = 6;
constexpr std::uint32_t kPortalCommand = 26;
constexpr int kPortalCaptionFont = 8;
constexpr int kPortalTitleFont = 3;
constexpr int kPortalCenter = 5;
// Pixels by which the level caption sits above its slot.
constexpr std::int32_t kPortalLevelCaptionRise = 20;
// Page 0 counts from its first row, a later page from the row after its first.
constexpr std::int32_t kPortalMostRowsCounted = 3;
const NiColorA kPortalRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kPortalLightBlue(0.565f, 0.784f, 1.0f, 1.0f);

// A town portal row: link id, minimum level, page, destination map name.
struct PortalRow {
    std::uint8_t m_ucLink = 0;
    std::uint8_t m_ucMinLevel = 0;
    std::uint8_t m_ucPage = 0;
    // The raw name serves three purposes: it names the picture file, it is the key by which Choose
    // finds the row again, and DisplayName turns it into the caption.
    std::string m_kMap;
};

// Reads the table afresh on each call, and gives an empty list when there is no table. Rows that
// fail the column check are left out, so they count neither for the page check nor for the slots.
std::vector<PortalRow> PortalRows() {
    std::vector<PortalRow> kRows;
    const TownPortalInfoTable* pkTable = TownPortalInfoTable::GetInstance();
    const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (!kRow.Has(0, 3)) {
            continue;
        }
        kRows.push_back(
            {kRow.U8(0), kRow.U8(1), kRow.U8(2), std::string(kRow.Text(3, mapwin::kMapNameSize))});
    }
    return kRows;
}

// The text is a child of the window and not of the slot, so it is placed from the slot's position
// and must be shown and hidden separately. Without a slot the result is null, which PortalShowText
// accepts.
RkWinText* PortalSlotText(RkWinBut* pkSlot, std::int32_t dy, RkWin* pkParent) {
    if (!pkSlot) {
        return nullptr;
    }
    const NiPoint3& kAt = pkSlot->GetTranslate();
    RkWinText* pkText =
        RkWinText::New(static_cast<std::int32_t>(kAt.x), static_cast<std::int32_t>(kAt.y) + dy,
                       static_cast<std::uint32_t>(pkSlot->GetWidth()),
                       static_cast<std::uint32_t>(pkSlot->GetHeight()),
                       GetFontByIndex(kPortalCaptionFont), pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kPortalCenter);
        pkText->SetColor(mapwin::kTextWhite);
        pkText->SetText("");
        pkText->Enable(false);
    }
    return pkText;
}

// The old value is removed first so that the key holds just the new one. The slot must not be null
// here, unlike in PortalSlotExtra.
void PortalSetSlotExtra(RkWinBut* pkSlot, const char* pcKey, const std::string& kValue) {
    pkSlot->RemoveExtraData(pcKey);
    pkSlot->AddExtraData(pcKey, new NiStringExtraData(kValue.c_str()));
}

// Null means no slot, no such key, or data that is not a string. Callers read it as a slot without
// a destination.
const char* PortalSlotExtra(const RkWinBut* pkSlot, const char* pcKey) {
    const auto* pkData =
        pkSlot ? NiDynamicCast<NiStringExtraData>(pkSlot->GetExtraData(pcKey)) : nullptr;
    return pkData ? pkData->GetValue() : nullptr;
}

// The colour is set on each call because a level caption is red on one page and may be light blue
// on another.
void PortalShowText(RkWinText* pkText, const char* pcText, const NiColorA& kColor) {
    if (pkText) {
        pkText->SetText(pcText);
        pkText->SetColor(kColor);
        pkText->Show(true);
    }
}

} // namespace

// ---- the table's pages ------------------------------------------------------------------

TownPortalPages TownPortalPages::Check(const std::vector<std::uint8_t>& kPages) {
    // Pages 0,0,0,1,1,2 are accepted with highest page 2: the count reaches 3 on page 0 and falls
    // back to 0 whenever a higher page starts. Pages 0,2 are a gap. Pages 0,0,0,0,1 are too many
    // rows, because the count of 4 is tested before the fifth row's page is looked at. An empty
    // list leaves the highest page at 0.
    TownPortalPages kResult;
    std::int32_t c = 0;
    std::int32_t h = 0;
    for (const std::uint8_t ucPage : kPages) {
        if (c > kPortalMostRowsCounted) {
            kResult.m_eResult = TownPortalPagesCheck::TooManyRows;
            return kResult;
        }
        ++c;
        const std::int32_t p = ucPage;
        // A row of a lower page than the highest so far does not reset anything; it adds to the
        // running count.
        if (p > h) {
            if (p - h > 1) {
                kResult.m_eResult = TownPortalPagesCheck::PageGap;
                return kResult;
            }
            h = p;
            c = 0;
        }
    }
    kResult.m_iHighestPage = h;
    return kResult;
}

// ---- the window --------------------------------------------------------------------------

MapLinkGateWin* MapLinkGateWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<MapLinkGateWin>(
        [&](MapLinkGateWin& kWin) { return kWin.Create(pkOwner); });
}

bool MapLinkGateWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "MapLinkGateWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel02", nullptr);
    // Kept in a member because the close button is faded with the slots and stays disabled until
    // the fade is over.
    m_pkClose = kBuilder.CreateBut(CMD_CLOSE, "Cls_Nor", "Cls_Click", "Cls_Over", nullptr, nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNames[3][24];
        // The precision pads to two digits, so index 0 names "MapSlot01_Nor".
        std::snprintf(acNames[0], sizeof(acNames[0]), "MapSlot%.2d_Nor", static_cast<int>(i + 1));
        std::snprintf(acNames[1], sizeof(acNames[1]), "MapSlot%.2d_Click", static_cast<int>(i + 1));
        std::snprintf(acNames[2], sizeof(acNames[2]), "MapSlot%.2d_Over", static_cast<int>(i + 1));
        RkWinBut* pkSlot =
            kBuilder.CreateBut(CMD_SLOT, acNames[0], acNames[1], acNames[2], nullptr, nullptr);
        m_apSlots[i] = pkSlot;
        // A slot missing from the layout is not an error. Its array entry stays null, and the
        // loops over the slots test for that.
        if (!pkSlot) {
            continue;
        }
        // The button's own address travels as the command data, and OnCommand casts it back for
        // Choose.
        pkSlot->SetCommandData(reinterpret_cast<std::intptr_t>(pkSlot));
        // For a slot at y 100 with height 90, the name goes to 130 and the level caption to 80.
        m_apNames[i] = PortalSlotText(pkSlot, pkSlot->GetHeight() / 3, this);
        m_apLevels[i] = PortalSlotText(pkSlot, -kPortalLevelCaptionRise, this);
        if (m_apLevels[i]) {
            m_apLevels[i]->SetColor(kPortalRed);
        }
    }
    for (const auto& [pcNode, uiText] :
         {std::pair{"Text01", kTitleText2}, std::pair{"Text02", kHintText2}}) {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        // A missing title node costs only its text, not the window.
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            continue;
        }
        if (RkWinText* pkText = RkWinText::New(
                x - fx, y - fy, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                GetFontByIndex(kPortalTitleFont), this, nullptr, 0)) {
            pkText->SetAlign(kPortalCenter);
            pkText->SetColor(mapwin::kTextWhite);
            pkText->SetText(TextData2::GetText(uiText));
            pkText->Enable(false);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    SetMovable(false);
    kBuilder.CreateBut(CMD_NEXT, "Page_Nor00", "Page_Click00", "Page_Over00", nullptr, nullptr);
    kBuilder.CreateBut(CMD_PREVIOUS, "Page_Nor01", "Page_Click01", "Page_Over01", nullptr, nullptr);

    // The table is checked before the window is accepted, since paging relies on page numbers
    // without gaps up to the highest one.
    std::vector<std::uint8_t> kPages;
    for (const PortalRow& kRow : PortalRows()) {
        kPages.push_back(kRow.m_ucPage);
    }
    const TownPortalPages kCheck = TownPortalPages::Check(kPages);
    if (kCheck.m_eResult != TownPortalPagesCheck::Accepted) {
        // The hook is a function pointer that may be unset; creation then fails without a message.
        if (NiMessageBoxHook) {
            if (kCheck.m_eResult == TownPortalPagesCheck::TooManyRows) {
                NiMessageBoxHook("Never Count Over 2! ", "MapLinkGateWin", 0);
            } else {
                NiMessageBoxHook("MapLinkGateWin", "error", 0);
            }
        }
        return false;
    }
    m_iHighestPage = kCheck.m_iHighestPage;
    m_iPage = 0;
    return true;
}

// Gives the raw map name, or "" for an empty slot and for the field the player is on.
std::string MapLinkGateWin::GetSlotAction(std::size_t i) const {
    const char* pcAction = PortalSlotExtra(GetSlot(i), kActionKey);
    return pcAction ? pcAction : "";
}

void MapLinkGateWin::ShowSlotPicture(std::size_t i, std::string_view map, SlotPicture ePicture) {
    RkWinBut* pkSlot = m_apSlots[i];
    if (!pkSlot) {
        return;
    }
    const std::string kFolder = std::string(GetMenuResourcePath()) + "TownPortal\\";
    std::string kPath;
    switch (ePicture) {
    case SlotPicture::Usable:
        kPath = kFolder + std::string(map) + ".DDS";
        break;
    case SlotPicture::Disabled:
        kPath = kFolder + std::string(map) + "_disable.DDS";
        break;
    case SlotPicture::Empty:
        kPath = kFolder + "NoneMap.dds";
        break;
    // An empty path skips the loading below, so this case changes neither the texture nor the
    // recorded picture.
    case SlotPicture::None:
        break;
    }
    // A picture that does not load leaves the slot's previous one.
    if (NiSourceTexturePtr spPicture = kPath.empty() ? nullptr : ReadPictureFile(kPath)) {
        pkSlot->SetSprTexture(spPicture);
        // Recorded only after the texture was really set, so the array tells what the slot shows
        // and not what was asked for.
        m_aePictures[i] = ePicture;
    }
}

void MapLinkGateWin::FillPage() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (RkWinBut* pkSlot = m_apSlots[i]) {
            // The old keys must go first: AdvanceFade enables slots by their level key, so one
            // left from another page could make an empty slot clickable.
            pkSlot->RemoveExtraData(kActionKey);
            pkSlot->RemoveExtraData(kLevelKey);
            pkSlot->Show(false);
        }
        mapwin::ShowWin(m_apNames[i], false);
        mapwin::ShowWin(m_apLevels[i], false);
    }
    const std::string kHere = mapwin::DisplayName(FieldScene::Instance().GetMapName());
    const std::uint32_t uiLevel = AccountCharData::Instance().GetLevel();
    std::size_t k = 0;
    for (const PortalRow& kRow : PortalRows()) {
        if (k >= kSlotCount) {
            break;
        }
        if (kRow.m_ucPage != m_iPage) {
            continue;
        }
        // The position advances even when the button is missing, so the remaining rows keep their
        // own slots.
        const std::size_t i = k++;
        RkWinBut* pkSlot = m_apSlots[i];
        if (!pkSlot) {
            continue;
        }
        const std::string kDisplay = mapwin::DisplayName(kRow.m_kMap);
        pkSlot->Show(true);
        pkSlot->Enable(false);
        PortalShowText(m_apNames[i], kDisplay.c_str(), mapwin::kTextWhite);
        // Display names are compared, not raw map names.
        if (kDisplay != kHere) {
            // The minimum level itself is enough: for a minimum of 30, level 29 is too low and
            // level 30 is not.
            const bool bTooLow = uiLevel < kRow.m_ucMinLevel;
            ShowSlotPicture(i, kRow.m_kMap, bTooLow ? SlotPicture::Disabled : SlotPicture::Usable);
            // A destination above the player's level gets both keys too. AdvanceFade compares the
            // level again and leaves such a slot disabled.
            PortalSetSlotExtra(pkSlot, kActionKey, kRow.m_kMap);
            PortalSetSlotExtra(pkSlot, kLevelKey, std::to_string(kRow.m_ucMinLevel));
            if (bTooLow) {
                const std::string kNeed = FormatChecked(TextData2::GetText(kNeedLevelText2),
                                                        {static_cast<int>(kRow.m_ucMinLevel)});
                PortalShowText(m_apLevels[i], kNeed.c_str(), kPortalRed);
            }
        } else {
            // The field the player stands on: shown, never chosen.
            ShowSlotPicture(i, kRow.m_kMap, SlotPicture::Disabled);
            PortalShowText(m_apLevels[i], TextData3::GetText(kHereText3), kPortalLightBlue);
        }
    }
    // The slots after the last row still appear, with the empty picture and no keys.
    for (std::size_t i = k; i < kSlotCount; ++i) {
        if (RkWinBut* pkSlot = m_apSlots[i]) {
            ShowSlotPicture(i, {}, SlotPicture::Empty);
            pkSlot->Show(true);
            pkSlot->Enable(false);
        }
    }
    if (m_pkClose) {
        m_pkClose->Enable(false);
    }
    // Makes AdvanceFade enable the buttons again. After a page change with the fade already
    // complete, that happens on its next call, without a second fade.
    m_bReady = false;
}

void MapLinkGateWin::OnOpen() {
    RkWinFrame::OnOpen();
    FillPage();
    m_fFade = 0.0f;
    // A negative time marks that no frame was seen yet, so the first Update advances the fade by 0
    // and not by the whole clock value.
    m_fLastTime = -1.0f;
    ApplyFadeAlpha(0.0f);
}

void MapLinkGateWin::OnClose() {
    m_bReady = false;
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendNpcMenuClose();
    }
    // The window closes without the framework's close sound (RkWin::OnClose not called).
    m_iPage = 0;
}

void MapLinkGateWin::ApplyFadeAlpha(float fAlpha) {
    SetAlpha(fAlpha);
    if (m_pkClose) {
        m_pkClose->SetAlpha(fAlpha);
    }
    for (RkWinBut* pkSlot : m_apSlots) {
        if (pkSlot) {
            pkSlot->SetAlpha(fAlpha);
        }
    }
}

void MapLinkGateWin::AdvanceFade(float fSeconds) {
    if (m_fFade < kFadeSeconds) {
        // Negative steps count as 0 and the sum is capped, so the fade never runs backwards or
        // past its end.
        m_fFade = std::min(m_fFade + std::max(fSeconds, 0.0f), kFadeSeconds);
        // The sine makes the fade fast at first and slower later: 0.5 seconds in, alpha is already
        // about 0.71. The last step uses exactly 1 and does not depend on rounding.
        ApplyFadeAlpha(
            m_fFade >= kFadeSeconds ? 1.0f : std::sin(m_fFade * std::numbers::pi_v<float> / 2.0f));
    }
    // Past this point the code runs once per FillPage, when the fade is complete and the buttons
    // are not yet enabled.
    if (m_fFade < kFadeSeconds || m_bReady) {
        return;
    }
    const std::uint32_t uiLevel = AccountCharData::Instance().GetLevel();
    for (RkWinBut* pkSlot : m_apSlots) {
        if (const char* pcLevel = PortalSlotExtra(pkSlot, kLevelKey)) {
            // The text was written from an 8-bit level, so atoi gives 0 to 255 and the cast cannot
            // meet a negative number.
            pkSlot->Enable(uiLevel >= static_cast<std::uint32_t>(std::atoi(pcLevel)));
        }
    }
    m_bReady = true;
    if (m_pkClose) {
        m_pkClose->Enable(true);
    }
}

void MapLinkGateWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    const float fNow = mapwin::NowSeconds();
    const float fStep = m_fLastTime < 0.0f ? 0.0f : fNow - m_fLastTime;
    // The clock is stored before the modal test. Time spent under a modal window is thus dropped,
    // instead of arriving as one large step that would finish the fade at once.
    m_fLastTime = fNow;
    if (pkManager && pkManager->GetModal()) {
        return;
    }
    AdvanceFade(fStep);
}

// The row is found again by map name, so with repeated names the first row's link id is sent. A
// slot without a destination does nothing.
void MapLinkGateWin::Choose(RkWinBut* pkSlot) {
    const char* pcAction = PortalSlotExtra(pkSlot, kActionKey);
    if (!pcAction) {
        return;
    }
    for (const PortalRow& kRow : PortalRows()) {
        if (kRow.m_kMap == pcAction) {
            NetMgr::Instance().SendToZone(kPortalDepartment, kPortalCommand, &kRow.m_ucLink, 1);
            // The owner chain hears of the choice before the window closes itself.
            Send(kChosenMessage, nullptr, ROUTE_UP);
            OnCommand(CMD_CLOSE, 0);
            return;
        }
    }
}

void MapLinkGateWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        m_bReady = false;
        // When the framework holds this window in its slot, the framework closes it; otherwise the
        // window manager is asked directly.
        if (GameFrameWork* pkGame = GameFrameWork::Find();
            pkGame && pkGame->GetWin(GameWinSlot::MapLinkGateWin) == this) {
            pkGame->CloseMapLinkGateWin();
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_SLOT:
        Choose(reinterpret_cast<RkWinBut*>(data));
        return;
    case CMD_PREVIOUS:
        // Paging wraps round: with a highest page of 2, previous goes from 0 to 2 and next from 2
        // to 0.
        m_iPage = m_iPage == 0 ? m_iHighestPage : m_iPage - 1;
        FillPage();
        return;
    case CMD_NEXT:
        m_iPage = m_iPage >= m_iHighestPage ? 0 : m_iPage + 1;
        FillPage();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}
