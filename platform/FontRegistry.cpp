/*
 * Answers font requests by name and style, first from faces registered out of memory and then from
 * the installed fonts that fontconfig picks. Resolve drives the search: registered faces, then the
 * family behind a known file name, then MatchSystem, whose file and index LoadSystemFace turns
 * into a face and caches. Registrations, cached system faces and the Hangul answer share one
 * mutex. It is not recursive, so methods release it before they call another method that locks,
 * and before they wait for fontconfig or open a file. Names come in as code page 949 and are
 * compared in UTF-8.
 */
#include "platform/FontRegistry.h"

#include "platform/AsciiCase.h"
#include "platform/Cp949.h"
#include "platform/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>

namespace platform {
namespace {

// Face names arrive in code page 949; FreeType and fontconfig speak UTF-8. A name that is
// not valid code page 949 is passed on as it is.
std::string ToUtf8(std::string_view cp949) {
    std::string utf8;
    if (!Cp949ToUtf8(cp949, utf8)) {
        return std::string(cp949);
    }
    return utf8;
}

// The cast matters where char is signed: there the byte 0xB1 reads as -79 and would never compare
// as 0x80 or more.
bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// fontconfig reads its configuration and its caches once, which takes milliseconds; the
// start may have been begun early on a helper thread (PrepareSystemFonts).
std::shared_future<bool> BeginFontconfig(std::launch policy) {
    // The lock covers only the creation of the future, never the wait, so a caller is not held
    // here while another thread reads the configuration.
    static std::mutex lock;
    static std::shared_future<bool> started;
    std::lock_guard guard(lock);
    if (!started.valid()) {
        // The first caller's policy stands: with async a helper thread runs FcInit at once, with
        // deferred it runs inside the first get(). A later call with another policy only receives
        // the future that exists. The static copy keeps the shared state alive, so a caller that
        // drops its own copy does not block on the async task.
        started = std::async(policy, [] { return FcInit() == FcTrue; }).share();
    }
    return started;
}

bool StartFontconfig() {
    // Waits for a start already under way, or runs it here when nobody began one. Later calls
    // return the stored result, so a failed start is not tried again.
    return BeginFontconfig(std::launch::deferred).get();
}

// fontconfig's best scalable font for the pattern (which this destroys): its file and
// face index. False when nothing matches.
bool BestMatch(FcPattern* pattern, std::string& path, int& index) {
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and then the defaults for whatever is still unset.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is a pattern of its own, so the request can go before the result is looked at,
    // which frees it on both paths.
    FcPatternDestroy(pattern);
    if (!match) {
        return false;
    }
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        // The string belongs to the match pattern and has to be copied before that is destroyed
        // below. The index stays 0 when the pattern carries none.
        path = reinterpret_cast<const char*>(file);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    FcPatternDestroy(match);
    return found;
}

// How well a face's style fits the request: lower is better.
int StyleDistance(const FontFace& face, bool bold, bool italic) {
    // Weight counts more than slant: 0 is an exact fit, 1 a wrong slant, 2 a wrong weight, 3 both.
    // For a bold upright request a bold italic face scores 1 and a regular one 2, so the bold
    // italic is taken.
    return (face.IsBold() != bold ? 2 : 0) + (face.IsItalic() != italic ? 1 : 0);
}

// One row ties a file name to its family and style. The suffixes differ between families (verdanab
// but arialbd), so each style has a row of its own.
struct SystemFileName {
    const char* m_pcFile;
    const char* m_pcFamily;
    bool m_bBold;
    bool m_bItalic;
};

// Windows font files the game names by file name instead of family.
constexpr SystemFileName kSystemFileNames[] = {
    {"verdana", "Verdana", false, false}, {"verdanab", "Verdana", true, false},
    {"verdanai", "Verdana", false, true}, {"verdanaz", "Verdana", true, true},
    {"arial", "Arial", false, false},     {"arialbd", "Arial", true, false},
    {"ariali", "Arial", false, true},     {"arialbi", "Arial", true, true},
    {"tahoma", "Tahoma", false, false},   {"tahomabd", "Tahoma", true, false},
};

} // namespace

// The outputs are written only on a match; Resolve relies on this to keep the caller's name as the
// family when the table has no entry.
bool MapSystemFontFileName(std::string_view name, std::string& family, bool& bold, bool& italic) {
    for (const SystemFileName& entry : kSystemFileNames) {
        if (EqualsIgnoringAsciiCase(name, entry.m_pcFile)) {
            family = entry.m_pcFamily;
            bold = entry.m_bBold;
            italic = entry.m_bItalic;
            return true;
        }
    }
    return false;
}

// Created on the first call and destroyed at exit, when the registry lets go of its faces.
FontRegistry& FontRegistry::Instance() {
    static FontRegistry registry;
    return registry;
}

int FontRegistry::AddFontMemory(std::string_view source, std::vector<std::uint8_t> bytes) {
    // One buffer serves every face of the file; it is freed when the last holder lets go.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    std::vector<std::shared_ptr<const FontFace>> faces = FontFace::LoadAll(shared, source);
    // Parsing comes before the lock and before any erase, so bytes that are not a font leave an
    // earlier registration of the same source in place.
    if (faces.empty()) {
        Log(LogLevel::Warning, "not a font file: %.*s", static_cast<int>(source.size()),
            source.data());
        return 0;
    }
    const int count = static_cast<int>(faces.size());
    std::lock_guard lock(m_kMutex);
    auto found = std::find_if(m_kRegistrations.begin(), m_kRegistrations.end(),
                              [source](const Registration& r) { return r.m_kSource == source; });
    if (found != m_kRegistrations.end()) {
        // A replaced source goes to the end of the list rather than back to its old place. That
        // changes its position in EnumerateFamilies and lets earlier sources win ties in
        // FindRegistered.
        m_kRegistrations.erase(found);
    }
    m_kRegistrations.push_back({std::string(source), std::move(faces)});
    return count;
}

bool FontRegistry::RemoveFont(std::string_view source) {
    std::lock_guard lock(m_kMutex);
    auto found = std::find_if(m_kRegistrations.begin(), m_kRegistrations.end(),
                              [source](const Registration& r) { return r.m_kSource == source; });
    if (found == m_kRegistrations.end()) {
        return false;
    }
    // Only the registry's references go; a face that someone else still holds lives on.
    m_kRegistrations.erase(found);
    return true;
}

bool FontRegistry::IsRegistered(std::string_view source) const {
    std::lock_guard lock(m_kMutex);
    return std::any_of(m_kRegistrations.begin(), m_kRegistrations.end(),
                       [source](const Registration& r) { return r.m_kSource == source; });
}

std::vector<std::shared_ptr<const FontFace>>
FontRegistry::GetRegisteredFaces(std::string_view source) const {
    std::lock_guard lock(m_kMutex);
    const auto found =
        std::find_if(m_kRegistrations.begin(), m_kRegistrations.end(),
                     [source](const Registration& r) { return r.m_kSource == source; });
    // The result is a copy of the list, made under the lock, so it stays valid if the source is
    // removed or replaced afterwards.
    return found == m_kRegistrations.end() ? std::vector<std::shared_ptr<const FontFace>>()
                                           : found->m_kFaces;
}

void FontRegistry::Clear() {
    std::lock_guard lock(m_kMutex);
    // The cached system faces and the Hangul answer are kept, since they do not depend on
    // registrations.
    m_kRegistrations.clear();
}

void FontRegistry::PrepareSystemFonts() {
    BeginFontconfig(std::launch::async);
}

std::vector<std::string> FontRegistry::EnumerateFamilies() const {
    std::vector<std::string> families;
    // Shared by both sources of names: it skips empty names and those that code page 949 cannot
    // hold, and keeps the first occurrence, so a registered family comes ahead of the same name
    // from the system.
    auto add = [&families](const std::string& utf8) {
        std::string cp949;
        if (utf8.empty() || !Utf8ToCp949(utf8, cp949)) {
            return;
        }
        if (std::find(families.begin(), families.end(), cp949) == families.end()) {
            families.push_back(std::move(cp949));
        }
    };
    {
        std::lock_guard lock(m_kMutex);
        for (const Registration& registration : m_kRegistrations) {
            for (const auto& face : registration.m_kFaces) {
                add(face->GetFamily());
            }
        }
    }
    // The mutex is already released here, as this may wait for the configuration to be read.
    // Without fontconfig the registered families alone are returned.
    if (!StartFontconfig()) {
        return families;
    }
    // An empty pattern matches every font, and the object set limits what is returned to the
    // family.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // Value 0 is the first family name a font lists; further names, such as translations,
            // are not added. The string belongs to the set, so it is copied before the set is
            // destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
                add(reinterpret_cast<const char*>(family));
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return families;
}

std::shared_ptr<const FontFace> FontRegistry::FindRegistered(std::string_view family, bool bold,
                                                             bool italic) const {
    const std::string utf8 = ToUtf8(family);
    std::lock_guard lock(m_kMutex);
    std::shared_ptr<const FontFace> best;
    // Any start above 3, the largest StyleDistance, makes the first face of the family count,
    // however poor its style.
    int bestDistance = 100;
    for (const Registration& registration : m_kRegistrations) {
        for (const auto& face : registration.m_kFaces) {
            if (!EqualsIgnoringAsciiCase(face->GetFamily(), utf8)) {
                continue;
            }
            const int distance = StyleDistance(*face, bold, italic);
            // The strict comparison leaves a tie with the face registered earlier.
            if (distance < bestDistance) {
                best = face;
                bestDistance = distance;
            }
        }
    }
    return best;
}

std::shared_ptr<const FontFace> FontRegistry::Resolve(std::string_view faceName, bool bold,
                                                      bool italic) {
    if (auto face = FindRegistered(faceName, bold, italic)) {
        return face;
    }
    std::string family(faceName);
    bool fileBold = false;
    bool fileItalic = false;
    if (MapSystemFontFileName(faceName, family, fileBold, fileItalic)) {
        // The style in the file name adds to the requested one and never removes it: "verdanab"
        // asked for in italic becomes Verdana, bold and italic.
        bold = bold || fileBold;
        italic = italic || fileItalic;
        if (auto face = FindRegistered(family, bold, italic)) {
            return face;
        }
    }
    return MatchSystem(family, bold, italic);
}

std::shared_ptr<const FontFace> FontRegistry::LoadSystemFace(const std::string& path, int index) {
    // The index is part of the key because the faces of one collection share a path.
    const std::string key = path + '#' + std::to_string(index);
    {
        std::lock_guard lock(m_kMutex);
        auto found = m_kSystemFaces.find(key);
        if (found != m_kSystemFaces.end()) {
            return found->second;
        }
    }
    // Read by FreeType from the file: of a collection of tens of megabytes, a font uses the
    // tables and the few glyphs it draws.
    std::shared_ptr<const FontFace> face = FontFace::LoadFile(path, index);
    // The file was opened without the lock, so another thread may have stored the same face
    // meanwhile; emplace then keeps the stored one and this caller uses its own. A failed load is
    // not remembered and is tried again next time.
    if (face) {
        std::lock_guard lock(m_kMutex);
        m_kSystemFaces.emplace(key, face);
    }
    return face;
}

std::shared_ptr<const FontFace> FontRegistry::MatchSystem(std::string_view family, bool bold,
                                                          bool italic) {
    if (!StartFontconfig()) {
        return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    const std::string utf8 = ToUtf8(family);
    // With an empty name no family is added, and style and defaults alone decide the match.
    if (!utf8.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
    }
    // Tested on the code page 949 bytes, where a Hangul character starts with a byte above 0x80.
    if (HasNonAscii(family)) {
        // A Korean face name: whatever stands in for it must write Korean.
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    std::string path;
    int index = 0;
    // BestMatch destroys the pattern whatever the outcome, so nothing is left to free here.
    if (!BestMatch(pattern, path, index)) {
        return nullptr;
    }
    return LoadSystemFace(path, index);
}

std::shared_ptr<const FontFace> FontRegistry::HangulFace() {
    {
        std::lock_guard lock(m_kMutex);
        // A separate flag is needed because null is a valid remembered answer: without it, a
        // system with no Korean font would be searched on every call.
        if (m_bHangulLooked) {
            return m_spHangulFace;
        }
    }
    // Runs unlocked because LoadSystemFace takes the same mutex, and locking it twice on one
    // thread would deadlock.
    std::shared_ptr<const FontFace> face = LookUpHangulFace();
    std::lock_guard lock(m_kMutex);
    m_bHangulLooked = true;
    m_spHangulFace = face;
    return face;
}

std::shared_ptr<const FontFace> FontRegistry::LookUpHangulFace() {
    if (!StartFontconfig()) {
        return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    // Only the language is asked for, so family, weight and slant are left to fontconfig's
    // configuration and defaults.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    std::string path;
    int index = 0;
    if (!BestMatch(pattern, path, index)) {
        return nullptr;
    }
    std::shared_ptr<const FontFace> face = LoadSystemFace(path, index);
    // fontconfig answers with its best font even when nothing installed writes Korean.
    if (face && !face->HasChar(U'\uD55C')) {
        return nullptr;
    }
    return face;
}

} // namespace platform
