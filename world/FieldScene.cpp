// The field scene's life cycle: set-up, the frame's update and render, clearing a map,
// release, the map file paths and the block maps of a map.

#include "world/FieldScene.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/Log.h"
#include "world/CMagicCircleController.h"
#include "world/CRkTerrain.h"
#include "world/CWorldConfig.h"
#include "world/FieldLoadingPictures.h"
#include "world/GroundDecalBuilder.h"
#include "world/Shadow.h"
#include "world/WdABVPicking.h"
#include "world/WdMakeBlockInfo_Byte.h"
#include "world/WorldConfigList.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr unsigned int kFieldVisibleArraySize = 1024;
constexpr unsigned int kSkyVisibleArraySize = 16;

// Puts the depth of everything drawn until the next camera change at the value the depth
// buffer is cleared to: the far plane, whatever the geometry's distance.
void DrawAtClearedDepth(NiRenderer& renderer) {
    // With a renderer that is not the DirectX 9 one, or without a device, the viewport stays as it
    // is and the sky keeps its ordinary depth.
    auto* device = NiDynamicCast<NiDX9Renderer>(&renderer);
    if (!device || !device->GetD3DDevice()) {
        return;
    }
    D3DVIEWPORT9 port = device->GetD3DViewport();
    // Equal limits squeeze the whole depth range into one value: with a clear value of 1.0 a sky
    // vertex gets depth 1.0 whether it is 50 or 50000 units away.
    port.MinZ = renderer.GetDepthClear();
    port.MaxZ = port.MinZ;
    device->GetD3DDevice()->SetViewport(&port);
}

} // namespace

void FieldScene::DetachAllChildren(NiNode* pkNode) {
    // The loop ends because detaching the last slot shortens the array, so it has to work from the
    // end. A null node is accepted and does nothing, which lets ClearMap pass roots that were
    // never built.
    while (pkNode && pkNode->GetArrayCount() > 0) {
        pkNode->DetachChildAt(pkNode->GetArrayCount() - 1);
    }
}

FieldScene& FieldScene::Instance() {
    static FieldScene scene;
    return scene;
}

// Terrain and decal builder exist from construction on, because LoadTerrain and ClearMap use them
// without a null check.
FieldScene::FieldScene()
    : m_pkTerrain(std::make_unique<RkWdTerrain::CRkTerrain>()),
      m_pkDecalBuilder(std::make_unique<GroundDecalBuilder>()) {
    m_kCameraShake.Reset();
}

// At exit the world configuration list may be gone already: Release unregisters.
FieldScene::~FieldScene() = default;

// A step that fails returns at once and leaves what was built before it in place; m_bInitialized
// is set only after the last step, so Resize ignores a half-built scene.
bool FieldScene::Init(float width, float height) {
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return false;
    }
    m_fWidth = width;
    m_fHeight = height;
    if (!BuildSceneGraph() || !InitCamera(width, height)) {
        return false;
    }
    m_kSkyCtrl.Clear();
    if (!InitLights()) {
        return false;
    }
    m_pkPicker = std::make_unique<WdABVPicking>();
    if (!CreateMarkers()) {
        return false;
    }
    CreateBlockMaker();
    const int house = InitMiniHouse(m_spSceneRoot);
    m_bHouseOwner = false;
    if (house != 1) {
        return false;
    }
    // Gamebryo hands lights and properties down to the geometry in these calls, so they come after
    // the set-up steps that change the tree.
    m_spSceneRoot->UpdateEffects();
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->Update(0.0f);
    if (m_spCameraParent) {
        m_spCameraParent->Update(0.0f);
    }
    m_bInitialized = true;
    return true;
}

// Goes from the users of the scene to the nodes that carry them: house, markers, shadows, lights
// and sky let go while their roots still exist, then the smart pointers drop the nodes, with the
// scene root after the roots below it. Clearing m_bInitialized at the end makes Resize ignore new
// sizes until the next Init.
void FieldScene::Release() {
    m_kMiniHouse.Release();
    m_bHouseOwner = false;
    DeleteBlockMaker();
    ReleaseMinimapTexture();
    ReleaseFieldLoadingPictures();
    ReleaseMarkers();
    m_pkPicker.reset();
    ClearShadowPool();
    ReleaseLights();
    ReleaseSky();
    m_spCamera = nullptr;
    m_spCameraParent = nullptr;
    m_kOccluders.clear();
    m_kOccludersNow.clear();
    m_kFading.clear();
    // This detaches the characters from the character root, so it has to run before that root is
    // dropped below.
    ClearCharNodes();
    ClearLightGroups();
    ClearAnimatedObjects();
    m_kStaticQuads.Init(0, 0, 0.0f, nullptr);
    m_kAnimatedQuads.Init(0, 0, 0.0f, nullptr);
    ClearGlobalLights();
    m_kRoomGroupBuilder.Clear();
    m_spCollisionRoot = nullptr;
    m_spPickMeshRoot = nullptr;
    m_aspSpareNodes = {};
    m_spMapEffect = nullptr;
    m_spCharRoot = nullptr;
    m_spGroundObjectRoot = nullptr;
    m_spTerrainRoot = nullptr;
    m_spTerrainHolder = nullptr;
    m_spMapRoot = nullptr;
    m_spObjectRoot = nullptr;
    m_spAnimatedObjectRoot = nullptr;
    m_spStaticObjectRoot = nullptr;
    m_spSkyRoot = nullptr;
    m_spWaterRoot = nullptr;
    m_spEffectRoot = nullptr;
    m_spShadowRoot = nullptr;
    m_spDropItemRoot = nullptr;
    m_spHouseObjectRoot = nullptr;
    m_spCharLightRoot = nullptr;
    m_spActorRoot = nullptr;
    m_spWorldRoot = nullptr;
    m_spSceneRoot = nullptr;
    // At shut-down nothing of the engine may stay behind: the global-light root and the
    // second top-level node go too.
    m_spGlobalLightRoot = nullptr;
    m_spSecondTopNode = nullptr;
    m_spMainLight = nullptr;
    // Replaced rather than set to null: LoadTerrain uses the terrain unchecked, and Init, which
    // may follow, does not create one.
    m_pkTerrain = std::make_unique<RkWdTerrain::CRkTerrain>();
    if (m_pkWorldConfig) {
        if (WorldConfigList* list = GetWorldConfigList()) {
            // The list is given a bare pointer, so the entry is taken off before the configuration
            // is destroyed.
            list->Remove(m_pkWorldConfig.get());
        }
        m_pkWorldConfig.reset();
    }
    m_bInitialized = false;
}

void FieldScene::ReleaseMap() {
    ReleaseMinimapTexture();
    ReleaseFieldLoadingPictures();
    ResetTexturePalette();
    ClearLightFogAnimation();
}

// Unlike Release, this keeps the root nodes, the camera and the scene lights and only empties the
// map's branches, so the next map load can fill the same tree again.
void FieldScene::ClearMap() {
    ReleaseMinimapTexture();
    // The occluder and fading sets hold bare pointers. They are emptied before the objects are
    // detached below, since detaching may drop the last reference to an object.
    m_kOccluders.clear();
    m_kOccludersNow.clear();
    m_kFading.clear();
    ResetTexturePalette();
    // An existing picker is exchanged for a fresh one; before Init there is none, and none is made
    // here.
    if (m_pkPicker) {
        m_pkPicker = std::make_unique<WdABVPicking>();
    }
    ClearLightFogAnimation();
    ReleaseSky();
    for (NiNode* root : {m_spCharRoot.Get(), m_spEffectRoot.Get(), m_spShadowRoot.Get(),
                         m_spGroundObjectRoot.Get(), m_spTerrainHolder.Get(),
                         m_spAnimatedObjectRoot.Get(), m_spStaticObjectRoot.Get(),
                         m_spSkyRoot.Get(), m_spWaterRoot.Get(), m_spCollisionRoot.Get(),
                         m_spPickMeshRoot.Get(), m_aspSpareNodes[0].Get(),
                         m_aspSpareNodes[1].Get()}) {
        DetachAllChildren(root);
    }
    // The colour groups go with the map, so a long session never runs out of slots.
    ClearLightGroups();
    // These containers hold bare pointers as well. A node of the next map could be created at the
    // address of a freed one, and HasChar would then take it for a character already in the scene.
    m_kCharNodes.clear();
    m_kHungBefore.clear();
    m_kHungNow.clear();
    m_kRoomGroupBuilder.Clear();
    ClearAnimatedObjects();
    if (const auto& clear = GetWorldServices().m_kClearMapObjects) {
        clear();
    }
    if (const auto& decals = GetWorldServices().m_kRemoveDecals) {
        decals();
    }
    if (m_spMapEffect && m_spEffectRoot) {
        m_spEffectRoot->DetachChild(m_spMapEffect);
    }
    m_spMapEffect = nullptr;
    // The assignment destroys the old terrain. The skill area mark and the decal builder were
    // given its address, so both get the new one right after it.
    m_pkTerrain = std::make_unique<RkWdTerrain::CRkTerrain>();
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetTerrain(m_pkTerrain.get());
    }
    m_pkDecalBuilder->SetTerrain(m_pkTerrain.get());
    // The pooled shadows lay themselves on the new terrain, back under the emptied root.
    RehangShadows();
}

void FieldScene::Resize(float width, float height) {
    // A size of 0 by 0 is ignored, so the last usable size stays in force.
    if (m_bInitialized && width > 0.0f && height > 0.0f) {
        m_fWidth = width;
        m_fHeight = height;
        // The field of view in degrees is kept; only the size it is applied to changes.
        SetViewportSize(width, height);
    }
}

void FieldScene::Update(float fTime) {
    UpdateSky(fTime);
    UpdateEnvironment(fTime);
    // The camera step sets the view centre and the camera pose, so the steps after it work with
    // this frame's values and the two before it with those of the frame before.
    UpdateCamera(fTime);
    UpdateMoveTargetMark(fTime);
    UpdateTargetMark(fTime);
    FollowPlayer(fTime);
    UpdateShadows(fTime);
    if (m_kMiniHouse.IsInMiniHouse()) {
        UpdateMiniHouse(fTime);
    }
    UpdateSkillArea(fTime);
    UpdateDecals(fTime);
    UpdateCharacters(fTime);
}

void FieldScene::FollowPlayer(float fTime) {
    const auto& nodeOf = GetWorldServices().m_kMainCharNode;
    // The service may be unset and the player may not exist yet; in both cases sky and map effect
    // stay where they were.
    NiAVObject* node = nodeOf ? nodeOf() : nullptr;
    if (!node) {
        return;
    }
    if (m_spSkyRoot) {
        // The sky is drawn in a pass of its own: nothing else updates it.
        m_spSkyRoot->SetTranslate(node->GetTranslate());
        m_spSkyRoot->Update(fTime);
    }
    if (m_spMapEffect) {
        NiPoint3 below = node->GetTranslate();
        below.z -= 100.0f;
        // With the player at height 350 the effect stands at 250. Only its local position is set
        // here; the world position follows when the tree above it is updated.
        m_spMapEffect->SetTranslate(below);
    }
}

void FieldScene::UpdateMiniHouse(float fTime) {
    m_kMiniHouse.TestPlacement(fTime);
    m_kMiniHouse.Update(fTime);
}

void FieldScene::UpdateSkillArea(float fTime) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->Update(fTime);
    }
}

void FieldScene::UpdateDecals(float fTime) {
    if (const auto& decals = GetWorldServices().m_kUpdateDecals) {
        decals(fTime);
    }
}

void FieldScene::RenderPass(NiNode* pkRoot, const NiFrustum& kFrustum, NiVisibleArray& kArray) {
    if (!m_spCamera || !pkRoot) {
        return;
    }
    // Sky and scene share one camera, so the frustum has to be set before culling, not just before
    // drawing.
    m_spCamera->SetViewFrustum(kFrustum);
    NiCullingProcess culler(&kArray);
    NiCullAndRenderScene(m_spCamera, pkRoot, culler, &kArray);
}

void FieldScene::RenderSky(NiVisibleArray& kArray) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !m_spCamera || !m_spSkyRoot) {
        return;
    }
    m_spCamera->SetViewFrustum(m_kSkyFrustum);
    renderer->SetViewCamera(m_spCamera);
    // Has to follow SetViewCamera: a camera change sets the viewport again and would undo the
    // single depth value.
    DrawAtClearedDepth(*renderer);
    kArray.RemoveAll();
    NiCullingProcess culler(&kArray);
    culler.Process(m_spCamera, m_spSkyRoot, &kArray);
    NiRenderVisibleArray(m_spCamera, kArray);
    // The main camera again, with the full depth range.
    m_spCamera->SetViewFrustum(m_kMainFrustum);
    // When the sky runs as the underlay, the scene's pass is still going on. The blended geometry
    // drawn next uses the camera and viewport left here, and would otherwise be drawn with the
    // sky's frustum at the far depth.
    renderer->SetViewCamera(m_spCamera);
}

void FieldScene::Render() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    // The next frame is cleared with the map's background colour.
    if (renderer) {
        renderer->SetBackgroundColor(m_kBackgroundColor);
    }
    NiVisibleArray visible(kFieldVisibleArraySize, kFieldVisibleArraySize);
    NiVisibleArray sky(kSkyVisibleArraySize, kSkyVisibleArraySize);
    // The sky goes behind the opaque scene, so that the pixels the scene covers are never
    // shaded for it; the blended geometry is drawn over it as it was over a sky drawn
    // first. Without a sorting accumulator the sky is drawn first.
    auto* accumulator =
        renderer ? NiDynamicCast<NiBackToFrontAccumulator>(renderer->GetAccumulator()) : nullptr;
    if (!accumulator) {
        RenderSky(sky);
        RenderPass(m_spSceneRoot, m_kMainFrustum, visible);
        return;
    }
    // The callback refers to the local sky array, so it must be taken off the accumulator before
    // this function returns; a later pass would otherwise call it with an array that no longer
    // exists.
    accumulator->SetUnderlay([this, &sky] { RenderSky(sky); });
    RenderPass(m_spSceneRoot, m_kMainFrustum, visible);
    // A pass that drew nothing never ran it.
    accumulator->SetUnderlay(nullptr);
}

void FieldScene::BuildMapFilePath(std::string& out, const char* pcExtension) const {
    const char* folder = nullptr;
    switch (m_ucMapKind) {
    case 0:
    case 4:
    case 6:
    case 7:
        folder = "field";
        break;
    case 1:
        folder = "KDfield";
        break;
    case 2:
        folder = "MHfield";
        break;
    case 3:
        folder = "IDfield";
        break;
    default:
        return; // kinds 5 and above 7 have no map folder
    }
    // The map's file name: the map table's 12-character name.
    const std::string name = m_kMapName;
    // Kind 0 with the name "Rou" and the extension "ini" gives the map folder followed by
    // "field\Rou\Rou.ini". A null extension leaves the path ending in the dot.
    out = std::string(GetResourcePath(ResourceFolder::Map)) + folder + "\\" + name + "\\" + name +
          "." + (pcExtension ? pcExtension : "");
}

NiAVObject* FieldScene::FindGroundObject(const char* pcName) const {
    if (!m_spGroundObjectRoot || !pcName) {
        return nullptr;
    }
    return m_spGroundObjectRoot->GetObjectByName(pcName);
}

const RkWdTerrain::CRkTerrain* FieldScene::GetTerrain() const {
    // The foreign terrain only replaces the answer given here; LoadTerrain and ClearMap go on
    // working with the scene's own.
    return m_pkForeignTerrain ? m_pkForeignTerrain : m_pkTerrain.get();
}

bool FieldScene::LoadTerrain() {
    std::string path;
    BuildMapFilePath(path, "ini");
    // BuildMapFilePath leaves the string untouched for a kind without a folder, so an empty path
    // means that no such file can exist. The terrain already hanging in the scene stays in that
    // case.
    if (path.empty()) {
        return false;
    }
    // The old terrain leaves the holder before the new one is read, so after a failed load the
    // holder is empty.
    DetachAllChildren(m_spTerrainHolder);
    const bool loaded = m_pkTerrain->Load(path);
    // A load may succeed without giving a root; then nothing is hung in the scene and the result
    // is still true.
    if (loaded && m_pkTerrain->GetRoot() && m_spTerrainHolder) {
        m_spTerrainHolder->AttachChild(m_pkTerrain->GetRoot());
        m_spTerrainHolder->UpdateProperties();
        m_spTerrainHolder->UpdateEffects();
        m_spTerrainHolder->Update(0.0f);
    }
    if (!loaded) {
        platform::Log(platform::LogLevel::Error, "world: the terrain %s did not load", path.c_str());
    }
    return loaded;
}

bool FieldScene::IsInArea(std::string_view name, float x, float y) const {
    const AreaInfoData::AE_Shape* shape = m_kAreaInfo.Find(name);
    return shape && shape->Contains(x, y);
}

bool FieldScene::HasArea(std::string_view name) const {
    return m_kAreaInfo.Find(name) != nullptr;
}

void FieldScene::CreateBlockMaker() {
    m_pkBlockMaker = std::make_unique<WdMakeBlockInfo_Byte>();
}

void FieldScene::DeleteBlockMaker() {
    m_pkBlockMaker.reset();
}

bool FieldScene::LoadBlockMaps(std::string_view basePath) {
    const std::string base(basePath);
    if (!m_pkBlockMaker) {
        CreateBlockMaker();
    }
    // A map without a usable block map still gets its doors and areas; the path finder
    // reads the file too, so a refused one leaves no block map of the previous map behind.
    const bool blocks = m_pkBlockMaker->Load(base + ".zrbd");
    // The result is not used here. The queries below look at GetRows() instead, where 0 stands for
    // no block map.
    m_kPathFinder.LoadBlockFile(base + ".zrbd");
    if (!blocks) {
        platform::Log(platform::LogLevel::Error, "map %s: no block map; nothing is blocked",
                      base.c_str());
    }
    m_kDoorBlocks.Clear();
    m_kDoorBlocks.SetTarget(&m_kPathFinder);
    // The doors write their cells into the path finder's bitmap, so they are read after the block
    // file has filled it and after the target is set.
    m_kDoorBlocks.Load(base + ".sbi");
    if (!m_kAreaInfo.Load(base + ".aid")) {
        // Without this, IsInArea would go on answering with the areas of the map before.
        m_kAreaInfo.Clear();
    }
    return blocks;
}

bool FieldScene::IsBlocked(float x, float y) const {
    // The row count is tested first because the path finder calls a point outside its map blocked;
    // with no map loaded, that would block the whole field.
    return m_kPathFinder.GetRows() != 0 && m_kPathFinder.IsPointBlocked(x, y);
}

bool FieldScene::IsAreaBlocked(float x, float y) const {
    return m_kPathFinder.GetRows() != 0 && m_kPathFinder.IsAreaBlocked(x, y);
}

int FieldScene::FindPath(float fromX, float fromY, float toX, float toY, float (*points)[2],
                         int capacity, bool& reachesGoal) const {
    // Set before the first return, so each early exit reports a goal that was not reached.
    reachesGoal = false;
    BlockPathFinder::Cell start;
    BlockPathFinder::Cell goal;
    // CellOf refuses a coordinate that is not a number or lies absurdly far away. The start and
    // goal cells are filled in by these tests, so they may be used only after all of them have
    // passed.
    if (!points || capacity < 1 || !BlockPathFinder::CellOf(fromX, start.x) ||
        !BlockPathFinder::CellOf(fromY, start.y) || !BlockPathFinder::CellOf(toX, goal.x) ||
        !BlockPathFinder::CellOf(toY, goal.y)) {
        return 0;
    }
    if (m_kPathFinder.GetRows() == 0) {
        if (start == goal) {
            return 0;
        }
        // The goal's exact coordinates are handed out here, while a searched path gives cell
        // corners.
        points[0][0] = toX;
        points[0][1] = toY;
        reachesGoal = true;
        return 1;
    }
    m_kPathFinder.SetStart(start);
    m_kPathFinder.SetGoal(goal);
    m_kPathFinder.Search();
    // The result is a view into the finder's own buffers and holds only until the next search.
    // Although this method is const, it changes those buffers, so two searches must not overlap.
    const std::span<const BlockPathFinder::Cell> result = m_kPathFinder.GetResult();
    // A path made of the start cell alone means there is nowhere to go, and it is reported as no
    // waypoints.
    if (result.size() == 1 && result[0] == start) {
        return 0;
    }
    // A path of 40 cells with a capacity of 32 is cut to its first 32 waypoints.
    const std::size_t count = std::min(result.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < count; ++i) {
        points[i][0] = BlockPathFinder::CornerOf(result[i].x);
        points[i][1] = BlockPathFinder::CornerOf(result[i].y);
    }
    // Both conditions are needed: the search may have stopped short of the goal, or the path may
    // have been cut to the capacity. In the case of 40 cells and 32 places the answer is false
    // even if the search got there, and the caller searches again from the last waypoint.
    reachesGoal = m_kPathFinder.HasReachedGoal() && count == result.size();
    return static_cast<int>(count);
}
