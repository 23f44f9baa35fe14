#include "ui/FontFiles.h"

#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "app/ResourcePaths.h"
#include "platform/AtomicFile.h"
#include "platform/Cp949.h"
#include "platform/FontRegistry.h"
#include "platform/PathResolver.h"
#include "ui/FontSlots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// "font.ini" is one short line; anything larger is not read.
constexpr std::size_t kMaxFontIniSize = 4096;

struct FontFileState {
    bool m_bReady = false;
    std::string m_kSkinSource; // the data path of the "Skin\" font file, when there is one
    std::vector<std::string> m_kRegistered; // sources registered by InitFonts
};

FontFileState& FilesState() {
    static FontFileState state;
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
    std::vector<std::string>& registered = FilesState().m_kRegistered;
    if (std::find(registered.begin(), registered.end(), dataPath) == registered.end()) {
        registered.push_back(dataPath);
    }
    return true;
}

void UnregisterFont(const std::string& source) {
    platform::FontRegistry::Instance().RemoveFont(source);
    std::vector<std::string>& registered = FilesState().m_kRegistered;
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
        FilesState().m_kRegistered.push_back(source);
    }
}

} // namespace

bool FindSkinFont() {
    FontFileState& state = FilesState();
    const std::string skin(GetSkinResourcePath());
    for (const std::string& name : ListFolder(skin)) {
        if (!HasTtfExtension(name)) {
            continue;
        }
        const std::string face = CutFaceName(FileNameToGameText(name.substr(0, name.size() - 4)));
        SetGameFace(face);
        state.m_kSkinSource = skin + name;
        // Removed and added again, so that the file on the disk now is the one in use.
        UnregisterFont(state.m_kSkinSource);
        if (face.empty() || !RegisterFontFile(state.m_kSkinSource)) {
            return false;
        }
        for (const std::string& family : platform::FontRegistry::Instance().EnumerateFamilies()) {
            if (family.compare(0, face.size(), face) == 0) {
                SetFontFileSwitch(false);
                return true;
            }
        }
        return false;
    }
    return false;
}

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
    face = CutFaceName(parsed);
    const std::string rest(line.substr(end));
    char* after = nullptr;
    const long value = std::strtol(rest.c_str(), &after, 10);
    if (after != rest.c_str()) {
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
    int number = IsFontFileSwitchOn() ? 1 : 0;
    if (!ParseFontIni(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      face, number)) {
        return false;
    }
    SetGameFace(face);
    SetFontFileSwitch(number != 0);
    return true;
}

bool InitFonts() {
    // The login screen's fonts ask the system's fonts for faces the game does not bring.
    platform::FontRegistry::PrepareSystemFonts();
    FontFileState& state = FilesState();
    InitFontSlots();
    if (!FindSkinFont()) {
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
    if (IsFontFileSwitchOn()) {
        RegisterEncipheredFont("npctext.dat", "npcdlg.dat");
        RegisterEncipheredFont("npctextbox.dat", "npcdlgbox.dat");
    }
    return true;
}

void ShutdownFonts() {
    FontFileState& state = FilesState();
    ReleaseSlotFonts();
    state.m_bReady = false;
    for (const std::string& source : state.m_kRegistered) {
        platform::FontRegistry::Instance().RemoveFont(source);
    }
    state.m_kRegistered.clear();
    state.m_kSkinSource.clear();
}

bool AreFontsReady() {
    return FilesState().m_bReady;
}
