#include "actors/ActorModelCache.h"

#include "data/ActorTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"

#include <string>

ActorModelCache* ActorModelCache::ms_pkInstance = nullptr;

ActorModelCache::ActorModelCache() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ActorModelCache::~ActorModelCache() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool ActorModelCache::PreloadClassModels() {
    m_bPreloaded = true;
    return true;
}

void ActorModelCache::Clear() {
    m_bPreloaded = false;
}

NiPointer<NiActorManager> ActorModelCache::GetPlayerActor(std::uint8_t, std::uint8_t, int) {
    return nullptr;
}

NiPointer<NiActorManager> ActorModelCache::GetMobActor(std::uint16_t mobId) {
    const MobViewInfo view = FindMobViewInfo(mobId);
    if (!view) {
        return nullptr;
    }
    const std::string folder(view.GetModelFolder());
    const std::string path = "ResChar\\" + folder + "\\" + folder + ".kfm";
    return NiActorManager::Create(path.c_str());
}

NiPointer<NiActorManager> ActorModelCache::GetMoverActor(std::uint32_t) {
    return nullptr;
}

NiPointer<NiActorManager> ActorModelCache::GetPetActor(std::uint32_t) {
    return nullptr;
}

NiPointer<NiControllerSequence> ActorModelCache::LoadActionSequence(NiActorManager* manager,
                                                                   std::uint8_t, std::uint8_t,
                                                                   std::uint32_t code) {
    NiKFMTool* tool = manager ? manager->GetKFMTool() : nullptr;
    const NiKFMTool::Sequence* record = tool ? tool->GetSequence(code) : nullptr;
    if (!record || record->m_iAnimIndex < 0) {
        return nullptr;
    }
    const char* file = tool->GetFullKFFilename(code);
    if (!file) {
        return nullptr;
    }
    return NiControllerSequence::LoadFromFile(file, static_cast<unsigned int>(record->m_iAnimIndex));
}
