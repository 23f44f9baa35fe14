#include "world/FieldScene.h"

#include "data/DataServices.h"
#include "data/WorldTables.h"
#include "world/CRkTerrain.h"
#include "world/CWorldConfig.h"
#include "world/WdMakeBlockInfo_Byte.h"
#include "world/WorldConfigList.h"

#include <string>

FieldScene& FieldScene::Instance() {
    static FieldScene scene;
    return scene;
}

FieldScene::FieldScene() = default;

// At exit the world configuration list may be gone already: Shutdown unregisters.
FieldScene::~FieldScene() = default;

bool FieldScene::IsInArea(std::string_view name, float x, float y) const {
    const AreaInfoData::AE_Shape* shape = m_kAreaInfo.Find(name);
    return shape && shape->Contains(x, y);
}

bool FieldScene::HasArea(std::string_view name) const {
    return m_kAreaInfo.Find(name) != nullptr;
}

bool FieldScene::Initialize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return false;
    }
    m_fWidth = width;
    m_fHeight = height;
    CreateBlockMaker();
    if (!m_pkWorldConfig) {
        m_pkWorldConfig = std::make_unique<CWorldConfig>();
        m_pkWorldConfig->SetName("WorldSetting");
        GetWorldConfigList()->Add(m_pkWorldConfig.get());
    }
    m_bInitialized = true;
    return true;
}

void FieldScene::Shutdown() {
    ClearCharNodes();
    if (m_pkWorldConfig) {
        GetWorldConfigList()->Remove(m_pkWorldConfig.get());
        m_pkWorldConfig.reset();
    }
    DeleteBlockMaker();
    m_bInitialized = false;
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
    if (!m_pkBlockMaker->Load(base + ".zrbd")) {
        return false;
    }
    m_kPathFinder.LoadBlockFile(base + ".zrbd");
    m_kDoorBlocks.Clear();
    m_kDoorBlocks.SetTarget(&m_kPathFinder);
    m_kDoorBlocks.Load(base + ".sbi");
    if (!m_kAreaInfo.Load(base + ".aid")) {
        m_kAreaInfo.Clear();
    }
    return true;
}

void FieldScene::Resize(float width, float height) {
    if (m_bInitialized && width > 0.0f && height > 0.0f) {
        m_fWidth = width;
        m_fHeight = height;
    }
}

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
    if (pkCharNode && m_spCharRoot && m_kCharNodes.erase(pkCharNode) != 0) {
        m_spCharRoot->DetachChild(pkCharNode);
    }
}

void FieldScene::ClearCharNodes() {
    while (m_spCharRoot && m_spCharRoot->GetArrayCount() > 0) {
        m_spCharRoot->DetachChildAt(m_spCharRoot->GetArrayCount() - 1);
    }
    m_spCharRoot = nullptr;
    m_kCharNodes.clear();
}

bool FieldScene::GetGroundHeight(float x, float y, float& z) const {
    if (m_pkTerrain && m_pkTerrain->IsLoaded()) {
        return m_pkTerrain->GetHeight(x, y, z, nullptr);
    }
    z = 0.0f;
    return true;
}

bool FieldScene::IsBlocked(float, float) const {
    return false;
}

bool FieldScene::IsAreaBlocked(float, float) const {
    return false;
}

int FieldScene::FindPath(float fromX, float fromY, float toX, float toY, float (*points)[2],
                         int capacity, bool& reachesGoal) const {
    // Cells of the block grid: 6.25 units, truncated toward zero.
    constexpr float kFieldSceneCell = 6.25f;
    reachesGoal = false;
    const bool sameCell = static_cast<int>(fromX / kFieldSceneCell) == static_cast<int>(toX / kFieldSceneCell) &&
                          static_cast<int>(fromY / kFieldSceneCell) == static_cast<int>(toY / kFieldSceneCell);
    if (sameCell || !points || capacity < 1) {
        return 0;
    }
    points[0][0] = toX;
    points[0][1] = toY;
    reachesGoal = true;
    return 1;
}

void FieldScene::PlayMapMusic() const {
    const DataServices& services = GetDataServices();
    const DataRow view = FindMapViewInfoRow(m_kMapName);
    constexpr std::size_t kFirstTrackOffset = 14;
    if (view && view.U8(kFirstTrackOffset) != '-') {
        if (services.m_kPlayMapMusic) {
            services.m_kPlayMapMusic(view.U16(0));
        }
    } else if (services.m_kStopMusic) {
        services.m_kStopMusic();
    }
}
