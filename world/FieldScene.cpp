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
