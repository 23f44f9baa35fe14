#pragma once
// The skinned bar the outline tests draw: a box over [-0.5, 0.5] x [-0.2, 0.2] x
// [-0.2, 0.2] with smooth corner normals (1, 1, 1) / sqrt 3 and texture coordinates, its
// faces wound as the engine's front faces; the left corners on bone 0, the right on bone 1,
// both bones children of the skin's root, which also holds the bar.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"

#include <algorithm>
#include <cmath>
#include <vector>

struct SkinnedBar {
    NiPointer<NiTriShape> m_spShape;
    NiNodePtr m_spRoot;
    std::vector<NiNodePtr> m_kBones;

    void Make() {
        auto* positions = new NiPoint3[8];
        auto* normals = new NiPoint3[8];
        auto* coords = new NiPoint2[8];
        const float inverseRoot3 = 1.0f / std::sqrt(3.0f);
        for (int i = 0; i < 8; ++i) {
            const float x = (i & 1) ? 1.0f : -1.0f;
            const float y = (i & 2) ? 1.0f : -1.0f;
            const float z = (i & 4) ? 1.0f : -1.0f;
            positions[i] = NiPoint3(0.5f * x, 0.2f * y, 0.2f * z);
            normals[i] = NiPoint3(x, y, z) * inverseRoot3;
            coords[i] = NiPoint2(0.5f + 0.5f * x, 0.5f + 0.5f * y);
        }
        // Each face as two triangles, counter-clockwise seen from outside.
        static constexpr std::uint16_t kSkinnedBarFaces[6][4] = {
            {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        auto* triangles = new std::uint16_t[36];
        for (int f = 0; f < 6; ++f) {
            const std::uint16_t* q = kSkinnedBarFaces[f];
            const std::uint16_t list[6] = {q[0], q[2], q[1], q[0], q[3], q[2]};
            std::copy(list, list + 6, triangles + 6 * f);
        }
        m_spShape = new NiTriShape(
            new NiTriShapeData(8, positions, normals, nullptr, coords, 1, 0, 12, triangles));
        std::vector<NiSkinData::BoneData> bones(2);
        bones[0].SetWeights({{0, 1.0f}, {2, 1.0f}, {4, 1.0f}, {6, 1.0f}});
        bones[1].SetWeights({{1, 1.0f}, {3, 1.0f}, {5, 1.0f}, {7, 1.0f}});
        m_spRoot = new NiNode;
        for (int b = 0; b < 2; ++b) {
            m_kBones.push_back(new NiNode);
            m_spRoot->AttachChild(m_kBones.back());
        }
        m_spShape->SetSkinInstance(
            new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), m_spRoot,
                               {m_kBones[0].Get(), m_kBones[1].Get()}));
        m_spRoot->AttachChild(m_spShape);
    }

    // Both bones moved alike: the whole bar moves.
    void Move(const NiPoint3& offset) {
        for (const NiNodePtr& bone : m_kBones) {
            bone->SetTranslate(offset);
        }
    }

    void Release() {
        m_spShape = nullptr;
        m_kBones.clear();
        m_spRoot = nullptr;
    }
};
