#include "engine/core/NiMath.h"

#include "engine/core/NiPoint3.h"
#include "engine/core/NiTransform.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

// Copying with memcpy lets the names sit at any alignment. All 12 bytes count, so two names that
// differ only after a terminator are unequal.
bool MapNameEquals(const void* a, const void* b) {
    std::uint32_t wordsA[3];
    std::uint32_t wordsB[3];
    std::memcpy(wordsA, a, sizeof(wordsA));
    std::memcpy(wordsB, b, sizeof(wordsB));
    return wordsA[0] == wordsB[0] && wordsA[1] == wordsB[1] && wordsA[2] == wordsB[2];
}

int CompareFloatArrays(const float* a, const float* b, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        // 0 and -0 count as equal here. A NaN differs from everything and is never smaller, so it
        // gives 1 whichever array holds it.
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

void NiDequantize(unsigned int count, const std::int16_t* values, float offset, float halfRange,
                  float* out) {
    for (unsigned int i = 0; i < count; ++i) {
        // With offset 10 and halfRange 2, the value 32767 gives 12, 0 gives 10 and -32767 gives 8;
        // -32768 lands just below 8.
        out[i] = offset + halfRange * (static_cast<float>(values[i]) / 32767.0f);
    }
}

// ---- Table square root -------------------------------------------------------------

namespace {

constexpr std::uint32_t kMantissaMask = 0x007FFFFFu;

std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float BitsFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Both halves hold roots in the range [1, 2): the first runs from 1 up to about 1.41, the second
// from there to just under 2. Their exponent is therefore the same for every entry, and only the
// mantissa bits need storing.
struct FastSqrtTable {
    std::array<std::uint32_t, 256> entries;
    FastSqrtTable() {
        for (unsigned int i = 0; i < 128; ++i) {
            const double fraction = 1.0 + i / 128.0;
            entries[i] = FloatBits(static_cast<float>(std::sqrt(fraction))) & kMantissaMask;
            entries[128 + i] =
                FloatBits(static_cast<float>(std::sqrt(2.0 * fraction))) & kMantissaMask;
        }
    }
};

const FastSqrtTable& GetFastSqrtTable() {
    static const FastSqrtTable table; // built once, thread-safe, on first use
    return table;
}

} // namespace

const std::uint32_t* NiGetFastSqrtTable() {
    return GetFastSqrtTable().entries.data();
}

float NiFastSqrt(float value) {
    // Written as a negated test so that NaN also returns 0, along with zero and negative values.
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    const std::uint32_t bits = FloatBits(value);
    // Taking 9 = 1.125 * 2^3: the exponent is 3 and the index is 16 (0.125 * 128). The odd
    // exponent selects entry 144, the mantissa of sqrt(2.25) = 1.5; halving 3 gives 1, so the
    // result is 1.5 * 2 = 3.
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu) - 127;
    const std::uint32_t index = (bits >> 16) & 0x7Fu;
    const std::uint32_t mantissa = GetFastSqrtTable().entries[(exponent & 1) ? 128 + index : index];
    // Rounding down matches the odd half of the table, which already holds the spare factor of 2:
    // 0.5 has exponent -1, so the result is sqrt(2) * 2^-1, about 0.707.
    const int halved = exponent >> 1; // arithmetic: -1 gives -1
    return BitsFloat(static_cast<std::uint32_t>(halved + 127) << 23 | mantissa);
}

// ---- Point and vector transforms ---------------------------------------------------

void NiTransformPointsPlain(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                            const NiTransform& transform) {
    const NiMatrix3& r = transform.m_kRotate;
    const NiPoint3 t = transform.m_kTranslate;
    const float s = transform.m_fScale;
    for (unsigned int i = 0; i < count; ++i) {
        // The point is copied before the write because destination may be the same array as
        // source.
        const NiPoint3 p = source[i];
        destination[i] = t + s * r.MultiplyVector(p);
    }
}

void NiTransformPointsScaled(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                             const NiTransform& transform) {
    const NiMatrix3 m = transform.m_kRotate * transform.m_fScale;
    const float(&e)[3][3] = m.m_pEntry;
    const NiPoint3 t = transform.m_kTranslate;
    for (unsigned int i = 0; i < count; ++i) {
        // All three coordinates are read before destination[i] is written, which keeps an in-place
        // transform correct.
        const float x = source[i].x;
        const float y = source[i].y;
        const float z = source[i].z;
        destination[i] = NiPoint3(t.x + e[0][0] * x + e[0][1] * y + e[0][2] * z,
                                  t.y + e[1][0] * x + e[1][1] * y + e[1][2] * z,
                                  t.z + e[2][0] * x + e[2][1] * y + e[2][2] * z);
    }
}

void NiTransformVectorsPlain(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                             const NiTransform& transform) {
    const NiMatrix3& r = transform.m_kRotate;
    for (unsigned int i = 0; i < count; ++i) {
        const NiPoint3 v = source[i];
        destination[i] = r.MultiplyVector(v);
    }
}

namespace {

NiProcessorKind DetectProcessorKind() {
#if defined(__x86_64__) || defined(__i386__)
    // Fills in the feature flags that the tests below read; this may run early, since a transform
    // called from a static initialiser can trigger it.
    __builtin_cpu_init();
    // The tests go from the highest level down and the first match wins. A processor with AVX2 but
    // no FMA is therefore reported as AVX.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return NI_PROCESSOR_AVX2;
    }
    if (__builtin_cpu_supports("avx")) {
        return NI_PROCESSOR_AVX;
    }
    if (__builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3")) {
        return NI_PROCESSOR_SSE41;
    }
    if (__builtin_cpu_supports("sse3")) {
        return NI_PROCESSOR_SSE3;
    }
    if (__builtin_cpu_supports("sse2")) {
        return NI_PROCESSOR_SSE2;
    }
    if (__builtin_cpu_supports("sse")) {
        return NI_PROCESSOR_SSE;
    }
#endif
    return NI_PROCESSOR_UNKNOWN;
}

// Declared ahead because the pointers below take these addresses as initial values, while the
// bodies read the pointers.
void FirstTransformPoints(std::uint16_t, const NiPoint3*, NiPoint3*, const NiTransform&);
void FirstTransformVectors(std::uint16_t, const NiPoint3*, NiPoint3*, const NiTransform&);

// Both start at a stand-in that makes the processor choice on first use.
std::atomic<NiTransformFunction> g_pfnTransformPoints{&FirstTransformPoints};
std::atomic<NiTransformFunction> g_pfnTransformVectors{&FirstTransformVectors};

NiTransformFunction ChosenPointsFunction(NiProcessorKind kind) {
    return kind == NI_PROCESSOR_UNKNOWN ? &NiTransformPointsPlain : &NiTransformPointsScaled;
}

NiTransformFunction ChosenVectorsFunction(NiProcessorKind) {
    return &NiTransformVectorsPlain;
}

// Installs the choice in each pointer that still holds its stand-in, so a function
// installed by a caller is kept.
void ResolveStandIns() {
    const NiProcessorKind kind = NiGetProcessorKind();
    NiTransformFunction expected = &FirstTransformPoints;
    g_pfnTransformPoints.compare_exchange_strong(expected, ChosenPointsFunction(kind));
    expected = &FirstTransformVectors;
    g_pfnTransformVectors.compare_exchange_strong(expected, ChosenVectorsFunction(kind));
}

void FirstTransformPoints(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                          const NiTransform& transform) {
    ResolveStandIns();
    // After resolving, the pointer cannot still be this function, so the forwarded call does not
    // recurse.
    g_pfnTransformPoints.load(std::memory_order_acquire)(count, source, destination, transform);
}

void FirstTransformVectors(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                           const NiTransform& transform) {
    ResolveStandIns();
    g_pfnTransformVectors.load(std::memory_order_acquire)(count, source, destination, transform);
}

} // namespace

NiProcessorKind NiGetProcessorKind() {
    static const NiProcessorKind kind = DetectProcessorKind();
    return kind;
}

NiProcessorKind NiInitTransformFunctions() {
    const NiProcessorKind kind = NiGetProcessorKind();
    // The plain variants first, as the start-up order has it, then the processor's own.
    g_pfnTransformPoints.store(&NiTransformPointsPlain, std::memory_order_release);
    g_pfnTransformVectors.store(&NiTransformVectorsPlain, std::memory_order_release);
    // Kind 0 keeps the plain variants. Another thread may run a plain variant between the two
    // stores, which changes results by rounding at most.
    if (kind >= NI_PROCESSOR_SSE && kind <= NI_PROCESSOR_AVX2) {
        g_pfnTransformPoints.store(ChosenPointsFunction(kind), std::memory_order_release);
        g_pfnTransformVectors.store(ChosenVectorsFunction(kind), std::memory_order_release);
    }
    return kind;
}

void NiTransformPoints(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                       const NiTransform& transform) {
    g_pfnTransformPoints.load(std::memory_order_acquire)(count, source, destination, transform);
}

void NiTransformVectors(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                        const NiTransform& transform) {
    g_pfnTransformVectors.load(std::memory_order_acquire)(count, source, destination, transform);
}

NiTransformFunction NiSetTransformPointsFunction(NiTransformFunction function) {
    if (!function) {
        function = ChosenPointsFunction(NiGetProcessorKind());
    }
    // Swapping in one atomic step means the returned function is exactly the one replaced, even if
    // two threads install at once; passing it back later restores it.
    const NiTransformFunction previous =
        g_pfnTransformPoints.exchange(function, std::memory_order_acq_rel);
    return previous == &FirstTransformPoints ? ChosenPointsFunction(NiGetProcessorKind())
                                             : previous;
}

NiTransformFunction NiSetTransformVectorsFunction(NiTransformFunction function) {
    if (!function) {
        function = ChosenVectorsFunction(NiGetProcessorKind());
    }
    const NiTransformFunction previous =
        g_pfnTransformVectors.exchange(function, std::memory_order_acq_rel);
    return previous == &FirstTransformVectors ? ChosenVectorsFunction(NiGetProcessorKind())
                                              : previous;
}

NiTransformFunction NiGetTransformPointsFunction() {
    ResolveStandIns();
    return g_pfnTransformPoints.load(std::memory_order_acquire);
}

NiTransformFunction NiGetTransformVectorsFunction() {
    ResolveStandIns();
    return g_pfnTransformVectors.load(std::memory_order_acquire);
}
