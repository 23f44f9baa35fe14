#pragma once
// The field scene: the world the player moves in. So far only what the data layer asks of
// it: the current map's named areas and the test of a point against them.

#include "world/AreaInfoData.h"

#include <string_view>

class FieldScene {
public:
    // The process-wide field scene.
    static FieldScene& Instance();

    FieldScene() = default;
    FieldScene(const FieldScene&) = delete;
    FieldScene& operator=(const FieldScene&) = delete;

    // True when the named area of the current map contains the point (x, y); false when
    // the map has no area of that name.
    bool IsInArea(std::string_view name, float x, float y) const;
    bool HasArea(std::string_view name) const;

    AreaInfoData& GetAreaInfo() { return m_kAreaInfo; }

private:
    AreaInfoData m_kAreaInfo;
};
