// The map load: the map-object file and the files beside it fill the field scene with
// one map, and the reload of the map already there re-reads its fog depth.

#include "world/FieldScene.h"

#include "app/GameFrameClock.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "data/WorldTables.h"
#include "engine/collision/NiBoundingVolumeGeometry.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiSceneHelpers.h"
#include "platform/Log.h"
#include "world/CRkTerrain.h"
#include "world/MapObjectExtract.h"
#include "world/MapObjectFile.h"
#include "world/WdEffect.h"
#include "world/WdFadeNode.h"
#include "world/WdSceneSearch.h"
#include "world/WorldConfigList.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Names the ground objects. Never reset while the program runs, so the names stay unique
// across map loads.
std::uint32_t g_uiGroundObjectCounter = 0;

// DataObjects hands this, the grid and the cell to both the animated and the static quads, so a
// change here affects the two alike.
constexpr int kMapLoadQuadLevels = 5;
constexpr int kMapLoadQuadGrid = 512;
constexpr float kMapLoadQuadCell = 50.0f;
// The map-view row's map-effect model name (empty or "-": none).
constexpr std::size_t kMapLoadEffectNameOffset = 168;
// With the offset above, the field covers positions 168 to 199 of the row; MapEffect checks that
// the row has them before it reads.
constexpr std::size_t kMapLoadEffectNameSize = 32;
// LoadMapObjects gives this name to the wire frames and then searches for it to hide them, so both
// uses must stay the same.
constexpr const char* kMapLoadWireName = "WireABVTemp";

// The model of a data path, as a single top node; null (logged) when it does not load.
NiNodePtr MapLoadModel(const std::string& path, NiTexturePalette* palette = nullptr) {
    NiNodePtr model;
    if (!LoadNifNode(path.c_str(), model, palette)) {
        platform::Log(platform::LogLevel::Warning, "map load: the model %s did not load",
                      path.c_str());
        return nullptr;
    }
    return model;
}

// Newly attached children need all three: effects and properties are passed down to the geometry,
// and Update sets world transforms and bounds.
void MapLoadUpdateWhole(NiNode* node) {
    node->UpdateEffects();
    node->UpdateProperties();
    node->Update(0.0f);
}

// A fault of the file (a model that does not load is logged where it is loaded).
bool MapLoadFailed(const std::string& path, const MapObjectFile::Result& result) {
    if (!result.Ok()) {
        platform::Log(platform::LogLevel::Error, "map load: %s: %s", path.c_str(),
                      result.m_kError.c_str());
    }
    // False in both cases, so LoadMapObjects can log the fault and leave in a single return
    // statement.
    return false;
}

} // namespace

// The steps of a full load that build from the map-object file.
class FieldSceneMapLoad {
public:
    // Keeps references only, so the scene and the file must outlive this object. The steps expect
    // a scene that ClearMap has emptied, and LoadMapObjects runs them in the order they are
    // declared.
    FieldSceneMapLoad(FieldScene& scene, const MapObjectFile& file)
        : m_kScene(scene), m_kFile(file) {}

    // A file without a sky is valid: the root is still updated and the step succeeds. Only a named
    // model that does not load stops the map.
    bool Sky() {
        if (m_kFile.m_iSkyCount != 0) {
            NiNodePtr sky = MapLoadModel(m_kFile.m_kSky);
            if (!sky) {
                return false;
            }
            m_kScene.m_spSkyRoot->AttachChild(sky);
            m_kScene.AttachSky(sky);
        }
        MapLoadUpdateWhole(m_kScene.m_spSkyRoot);
        return true;
    }

    // The effect is optional. A missing or short row, an empty name, "-" or a model that does not
    // load each end this step without failing the map load.
    void MapEffect(const DataRow& view) {
        if (!view || !view.Has(kMapLoadEffectNameOffset, kMapLoadEffectNameSize)) {
            return;
        }
        const std::string_view name = view.Text(kMapLoadEffectNameOffset, kMapLoadEffectNameSize);
        if (name.empty() || name == "-") {
            return;
        }
        const std::string path = std::string(GetEffectResourcePath()) + std::string(name) + ".nif";
        NiNodePtr effect;
        if (LoadNifNode(path.c_str(), effect)) {
            m_kScene.m_spMapEffect = effect.Get();
            m_kScene.AttachEffectNode(effect);
        }
    }

    // Stops at the first model that does not load; the ones attached before it stay. World
    // transforms are left to the later update of the scene root.
    bool Water() {
        for (const std::string& name : m_kFile.m_kWater) {
            NiNodePtr water = MapLoadModel(name);
            if (!water) {
                return false;
            }
            m_kScene.m_spWaterRoot->AttachChild(water);
        }
        return true;
    }

    // Each model is named, updated, stripped for its room shell if needed, passed to the collision
    // and pick-mesh extraction, attached, and then given to the room builder. A model that does
    // not load ends the step and leaves the earlier ones in place.
    bool GroundObjects() {
        RoomGroupBuilder& rooms = m_kScene.m_kRoomGroupBuilder;
        rooms.Reset();
        NiNode* root = m_kScene.m_spGroundObjectRoot;
        for (const std::string& name : m_kFile.m_kGroundObjects) {
            NiNodePtr ground = MapLoadModel(name);
            if (!ground) {
                return false;
            }
            // Large enough for any 32-bit counter: 4294967295 is ten digits plus the terminator.
            char number[16];
            std::snprintf(number, sizeof(number), "%u", g_uiGroundObjectCounter++);
            ground->SetName(number);
            // Sets the model's world transforms before the extraction calls below work on its
            // nodes.
            ground->Update(0.0f);
            if (m_kScene.m_ucMapKind == 2) {
                // A mini house keeps one variant of its floor, walls and roof.
                m_kScene.m_kRoomShell.Apply(ground, m_kScene.m_spCollisionRoot, 0, 0, 0);
            }
            // Must follow the room shell step, so that the extraction sees a mini house as that
            // step left it.
            ExtractCDNodes(ground, m_kScene.m_spCollisionRoot);
            ExtractMNodes(ground, m_kScene.m_spPickMeshRoot);
            // A mini house's own objects are registered by the mini-house code
            // (MiniHouseRoom) when it places them.
            root->AttachChild(ground);
            rooms.Build(ground);
        }
        // The builder gathers rooms over the whole loop, so its group is attached once at the end,
        // if there is one.
        if (rooms.GetRoomGroup()) {
            root->AttachChild(rooms.GetRoomGroup());
        }
        return true;
    }

    // The light lines in file order, each applied once it is read whole; false at the
    // first that is not.
    bool Lights(const MapObjectFile::Result& read) {
        using Section = MapObjectFile::Section;
        if (!read.HasRead(Section::GlobalLight)) {
            return false;
        }
        // Clearing must come first, because AddGlobalLight refuses an id that is already there.
        // The file's own colour takes id 0, the zones add ids from 1, and applying 0 makes the
        // map's colour current. The zone file may be missing, so its result is ignored.
        m_kScene.ClearGlobalLights();
        m_kScene.AddGlobalLight(0, m_kFile.m_kGlobalLight);
        m_kScene.LoadGlobalLightFile(m_kScene.GetMapName());
        m_kScene.ApplyGlobalLight(0);
        if (!read.HasRead(Section::Fog)) {
            return false;
        }
        m_kScene.SetFogColor(m_kFile.m_kFogColor);
        m_kScene.SetFogDepth(m_kFile.m_fFogDepth);
        if (!read.HasRead(Section::BackGroundColor)) {
            return false;
        }
        m_kScene.SetBackgroundColor(m_kFile.m_kBackgroundColor);
        if (!read.HasRead(Section::Frustum)) {
            return false;
        }
        m_kScene.SetBaseViewDistance(m_kFile.GetViewDistance());
        return true;
    }

    // Replaces both object roots, points the quads at the new ones and then places every instance.
    // It has no failure result: a model or clone that cannot be made is skipped.
    void DataObjects() {
        FieldScene& s = m_kScene;
        s.m_spObjectRoot->DetachChild(s.m_spStaticObjectRoot);
        s.m_spObjectRoot->DetachChild(s.m_spAnimatedObjectRoot);
        s.m_spStaticObjectRoot = new NiNode;
        s.m_spAnimatedObjectRoot = new NiNode;
        s.m_spObjectRoot->AttachChild(s.m_spAnimatedObjectRoot);
        s.m_spObjectRoot->AttachChild(s.m_spStaticObjectRoot);
        s.RehangShadows();
        // The quads are given the root they work under, so they must be set up again after the
        // roots are replaced and before Place inserts anything.
        s.m_kAnimatedQuads.Init(kMapLoadQuadLevels, kMapLoadQuadGrid, kMapLoadQuadCell,
                                s.m_spAnimatedObjectRoot);
        s.m_kStaticQuads.Init(kMapLoadQuadLevels, kMapLoadQuadGrid, kMapLoadQuadCell,
                              s.m_spStaticObjectRoot);
        s.ClearAnimatedObjects();
        for (const MapObjectFile::DataObject& block : m_kFile.m_kDataObjects) {
            // A model that does not load costs its instance lines only.
            NiNodePtr model = MapLoadModel(block.m_kModel, s.GetTexturePalette());
            if (!model) {
                continue;
            }
            // Decided once per model and shared by its instances, since they are clones of the
            // same tree.
            const bool animated = IsAnimatedModel(model);
            for (const MapObjectFile::Instance& instance : block.m_kInstances) {
                Place(model, instance, animated);
            }
        }
    }

private:
    // Puts one copy of the model into the scene. Its "#CD" part moves to the collision root, and
    // the rest goes to the animated quads or, wrapped in a fade node, to the static quads.
    void Place(NiNode* model, const MapObjectFile::Instance& instance, bool animated) {
        FieldScene& s = m_kScene;
        // Names are copied exactly: the "#CD" part and the picks look for them.
        NiCloneContext context;
        context.m_eCopyType = COPY_EXACT;
        NiNodePtr clone = NiDynamicCast<NiNode>(model->CloneInContext(context));
        if (!clone) {
            return;
        }
        NiMatrix3 rotation;
        instance.m_kRotation.ToRotation(rotation);
        // The sign of the scale is dropped, so -1.5 places the object at 1.5 and does not mirror
        // it.
        const float scale = std::fabs(instance.m_fScale);
        // The smart pointer matters here: it keeps the part alive between leaving the clone and
        // joining the holder.
        if (NiAVObjectPtr collision = clone->GetObjectByName("#CD")) {
            collision->SetAppCulled(false);
            // Once out of the clone, the part no longer inherits the instance's placement, so the
            // holder repeats the same translation, rotation and scale.
            NiNodePtr holder = new NiNode;
            holder->SetTranslate(instance.m_kTranslation);
            holder->SetRotate(rotation);
            holder->SetScale(scale);
            if (NiNode* parent = collision->GetParent()) {
                parent->DetachChild(collision);
            }
            holder->AttachChild(collision);
            s.m_spCollisionRoot->AttachChild(holder);
        }
        clone->SetTranslate(instance.m_kTranslation);
        clone->SetRotate(rotation);
        clone->SetScale(scale);
        if (animated) {
            clone->Update(0.0f);
            clone->Update(0.0f);
            WdEffect effect;
            effect.Attach(clone);
            effect.UpdateAll(g_fAppTime);
            // An end time of 0 means there is nothing to time, so the clone falls through to the
            // static path even though its model counts as animated.
            if (effect.GetEndTime() != 0.0f) {
                s.m_kAnimatedObjects.push_back(NiAVObjectPtr(clone.Get()));
                s.m_kAnimatedTimings[clone] = {effect.GetEndTime(), g_fAppTime};
                // When the quads refuse the clone, both records are undone, so the list and the
                // timings hold only objects that are in the quads. pop_back is right because the
                // clone was the last one pushed.
                if (!s.m_kAnimatedQuads.Insert(clone)) {
                    s.m_kAnimatedTimings.erase(clone);
                    s.m_kAnimatedObjects.pop_back();
                }
                return;
            }
        }
        // The fade node takes the clone's placement and children; the clone goes.
        NiPointer<WdFadeNode> fade = new WdFadeNode(clone, true);
        clone = nullptr;
        // Gives the node its world transform and bound before the quads receive it.
        fade->Update(0.0f);
        s.m_kStaticQuads.Insert(fade);
    }

    FieldScene& m_kScene;
    const MapObjectFile& m_kFile;
};

// A full load blocks for a long time, so LoadMapObjects calls this between its slow steps to keep
// the zone connection answered. Flush sends the answer without waiting for later traffic. Without
// a connected zone it does nothing.
void FieldScene::KeepZoneAlive() {
    Net* zone = NetMgr::Instance().GetZone();
    if (zone && zone->IsConnected()) {
        zone->SendKeepAliveAnswer();
        zone->Flush();
    }
}

// A reload keeps the scene and refreshes only the light and fog animation, the fog depth and the
// view distance. A full load clears the map and rebuilds it. False can follow a stop partway,
// which leaves the finished steps in place, or a complete map whose block maps did not load.
bool FieldScene::LoadMapObjects(bool bReload) {
    ClearViewDistanceLock();
    if (!bReload && m_kMiniHouse.IsInMiniHouse()) {
        LeaveMiniHouse();
    }
    DrawLoadingProgress(40);
    std::string path;
    BuildMapFilePath(path, "zrmd");

    if (bReload) {
        LoadLightFogAnimation();
        std::vector<float> depths;
        if (!path.empty() && MapObjectFile::ScanFogDepthsFile(path, depths)) {
            // The depths are applied in file order, so the last one stands: 0.3 followed by 0.5
            // leaves 0.5. A file that cannot be scanned keeps the present depth, and the reload
            // still returns true.
            for (const float depth : depths) {
                SetFogDepth(depth);
            }
        }
        ApplyViewDistance();
        return true;
    }

    KeepZoneAlive();
    ClearMap();
    const DataRow view = FindMapViewInfoRow(m_kMapName);
    m_bScenarioMap = m_kMapName == "Rou" || m_kMapName == "Eld";
    DrawLoadingProgress(60);
    LoadTerrain(); // a map without terrain still gets its objects
    DrawLoadingProgress(70);
    KeepZoneAlive();

    std::string text;
    // The old map is already gone by now, so a failure here leaves at most the terrain. It also
    // ensures that the path is not empty where its ending is cut off for the block maps.
    if (path.empty() || !MapObjectFile::ReadText(path, text)) {
        platform::Log(platform::LogLevel::Error, "map load: %s does not open", path.c_str());
        return false;
    }
    // Comes before GroundObjects, which treats the models of the same map kind specially.
    if (m_ucMapKind == 2) {
        EnterMiniHouse(m_bHouseOwner);
    }
    MapObjectFile file;
    // The text is parsed in one go, and the result records which sections were read. A fault late
    // in the file therefore still lets the earlier sections be built.
    const MapObjectFile::Result read = file.Read(text);
    using Section = MapObjectFile::Section;
    FieldSceneMapLoad load(*this, file);

    if (!read.HasRead(Section::Sky) || !load.Sky()) {
        return MapLoadFailed(path, read);
    }
    load.MapEffect(view);
    KeepZoneAlive();
    // Water and ground objects are built before their sections are checked, so entries read ahead
    // of a fault are still placed. The sky is checked first.
    const bool water = load.Water();
    DrawLoadingProgress(85);
    KeepZoneAlive();
    if (!water || !read.HasRead(Section::Water)) {
        return MapLoadFailed(path, read);
    }
    const bool ground = load.GroundObjects();
    KeepZoneAlive();
    if (!ground || !read.HasRead(Section::GroundObject)) {
        return MapLoadFailed(path, read);
    }
    if (!load.Lights(read)) {
        return MapLoadFailed(path, read);
    }
    KeepZoneAlive();

    load.DataObjects();
    // Noted here but acted on only after the updates below, so that objects placed before a fault
    // are still brought up to date.
    const bool objects = read.HasRead(Section::DataObjects);
    DrawLoadingProgress(90);
    // Place hangs the collision holders without updating them, so their world transforms are set
    // here together.
    m_spCollisionRoot->Update(0.0f);
    m_spGroundObjectRoot->SetCollisionObject(nullptr);
    // Runs after the last static insert, so that it covers the complete set.
    m_kStaticQuads.Optimize();
    if (!objects) {
        return MapLoadFailed(path, read);
    }

    // Wire frames of the collision volumes, hidden until a debug switch shows them.
    AttachBoundingVolumeGeometry(m_spMapRoot, NiColor(0.0f, 0.0f, 1.0f), 1.0f, kMapLoadWireName,
                                 false);
    WdFindObjectByName wires;
    wires.Find(m_spMapRoot, kMapLoadWireName);
    for (unsigned int i = 0; i < wires.GetCount(); ++i) {
        wires.GetAt(i)->SetAppCulled(true);
    }
    // Follows the wire frames so that they are included too. The bound read next is valid only
    // after this update.
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    m_spSceneRoot->Update(0.0f, false);
    const NiBound& bound = m_spSceneRoot->GetWorldBound();
    // The top of the scene's bounding sphere: a centre at z 100 with radius 500 gives 600. It can
    // lie above the highest object.
    m_fCeilingHeight = bound.GetCenter().z + bound.GetRadius();

    // Replaces the starting colours from InitLights. m_pkWorldConfig holds the same light, and the
    // configuration list is loaded further down, after these values are set.
    SetMainLightAmbient(file.m_kAmbient);
    SetMainLightDiffuse(file.m_kDiffuse);
    KeepZoneAlive();
    DrawLoadingProgress(95);

    // A map without a usable block map still gets its doors, areas, light and settings.
    const bool blocks =
        LoadBlockMaps(path.substr(0, path.size() - std::string_view(".zrmd").size()));
    KeepZoneAlive();
    LoadLightFogAnimation();
    std::string conf;
    BuildMapFilePath(conf, "conf");
    if (WorldConfigList* list = GetWorldConfigList()) {
        // The map's own settings are tried first, and the shared defaults only when those do not
        // load.
        if (!list->Load(conf)) {
            list->Load("Default.conf");
        }
    }
    // A last pass over the whole scene, after the block maps, the animation and the configuration
    // have been loaded.
    m_spSceneRoot->Update(0.0f);
    return blocks;
}
