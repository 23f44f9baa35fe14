/*
 * Keeps the slot descriptions and the fonts made from them in one shared state. InitFontSlots
 * fills the descriptions, GetFontDesc settles which face a slot really uses, and GetFontByIndex
 * makes the font on first request and caches it. A cached font is not rebuilt when the game face,
 * switch or fallback changes, so set those before first use or call ReleaseSlotFonts afterwards.
 */
#include "ui/FontSlots.h"

#include "app/ResourcePaths.h"
#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "ui/FontFiles.h"

namespace {

// The face every slot falls back to, and slot 1 uses with the font-file switch on.
constexpr const char* kFallbackFace = "verdanab";

struct SlotDefault {
    int m_iHeight;
    int m_iWeight;
    const char* m_pcFace; // empty: the game face
    int m_iOutline;
};

// Covers slots 0 to 9 only; slots 10 and 11 are filled from table rows in InitFontSlots.
constexpr SlotDefault kSlotDefaults[10] = {
    {14, 400, "verdana", 0}, {12, 700, "", 0}, {14, 400, "", 0}, {15, 700, "", 0}, {15, 400, "", 0},
    {24, 400, "", 0},        {24, 700, "", 1}, {14, 400, "", 0}, {16, 700, "", 1}, {13, 700, "", 1},
};

struct FontState {
    std::array<FontDesc, kFontSlotCount> m_akSlots;
    std::array<RkFontPtr, kFontSlotCount> m_aspFonts;
    std::string m_kGameFace;
    bool m_bFontFileSwitch = true;
    // Set once a font fails to initialise. ReleaseSlotFonts leaves it set; only ResetFontSlots
    // clears it.
    bool m_bFallback = false;
};

FontState& SlotsState() {
    static FontState state;
    return state;
}

} // namespace

DataRow FindFontSet(std::string_view name) {
    const FontSetTab* table = FontSetTab::GetInstance();
    if (!table) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        const std::string_view key = row.Text(0, FontSetTab::kKeySize);
        // The row's key must be a prefix of the name, so a key "FS_Name" would match
        // "FS_NamePanel". The first match wins, which makes row order matter, and an empty key
        // would match every name.
        if (name.substr(0, key.size()) == key) {
            return row;
        }
    }
    return DataRow();
}

FontDesc MakeFontDesc(const DataRow& row) {
    FontDesc desc;
    desc.m_iHeight = row.U8(FontSetTab::kHeightOffset);
    desc.m_iWeight = row.U8(FontSetTab::kBoldOffset) != 0 ? 700 : 400;
    desc.m_iItalic = row.U8(FontSetTab::kItalicOffset);
    desc.m_kFaceName = CutFaceName(row.Text(FontSetTab::kFaceOffset, FontSetTab::kFaceSize));
    desc.m_iOutlineWidth = row.U8(FontSetTab::kOutlineOffset);
    for (int i = 0; i < 3; ++i) {
        desc.m_aiStyle[i] = row.U8(FontSetTab::kStyleOffset + static_cast<std::size_t>(i));
    }
    return desc;
}

bool InitFontSlots() {
    // Loaded before any slot is written, so a failure leaves the descriptions untouched.
    if (!FontSetTab::Load(std::string(GetSystemResourcePath()) + "FontSet.zrn")) {
        platform::ShowMessageBox("FontSet.zrn InitError!!", "Application Initialize Error!");
        return false;
    }
    std::array<FontDesc, kFontSlotCount>& slots = SlotsState().m_akSlots;
    for (int i = 0; i < 10; ++i) {
        FontDesc desc;
        desc.m_iHeight = kSlotDefaults[i].m_iHeight;
        desc.m_iWeight = kSlotDefaults[i].m_iWeight;
        desc.m_kFaceName = kSlotDefaults[i].m_pcFace;
        desc.m_iOutlineWidth = kSlotDefaults[i].m_iOutline;
        slots[static_cast<std::size_t>(i)] = desc;
    }
    // A table without these rows leaves the two slots at their defaults.
    const DataRow namePanel = FindFontSet("FS_NamePanel");
    slots[10] = namePanel ? MakeFontDesc(namePanel) : FontDesc();
    const DataRow gameMaster = FindFontSet("FS_GM");
    slots[11] = gameMaster ? MakeFontDesc(gameMaster) : FontDesc();
    return true;
}

FontDesc GetFontDesc(int slot) {
    FontState& state = SlotsState();
    if (slot < 0 || slot >= kFontSlotCount) {
        return FontDesc();
    }
    FontDesc& stored = state.m_akSlots[static_cast<std::size_t>(slot)];
    if (state.m_bFontFileSwitch && slot == 1) {
        stored.m_iHeight = 14;
        stored.m_iWeight = 400;
        stored.m_kFaceName = kFallbackFace;
    }
    // The game face and the fallback go into a copy, so the stored slot keeps its empty face and
    // follows a later SetGameFace. The fallback comes last because it overrides every other
    // choice.
    FontDesc desc = stored;
    if (desc.m_kFaceName.empty()) {
        desc.m_kFaceName = state.m_kGameFace;
    }
    if (state.m_bFallback) {
        desc.m_kFaceName = kFallbackFace;
    }
    return desc;
}

RkFontPtr CreateSlotFont(int slot) {
    if (slot < 0 || slot >= kFontSlotCount) {
        return nullptr;
    }
    return CreateFontFromDesc(GetFontDesc(slot));
}

RkFontPtr CreateFontFromDesc(const FontDesc& desc) {
    RkFontPtr font = new RkFont();
    font->Init(desc.m_kFaceName, desc.m_iHeight, desc.m_iWidth, desc.m_iWeight, desc.m_iItalic,
               desc.m_iCharSet, desc.m_iOutPrecision, desc.m_iQuality, desc.m_iPitchAndFamily,
               desc.m_iOutlineWidth, kFontPageSize, kFontPageLimit);
    font->SetNominalHeight(desc.m_iHeight);
    return font;
}

RkFont* GetFontByIndex(int slot) {
    if (slot < 0 || slot >= kFontSlotCount) {
        return nullptr;
    }
    FontState& state = SlotsState();
    RkFontPtr& font = state.m_aspFonts[static_cast<std::size_t>(slot)];
    if (!font) {
        font = CreateSlotFont(slot);
        // Retried only while the fallback is off; once it is on, a second try would ask for the
        // same face. The result is cached even when it is not ready, so a failing font is not made
        // again on each call.
        if (!font->IsReady() && !state.m_bFallback) {
            state.m_bFallback = true;
            font = CreateSlotFont(slot);
        }
    }
    return font.Get();
}

const std::string& GetGameFace() {
    return SlotsState().m_kGameFace;
}

bool IsFontFileSwitchOn() {
    return SlotsState().m_bFontFileSwitch;
}

void ReleaseSlotFonts() {
    for (RkFontPtr& font : SlotsState().m_aspFonts) {
        font = nullptr;
    }
}

void SetGameFace(std::string_view face) {
    SlotsState().m_kGameFace.assign(face);
}

void SetFontFileSwitch(bool on) {
    SlotsState().m_bFontFileSwitch = on;
}

std::string CutFaceName(std::string_view face) {
    std::size_t end = 0;
    while (end < face.size()) {
        const std::size_t next = end + platform::Cp949CharLength(face, end);
        // Stops before a character that would cross the limit, so a double-byte character is never
        // split: after 30 single bytes, a two-byte one would end at 32, and the cut stays at 30.
        if (next > kMaxFaceNameLength) {
            break;
        }
        end = next;
    }
    return std::string(face.substr(0, end));
}

void ResetFontSlots() {
    // Also drops the cached slot fonts, so none made from the old descriptions survives the reset.
    ShutdownFonts();
    FontState& state = SlotsState();
    state.m_akSlots.fill(FontDesc());
    state.m_kGameFace.clear();
    state.m_bFontFileSwitch = true;
    state.m_bFallback = false;
}
