#include "engine/core/NiDynamicEffect.h"

#include "engine/core/NiNode.h"

#include <atomic>

NiImplementRTTI(NiDynamicEffect, NiAVObject);

namespace {
std::atomic<std::int32_t> g_nextEffectIndex{1};
}

NiDynamicEffect::NiDynamicEffect() : m_iIndex(g_nextEffectIndex.fetch_add(1)) {}

NiDynamicEffect::~NiDynamicEffect() {
    // Nodes still carrying this effect must forget it.
    while (!m_kAffectedNodes.IsEmpty()) {
        m_kAffectedNodes.GetHead()->DetachEffect(this);
    }
}

void NiDynamicEffect::AddAffectedNode(NiNode* node) {
    if (node && !m_kAffectedNodes.FindPos(node)) {
        m_kAffectedNodes.AddTail(node);
    }
}

void NiDynamicEffect::RemoveAffectedNode(NiNode* node) { m_kAffectedNodes.RemoveValue(node); }

void NiDynamicEffect::AttachUnaffectedNode(NiNode* node) {
    if (node && !m_kUnaffectedNodes.FindPos(node)) {
        m_kUnaffectedNodes.AddTail(node);
    }
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* node) { m_kUnaffectedNodes.RemoveValue(node); }

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* node) const {
    for (NiNode* unaffected : m_kUnaffectedNodes) {
        if (unaffected == node) {
            return true;
        }
    }
    return false;
}
