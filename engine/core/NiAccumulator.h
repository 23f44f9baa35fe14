#pragma once
// Accumulators decide the drawing order of the visible geometry of a pass. The
// back-to-front accumulator holds everything it is given and draws it farthest first
// when the pass finishes.

#include "engine/core/NiObject.h"
#include "engine/core/NiTPointerList.h"

#include <vector>

class NiCamera;
class NiGeometry;
class NiVisibleArray;

class NiAccumulator : public NiObject {
    NiDeclareRTTI;

public:
    virtual void BeginSorting(const NiCamera* camera) { m_pkCamera = camera; }
    virtual void FinishSorting() { m_pkCamera = nullptr; }
    virtual void AddVisibleObjects(const NiVisibleArray& objects) = 0;

    const NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    const NiCamera* m_pkCamera = nullptr; // the pass's camera, not counted
};

NiSmartPointer(NiAccumulator);

class NiBackToFrontAccumulator : public NiAccumulator {
    NiDeclareRTTI;

public:
    void AddVisibleObjects(const NiVisibleArray& objects) override;
    // Without a renderer nothing happens and the items stay for the next call.
    void FinishSorting() override;
    // Sorts the collected items by depth along the camera's view direction.
    virtual void Sort();

    unsigned int GetItemCount() const { return m_kItems.GetSize(); }

protected:
    // The depth an item sorts by.
    virtual float Depth(const NiGeometry& geometry) const;
    void SortByDepth(int low, int high);

    NiTPointerList<NiGeometry*> m_kItems;
    int m_iNumItems = 0;
    std::vector<NiGeometry*> m_kObjects; // the sort arrays keep their largest size
    std::vector<float> m_kDepths;
    int m_iCurrItem = 0;
};

class NiAlphaAccumulator : public NiBackToFrontAccumulator {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();

    // Opaque geometry is drawn at once, in culling order; blended geometry is kept for
    // sorting. Geometry without an alpha property is passed over.
    void AddVisibleObjects(const NiVisibleArray& objects) override;

    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool observe) { m_bObserveNoSortHint = observe; }
    bool GetSortByClosestPoint() const { return m_bSortByClosestPoint; }
    void SetSortByClosestPoint(bool closest) { m_bSortByClosestPoint = closest; }

    NiObject* MakeClone(NiCloneContext& context) override;

protected:
    float Depth(const NiGeometry& geometry) const override;

private:
    bool m_bObserveNoSortHint = true;
    bool m_bSortByClosestPoint = false;
};

NiSmartPointer(NiAlphaAccumulator);
