/*
 * Turns picture files of the menu folder into textures and keeps them in three caches held by one
 * static object: numbered slots, icons keyed by name address, and emblems keyed by name text. A
 * request looks in its cache first, and on a miss builds a path, folds its parent steps and reads
 * the file through ReadPictureFile. Only a successful read is stored. The getters return plain
 * pointers whose reference is held by the cache, so a caller that needs a texture past the release
 * calls must hold its own reference.
 */
#include "ui/InterfaceTexture.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiTMap.h"

#include <array>
#include <map>
#include <string_view>
#include <vector>

namespace {

// The position in this list is the slot number, so entries must keep their order: index 4 is
// "Game\\MainInterface", index 19 the skin picture outside the menu folder. A list shorter than
// kInterfaceTextureCount would still compile and leave null pointers, which
// GetInterfaceTexturePath would append unchecked.
constexpr std::array<const char*, kInterfaceTextureCount> kInterfaceNames = {
    "Common\\Common",
    "Common\\FrameBox",
    "Common\\Loading",
    "Account\\Login",
    "Game\\MainInterface",
    "Common\\LogInterface",
    "Game\\SkillPwrIcon",
    "Game\\MainInterface_2",
    "Game\\StatTitleIcon16",
    "Game\\StatTitleIcon",
    "Game\\MainInterface_temp",
    "Game\\Chatting",
    "Game\\popup",
    "Game\\popupCursor",
    "Game\\ShortCut",
    "Game\\event01",
    "Account\\Account_SvList",
    "Account\\ServerList",
    "Game\\Maininterface_3",
    "..\\Skin\\skin",
    "Game\\MainInterface_4",
    "Game\\MainInterface_6",
    "Game\\guildflag_Blue",
    "Game\\guildflag_Red",
    "Game\\MainInterface_8",
    "Game\\GB_SlotMachine02",
    "Account\\SignUp",
    "charcreate\\LogInterface",
    "Game\\MainInterface_10",
    "Game\\MainInterface_11",
    "Game\\MainInterface_E01",
};

constexpr unsigned int kIconBuckets = 37;

struct Caches {
    std::array<NiSourceTexturePtr, kInterfaceTextureCount> m_aspInterface;
    NiTMap<const char*, NiPointer<NiSourceTexture>> m_kIcons{kIconBuckets};
    // The transparent comparison lets GetEmblemTexture search with a string_view, without building
    // a string for each lookup.
    std::map<std::string, NiSourceTexturePtr, std::less<>> m_kEmblems;
};

// The caches are constructed on the first call, so they do not depend on the initialisation order
// of other static objects.
Caches& GetCaches() {
    static Caches caches;
    return caches;
}

// Folds "folder\..\" steps so that the path resolver, which refuses parent steps, finds
// the file the data names ("ResMenu\..\Skin\skin.tga" is "Skin\skin.tga").
std::string FoldParentSteps(const std::string& kPath) {
    std::vector<std::string> kParts;
    std::string kPart;
    // The loop runs one step past the last character so that the final part, which has no
    // separator after it, is flushed too.
    for (std::size_t i = 0; i <= kPath.size(); ++i) {
        if (i == kPath.size() || kPath[i] == '\\' || kPath[i] == '/') {
            // A parent step with nothing left to cancel is kept: "..\a" stays "..\a", while
            // "a\..\b" becomes "b". Empty parts and "." vanish, and "/" comes out as a backslash.
            if (kPart == ".." && !kParts.empty() && kParts.back() != "..") {
                kParts.pop_back();
            } else if (!kPart.empty() && kPart != ".") {
                kParts.push_back(kPart);
            }
            kPart.clear();
        } else {
            kPart += kPath[i];
        }
    }
    std::string kOut;
    for (const std::string& kStep : kParts) {
        if (!kOut.empty()) {
            kOut += '\\';
        }
        kOut += kStep;
    }
    return kOut;
}

} // namespace

NiSourceTexturePtr ReadPictureFile(const std::string& kPath) {
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    // The path builders answer a null name or an index past the table with an empty path, which
    // ends here as a null texture.
    if (!pkConverter || kPath.empty()) {
        return nullptr;
    }
    NiPixelDataPtr spPixels = pkConverter->ReadImageFile(kPath.c_str(), nullptr);
    if (!spPixels) {
        return nullptr;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PIX_DEFAULT;
    kPrefs.m_eAlphaFmt = NiTexture::ALPHA_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MIP_NO;
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}


std::string GetInterfaceTexturePath(std::uint32_t uiIndex) {
    if (uiIndex >= kInterfaceTextureCount) {
        return {};
    }
    return FoldParentSteps(std::string(GetMenuResourcePath()) + kInterfaceNames[uiIndex] + ".tga");
}

NiSourceTexturePtr LoadInterfaceTexture(std::uint32_t uiIndex) {
    return ReadPictureFile(GetInterfaceTexturePath(uiIndex));
}

NiSourceTexture* GetInterfaceTexture(std::uint32_t uiIndex) {
    if (uiIndex >= kInterfaceTextureCount) {
        return nullptr;
    }
    // The slot is taken by reference, so the loaded texture lands in the cache itself.
    NiSourceTexturePtr& spSlot = GetCaches().m_aspInterface[uiIndex];
    if (!spSlot) {
        spSlot = LoadInterfaceTexture(uiIndex);
    }
    return spSlot;
}

std::string GetMenuIconPath(const char* pcName) {
    if (!pcName) {
        return {};
    }
    return FoldParentSteps(std::string(GetMenuResourcePath()) + "Icon\\" + pcName + ".dds");
}

NiSourceTexture* GetMenuIconTexture(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    Caches& kCaches = GetCaches();
    NiPointer<NiSourceTexture> spCached;
    // An entry holding a null texture counts as a miss and is read again.
    if (kCaches.m_kIcons.Lookup(pcName, spCached) && spCached) {
        return spCached;
    }
    NiSourceTexturePtr spTexture = ReadPictureFile(GetMenuIconPath(pcName));
    if (!spTexture) {
        return nullptr;
    }
    kCaches.m_kIcons.SetAt(pcName, spTexture);
    // The local smart pointer ends here; the reference stored in the map is what keeps the
    // returned texture alive.
    return spTexture;
}

std::string GetEmblemTexturePath(const char* pcName) {
    if (!pcName) {
        return {};
    }
    return FoldParentSteps(std::string(GetMenuResourcePath()) + "Icon\\Png\\" + pcName + ".png");
}

NiSourceTexture* GetEmblemTexture(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    auto& kEmblems = GetCaches().m_kEmblems;
    if (const auto it = kEmblems.find(std::string_view(pcName)); it != kEmblems.end()) {
        return it->second;
    }
    NiSourceTexturePtr spTexture = ReadPictureFile(GetEmblemTexturePath(pcName));
    if (!spTexture) {
        return nullptr;
    }
    // The map copies the name, so the caller's buffer may change or go away afterwards, unlike a
    // name given to the icon cache.
    kEmblems.emplace(pcName, spTexture);
    return spTexture;
}

void ReleaseEmblemTextures() {
    GetCaches().m_kEmblems.clear();
}

bool InitInterfaceTextures() {
    return true;
}

void ReleaseInterfaceTexture(std::uint32_t uiIndex) {
    if (uiIndex < kInterfaceTextureCount) {
        GetCaches().m_aspInterface[uiIndex] = nullptr;
    }
}

void ReleaseAllInterfaceTextures() {
    for (std::uint32_t i = 0; i < kInterfaceTextureCount; ++i) {
        ReleaseInterfaceTexture(i);
    }
}

// The caches stay usable after this, and a later request simply reads its file again.
void ReleaseInterfaceTextures() {
    ReleaseAllInterfaceTextures();
    GetCaches().m_kIcons.RemoveAll();
    ReleaseEmblemTextures();
}

void TouchInterfaceTextureTables() {
    static_cast<void>(GetCaches());
}
