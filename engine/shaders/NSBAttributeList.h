#pragma once
// A binary shader's attributes (or its global attributes) in the order they were added;
// names compare in any letter case. The add operations refuse a name already listed and
// store no description.

#include "engine/core/NiColor.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/shaders/NSBAttributeDesc.h"

#include <cstdint>
#include <vector>

class NiBinaryStream;

class NSBAttributeList {
public:
    NSBAttributeList() = default;
    NSBAttributeList(const NSBAttributeList&) = delete;
    NSBAttributeList& operator=(const NSBAttributeList&) = delete;

    NSBAttributeDesc* GetAttributeByName(const char* name) const;
    NSBAttributeDesc* GetFirstAttribute();
    NSBAttributeDesc* GetNextAttribute();
    std::uint32_t GetAttributeCount() const {
        return static_cast<std::uint32_t>(m_kAttributes.size());
    }
    NSBAttributeDesc* GetAttributeAt(std::uint32_t index) const {
        return index < m_kAttributes.size() ? m_kAttributes[index].Get() : nullptr;
    }
    // Appends a made descriptor (the list keeps a reference).
    void AddAttribute(NSBAttributeDesc* attribute);

    // Unsigned ints and floats are ranged when high is not 0; points when any component
    // of high is not 0; colours when a high value is given; matrices and textures never.
    bool AddAttribDesc_Bool(const char* name, const char* description, bool hidden, bool value);
    bool AddAttribDesc_UnsignedInt(const char* name, const char* description, bool hidden,
                                   std::uint32_t value, std::uint32_t low, std::uint32_t high);
    bool AddAttribDesc_Float(const char* name, const char* description, bool hidden, float value,
                             float low, float high);
    bool AddAttribDesc_Point2(const char* name, const char* description, bool hidden,
                              const float* value, const float* low, const float* high);
    bool AddAttribDesc_Point3(const char* name, const char* description, bool hidden,
                              const float* value, const float* low, const float* high);
    bool AddAttribDesc_Point4(const char* name, const char* description, bool hidden,
                              const float* value, const float* low, const float* high);
    bool AddAttribDesc_Matrix3(const char* name, const char* description, bool hidden,
                               const float* value);
    bool AddAttribDesc_Matrix4(const char* name, const char* description, bool hidden,
                               const float* value);
    bool AddAttribDesc_Color(const char* name, const char* description, bool hidden,
                             const NiColor& value, const NiColor* low = nullptr,
                             const NiColor* high = nullptr);
    bool AddAttribDesc_ColorA(const char* name, const char* description, bool hidden,
                              const NiColorA& value, const NiColorA* low = nullptr,
                              const NiColorA* high = nullptr);
    bool AddAttribDesc_Texture(const char* name, const char* description, bool hidden,
                               std::uint32_t slot, const char* textureName);

    // Count, then the descriptors. A descriptor that fails to read is kept all the same.
    bool SaveBinary(NiBinaryStream& stream) const;
    bool LoadBinary(NiBinaryStream& stream);

private:
    // A new descriptor of the name with the hidden flag, or null when the name is listed.
    NiPointer<NSBAttributeDesc> Begin(const char* name, bool hidden);

    std::vector<NiPointer<NSBAttributeDesc>> m_kAttributes;
    std::size_t m_uiIterator = 0;
};
