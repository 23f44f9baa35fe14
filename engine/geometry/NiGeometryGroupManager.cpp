/*
 * Holds the pointer to the current geometry group manager, set on construction and cleared on
 * destruction, and supplies base answers that create, prepare and remove nothing.
 */
#include "engine/geometry/NiGeometryGroupManager.h"

namespace {

NiGeometryGroupManager*& Instance() {
    static NiGeometryGroupManager* manager = nullptr;
    return manager;
}

} // namespace

NiGeometryGroupManager::NiGeometryGroupManager() {
    Instance() = this;
}

NiGeometryGroupManager::~NiGeometryGroupManager() {
    // A manager already replaced by a later one must leave the newer registration alone.
    if (Instance() == this) {
        Instance() = nullptr;
    }
}

NiGeometryGroupManager* NiGeometryGroupManager::GetManager() {
    return Instance();
}

NiGeometryGroup* NiGeometryGroupManager::CreateGroup(RepackingBehavior) {
    return nullptr;
}

bool NiGeometryGroupManager::DestroyGroup(NiGeometryGroup*) {
    return false;
}

bool NiGeometryGroupManager::IsGroupEmpty(NiGeometryGroup*) const {
    return true;
}

bool NiGeometryGroupManager::PrepareObject(NiGeometryGroup*, NiGeometryData*, NiSkinInstance*) {
    return false;
}

bool NiGeometryGroupManager::RemoveRendererData(void*) {
    return false;
}
