/*
 * Keeps an ordered list of shader attributes that can be searched by name, walked with a built-in
 * cursor, built up one typed attribute at a time, and saved or loaded as a whole. The typed add
 * methods share one path: Begin refuses a listed name and makes a descriptor, the method fills in
 * value and range, and AddAttribute appends it. Until that last step the descriptor is held by a
 * local smart pointer, so an early return discards it and leaves the list unchanged. Loading skips
 * the name check and appends what it reads.
 */
#include "engine/shaders/NSBAttributeList.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStringHelpers.h"

namespace {

// A null array counts as having nothing set. Negative components do count: (0, -1) gives true.
bool AnyNSBComponentSet(const float* values, unsigned int n) {
    for (unsigned int i = 0; values && i < n; ++i) {
        if (values[i] != 0.0f) {
            return true;
        }
    }
    return false;
}

} // namespace

// A linear search that returns the first match in list order. The pointer is borrowed; the list
// keeps its own reference.
NSBAttributeDesc* NSBAttributeList::GetAttributeByName(const char* name) const {
    for (const auto& attribute : m_kAttributes) {
        if (StringCompareNoCase(attribute->GetName(), name) == 0) {
            return attribute;
        }
    }
    return nullptr;
}

// The cursor is a member of the list, so there is one walk at a time: starting a second walk
// inside a first one moves both.
NSBAttributeDesc* NSBAttributeList::GetFirstAttribute() {
    m_uiIterator = 0;
    return GetNextAttribute();
}

// Null marks the end, which is unambiguous because AddAttribute lets no null entry in. At the end
// the cursor stays put, so further calls give null again unless an attribute has been appended.
NSBAttributeDesc* NSBAttributeList::GetNextAttribute() {
    return m_uiIterator < m_kAttributes.size() ? m_kAttributes[m_uiIterator++].Get() : nullptr;
}

// Names are not compared here; that check lives in Begin. A caller that appends directly can
// therefore list a name twice, and GetAttributeByName then finds the earlier entry.
void NSBAttributeList::AddAttribute(NSBAttributeDesc* attribute) {
    if (attribute) {
        m_kAttributes.emplace_back(attribute);
    }
}

// The new descriptor is not in the list yet. The caller must pass it to AddAttribute once it is
// filled in, or it goes away with the last smart pointer.
NiPointer<NSBAttributeDesc> NSBAttributeList::Begin(const char* name, bool hidden) {
    if (GetAttributeByName(name)) {
        return nullptr;
    }
    NiPointer<NSBAttributeDesc> attribute = new NSBAttributeDesc;
    attribute->SetName(name);
    attribute->SetHidden(hidden);
    return attribute;
}

bool NSBAttributeList::AddAttribDesc_Bool(const char* name, const char*, bool hidden, bool value) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_Bool(value);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_UnsignedInt(const char* name, const char*, bool hidden,
                                                 std::uint32_t value, std::uint32_t low,
                                                 std::uint32_t high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_UnsignedInt(value);
    attribute->SetRange_UnsignedInt(low, high);
    // The flag depends on the upper limit alone. With high at 0 the attribute is unranged, and
    // saving leaves both limits out.
    attribute->SetRanged(high != 0);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Float(const char* name, const char*, bool hidden,
                                           float value, float low, float high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_Float(value);
    attribute->SetRange_Float(low, high);
    // Negative limits count as well: -2 to -1 is ranged, while -1 to 0 is not, because high is 0.
    attribute->SetRanged(high != 0.0f);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Point2(const char* name, const char*, bool hidden,
                                            const float* value, const float* low,
                                            const float* high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    // Without a value there is nothing to store, so the fresh descriptor is dropped and the list
    // stays as it was. The other methods that take a value pointer do the same.
    if (!attribute || !value) {
        return false;
    }
    attribute->SetValue_Point2(NiPoint2(value[0], value[1]));
    // The bounds are dereferenced here, so they are copied just when both are given.
    if (low && high) {
        attribute->SetRange_Point2(NiPoint2(low[0], low[1]), NiPoint2(high[0], high[1]));
    }
    attribute->SetRanged(AnyNSBComponentSet(high, 2));
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Point3(const char* name, const char*, bool hidden,
                                            const float* value, const float* low,
                                            const float* high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute || !value) {
        return false;
    }
    attribute->SetValue_Point3(NiPoint3(value[0], value[1], value[2]));
    if (low && high) {
        attribute->SetRange_Point3(NiPoint3(low[0], low[1], low[2]),
                                   NiPoint3(high[0], high[1], high[2]));
    }
    // One component is enough: a high of (0, 0, 5) makes the attribute ranged.
    attribute->SetRanged(AnyNSBComponentSet(high, 3));
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Point4(const char* name, const char*, bool hidden,
                                            const float* value, const float* low,
                                            const float* high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute || !value) {
        return false;
    }
    attribute->SetValue_Point4(value);
    attribute->SetRange_Point4(low, high);
    attribute->SetRanged(AnyNSBComponentSet(high, 4));
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Matrix3(const char* name, const char*, bool hidden,
                                             const float* value) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute || !value) {
        return false;
    }
    // No range is set and the ranged flag is not touched; matrix records have no room for limits.
    attribute->SetValue_Matrix3(value);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Matrix4(const char* name, const char*, bool hidden,
                                             const float* value) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute || !value) {
        return false;
    }
    attribute->SetValue_Matrix4(value);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Color(const char* name, const char*, bool hidden,
                                           const NiColor& value, const NiColor* low,
                                           const NiColor* high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_ColorRGB(value);
    // A missing low becomes black. A low given without a high is ignored.
    if (high) {
        attribute->SetRange_ColorRGB(low ? *low : NiColor(0, 0, 0), *high);
    }
    // Unlike numbers and points, a colour is ranged by the presence of high and not by its value,
    // so a black upper limit still counts.
    attribute->SetRanged(high != nullptr);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_ColorA(const char* name, const char*, bool hidden,
                                            const NiColorA& value, const NiColorA* low,
                                            const NiColorA* high) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_ColorRGBA(value);
    if (high) {
        // The default low has zero alpha too, so the range then starts at fully zero components.
        attribute->SetRange_ColorRGBA(low ? *low : NiColorA(0, 0, 0, 0), *high);
    }
    attribute->SetRanged(high != nullptr);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::AddAttribDesc_Texture(const char* name, const char*, bool hidden,
                                             std::uint32_t slot, const char* textureName) {
    NiPointer<NSBAttributeDesc> attribute = Begin(name, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetValue_Texture(slot, textureName);
    AddAttribute(attribute);
    return true;
}

bool NSBAttributeList::SaveBinary(NiBinaryStream& stream) const {
    // The count goes first because LoadBinary uses it to know how many records follow; the records
    // carry no end mark.
    if (!stream.WriteUInt32(GetAttributeCount())) {
        return false;
    }
    for (const auto& attribute : m_kAttributes) {
        if (!attribute->SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

// Appends to what the list already holds; nothing is cleared first. Names are not checked against
// listed ones either.
bool NSBAttributeList::LoadBinary(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    // The count from the file just bounds the loop and reserves no memory, so a count larger than
    // the stream can fill ends at the first failed read.
    for (std::uint32_t i = 0; i < count; ++i) {
        NiPointer<NSBAttributeDesc> attribute = new NSBAttributeDesc;
        const bool read = attribute->LoadBinary(stream);
        // Appended before the result is tested: if the third of five records breaks off, the list
        // has gained three entries, the last one perhaps partly filled, and the method returns
        // false.
        AddAttribute(attribute);
        if (!read) {
            return false;
        }
    }
    return true;
}
