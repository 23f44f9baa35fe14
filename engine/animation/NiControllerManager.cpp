/*
 * Keeps a model's sequences in slots with a name index beside them, and handles their adding,
 * removal, transitions, updates, streaming and cloning. The owner pointer on a sequence is the
 * gate: it enters a slot only while it has no owner, and removal clears the pointer again. Binding
 * comes after the owner is set, so loading and cloning first adopt the sequences and bind them in
 * a later pass, once the palette is ready. Slot numbers do not last, because saving and cloning
 * close the gaps.
 */
#include "engine/animation/NiControllerManager.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiControllerManager, NiTimeController);

namespace {

constexpr std::uint32_t kControllerManagerPaletteVersion = NiStream::GetVersion(10, 1, 0, 104);

} // namespace

NiControllerManager::NiControllerManager() = default;

NiControllerManager::NiControllerManager(NiAVObject* target, bool cumulative)
    : m_bCumulative(cumulative), m_spObjectPalette(new NiDefaultAVObjectPalette(target)) {
    // The qualified call is needed: this class's own SetTarget does nothing, which keeps the
    // target fixed afterwards.
    NiTimeController::SetTarget(target);
}

NiControllerManager::~NiControllerManager() {
    // A sequence that outlives its manager must not keep pointing at it.
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            sequence->SetOwner(nullptr);
        }
    }
}

// A sequence keeps an accumulation root name it already has; with no target to take one from, the
// name stays unset.
void NiControllerManager::Adopt(NiControllerSequence* sequence) {
    sequence->SetOwner(this);
    if (!sequence->GetAccumRootName() && GetTarget()) {
        sequence->SetAccumRootName(GetTarget()->GetName());
    }
}

bool NiControllerManager::AddSequence(NiControllerSequence* sequence, const char* name,
                                      bool storeTargets) {
    // A sequence this manager already holds is refused too, as it has an owner; RemoveSequence has
    // to come first.
    if (!sequence || sequence->GetOwner()) {
        return false;
    }
    // Keeps the sequence alive through the calls below until its slot holds a reference.
    NiControllerSequencePtr held = sequence;
    Adopt(sequence);
    // Binding finds objects through the owner's palette, so Adopt comes first. A failure clears
    // the owner again, which leaves the sequence free to be added later.
    if (storeTargets && !sequence->Bind(NiDynamicCast<NiAVObject>(GetTarget()))) {
        sequence->SetOwner(nullptr);
        return false;
    }
    // The name is settled before the index entry is made, so a sequence called "idle" but added as
    // "walk" is indexed under "walk".
    if (name) {
        sequence->SetName(name);
    }
    const unsigned int slot = m_kSequenceArray.AddInFirstFreeSlot(sequence);
    if (sequence->GetName()) {
        m_kIndexMap.SetAt(sequence->GetName(), slot);
    }
    return true;
}

NiControllerSequencePtr NiControllerManager::RemoveSequence(NiControllerSequence* sequence) {
    unsigned int slot = 0;
    // A null argument must run to the end: compared directly, it would match the first empty slot.
    while (slot < m_kSequenceArray.GetSize() &&
           (!sequence || m_kSequenceArray.GetAt(slot) != sequence)) {
        ++slot;
    }
    if (slot == m_kSequenceArray.GetSize()) {
        return nullptr;
    }
    NiControllerSequencePtr removed = m_kSequenceArray.RemoveAt(slot);
    // Searches by slot, not by name, so the entry is found even if the sequence was renamed. A
    // leftover entry would mislead: with "walk" still at slot 2, the next sequence put there would
    // answer to "walk".
    for (auto pos = m_kIndexMap.GetFirstPos(); pos;) {
        const char* key = nullptr;
        unsigned int value = 0;
        m_kIndexMap.GetNext(pos, key, value);
        if (value == slot) {
            m_kIndexMap.RemoveAt(key);
            break;
        }
    }
    // `removed` keeps the sequence alive now that its slot is empty. These steps undo Adopt and
    // Bind in reverse order.
    removed->Unbind();
    removed->SetOwner(nullptr);
    return removed;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const char* name) const {
    unsigned int slot = 0;
    return name && m_kIndexMap.Lookup(name, slot) ? m_kSequenceArray.GetAt(slot) : nullptr;
}

bool NiControllerManager::CrossFade(NiControllerSequence* source, NiControllerSequence* destination,
                                    float duration, int priority, bool startOver, float weight,
                                    NiControllerSequence* timeSync) {
    if (!source || !destination || source->GetState() == NiControllerSequence::INACTIVE ||
        destination->GetState() != NiControllerSequence::INACTIVE) {
        return false;
    }
    // Both sides get the same duration: with 0.5, the source fades out over the same 0.5 in which
    // the destination fades in.
    source->Deactivate(duration, true);
    return destination->Activate(static_cast<signed char>(priority), startOver, weight, duration,
                                 timeSync, true);
}

bool NiControllerManager::BlendFromSequence(NiControllerSequence* source,
                                            NiControllerSequence* destination, float duration,
                                            const char* destinationKey, int priority,
                                            float sourceWeight, float destinationWeight,
                                            NiControllerSequence* timeSync) {
    // Only a missing source is caught here; other conditions are left to the source sequence, as
    // in Morph. The priority is narrowed to a signed char, so callers should stay within -128 to
    // 127.
    return source && source->StartTransitionAtKey(destination, duration, destinationKey,
                                                  static_cast<signed char>(priority), sourceWeight,
                                                  destinationWeight, timeSync);
}

bool NiControllerManager::Morph(NiControllerSequence* source, NiControllerSequence* destination,
                                float duration, int priority, float sourceWeight,
                                float destinationWeight) {
    return source && source->StartMorph(destination, duration, static_cast<signed char>(priority),
                                        sourceWeight, destinationWeight);
}

void NiControllerManager::PlaceAfterManager(NiTimeController* controller) {
    NiObjectNET* target = GetTarget();
    if (!target || !controller || controller == this || controller->GetTarget() != target) {
        return;
    }
    bool inChain = false;
    // Confirms that this manager is in the target's chain; otherwise the controller would leave
    // that chain and hang behind a manager the target never reaches.
    for (NiTimeController* walk = target->GetControllers(); walk && !inChain;
         walk = walk->GetNext()) {
        inChain = walk == this;
    }
    if (!inChain) {
        return;
    }
    // The chain's reference goes with the removal, so this one keeps the controller alive until it
    // is linked again.
    NiTimeControllerPtr held = controller;
    target->RemoveController(controller);
    // GetNext() is read after the removal: had the controller already been next, an earlier
    // reading would link it to itself. Moving B in the chain manager, A, B gives manager, B, A.
    controller->SetNext(GetNext());
    SetNext(controller);
}

void NiControllerManager::Update(float time) {
    if (!GetActive()) {
        return;
    }
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            sequence->Update(time, true);
        }
    }
}

// The sequences stay in their slots and keep their owner; only what looks into the dying model is
// dropped.
void NiControllerManager::OnTargetDestroyed() {
    NiTimeController::OnTargetDestroyed();
    m_spObjectPalette = nullptr;
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            sequence->m_pkAccumRoot = nullptr;
        }
    }
}

bool NiControllerManager::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

// --- stream -------------------------------------------------------------------------------

bool NiControllerManager::LoadBinary(NiStream& stream) {
    if (!NiTimeController::LoadBinary(stream) || !stream.ReadBool(m_bCumulative) ||
        !stream.ReadLinkIdList()) {
        return false;
    }
    // Older files have no such link, and reading one would consume data that belongs to whatever
    // follows.
    if (stream.GetFileVersion() >= kControllerManagerPaletteVersion) {
        NiObject* linked = stream.ReadLinkAndResolve();
        m_spObjectPalette = NiDynamicCast<NiAVObjectPalette>(linked);
        if (linked && !m_spObjectPalette) {
            stream.MarkDamaged("controller manager's palette link names another kind of object");
            return false;
        }
    }
    return true;
}

void NiControllerManager::ResolveLinks(NiStream& stream) {
    NiTimeController::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    m_kSequenceArray.SetSize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Taken before the tests below, so a skipped link still uses up its turn and later ones
        // stay in step.
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* sequence = NiDynamicCast<NiControllerSequence>(linked);
        if (linked && !sequence) {
            stream.MarkDamaged("controller manager's sequence link names another kind of object");
        }
        // Passes over null links and owned sequences, which includes a second link to one adopted
        // earlier in this loop.
        if (!sequence || sequence->GetOwner()) {
            continue;
        }
        Adopt(sequence);
        const unsigned int slot = m_kSequenceArray.AddInFirstFreeSlot(sequence);
        if (sequence->GetName()) {
            m_kIndexMap.SetAt(sequence->GetName(), slot);
        }
    }
}

void NiControllerManager::AfterResolveLinks(NiStream& stream) {
    NiTimeController::AfterResolveLinks(stream);
    auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    // Files before 10.1.0.104 carry no palette: the sequences find their objects in the
    // target's subtree. A file's palette looks there too, and keeps only what lies
    // there: nothing keeps objects elsewhere alive for it.
    if (!m_spObjectPalette && target) {
        m_spObjectPalette = new NiDefaultAVObjectPalette(target);
    }
    if (auto* palette = NiDynamicCast<NiDefaultAVObjectPalette>(m_spObjectPalette.Get())) {
        if (palette->GetScene() && palette->GetScene() != target) {
            palette->SetScene(target);
        }
        palette->KeepOnlyWithin(target);
    }
    // Comes last because binding looks up objects through the palette prepared above. A sequence
    // that fails to bind still keeps its slot.
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            sequence->Bind(target);
        }
    }
}

bool NiControllerManager::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            sequence->RegisterForSaving(stream);
        }
    }
    if (m_spObjectPalette) {
        m_spObjectPalette->RegisterForSaving(stream);
    }
    return true;
}

bool NiControllerManager::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The count must equal the number of links written below, so it covers filled slots only: with
    // slots 0 and 2 in use it is 2, and a load puts those sequences in slots 0 and 1.
    if (!NiTimeController::SaveBinary(stream) || !stream.WriteBool(m_bCumulative) ||
        !out.WriteUInt32(m_kSequenceArray.GetEffectiveSize())) {
        return false;
    }
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequenceArray.GetAt(i)) {
            if (!stream.SaveLinkID(sequence)) {
                return false;
            }
        }
    }
    return stream.SaveLinkID(m_spObjectPalette);
}

bool NiControllerManager::EqualsObject(const NiObject* other) const {
    if (!NiTimeController::EqualsObject(other)) {
        return false;
    }
    const auto* manager = static_cast<const NiControllerManager*>(other);
    if (m_kSequenceArray.GetSize() != manager->m_kSequenceArray.GetSize()) {
        return false;
    }
    for (auto pos = m_kIndexMap.GetFirstPos(); pos;) {
        const char* name = nullptr;
        unsigned int slot = 0;
        m_kIndexMap.GetNext(pos, name, slot);
        if (!manager->m_kIndexMap.Lookup(name, slot)) {
            return false;
        }
    }
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        const NiControllerSequence* mine = m_kSequenceArray.GetAt(i);
        const NiControllerSequence* theirs = manager->m_kSequenceArray.GetAt(i);
        // Empty slots must agree as well, and testing that first means `theirs` is not null when
        // the sequences are compared.
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    return true;
}

// --- cloning ------------------------------------------------------------------------------

NiObject* NiControllerManager::MakeClone(NiCloneContext& context) {
    auto* clone = new NiControllerManager;
    CopyFieldsInto(clone, context);
    clone->m_bCumulative = m_bCumulative;
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        NiControllerSequence* sequence = m_kSequenceArray.GetAt(i);
        if (!sequence) {
            continue;
        }
        auto* copy = static_cast<NiControllerSequence*>(sequence->MakeClone(context));
        if (copy->GetOwner()) {
            continue;
        }
        NiControllerSequencePtr held = copy;
        clone->Adopt(copy);
        // Gaps close here, so the name is indexed under the copy's own slot: sequences from slots
        // 0 and 2 land in 0 and 1.
        const unsigned int slot = clone->m_kSequenceArray.AddInFirstFreeSlot(copy);
        if (copy->GetName()) {
            clone->m_kIndexMap.SetAt(copy->GetName(), slot);
        }
    }
    if (m_spObjectPalette) {
        clone->m_spObjectPalette =
            static_cast<NiAVObjectPalette*>(m_spObjectPalette->MakeClone(context));
    }
    return clone;
}

void NiControllerManager::FinishClone(NiCloneContext& context) {
    NiTimeController::FinishClone(context);
    // The palette first: the clone's sequences find their objects through it.
    if (m_spObjectPalette) {
        m_spObjectPalette->FinishClone(context);
    }
    NiObject* found = nullptr;
    // `this` is the original, so its clone comes from the map. Without one the sequences are still
    // finished, but nothing is bound.
    auto* clone = context.m_kCloneMap.Lookup(this, found) ? static_cast<NiControllerManager*>(found)
                                                          : nullptr;
    for (unsigned int i = 0; i < m_kSequenceArray.GetSize(); ++i) {
        NiControllerSequence* sequence = m_kSequenceArray.GetAt(i);
        if (!sequence) {
            continue;
        }
        sequence->FinishClone(context);
        NiObject* copy = nullptr;
        if (clone && context.m_kCloneMap.Lookup(sequence, copy)) {
            static_cast<NiControllerSequence*>(copy)->Bind(
                NiDynamicCast<NiAVObject>(clone->GetTarget()));
        }
    }
}
