/*
 * Shows announcements on five fading text lines that are made once and then reused. The public
 * calls first make room, by shifting lines up or clearing them, and then write the new text
 * through SetLine. Array index 0 is the top line and index 4 the bottom one, while ShowInformAt
 * counts its lines from 1.
 */
#include "windows/guild/GTInformWin.h"

#include "data/SmallIdTables.h"
#include "ui/FontSlots.h"

namespace {

constexpr int kTextShadow = 3;
constexpr int kAlignCentreTop = 18;

// Row 35 of the colour table, alpha 255; magenta without the table or the row.
NiColorA InformColor() {
    const ColorInfoTable* pkTable = ColorInfoTable::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRow(GTInformWin::kColorRow) : DataRow();
    if (!kRow) {
        return NiColorA(1.0f, 0.0f, 1.0f, 1.0f);
    }
    // The row's red, green and blue are the bytes at 4, 5 and 6.
    return ColorFromBytes(kRow.U8(4), kRow.U8(5), kRow.U8(6), 255);
}

} // namespace

GTInformWin::~GTInformWin() {
    for (RkFadeTextGeometryPtr& spLine : m_aspLines) {
        spLine = nullptr;
    }
}

GTInformWin* GTInformWin::New(NiNode* pkParent) {
    return NewRegisteredWindow<GTInformWin>(
        [&](GTInformWin& kWin) { return kWin.Create(pkParent); });
}

bool GTInformWin::Create(NiNode* pkParent) {
    if (!CreateEmpty(0, 0, pkParent, nullptr, "GTInformWin", 0)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(kFontSlot);
    if (!pkFont) {
        return false;
    }
    SpSize kSize;
    // The height of one capital letter sets the spacing of the lines, so the layout follows the
    // font.
    pkFont->GetTextExtent("W", 1, kSize);
    const int iLineHeight = kSize.cy;
    const NiColorA kColor = InformColor();
    // With a line height of 12 the lines stand at -2, 12, 26, 40 and 54: each step is the height
    // plus a gap of 2.
    int y = -2;
    for (RkFadeTextGeometryPtr& spLine : m_aspLines) {
        spLine = new RkFadeTextGeometry(pkFont);
        spLine->SetShadow(kTextShadow);
        spLine->SetClipRect(RECT{0, 0, static_cast<int>(kWidth), iLineHeight});
        spLine->SetAlignFlags(kAlignCentreTop);
        // This is the starting colour; SetLine replaces it with the colour of the message.
        spLine->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
        spLine->SetTranslate(NiPoint3(0.0f, static_cast<float>(y), 0.0f));
        y += iLineHeight + 2;
        AttachChild(spLine);
    }
    NiNode::Update(0.0f, false);
    SetWidth(kWidth);
    SetHeight(kHeight);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.2f);
    Enable(false);
    return true;
}

void GTInformWin::SetLine(int i, const char* pcText, const NiColorA& kColor, float fSeconds) {
    // The index is not checked here; callers must pass 0 to 4. A line is null when Create did not
    // get as far as making it.
    RkFadeTextGeometry* pkLine = m_aspLines[static_cast<std::size_t>(i)];
    if (!pkLine) {
        return;
    }
    pkLine->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
    pkLine->SetText(pcText ? pcText : "");
    pkLine->SetLifeTime(fSeconds);
}

void GTInformWin::ShowLargeInform(const char* pcText, std::uint32_t uiRgba, float fSeconds) {
    // A null text is dropped before the lines move, whereas ShowInform would shift them and add an
    // empty line.
    if (pcText) {
        // For example 0xFF8000FF gives red 1, green 128 / 255 (about 0.5), blue 0 and alpha 1.
        const NiColorA kColour((uiRgba >> 24 & 0xFF) / 255.0f, (uiRgba >> 16 & 0xFF) / 255.0f,
                               (uiRgba >> 8 & 0xFF) / 255.0f, (uiRgba & 0xFF) / 255.0f);
        ShowInform(pcText, kColour, false, fSeconds);
    }
}

void GTInformWin::ShowInform(const char* pcText, const NiColorA& kColor, bool bClearFirst,
                             float fSeconds) {
    if (fSeconds == 0.0f) {
        fSeconds = kDefaultSeconds;
    }
    if (bClearFirst) {
        ClearInform();
    } else {
        // The shift must come before SetLine: it moves the bottom line's message up, which would
        // otherwise be overwritten.
        ShiftFadeLinesUp(m_aspLines);
    }
    SetLine(kLineCount - 1, pcText, kColor, fSeconds);
}

void GTInformWin::ShowInformAt(int iLine, const char* pcText, const NiColorA& kColor,
                               float fSeconds) {
    // The callers keep to 1..5; anything else would reach outside the five lines.
    if (iLine < 1 || iLine > kLineCount) {
        return;
    }
    if (fSeconds == 0.0f) {
        fSeconds = kDefaultSeconds;
    }
    ShiftFadeLinesUp(std::span(m_aspLines).first(static_cast<std::size_t>(iLine)));
    SetLine(iLine - 1, pcText, kColor, fSeconds);
}

void GTInformWin::ClearInform() {
    ClearFadeLines(m_aspLines);
}
