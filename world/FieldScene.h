#pragma once
// The field scene: the one scene of the game world. It owns the scene graph of the current
// map (terrain, objects, characters, shadows, dropped items, effects, sky), the camera and
// its controller, the three scene lights and the fog, the global-light zones, the ground
// markers, the block map with its path finder, the door blocks and the area shapes, and
// the per-map state (name, kind, view distance). The application initialises it once
// after the renderer exists (Init), the frameworks that change maps fill it, and the
// in-game framework drives it every frame (Update, Render).

#include "engine/core/NiColor.h"
#include "engine/core/NiFrustum.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "world/AreaInfoData.h"
#include "world/BlockPathFinder.h"
#include "world/CameraCtrl.h"
#include "world/InstantBlock.h"
#include "world/LightFogCtrl.h"
#include "world/MiniHouseRoom.h"
#include "world/MiniHouseRoomShell.h"
#include "world/Oscillation.h"
#include "world/RoomGroupBuilder.h"
#include "world/SkyCtrl.h"
#include "world/WdMakeQuadScene.h"
#include "world/WorldServices.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace RkWdTerrain {
class CRkTerrain;
}
class Char;
class CMagicCircleController;
class CWorldConfig;
class DataRow;
class DropItem;
struct FieldPickedChar;
class GroundDecalBuilder;
class NiCamera;
class NiFogProperty;
class NiSourceTexture;
class NiTexturePalette;
class NiVisibleArray;
class Shadow;
class WdABVPicking;
class WdMakeBlockInfo_Byte;

// One global-light zone's ambient colour.
class stGlobalLightInfo : public NiRefObject {
public:
    stGlobalLightInfo(float r, float g, float b) : m_kColor(r, g, b) {}
    NiColor m_kColor;
};
NiSmartPointer(stGlobalLightInfo);

// An "AmbLight r g b" text of a global-light zone: the keyword is matched on its first 8
// characters in any case; text after the third number is ignored. False for any other
// text.
bool ScanAmbientLightText(const char* pcText, NiColor& kColor);

// The rotation of a directional light shining along the direction: the direction as the
// first column, two unit vectors at right angles to it as the second and third.
NiMatrix3 LightRotationFromDirection(const NiPoint3& kDirection);

// The colour (0-255 per channel) of the ring under the main character's target.
NiColor TargetMarkColor(int iKind, int iLevelDifference, bool bPartyMember);

// Wraps a camera override angle into [0, 360]; -1 stays -1 (off).
float WrapCameraOverride(float fDegrees);

class FieldScene {
public:
    // The mouse-target answers of the picks.
    enum PickCode : int {
        PICK_NOTHING = 0,
        PICK_CHAR = 1,
        PICK_GROUND = 2,
        PICK_DROP_ITEM = 3,
        PICK_HOUSE_OBJECT = 4,
        PICK_HOUSE_HANDLED = 5,
        PICK_HOUSE_CONFIRMED = 6,
        PICK_HOUSE_TAKEN = 8,
        PICK_HOUSE_FIXED = 9,
        PICK_HOUSE_DROPPED = 10,
    };
    static constexpr float kMissDistance = 3.4028235e38f;
    static constexpr float kDefaultCeiling = 2000.0f;

    // The process-wide field scene.
    static FieldScene& Instance();

    FieldScene();
    virtual ~FieldScene();
    FieldScene(const FieldScene&) = delete;
    FieldScene& operator=(const FieldScene&) = delete;

    // ---- life cycle -----------------------------------------------------------------------
    // Scene graph, camera, sky, lights, picker, markers, block maker, mini house; false at
    // the first step that fails (a missing marker model, no scene root for the mini house).
    bool Init(float width, float height);
    // Drops every engine object the scene holds; Init may follow again.
    void Release();
    // Empties the scene of the current map's content (the name stays).
    void ClearMap();
    // Lets go of what the current map holds beside the scene tree: its minimap picture,
    // its texture palette and its light-and-fog controllers (the name stays).
    void ReleaseMap();
    // Sky, environment, camera, move-target mark, target mark, sky and map effect
    // following the player, shadows, mini house, skill area, decals, characters.
    void Update(float fTime);
    // The scene through the main frustum; the sky, through the sky frustum at the far
    // plane, after the opaque scene and before the blended geometry.
    void Render();
    bool IsInitialized() const { return m_bInitialized; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    // The new window size after a display change (ignored before Init).
    void Resize(float width, float height);

    // The map file of the current map with the extension, by map kind ("field",
    // "KDfield", "MHfield", "IDfield" below the map folder); kinds 5 and above 7 write
    // nothing and the output keeps its content.
    void BuildMapFilePath(std::string& out, const char* pcExtension) const;
    // One frame of the map's loading picture with its strip (half the screen at 0 %,
    // all of it at 100 %), drawn and presented; nothing without a map view row. The
    // second form shows the map about to be entered.
    void DrawLoadingProgress(int iPercent) { DrawLoadingProgress(iPercent, m_kMapName); }
    virtual void DrawLoadingProgress(int iPercent, std::string_view mapName);
    // The strip's width at the percentage: 0.5 + percent / 200.
    static float LoadingStripWidth(int iPercent);
    // The loading picture's path for the map ("Loading\<name>.png", else ".tga"; else
    // the first row's): the ".tga" of the first row is not tested.
    static std::string FindLoadingPicturePath(std::string_view mapName);
    // The ground object of that name, or null.
    NiAVObject* FindGroundObject(const char* pcName) const;

    // ---- map load ---------------------------------------------------------------------------
    // Fills the scene with the current map (name and kind set before): the old map is
    // cleared, the terrain loaded, then the map-object file builds the sky, map effect,
    // water, ground objects, light, fog, background, view distance and placed objects, and
    // the block map, doors, areas, light-and-fog animation and world configuration follow;
    // the loading picture goes from 40 to 95 %. False at a step that fails (what came
    // before stays); a missing block map still lets the later steps run. With `bReload`
    // only the light-and-fog animation, the fog depth and the far plane are read again.
    bool LoadMapObjects(bool bReload);
    // The keep-alive answer on the zone connection, sent between the steps of a long load
    // so that the server does not drop the connection.
    virtual void KeepZoneAlive();
    // The map's room and portal graph of its ground objects.
    RoomGroupBuilder& GetRoomGroupBuilder() { return m_kRoomGroupBuilder; }
    // ---- the frame's character pass, light groups, placed-object timing, shadows ----------
    static constexpr int kLightGroupCount = 30;
    // The colour key of the chars inside the aimed skill's area (blue).
    static constexpr std::uint32_t kSkillAreaKey = 0xFFFF0000u;
    static constexpr float kCharMinCullRadius = 30.0f;
    // The front enemies: within this angle of the view direction, the nearest sorted.
    static constexpr float kFrontEnemyDegrees = 28.0f;
    static constexpr std::size_t kFrontEnemySorted = 5;
    static constexpr float kShadowRange = 1000.0f;
    static constexpr float kCullViewRange = 2000.0f;
    // A colour group of characters: a group node lit by an ambient light of the key's
    // colour, holding the light and the light node the characters hang under.
    struct LightGroup {
        std::uint32_t m_uiKey = 0; // 0: a free slot
        NiNodePtr m_spGroup;
        NiNodePtr m_spLightNode;
    };
    const LightGroup& GetLightGroup(int iSlot) const { return m_akLightGroups[iSlot]; }
    // Frees every slot and takes its group out of the tree.
    void ClearLightGroups();
    // The hostile chars in front of the camera this frame, the nearest first.
    const std::vector<Char*>& GetFrontEnemies() const { return m_kFrontEnemies; }
    // The blob-shadow pool: its wanted size, the shadows, and its upkeep.
    void SetShadowPoolSize(std::size_t count) { m_uiShadowPoolSize = count; }
    std::size_t GetShadowPoolSize() const { return m_uiShadowPoolSize; }
    const std::vector<NiPointer<Shadow>>& GetShadows() const { return m_kShadows; }
    void CreateShadowPool();
    void ClearShadowPool();
    // Every shadow back under the shadow root, laid on the current terrain (a map load).
    void RehangShadows();
    // The two quad scenes of the map's placed objects.
    WdMakeQuadScene& GetStaticQuadScene() { return m_kStaticQuads; }
    WdMakeQuadScene& GetAnimatedQuadScene() { return m_kAnimatedQuads; }
    // A placed object that animates itself: how long its effect runs and when it began.
    struct AnimatedObjectTiming {
        float m_fDuration = 0.0f;
        float m_fStart = 0.0f;
    };
    // The animated objects still waiting for their effect to end, each with its timing;
    // the map load fills both. An object may also have a saved bound, the one it takes
    // back when it joins the animated quad scene.
    std::vector<NiAVObjectPtr>& GetAnimatedObjects() { return m_kAnimatedObjects; }
    std::map<NiAVObject*, AnimatedObjectTiming>& GetAnimatedTimings() { return m_kAnimatedTimings; }
    std::map<NiAVObject*, NiBound>& GetSavedBounds() { return m_kSavedBounds; }
    // Forgets the animated objects, their bounds and the culled quads (which update
    // again).
    void ClearAnimatedObjects();
    // The bound an animated object swept while it waited.
    const NiBound* FindInterimBound(NiAVObject* pkObject) const;
    // The quads whose update the last cull walk switched off (they are too far away).
    const std::vector<NiNodePtr>& GetCulledQuads() const { return m_kCulledQuads; }
    // The map's file name is "Rou" or "Eld" (the in-game framework's scenario maps).
    bool IsScenarioMap() const { return m_bScenarioMap; }
    NiAVObject* GetMapEffect() const { return m_spMapEffect; }

    // ---- the current map ------------------------------------------------------------------
    void SetMapName(std::string_view name) { m_kMapName = name.substr(0, 12); }
    std::string_view GetMapName() const { return m_kMapName; }
    void SetMapKind(std::uint8_t kind) { m_ucMapKind = kind; }
    std::uint8_t GetMapKind() const { return m_ucMapKind; }
    // Loads the map's terrain description ("ini") into the scene's terrain and hangs its
    // root below the terrain holder; false when it does not load.
    bool LoadTerrain();
    // The terrain the ground heights come from. The scene owns its own terrain; tests and
    // tools may point it at another (not owned; null: the scene's own).
    void SetTerrain(const RkWdTerrain::CRkTerrain* terrain) { m_pkForeignTerrain = terrain; }
    const RkWdTerrain::CRkTerrain* GetTerrain() const;
    RkWdTerrain::CRkTerrain* GetOwnTerrain() const { return m_pkTerrain.get(); }
    void SetCeilingHeight(float fHeight) { m_fCeilingHeight = fHeight; }
    float GetCeilingHeight() const { return m_fCeilingHeight; }

    // True when the named area of the current map contains the point (x, y); false when
    // the map has no area of that name.
    bool IsInArea(std::string_view name, float x, float y) const;
    bool HasArea(std::string_view name) const;
    AreaInfoData& GetAreaInfo() { return m_kAreaInfo; }

    // ---- scene graph ------------------------------------------------------------------------
    bool BuildSceneGraph();
    NiNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiNode* GetWorldRoot() const { return m_spWorldRoot; }
    NiNode* GetMapRoot() const { return m_spMapRoot; }
    NiNode* GetTerrainRoot() const { return m_spTerrainRoot; }
    NiNode* GetTerrainHolder() const { return m_spTerrainHolder; }
    NiNode* GetObjectRoot() const { return m_spObjectRoot; }
    NiNode* GetGroundObjectRoot() const { return m_spGroundObjectRoot; }
    NiNode* GetAnimatedObjectRoot() const { return m_spAnimatedObjectRoot; }
    NiNode* GetStaticObjectRoot() const { return m_spStaticObjectRoot; }
    NiNode* GetActorRoot() const { return m_spActorRoot; }
    NiNode* GetHouseObjectRoot() const { return m_spHouseObjectRoot; }
    NiNode* GetShadowRoot() const { return m_spShadowRoot; }
    NiNode* GetDropItemRoot() const { return m_spDropItemRoot; }
    NiNode* GetWaterRoot() const { return m_spWaterRoot; }
    NiNode* GetEffectRoot() const { return m_spEffectRoot; }
    NiNode* GetCharLightRoot() const { return m_spCharLightRoot; }
    NiNode* GetGlobalLightRoot() const { return m_spGlobalLightRoot; }
    NiNode* GetSkyRoot() const { return m_spSkyRoot; }
    NiNode* GetCollisionRoot() const { return m_spCollisionRoot; }
    NiNode* GetPickMeshRoot() const { return m_spPickMeshRoot; }
    NiFogProperty* GetFogProperty() const;

    // The characters in the scene: a char's root node hangs below the character root while
    // it is in the set. AddChar is false for a null node.
    bool AddChar(NiAVObject* pkCharNode);
    void RemoveChar(NiAVObject* pkCharNode);
    // Detaches every child of the character root and empties the set.
    void ClearCharNodes();
    bool HasChar(const NiAVObject* pkCharNode) const { return m_kCharNodes.count(pkCharNode) != 0; }
    NiNode* GetCharRoot() const { return m_spCharRoot; }

    // Attach (updated at time 0) and detach below the effect, drop-item and house-object
    // roots; false for a null node.
    bool AttachEffectNode(NiAVObject* pkNode);
    bool DetachEffectNode(NiAVObject* pkNode);
    bool AttachDropItemNode(NiAVObject* pkNode);
    bool DetachDropItemNode(NiAVObject* pkNode);
    bool AttachHouseObjectNode(NiAVObject* pkNode);
    bool DetachHouseObjectNode(NiAVObject* pkNode);

    // ---- markers, minimap, music --------------------------------------------------------
    bool CreateMarkers();
    void ReleaseMarkers();
    NiAVObject* GetMoveTargetMark() const { return m_spMoveTargetMark; }
    NiNode* GetTargetMark() const { return m_spTargetMark; }
    CMagicCircleController* GetSkillAreaMark() const;
    void SetSkillAreaPosition(const NiPoint3& kPoint);
    void ShowSkillArea(bool bShow);
    void SetSkillAreaSize(float fSize);
    NiTexturePalette* GetTexturePalette() const;
    void ResetTexturePalette();
    bool LoadMinimapTexture();
    bool LoadMinimapTextureOf(std::string_view mapName);
    void ResetMinimapTexture();
    void ReleaseMinimapTexture();
    NiSourceTexture* GetMinimapTexture() const;
    // Plays the current map's music (its MapViewInfo row); a map without a row, or whose
    // music name begins with '-', stops the music instead.
    void PlayMapMusic() const;

    // ---- lights, fog, global light ------------------------------------------------------
    // The main light's colour from three bytes (each divided by 255); the debug command
    // "amblight" sets it.
    void SetLightDirection(std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue);
    bool InitLights();
    void ReleaseLights();
    NiAmbientLight* GetAmbientLight() const;
    NiDirectionalLight* GetCharLight() const;
    NiDirectionalLight* GetMainLight() const;
    void SetAmbientColor(const NiColor& kColor);
    void SetAmbientDiffuse(const NiColor& kColor);
    void SetAmbientSpecular(const NiColor& kColor);
    void SetCharLightAmbient(const NiColor& kColor);
    void SetCharLightDiffuse(const NiColor& kColor);
    void SetCharLightSpecular(const NiColor& kColor);
    void SetMainLightAmbient(const NiColor& kColor);
    void SetMainLightDiffuse(const NiColor& kColor);
    void SetFogColor(const NiColor& kColor);
    // A negative depth becomes 0.
    void SetFogDepth(float fDepth);
    void EnableFog(bool bOn);
    void SetBackgroundColor(const NiColor& kColor) { m_kBackgroundColor = kColor; }
    const NiColor& GetBackgroundColor() const { return m_kBackgroundColor; }
    void ClearLightFogAnimation();
    // The map's "nif" light and fog animation; false when it does not load.
    bool LoadLightFogAnimation();
    // The sky model: its animations span one game day from now on.
    void AttachSky(NiAVObject* pkSky);
    void ReleaseSky();
    LightFogCtrl& GetLightFogCtrl() { return m_kLightFogCtrl; }
    SkyCtrl& GetSkyCtrl() { return m_kSkyCtrl; }
    CWorldConfig* GetWorldConfig() const { return m_pkWorldConfig.get(); }

    void ClearGlobalLights();
    bool AddGlobalLight(int iId, const NiColor& kColor);
    stGlobalLightInfo* FindGlobalLight(int iId) const;
    void ApplyGlobalLight(int iId);
    bool LoadGlobalLightFile(std::string_view mapFileName);
    void DumpGlobalLights() const;
    int GetGlobalLightId() const { return m_iGlobalLightId; }
    std::size_t GetGlobalLightCount() const { return m_kGlobalLights.size(); }

    // ---- camera -----------------------------------------------------------------------------
    bool InitCamera(float width, float height);
    void SetFieldOfView(float fDegrees, float width, float height);
    void SetViewportSize(float width, float height) { SetFieldOfView(m_fFieldOfView, width, height); }
    bool FadeCameraOccluders(const NiPoint3& kFocus, const NiPoint3& kDirection);
    NiCamera* GetCamera() const;
    NiNode* GetCameraParent() const { return m_spCameraParent; }
    CameraCtrl& GetCameraCtrl() { return m_kCameraCtrl; }
    const CameraCtrl& GetCameraCtrl() const { return m_kCameraCtrl; }
    OscillationEx& GetCameraShake() { return m_kCameraShake; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    const NiFrustum& GetSkyFrustum() const { return m_kSkyFrustum; }
    const NiFrustum& GetMainFrustum() const { return m_kMainFrustum; }
    // The map's view distance (at most 20000) times the option's scale; the far plane
    // stays while the server's lock holds.
    void SetBaseViewDistance(float fDistance);
    // The graphics option's level 0-4: scale 0.6 to 1.0.
    void SetViewDistanceLevel(int iLevel);
    // The option's scale itself, held within 0.6 to 1.0.
    void SetViewDistanceScale(float fScale);
    // The server's view distance: the far plane at once, locked until the next map load.
    void SetLockedViewDistance(float fDistance);
    void ClearViewDistanceLock() { m_bViewDistanceLocked = false; }
    bool IsViewDistanceLocked() const { return m_bViewDistanceLocked; }
    void SetCameraZoomStep(float step) { m_kCameraCtrl.SetZoomFactor(step); }
    void SetCameraMinDistance(float distance) { m_kCameraCtrl.SetMinDistance(distance); }
    // The maximum, and the distance down to it when it lies beyond.
    void SetCameraMaxDistance(float distance);
    void SetCameraDistanceNow(float distance) { m_kCameraCtrl.SetDistanceNow(distance); }
    void RotateCameraByMouse(int dx, int dy) { m_kCameraCtrl.RotateByMouse(dx, dy); }
    void ZoomCamera(int delta) { m_kCameraCtrl.Zoom(delta); }
    float GetCameraZoomStep() const { return m_kCameraCtrl.GetZoomFactor(); }
    float GetCameraMinDistance() const { return m_kCameraCtrl.GetMinDistance(); }
    float GetCameraMaxDistance() const { return m_kCameraCtrl.GetMaxDistance(); }
    float GetCameraDistance() const { return m_kCameraCtrl.GetDistance(); }
    // Camera effects: an offset to the focus, yaw and pitch overrides (-1: off) and the
    // distance they use.
    void SetCameraEffect(float x, float y, float z, float fYaw, float fPitch, float fDistance);
    float GetYawOverride() const { return m_fYawOverride; }
    float GetPitchOverride() const { return m_fPitchOverride; }
    // A shake-table row; nothing for an empty row.
    void StartCameraShake(const DataRow& kRow);
    std::size_t GetOccluderCount() const { return m_kOccluders.size(); }
    std::size_t GetFadingCount() const { return m_kFading.size(); }
    bool IsFading(NiAVObject* pkObject) const { return m_kFading.count(pkObject) != 0; }

    // The point the view is centred on (the focus of the last camera update).
    const NiPoint3& GetViewCenter() const { return m_kViewCenter; }
    void SetViewCenter(const NiPoint3& center) { m_kViewCenter = center; }
    // The camera of the frame for the actors' sight and level-of-detail tests: where it
    // stands and how it is turned (the camera update sets them).
    void SetCameraPose(const NiPoint3& position, const NiMatrix3& rotation) {
        m_kCameraPosition = position;
        m_kCameraRotation = rotation;
    }
    const NiPoint3& GetCameraPosition() const { return m_kCameraPosition; }
    const NiMatrix3& GetCameraRotation() const { return m_kCameraRotation; }
    void SetLODScale(float scale) { m_fLODScale = scale; }
    float GetLODScale() const { return m_fLODScale; }

    // ---- ground height and picks ------------------------------------------------------
    // The higher of the terrain and the "#CD" collision surfaces under (x, y); false
    // (z untouched) without terrain or where neither lies.
    bool GetGroundHeight(float x, float y, float& z) const;
    bool PickGroundBelow(float x, float y, NiPoint3& kPoint, float* pfDistance = nullptr) const;
    bool PickRay(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                 float* pfDistance = nullptr);
    bool PickCameraRay(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kPoint,
                       NiPoint3& kNormal, float* pfDistance = nullptr) const;
    bool PickChar(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& pkChar,
                  float& fDistance) const;
    int PickObjectTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& pkChar,
                         DropItem*& pkItem, std::uint16_t& usHouseObject) const;
    int PickMouseTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kGround,
                        Char*& pkChar, DropItem*& pkItem, std::uint16_t& usHouseObject);
    int PickMiniHouse(int iMode, const NiPoint3& kOrigin, const NiPoint3& kDirection,
                      NiPoint3& kPoint, bool bHeld);
    int PickMiniHouseClick(const NiPoint3& kOrigin, const NiPoint3& kDirection, int& iCode,
                           NiPoint3& kPoint);
    WdABVPicking* GetPicker() const { return m_pkPicker.get(); }

    // ---- mini house ---------------------------------------------------------------------
    // 1 with a scene root, 2 without.
    int InitMiniHouse(NiNode* pkSceneRoot) { return m_kMiniHouse.Init(pkSceneRoot); }
    MiniHouseRoom& GetMiniHouse() { return m_kMiniHouse; }
    // A piece of furniture into the room (world/FieldSceneMiniHouse.cpp): 1 done (a piece
    // of the id already there is moved and kept), 0 without the item's or furniture row,
    // 9 when the furniture's model does not load, 2 when a variant model does not. The
    // model is loaded once per item and cloned per piece; the piece stands at the
    // position, turned by the angle, under the room node, showing the model of its state.
    int AddMiniHouseFurniture(std::uint16_t usObjectId, std::uint16_t usItemId,
                              const NiPoint3& kPosition, float fAngle, std::uint8_t ucState,
                              bool bFlag);
    mhObject* FindMiniHouseObject(std::uint16_t usObjectId) const;
    // A new piece from the cached model of its item (with the "_02"/"_03" variants beside
    // the model file): 1 done or the id already there, 2 a variant does not load, 5 not
    // inserted.
    int CreateMiniHouseObject(std::uint16_t usObjectId, std::uint16_t usItemId, const mhResTableElement& kElement);
    // Starts moving the piece a node belongs to (mode 3): 1 started, 0 refused (no
    // furniture row, or a row that fixes the piece), 4 no node (any move is cancelled),
    // 8 the node is no piece's.
    int PickMiniHouseObject(NiAVObject* pkNode, int iMode, bool bNewPlacement);
    // Any move in progress is cancelled and the picked piece dropped; 1.
    int ClearMiniHouseSelection();
    // The nearest piece of furniture along the ray, or null.
    mhObject* PickMiniHouseFurniture(const NiPoint3& kOrigin, const NiPoint3& kDirection) const;
    // A placed piece moved by the server: its position, and its rotation unless the angle
    // is exactly 0.0 (which keeps the one it has); any move in progress ends. 0 when the
    // id is not in the room, else 1.
    int MoveMiniHouseObject(std::uint16_t usObjectId, const NiPoint3& kPosition, float fAngle);
    // The piece leaves the room (deselected, any move ended): 8 when the id is not in the
    // room, else whether it was removed; a piece whose item has a disappear animation
    // plays it first (1) and the room's update removes it when it has ended.
    int RemoveMiniHouseObject(std::uint16_t usObjectId, bool bCancel);
    // The piece shows the model of the state; for the piece being moved the state waits
    // until the move ends (true). False when the id is not in the room.
    bool SetMiniHouseObjectState(std::int32_t iState, std::uint16_t usObjectId);
    // Ends the move of the piece in hand: 1 when nothing moves, when the drop was sent
    // (the piece stays in hand until the server answers) or when the move was cancelled;
    // 0 when the spot is blocked (unless forced) or no piece is being moved. The drop
    // sends 35/34 for a piece from the furniture store and 35/31 for a placed piece.
    int EndMiniHouseMove(bool bForce, bool bCancel);
    // The room's edit mode (1 normal, 2 repair, 3 moving); a visitor's mode 1 changes
    // nothing else, the owner's mode 1 drops the selection and any move. 1.
    int SetMiniHouseEditMode(int iMode);
    // Characters present in the house and their seats.
    bool AddMiniHouseVisitor(std::uint16_t usHandle, std::uint8_t ucValue) {
        return m_kMiniHouse.AddVisitor(usHandle, ucValue);
    }
    void RemoveMiniHouseVisitor(std::uint16_t usHandle) { m_kMiniHouse.RemoveVisitor(usHandle); }
    void OccupySeat(std::uint8_t ucSeat, std::uint16_t usHandle, std::uint16_t usObjectId) {
        m_kMiniHouse.ReserveSeat(usObjectId, ucSeat, usHandle);
    }
    void ReleaseSeat(std::uint16_t usHandle) { m_kMiniHouse.ReleaseSeat(usHandle); }
    // The world position and the furniture's turn of the piece's action position
    // "ActPos" + two digits (on the ground below when the furniture row asks for it);
    // false without the piece, its row or the node.
    bool FindSeatPlace(std::uint16_t usObjectId, std::uint8_t ucSeat, NiPoint3& kPosition,
                       NiMatrix3& kTurn) const;
    // 35/63: the piece plays the animation (then the next one); false without the piece
    // or an animated model.
    bool PlayMiniHouseAnimation(std::uint16_t usObjectId, std::uint16_t usAnimationId, std::uint16_t usNextId) {
        mhObject* object = m_kMiniHouse.FindObject(usObjectId);
        return object && object->PlayAnimation(usAnimationId, usNextId);
    }
    // A mini-house map was loaded: the room starts empty (edit mode 1) with a fresh room
    // root among the house objects, for its owner (role 2) or a visitor (role 1).
    void EnterMiniHouse(bool bOwner);
    // Another map follows: the room's pieces, visitors and selection go (edit mode 0).
    void LeaveMiniHouse();
    void SetHouseOwner(bool bOwner) { m_bHouseOwner = bOwner; }
    bool IsHouseOwner() const { return m_bHouseOwner; }

    // ---- block map, doors and areas of the map ----------------------------------------
    // The block part of a map load, for the map file `basePath` without its extension:
    // the maker and the path finder read "<basePath>.zrbd", the door table is emptied and
    // reads "<basePath>.sbi" into the path finder's bitmap, and the areas are read from
    // "<basePath>.aid" (emptied when that file is missing). False (logged) when the block
    // map is missing or refused; the doors and areas are read all the same, and nothing
    // is blocked until a block map loads.
    bool LoadBlockMaps(std::string_view basePath);
    void CreateBlockMaker();
    void DeleteBlockMaker();
    WdMakeBlockInfo_Byte* GetBlockMaker() const { return m_pkBlockMaker.get(); }
    BlockPathFinder& GetPathFinder() { return m_kPathFinder; }
    const BlockPathFinder& GetPathFinder() const { return m_kPathFinder; }
    InstantBlock& GetDoorBlocks() { return m_kDoorBlocks; }
    // A door character's state reached the scene: its cells close (state 0) or open.
    void SetDoorBlock(const char* name, bool closed) { m_kDoorBlocks.SetDoorBlock(name, closed); }
    // A walk-blocked cell at (x, y) of the path finder's block map (outside the map is
    // blocked); without a loaded block map nothing is.
    bool IsBlocked(float x, float y) const;
    // The cell of (x, y) and its eight neighbours are all blocked (a walkable one among
    // them is enough to stand there); without a loaded block map nothing is.
    bool IsAreaBlocked(float x, float y) const;
    // A walkable path from (fromX, fromY) to (toX, toY) over the block map
    // (BlockPathFinder::Search): at most `capacity` waypoints of (x, y) pairs into
    // `points`, each the corner of its cell (cells of 6.25 units); returns how many were
    // written. 0 when there is nothing to walk: the goal lies in the start's cell, no free
    // cell lies between a blocked goal and the start, a coordinate is not a number or
    // absurdly far, or the search's trace overflowed. `reachesGoal` tells whether the last
    // waypoint is the goal's cell; a path that ends short of it (the goal beyond the
    // search's reach, or more waypoints than `capacity`) is walked and searched again from
    // its end. Without a loaded block map nothing is blocked and the way is straight, to
    // the goal itself.
    int FindPath(float fromX, float fromY, float toX, float toY, float (*points)[2], int capacity,
                 bool& reachesGoal) const;

    // The steps of a frame, in the order Update runs them.
    virtual void UpdateSky(float fTime);
    virtual void UpdateEnvironment(float fTime);
    virtual void UpdateCamera(float fTime);
    virtual void UpdateMoveTargetMark(float fTime);
    virtual void UpdateTargetMark(float fTime);
    // The sky moves to the player and updates; the map effect stands 100 below him.
    virtual void FollowPlayer(float fTime);
    virtual void UpdateShadows(float fTime);
    virtual void UpdateMiniHouse(float fTime);
    virtual void UpdateSkillArea(float fTime);
    virtual void UpdateDecals(float fTime);
    virtual void UpdateCharacters(float fTime);
    // Run by UpdateCharacters: animated objects whose effect ended join their quad scene,
    // then the quads far from the player stop updating and the object root updates.
    virtual void UpdateCullSet(float fTime);
    // One pass of Render: the camera is given the frustum, the scene culled into the
    // array and drawn.
    virtual void RenderPass(NiNode* pkRoot, const NiFrustum& kFrustum, NiVisibleArray& kArray);
    // The sky's pass: at the far plane, tested against the depth the scene left, writing
    // none; the camera takes the main frustum again after it.
    virtual void RenderSky(NiVisibleArray& kArray);

private:
    friend class FieldSceneMapLoad;

    // The placed object (below "[PN]") that a picked object belongs to.
    static NiAVObject* FindPlacedObject(NiAVObject* pkHit);
    bool PickCharCandidate(NiNode* pkRoot, const NiPoint3& kOrigin, const NiPoint3& kDirection,
                           bool bLivingOnly, FieldPickedChar& kChar, float& fDistance) const;
    // The character, dropped item and house object a click meets, with their distances.
    struct PickedTargets {
        Char* m_pkChar = nullptr;
        float m_fChar = kMissDistance;
        DropItem* m_pkItem = nullptr;
        float m_fItem = kMissDistance;
        std::uint16_t m_usHouse = 0xFFFF;
        float m_fHouse = kMissDistance;
    };
    PickedTargets PickTargets(const NiPoint3& kOrigin, const NiPoint3& kDirection) const;
    // A dropped item, else a house object, within 40 of the nearest distance `m`; else the
    // character at `m` (or within 40 of it with `bCharSlack`).
    static int ChooseTarget(const PickedTargets& kTargets, float m, bool bCharSlack,
                            Char*& pkChar, DropItem*& pkItem, std::uint16_t& usHouseObject);
    void ApplyViewDistance();
    // Detaches every child of the node (null: nothing).
    static void DetachAllChildren(NiNode* pkNode);
    // The character pass's steps (FieldSceneFrame.cpp).
    void HangCharInGroup(NiAVObject* pkNode, std::uint32_t uiKey);
    void SortFrontEnemies();
    void PlaceShadows(std::vector<FieldShadowCaster>& kCasters, const NiPoint3& kCentre,
                      std::size_t& uiNext);

    MiniHouseRoom m_kMiniHouse;
    MiniHouseRoomShell m_kRoomShell;
    bool m_bViewDistanceLocked = false;
    LightFogCtrl m_kLightFogCtrl;
    bool m_bHouseOwner = false;
    bool m_bInitialized = false;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;

    // Scene graph.
    NiNodePtr m_spGlobalLightRoot;
    NiNodePtr m_spSceneRoot;
    NiNodePtr m_spWorldRoot;
    NiNodePtr m_spActorRoot;
    NiNodePtr m_spCharRoot;
    NiNodePtr m_spGroundObjectRoot;
    NiAVObjectPtr m_spMapEffect;
    NiNodePtr m_spTerrainRoot;
    NiNodePtr m_spTerrainHolder;
    NiNodePtr m_spMapRoot;
    NiNodePtr m_spObjectRoot;
    NiNodePtr m_spAnimatedObjectRoot;
    NiNodePtr m_spStaticObjectRoot;
    NiNodePtr m_spSkyRoot;
    NiNodePtr m_spWaterRoot;
    NiNodePtr m_spEffectRoot;
    NiNodePtr m_spShadowRoot;
    NiNodePtr m_spDropItemRoot;
    NiNodePtr m_spHouseObjectRoot;
    NiNodePtr m_spCharLightRoot;
    NiNodePtr m_spSecondTopNode;
    NiNodePtr m_spCollisionRoot;
    NiNodePtr m_spPickMeshRoot;
    std::array<NiNodePtr, 2> m_aspSpareNodes;
    std::set<const NiAVObject*> m_kCharNodes;
    // The char nodes the character pass hung in its last and in its current run (walked in
    // the set's order, so both stay sorted).
    std::vector<const NiAVObject*> m_kHungBefore;
    std::vector<const NiAVObject*> m_kHungNow;

    float m_fCeilingHeight = kDefaultCeiling;
    std::unique_ptr<RkWdTerrain::CRkTerrain> m_pkTerrain;
    const RkWdTerrain::CRkTerrain* m_pkForeignTerrain = nullptr;
    // FindPath is a question about the map; the search only uses the finder's buffers.
    mutable BlockPathFinder m_kPathFinder;
    InstantBlock m_kDoorBlocks;
    AreaInfoData m_kAreaInfo;

    // Camera.
    NiPointer<NiCamera> m_spCamera;
    CameraCtrl m_kCameraCtrl;
    float m_fFieldOfView = 50.0f;
    NiFrustum m_kSkyFrustum{-0.25f, 0.25f, 0.1875f, -0.1875f, 10.0f, 1000000.0f};
    NiFrustum m_kMainFrustum{-0.25f, 0.25f, 0.1875f, -0.1875f, 10.0f, 6000.0f};
    OscillationEx m_kCameraShake;
    NiNodePtr m_spCameraParent;
    NiPoint3 m_kTargetOffset{0.0f, 0.0f, 0.0f};
    float m_fPitchOverride = -1.0f;
    float m_fYawOverride = -1.0f;
    float m_fOverrideDistance = 0.0f;
    NiPoint3 m_kViewCenter{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kCameraPosition{0.0f, 0.0f, 0.0f};
    NiMatrix3 m_kCameraRotation = NiMatrix3::IDENTITY;
    float m_fLODScale = 1.0f;
    float m_fBaseViewDistance = 6000.0f;
    float m_fViewDistanceScale = 1.0f;
    std::set<NiAVObject*> m_kOccluders;
    std::set<NiAVObject*> m_kOccludersNow;
    std::set<NiAVObject*> m_kFading;

    SkyCtrl m_kSkyCtrl;
    NiPointer<NiAmbientLight> m_spAmbientLight;
    NiPointer<NiDirectionalLight> m_spCharLight;
    NiPointer<NiDirectionalLight> m_spMainLight;
    // Until a map's light and fog set it, the frame clears to black.
    NiColor m_kBackgroundColor{0.0f, 0.0f, 0.0f};
    std::unique_ptr<WdABVPicking> m_pkPicker;

    std::string m_kMapName = "nonMap";
    std::uint8_t m_ucMapKind = 0;
    NiAVObjectPtr m_spMoveTargetMark;
    NiNodePtr m_spTargetMark;
    NiPointer<CMagicCircleController> m_spSkillAreaMark;
    std::unique_ptr<GroundDecalBuilder> m_pkDecalBuilder;
    NiPointer<NiSourceTexture> m_spMinimapTexture;
    std::unique_ptr<WdMakeBlockInfo_Byte> m_pkBlockMaker;
    NiPointer<NiTexturePalette> m_spTexturePalette;
    std::unique_ptr<CWorldConfig> m_pkWorldConfig;
    std::map<int, stGlobalLightInfoPtr> m_kGlobalLights;
    int m_iGlobalLightId = 0;

    // Map load.
    RoomGroupBuilder m_kRoomGroupBuilder;
    // The frame's character pass.
    std::array<LightGroup, kLightGroupCount> m_akLightGroups;
    std::vector<Char*> m_kFrontEnemies;
    std::vector<std::pair<float, Char*>> m_kFrontEntries;
    std::size_t m_uiShadowPoolSize = 1;
    std::vector<NiPointer<Shadow>> m_kShadows;
    std::vector<FieldShadowCaster> m_kShadowCasters;
    WdMakeQuadScene m_kStaticQuads;
    WdMakeQuadScene m_kAnimatedQuads;
    std::vector<NiAVObjectPtr> m_kAnimatedObjects;
    std::map<NiAVObject*, AnimatedObjectTiming> m_kAnimatedTimings;
    bool m_bScenarioMap = false;
    std::map<NiAVObject*, NiBound> m_kSavedBounds;
    std::map<NiAVObject*, NiBound> m_kInterimBounds;
    std::vector<NiNodePtr> m_kCulledQuads;
};
