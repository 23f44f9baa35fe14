#pragma once
// One attribute a shader reads from the geometry it draws: its type, flags (ranged,
// hidden), default value and, for the numeric, vector, colour, string and array types,
// a low and a high value. Every value setter first switches the attribute to its type;
// every getter and range setter refuses (false, nothing changed) an attribute of another
// type.
//
// Strings (the string value and the texture name) keep their buffer while a new text is
// shorter than it, so the allocated sizes are part of what the attribute reports.

#include "engine/core/NiColor.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/shaders/NiShaderDescBase.h"

#include <cstdint>
#include <memory>

class NiShaderAttributeDesc : public NiShaderDescBase {
public:
    enum AttributeType : std::uint32_t {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8,
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_ARRAY = 14,
    };
    static constexpr std::uint32_t ATTRIB_FLAGS_RANGED = 0x1;
    static constexpr std::uint32_t ATTRIB_FLAGS_HIDDEN = 0x2;

    NiShaderAttributeDesc() = default;
    ~NiShaderAttributeDesc() override = default;

    // Copies name, description, type, flags and the values the type uses. A null source
    // or the attribute itself changes nothing.
    virtual void CopyFrom(const NiShaderAttributeDesc* source);

    std::uint32_t GetType() const { return m_uiType; }
    // A change of type frees the string or array storage of the old type.
    void SetType(std::uint32_t type);

    std::uint32_t GetFlags() const { return m_uiFlags; }
    bool IsHidden() const { return (m_uiFlags & ATTRIB_FLAGS_HIDDEN) != 0; }
    bool IsRanged() const { return (m_uiFlags & ATTRIB_FLAGS_RANGED) != 0; }
    void SetHidden(bool hidden);
    void SetRanged(bool ranged);

    // Value setters. The float-array forms read 4, 9 or 16 floats; null is ignored.
    void SetValue_Bool(bool value);
    // Null or empty frees the string.
    void SetValue_String(const char* value);
    void SetValue_UnsignedInt(std::uint32_t value);
    void SetValue_Float(float value);
    void SetValue_Point2(const NiPoint2& value);
    void SetValue_Point3(const NiPoint3& value);
    void SetValue_Point4(const float* value);
    void SetValue_Matrix3(const float* value);
    void SetValue_Matrix4(const float* value);
    // Alpha 1.
    void SetValue_ColorRGB(const NiColor& value);
    void SetValue_ColorRGBA(const NiColorA& value);
    void SetValue_Texture(std::uint32_t slot, const char* textureName);
    // Copies count × elementSize bytes of `data` (zeros when data is null). A change of
    // count or element size drops the low and high arrays, which no longer fit. False
    // (nothing changed) when the byte count does not fit 32 bits.
    bool SetValue_Array(const void* data, std::uint32_t elementType, std::uint32_t count,
                        std::uint32_t elementSize);

    // Value getters: false, output untouched, unless the attribute has the type.
    bool GetValue_Bool(bool& value) const;
    // Null when no string is held.
    bool GetValue_String(const char*& value) const;
    bool GetValue_UnsignedInt(std::uint32_t& value) const;
    bool GetValue_Float(float& value) const;
    bool GetValue_Point2(NiPoint2& value) const;
    bool GetValue_Point3(NiPoint3& value) const;
    bool GetValue_Point4(float* value) const;
    bool GetValue_Matrix3(float* value) const;
    bool GetValue_Matrix4(float* value) const;
    bool GetValue_Color(NiColorA& value) const;
    bool GetValue_Texture(std::uint32_t& slot, const char*& textureName) const;
    bool GetValue_Array(const void*& data, std::uint32_t& elementType, std::uint32_t& count,
                        std::uint32_t& elementSize) const;

    // Range setters: false, nothing changed, unless the attribute has the type. The
    // unsigned-int range also serves the string type (length limits).
    bool SetRange_UnsignedInt(std::uint32_t low, std::uint32_t high);
    bool SetRange_Float(float low, float high);
    bool SetRange_Point2(const NiPoint2& low, const NiPoint2& high);
    bool SetRange_Point3(const NiPoint3& low, const NiPoint3& high);
    bool SetRange_Point4(const float* low, const float* high);
    // Both alphas 1.
    bool SetRange_ColorRGB(const NiColor& low, const NiColor& high);
    bool SetRange_ColorRGBA(const NiColorA& low, const NiColorA& high);
    // Also false when count and element size differ from the value's. Copies both arrays
    // when both are given, else holds none.
    bool SetRange_Array(std::uint32_t count, std::uint32_t elementSize, const void* low,
                        const void* high);

    // Range getters, under the same type rule as the setters.
    bool GetRange_UnsignedInt(std::uint32_t& low, std::uint32_t& high) const;
    bool GetRange_Float(float& low, float& high) const;
    bool GetRange_Point2(NiPoint2& low, NiPoint2& high) const;
    bool GetRange_Point3(NiPoint3& low, NiPoint3& high) const;
    bool GetRange_Point4(float* low, float* high) const;
    bool GetRange_Color(NiColorA& low, NiColorA& high) const;
    // Null arrays when no range is held.
    bool GetRange_Array(const void*& low, const void*& high) const;

    // Allocated sizes of the string and texture-name buffers (length + 1 when allocated,
    // 0 when none).
    std::uint32_t GetStringCapacity() const { return m_uiStringSize; }
    std::uint32_t GetTextureNameCapacity() const { return m_uiTextureNameSize; }

protected:
    // The float values, and ranges, of the float types (n floats); false for another type.
    bool SetFloatRange(std::uint32_t type, const float* low, const float* high, unsigned int n);
    bool GetFloatRange(std::uint32_t type, float* low, float* high, unsigned int n) const;
    bool GetFloats(std::uint32_t type, float* out, unsigned int n) const;
    void SetFloats(std::uint32_t type, const float* in, unsigned int n);

private:
    // The value, low and high storage, shared by every non-owning type: bool, unsigned
    // int (also the texture slot) and up to sixteen floats (vectors, colours r g b a,
    // matrices row by row).
    struct Value {
        bool m_bBool = false;
        std::uint32_t m_uiUnsigned = 0;
        float m_afFloats[16] = {};
    };

    void FreeStringStorage();
    void FreeArrayStorage();
    std::size_t ArrayBytes() const {
        return static_cast<std::size_t>(m_uiArrayCount) * m_uiArrayElementSize;
    }
    void CopyArrayFrom(const NiShaderAttributeDesc& source);

    std::uint32_t m_uiType = ATTRIB_TYPE_UNDEFINED;
    std::uint32_t m_uiFlags = 0;
    Value m_kValue;
    Value m_kLow;
    Value m_kHigh;

    std::unique_ptr<char[]> m_pcString;
    std::uint32_t m_uiStringSize = 0;
    std::unique_ptr<char[]> m_pcTextureName;
    std::uint32_t m_uiTextureNameSize = 0;

    std::unique_ptr<unsigned char[]> m_pucArray;
    std::unique_ptr<unsigned char[]> m_pucArrayLow;
    std::unique_ptr<unsigned char[]> m_pucArrayHigh;
    std::uint32_t m_uiArrayElementType = ATTRIB_TYPE_UNDEFINED;
    std::uint32_t m_uiArrayCount = 0;
    std::uint32_t m_uiArrayElementSize = 0;
};

NiSmartPointer(NiShaderAttributeDesc);
