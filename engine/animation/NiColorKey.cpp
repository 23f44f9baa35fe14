/*
 * Evaluates colour keys by kind: constant black, linear blend or step. The curve functions share
 * one signature and write through an untyped pointer to a NiColorA, so the table can hold them for
 * the generic NiKeyOps code. InterpolateAt and ValueAt go through NiKeyOps, with black as the
 * answer for no keys.
 */
#include "engine/animation/NiColorKey.h"

#include "engine/animation/NiKeyOps.h"

namespace {

// Fits each colour kind here, since they derive from NiColorKey, which holds the colour.
const NiColorA& C(const NiAnimKey* key) {
    return static_cast<const NiColorKey*>(key)->m_kColor;
}

void OpaqueBlack(float, const NiAnimKey*, const NiAnimKey*, void* out) {
    *static_cast<NiColorA*>(out) = NiColorA::BLACK;
}

// Each component, alpha included, is blended on its own: red from 0.2 to 0.6 at u = 0.25 gives
// 0.3.
void ColorInterpolateLin(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    const NiColorA& a = C(key0);
    const NiColorA& b = C(key1);
    *static_cast<NiColorA*>(out) =
        NiColorA(NiAnimKey::Lerp(u, a.r, b.r), NiAnimKey::Lerp(u, a.g, b.g),
                 NiAnimKey::Lerp(u, a.b, b.b), NiAnimKey::Lerp(u, a.a, b.a));
}

void ColorInterpolateStep(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    *static_cast<NiColorA*>(out) = u < 1.0f ? C(key0) : C(key1);
}

// Colour kinds have no derived values: no fill entry.
constexpr NiKeyKind ColorMakeNoInterp() {
    NiKeyKind kind = NiKeyOps::NoInterpKind<NiColorKey>();
    kind.m_pfnInterpolate = &OpaqueBlack;
    kind.m_pfnFill = nullptr;
    return kind;
}

template <class K> constexpr NiKeyKind ColorMakeKind(NiKeyKind::CurveFunction interpolate) {
    NiKeyKind kind = NiKeyOps::ArrayKind<K>();
    kind.m_pfnInterpolate = interpolate;
    kind.m_pfnFill = nullptr;
    return kind;
}

} // namespace

// Position selects the kind: linear is second, step sixth, and the empty entries are types without
// colour keys.
constinit const NiKeyKind g_akColorKeyKinds[NUMKEYTYPES] = {
    ColorMakeNoInterp(), ColorMakeKind<NiColorKeyLin>(&ColorInterpolateLin),
    NiKeyKind{},         NiKeyKind{},
    NiKeyKind{},         ColorMakeKind<NiColorKeyStep>(&ColorInterpolateStep),
};

// `lastIndex` carries over between calls, so the caller must reset it when `keys` becomes another
// array.
NiColorA NiColorKey::InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                   unsigned int count, unsigned int& lastIndex,
                                   unsigned char size) {
    return NiKeyOps::InterpolateAt<NiColorKey>(time, keys, type, count, lastIndex, size,
                                               NiColorA::BLACK);
}

NiColorA NiColorKey::ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                             unsigned char size) {
    return NiKeyOps::ValueAt<NiColorKey>(time, keys, type, count, size, NiColorA::BLACK);
}
