/*
 * Builds the fonts of the numbered slots from built-in defaults, rows of a font table and a game
 * face, which comes from a skin font file or a one-line text file. InitFonts fills the slot
 * descriptions and registers font files with the font registry; GetFontByIndex then makes a slot's
 * font on first use and keeps it. Both work on one shared state, so a switch or fallback set in
 * one step changes what later calls build. Call InitFonts first: until then the slots hold plain
 * default descriptions.
 */
#include "app/FontSlots.h"

#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "app/ResourcePaths.h"
#include "platform/AtomicFile.h"
#include "platform/Cp949.h"
#include "platform/FontRegistry.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A face name holds at most this many bytes, as the system's font descriptions do.
constexpr std::size_t kMaxFaceLength = 31;
// "font.ini" is one short line; anything larger is not read.
constexpr std::size_t kMaxFontIniSize = 4096;
// The face every slot falls back to, and slot 1 uses with the font-file switch on.
constexpr const char* kFallbackFace = "verdanab";

struct SlotDefault {
    int m_iHeight;
    int m_iWeight;
    const char* m_pcFace; // empty: the game face
    int m_iOutline;
};

constexpr SlotDefault kSlotDefaults[10] = {
    {14, 400, "verdana", 0}, {12, 700, "", 0}, {14, 400, "", 0}, {15, 700, "", 0}, {15, 400, "", 0},
    {24, 400, "", 0},        {24, 700, "", 1}, {14, 400, "", 0}, {16, 700, "", 1}, {13, 700, "", 1},
};

// The slot descriptions, the fonts made from them and the switches that steer both. A stored
// description with an empty face takes the game face only when it is read, so m_kGameFace can
// change without touching the slots.
struct FontState {
    std::array<FontDesc, kFontSlotCount> m_akSlots;
    std::array<RkFontPtr, kFontSlotCount> m_aspFonts;
    std::string m_kGameFace;
    bool m_bFontFileSwitch = true;
    bool m_bFallback = false;
    bool m_bReady = false;
    std::string m_kSkinSource; // the data path of the "Skin\" font file, when there is one
    std::vector<std::string> m_kRegistered; // sources registered by InitFonts
};

FontState& State() {
    static FontState state;
    return state;
}

// A file name as the game writes names: code page 949 when it converts, else as it is.
std::string FileNameToGameText(const std::string& utf8) {
    std::string cp949;
    return platform::Utf8ToCp949(utf8, cp949) ? cp949 : utf8;
}

bool HasTtfExtension(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == ".ttf";
}

// The regular files of a data folder, sorted by name.
std::vector<std::string> ListFolder(std::string_view folder) {
    std::vector<std::string> names;
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(folder);
    if (!resolved) {
        return names;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(resolved.path, error)) {
        if (entry.is_regular_file(error)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // The directory's own order is unspecified; sorting makes FindSkinFont pick the same file from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Registers a font file of the data folder under its data path; false when it cannot be
// read or is no font.
bool RegisterFontFile(const std::string& dataPath) {
    Encrypt::FileStream file;
    if (!file.ReadFile(dataPath)) {
        return false;
    }
    if (platform::FontRegistry::Instance().AddFontMemory(dataPath, file.TakeBytes()) == 0) {
        return false;
    }
    std::vector<std::string>& registered = State().m_kRegistered;
    // A file may be registered twice, as "verdana.ttf" is by InitFonts when the folder lists it,
    // but its source is kept once.
    if (std::find(registered.begin(), registered.end(), dataPath) == registered.end()) {
        registered.push_back(dataPath);
    }
    return true;
}

void UnregisterFont(const std::string& source) {
    platform::FontRegistry::Instance().RemoveFont(source);
    std::vector<std::string>& registered = State().m_kRegistered;
    registered.erase(std::remove(registered.begin(), registered.end(), source), registered.end());
}

// Deciphers an enciphered font of "ResSystem\" in memory and registers it under the name
// the deciphered file would have had.
void RegisterEncipheredFont(const char* fileName, const char* registeredName) {
    const Encrypt::EncryptMethodXor cipher(AppSettings::FontFileKey());
    Encrypt::Stream font;
    const std::string system(GetSystemResourcePath());
    if (!Encrypt::DecodeFromFile(font, system + fileName, cipher)) {
        return; // missing or damaged: the fonts fall back to what the system offers
    }
    const std::string source = system + registeredName;
    if (platform::FontRegistry::Instance().AddFontMemory(source, font.TakeBytes()) > 0) {
        State().m_kRegistered.push_back(source);
    }
}

// Cuts a face to the longest prefix of whole characters that fits.
std::string CutFace(std::string_view face) {
    std::size_t end = 0;
    while (end < face.size()) {
        // A two-byte character starting at byte 30 would end at 32, past 31, so the cut falls
        // before it, at 30.
        const std::size_t next = end + platform::Cp949CharLength(face, end);
        if (next > kMaxFaceLength) {
            break;
        }
        end = next;
    }
    return std::string(face.substr(0, end));
}

} // namespace

// A row matches when its key is a prefix of the name: the key "FS_GM" also answers for "FS_GM2".
// The first such row in table order wins; no table or no match gives an empty row.
DataRow FindFontSet(std::string_view name) {
    const FontSetTab* table = FontSetTab::GetInstance();
    if (!table) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        const std::string_view key = row.Text(0, FontSetTab::kKeySize);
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
    desc.m_kFaceName = CutFace(row.Text(FontSetTab::kFaceOffset, FontSetTab::kFaceSize));
    desc.m_iOutlineWidth = row.U8(FontSetTab::kOutlineOffset);
    for (int i = 0; i < 3; ++i) {
        desc.m_aiStyle[i] = row.U8(FontSetTab::kStyleOffset + static_cast<std::size_t>(i));
    }
    return desc;
}

// Slots 0 to 9 come from the built-in defaults, 10 and 11 from the font table. When the table
// cannot be loaded, the function stops before touching a slot.
bool InitFontSlots() {
    if (!FontSetTab::Load(std::string(GetSystemResourcePath()) + "FontSet.zrn")) {
        platform::ShowMessageBox("FontSet.zrn InitError!!", "Application Initialize Error!");
        return false;
    }
    std::array<FontDesc, kFontSlotCount>& slots = State().m_akSlots;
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

// Only the first .ttf by name counts: once one is found, every path returns. Its file name without
// the extension becomes the game face, and the font is accepted when a registered family begins
// with that face, so "Abc.ttf" accepts "Abc Bold". On failure m_kSkinSource stays set, which lets
// InitFonts unregister the file.
bool FindSkinFont() {
    FontState& state = State();
    const std::string skin(GetSkinResourcePath());
    for (const std::string& name : ListFolder(skin)) {
        if (!HasTtfExtension(name)) {
            continue;
        }
        state.m_kGameFace = CutFace(FileNameToGameText(name.substr(0, name.size() - 4)));
        state.m_kSkinSource = skin + name;
        // Removed and added again, so that the file on the disk now is the one in use.
        UnregisterFont(state.m_kSkinSource);
        if (state.m_kGameFace.empty() || !RegisterFontFile(state.m_kSkinSource)) {
            return false;
        }
        for (const std::string& family : platform::FontRegistry::Instance().EnumerateFamilies()) {
            if (family.compare(0, state.m_kGameFace.size(), state.m_kGameFace) == 0) {
                // With the switch off, GetFontDesc leaves slot 1 alone and InitFonts skips the
                // enciphered fonts.
                state.m_bFontFileSwitch = false;
                return true;
            }
        }
        return false;
    }
    return false;
}

// Reads a face and an optional number from the first line: "My#Font 0" gives "My Font" and 0. A
// blank line returns false with both outputs untouched; a missing number leaves `number` at the
// caller's value.
bool ParseFontIni(std::string_view text, std::string& face, int& number) {
    const std::string_view line = text.substr(0, text.find('\n'));
    const char* blanks = " \t\r\v\f";
    const std::size_t start = line.find_first_not_of(blanks);
    if (start == std::string_view::npos) {
        return false;
    }
    const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
    std::string parsed(line.substr(start, end - start));
    // '#' stands for a blank; bytes of double-byte characters are left alone.
    for (std::size_t i = 0; i < parsed.size();) {
        const std::size_t length = platform::Cp949CharLength(parsed, i);
        if (length == 1 && parsed[i] == '#') {
            parsed[i] = ' ';
        }
        i += length;
    }
    face = CutFace(parsed);
    const std::string rest(line.substr(end));
    char* after = nullptr;
    const long value = std::strtol(rest.c_str(), &after, 10);
    if (after != rest.c_str()) {
        // A long may be wider than an int, so the value is clamped before the cast.
        number = static_cast<int>(std::clamp<long>(value, -2147483647L - 1, 2147483647L));
    }
    return true;
}

bool ReadFontIni() {
    const platform::ResolvedPath path = platform::PathResolver::Instance().Resolve(
        std::string(GetSystemResourcePath()) + "font.ini");
    std::vector<std::uint8_t> bytes;
    if (!path || platform::ReadWholeFile(path.path, bytes, kMaxFontIniSize) !=
                     platform::FileReadResult::Read) {
        return false;
    }
    std::string face;
    // The current switch is the default, so a file with a face but no number leaves it as it was.
    int number = State().m_bFontFileSwitch ? 1 : 0;
    if (!ParseFontIni(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      face, number)) {
        return false;
    }
    State().m_kGameFace = face;
    State().m_bFontFileSwitch = number != 0;
    return true;
}

// The order matters: the slots are filled, then the game face is settled, from a skin font or else
// "font.ini", and only then are the system folder's fonts registered. With neither source of a
// face it returns false before marking the fonts ready.
bool InitFonts() {
    FontState& state = State();
    InitFontSlots();
    if (!FindSkinFont()) {
        // FindSkinFont may have registered a file whose family did not match; it is dropped before
        // the face is read elsewhere.
        if (!state.m_kSkinSource.empty()) {
            UnregisterFont(state.m_kSkinSource);
        }
        if (!ReadFontIni()) {
            return false;
        }
    }
    const std::string system(GetSystemResourcePath());
    RegisterFontFile(system + "verdana.ttf");
    for (const std::string& name : ListFolder(system)) {
        if (HasTtfExtension(name)) {
            RegisterFontFile(system + name);
        }
    }
    state.m_bReady = true;
    if (state.m_bFontFileSwitch) {
        RegisterEncipheredFont("npctext.dat", "npcdlg.dat");
        RegisterEncipheredFont("npctextbox.dat", "npcdlgbox.dat");
    }
    return true;
}

// Releases the kept fonts before removing their sources. The slot descriptions, the game face and
// the fallback flag stay; ResetFontSlots clears those as well.
void ShutdownFonts() {
    FontState& state = State();
    for (RkFontPtr& font : state.m_aspFonts) {
        font = nullptr;
    }
    state.m_bReady = false;
    // UnregisterFont would erase from the list this loop walks, so the registry is called directly
    // and the list is cleared afterwards.
    for (const std::string& source : state.m_kRegistered) {
        platform::FontRegistry::Instance().RemoveFont(source);
    }
    state.m_kRegistered.clear();
}

bool AreFontsReady() {
    return State().m_bReady;
}

// The face is chosen in this order: the slot's own, the game face if that is empty, and the
// fallback face over both once m_bFallback is set. A slot out of range gives a default
// description.
FontDesc GetFontDesc(int slot) {
    FontState& state = State();
    if (slot < 0 || slot >= kFontSlotCount) {
        return FontDesc();
    }
    FontDesc& stored = state.m_akSlots[static_cast<std::size_t>(slot)];
    // This edits the stored slot, not the copy: height 12 at weight 700 becomes 14 at 400 and
    // stays so until InitFontSlots or ResetFontSlots rewrites it.
    if (state.m_bFontFileSwitch && slot == 1) {
        stored.m_iHeight = 14;
        stored.m_iWeight = 400;
        stored.m_kFaceName = kFallbackFace;
    }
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
    const FontDesc desc = GetFontDesc(slot);
    RkFontPtr font = new RkFont();
    font->Init(desc.m_kFaceName, desc.m_iHeight, desc.m_iWidth, desc.m_iWeight, desc.m_iItalic,
               desc.m_iCharSet, desc.m_iOutPrecision, desc.m_iQuality, desc.m_iPitchAndFamily,
               desc.m_iOutlineWidth, kFontPageSize, kFontPageLimit);
    font->SetNominalHeight(desc.m_iHeight);
    return font;
}

// The font is made on first use and kept in m_aspFonts, so later calls return the same one until
// ShutdownFonts. A font that is not ready sets the fallback for all slots and is made once more;
// that second result is kept, ready or not. Slots made earlier keep their fonts.
RkFont* GetFontByIndex(int slot) {
    if (slot < 0 || slot >= kFontSlotCount) {
        return nullptr;
    }
    FontState& state = State();
    RkFontPtr& font = state.m_aspFonts[static_cast<std::size_t>(slot)];
    if (!font) {
        font = CreateSlotFont(slot);
        if (!font->IsReady() && !state.m_bFallback) {
            state.m_bFallback = true;
            font = CreateSlotFont(slot);
        }
    }
    return font.Get();
}

const std::string& GetGameFace() {
    return State().m_kGameFace;
}

bool IsFontFileSwitchOn() {
    return State().m_bFontFileSwitch;
}

// Afterwards the slots hold plain descriptions, not the built-in defaults, until InitFontSlots
// runs again.
void ResetFontSlots() {
    ShutdownFonts();
    FontState& state = State();
    state.m_akSlots.fill(FontDesc());
    state.m_kGameFace.clear();
    state.m_kSkinSource.clear();
    state.m_bFontFileSwitch = true;
    state.m_bFallback = false;
}
