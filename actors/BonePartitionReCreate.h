#pragma once
// A scene walk that rebuilds the skin partitions of every skinned triangle geometry below
// a node: at most the given number of bones per partition and 4 per vertex.

#include "world/WdTourScene.h"

#include <cstdint>

class BonePartitionReCreate : public Wd_TourScene {
public:
    explicit BonePartitionReCreate(std::uint8_t bonesPerPartition)
        : m_ucBonesPerPartition(bonesPerPartition) {}
    int Visit(NiAVObject* pkObject, void* pvContext) override;
    // Walks below the node; returns the number of partitions rebuilt.
    unsigned int Run(NiNode* pkRoot);

    static constexpr std::uint8_t kBonesPerVertex = 4;

private:
    std::uint8_t m_ucBonesPerPartition;
    unsigned int m_uiRebuilt = 0;
};
