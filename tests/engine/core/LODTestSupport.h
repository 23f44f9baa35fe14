/*
 * Builds heap-allocated level-of-detail data through its setters and returns it in a counting
 * pointer, which keeps it alive for the test.
 */
#pragma once
// Level-of-detail data for tests: range tables and the proportions 0.5, 0.2, 0.05.

#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiScreenLODData.h"

#include <utility>
#include <vector>

inline NiPointer<NiRangeLODData> MakeRanges(const std::vector<std::pair<float, float>>& ranges) {
    NiPointer<NiRangeLODData> data = new NiRangeLODData;
    // Set first so that the indices used below lie within the count; an empty list gives zero
    // ranges.
    data->SetRangeCount(static_cast<unsigned int>(ranges.size()));
    for (unsigned int i = 0; i < ranges.size(); ++i) {
        data->SetRange(i, ranges[i].first, ranges[i].second);
    }
    return data;
}

inline NiPointer<NiScreenLODData> MakeProportions(float radius) {
    NiPointer<NiScreenLODData> data = new NiScreenLODData;
    data->SetBound(NiBound(NiPoint3::ZERO, radius));
    // Three matches the indices 0 to 2 set next.
    data->SetProportionCount(3);
    data->SetProportion(0, 0.5f);
    data->SetProportion(1, 0.2f);
    data->SetProportion(2, 0.05f);
    return data;
}
