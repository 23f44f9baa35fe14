// The appearance parts of the model cache: faces, eyes, hair, item models and textures,
// body-set textures, sub items, upgrade effects, quest markers and mini-house models.
#include "actors/ActorModelCache.h"

#include "actors/ActorModelCacheFolders.h"
#include "actors/ResetTexture.h"
#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTable.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSourceTexture.h"

#include <cstdio>

namespace {

// Byte offsets into an item view row. Each text is read as a field of 32 bytes (kAppearanceText),
// so the texture name starts right where the model name ends: 170 + 32 = 202.
constexpr std::size_t kItemViewName = 2;
constexpr std::size_t kItemViewModel = 170;
constexpr std::size_t kItemViewTexture = 202;
constexpr std::size_t kAppearanceText = 32;
// HairInfo.zrn: the six parts' model flags and names (textures follow 32 bytes behind).
constexpr std::size_t kHairModelFlag[6] = {90, 155, 220, 293, 358, 423};
// Each name starts one byte after its flag, and its texture name 32 bytes after that. For index 2
// the flag is at 220, the model name at 221 and the texture name at 253. The spacing between parts
// is not even, so the offsets are listed rather than computed.
constexpr std::size_t kHairModelName[6] = {91, 156, 221, 294, 359, 424};
constexpr std::size_t kHairTextureBehind = 32;
// Availability words by class line, in the order the preload visits the lines.
struct HairAvailability {
    std::uint8_t m_ucLine;
    // Offset of a 32-bit word in the hair row: 1 makes the row available to males of the line, 2
    // to females, and other values skip the line.
    std::size_t m_uiOffset;
};
constexpr HairAvailability kHairAvailability[6] = {{1, 66},  {6, 74},  {16, 70},
                                                   {11, 78}, {21, 82}, {26, 86}};

// Gives out a copy so that the master in the cache stays untouched by what the caller does to its
// node. The copy type is a process-wide default that other code may have changed, so it is set
// before each clone; COPY_EXACT keeps the node names as they are in the master.
NiPointer<NiNode> AppearanceClone(NiNode* master) {
    if (!master) {
        return nullptr;
    }
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    return static_cast<NiNode*>(master->Clone());
}

// The format must take a string first and an unsigned number second. A result longer than 511
// characters is cut off, not written past the buffer.
std::string AppearanceFormat(const char* format, const std::string& a, unsigned number) {
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, a.c_str(), number);
    return buffer;
}

// A texture made from the image the engine's converter reads; null when it cannot be read.
NiSourceTexture* AppearanceImageTexture(const std::string& path) {
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    // A missing converter and an unreadable image end the same way, as null pixels, so callers
    // have one failure to handle.
    NiPixelDataPtr pixels = converter ? converter->ReadImageFile(path.c_str(), nullptr) : nullptr;
    if (!pixels) {
        return nullptr;
    }
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 6;
    prefs.m_eAlphaFmt = 3;
    prefs.m_eMipMapped = 0;
    return NiSourceTexture::CreateFromPixelData(pixels, prefs);
}

// Gender 255 and names starting with an underscore stay in the item folder itself; other names go
// below it by gender. With ".nif", "_Ring" for gender 1 gives "_Ring.nif", while "Ring" gives
// "Male\Ring.nif" for gender 1 and "Female\Ring.nif" for gender 0. The size test keeps name[0]
// from being read on an empty name.
std::string AppearanceItemPath(std::string_view name, std::uint8_t gender, const char* extension) {
    std::string path = actor_folders::kItem;
    if (gender != 255 && !(name.size() > 0 && name[0] == '_')) {
        path += gender != 0 ? "Male\\" : "Female\\";
    }
    return path + std::string(name) + extension;
}

} // namespace

// Returns the freshly loaded model itself and stores only failures, so the caller must put it in
// its own map or the next request reads the file again. Models and textures share one set of
// missing paths; the extension in the path keeps them apart.
NiPointer<NiNode> ActorModelCache::LoadAppearanceModel(const std::string& path) {
    if (m_kMissingFiles.count(path)) {
        return nullptr;
    }
    NiPointer<NiNode> model = LoadNifObject(path.c_str());
    if (!model) {
        m_kMissingFiles.insert(path);
    }
    return model;
}

// The texture counterpart of LoadAppearanceModel: success is left to the caller to store, and
// failure is recorded here under the full path.
NiPointer<NiSourceTexture> ActorModelCache::ReadAppearanceTexture(const std::string& path) {
    if (m_kMissingFiles.count(path)) {
        return nullptr;
    }
    NiPointer<NiSourceTexture> texture = AppearanceImageTexture(path);
    if (!texture) {
        m_kMissingFiles.insert(path);
    }
    return texture;
}

// The key alone decides a hit; the path matters only on the first load. Two requests that should
// give different models must therefore differ in their key. A failed load returns null and adds no
// entry.
template <class Map, class Key>
NiPointer<NiNode> ActorModelCache::CloneOrLoadModel(Map& map, const Key& key, const std::string& path,
                                                    const char* name) {
    if (auto found = map.find(key); found != map.end()) {
        return AppearanceClone(found->second);
    }
    NiPointer<NiNode> model = LoadAppearanceModel(path);
    if (!model) {
        return nullptr;
    }
    // The name is set on the master before it is stored, so later clones carry it too. A null name
    // keeps the one from the file.
    if (name) {
        model->SetName(name);
    }
    map[key] = model;
    return AppearanceClone(model);
}

int ActorModelCache::BuildSharedPartPath(std::string& relative, bool nif, std::string_view name,
                                         std::uint8_t gender, std::uint8_t classId) {
    const char* sex = gender == 1 ? "M\\" : "F\\";
    int code = 0;
    if (name.substr(0, 2) == "_C") {
        relative = "Common\\";
        code = 1;
    } else if (name.substr(0, 2) == "_S") {
        relative = std::string("Common\\") + sex;
        code = 2;
    } else if (name.substr(0, 2) == "_G") {
        const std::uint8_t line = GetClassLine(classId);
        relative = std::string("Common\\") + sex +
                   (line == 1 || line == 6 || line == 21 ? "FC\\" : "AM\\");
        code = 3;
    } else {
        relative = GetClassFolderName(classId) + (gender == 1 ? "-m\\" : "-f\\");
    }
    relative += std::string(name) + (nif ? ".nif" : ".dds");
    return code;
}

// Makes every class and gender that shares a file arrive at the same cache key, so the file is
// held once. `relative` must come from the same BuildSharedPartPath call as the code, since code 3
// reads the weapon group back out of the path. Codes 2 and 3 keep the gender because their folders
// differ by it.
void ActorModelCache::FoldSharedKey(int shareCode, const std::string& relative,
                                    std::uint8_t& classId, std::uint8_t& gender) {
    switch (shareCode) {
    case 1:
        classId = 0;
        gender = 0;
        break;
    case 2:
        classId = 0;
        break;
    case 3:
        classId = relative.find("\\FC\\") != std::string::npos ? 1 : 11;
        break;
    default:
        break;
    }
}

// Returns a borrowed pointer to the shared texture. The map holds the reference that keeps it
// alive, so a caller that keeps the texture past a release needs a NiPointer of its own.
NiSourceTexture* ActorModelCache::LoadTextureInto(IdMap<NiSourceTexture>& map, std::uint32_t key,
                                                  const std::string& path, const char* name) {
    if (auto found = map.find(key); found != map.end()) {
        return found->second;
    }
    NiPointer<NiSourceTexture> texture = ReadAppearanceTexture(path);
    if (!texture) {
        return nullptr;
    }
    texture->SetName(name);
    map[key] = texture;
    return texture;
}

// Keyed by the relative path, so parts that share a file share the texture without any key
// folding. The map is a parameter because hair parts and sub items keep separate stores.
NiSourceTexture* ActorModelCache::LoadPartTexture(TextMap<NiSourceTexture>& map,
                                                  const std::string& relative) {
    if (auto found = map.find(relative); found != map.end()) {
        return found->second;
    }
    NiPointer<NiSourceTexture> texture =
        ReadAppearanceTexture(std::string(actor_folders::kChar) + relative);
    if (!texture) {
        return nullptr;
    }
    map[relative] = texture;
    return texture;
}

NiPointer<NiNode> ActorModelCache::GetFaceModel(std::uint8_t classId, std::uint8_t gender,
                                                std::uint8_t number) {
    const std::string folder = std::string(actor_folders::kChar) + GetClassFolderName(classId) +
                               (gender == 1 ? "-m\\" : "-f\\");
    // The number is padded to three digits: 3 gives "Face003.nif".
    return CloneOrLoadModel(m_kFaceModels, MakeKey(classId, gender, number),
                            AppearanceFormat("%sFace%03u.nif", folder, number), "Face");
}

NiSourceTexture* ActorModelCache::GetFaceTexture(std::uint8_t classId, std::uint8_t gender,
                                                 std::uint8_t number) {
    const std::string stem = GetClassFolderName(classId) + (gender == 1 ? "-m" : "-f");
    // The class and gender stem appears twice, as the folder and as the start of the file name:
    // "<class>-m\<class>-m-face007.dds" for male face 7.
    const std::string path = AppearanceFormat("%s-face%03u.dds",
                                              std::string(actor_folders::kChar) + stem + "\\" + stem,
                                              number);
    return LoadTextureInto(m_kFaceTextures, MakeKey(classId, gender, number), path, "FaceTexture");
}

NiSourceTexture* ActorModelCache::GetEyeTexture(std::uint8_t classId, std::uint8_t gender,
                                                std::uint8_t number) {
    const std::string folder = std::string(actor_folders::kChar) + GetClassFolderName(classId) +
                               (gender == 1 ? "-m\\" : "-f\\");
    NiSourceTexture* texture =
        LoadTextureInto(m_kEyeTextures, MakeKey(classId, gender, number),
                        AppearanceFormat("%sEyeShape%03u.dds", folder, number), "EyeTexture");
    // The fallback is not stored under the requested number: each later request misses the map, is
    // stopped by the missing-file set and comes here again. Testing for 0 ends the recursion when
    // texture 0 is missing too.
    if (!texture && number != 0) {
        return GetEyeTexture(classId, gender, 0);
    }
    return texture;
}

// Only the key identifies the entry. Once a key is loaded, a different name under it still returns
// the first texture.
NiSourceTexture* ActorModelCache::GetHairDetailTexture(std::uint8_t key, std::string_view name) {
    return LoadTextureInto(m_kHairDetailTextures, key,
                           std::string(actor_folders::kChar) + "HDetail\\" + std::string(name) + ".tga",
                           "HairDetailTexture");
}

NiPointer<NiNode> ActorModelCache::GetHairModel(std::uint8_t classId, std::uint8_t gender,
                                                std::uint8_t hairId, std::uint8_t part,
                                                std::string_view modelName,
                                                std::string_view textureName) {
    std::string relative;
    const int code = BuildSharedPartPath(relative, true, modelName, gender, classId);
    // Overwrites classId and gender with the folded values, which both the key and the texture
    // path below then use. A "_C" model becomes class 0, gender 0, so hair 5, part 2 has the key 5
    // << 8 | 2 = 1282 for everyone.
    FoldSharedKey(code, relative, classId, gender);
    const std::uint32_t key = static_cast<std::uint32_t>(GetClassLine(classId)) << 24 |
                              static_cast<std::uint32_t>(gender) << 16 |
                              static_cast<std::uint32_t>(hairId) << 8 | part;
    NiPointer<NiNode> clone =
        CloneOrLoadModel(m_kHairModels, key, std::string(actor_folders::kChar) + relative, "Hair");
    if (!clone) {
        return nullptr;
    }
    std::string textureRelative;
    BuildSharedPartPath(textureRelative, false, textureName, gender, GetClassLine(classId));
    // The texture goes on the clone, not the master, because the key does not contain the texture
    // name: one model can be requested with different textures. If the texture does not load, the
    // clone is returned as it is.
    if (NiSourceTexture* texture = LoadPartTexture(m_kPartTextures, textureRelative)) {
        ResetTexture::ApplyBelowFirstChild(clone, texture);
    }
    return clone;
}

// Loads into the same map as GetHairModel, which is what lets GetHairPartTexture find the texture
// later. A texture that did not load is passed on as null.
void ActorModelCache::ApplyPartTexture(NiNode* node, std::uint8_t gender, std::uint8_t classId,
                                       std::string_view textureName) {
    std::string relative;
    BuildSharedPartPath(relative, false, textureName, gender, classId);
    ResetTexture::Apply(node, LoadPartTexture(m_kPartTextures, relative));
}

NiSourceTexture* ActorModelCache::GetHairPartTexture(const DataRow& hairRow, std::uint8_t classId,
                                                     std::uint8_t gender, int part) const {
    std::string_view name;
    // Parts count from 1 here but from 0 in GetHairModel and PreloadHairModels. Part 3 reads the
    // texture name at 221 + 32 = 253. A part outside 1 to 6 leaves the name empty.
    if (part >= 1 && part <= 6) {
        name = hairRow.Text(kHairModelName[part - 1] + kHairTextureBehind, kAppearanceText);
    }
    std::string relative;
    BuildSharedPartPath(relative, false, name, gender, classId);
    const auto found = m_kPartTextures.find(relative);
    return found == m_kPartTextures.end() ? nullptr : found->second.Get();
}

NiPointer<NiNode> ActorModelCache::GetItemModel(std::uint16_t viewId, std::uint8_t gender) {
    // The gender sits in the top byte, above the 16-bit view id: gender 255 with view 100 gives
    // 0xFF000064.
    const std::uint32_t key = static_cast<std::uint32_t>(gender) << 24 | viewId;
    if (auto found = m_kItemModels.find(key); found != m_kItemModels.end()) {
        return AppearanceClone(found->second);
    }
    const ItemViewInfo view = GetItemViewInfo(viewId);
    if (!view) {
        return nullptr;
    }
    NiPointer<NiNode> model =
        LoadAppearanceModel(AppearanceItemPath(view.Text(kItemViewModel, kAppearanceText), gender, ".nif"));
    if (!model) {
        return nullptr;
    }
    // Here the texture goes on the master before it is stored, since the view id in the key fixes
    // both model and texture. A missing texture does not stop the model from being cached.
    if (NiPointer<NiSourceTexture> texture =
            GetItemTexture(view.Text(kItemViewTexture, kAppearanceText), gender)) {
        ResetTexture::ApplyBelowFirstChild(model, texture);
    }
    // The row's text is a view without a guaranteed terminator, so it is copied into a string for
    // SetName.
    model->SetName(std::string(view.Text(kItemViewName, kAppearanceText)).c_str());
    m_kItemModels[key] = model;
    return AppearanceClone(model);
}

NiPointer<NiSourceTexture> ActorModelCache::GetItemTexture(std::string_view name,
                                                           std::uint8_t gender) {
    // to_string turns the gender into decimal digits, so "Ring" for gender 1 has the key "1_Ring".
    // A name in the shared folder is still stored once per gender.
    const std::string key = std::to_string(gender) + "_" + std::string(name);
    // A hit returns a clone, while the first load returns the stored object itself.
    if (auto found = m_kItemTextures.find(key); found != m_kItemTextures.end()) {
        NiCloneContext::SetDefaultCopyType(COPY_EXACT);
        return static_cast<NiSourceTexture*>(found->second->Clone());
    }
    NiPointer<NiSourceTexture> texture =
        ReadAppearanceTexture(AppearanceItemPath(name, gender, ".dds"));
    if (!texture) {
        return nullptr;
    }
    m_kItemTextures[key] = texture;
    return texture;
}

NiPointer<NiNode> ActorModelCache::GetSubItemModel(std::string_view modelName, std::uint8_t classId,
                                                   std::uint8_t gender,
                                                   std::string_view textureName) {
    std::string relative;
    BuildSharedPartPath(relative, true, modelName, gender, classId);
    // The path is the key, so shared parts meet in one entry without folding. As with hair, the
    // texture is put on the clone because the key does not cover it.
    NiPointer<NiNode> clone = CloneOrLoadModel(m_kSubItemModels, relative,
                                               std::string(actor_folders::kChar) + relative,
                                               std::string(modelName).c_str());
    if (!clone) {
        return nullptr;
    }
    std::string textureRelative;
    BuildSharedPartPath(textureRelative, false, textureName, gender, classId);
    if (NiSourceTexture* texture = LoadPartTexture(m_kSubItemTextures, textureRelative)) {
        ResetTexture::ApplyBelowFirstChild(clone, texture);
    }
    return clone;
}

NiSourceTexture* ActorModelCache::GetSetTexture(std::uint8_t classId, std::uint8_t gender,
                                                std::uint16_t viewId) {
    const ItemViewInfo view = GetItemViewInfo(viewId);
    if (!view) {
        return nullptr;
    }
    std::string relative;
    const int code = BuildSharedPartPath(relative, false, view.Text(kItemViewTexture, kAppearanceText),
                                         gender, classId);
    FoldSharedKey(code, relative, classId, gender);
    const std::uint32_t key = MakeKey(classId, gender, viewId);
    if (auto found = m_kSetTextures.find(key); found != m_kSetTextures.end()) {
        return found->second;
    }
    NiPointer<NiSourceTexture> texture = ReadAppearanceTexture(std::string(actor_folders::kChar) + relative);
    if (!texture) {
        return nullptr;
    }
    texture->SetName("SetTexture");
    m_kSetTextures[key] = texture;
    return texture;
}

// Returns the shared effect, not a clone, so changes made to it show wherever that level is used.
// Level 7 reads "UpgradeTexEff07.nif".
NiObject* ActorModelCache::GetUpgradeTexEffect(std::uint8_t level) {
    if (auto found = m_kUpgradeEffects.find(level); found != m_kUpgradeEffects.end()) {
        return found->second;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "UpgradeTexEff%02u.nif", static_cast<unsigned>(level));
    NiPointer<NiNode> effect = LoadAppearanceModel(std::string(actor_folders::kItem) + name);
    if (!effect) {
        return nullptr;
    }
    m_kUpgradeEffects[level] = effect.Get();
    return effect;
}

NiPointer<NiNode> ActorModelCache::GetQuestMark(int kind) {
    const char* file = nullptr;
    // Kinds 4, 5 and 20 read the same file but keep separate masters, since the kind is the key.
    // Unknown kinds return null before any file is touched.
    switch (kind) {
    case 4:
    case 5:
    case 20: file = "GetQuest.nif"; break;
    case 6: file = "IngQuest.nif"; break;
    case 8: file = "FinQuest.nif"; break;
    case 9: file = "GetQuestLowLevel.nif"; break;
    default: return nullptr;
    }
    return CloneOrLoadModel(m_kQuestMarks, static_cast<std::uint32_t>(kind),
                            std::string(actor_folders::kSystem) + file, nullptr);
}

// Follows a chain of tables: the id finds the house row, its index name finds the item, and the
// item id finds the view with the model and texture names. A break anywhere in the chain leaves
// the view empty and leads to the mushroom model.
NiPointer<NiNode> ActorModelCache::GetMiniHouseModel(std::uint16_t id) {
    if (auto found = m_kMiniHouseModels.find(id); found != m_kMiniHouseModels.end()) {
        return AppearanceClone(found->second);
    }
    const std::string folder = std::string(actor_folders::kChar) + "\\MiniHouse\\";
    MiniHouseInfo house;
    if (const MiniHouseTable* table = MiniHouseTable::GetInstance()) {
        // The test on house ends the search at the first row with the id.
        for (std::uint32_t i = 0; i < table->GetRowCount() && !house; ++i) {
            if (table->GetRow(i).GetId() == id) {
                house = table->GetRow(i);
            }
        }
    }
    const ItemInfo item = house ? GetItemInfoByName(house.GetIndexName()) : ItemInfo();
    const ItemViewInfo view = item ? GetItemViewInfo(item.GetId()) : ItemViewInfo();
    if (!view) {
        NiPointer<NiNode> mushroom = LoadAppearanceModel(folder + "mushroom.nif");
        if (!mushroom) {
            return nullptr;
        }
        // The default model is kept under id 0, so later requests for 0 are answered from the map.
        m_kMiniHouseModels[0] = mushroom;
        return AppearanceClone(mushroom);
    }
    NiPointer<NiNode> model =
        LoadAppearanceModel(folder + std::string(view.Text(kItemViewModel, kAppearanceText)) + ".nif");
    if (!model) {
        return nullptr;
    }
    ResetTexture::ApplyBelowFirstChild(model, nullptr);
    const std::string textureName(view.Text(kItemViewTexture, kAppearanceText));
    NiSourceTexture* texture = nullptr;
    if (auto found = m_kMiniHouseTextures.find(textureName); found != m_kMiniHouseTextures.end()) {
        // This texture is created from the file by the engine and does not pass through
        // ReadAppearanceTexture, so a failure is not recorded in m_kMissingFiles. The bare texture
        // name is the key, which lets several houses share one texture.
        texture = found->second;
    } else if (NiPointer<NiSourceTexture> made = NiSourceTexture::CreateFromFile(
                   (folder + textureName + ".dds").c_str(), NiTexture::GetDefaultFormatPrefs())) {
        m_kMiniHouseTextures[textureName] = made;
        texture = made;
    }
    if (texture) {
        ResetTexture::ApplyBelowFirstChild(model, texture);
    }
    m_kMiniHouseModels[id] = model;
    return AppearanceClone(model);
}

// Loads through GetHairModel and drops the clones it returns; what remains is the masters and part
// textures in the maps. The result is true even without a table or with files that fail, so it
// says nothing about what was loaded.
bool ActorModelCache::PreloadHairModels() {
    const HairInfoTab* table = HairInfoTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        for (const HairAvailability& line : kHairAvailability) {
            const std::uint32_t available = row.U32(line.m_uiOffset);
            if (available != 1 && available != 2) {
                continue;
            }
            // The table's 1 and 2 are not gender numbers: 1 becomes gender 1 (male) and 2 becomes
            // gender 0 (female).
            const std::uint8_t gender = available == 1 ? 1 : 0;
            for (std::uint8_t part = 0; part < 6; ++part) {
                const std::string_view model = row.Text(kHairModelName[part], kAppearanceText);
                // A part is skipped when its flag is 0 or its model name is empty or "-".
                if (row.U8(kHairModelFlag[part]) == 0 || model.empty() || model == "-") {
                    continue;
                }
                GetHairModel(line.m_ucLine, gender, row.U8(0), part, model,
                             row.Text(kHairModelName[part] + kHairTextureBehind, kAppearanceText));
            }
        }
    }
    return true;
}

bool ActorModelCache::PreloadFaceTextures(std::uint8_t classId) {
    for (std::uint8_t gender : {std::uint8_t{1}, std::uint8_t{0}}) {
        // Tries numbers 0 to 15 for each gender, 32 files per class. Gaps in the numbering are
        // harmless: a missing file is only remembered, and the loop goes on.
        for (std::uint8_t n = 0; n < 16; ++n) {
            GetFaceTexture(classId, gender, n);
        }
    }
    return true;
}
