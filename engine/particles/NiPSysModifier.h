#pragma once
// Everything a particle system does to its particles is done by modifiers: the system runs
// the Update of each active one, in order, once per system update. A modifier belongs to
// one system (a plain pointer back; the system holds the counted reference) and is found
// by its name there.
//
// The conventions every modifier follows live here too: the elapsed time of a particle is
// the update time minus the particle's last update (modifiers keep no frame time), random
// numbers come from the project generator, and a scene object is seen in the system's
// simulation frame.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiObject.h"

#include <cstddef>
#include <cstdint>
#include <string>

class NiAVObject;
class NiParticleSystem;
class NiPSysData;
class NiRenderer;
class NiTransform;

class NiPSysModifier : public NiObject {
    NiDeclareRTTI;

public:
    ~NiPSysModifier() override;

    // The modifier's work for one system update at `time`.
    virtual void Update(float time, NiPSysData* data) = 0;
    // A particle was just filled in `slot` (by an emitter or a spawn): the modifier sets
    // its own per-particle values. Called on active and inactive modifiers alike.
    virtual void PrepareNewParticle(NiPSysData* data, std::uint16_t slot);
    virtual void OnSystemReset();
    virtual void SetActive(bool active);
    // Modifiers that hold meshes of their own (the mesh emitter and the mesh update
    // modifier) give up those meshes' renderer data; the others hold none.
    virtual void ReleaseRendererData(NiRenderer* renderer);

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    std::uint32_t GetOrder() const { return m_uiOrder; }
    // Only before the modifier joins a system: the system keeps its list sorted.
    void SetOrder(std::uint32_t order) { m_uiOrder = order; }
    bool GetActive() const { return m_bActive; }
    NiParticleSystem* GetSystem() const { return m_pkSystem; }
    // Set by the system that takes the modifier into its list (and cleared when it goes).
    void SetSystem(NiParticleSystem* system) { m_pkSystem = system; }

    // The object a linked scene object should stay after the load: itself when the loaded
    // scene keeps it alive, else none (the pointer is not counted, so an object only this
    // link names would be freed with the stream). A link of another kind marks the file
    // damaged.
    static NiAVObject* TakeLinkedSceneObject(NiStream& stream, const char* what);
    static NiAVObject* KeepHeldSceneObject(NiStream& stream, NiAVObject* object);
    // The clone of `object` when the cloning made one, else the object itself.
    static NiAVObject* ClonedSceneObject(NiCloneContext& context, NiAVObject* object);
    // Both none, or both of one class with one name. The objects are not compared whole:
    // a field object is often an ancestor of the system, whose comparison would come back
    // to this modifier without end.
    static bool SameSceneObject(const NiAVObject* a, const NiAVObject* b);

    // r / 32767 of the generator's next value, in [0, 1], rounded to float32.
    static float UnitRandom();
    // r x 2 / 32767 - 1 of the generator's next value, in [-1, 1].
    static float SymmetricRandom();

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiPSysModifier() = default;

    // Name, order and active flag (not the system: FinishClone points the clone at it).
    void CopyFieldsInto(NiPSysModifier* clone, NiCloneContext& context) const;
    // The transform from the object's frame into the system's simulation frame: the
    // inverse of the system's world transform times the object's. The identity without
    // a system; false (frame untouched) without an object.
    bool ComputeFieldFrame(const NiAVObject* object, NiTransform& frame) const;

    // "label = NAME" for a value of an enumeration listed in order, "Unknown" past it.
    template <std::size_t N>
    static std::string DebugEnum(const char* label, std::uint32_t value,
                                 const char* const (&names)[N]) {
        return NiMakeDebugString(label, value < N ? names[value] : "Unknown");
    }
    // The clone this cloning made of the modifier, or null.
    NiPSysModifier* FindClone(NiCloneContext& context) const;

private:
    NiHeapString m_kName;
    std::uint32_t m_uiOrder = 0;
    NiParticleSystem* m_pkSystem = nullptr;
    bool m_bActive = true;
};

NiSmartPointer(NiPSysModifier);
