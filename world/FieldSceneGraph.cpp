// The field scene's graph: its nodes and their properties, the nodes other parts hang in,
// the ground markers, the minimap texture, the map's music and the loading picture.

#include "world/FieldScene.h"

#include "app/LoadingScreenElement.h"
#include "app/MapLoadingPicture.h"
#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "data/DataServices.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturePalette.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "world/CMagicCircleController.h"
#include "world/CRkTerrain.h"
#include "world/CWorldConfig.h"
#include "world/FieldLoadingPictures.h"
#include "world/GroundDecalBuilder.h"
#include "world/WorldServices.h"

#include <cstring>

namespace {

// Builds the field scene's node tree and serves what hangs in it: characters, effects, dropped
// items, house objects and ground marks, along with the minimap texture, the map music and the
// loading picture. BuildSceneGraph has to run first, because CreateMarkers and the attach methods
// for effects, items and house objects return false without its roots. The two mark updates then
// ask the world services for the player's path and the target, and hide their mark when there is
// nothing to show. The minimap loaders share one texture and put a black one in it when no image
// can be had. The loading picture uses none of the scene's nodes, so it can be drawn before the
// tree exists.
constexpr std::size_t kFieldMinimapNameOffset = 59;
constexpr std::size_t kFieldViewMinimapOffset = 118;
constexpr std::size_t kFieldViewMusicOffset = 14;
constexpr std::size_t kFieldNameSize = 12;
constexpr float kFieldStripTop = 0.879f;
constexpr float kFieldStripHeight = 0.121f;
constexpr float kFieldDefaultMarkSize = 50.0f;
constexpr std::uint32_t kFieldLayoutWidth = 1024;
constexpr std::uint32_t kFieldLayoutHeight = 768;

// The smart pointer takes the new node and lets go of the one it held. The raw pointer returned is
// for passing straight to AttachChild; the reference in spNode keeps the node alive.
NiNode* FieldNewNode(NiNodePtr& spNode) {
    spNode = new NiNode;
    return spNode;
}

std::string FieldMarkerPath(const char* pcName) {
    return std::string(GetSystemResourcePath()) + pcName;
}

// The minimap of the name, or a solid black one (false).
bool FieldLoadMinimap(std::string_view name, NiPointer<NiSourceTexture>& spTexture) {
    NiPixelDataPtr pixels;
    if (!name.empty()) {
        const std::string path =
            std::string(GetMenuResourcePath()) + "minimap\\" + std::string(name) + ".dds";
        if (NiImageConverter* converter = NiImageConverter::GetImageConverter()) {
            pixels = converter->ReadImageFile(path.c_str(), nullptr);
        }
    }
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 6;
    prefs.m_eMipMapped = 3;
    if (pixels) {
        spTexture = NiSourceTexture::CreateFromPixelData(pixels, prefs);
        if (spTexture) {
            return true;
        }
    }
    // One opaque texel is enough, since a single colour stretches over whatever size the minimap
    // is drawn at.
    NiPixelDataPtr black = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* pixel = black->GetPixels();
    pixel[0] = pixel[1] = pixel[2] = 0;
    pixel[3] = 255;
    spTexture = NiSourceTexture::CreateFromPixelData(black, prefs);
    return false;
}

// The whole fixed-size field has to lie inside the row: at offset 59 a row needs at least 71
// bytes, at offset 118 at least 130. A shorter or missing row gives an empty name, which
// FieldLoadMinimap turns into the black texture.
std::string_view FieldRowName(const DataRow& row, std::size_t offset) {
    if (!row || row.Size() < offset + kFieldNameSize) {
        return {};
    }
    return row.Text(offset, kFieldNameSize);
}

} // namespace

// Each root is made anew, so a second call starts an empty tree: marks, effects or items hung
// under the earlier roots are not carried over and have to be attached again.
bool FieldScene::BuildSceneGraph() {
    FieldNewNode(m_spSceneRoot);
    FieldNewNode(m_spActorRoot);
    FieldNewNode(m_spCharRoot);
    FieldNewNode(m_spDropItemRoot);
    FieldNewNode(m_spTerrainRoot);
    FieldNewNode(m_spShadowRoot);
    FieldNewNode(m_spWaterRoot);
    FieldNewNode(m_spEffectRoot);
    FieldNewNode(m_spSkyRoot);
    FieldNewNode(m_spWorldRoot);
    FieldNewNode(m_spCharLightRoot);
    FieldNewNode(m_spHouseObjectRoot);
    // The character set and the light groups refer to children of the roots just replaced, so they
    // start empty together with the new ones.
    m_kCharNodes.clear();
    m_akLightGroups = {};

    auto* objects = new NiSortAdjustNode;
    objects->SetName("[PN]");
    objects->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    m_spObjectRoot = objects;
    m_spObjectRoot->AttachChild(FieldNewNode(m_spGroundObjectRoot));
    m_spObjectRoot->AttachChild(FieldNewNode(m_spAnimatedObjectRoot));
    m_spObjectRoot->AttachChild(FieldNewNode(m_spStaticObjectRoot));

    // Shadows multiply what lies below them, unfogged.
    auto* shadowAlpha = new NiAlphaProperty;
    // With a source factor of zero and the source colour as destination factor, the result is
    // ground times shadow: a texel of 0.5 over ground of 0.8 leaves 0.4, and a white texel changes
    // nothing. The alpha test drops texels whose alpha is 8 or less before they are blended.
    shadowAlpha->SetAlphaBlending(true);
    shadowAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    shadowAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    shadowAlpha->SetAlphaTesting(true);
    shadowAlpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    shadowAlpha->SetTestRef(8);
    m_spShadowRoot->AddProperty(shadowAlpha);
    auto* shadowColors = new NiVertexColorProperty;
    shadowColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    shadowColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spShadowRoot->AddProperty(shadowColors);
    auto* shadowFog = new NiFogProperty;
    // Fog would pull the shadow's colour towards the fog colour, and that mixed colour would then
    // be multiplied into the ground. The scene root turns fog on for the rest of the tree, so it
    // has to be turned off here.
    shadowFog->SetFog(false);
    m_spShadowRoot->AddProperty(shadowFog);

    auto* holder = new NiSortAdjustNode;
    // Sorting off keeps what hangs below this node out of the alpha sorting, so the terrain is
    // drawn in the order of the tree. The object root above inherits its parents' sorting instead.
    holder->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    m_spTerrainHolder = holder;
    FieldNewNode(m_spMapRoot);

    m_spTerrainRoot->AttachChild(m_spTerrainHolder);
    m_spMapRoot->AttachChild(m_spTerrainRoot);
    m_spMapRoot->AttachChild(m_spObjectRoot);
    m_spWorldRoot->AttachChild(m_spMapRoot);
    m_spWorldRoot->AttachChild(m_spActorRoot);
    m_spActorRoot->AttachChild(m_spCharRoot);
    m_spWorldRoot->AttachChild(m_spShadowRoot);
    m_spWorldRoot->AttachChild(m_spDropItemRoot);
    m_spActorRoot->AttachChild(m_spHouseObjectRoot);
    m_spMapEffect = nullptr;
    m_spWorldRoot->AttachChild(m_spWaterRoot);
    m_spWorldRoot->AttachChild(m_spEffectRoot);
    m_spSceneRoot->AttachChild(m_spWorldRoot);
    // The light groups hang beside the world root, not below it. What is set on the world root,
    // such as a property or culling, therefore does not reach characters hung in a coloured group;
    // what is set on the scene root does.
    m_spSceneRoot->AttachChild(m_spCharLightRoot);
    m_spSceneRoot->AttachChild(FieldNewNode(m_spGlobalLightRoot));
    m_spSceneRoot->AttachChild(FieldNewNode(m_spSecondTopNode));

    // Properties on the scene root are the defaults for what hangs below it, and a property of the
    // same type on a nearer node wins. That is how the shadow root keeps its own vertex colour and
    // fog settings.
    auto* rootColors = new NiVertexColorProperty;
    rootColors->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    rootColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spSceneRoot->AddProperty(rootColors);
    auto* rootMaterial = new NiMaterialProperty;
    rootMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    rootMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    rootMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    rootMaterial->SetAlpha(1.0f);
    m_spSceneRoot->AddProperty(rootMaterial);
    auto* rootFog = new NiFogProperty;
    // These are starting values only; GetFogProperty hands out this same object so that they can
    // be changed later.
    rootFog->SetFog(true);
    rootFog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    rootFog->SetDepth(0.6f);
    rootFog->SetFogColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spSceneRoot->AddProperty(rootFog);
    // The sky lies at the far plane behind everything: it shows only where the depth the
    // scene left is the cleared one, and it leaves that depth as it is.
    auto* skyDepth = new NiZBufferProperty;
    skyDepth->SetZBufferTest(true);
    skyDepth->SetTestFunction(NiAlphaProperty::TEST_LESSEQUAL);
    skyDepth->SetZBufferWrite(false);
    m_spSkyRoot->AddProperty(skyDepth);

    // These four nodes and the sky root get no parent here, so drawing or updating the scene root
    // does not reach them unless they are attached afterwards.
    FieldNewNode(m_aspSpareNodes[0]);
    FieldNewNode(m_spCollisionRoot);
    FieldNewNode(m_spPickMeshRoot);
    FieldNewNode(m_aspSpareNodes[1]);

    // The configuration outlives a rebuild of the graph: it is made on the first call and kept
    // from then on.
    if (!m_pkWorldConfig) {
        m_pkWorldConfig = std::make_unique<CWorldConfig>();
    }
    return true;
}

// Null before BuildSceneGraph has run, so callers have to test the result.
NiFogProperty* FieldScene::GetFogProperty() const {
    return m_spSceneRoot ? static_cast<NiFogProperty*>(m_spSceneRoot->GetProperty(NiProperty::FOG))
                         : nullptr;
}

// The character hangs under the plain root only until the next UpdateCharacters pass, which hangs
// it anew by its tint. Adding a node twice returns true but does not move it, so a character in a
// light group stays there. A root made here has no parent, and BuildSceneGraph later replaces it
// and empties the set, so characters belong after the graph is built.
bool FieldScene::AddChar(NiAVObject* pkCharNode) {
    if (!pkCharNode) {
        return false;
    }
    if (!m_spCharRoot) {
        m_spCharRoot = new NiNode;
    }
    if (m_kCharNodes.insert(pkCharNode).second) {
        m_spCharRoot->AttachChild(pkCharNode);
    }
    return true;
}

void FieldScene::RemoveChar(NiAVObject* pkCharNode) {
    // The char hangs under the character root or a light group's light node.
    if (pkCharNode && m_kCharNodes.erase(pkCharNode) != 0 && pkCharNode->GetParent()) {
        pkCharNode->GetParent()->DetachChild(pkCharNode);
    }
}

void FieldScene::ClearCharNodes() {
    DetachAllChildren(m_spCharRoot);
    for (const LightGroup& group : m_akLightGroups) {
        DetachAllChildren(group.m_spLightNode);
    }
    m_kCharNodes.clear();
    // With both lists of hung characters empty, the next pass treats each character as newly hung,
    // even one whose node happens to reuse an old address.
    m_kHungBefore.clear();
    m_kHungNow.clear();
}

// The node's properties and effects are refreshed after attaching, because what it inherits
// depends on its new parents; without that it would be drawn with the state it had before. The
// last update then brings transforms and bounds up to date, so the node can be drawn in the same
// frame.
bool FieldScene::AttachEffectNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spEffectRoot) {
        return false;
    }
    m_spEffectRoot->AttachChild(pkNode, true);
    pkNode->Update(0.0f);
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
    pkNode->Update(0.0f);
    return true;
}

// True means only that there was a node and a root to work on, not that the node was really a
// child of that root. The drop item and house object versions answer the same way.
bool FieldScene::DetachEffectNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spEffectRoot) {
        return false;
    }
    m_spEffectRoot->DetachChild(pkNode);
    return true;
}

bool FieldScene::AttachDropItemNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spDropItemRoot) {
        return false;
    }
    m_spDropItemRoot->AttachChild(pkNode);
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
    pkNode->Update(0.0f);
    return true;
}

bool FieldScene::DetachDropItemNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spDropItemRoot) {
        return false;
    }
    m_spDropItemRoot->DetachChild(pkNode);
    return true;
}

bool FieldScene::AttachHouseObjectNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spHouseObjectRoot) {
        return false;
    }
    m_spHouseObjectRoot->AttachChild(pkNode);
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
    pkNode->Update(0.0f);
    return true;
}

bool FieldScene::DetachHouseObjectNode(NiAVObject* pkNode) {
    if (!pkNode || !m_spHouseObjectRoot) {
        return false;
    }
    m_spHouseObjectRoot->DetachChild(pkNode);
    return true;
}

// ---- markers -------------------------------------------------------------------------------

bool FieldScene::CreateMarkers() {
    if (!m_spSceneRoot) {
        return false;
    }
    NiNodePtr move = LoadNifObject(FieldMarkerPath("Misc\\MoveTargetPoint.nif").c_str());
    if (!move) {
        return false;
    }
    m_spMoveTargetMark = static_cast<NiAVObject*>(move);
    m_spSceneRoot->AttachChild(move);

    NiNodePtr select = LoadNifObject(FieldMarkerPath("Misc\\CharSelectMark.nif").c_str());
    NiAVObject* plane = select ? select->GetObjectByName("Plane01") : nullptr;
    if (!plane) {
        return false;
    }
    m_spTargetMark = new NiNode;
    // The loaded model only supplies the look: its plane hands its decal properties to an empty
    // node, and that node is hung in the scene instead of the model. The node starts culled and
    // stays so until UpdateTargetMark finds a target.
    GroundDecalBuilder::TakeDecalProperties(*plane, *m_spTargetMark);
    m_spTargetMark->SetAppCulled(true);
    m_spSceneRoot->AttachChild(m_spTargetMark);
    m_pkDecalBuilder = std::make_unique<GroundDecalBuilder>();
    m_pkDecalBuilder->Init();
    m_pkDecalBuilder->SetTerrain(m_pkTerrain.get());
    m_pkDecalBuilder->SetTargetScene(m_spObjectRoot);

    m_spTexturePalette = new NiDefaultTexturePalette;

    m_spSkillAreaMark = new CMagicCircleController;
    if (!m_spSkillAreaMark->Load(FieldMarkerPath(CMagicCircleController::kSkillAreaModelPath).c_str(),
                                 m_pkTerrain.get(), m_spObjectRoot)) {
        return false;
    }
    m_spSceneRoot->AttachChild(m_spSkillAreaMark->GetNode());
    return true;
}

void FieldScene::ReleaseMarkers() {
    if (m_spSceneRoot) {
        // The marks leave the scene root before the members are cleared, since the root holds
        // references of its own and would go on drawing them. The members still keep the marks
        // alive during this loop, so the plain pointers in the list stay valid.
        for (NiAVObject* mark : {m_spMoveTargetMark.Get(), static_cast<NiAVObject*>(m_spTargetMark.Get()),
                                 m_spSkillAreaMark ? static_cast<NiAVObject*>(m_spSkillAreaMark->GetNode())
                                                   : nullptr}) {
            if (mark) {
                m_spSceneRoot->DetachChild(mark);
            }
        }
    }
    m_spMoveTargetMark = nullptr;
    m_spTargetMark = nullptr;
    // A new builder replaces the old one and with it the terrain and object root it was given. It
    // has not been initialised; CreateMarkers makes and sets up another before a target mark
    // exists again.
    m_pkDecalBuilder = std::make_unique<GroundDecalBuilder>();
    m_spTexturePalette = nullptr;
    m_spSkillAreaMark = nullptr;
}

CMagicCircleController* FieldScene::GetSkillAreaMark() const {
    return m_spSkillAreaMark;
}

void FieldScene::SetSkillAreaPosition(const NiPoint3& kPoint) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetPosition(kPoint);
    }
}

void FieldScene::ShowSkillArea(bool bShow) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetActive(bShow);
    }
}

void FieldScene::SetSkillAreaSize(float fSize) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetSize(fSize);
    }
}

void FieldScene::UpdateMoveTargetMark(float fTime) {
    if (!m_spMoveTargetMark) {
        return;
    }
    const auto& hasPath = GetWorldServices().m_kMainCharHasMovePath;
    // A service that is not set counts as no path, so the mark is hidden. It is updated even while
    // hidden.
    m_spMoveTargetMark->SetAppCulled(!(hasPath && hasPath()));
    m_spMoveTargetMark->Update(fTime);
}

// Party membership overrides the kind of target, and the level difference matters for monsters
// only. The components run up to 255 rather than 1, so the result is not an ordinary engine
// colour.
NiColor TargetMarkColor(int iKind, int iLevelDifference, bool bPartyMember) {
    if (bPartyMember) {
        return NiColor(146.0f, 164.0f, 245.0f);
    }
    switch (iKind) {
    case FieldTargetInfo::TARGET_NPC:
        return NiColor(255.0f, 243.0f, 50.0f);
    case FieldTargetInfo::TARGET_SELF:
        return NiColor(225.0f, 198.0f, 31.0f);
    case FieldTargetInfo::TARGET_MONSTER:
        // The tests run from the highest difference down, so the first that holds decides and
        // their order matters. A difference of 4 fails the test for 6, passes the one for 3 and
        // gives 255, 160, 37. The bands are 6 and up, 3 to 5, -2 to 2, -5 to -3, and everything
        // lower.
        if (iLevelDifference >= 6) {
            return NiColor(190.0f, 37.0f, 29.0f);
        }
        if (iLevelDifference >= 3) {
            return NiColor(255.0f, 160.0f, 37.0f);
        }
        if (iLevelDifference >= -2) {
            return NiColor(255.0f, 243.0f, 50.0f);
        }
        if (iLevelDifference >= -5) {
            return NiColor(90.0f, 231.0f, 86.0f);
        }
        return NiColor(192.0f, 192.0f, 192.0f);
    default:
        return NiColor(255.0f, 255.0f, 255.0f);
    }
}

void FieldScene::UpdateTargetMark(float fTime) {
    // This test also covers the decal builder used below without one: CreateMarkers makes it right
    // after the mark, and ReleaseMarkers clears the mark.
    if (!m_spTargetMark) {
        return;
    }
    FieldTargetInfo target;
    const auto& targetOf = GetWorldServices().m_kTargetInfo;
    if (!targetOf || !targetOf(target) || target.m_bHidden) {
        m_spTargetMark->SetAppCulled(true);
        return;
    }
    auto* colors =
        static_cast<NiVertexColorProperty*>(m_spTargetMark->GetProperty(NiProperty::VERTEX_COLOR));
    auto* material =
        static_cast<NiMaterialProperty*>(m_spTargetMark->GetProperty(NiProperty::MATERIAL));
    // If either property is missing, the missing one is added and the mark is set to ignore vertex
    // colours and show the material's emissive colour alone, so scene lights do not tint it.
    // UpdateProperties makes the additions take effect; on later frames both are found and this
    // block is skipped.
    if (!colors || !material) {
        if (!colors) {
            colors = new NiVertexColorProperty;
            m_spTargetMark->AddProperty(colors);
        }
        if (!material) {
            material = new NiMaterialProperty;
            m_spTargetMark->AddProperty(material);
        }
        colors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
        colors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        m_spTargetMark->UpdateProperties();
    }
    // The ring's numbers go in as they stand, not divided by 255: the emissive colour
    // saturates to the ring texture's own colours.
    material->SetEmittance(TargetMarkColor(target.m_iKind, target.m_iLevelDifference,
                                           target.m_bPartyMember));
    m_spTargetMark->SetAppCulled(false);
    // A target that gives no positive size gets a ring of 50. The size is set before placing, so
    // that this frame's decal is built with it.
    const float size = target.m_fMarkSize > 0.0f ? target.m_fMarkSize : kFieldDefaultMarkSize;
    m_pkDecalBuilder->SetSize(size, size);
    m_pkDecalBuilder->PlaceAt(fTime, m_spTargetMark, target.m_kPosition);
    m_spTargetMark->Update(fTime);
}

NiTexturePalette* FieldScene::GetTexturePalette() const {
    return m_spTexturePalette;
}

// The occluder and fading lists are emptied together with the palette, so a call also drops the
// state they hold. Textures of the old palette live on only where something else still refers to
// them.
void FieldScene::ResetTexturePalette() {
    m_kOccluders.clear();
    m_kOccludersNow.clear();
    m_kFading.clear();
    m_spTexturePalette = new NiDefaultTexturePalette;
}

// ---- minimap and music --------------------------------------------------------------------

bool FieldScene::LoadMinimapTexture() {
    // The row is a temporary that lasts until the whole call ends, so a name that points into it
    // stays valid while the image is loaded.
    return FieldLoadMinimap(FieldRowName(FindMapInfoRow(m_kMapName), kFieldMinimapNameOffset),
                            m_spMinimapTexture);
}

bool FieldScene::LoadMinimapTextureOf(std::string_view mapName) {
    // The asked name is cut to the 12 bytes a name field holds before it is compared. For the
    // current map nothing is loaded and the texture stays as it is, so false can mean either an
    // untouched texture or the black one.
    if (mapName.substr(0, kFieldNameSize) == m_kMapName) {
        return false;
    }
    return FieldLoadMinimap(FieldRowName(FindMapViewInfoRow(mapName), kFieldViewMinimapOffset),
                            m_spMinimapTexture);
}

void FieldScene::ResetMinimapTexture() {
    FieldLoadMinimap({}, m_spMinimapTexture);
}

void FieldScene::ReleaseMinimapTexture() {
    m_spMinimapTexture = nullptr;
}

NiSourceTexture* FieldScene::GetMinimapTexture() const {
    return m_spMinimapTexture;
}

void FieldScene::PlayMapMusic() const {
    const DataServices& services = GetDataServices();
    const DataRow view = FindMapViewInfoRow(m_kMapName);
    // Music plays only if the row reaches past the music field and the field does not begin with a
    // dash; a missing row, a short row or a dash stops the music instead. The size test also
    // covers the two bytes read at the start of the row as the number to play. If there is music
    // but no service to play it, what is playing goes on.
    if (view && view.Size() > kFieldViewMusicOffset && view.U8(kFieldViewMusicOffset) != '-') {
        if (services.m_kPlayMapMusic) {
            services.m_kPlayMapMusic(view.U16(0));
        }
    } else if (services.m_kStopMusic) {
        services.m_kStopMusic();
    }
}

// ---- loading picture -------------------------------------------------------------------------

std::string FieldScene::FindLoadingPicturePath(std::string_view mapName) {
    // The name is limited to 32 bytes or to what is left of the row: with 20 bytes after the
    // offset, 20 are read. The size test before it keeps the unsigned subtraction from wrapping
    // round.
    auto nameOf = [](const DataRow& row) -> std::string_view {
        constexpr std::size_t kPictureNameSize = 32;
        if (!row || row.Size() <= MapLoadingPicture::kPictureNameOffset) {
            return {};
        }
        return row.Text(MapLoadingPicture::kPictureNameOffset,
                        std::min(kPictureNameSize, row.Size() - MapLoadingPicture::kPictureNameOffset));
    };
    std::string path = MapLoadingPicture::FindPicturePath(nameOf(MapLoadingPicture::FindMapViewRow(mapName)));
    // The map's own picture is used only if its file can be opened; otherwise the picture of the
    // row with id 0 stands in. That path can still be empty, which DrawLoadingProgress checks for.
    if (!path.empty() && NiFile::CanOpen(path.c_str(), NiFile::READ_ONLY)) {
        return path;
    }
    // The first row's picture; its ".tga" is taken without a test.
    return MapLoadingPicture::FindPicturePath(nameOf(MapLoadingPicture::GetMapViewRowById(0)));
}

// The strip starts half a screen wide and grows to the full width: 0 percent gives 0.5, 50 gives
// 0.75 and 100 gives 1. The value is not clamped, so callers have to keep the percentage between 0
// and 100.
float FieldScene::LoadingStripWidth(int iPercent) {
    return 0.5f + static_cast<float>(iPercent) / 200.0f;
}

void FieldScene::DrawLoadingProgress(int iPercent, std::string_view mapName) {
    // A map without a view row gets no loading screen, not even the fallback picture.
    if (!MapLoadingPicture::FindMapViewRow(mapName)) {
        return;
    }
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    const std::string picturePath = FindLoadingPicturePath(mapName);
    NiPointer<NiTexture> picture;
    if (!picturePath.empty()) {
        picture = FieldLoadingPicture(picturePath);
    }
    const std::string stripPath = std::string(GetMenuResourcePath()) + "loading\\NowLoadingTextColor.tga";
    NiPointer<NiTexture> strip = FieldLoadingPicture(stripPath);
    const float width = LoadingStripWidth(iPercent);
    // A loading picture is a 1024 x 768 screen layout; a picture kept in a larger texture
    // (the bars of the loading screen below it) shows that part only.
    float pictureRight = 1.0f;
    float pictureBottom = 1.0f;
    // Each direction is cut on its own, and only if the texture is larger than the layout: a 2048
    // x 1024 texture gives 0.5 across and 0.75 down, while one of 1024 x 768 or less is shown
    // whole.
    if (picture && picture->GetWidth() > kFieldLayoutWidth && picture->GetHeight() > 0) {
        pictureRight = static_cast<float>(kFieldLayoutWidth) / static_cast<float>(picture->GetWidth());
    }
    if (picture && picture->GetHeight() > kFieldLayoutHeight) {
        pictureBottom = static_cast<float>(kFieldLayoutHeight) / static_cast<float>(picture->GetHeight());
    }
    NiPointer<NiScreenElements> background =
        MakeLoadingScreenElement(0.0f, 0.0f, 1.0f, 1.0f, pictureRight, picture, pictureBottom);
    // The width serves as both the strip's size on screen and the right edge of the texture part
    // shown. Progress therefore uncovers more of the strip instead of stretching it: at 50 percent
    // the left three quarters of the image cover the left three quarters of the screen.
    NiPointer<NiScreenElements> progress =
        MakeLoadingScreenElement(0.0f, kFieldStripTop, width, kFieldStripHeight, width, strip);
    PresentLoadingScreen(renderer, background, progress);
}
