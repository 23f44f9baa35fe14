/*
 * Supplies portrait pictures of chars, mobs, movers and pets, either read from image files or
 * drawn by building a short-lived Char and rendering its model into a texture target. The results
 * are kept in one shared PortraitState: a lookup asks its cache first, then the file or the
 * renderer, and a failure usually ends in the shared no-portrait picture. Drawn portraits are
 * found again by a key packed from the appearance values. Textures are handed out as plain
 * pointers while the caches hold the references, so a caller that keeps one past a release or an
 * icon redraw needs its own reference.
 */
#include "actors/PortraitCache.h"

#include "actors/ActorRecords.h"
#include "actors/BonePartitionReCreate.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "app/ResourcePaths.h"
#include "app/ShaderFolder.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSourceTexture.h"
#include "platform/PathResolver.h"
#include "ui/RenderTextureTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

namespace {

// As a mob id this asks for a portrait of a player's looks, with the background chosen by class
// line.
constexpr std::uint16_t kPortraitNoMob = 0xFFFF;
// Icon keys use bits 0 to 27 only, so this value equals no real key and makes the first request
// draw.
constexpr std::uint32_t kPortraitNoIcon = 0xFFFFFFFFu;
constexpr std::uint32_t kPortraitSmall = 6;
constexpr std::uint32_t kPortraitLarge = 7;
// Lies outside the coloured grades 0 to 3, so GetPortraitBackground falls to its grey default for
// a known mob.
constexpr std::int32_t kPortraitNoGrade = 5;
constexpr std::uint32_t kPortraitRedrawStates[] = {372, 567};
// From here to kPortraitGreyscale these are byte positions in table rows, except
// kPortraitNameSize, which is the width of the name fields.
constexpr std::size_t kPortraitMobView = 134;
constexpr std::size_t kPortraitMoverView = 128;
constexpr std::size_t kPortraitPupView = 64;
constexpr std::size_t kPortraitNameSize = 32;
constexpr std::size_t kPortraitMoverName = 4;
constexpr std::size_t kPortraitPupName = 4;
constexpr std::size_t kPortraitMobLevel = 66;
constexpr std::size_t kPortraitFacePairs = 34;
constexpr std::size_t kPortraitGreyscale = 180;
constexpr std::uint8_t kPortraitBonesPerPartition = 4;
constexpr std::uint32_t kPortraitToonBones = 20;
constexpr std::uint32_t kPortraitToonBonesPerVertex = 4;
constexpr const char* kPortraitGreySkinned = "FxSkinning_Greyscale";
constexpr const char* kPortraitGreyUnskinned = "FxNoSkinning_Greyscale";

struct PortraitState {
    NiPointer<NiTexture> m_spBlank;
    NiPointer<NiTexture> m_spNone;
    std::unordered_map<std::uint16_t, NiPointer<NiTexture>> m_kMobs;
    std::unordered_map<std::int32_t, NiPointer<NiTexture>> m_kMovers;
    std::unordered_map<std::int32_t, NiPointer<NiTexture>> m_kPets;
    std::unordered_map<std::uint16_t, NiPointer<NiTexture>> m_kCharInfo;
    // The transparent comparison lets a string_view be looked up without building a std::string.
    std::map<std::string, NiPointer<NiTexture>, std::less<>> m_kNamed;
    // Owns its render targets. Nothing is evicted singly, so the map grows by one target for each
    // new key until ReleasePortraitCache.
    std::map<std::uint64_t, std::unique_ptr<RenderTextureTarget>> m_kAppearance;
    std::unique_ptr<RenderTextureTarget> m_spIcon;
    std::uint32_t m_uiIconKey = kPortraitNoIcon;
    // True once the icon has been redrawn for the present redraw states; it falls back to false
    // when the actor has neither of them.
    bool m_bIconRedrawn = false;
    std::uint32_t m_uiFileReads = 0;
    PortraitRenderer m_kRenderer;
};

PortraitState& Portraits() {
    static PortraitState state;
    return state;
}

// The picture of a "ResMenu\"-relative path; null when there is no such file.
NiTexture* PortraitFile(const char* pcFormat, std::string_view name) {
    char acPath[260];
    // The format must hold exactly two %s, the menu folder and then the name. The name is copied
    // into a std::string because a string_view need not end in a zero.
    std::snprintf(acPath, sizeof(acPath), pcFormat, std::string(GetMenuResourcePath()).c_str(),
                  std::string(name).c_str());
    if (!platform::PathResolver::Instance().Resolve(acPath)) {
        return nullptr;
    }
    // Counted only after the path resolved, so probing for a missing .png before the .tga does not
    // raise the count.
    ++Portraits().m_uiFileReads;
    NiSourceTexture::FormatPrefs kPrefs;
    return NiSourceTexture::CreateFromFile(acPath, kPrefs);
}

// "%s.png", else "%s.tga", else the no-portrait picture.
NiTexture* PortraitOfName(std::string_view name) {
    if (NiTexture* pkPng = PortraitFile("%sgame\\MobPortrait\\%s.png", name)) {
        return pkPng;
    }
    if (NiTexture* pkTga = PortraitFile("%sgame\\MobPortrait\\%s.tga", name)) {
        return pkTga;
    }
    return GetNoPortraitTexture();
}

NiTexture* PortraitTargetTexture(const std::unique_ptr<RenderTextureTarget>& target) {
    NiTexture* texture = target ? target->GetTexture() : nullptr;
    return texture ? texture : GetNoPortraitTexture();
}

void PortraitSwitchLights(NiAVObject* object) {
    // Child slots of a NiNode can be empty, and a search by name can find nothing; both arrive
    // here as null.
    if (!object) {
        return;
    }
    if (auto* light = NiDynamicCast<NiLight>(object)) {
        light->SetSwitchState(true);
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            PortraitSwitchLights(node->GetAt(i));
        }
    }
}

// The model root a portrait draws: the root of the actor's animated model.
NiNode* PortraitModelRoot(Char& actor) {
    NiActorManager* manager = actor.GetActorManager();
    return manager ? NiDynamicCast<NiNode>(manager->GetNIFRoot()) : nullptr;
}

// The race code of a class line.
std::uint8_t PortraitRaceOfLine(std::uint8_t classLine) {
    switch (classLine) {
    case 1:
    case 6:
    case 21: return 1;
    case 11:
    case 26: return 2;
    case 16: return 3;
    default: return 0;
    }
}

std::unique_ptr<RenderTextureTarget> DrawPortrait(std::uint8_t classLine, bool male, std::uint8_t faceRow,
                                                  std::uint8_t hairId, std::uint8_t hairColour,
                                                  std::uint32_t sizeExponent, std::uint16_t mobId) {
    // The actor is destroyed on return, so scene, camera and lights are set up and the picture
    // rendered within this one call.
    std::unique_ptr<RenderTextureTarget> target = RenderTextureTarget::New(NiRenderer::GetRenderer(), sizeExponent);
    if (!target) {
        return nullptr;
    }
    std::unique_ptr<Char> actor = CreatePortraitChar(classLine, male, faceRow, hairId, hairColour, mobId);
    NiNode* root = actor ? PortraitModelRoot(*actor) : nullptr;
    if (!root) {
        // An undrawn target is not worth keeping: the next request tries again.
        return nullptr;
    }
    const MobInfo mobRow = mobId == kPortraitNoMob ? MobInfo() : GetMobInfo(mobId);
    // A grade needs both the mob's row and the main char, because it compares their levels;
    // otherwise the neutral value 5 is used.
    const std::int32_t grade =
        mobRow && g_pkMainChar ? g_pkMainChar->GetLevelGapGrade(mobRow.I32(kPortraitMobLevel)) : kPortraitNoGrade;
    target->SetBackground(GetPortraitBackground(classLine, mobId, grade, bool(mobRow)));
    char acCamera[16];
    // The remainder plus 1 gives 1 to 3, so each draw picks one of the nodes "Zeduru01" to
    // "Zeduru03" at random. If that node is missing or holds no camera, SetCamera is not called.
    std::snprintf(acCamera, sizeof(acCamera), "Zeduru%02d", std::rand() % 3 + 1);
    NiAVObject* camera = nullptr;
    if (NiAVObject* holder = root->GetObjectByName(acCamera); holder && FindFirstCamera(holder, camera)) {
        target->SetCamera(NiDynamicCast<NiCamera>(camera));
    }
    PortraitSwitchLights(root->GetObjectByName("Zeduru Light"));
    // Properties, lights and world transforms must be pushed down the tree before the first draw,
    // as no regular scene update runs on this actor. The lights are switched on before that.
    root->UpdateProperties();
    root->UpdateEffects();
    root->Update(0.0f);
    // A culled root would leave nothing but the background in the picture.
    root->SetAppCulled(false);
    target->SetScene(root);
    target->Render();
    return target;
}

} // namespace

std::unique_ptr<Char> CreatePortraitChar(std::uint8_t classLine, bool male, std::uint8_t faceRow,
                                         std::uint8_t hairId, std::uint8_t hairColour, std::uint16_t mobId) {
    const auto handle = static_cast<std::uint16_t>(std::rand());
    std::uint8_t bytes[PlayerRecord::kSize] = {};
    // The handle is stored low byte first: 0x1234 becomes 0x34, 0x12.
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[31] = 1;
    bytes[32] = classLine;
    bytes[33] = static_cast<std::uint8_t>((PortraitRaceOfLine(classLine) & 0x03) |
                                          (classLine & 0x1F) << 2 | (male ? 0x80 : 0));
    bytes[34] = hairId;
    bytes[35] = hairColour;
    bytes[36] = faceRow;
    for (std::size_t i = 37; i <= 76; ++i) {
        bytes[i] = 0xFF;
    }
    PlayerRecord record;
    auto actor = std::make_unique<Char>();
    // While the main char's special mob type is 17, the actor is made from the main char's mob id,
    // and the record built above from the looks is not used.
    const bool special = g_pkMainChar && g_pkMainChar->GetSpecialMobType() == 17;
    const bool made = special ? actor->InitFromMobInfo(g_pkMainChar->GetShape().GetMobId(), handle)
                              : record.Decode(bytes, sizeof(bytes)) && actor->InitFromPlayerRecord(&record);
    // The actor must be initialised before its model is loaded, since the load depends on what it
    // is. Any failure gives null, and the half-made actor is freed by its unique_ptr.
    if (!made || !actor->LoadModel(true, 0)) {
        return nullptr;
    }
    NiNode* root = PortraitModelRoot(*actor);
    if (!root) {
        return nullptr;
    }
    // Small bone palettes, so every portrait skins on any device.
    BonePartitionReCreate(kPortraitBonesPerPartition).Run(root);
    if (IJqShader* toon = GetToonRegister()) {
        toon->ApplyToTree(root, NiRenderer::GetRenderer(), kPortraitToonBones, kPortraitToonBonesPerVertex);
    }
    const MobViewInfo view = FindMobViewInfo(mobId);
    // A mob whose view row sets this byte is drawn through the greyscale shaders, one for skinned
    // and one for unskinned geometry.
    if (view && view.U8(kPortraitGreyscale) != 0) {
        CSpactralGlow_Shader_Controller& glow = actor->GetShape().GetGlow();
        glow.SetShaderNames(kPortraitGreySkinned, kPortraitGreyUnskinned);
        actor->SetShapeGlow(true);
        glow.AddNode(root);
    }
    // Stands at the origin and faces down the negative y axis.
    actor->SetPositionAndHeading(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    actor->PlayIdle();
    actor->UpdateTargetTracking(0.0f);
    return actor;
}

std::uint8_t GetPortraitClassLine(std::uint8_t classId) {
    if (classId >= 1 && classId <= 25) {
        return static_cast<std::uint8_t>((classId - 1) / 5 * 5 + 1);
    }
    return classId == 26 || classId == 27 ? 26 : 0;
}

// Works backwards from the model and texture numbers a shape carries to the face row that holds
// them. Returns the number in the row's first byte, not its position in the table, and 0 when no
// row fits.
std::uint8_t FindFaceInfoRow(std::uint8_t classLine, bool male, std::uint8_t faceModel, std::uint8_t faceTexture) {
    static constexpr std::uint8_t kLines[] = {1, 6, 11, 16, 21, 26};
    int line = -1;
    for (int i = 0; i < 6; ++i) {
        // Keeps the position of the line in kLines, or -1 for an unknown line.
        line = kLines[i] == classLine ? i : line;
    }
    const FaceInfoTab* table = FaceInfoTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        const std::size_t pair = kPortraitFacePairs + static_cast<std::size_t>(line * 4 + (male ? 0 : 2));
        const std::uint8_t model = line < 0 ? 255 : row.U8(pair);
        const std::uint8_t texture = line < 0 ? 255 : row.U8(pair + 1);
        if (model == faceModel && texture == faceTexture) {
            return row.U8(0);
        }
    }
    return 0;
}

NiColorA GetPortraitBackground(std::uint8_t classLine, std::uint16_t mobId, std::int32_t grade, bool hasMobRow) {
    const auto colour = [](int r, int g, int b) { return NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    // Without a mob the class line alone decides, and grade and hasMobRow are ignored. A mob id
    // without a row gives black.
    if (mobId == kPortraitNoMob) {
        switch (classLine) {
        case 1: return colour(255, 188, 137);
        case 6: return colour(0, 255, 248);
        case 11: return colour(0, 255, 189);
        case 16: return colour(255, 137, 247);
        case 21: return colour(120, 0, 0);
        case 26: return colour(0, 255, 0);
        default: return colour(0, 0, 0);
        }
    }
    if (!hasMobRow) {
        return colour(0, 0, 0);
    }
    switch (grade) {
    case 0: return colour(190, 37, 29);
    case 1: return colour(255, 160, 37);
    case 2: return colour(255, 243, 50);
    case 3: return colour(90, 231, 86);
    default: return colour(192, 192, 192);
    }
}

std::uint32_t MakePortraitIconKey(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                                  std::uint8_t hairColour) {
    return (classLine & 0x3Fu) | (male ? 1u : 0u) << 6 | (faceRow & 0x7Fu) << 7 | (hairId & 0x7Fu) << 14 |
           (hairColour & 0x7Fu) << 21;
}

std::uint64_t MakePortraitKey(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                              std::uint8_t hairColour, std::int32_t grade, bool noMob) {
    // The grade goes into bits 32-39 and the no-mob mark into bit 40. The cast to one byte keeps a
    // negative grade from spreading into the higher bits: -1 is stored as 255.
    return MakePortraitIconKey(classLine, male, faceRow, hairId, hairColour) |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(grade)) << 32 | (noMob ? 1ull : 0ull) << 40;
}

NiTexture* GetBlankTexture() {
    PortraitState& state = Portraits();
    if (!state.m_spBlank) {
        state.m_spBlank = CreateSolidColorTexture(0, 0, 0, 255);
    }
    return state.m_spBlank;
}

NiTexture* GetNoPortraitTexture() {
    PortraitState& state = Portraits();
    if (!state.m_spNone) {
        // Calls PortraitFile directly because PortraitOfName falls back to this function and would
        // recurse without end if this picture were missing. The blank texture is the last resort.
        NiTexture* file = PortraitFile("%sgame\\MobPortrait\\%s.png", "MP_None");
        state.m_spNone = file ? file : GetBlankTexture();
    }
    return state.m_spNone;
}

NiTexture* LoadMobCharInfoPortrait(std::uint16_t mobId) {
    PortraitState& state = Portraits();
    if (const auto found = state.m_kCharInfo.find(mobId); found != state.m_kCharInfo.end()) {
        return found->second;
    }
    const MobViewInfo view = FindMobViewInfo(mobId);
    NiTexture* file =
        view ? PortraitFile("%sgame\\MobPortrait\\CharInfo\\%s.png", view.Text(kPortraitMobView, kPortraitNameSize))
             : nullptr;
    NiTexture* texture = file ? file : GetNoPortraitTexture();
    // The fallback is kept as well, so a mob without a picture costs one search only. The map's
    // NiPointer holds the reference behind the plain pointer returned.
    state.m_kCharInfo[mobId] = texture;
    return texture;
}

NiTexture* GetMobPortraitTexture(std::uint16_t mobId) {
    PortraitState& state = Portraits();
    // An entry holding a null pointer counts as not cached and is looked up again.
    if (const auto found = state.m_kMobs.find(mobId); found != state.m_kMobs.end() && found->second) {
        return found->second;
    }
    const MobViewInfo view = FindMobViewInfo(mobId);
    NiTexture* texture = view ? PortraitOfName(view.Text(kPortraitMobView, kPortraitNameSize)) : GetNoPortraitTexture();
    state.m_kMobs[mobId] = texture;
    return texture;
}

NiTexture* GetNamedPortraitTexture(std::string_view name) {
    PortraitState& state = Portraits();
    if (const auto found = state.m_kNamed.find(name); found != state.m_kNamed.end()) {
        return found->second;
    }
    NiTexture* texture = PortraitOfName(name);
    state.m_kNamed.emplace(std::string(name), texture);
    return texture;
}

namespace {

// A mover's or pet's picture: the cached one, else the one its view row names (kept even
// when it is the no-portrait picture); null, and nothing kept, without the rows.
template <class FindView>
NiTexture* PortraitOfRow(std::unordered_map<std::int32_t, NiPointer<NiTexture>>& cache, std::int32_t id,
                         std::size_t nameOffset, FindView findView) {
    if (const auto found = cache.find(id); found != cache.end() && found->second) {
        return found->second;
    }
    // The table search runs only after a cache miss. Without a row nothing is stored, so a request
    // made before the tables are loaded does not spoil later ones.
    const DataRow view = findView();
    if (!view) {
        return nullptr;
    }
    NiTexture* texture = PortraitOfName(view.Text(nameOffset, kPortraitNameSize));
    cache[id] = texture;
    return texture;
}

} // namespace

NiTexture* GetMoverPortraitTexture(std::int32_t moverId) {
    // Two steps lead to the picture: the id finds the main row, whose name at byte 4 finds the
    // view row, whose text at byte 128 names the file.
    return PortraitOfRow(Portraits().m_kMovers, moverId, kPortraitMoverView, [moverId] {
        const DataRow main = FindMoverMainRow(static_cast<std::uint32_t>(moverId));
        return main ? FindMoverViewByName(main.Text(kPortraitMoverName, kPortraitNameSize)) : DataRow();
    });
}

NiTexture* GetPetPortraitTexture(std::int32_t petId) {
    // The same path as for movers through the pet tables, with the picture name at byte 64 of the
    // view row.
    return PortraitOfRow(Portraits().m_kPets, petId, kPortraitPupView, [petId] {
        const DataRow main = FindPupMainRow(static_cast<std::uint32_t>(petId));
        return main ? FindPupViewRowByName(main.Text(kPortraitPupName, kPortraitNameSize)) : DataRow();
    });
}

std::unique_ptr<RenderTextureTarget> RenderPortrait(std::uint8_t classLine, bool male, std::uint8_t faceRow,
                                                    std::uint8_t hairId, std::uint8_t hairColour,
                                                    std::uint32_t sizeExponent, std::uint16_t mobId) {
    const PortraitRenderer& renderer = Portraits().m_kRenderer;
    // A renderer that was set replaces the built-in drawing entirely, and its null result is
    // treated like a failed draw.
    return renderer ? renderer(classLine, male, faceRow, hairId, hairColour, sizeExponent, mobId)
                    : DrawPortrait(classLine, male, faceRow, hairId, hairColour, sizeExponent, mobId);
}

void SetPortraitRenderer(PortraitRenderer renderer) {
    // An empty renderer brings back DrawPortrait. Portraits already cached are not redrawn.
    Portraits().m_kRenderer = std::move(renderer);
}

NiTexture* GetPortraitByAppearance(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                                   std::uint8_t hairColour, std::uint16_t mobId, std::int32_t grade) {
    PortraitState& state = Portraits();
    const std::uint64_t key = MakePortraitKey(classLine, male, faceRow, hairId, hairColour, grade, mobId == kPortraitNoMob);
    if (const auto found = state.m_kAppearance.find(key); found != state.m_kAppearance.end() && found->second) {
        return PortraitTargetTexture(found->second);
    }
    std::unique_ptr<RenderTextureTarget> target =
        RenderPortrait(classLine, male, faceRow, hairId, hairColour, kPortraitSmall, mobId);
    // A failed draw is not cached, so the next request for these looks tries again.
    if (!target) {
        return GetNoPortraitTexture();
    }
    // Must be read before the move below, which leaves target empty.
    NiTexture* texture = PortraitTargetTexture(target);
    state.m_kAppearance[key] = std::move(target);
    return texture;
}

namespace {

// The appearance values of an actor's shape that its portrait is drawn from.
struct PortraitLooks {
    std::uint8_t m_ucLine;
    bool m_bMale;
    std::uint8_t m_ucFace;
    std::uint8_t m_ucHair;
    std::uint8_t m_ucHairColour;
};

PortraitLooks PortraitLooksOf(const Char& actor) {
    const CharShape& shape = actor.GetShape();
    const std::uint8_t line = GetPortraitClassLine(actor.GetClassId());
    const bool male = shape.GetGender() != 0;
    // The shape knows its face by model and texture number while drawing wants the face row, hence
    // the reverse search. The values fill PortraitLooks by position, so their order must match the
    // struct.
    return {line, male, FindFaceInfoRow(line, male, shape.GetFaceModelNumber(), shape.GetFaceTextureNumber()),
            shape.GetHairId(), shape.GetHairColor()};
}

} // namespace

NiTexture* GetCharPortraitTexture(Char& actor) {
    const std::uint16_t mobId = actor.GetShape().GetMobId();
    // A transformed actor shows the picture file of its current mob id, and nothing is drawn.
    if (actor.IsMetamorphosed()) {
        return LoadMobCharInfoPortrait(mobId);
    }
    const PortraitLooks looks = PortraitLooksOf(actor);
    // The grade is part of the cache key, so a change of level that moves the actor to another
    // grade gives a new portrait with its own background.
    const std::int32_t grade = mobId != kPortraitNoMob && g_pkMainChar
                                   ? g_pkMainChar->GetLevelGapGrade(actor.GetMobLevel())
                                   : kPortraitNoGrade;
    return GetPortraitByAppearance(looks.m_ucLine, looks.m_bMale, looks.m_ucFace, looks.m_ucHair,
                                   looks.m_ucHairColour, mobId, grade);
}

// Keeps a single icon rather than a map, so asking for an actor with other looks replaces it. The
// icon is drawn with the larger size exponent and no mob id, which gives it a class line
// background.
NiTexture* GetCharIconTexture(Char& actor) {
    PortraitState& state = Portraits();
    if (actor.IsMetamorphosed()) {
        return LoadMobCharInfoPortrait(actor.GetShape().GetMobId());
    }
    const PortraitLooks looks = PortraitLooksOf(actor);
    const std::uint32_t key =
        MakePortraitIconKey(looks.m_ucLine, looks.m_bMale, looks.m_ucFace, looks.m_ucHair, looks.m_ucHairColour);
    // Captures looks by reference and is therefore good only within this call.
    const auto draw = [&looks] {
        return RenderPortrait(looks.m_ucLine, looks.m_bMale, looks.m_ucFace, looks.m_ucHair, looks.m_ucHairColour,
                              kPortraitLarge, kPortraitNoMob);
    };
    if (key != state.m_uiIconKey) {
        state.m_spIcon = draw();
        // Stored even when the draw gave null: the no-portrait picture then stands until the looks
        // change or a redraw state appears.
        state.m_uiIconKey = key;
        return PortraitTargetTexture(state.m_spIcon);
    }
    // Either state is enough. Gaining the second while the first still lasts causes no further
    // redraw.
    const bool changed = actor.HasAbState(kPortraitRedrawStates[0]) || actor.HasAbState(kPortraitRedrawStates[1]);
    if (!changed) {
        state.m_bIconRedrawn = false;
    } else if (!state.m_bIconRedrawn) {
        // Drawn again once each time the actor gains one of these states.
        if (std::unique_ptr<RenderTextureTarget> target = draw()) {
            state.m_spIcon = std::move(target);
            state.m_bIconRedrawn = true;
        }
    }
    return PortraitTargetTexture(state.m_spIcon);
}

// Without this call the static state would hold its textures and targets until the program ends.
// The icon key returns to its impossible value so that the next icon is drawn anew; the renderer
// and the file count stay.
void ReleasePortraitCache() {
    PortraitState& state = Portraits();
    state.m_spBlank = nullptr;
    state.m_spNone = nullptr;
    state.m_spIcon.reset();
    state.m_uiIconKey = kPortraitNoIcon;
    state.m_kAppearance.clear();
    state.m_kMobs.clear();
    state.m_kMovers.clear();
    state.m_kPets.clear();
    state.m_kCharInfo.clear();
    state.m_kNamed.clear();
}

std::uint32_t GetPortraitFileReads() {
    // The count only rises, even across a release. If it is the same before and after a request,
    // no file was loaded for it.
    return Portraits().m_uiFileReads;
}
