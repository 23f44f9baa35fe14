#include "world/FieldScene.h"

FieldScene& FieldScene::Instance() {
    static FieldScene scene;
    return scene;
}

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
    m_bInitialized = true;
    return true;
}

void FieldScene::Shutdown() {
    m_bInitialized = false;
}

void FieldScene::Resize(float width, float height) {
    if (m_bInitialized && width > 0.0f && height > 0.0f) {
        m_fWidth = width;
        m_fHeight = height;
    }
}
