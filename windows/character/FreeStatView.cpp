#include "windows/character/FreeStatView.h"

#include "data/TextData.h"
#include "ui/CSpFont.h"
#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kFreeStatLineW = 256;
constexpr std::uint32_t kFreeStatLineH = 16;
constexpr std::int32_t kFreeStatLineStep = 14;
constexpr std::uint32_t kFreeStatOkCaption = 0x4F5F499F; // TextData
constexpr int kFreeStatCentre = 5;
const NiColorA kFreeStatWhite(1.0f, 1.0f, 1.0f, 1.0f);

struct LineColour {
    std::uint8_t r, g, b;
};
constexpr LineColour kFreeStatWhiteLine = {255, 255, 255};
// Lines 2-11: the bonus values' colours.
constexpr LineColour kFreeStatValueColours[FreeStatView::kValueCount] = {
    {251, 225, 49}, {149, 251, 192}, {154, 251, 49}, {154, 251, 49}, {101, 163, 255},
    {191, 135, 225}, {191, 135, 225}, {49, 251, 192}, {49, 251, 192}, {191, 135, 225}};
// Lines 13-17: the notes.
constexpr std::uint32_t kFreeStatNotes[5] = {0x8BD4EBFA, 0x8BD5EBFA, 0x8BD6EBFA, 0x8BD7EBFA, 0x8BD8EBFA};
constexpr LineColour kFreeStatNoteColours[5] = {
    {251, 225, 49}, {154, 251, 49}, {49, 251, 192}, {101, 163, 255}, {191, 135, 225}};

// Lines 2-11: the label (table 3 for the last two), which value, whole or tenths.
struct ValueLine {
    std::uint32_t m_uiLabel;
    bool m_bThirdTable;
    int m_iValue;
    bool m_bTenths;
};
constexpr ValueLine kFreeStatValueLines[FreeStatView::kValueCount] = {
    {0x16404892, false, 0, false}, {0x16414C8B, false, 1, false}, {0xD0F94C4F, false, 4, true},
    {0x393C303D, false, 5, true},  {0x273C7779, false, 2, false}, {0x2F368A93, false, 3, false},
    {0x2D8F9C72, false, 6, true},  {0x263F3F94, false, 7, true},  {0xE2DB033E, true, 8, false},
    {0xFBE9C230, true, 9, false}};

// Covers a missing table entry: Fill passes the label to snprintf, where a null string for "%s" is
// undefined.
const char* OrEmpty(const char* pcText) {
    return pcText ? pcText : "";
}

} // namespace

FreeStatView* FreeStatView::New(NiSourceTexture* pkTexture, std::int32_t iMarginX, std::int32_t iMarginY) {
    return NewRegisteredWindow<FreeStatView>(
        [&](FreeStatView& kWin) { return kWin.Create(pkTexture, iMarginX, iMarginY); });
}

bool FreeStatView::Create(NiSourceTexture* pkTexture, std::int32_t iMarginX, std::int32_t iMarginY) {
    m_iMarginX = iMarginX;
    m_iMarginY = iMarginY;
    if (!CreateBox(pkTexture, iMarginY, iMarginX, 0, 0, nullptr, nullptr)) {
        return false;
    }
    for (int i = 0; i < kLineCount; ++i) {
        m_apkLines[i] = RkWinText::New(iMarginX, iMarginY + 2 + kFreeStatLineStep * i, kFreeStatLineW,
                                       kFreeStatLineH, GetFontByIndex(0), this, nullptr, 0);
        if (m_apkLines[i]) {
            m_apkLines[i]->Enable(false);
        }
    }
    InitLines();
    // A starting size; FitToText replaces it once it has measured some text.
    SetBoxSize(2 * iMarginX + 128, 2 * iMarginY + 12);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\MessageWin.nif", spLayout)) {
        return false;
    }
    // The button keeps the message box's look; Fill places it under the lines.
    std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
    GetLayoutNodeRect(spLayout, "BtnNor01", bx, by, bw, bh);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(bx, by);
    m_pkOk = kBuilder.CreateBut(CMD_OK, "BtnNor01", "BtnClick01", "BtnOver01", nullptr, nullptr);
    // A missing button doesn't fail the build; FitToText then counts no height for it.
    if (m_pkOk) {
        if (RkWinText* pkCaption = kBuilder.CreateCaption(m_pkOk, OrEmpty(TextData::GetText(kFreeStatOkCaption)),
                                                          kFreeStatWhite, kFreeStatCentre)) {
            pkCaption->SetFont(GetFontByIndex(0));
        }
    }
    return true;
}

void FreeStatView::SetLine(int i, const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b, int iFont) {
    RkWinText* pkLine = GetLine(i);
    if (!pkLine) {
        return;
    }
    pkLine->SetFont(GetFontByIndex(iFont));
    pkLine->SetColorRGBA(r, g, b, 255);
    pkLine->SetText(OrEmpty(pcText));
}

void FreeStatView::SetLineText(int i, const char* pcText) {
    if (RkWinText* pkLine = GetLine(i)) {
        pkLine->SetText(OrEmpty(pcText));
    }
}

void FreeStatView::InitLines() {
    const LineColour w = kFreeStatWhiteLine;
    SetLine(0, TextData::GetText(0x354F417B), w.r, w.g, w.b, 1);
    SetLine(1, " ", w.r, w.g, w.b, 0);
    for (int i = 0; i < kValueCount; ++i) {
        const LineColour& c = kFreeStatValueColours[i];
        SetLine(2 + i, "", c.r, c.g, c.b, 0);
    }
    SetLine(12, " ", w.r, w.g, w.b, 0);
    for (int i = 0; i < 5; ++i) {
        const LineColour& c = kFreeStatNoteColours[i];
        SetLine(13 + i, TextData::GetText(kFreeStatNotes[i]), c.r, c.g, c.b, 0);
    }
}

void FreeStatView::Fill() {
    char acValue[32];
    char acLine[256];
    for (int i = 0; i < kValueCount; ++i) {
        const ValueLine& kLine = kFreeStatValueLines[i];
        const std::int32_t iValue = m_aiValues[kLine.m_iValue];
        if (kLine.m_bTenths) {
            const double dTenths = iValue / 10.0;
            // Positive values get a plus sign and negative ones bring their own: 125 reads
            // "+12.5%", -5 reads "-0.5%" and 0 reads "0.0%".
            std::snprintf(acValue, sizeof(acValue), dTenths > 0 ? "+%.1f%%" : "%.1f%%", dTenths);
        } else {
            std::snprintf(acValue, sizeof(acValue), iValue > 0 ? "+%d" : "%d", iValue);
        }
        const char* pcLabel = kLine.m_bThirdTable ? TextData3::GetText(kLine.m_uiLabel) : TextData::GetText(kLine.m_uiLabel);
        std::snprintf(acLine, sizeof(acLine), "%s : %s", OrEmpty(pcLabel), acValue);
        SetLineText(2 + i, acLine);
    }
    FitToText();
}

// Measures the lines in font 1, which InitLines gives the head line, although it sets the others
// in font 0. A line whose text is null adds no height, while an empty string is still measured and
// adds its 3 pixel gap.
void FreeStatView::FitToText() {
    RkFont* pkFont = m_apkLines[0] ? GetFontByIndex(1) : nullptr;
    if (!pkFont) {
        return;
    }
    std::int32_t iWidest = 0;
    std::int32_t iHeight = 0;
    for (RkWinText* pkLine : m_apkLines) {
        const char* pcText = pkLine ? pkLine->GetText() : nullptr;
        if (!pcText) {
            continue;
        }
        SpSize kSize;
        pkFont->GetTextExtent(pcText, static_cast<int>(std::strlen(pcText)), kSize);
        iWidest = std::max(iWidest, kSize.cx);
        iHeight += kSize.cy + 3;
    }
    if (m_pkOk) {
        // Centres the button on the widest line, then moves it 20 to the right: a width of 200 and
        // a button of 60 give x 90.
        m_pkOk->SetPos(iWidest / 2 - m_pkOk->GetWidth() / 2 + 20, iHeight);
    }
    // With no width measured the box keeps its size. A widest line of 200 and a side margin of 10
    // make it 310 wide.
    if (iWidest != 0) {
        SetBoxSize(iWidest + 2 * m_iMarginX + 90, iHeight + (m_pkOk ? m_pkOk->GetHeight() : 0) + 2 * m_iMarginY);
    }
}

void FreeStatView::Update(float fTime) {
    FrameBoxWin::Update(fTime);
    Fill();
}

void FreeStatView::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_OK) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    }
    FrameBoxWin::OnCommand(iId, data);
}
