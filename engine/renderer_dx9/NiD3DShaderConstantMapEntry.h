#pragma once
// One constant of a shader constant map: its key, how its value is found (the mapping
// kind and number), the value's type, the registers it fills and, for constants,
// globals and attribute defaults, the value itself.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class NiD3DShaderConstantMapEntry : public NiRefObject {
public:
    // Mapping kinds (bits 28-31 of the flags).
    enum Kind : std::uint32_t {
        SCM_CONSTANT = 1,
        SCM_DEFINED = 2,
        SCM_ATTRIBUTE = 3,
        SCM_GLOBAL = 4,
        SCM_OPERATOR = 5,
        SCM_OBJECT = 6,
    };
    // Attribute types (bits 0-7), the shader descriptions' numbers.
    enum AttributeType : std::uint32_t {
        ATTRIB_UNDEFINED = 0,
        ATTRIB_BOOL = 1,
        ATTRIB_STRING = 2,
        ATTRIB_UNSIGNEDINT = 3,
        ATTRIB_FLOAT = 4,
        ATTRIB_POINT2 = 5,
        ATTRIB_POINT3 = 6,
        ATTRIB_POINT4 = 7,
        ATTRIB_MATRIX3 = 8,
        ATTRIB_MATRIX4 = 9,
        ATTRIB_COLOR = 10,
        ATTRIB_TEXTURE = 11,
    };
    static constexpr std::uint32_t KIND_SHIFT = 28;
    static constexpr std::uint32_t KIND_MASK = 0xF0000000u;
    static constexpr std::uint32_t OBJECT_TYPE_SHIFT = 8;
    static constexpr std::uint32_t OBJECT_TYPE_MASK = 0x0000FF00u;
    static constexpr std::uint32_t TYPE_MASK = 0x000000FFu;
    static constexpr std::uint32_t NO_REGISTER = 0xFFFFFFFFu;

    NiD3DShaderConstantMapEntry() = default;
    NiD3DShaderConstantMapEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                                std::uint32_t shaderRegister, std::uint32_t registerCount,
                                const char* variableName);
    ~NiD3DShaderConstantMapEntry() override = default;
    NiD3DShaderConstantMapEntry(const NiD3DShaderConstantMapEntry&) = delete;
    NiD3DShaderConstantMapEntry& operator=(const NiD3DShaderConstantMapEntry&) = delete;

    const char* GetKey() const { return m_kKey.empty() ? nullptr : m_kKey.c_str(); }
    void SetKey(const char* key) { m_kKey = key ? key : ""; }
    std::uint32_t GetMappingId() const { return m_uiMappingId; }
    void SetMappingId(std::uint32_t id) { m_uiMappingId = id; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
    std::uint32_t GetExtra() const { return m_uiExtra; }
    void SetExtra(std::uint32_t extra) { m_uiExtra = extra; }
    std::uint32_t GetShaderRegister() const { return m_uiRegister; }
    void SetShaderRegister(std::uint32_t shaderRegister) { m_uiRegister = shaderRegister; }
    // The count as stored (0 means one register).
    std::uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(std::uint32_t count) { m_uiRegisterCount = count; }
    const char* GetVariableName() const {
        return m_kVariableName.empty() ? nullptr : m_kVariableName.c_str();
    }
    void SetVariableName(const char* name) { m_kVariableName = name ? name : ""; }

    std::uint32_t GetKind() const { return m_uiFlags >> KIND_SHIFT; }
    std::uint32_t GetAttributeType() const { return m_uiFlags & TYPE_MASK; }
    void SetAttributeType(std::uint32_t type) {
        m_uiFlags = (m_uiFlags & ~TYPE_MASK) | (type & TYPE_MASK);
    }
    std::uint32_t GetObjectType() const {
        return (m_uiFlags & OBJECT_TYPE_MASK) >> OBJECT_TYPE_SHIFT;
    }

    // The entry's own value: `size` bytes of elements of `stride` bytes. With `copy` the
    // entry keeps a private copy; otherwise it refers to the caller's block, which must
    // outlive it. A null block leaves no value (the stride is kept either way: it
    // describes the entry's elements, given or not).
    void SetData(std::uint32_t size, std::uint32_t stride, const void* data, bool copy);
    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    std::uint32_t GetDataStride() const { return m_uiDataStride; }
    const void* GetData() const { return m_pvData; }
    bool GetOwnsData() const { return m_bOwnsData; }

    bool IsBool() const { return GetAttributeType() == ATTRIB_BOOL; }
    bool IsUnsignedInt() const { return GetAttributeType() == ATTRIB_UNSIGNEDINT; }
    bool IsFloat() const { return GetAttributeType() == ATTRIB_FLOAT; }
    bool IsPoint2() const { return GetAttributeType() == ATTRIB_POINT2; }
    bool IsPoint3() const { return GetAttributeType() == ATTRIB_POINT3; }
    bool IsPoint4() const { return GetAttributeType() == ATTRIB_POINT4; }
    bool IsMatrix3() const { return GetAttributeType() == ATTRIB_MATRIX3; }
    bool IsMatrix4() const { return GetAttributeType() == ATTRIB_MATRIX4; }
    bool IsColor() const { return GetAttributeType() == ATTRIB_COLOR; }
    bool IsTexture() const { return GetAttributeType() == ATTRIB_TEXTURE; }

private:
    std::string m_kKey;
    std::uint32_t m_uiMappingId = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiExtra = 0;
    std::uint32_t m_uiRegister = NO_REGISTER;
    std::uint32_t m_uiRegisterCount = 0;
    std::string m_kVariableName;
    std::uint32_t m_uiDataSize = 0;
    std::uint32_t m_uiDataStride = 0;
    const void* m_pvData = nullptr;
    bool m_bOwnsData = false;
    std::unique_ptr<std::uint8_t[]> m_pkOwnedData;
};

using NiD3DShaderConstantMapEntryPtr = NiPointer<NiD3DShaderConstantMapEntry>;
