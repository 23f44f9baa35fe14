/*
 * Evaluates translation, rotation and scale curves into one stored transform and hands out a copy
 * of it. That stored transform is both the pose and the last result, so a part without a curve
 * simply stays as it was. Arrays indexed by channel number give each part's dimension and handle,
 * and the base class uses them to find and evaluate the curves. Cloning, streaming and comparison
 * extend the base class with the transform and the handles.
 */
#include "engine/animation/NiBSplineTransformInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBSplineTransformInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator);

namespace {

// Indexed by channel, like the dimensions below, so the order must match the Channel enum.
const char* const kBSplineTransformHandleNames[3] = {"m_kTransCPHandle", "m_kRotCPHandle",
                                                     "m_kScaleCPHandle"};
// The largest entry sets the size of the float buffer in UpdateTransform; a wider channel would
// need a bigger buffer there.
constexpr unsigned int kBSplineTransformDimensions[3] = {3, 4, 1};

} // namespace

NiBSplineTransformInterpolator::NiBSplineTransformInterpolator(NiBSplineData* data,
                                                               unsigned int translateHandle,
                                                               unsigned int rotateHandle,
                                                               unsigned int scaleHandle,
                                                               NiBSplineBasisData* basis)
    : NiBSplineInterpolator(data, basis), m_auiHandle{translateHandle, rotateHandle, scaleHandle} {}

bool NiBSplineTransformInterpolator::UpdateTransform(float time, NiObjectNET*,
                                                     NiQuatTransform& value) {
    // A repeated time skips the curves and returns the stored transform, including a pose set
    // since the last call.
    if (time != m_fLastTime) {
        const float u = ParameterAt(time);
        float values[4];
        // Each part is written only when its curve was evaluated, so stale floats left in the
        // shared buffer by another channel are never used.
        if (EvaluateChannel(POSITION, u, values)) {
            m_kTransformValue.SetTranslate(NiPoint3(values[0], values[1], values[2]));
        }
        if (EvaluateChannel(ROTATION, u, values)) {
            NiQuaternion rotate(values[0], values[1], values[2], values[3]);
            // Blending control points component by component does not keep unit length: halfway
            // between (1, 0, 0, 0) and (0, 1, 0, 0) lies (0.5, 0.5, 0, 0), of length about 0.71.
            rotate.FastNormalize();
            m_kTransformValue.SetRotate(rotate);
        }
        if (EvaluateChannel(SCALE, u, values)) {
            m_kTransformValue.SetScale(values[0]);
        }
    }
    value = m_kTransformValue;
    // On failure the last time is not recorded here, so the shortcut above does not start to apply
    // because of a failed update.
    if (m_kTransformValue.IsTransformInvalid()) {
        return false;
    }
    m_fLastTime = time;
    return true;
}

unsigned int NiBSplineTransformInterpolator::GetDimension(unsigned short channel) const {
    return channel < 3 ? kBSplineTransformDimensions[channel] : 0;
}

bool NiBSplineTransformInterpolator::IsChannelPosed(unsigned short channel) const {
    // The base answers false past the channels, so the default case below can only be SCALE.
    if (!NiBSplineInterpolator::IsChannelPosed(channel)) {
        return false;
    }
    switch (channel) {
    case POSITION:
        return m_kTransformValue.IsTranslateValid();
    case ROTATION:
        return m_kTransformValue.IsRotateValid();
    default:
        return m_kTransformValue.IsScaleValid();
    }
}

unsigned int NiBSplineTransformInterpolator::GetControlHandle(unsigned short channel) const {
    return channel < 3 ? m_auiHandle[channel] : INVALID_HANDLE;
}

void NiBSplineTransformInterpolator::SetControlHandle(unsigned int handle, unsigned short channel) {
    if (channel < 3) {
        m_auiHandle[channel] = handle;
    }
}

// The compressed class overrides this to create its own type, but still reaches CopyFieldsInto
// below for the shared fields.
NiObject* NiBSplineTransformInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBSplineTransformInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiBSplineTransformInterpolator::CopyFieldsInto(NiBSplineTransformInterpolator* clone,
                                                    NiCloneContext& context) const {
    NiBSplineInterpolator::CopyFieldsInto(clone, context);
    clone->m_kTransformValue = m_kTransformValue;
    for (unsigned int i = 0; i < 3; ++i) {
        clone->m_auiHandle[i] = m_auiHandle[i];
    }
}

// The order base fields, transform, handles is the file layout and must match SaveBinary; the
// first failed read stops the rest.
bool NiBSplineTransformInterpolator::LoadBinary(NiStream& stream) {
    return NiBSplineInterpolator::LoadBinary(stream) && m_kTransformValue.LoadBinary(stream) &&
           stream.GetInputStream()->ReadValues(m_auiHandle, 3);
}

bool NiBSplineTransformInterpolator::SaveBinary(NiStream& stream) {
    return NiBSplineInterpolator::SaveBinary(stream) && m_kTransformValue.SaveBinary(stream) &&
           stream.GetOutputStream()->WriteValues(m_auiHandle, 3);
}

// Handles are compared as numbers, so equal curves stored under different handles make the objects
// unequal.
bool NiBSplineTransformInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiBSplineInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiBSplineTransformInterpolator*>(other);
    return m_kTransformValue == interp->m_kTransformValue &&
           m_auiHandle[0] == interp->m_auiHandle[0] && m_auiHandle[1] == interp->m_auiHandle[1] &&
           m_auiHandle[2] == interp->m_auiHandle[2];
}

void NiBSplineTransformInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBSplineInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBSplineTransformInterpolator"));
    m_kTransformValue.GetDebugStrings(strings);
    for (unsigned int i = 0; i < 3; ++i) {
        strings.push_back(NiMakeDebugUInt(kBSplineTransformHandleNames[i], m_auiHandle[i]));
    }
}
