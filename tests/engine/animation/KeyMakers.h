/*
 * Builds single key records by value, so a test can list keys inline. Each key maker starts from
 * TimedKey, directly or through the plain maker for its kind of value, then fills in the value and
 * any tangents or tension, continuity and bias. The float, position, rotation and colour templates
 * default to the linear record; another is named explicitly, as in ColorKey<NiColorKeyStep>.
 * AboutZ supplies rotations for the rotation makers.
 */
#pragma once
// Short constructors for key records in tests.

#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"

// Sets only the time; other fields stay as K's default constructor leaves them, so callers must
// fill them.
template <class K> K TimedKey(float time) {
    K key;
    key.m_fTime = time;
    return key;
}

template <class K = NiFloatKeyLin> K FloatKey(float time, float value) {
    K key = TimedKey<K>(time);
    key.m_fValue = value;
    return key;
}

inline NiFloatKeyBez FloatBez(float time, float value, float in, float out) {
    NiFloatKeyBez key = FloatKey<NiFloatKeyBez>(time, value);
    key.m_fInTan = in;
    key.m_fOutTan = out;
    return key;
}

// The optional arguments run tension, continuity, bias: FloatTCB(2, 1, 0, 0.5f, -0.5f) has tension
// 0, continuity 0.5 and bias -0.5.
inline NiFloatKeyTCB FloatTCB(float time, float value, float t = 0, float c = 0, float b = 0) {
    NiFloatKeyTCB key = FloatKey<NiFloatKeyTCB>(time, value);
    key.m_fTension = t;
    key.m_fContinuity = c;
    key.m_fBias = b;
    return key;
}

template <class K = NiPosKeyLin> K PosKey(float time, const NiPoint3& value) {
    K key = TimedKey<K>(time);
    key.m_kPos = value;
    return key;
}

inline NiPosKeyBez PosBez(float time, const NiPoint3& value, const NiPoint3& in,
                          const NiPoint3& out) {
    NiPosKeyBez key = PosKey<NiPosKeyBez>(time, value);
    key.m_kInTan = in;
    key.m_kOutTan = out;
    return key;
}

inline NiPosKeyTCB PosTCB(float time, const NiPoint3& value, float t = 0, float c = 0,
                          float b = 0) {
    NiPosKeyTCB key = PosKey<NiPosKeyTCB>(time, value);
    key.m_fTension = t;
    key.m_fContinuity = c;
    key.m_fBias = b;
    return key;
}

template <class K = NiRotKeyLin> K RotKey(float time, const NiQuaternion& value) {
    K key = TimedKey<K>(time);
    key.m_kQuat = value;
    return key;
}

inline NiRotKeyTCB RotTCB(float time, const NiQuaternion& value, float t = 0, float c = 0,
                          float b = 0) {
    NiRotKeyTCB key = RotKey<NiRotKeyTCB>(time, value);
    key.m_fTension = t;
    key.m_fContinuity = c;
    key.m_fBias = b;
    return key;
}

template <class K = NiColorKeyLin> K ColorKey(float time, const NiColorA& value) {
    K key = TimedKey<K>(time);
    key.m_kColor = value;
    return key;
}

inline NiBoolKeyStep BoolKey(float time, bool value) {
    NiBoolKeyStep key = TimedKey<NiBoolKeyStep>(time);
    key.m_bValue = value;
    return key;
}

// A rotation of `degrees` about z.
inline NiQuaternion AboutZ(float degrees) {
    // Degrees become radians here, so 90 is passed on as about 1.5708.
    NiQuaternion q;
    q.FromAngleAxis(degrees * 3.14159265f / 180.0f, NiPoint3::UNIT_Z);
    return q;
}
