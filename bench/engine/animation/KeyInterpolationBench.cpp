// Evaluation of every key kind, as nanoseconds per evaluation, over a curve of 64 keys
// played forward in small steps: with the cached last index kept between calls (how
// interpolators call it) and with the search started from the first key every time.

#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiKeyTypeTable.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// Times the static interpolation functions of the key classes directly, with no interpolator
// around them. Curve looks up the create, fill and delete functions in the key type table, so one
// class can hold any listed kind, and Interpolate plays it forward with or without the cached
// index. The list of kinds is turned into named benchmarks during static initialisation, before
// the benchmark main runs them.
constexpr unsigned int kInterpKeys = 64;
constexpr float kInterpSpacing = 0.1f;
constexpr float kInterpStep = 0.0137f; // a frame step, not a multiple of the key spacing

// A curve of one kind; Euler curves are one key with three axes of kInterpKeys linear keys.
class Curve {
public:
    Curve(NiKeyContent content, NiKeyType type) : m_eContent(content), m_eType(type) {
        const NiKeyKind& kind = NiKeyTypeTable::Get(content, type);
        if (type == EULERKEY) {
            m_pkKeys = kind.m_pfnCreate(1);
            // The outer array holds a single Euler key, so the count passed to interpolation is 1
            // even though each axis has 64 keys.
            m_uiCount = 1;
            const NiKeyKind& axisKind = NiKeyTypeTable::Get(KC_FLOAT, LINKEY);
            unsigned int counts[3] = {kInterpKeys, kInterpKeys, kInterpKeys};
            NiKeyType types[3] = {LINKEY, LINKEY, LINKEY};
            NiAnimKey* axes[3];
            for (unsigned int axis = 0; axis < 3; ++axis) {
                axes[axis] = axisKind.m_pfnCreate(kInterpKeys);
                for (unsigned int i = 0; i < kInterpKeys; ++i) {
                    // Keys are reached by byte size, since the array is held through a base
                    // pointer and plain indexing would step by the size of the base class.
                    auto* key = static_cast<NiFloatKey*>(
                        NiAnimKey::GetKeyAt(axes[axis], i, axisKind.m_ucSize));
                    key->m_fTime = i * kInterpSpacing;
                    // The axis number shifts the wave by one radian per axis, so the first keys
                    // hold 0, about 0.84 and about 0.91.
                    key->m_fValue = std::sin(0.3f * i + axis);
                }
            }
            // The three axis arrays go to the Euler key here, and this class keeps no pointer to
            // them afterwards.
            static_cast<NiRotKeyEuler*>(m_pkKeys)->SetAxisKeys(counts, types, axes);
            return;
        }
        m_pkKeys = kind.m_pfnCreate(kInterpKeys);
        m_uiCount = kInterpKeys;
        for (unsigned int i = 0; i < kInterpKeys; ++i) {
            NiAnimKey* key = NiAnimKey::GetKeyAt(m_pkKeys, i, kind.m_ucSize);
            key->m_fTime = i * kInterpSpacing;
            const float v = std::sin(0.3f * i);
            switch (content) {
            case KC_FLOAT:
                static_cast<NiFloatKey*>(key)->m_fValue = v;
                break;
            case KC_POS:
                static_cast<NiPosKey*>(key)->m_kPos = NiPoint3(v, 2 * v, i * 0.1f);
                break;
            case KC_ROT:
                static_cast<NiRotKey*>(key)->m_kQuat.FromAngleAxis(v, NiPoint3::UNIT_Z);
                break;
            case KC_COLOR:
                static_cast<NiColorKey*>(key)->m_kColor = NiColorA(v, v, 1, 1);
                break;
            // Bool keys land here and alternate, false on even indices and true on odd ones, so
            // the value changes at every key.
            default:
                static_cast<NiBoolKey*>(key)->m_bValue = (i & 1) != 0;
                break;
            }
        }
        // Runs once all keys have their time and value, because it works on the whole array. Kinds
        // without a fill function are skipped.
        if (kind.m_pfnFill) {
            kind.m_pfnFill(m_pkKeys, m_uiCount, kind.m_ucSize);
        }
    }
    // The destructor deletes the key array, so a copy would lead to the same array being deleted
    // twice.
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;
    // The stored content and type select the delete function belonging to the same table entry
    // that created the keys, so neither may change during the object's life.
    ~Curve() { NiKeyTypeTable::Get(m_eContent, m_eType).m_pfnDelete(m_pkKeys); }

    // One evaluation; the result is kept from being optimised away.
    void Evaluate(float time, unsigned int& last) const {
        // This lookup is part of every timed evaluation, with or without the hint, so it does not
        // favour either variant.
        const unsigned char size = NiKeyTypeTable::GetKeySize(m_eContent, m_eType);
        switch (m_eContent) {
        case KC_FLOAT:
            benchmark::DoNotOptimize(
                NiFloatKey::InterpolateAt(time, m_pkKeys, m_eType, m_uiCount, last, size));
            break;
        case KC_POS:
            benchmark::DoNotOptimize(
                NiPosKey::InterpolateAt(time, m_pkKeys, m_eType, m_uiCount, last, size));
            break;
        case KC_ROT:
            benchmark::DoNotOptimize(
                NiRotKey::InterpolateAt(time, m_pkKeys, m_eType, m_uiCount, last, size));
            break;
        case KC_COLOR:
            benchmark::DoNotOptimize(
                NiColorKey::InterpolateAt(time, m_pkKeys, m_eType, m_uiCount, last, size));
            break;
        default:
            benchmark::DoNotOptimize(
                NiBoolKey::InterpolateAt(time, m_pkKeys, m_eType, m_uiCount, last, size));
            break;
        }
    }

private:
    NiKeyContent m_eContent;
    NiKeyType m_eType;
    NiAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
};

// Builds the curve before the loop, so creating and filling keys is not timed. The variable last
// lives outside the loop, which is what carries the index from one evaluation to the next.
void Interpolate(benchmark::State& state, NiKeyContent content, NiKeyType type, bool keepHint) {
    const Curve curve(content, type);
    const float end = (kInterpKeys - 1) * kInterpSpacing;
    float time = 0.0f;
    unsigned int last = 0;
    for (auto _ : state) {
        if (!keepHint) {
            // Dropping the index makes each search begin at the first key, so requests late in the
            // curve have further to go than early ones.
            last = 0;
        }
        curve.Evaluate(time, last);
        time += kInterpStep;
        // Only the time is reset. With the hint kept, the next evaluation asks for time 0 while
        // last still refers to the end of the curve, so each pass includes one backward jump.
        if (time > end) {
            time = 0.0f;
        }
    }
}

struct Kind {
    const char* m_pcName;
    NiKeyContent m_eContent;
    NiKeyType m_eType;
};

// Each row becomes two benchmarks, and its text becomes the middle part of their names. The
// content and type must form a pair that the key type table can create.
const Kind kKinds[] = {
    {"FloatLin", KC_FLOAT, LINKEY},   {"FloatBez", KC_FLOAT, BEZKEY},
    {"FloatTCB", KC_FLOAT, TCBKEY},   {"FloatStep", KC_FLOAT, STEPKEY},
    {"PosLin", KC_POS, LINKEY},       {"PosBez", KC_POS, BEZKEY},
    {"PosTCB", KC_POS, TCBKEY},       {"PosStep", KC_POS, STEPKEY},
    {"RotLin", KC_ROT, LINKEY},       {"RotBez", KC_ROT, BEZKEY},
    {"RotTCB", KC_ROT, TCBKEY},       {"RotEuler", KC_ROT, EULERKEY},
    {"RotStep", KC_ROT, STEPKEY},     {"ColorLin", KC_COLOR, LINKEY},
    {"ColorStep", KC_COLOR, STEPKEY}, {"BoolStep", KC_BOOL, STEPKEY},
};

// The constant exists so that its initialiser runs at start-up and registers the benchmarks. The
// 16 rows with two hint settings each give 32, named like "Interpolate/FloatLin/hint".
const bool kRegistered = [] {
    for (const Kind& kind : kKinds) {
        for (bool hint : {true, false}) {
            const std::string name =
                std::string("Interpolate/") + kind.m_pcName + (hint ? "/hint" : "/nohint");
            // The arguments after the function are stored with the benchmark and passed to
            // Interpolate after the state, so their order must match its parameters.
            benchmark::RegisterBenchmark(name.c_str(), &Interpolate, kind.m_eContent, kind.m_eType,
                                         hint);
        }
    }
    return true;
}();

} // namespace
