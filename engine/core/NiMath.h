#pragma once
// Shared numeric helpers: constants, the table-driven square root behind fast
// normalisation, small comparisons, 16-bit dequantisation, and the point and vector
// transforms that skinning, particles and collision call through replaceable function
// pointers.

#include <cstdint>

class NiPoint3;
class NiTransform;

inline constexpr float NI_PI = 3.14159265358979323846f; // 4 atan 1, as a float
inline constexpr float NI_HALF_PI = 1.57079632679489661923f;
inline constexpr float NI_TWO_PI = 6.28318530717958647692f;

// a when b < a, otherwise b (so b on a tie, or when either is not a number).
inline float MaxFloat(float a, float b) {
    return b < a ? a : b;
}

// True for a non-zero power of two.
constexpr bool NiIsPowerOf2(std::uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Two 12-byte names are equal when their three 32-bit words are.
bool MapNameEquals(const void* a, const void* b);

// -1, 0 or 1: the first index where the arrays differ decides, -1 when a's element is
// the smaller.
int CompareFloatArrays(const float* a, const float* b, unsigned int count);

// out[i] = offset + halfRange * (values[i] / 32767).
void NiDequantize(unsigned int count, const std::int16_t* values, float offset, float halfRange,
                  float* out);

// ---- Table square root -------------------------------------------------------------
// 256 mantissas (23 bits each): entry i (0-127) of sqrt(1 + i/128), entry 128 + i of
// sqrt(2 (1 + i/128)). Built on first use, once, safely from any thread; it lives until
// the process ends.
const std::uint32_t* NiGetFastSqrtTable();

// Square root of a positive float from the table: exponent floor(e / 2), mantissa of
// entry m (e even) or 128 + m (e odd), m the top seven mantissa bits of the argument.
// Accurate to about 0.4 %. Zero and negative arguments give 0.
float NiFastSqrt(float value);

// ---- Point and vector transforms ---------------------------------------------------
// Points: destination = T + s (R source). Vectors: destination = R source (no scale, no
// translation). Source and destination may be the same array.
using NiTransformFunction = void (*)(std::uint16_t count, const NiPoint3* source,
                                     NiPoint3* destination, const NiTransform& transform);

// Call through the installed function pointers.
void NiTransformPoints(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                       const NiTransform& transform);
void NiTransformVectors(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                        const NiTransform& transform);

// The variants. The plain ones apply rotation, then scale; the scaled ones fold the scale
// into the rotation once per call. Both give the same results apart from rounding. The
// vector transform has no scale to fold, so one variant serves every processor kind.
void NiTransformPointsPlain(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                            const NiTransform& transform);
void NiTransformPointsScaled(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                             const NiTransform& transform);
void NiTransformVectorsPlain(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                             const NiTransform& transform);

// Processor kinds, from the processor's feature flags (the highest level present):
enum NiProcessorKind : int {
    NI_PROCESSOR_UNKNOWN = 0, // identification failed, or not an x86 processor
    NI_PROCESSOR_SSE = 1,
    NI_PROCESSOR_SSE2 = 2,
    NI_PROCESSOR_SSE3 = 3,
    NI_PROCESSOR_SSE41 = 4, // SSSE3 and SSE4.1
    NI_PROCESSOR_AVX = 5,
    NI_PROCESSOR_AVX2 = 6, // AVX2 with FMA
};

// Identifies the processor (once; later calls answer the stored kind).
NiProcessorKind NiGetProcessorKind();

// Start-up: identifies the processor and installs the plain variants, replaced by the
// scaled ones for kinds 1-6. Replaces whatever was installed. Returns the kind.
// Without this call the first transform makes the same choice, unless a function was
// installed before it; the pointers are never null.
NiProcessorKind NiInitTransformFunctions();

// Replace one pointer; null restores the choice for this processor. Returns the
// function that was installed before.
NiTransformFunction NiSetTransformPointsFunction(NiTransformFunction function);
NiTransformFunction NiSetTransformVectorsFunction(NiTransformFunction function);
NiTransformFunction NiGetTransformPointsFunction();
NiTransformFunction NiGetTransformVectorsFunction();
