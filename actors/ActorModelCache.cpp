#include "actors/ActorModelCache.h"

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
