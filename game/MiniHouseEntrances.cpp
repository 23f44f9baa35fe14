/*
 * Turns a house record into a model standing in the field and keeps the two tied by id. Add builds
 * the entry, attaches its node to the scene and registers it with the mini house; Remove undoes
 * both ties before the map drops the entry. Scene and map have to change together, because
 * FindByNode traces a node back to its id through the map alone.
 */
#include "game/MiniHouseEntrances.h"

#include "actors/ActorModelCache.h"
#include "game/GameMessageBody.h"
#include "world/FieldScene.h"

#include <cstring>
#include <numbers>

MiniHouseEntrances& MiniHouseEntrances::Instance() {
    static MiniHouseEntrances entrances;
    return entrances;
}

float MiniHouseEntrances::DirectionAngle(std::uint8_t ucDirection) {
    // The sum is taken in int, so a high byte does not wrap: 0 gives 180 degrees, 90 gives 0 and
    // 255 gives 165 * 2 = 330.
    const int degrees = (ucDirection + 90) % 180 * 2;
    return static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
}

bool MiniHouseEntrances::Add(const std::uint8_t* pucRecord, std::size_t uiSize) {
    if (!pucRecord || uiSize < kRecordSize) {
        return false;
    }
    const std::uint16_t id = BodyU16(pucRecord);
    if (id == kNone) {
        return false;
    }
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiPointer<NiNode> model = cache ? cache->GetMiniHouseModel(BodyU16(pucRecord + 2)) : nullptr;
    if (!model) {
        return false;
    }
    // The old entrance of this id goes only now that the model is in hand, so a refused record
    // leaves it standing. This also frees the key, since emplace would not overwrite it.
    Remove(id);
    Entrance entrance;
    entrance.m_usId = id;
    std::memcpy(entrance.m_aucKept.data(), pucRecord + 2, kKeptSize);
    const char* name = reinterpret_cast<const char*>(pucRecord + kRecordSize);
    // The name is bounded by the bytes left as well as by 20: a 50-byte record allows 7, a 43-byte
    // one gives an empty name.
    entrance.m_kName.assign(name, strnlen(name, std::min(kNameSize, uiSize - kRecordSize)));
    const char* owner = reinterpret_cast<const char*>(pucRecord + kOwnerOffset);
    entrance.m_kOwner.assign(owner, strnlen(owner, kOwnerSize));
    entrance.m_spNode = model;
    model->SetName(kNodeName);
    FieldScene& scene = FieldScene::Instance();
    NiPoint3 at(static_cast<float>(BodyU32(pucRecord + 34)), static_cast<float>(BodyU32(pucRecord + 38)), 0.0f);
    float z = 0.0f;
    if (scene.GetGroundHeight(at.x, at.y, z)) {
        at.z = z;
    }
    model->SetTranslate(at);
    NiMatrix3 turn;
    turn.MakeZRotation(DirectionAngle(pucRecord[42]));
    model->SetRotate(turn);
    scene.AttachHouseObjectNode(model);
    scene.GetMiniHouse().RegisterObject(model, id);
    m_kEntrances.emplace(id, std::move(entrance));
    return true;
}

bool MiniHouseEntrances::Remove(std::uint16_t usId) {
    const auto it = m_kEntrances.find(usId);
    if (it == m_kEntrances.end()) {
        return false;
    }
    FieldScene& scene = FieldScene::Instance();
    scene.GetMiniHouse().UnregisterObject(it->second.m_spNode);
    scene.DetachHouseObjectNode(it->second.m_spNode);
    m_kEntrances.erase(it);
    return true;
}

// With false the nodes stay attached to the scene; only the registrations and the entries go.
void MiniHouseEntrances::Clear(bool bRemoveFromScene) {
    FieldScene& scene = FieldScene::Instance();
    for (auto& [id, entrance] : m_kEntrances) {
        scene.GetMiniHouse().UnregisterObject(entrance.m_spNode);
        if (bRemoveFromScene) {
            scene.DetachHouseObjectNode(entrance.m_spNode);
        }
    }
    m_kEntrances.clear();
}

std::uint16_t MiniHouseEntrances::FindByNode(const NiAVObject* pkNode) const {
    for (const auto& [id, entrance] : m_kEntrances) {
        if (entrance.m_spNode == pkNode) {
            return id;
        }
    }
    return kNone;
}

const MiniHouseEntrances::Entrance* MiniHouseEntrances::Find(std::uint16_t usId) const {
    const auto it = m_kEntrances.find(usId);
    return it == m_kEntrances.end() ? nullptr : &it->second;
}

void MiniHouseEntrances::SetName(std::uint16_t usId, std::string_view name) {
    const auto it = m_kEntrances.find(usId);
    if (it != m_kEntrances.end()) {
        it->second.m_kName = std::string(name.substr(0, kNameSize));
    }
}
