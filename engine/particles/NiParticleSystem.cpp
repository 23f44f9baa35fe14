// The particle system: modifiers, the update, world space, cloning and NIF layout.

#include "engine/particles/NiParticleSystem.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysModifierCtlr.h"

NiImplementRTTI(NiParticleSystem, NiParticles);

// The members not set here keep their in-class defaults. The last update time therefore starts as
// NO_UPDATE, and the first UpdateSystem takes its own time as the base.
NiParticleSystem::NiParticleSystem(NiPSysData* data, bool worldSpace)
    : NiParticles(data), m_bWorldSpace(worldSpace) {}

NiParticleSystem::~NiParticleSystem() {
    // Anything else that still holds a modifier must not reach this system through it.
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        // An entry that names another system is left as it is.
        if (modifier && modifier->GetSystem() == this) {
            modifier->SetSystem(nullptr);
        }
    }
}

NiObject* NiParticleSystem::CreateObject() {
    return new NiParticleSystem;
}

// Null when there is no data or the data is of another kind, so callers check the result before
// they touch particles.
NiPSysData* NiParticleSystem::GetPSysData() const {
    return NiDynamicCast<NiPSysData>(GetModelData());
}

bool NiParticleSystem::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiPSysData>(data) != nullptr;
}

// --- modifiers ------------------------------------------------------------------------

void NiParticleSystem::InsertByOrder(NiPSysModifier* modifier) {
    for (auto pos = m_kModifierList.GetHeadPos(); pos; pos = m_kModifierList.GetNextPos(pos)) {
        // The strict comparison keeps equal orders in arrival order: a new 3 put into 1, 3, 3, 5
        // passes both 3s and lands in front of the 5.
        if (m_kModifierList.GetAt(pos)->GetOrder() > modifier->GetOrder()) {
            m_kModifierList.InsertBefore(pos, modifier);
            return;
        }
    }
    m_kModifierList.AddTail(modifier);
}

bool NiParticleSystem::AddModifier(NiPSysModifier* modifier) {
    // The owner is checked before anything is changed, so a refused modifier leaves the list, the
    // map and its own system pointer as they were.
    if (!modifier || (modifier->GetSystem() && modifier->GetSystem() != this)) {
        return false;
    }
    InsertByOrder(modifier);
    // A modifier without a name still runs from the list but can't be found through
    // GetModifierByName.
    if (modifier->GetName()) {
        m_kModifierMap.SetAt(modifier->GetName(), modifier);
    }
    modifier->SetSystem(this);
    return true;
}

NiPSysModifier* NiParticleSystem::GetModifierByName(const char* name) const {
    NiPSysModifier* modifier = nullptr;
    return name && m_kModifierMap.Lookup(name, modifier) ? modifier : nullptr;
}

void NiParticleSystem::PrepareNewParticle(std::uint16_t slot) {
    NiPSysData* data = GetPSysData();
    // Goes in run order, so where two modifiers set the same value of a new particle, the later
    // one has the last word.
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->PrepareNewParticle(data, slot);
    }
}

// --- update ---------------------------------------------------------------------------

void NiParticleSystem::UpdateSystem(float time) {
    NiPSysData* data = GetPSysData();
    if (data) {
        // Particles queued since the last update join the live ones before the modifiers run, so
        // this update already acts on them. If a reset follows, it drops them with the rest.
        data->FoldInAddedParticles();
    }
    // Time that runs backwards counts as a restart: after an update at 5.0, one at 0.5 resets
    // first. NO_UPDATE lies below any usual time, so a first update doesn't trigger this by
    // itself.
    if (m_bResetSystem || m_fLastUpdateTime > time) {
        ResetSystem();
        m_bResetSystem = false;
    }
    if (m_fLastUpdateTime == NO_UPDATE) {
        // A first update (or the first after a reset) sees no elapsed time.
        m_fLastUpdateTime = time;
    }
    if (data) {
        for (const NiPSysModifierPtr& modifier : m_kModifierList) {
            if (modifier->GetActive()) {
                modifier->Update(time, data);
            }
        }
        data->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED | NiGeometryData::NORMALS_CHANGED |
                              NiGeometryData::COLORS_CHANGED);
    }
    // Stored after the modifiers have run. While they run, GetLastUpdateTime still gives the
    // previous update's time, from which they can work out the elapsed time.
    m_fLastUpdateTime = time;
}

// Leaves m_bResetSystem alone; UpdateSystem clears it. A direct call therefore doesn't cancel a
// reset that was already asked for.
void NiParticleSystem::ResetSystem() {
    if (NiPSysData* data = GetPSysData()) {
        data->SetActiveVertexCount(0);
        data->ClearAddedParticles();
    }
    m_fLastUpdateTime = NO_UPDATE;
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->OnSystemReset();
    }
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        // The chain can hold controllers of other kinds, which are passed over.
        if (auto* modifierController = NiDynamicCast<NiPSysModifierCtlr>(controller)) {
            modifierController->OnSystemReset();
        }
    }
}

// Answers for the system whatever the caller passed in: it takes part in selective updates, with
// transforms and property controllers, and is not rigid. The flag bits repeat that answer on the
// object, and UpdateSelectedPass reads the transform bit back.
void NiParticleSystem::SetPartialUpdateFlags(bool& selective, bool, bool& rigid) {
    selective = true;
    rigid = false;
    SetFlagBit(SELECTIVE_UPDATE_MASK, true);
    SetFlagBit(SELECTIVE_XFORMS_MASK, true);
    SetFlagBit(SELECTIVE_PROP_CONTROLLER_MASK, true);
    SetFlagBit(SELECTIVE_RIGID_MASK, false);
}

void NiParticleSystem::UpdateDownPass(float time, bool runControllers) {
    // The emitters and modifiers, which run among the controllers, see this frame's
    // world transform.
    ComputeWorldTransform();
    NiParticles::UpdateDownPass(time, runControllers);
}

void NiParticleSystem::UpdateSelectedPass(float time) {
    if (GetSelectiveUpdateTransforms()) {
        ComputeWorldTransform();
    }
    NiParticles::UpdateSelectedPass(time);
}

// A rigid pass does the full selective work, because particles move even when the node doesn't.
// The qualified name calls this class's version directly instead of dispatching to an override.
void NiParticleSystem::UpdateRigidPass(float time) {
    NiParticleSystem::UpdateSelectedPass(time);
}

void NiParticleSystem::ComputeWorldTransform() {
    NiParticles::ComputeWorldTransform();
    // The scale from the base computation is kept. A node at (10,0,0) with scale 2 ends up with no
    // rotation, no translation and scale 2, so a particle stored at (1,0,0) is drawn at (2,0,0).
    if (m_bWorldSpace) {
        m_kWorld.m_kRotate = NiMatrix3::IDENTITY;
        m_kWorld.m_kTranslate = NiPoint3::ZERO;
    }
}

void NiParticleSystem::ComputeWorldBound() {
    NiParticles::ComputeWorldBound();
    // Replaces the base result with the data's bound under the scale alone, to match the transform
    // above: centre (1,2,0) and radius 3 at scale 2 give centre (2,4,0) and radius 6.
    if (m_bWorldSpace && m_spModelData) {
        const NiBound& bound = m_spModelData->GetBound();
        const float scale = m_kWorld.m_fScale;
        m_kWorldBound.SetCenterAndRadius(bound.GetCenter() * scale, bound.GetRadius() * scale);
    }
}

// --- cloning --------------------------------------------------------------------------

NiObject* NiParticleSystem::MakeClone(NiCloneContext& context) {
    auto* clone = new NiParticleSystem;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiParticleSystem::CopyFieldsInto(NiParticleSystem* clone, NiCloneContext& context) const {
    NiParticles::CopyFieldsInto(clone, context);
    clone->m_bWorldSpace = m_bWorldSpace;
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        // The source list is already sorted, so appending keeps the run order, ties included. The
        // clone's name map stays empty until FinishClone fills it.
        clone->m_kModifierList.AddTail(static_cast<NiPSysModifier*>(modifier->MakeClone(context)));
    }
    clone->m_fLastUpdateTime = m_fLastUpdateTime;
    // A cloned system never shares its particles.
    clone->m_spModelData =
        m_spModelData ? static_cast<NiGeometryData*>(m_spModelData->MakeClone(context)) : nullptr;
}

// Runs on the original and finds its clone through the context's map. The names can be filed only
// now, because each entry needs the clone made for that modifier; an entry with no clone is left
// out. The modifiers and the data then get their own turn to finish.
void NiParticleSystem::FinishClone(NiCloneContext& context) {
    NiParticles::FinishClone(context);
    NiObject* found = nullptr;
    if (context.m_kCloneMap.Lookup(this, found) && found) {
        auto* clone = static_cast<NiParticleSystem*>(found);
        auto pos = m_kModifierMap.GetFirstPos();
        while (pos) {
            const char* name = nullptr;
            NiPSysModifier* modifier = nullptr;
            m_kModifierMap.GetNext(pos, name, modifier);
            NiObject* modifierClone = nullptr;
            if (context.m_kCloneMap.Lookup(modifier, modifierClone) && modifierClone) {
                clone->m_kModifierMap.SetAt(name, static_cast<NiPSysModifier*>(modifierClone));
            }
        }
    }
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->FinishClone(context);
    }
    if (m_spModelData) {
        m_spModelData->FinishClone(context);
    }
}

// --- stream ---------------------------------------------------------------------------

bool NiParticleSystem::LoadBinary(NiStream& stream) {
    // Reads in the order SaveBinary writes: the base part, the world-space flag, then the modifier
    // count and link ids. The links become modifiers later, in ResolveLinks.
    return NiParticles::LoadBinary(stream) && stream.ReadBool(m_bWorldSpace) &&
           stream.ReadLinkIdList();
}

void NiParticleSystem::ResolveLinks(NiStream& stream) {
    // Linked objects are handed out in the order their ids were read, so the base has to take its
    // own first.
    NiParticles::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* modifier = NiDynamicCast<NiPSysModifier>(linked);
        // A null link meets neither condition and is skipped without marking the stream. Modifiers
        // that are accepted go in by order value, whatever their place in the stream.
        if (linked && !modifier) {
            stream.MarkDamaged("particle system links a modifier of another kind");
        } else if (modifier && !AddModifier(modifier)) {
            // Its other system would leave it pointing at whichever system dies first.
            stream.MarkDamaged("particle modifier linked by two systems");
        }
    }
}

bool NiParticleSystem::RegisterForSaving(NiStream& stream) {
    if (!NiParticles::RegisterForSaving(stream)) {
        return false;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->RegisterForSaving(stream);
    }
    return true;
}

bool NiParticleSystem::SaveBinary(NiStream& stream) {
    if (!NiParticles::SaveBinary(stream) || !stream.WriteBool(m_bWorldSpace) ||
        !stream.GetOutputStream()->WriteUInt32(m_kModifierList.GetSize())) {
        return false;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        if (!stream.SaveLinkID(modifier)) {
            return false;
        }
    }
    return true;
}

bool NiParticleSystem::EqualsObject(const NiObject* other) const {
    if (!NiParticles::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned down objects of another class.
    const auto* system = static_cast<const NiParticleSystem*>(other);
    if (m_bWorldSpace != system->m_bWorldSpace) {
        return false;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        // Partners are found by name rather than by position, so a difference in list position
        // alone doesn't make two systems unequal.
        const NiPSysModifier* theirs = system->GetModifierByName(modifier->GetName());
        if (!theirs || !modifier->EqualsObject(theirs)) {
            return false;
        }
    }
    auto pos = m_kModifierMap.GetFirstPos();
    while (pos) {
        const char* name = nullptr;
        NiPSysModifier* modifier = nullptr;
        m_kModifierMap.GetNext(pos, name, modifier);
        const NiPSysModifier* theirs = system->GetModifierByName(name);
        if (!theirs || !modifier->EqualsObject(theirs)) {
            return false;
        }
    }
    return true;
}

void NiParticleSystem::GetDebugStrings(NiDebugStringArray& strings) const {
    NiParticles::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiParticleSystem"));
    strings.push_back(NiMakeDebugBool("World Space", m_bWorldSpace));
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->GetDebugStrings(strings);
    }
}
