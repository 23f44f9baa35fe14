#pragma once
// The controller that owns every controller sequence of one animated model. It sits in
// the controller chain of the model's animation root, keeps its sequences in slots (a
// removal leaves an empty slot, which the next sequence added takes) and by name, gives
// them the object palette through which they find their targets, updates the active
// ones every frame, and offers the three ways of passing from one sequence to another:
// cross-fade, blend from a pose, and morph.

#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTStringMap.h"
#include "engine/core/NiTimeController.h"

class NiAVObject;

class NiControllerManager : public NiTimeController {
    NiDeclareRTTI;

public:
    // Empty, as a file load starts (no target, not cumulative, no palette).
    NiControllerManager();
    // Joins the target's controller chain with a default palette over the target. A
    // cumulative manager gives the accumulation root an accumulating blend.
    NiControllerManager(NiAVObject* target, bool cumulative);
    // The sequences it still holds lose their owner.
    ~NiControllerManager() override;
    static NiObject* CreateObject() { return new NiControllerManager; }

    // Takes a sequence that has no owner: it gets this manager's target's name as its
    // accumulation root when it has none, binds to the target when `storeTargets` asks
    // for it, takes `name` when one is given, and fills the first empty slot. False for
    // a sequence another manager owns.
    bool AddSequence(NiControllerSequence* sequence, const char* name = nullptr,
                     bool storeTargets = true);
    // Empties the sequence's slot and lets it release what it bound; null when this
    // manager does not hold it.
    NiControllerSequencePtr RemoveSequence(NiControllerSequence* sequence);
    // One past the last filled slot.
    unsigned int GetSequenceCount() const { return m_kSequenceArray.GetSize(); }
    NiControllerSequence* GetSequenceAt(unsigned int index) const {
        return m_kSequenceArray.GetAt(index);
    }
    NiControllerSequence* GetSequenceByName(const char* name) const;

    // The source eases out over `duration` while the destination eases in; false for an
    // inactive source or an active destination.
    bool CrossFade(NiControllerSequence* source, NiControllerSequence* destination, float duration,
                   int priority = 0, bool startOver = false, float weight = 1.0f,
                   NiControllerSequence* timeSync = nullptr);
    // The source holds its pose while the destination, held at the named text key (its
    // start without one), takes over; the destination then plays on from that key.
    bool BlendFromSequence(NiControllerSequence* source, NiControllerSequence* destination,
                           float duration, const char* destinationKey = nullptr, int priority = 0,
                           float sourceWeight = 1.0f, float destinationWeight = 1.0f,
                           NiControllerSequence* timeSync = nullptr);
    // Both run synchronised through their "morph:" keys while the source fades out.
    bool Morph(NiControllerSequence* source, NiControllerSequence* destination, float duration,
               int priority = 0, float sourceWeight = 1.0f, float destinationWeight = 1.0f);

    bool GetCumulative() const { return m_bCumulative; }
    NiAVObjectPalette* GetObjectPalette() const { return m_spObjectPalette; }
    void SetObjectPalette(NiAVObjectPalette* palette) { m_spObjectPalette = palette; }
    // Moves a controller of the target's chain to just behind this manager, so it is
    // updated after the sequences wrote their blends.
    void PlaceAfterManager(NiTimeController* controller);

    // A manager stays active and keeps the target it was made with.
    void Start(float) override {}
    void Stop() override {}
    void Update(float time) override;
    void SetTarget(NiObjectNET*) override {}
    bool TargetIsRequiredType() const override;
    // The palette and the sequences' accumulation roots look into the model that goes:
    // they go too.
    void OnTargetDestroyed() override;

    // After the controller part: the cumulative byte, the sequences' links and, from
    // 10.1.0.104, the palette's link.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    // The steps of AddSequence without binding.
    void Adopt(NiControllerSequence* sequence);

    NiTArray<NiControllerSequencePtr> m_kSequenceArray{0, 1};
    NiTStringPointerMap<unsigned int> m_kIndexMap{37, true};
    bool m_bCumulative = false;
    NiPointer<NiAVObjectPalette> m_spObjectPalette;
};

NiSmartPointer(NiControllerManager);
