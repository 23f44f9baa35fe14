/*
 * Offers the player the destinations of a map gate and sends the chosen map name to the zone
 * server. Create builds the frame, question, buttons and captions from the layout; Open then
 * decodes a message body into m_kRecord, relabels the texts and shows the window. OnCommand
 * answers a destination button with the name held in that record, while Update drops the record on
 * leaving the gate's range. The record outlives a closed window, and its handle tells whether a
 * gate is still active until Forget resets it.
 */
#include "windows/system/GateChannelWin.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/MapNavigator.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t kGateDepartment = 6;
constexpr std::uint32_t kGateCommand = 31;
constexpr std::uint32_t kGateButtonTheme = 4;
constexpr int kGateTextAlign = 5;
constexpr float kGatePlaceX = 0.5f;
constexpr float kGatePlaceY = 0.2f;

// A text window over the node's rectangle (layout coordinates less the origin), font 0,
// centred both ways, not taking input.
RkWinText* GateGateText(NiNode* pkLayout, const char* pcNode, std::int32_t ox, std::int32_t oy,
                        RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Both rectangles are in layout coordinates, so the origin is taken off to place the text
    // relative to the panel: a node at x 120 in a panel at x 100 lands at 20.
    RkWinText* pkText =
        RkWinText::New(x - ox, y - oy, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                       GetFontByIndex(0), pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kGateTextAlign);
        pkText->SetText(TextData::GetText(GateChannelWin::kIdleText));
        pkText->Enable(false);
    }
    return pkText;
}

} // namespace

// ---- the gate record ---------------------------------------------------------------------

GateRecord GateRecord::Read(const std::uint8_t* pucBody, std::size_t size) {
    // Decoding from a zero-filled copy of full size lets the fixed offsets below be read whatever
    // the body's length; bytes past kSize are ignored. A null body gives handle 0, which is not
    // kNoGate.
    std::uint8_t aucBytes[kSize] = {};
    if (pucBody) {
        std::memcpy(aucBytes, pucBody, std::min(size, kSize));
    }
    GateRecord kRecord;
    // Low byte first: bytes 34 12 (hex) give 0x1234.
    kRecord.m_usHandle = static_cast<std::uint16_t>(aucBytes[0] | aucBytes[1] << 8);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t{aucBytes[at]} | std::uint32_t{aucBytes[at + 1]} << 8 |
               std::uint32_t{aucBytes[at + 2]} << 16 | std::uint32_t{aucBytes[at + 3]} << 24;
    };
    kRecord.m_uiX = u32(2);
    kRecord.m_uiY = u32(6);
    kRecord.m_usRange = static_cast<std::uint16_t>(aucBytes[10] | aucBytes[11] << 8);
    kRecord.m_ucCount = aucBytes[12];
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        // The names start after 2 + 4 + 4 + 2 + 1 = 13 bytes, and five names of 12 bytes end
        // exactly at 73, which is kSize.
        std::memcpy(kRecord.m_aakNames[i].data(), aucBytes + 13 + kNameSize * i, kNameSize);
    }
    return kRecord;
}

// A name that fills all 12 bytes has no terminator, so the search stops at the array's end. The
// view points into this record and holds only while the record lives and is not reassigned.
std::string_view GateRecord::ChannelName(std::size_t i) const {
    if (i >= kChannelCount) {
        return {};
    }
    const auto& kName = m_aakNames[i];
    const auto* pcEnd = std::find(kName.begin(), kName.end(), '\0');
    return {kName.data(), static_cast<std::size_t>(pcEnd - kName.begin())};
}

// The edge counts as inside: with the gate at (100, 200) and range 5, the point (103, 204) is
// exactly 5 away and passes. The unsigned coordinates become floats before the subtraction, so
// differences may be negative.
bool GateRecord::IsInRange(float x, float y) const {
    const float dx = x - static_cast<float>(m_uiX);
    const float dy = y - static_cast<float>(m_uiY);
    return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(m_usRange);
}

// ---- the window --------------------------------------------------------------------------

GateChannelWin* GateChannelWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<GateChannelWin>(
        [&](GateChannelWin& kWin) { return kWin.Create(pkOwner); });
}

bool GateChannelWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\GateChannel.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    NiSourceTexture* pkButtonTheme = GetInterfaceTexture(kGateButtonTheme);
    std::int32_t ox = 0, oy = 0, w = 0, h = 0;
    // The order matters: the panel's rectangle fills ox and oy, which every child placed below
    // subtracts, and the frame must exist before children are added to it.
    if (!pkButtonTheme || !GetLayoutNodeRect(spLayout, "Panel01", ox, oy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "GateChannelWin")) {
        return false;
    }
    AddDialogTheme(spLayout, this);
    m_pkQuestion = GateGateText(spLayout, "Textbox", ox, oy, this);
    const char* const apcButtons[3][3] = {{"Btn01Nor", "Btn01Click", "Btn01Over"},
                                          {"Btn02Nor", "Btn02Click", "Btn02Over"},
                                          {"Btn03Nor", "Btn03Click", "Btn03Over"}};
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(ox, oy);
    // The index serves as the button's command id, so the order of the rows must match CMD_FIRST,
    // CMD_SECOND and CMD_CANCEL. A button that could not be made gets no caption, which is why
    // Open tests each one.
    for (std::size_t i = 0; i < m_apButtons.size(); ++i) {
        m_apButtons[i] =
            kBuilder.CreateBut(static_cast<std::int32_t>(i), apcButtons[i][0], apcButtons[i][1],
                               apcButtons[i][2], nullptr, pkButtonTheme);
        if (m_apButtons[i]) {
            m_apCaptions[i] = kBuilder.CreateCaption(m_apButtons[i], TextData::GetText(kIdleText),
                                                     mapwin::kTextWhite, kGateTextAlign);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kGatePlaceX,
                        kGatePlaceY);
    // Handle kNoGate keeps the range check in Update off until Open brings a gate.
    m_kRecord = GateRecord();
    return true;
}

void GateChannelWin::Open(const std::uint8_t* pucBody, std::size_t size) {
    m_kRecord = GateRecord::Read(pucBody, size);
    // The count byte can be as high as 255 and the record holds five names, but only two buttons
    // lead to a map, so the count is capped at two.
    const std::size_t uiOffered = std::min<std::size_t>(m_kRecord.m_ucCount, kOfferedChannels);
    for (std::size_t i = 0; i < uiOffered; ++i) {
        // A name the map table does not know ends the labelling; its button keeps its
        // caption, and choosing it sends nothing.
        const DataRow kRow = FindMapInfoRow(m_kRecord.ChannelName(i));
        if (!kRow) {
            break;
        }
        const std::string kDisplay = mapwin::DisplayNameOf(kRow);
        if (i == 0 && m_pkQuestion) {
            m_pkQuestion->SetText(
                FormatChecked(TextData2::GetText(kQuestionText), {FormatArg(kDisplay.c_str())})
                    .c_str());
        }
        if (m_apCaptions[i]) {
            m_apCaptions[i]->SetText(kDisplay.c_str());
        }
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Open(this);
    }
}

void GateChannelWin::Close() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void GateChannelWin::Forget() {
    m_kRecord = GateRecord();
    Close();
}

bool GateChannelWin::RequestGateMap(std::string_view mapName) {
    // The length test guards the copy into the 12-byte body below.
    if (mapName.size() > GateRecord::kNameSize || !FindMapInfoRow(mapName)) {
        return false;
    }
    // Shorter names are padded with zeros: a three-letter name goes out as three letters and nine
    // zeros, and the message length stays 12.
    char acBody[GateRecord::kNameSize] = {};
    std::memcpy(acBody, mapName.data(), mapName.size());
    NetMgr::Instance().SendToZone(kGateDepartment, kGateCommand, acBody, sizeof(acBody));
    return true;
}

void GateChannelWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_FIRST:
    case CMD_SECOND:
        // The record stays: walking out of range later closes nothing visible.
        Close();
        if (GetOwnerFrameWork()) {
            // The name is a view into m_kRecord, so the window is shut with Close; Forget would
            // blank the name before it is sent.
            RequestGateMap(m_kRecord.ChannelName(static_cast<std::size_t>(iId)));
        }
        return;
    case CMD_CANCEL:
        Forget();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void GateChannelWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // This runs whether or not the window is shown, because the record stays active after a
    // choice.
    if (m_kRecord.m_usHandle != GateRecord::kNoGate && g_pkMainChar) {
        NiPoint3 kPosition;
        g_pkMainChar->GetPosition(kPosition);
        if (!m_kRecord.IsInRange(kPosition.x, kPosition.y)) {
            Forget();
            return;
        }
    }
    if (IsShown()) {
        const MapNavigatorPtr spNavigator = GetMapNavigator();
        if (spNavigator &&
            spNavigator->GetGateState() == static_cast<std::int32_t>(kNavigatorGateRequested)) {
            Forget();
        }
    }
}
