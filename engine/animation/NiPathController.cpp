/*
 * Moves a scene object along a path: scaled time gives a percentage, the percentage gives two path
 * keys and a fraction between them, and these give the position and, with FOLLOW set, the
 * rotation. Key data and settings live in m_kPath; the streaming methods run the base class's part
 * first and then the path's, and that order must match between loading and saving.
 */
#include "engine/animation/NiPathController.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPathController, NiTimeController);

NiPathController::~NiPathController() = default;

void NiPathController::Update(float time) {
    auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    // ShouldSkipUpdate receives the raw time and has to run before GetLastScaledTime is read.
    // HasKeys guarantees that MapPercentage succeeds, so its result is not tested.
    if (!target || !m_kPath.HasKeys() || ShouldSkipUpdate(time)) {
        return;
    }
    unsigned int i1 = 0;
    unsigned int i2 = 0;
    float t = 0.0f;
    m_kPath.MapPercentage(m_kPath.PercentageAt(GetLastScaledTime()), i1, i2, t);
    if (m_kPath.GetFlag(NiPathCurve::FOLLOW)) {
        target->SetRotate(m_kPath.Frame(i1, i2, t));
    }
    target->SetTranslate(m_kPath.Position(i1, i2, t));
}

bool NiPathController::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

NiObject* NiPathController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPathController;
    CopyFieldsInto(clone, context);
    m_kPath.CopyInto(clone->m_kPath);
    return clone;
}

bool NiPathController::LoadBinary(NiStream& stream) {
    if (!NiTimeController::LoadBinary(stream)) {
        return false;
    }
    const bool ownFlags = stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 2);
    if (!ownFlags) {
        // The shift drops the low five bits, so 0x0060 becomes 0x0003. LoadSettings then leaves
        // these flags alone.
        m_kPath.SetFlags(static_cast<std::uint16_t>(stream.GetLastObjectFlags() >> 5));
    }
    return m_kPath.LoadSettings(stream, ownFlags);
}

void NiPathController::ResolveLinks(NiStream& stream) {
    NiTimeController::ResolveLinks(stream);
    m_kPath.ResolveLinks(stream);
}

bool NiPathController::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    m_kPath.RegisterForSaving(stream);
    return true;
}

bool NiPathController::SaveBinary(NiStream& stream) {
    return NiTimeController::SaveBinary(stream) && m_kPath.SaveSettings(stream);
}

bool NiPathController::EqualsObject(const NiObject* other) const {
    return NiTimeController::EqualsObject(other) &&
           m_kPath.Equals(static_cast<const NiPathController*>(other)->m_kPath);
}

void NiPathController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPathController"));
}
