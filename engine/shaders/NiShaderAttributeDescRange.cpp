// Ranges and array values of a shader attribute description.

#include "engine/shaders/NiShaderAttributeDesc.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A copy of `bytes` bytes of `data` (zeros for null data); null for no bytes.
std::unique_ptr<unsigned char[]> CopyBytes(const void* data, std::size_t bytes) {
    // Zero bytes give null rather than an empty allocation, so a null buffer can mean an array
    // without bytes as well as an absent bound.
    if (bytes == 0) {
        return nullptr;
    }
    // The trailing parentheses zero the buffer, which is why null data yields zeros and not
    // indeterminate bytes.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes]());
    if (data) {
        std::memcpy(copy.get(), data, bytes);
    }
    return copy;
}

} // namespace

// --- ranges -----------------------------------------------------------------------------

bool NiShaderAttributeDesc::SetFloatRange(std::uint32_t type, const float* low, const float* high,
                                          unsigned int n) {
    // The count n is not checked here: callers pass the component count that belongs to `type`,
    // from 1 for a float to 4 for a colour. Both pointers are tested before the first copy, so a
    // refused call leaves the old range whole.
    if (m_uiType != type || !low || !high) {
        return false;
    }
    std::copy_n(low, n, m_kLow.m_afFloats);
    std::copy_n(high, n, m_kHigh.m_afFloats);
    return true;
}

// Copies the first n floats of each bound out. On a wrong type or a null pointer the outputs stay
// untouched, so a caller that passes local arrays must test the result before reading them.
bool NiShaderAttributeDesc::GetFloatRange(std::uint32_t type, float* low, float* high,
                                          unsigned int n) const {
    if (m_uiType != type || !low || !high) {
        return false;
    }
    std::copy_n(m_kLow.m_afFloats, n, low);
    std::copy_n(m_kHigh.m_afFloats, n, high);
    return true;
}

// A string attribute shares the integer bounds with unsigned integers; other types are refused.
// The bounds are stored as given.
bool NiShaderAttributeDesc::SetRange_UnsignedInt(std::uint32_t low, std::uint32_t high) {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    m_kLow.m_uiUnsigned = low;
    m_kHigh.m_uiUnsigned = high;
    return true;
}

bool NiShaderAttributeDesc::SetRange_Float(float low, float high) {
    return SetFloatRange(ATTRIB_TYPE_FLOAT, &low, &high, 1);
}

// The components are gathered into plain arrays first, so nothing here depends on how NiPoint2
// lays out its members.
bool NiShaderAttributeDesc::SetRange_Point2(const NiPoint2& low, const NiPoint2& high) {
    const float lo[2] = {low.x, low.y};
    const float hi[2] = {high.x, high.y};
    return SetFloatRange(ATTRIB_TYPE_POINT2, lo, hi, 2);
}

bool NiShaderAttributeDesc::SetRange_Point3(const NiPoint3& low, const NiPoint3& high) {
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    return SetFloatRange(ATTRIB_TYPE_POINT3, lo, hi, 3);
}

// Each pointer must lead to four floats; null is turned down by SetFloatRange.
bool NiShaderAttributeDesc::SetRange_Point4(const float* low, const float* high) {
    return SetFloatRange(ATTRIB_TYPE_POINT4, low, high, 4);
}

// A colour range has four components, so alpha is pinned to 1 at both ends: a range from (0, 0, 0)
// to (1, 1, 0.5) is read back by GetRange_Color as (0, 0, 0, 1) to (1, 1, 0.5, 1).
bool NiShaderAttributeDesc::SetRange_ColorRGB(const NiColor& low, const NiColor& high) {
    return SetRange_ColorRGBA(NiColorA(low.r, low.g, low.b, 1.0f),
                              NiColorA(high.r, high.g, high.b, 1.0f));
}

bool NiShaderAttributeDesc::SetRange_ColorRGBA(const NiColorA& low, const NiColorA& high) {
    const float lo[4] = {low.r, low.g, low.b, low.a};
    const float hi[4] = {high.r, high.g, high.b, high.a};
    return SetFloatRange(ATTRIB_TYPE_COLOR, lo, hi, 4);
}

bool NiShaderAttributeDesc::GetRange_UnsignedInt(std::uint32_t& low, std::uint32_t& high) const {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    low = m_kLow.m_uiUnsigned;
    high = m_kHigh.m_uiUnsigned;
    return true;
}

bool NiShaderAttributeDesc::GetRange_Float(float& low, float& high) const {
    return GetFloatRange(ATTRIB_TYPE_FLOAT, &low, &high, 1);
}

// The caller's points are assigned only after the read succeeded, so they keep their values when
// the type is wrong.
bool NiShaderAttributeDesc::GetRange_Point2(NiPoint2& low, NiPoint2& high) const {
    float lo[2];
    float hi[2];
    if (!GetFloatRange(ATTRIB_TYPE_POINT2, lo, hi, 2)) {
        return false;
    }
    low = NiPoint2(lo[0], lo[1]);
    high = NiPoint2(hi[0], hi[1]);
    return true;
}

bool NiShaderAttributeDesc::GetRange_Point3(NiPoint3& low, NiPoint3& high) const {
    float lo[3];
    float hi[3];
    if (!GetFloatRange(ATTRIB_TYPE_POINT3, lo, hi, 3)) {
        return false;
    }
    low = NiPoint3(lo[0], lo[1], lo[2]);
    high = NiPoint3(hi[0], hi[1], hi[2]);
    return true;
}

bool NiShaderAttributeDesc::GetRange_Point4(float* low, float* high) const {
    return GetFloatRange(ATTRIB_TYPE_POINT4, low, high, 4);
}

bool NiShaderAttributeDesc::GetRange_Color(NiColorA& low, NiColorA& high) const {
    float lo[4];
    float hi[4];
    if (!GetFloatRange(ATTRIB_TYPE_COLOR, lo, hi, 4)) {
        return false;
    }
    low = NiColorA(lo[0], lo[1], lo[2], lo[3]);
    high = NiColorA(hi[0], hi[1], hi[2], hi[3]);
    return true;
}

// --- arrays -----------------------------------------------------------------------------

bool NiShaderAttributeDesc::SetValue_Array(const void* data, std::uint32_t elementType,
                                           std::uint32_t count, std::uint32_t elementSize) {
    // The product is formed in size_t and tested before any member changes, so a refused call
    // keeps the old type and value. With a 64-bit size_t, 65536 elements of 65536 bytes give
    // 0x100000000 and are refused.
    const std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    SetType(ATTRIB_TYPE_ARRAY);
    // The bounds are buffers of the array's own size and fit only the layout they were set for.
    // Going from 2 elements of 8 bytes to 4 of 4 bytes drops them although both layouts take 16
    // bytes; a new element type alone does not trigger this reset.
    if (count != m_uiArrayCount || elementSize != m_uiArrayElementSize) {
        m_pucArrayLow.reset();
        m_pucArrayHigh.reset();
    }
    m_pucArray = CopyBytes(data, bytes);
    m_uiArrayElementType = elementType;
    m_uiArrayCount = count;
    m_uiArrayElementSize = elementSize;
    return true;
}

// The pointer handed out is the description's own buffer, not a copy, so it must not be used after
// a later SetValue_Array or the description's end. It is null for an array of zero bytes.
bool NiShaderAttributeDesc::GetValue_Array(const void*& data, std::uint32_t& elementType,
                                           std::uint32_t& count, std::uint32_t& elementSize) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    data = m_pucArray.get();
    elementType = m_uiArrayElementType;
    count = m_uiArrayCount;
    elementSize = m_uiArrayElementSize;
    return true;
}

// The value has to be set first, because the layout given here must match it exactly. If either
// bound is null both are cleared, so this call never leaves one bound without the other.
bool NiShaderAttributeDesc::SetRange_Array(std::uint32_t count, std::uint32_t elementSize,
                                           const void* low, const void* high) {
    if (m_uiType != ATTRIB_TYPE_ARRAY || count != m_uiArrayCount ||
        elementSize != m_uiArrayElementSize) {
        return false;
    }
    if (low && high) {
        m_pucArrayLow = CopyBytes(low, ArrayBytes());
        m_pucArrayHigh = CopyBytes(high, ArrayBytes());
    } else {
        m_pucArrayLow.reset();
        m_pucArrayHigh.reset();
    }
    return true;
}

// True with two null pointers means an array attribute that has no range, so callers must test the
// pointers as well as the result.
bool NiShaderAttributeDesc::GetRange_Array(const void*& low, const void*& high) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    low = m_pucArrayLow.get();
    high = m_pucArrayHigh.get();
    return true;
}

// The value is copied first because that sets the count and element size which the bound copies
// below rely on.
void NiShaderAttributeDesc::CopyArrayFrom(const NiShaderAttributeDesc& source) {
    SetValue_Array(source.m_pucArray.get(), source.m_uiArrayElementType, source.m_uiArrayCount,
                   source.m_uiArrayElementSize);
    // An absent bound asks for 0 bytes to stay null; with the full size CopyBytes would turn it
    // into a bound of zeros.
    m_pucArrayLow = CopyBytes(source.m_pucArrayLow.get(), source.m_pucArrayLow ? ArrayBytes() : 0);
    m_pucArrayHigh =
        CopyBytes(source.m_pucArrayHigh.get(), source.m_pucArrayHigh ? ArrayBytes() : 0);
}
