#pragma once
// A node that lets its subtree opt out of depth sorting: in mode SORTING_OFF the
// geometry it passes to the visible array is drawn at once by the alpha accumulator.

#include "engine/core/NiNode.h"

#include <cstdint>

class NiSortAdjustNode : public NiNode {
    NiDeclareRTTI;

public:
    enum SortingMode : std::uint32_t { SORTING_INHERIT = 0, SORTING_OFF = 1 };

    static NiObject* CreateObject();

    SortingMode GetSortingMode() const { return m_eSortingMode; }
    void SetSortingMode(SortingMode mode) { m_eSortingMode = mode; }

    // Culls the children as a node does, then marks what they added: no-sort in mode
    // SORTING_OFF, sorted otherwise.
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    SortingMode m_eSortingMode = SORTING_INHERIT;
};
