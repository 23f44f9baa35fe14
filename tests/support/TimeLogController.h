#pragma once
// A controller that records the times it runs at: what a tree's update passes ran it with.

#include "engine/core/NiTimeController.h"

#include <vector>

class TimeLogController : public NiTimeController {
public:
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    bool TargetIsRequiredType() const override { return true; }
    std::vector<float> m_kTimes;
};
