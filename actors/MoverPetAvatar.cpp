// The char kinds the character manager makes besides players and mobs.

#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "engine/animation/NiActorManager.h"

bool Mover::InitFromMoverRecord(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp) {
    m_usHandle = handle;
    SetState(1);
    m_uiResting = 0;
    m_uiMoverId = moverId;
    m_kShape.SetClassByte(0);
    m_ucPlayerType = 0;
    m_kMover.Stop();
    SetAppearFlag(true);
    m_iHP = static_cast<std::int32_t>(hp);
    if (const auto& mapName = GetServices().m_kMapName) {
        SetSightRangeFromMap(mapName());
    }
    return true;
}

bool Mover::LoadModel(bool, int) {
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetMoverActor(m_uiMoverId) : nullptr;
    return BindModel(actor);
}

void Mover::SetGradeEffect(bool, Mover* mover, std::uint8_t grade) {
    if (mover) {
        mover->m_ucGrade = grade;
    }
}

bool Pet::InitFromPetRecord(std::uint32_t petId, std::uint16_t handle, std::string_view name) {
    m_uiPetId = petId;
    m_usHandle = handle;
    SetName(name.substr(0, kPetNameSize));
    SetState(1);
    m_kShape.SetClassByte(0);
    m_ucPlayerType = 0;
    m_ucReadyToShow = 1;
    return true;
}

bool Pet::LoadModel(bool, int) {
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetPetActor(m_uiPetId) : nullptr;
    return BindModel(actor);
}

bool Avatar::InitFromShape(const std::uint8_t* block, int mode) {
    if (!block) {
        return false;
    }
    SetShapeData(block, block + 4);
    m_kShape.SetClassByte(static_cast<std::uint8_t>(block[0] >> 2 & 0x1F));
    m_ucPlayerType = 1;
    return LoadModel(true, mode);
}
