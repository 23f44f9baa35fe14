#pragma once
// The renderable leaves of the scene graph. A geometry keeps the property and effect
// states its parents hand down, references its (shared) model data, and may carry a skin
// that deforms it by its bones and a named shader. The concrete kinds (triangle lists and
// strips, lines, particles, screen elements) live in the geometry library and draw
// themselves through the renderer.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiShader.h"

class NiCullingProcess;
class NiGeometry;
class NiRenderer;

// What a geometry needs of the skin that binds it to a skeleton. The geometry library's
// skin instance implements it.
class NiSkinBinding : public NiObject {
    NiDeclareRTTI;

public:
    // The skinned model-space bound from the bones' current world transforms; false when
    // the skin cannot give one (no skin data, no bones).
    virtual bool ComputeSkinBound(NiBound& bound) const = 0;
    // Whether bone partitions for hardware skinning exist.
    virtual bool HasSkinPartition() const = 0;
    // The renderer drops its data for the skin and its partitions.
    virtual void ReleaseRendererData(NiRenderer* renderer) = 0;
    // Whether the skin can deform this geometry as a file linked them: every vertex it
    // names lies inside the model data, and its skeleton lies in the geometry's own scene
    // (the skin only borrows its bones, so they must live as long as the geometry's tree).
    virtual bool FitsGeometry(const NiGeometry& geometry) = 0;
};

NiSmartPointer(NiSkinBinding);

class NiGeometry : public NiAVObject {
    NiDeclareRTTI;

public:
    ~NiGeometry() override;

    // Draws the object at once: its states become the renderer's current ones and every
    // controller of its chain runs its deferred (just-before-drawing) update; the
    // concrete kinds then draw when the renderer is inside a frame with a group in use.
    virtual void RenderImmediate(NiRenderer* renderer);
    // Null, and data of a kind this geometry cannot draw, are ignored. The collision
    // object rebuilds and refreshes its world data first.
    virtual void SetModelData(NiGeometryData* data);
    virtual void CalculateNormals();
    // VOLATILE with vertex controllers, else STATIC; skinned geometry becomes VOLATILE
    // without a partition or, unless `forceHardwareSkinning`, when the renderer cannot
    // skin on the hardware.
    virtual void SetDefaultConsistency(bool forceHardwareSkinning);
    // Whether this kind of geometry draws that kind of data (any data for the base).
    virtual bool AcceptsModelData(const NiGeometryData* data) const;

    NiGeometryData* GetModelData() const { return m_spModelData; }
    // The properties in force for drawing, as the last property update left them.
    NiPropertyState* GetRenderPropertyState() const { return m_spPropertyState; }
    void SetRenderPropertyState(NiPropertyState* state) { m_spPropertyState = state; }
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetEffectState(NiDynamicEffectState* state) { m_spEffectState = state; }
    NiSkinBinding* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(NiSkinBinding* skin) { m_spSkinInstance = skin; }
    NiShader* GetShader() const { return m_spShader; }
    void SetShader(NiShader* shader) { m_spShader = shader; }

    // Bakes M and t into the vertices and normals. With `onLeft` the transform is applied
    // on the left of this object's local transform, which itself stays unchanged.
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                        bool onLeft) override;
    void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) override;
    void PropagatePropertiesDown(NiPropertyState* state) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ReleaseRendererData(NiRenderer* renderer) override;

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;
    void AfterResolveLinks(NiStream& stream) override;

protected:
    NiGeometry() = default;
    explicit NiGeometry(NiGeometryData* data);
    // The clone shares the model data.
    void CopyFieldsInto(NiGeometry* clone, NiCloneContext& context) const;
    // Inside a frame with a render target group in use.
    static bool CanDraw(const NiRenderer* renderer);

    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
    NiGeometryDataPtr m_spModelData;
    NiSkinBindingPtr m_spSkinInstance;
    NiShaderPtr m_spShader;
};

NiSmartPointer(NiGeometry);
