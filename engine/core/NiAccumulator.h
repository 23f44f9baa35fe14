#pragma once
// Accumulators decide the drawing order of the visible geometry of a pass. The
// back-to-front accumulator holds everything it is given and draws it farthest first
// when the pass finishes.

#include "engine/core/NiObject.h"
#include "engine/core/NiTPointerList.h"

#include <cstdint>
#include <functional>
#include <vector>

class NiAlphaProperty;
class NiCamera;
class NiGeometry;
class NiPropertyState;
class NiRenderer;
class NiShader;
class NiTexture;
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

    // A pass drawn behind the geometry drawn at once and before the sorted geometry (a
    // sky at the far plane after the opaque scene, so that covered pixels are never
    // shaded). It runs once: at the latest before the sorted geometry, earlier before
    // the first geometry drawn at once that could show where nothing covers the far
    // plane. While it runs, the items gathered so far wait aside, so it may sort passes
    // of its own through this accumulator. FinishSorting drops one that never ran.
    void SetUnderlay(std::function<void()> underlay) { m_kUnderlay = std::move(underlay); }
    bool HasUnderlay() const { return static_cast<bool>(m_kUnderlay); }

protected:
    void RunUnderlay();

    // The depth an item sorts by.
    virtual float Depth(const NiGeometry& geometry) const;
    void SortByDepth(int low, int high);

    NiTPointerList<NiGeometry*> m_kItems;
    int m_iNumItems = 0;
    std::vector<NiGeometry*> m_kObjects; // the sort arrays keep their largest size
    std::vector<float> m_kDepths;
    int m_iCurrItem = 0;
    std::function<void()> m_kUnderlay;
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
    // Whether geometry drawn at once leaves the pixels it does not hide to what is drawn
    // after it: it writes depth, and it is opaque or part of a subtree drawn unsorted on
    // purpose (layers over a first layer of the same ground).
    static bool HidesWhatFollows(const NiGeometry& geometry, const NiAlphaProperty& alpha,
                                 const NiPropertyState& state);
    // The passes of the geometry's shader when it may join a run drawn pass-major: the
    // shader allows it, and the geometry neither blends nor turns the stencil on and keeps
    // a less or less-equal depth test. 0 otherwise.
    static std::uint32_t PassMajorPasses(const NiGeometry& geometry, const NiAlphaProperty& alpha,
                                         const NiPropertyState& state);
    // Draws the run gathered so far: the geometry of each shader together, pass-major when
    // the shader has more than one geometry in the run.
    void DrawRun(NiRenderer* renderer);
    // Orders the run by shader, then by base texture, each in the order it first appears
    // and each geometry keeping its order within its group: the driver then changes its
    // shaders once per shader and its fragment state once per pass and texture instead of
    // once per geometry. As with the passes, the order of opaque geometry behind a less or
    // less-equal depth test does not change the picture.
    void GroupRun();

private:
    bool m_bObserveNoSortHint = true;
    bool m_bSortByClosestPoint = false;
    // Consecutive opaque geometry drawn at once whose shaders' passes may be drawn
    // pass-major: whatever the shaders, such geometry may be drawn in any order.
    std::vector<NiGeometry*> m_kRun;
    // GroupRun's working lists, kept between frames.
    std::vector<const NiShader*> m_kRunShaders;
    std::vector<const NiTexture*> m_kRunTextures;
    std::vector<std::uint32_t> m_kRunShaderOf;
    std::vector<std::uint32_t> m_kRunGroups;
    std::vector<std::uint32_t> m_kRunStarts;
    std::vector<NiGeometry*> m_kRunScratch;
};

NiSmartPointer(NiAlphaAccumulator);
