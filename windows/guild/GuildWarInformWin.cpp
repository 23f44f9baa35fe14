/*
 * Shows a single line of fading news text as a window without a layout. Create builds the text
 * geometry once, sized by its font; ShowInform then swaps the text and restarts its life time.
 */
#include "windows/guild/GuildWarInformWin.h"

#include "data/SmallIdTables.h"
#include "ui/FontSlots.h"

namespace {

constexpr int kWarInformShadow = 3;
constexpr int kWarInformAlign = 18;
constexpr std::uint32_t kWarInformColorRow = 0;

} // namespace

// Gives up the reference to the text geometry before the base class is torn down.
GuildWarInformWin::~GuildWarInformWin() {
    m_spText = nullptr;
}

GuildWarInformWin* GuildWarInformWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<GuildWarInformWin>(
        [&](GuildWarInformWin& kWin) { return kWin.Create(pkOwner); });
}

bool GuildWarInformWin::Create(IDirectMessenger* pkOwner) {
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "GuildWarInformWin", 0)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(kFontSlot);
    if (!pkFont) {
        return false;
    }
    SpSize kSize;
    // The height of one "W" serves as the line height for both the clip rectangle and the window.
    pkFont->GetTextExtent("W", 1, kSize);
    const int iHeight = kSize.cy;
    m_spText = new RkFadeTextGeometry(pkFont);
    m_spText->SetShadow(kWarInformShadow);
    m_spText->SetClipRect(RECT{0, 0, static_cast<int>(kWidth), iHeight});
    m_spText->SetAlignFlags(kWarInformAlign);
    // White is the fallback when the colour table or its row is absent; otherwise bytes 4 to 6 of
    // the row give an opaque colour.
    NiColorA kColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (const ColorInfoTable* pkTable = ColorInfoTable::GetInstance()) {
        if (const DataRow kRow = pkTable->GetRow(kWarInformColorRow)) {
            kColor = ColorFromBytes(kRow.U8(4), kRow.U8(5), kRow.U8(6), 255);
        }
    }
    // Needs the geometry made above, as SetTextColor ignores the call without it.
    SetTextColor(kColor);
    m_spText->SetTranslate(NiPoint3(0.0f, -2.0f, 0.0f));
    AttachChild(m_spText);
    NiNode::Update(0.0f, false);
    SetWidth(kWidth);
    SetHeight(static_cast<std::uint32_t>(iHeight));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.2f);
    Enable(false);
    return true;
}

void GuildWarInformWin::ShowInform(const char* pcText) {
    // Null becomes an empty text. The copy is kept even when there is no geometry to show it.
    m_kText = pcText ? pcText : "";
    if (m_spText) {
        m_spText->SetText(m_kText.c_str());
        m_spText->SetLifeTime(kLifeSeconds);
    }
}

void GuildWarInformWin::SetTextColor(const NiColorA& kColor) {
    if (m_spText) {
        m_spText->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
}
