/*
 * Writes a shader attribute to a binary stream, reads it back, and turns it into a plain shader
 * attribute description. A saved record opens with name, description, flags and type, and the
 * value follows in a layout chosen by type. Loading sets the type and the ranged flag on the
 * object first, because the value reader asks the object for both. Arrays take a path of their
 * own, which checks the element type and size before touching the data. The save and load switches
 * must stay in step: a field added to one and not the other shifts everything read after it.
 */
#include "engine/shaders/NSBAttributeDesc.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/shaders/NSBUtility.h"

#include <string>
#include <vector>

namespace {

// The number of floats each ranged vector type carries (0: not a float vector).
unsigned int NSBAttributeFloatCount(std::uint32_t type) {
    // Matrix types also land in the default and give 0; the save and load code sizes them itself,
    // as 9 or 16 floats.
    switch (type) {
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT:
        return 1;
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2:
        return 2;
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3:
        return 3;
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR:
        return 4;
    default:
        return 0;
    }
}

// Leans on the numeric order of the enumerators, so a type inserted between FLOAT and POINT4 would
// become a legal array element. Colours fail this test although they carry four floats.
bool IsNSBArrayElementType(std::uint32_t type) {
    return type >= NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT &&
           type <= NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
}

// The types a shader description can hold.
bool IsNSBDescribableType(std::uint32_t type) {
    // The array type is tested by itself, so its number need not follow directly on TEXTURE.
    return (type >= NiShaderAttributeDesc::ATTRIB_TYPE_BOOL &&
            type <= NiShaderAttributeDesc::ATTRIB_TYPE_TEXTURE) ||
           type == NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY;
}

} // namespace

// The caller gets a newly allocated object that nothing here holds on to. It is filled by a full
// copy, after which the range is overwritten with zeros if the attribute is not ranged.
NiShaderAttributeDesc* NSBAttributeDesc::GetShaderAttributeDesc() const {
    // Tested before the allocation, so the null return leaves nothing to free.
    if (!IsNSBDescribableType(GetType())) {
        return nullptr;
    }
    auto* description = new NiShaderAttributeDesc;
    description->CopyFrom(this);
    if (!IsRanged()) {
        // Only a ranged attribute hands on its range.
        const float zeros[4] = {};
        switch (GetType()) {
        // Strings share the unsigned int range; SaveValue likewise takes a string's upper limit
        // from it.
        case ATTRIB_TYPE_STRING:
        case ATTRIB_TYPE_UNSIGNEDINT:
            description->SetRange_UnsignedInt(0, 0);
            break;
        case ATTRIB_TYPE_COLOR:
            description->SetRange_ColorRGBA(NiColorA(0, 0, 0, 0), NiColorA(0, 0, 0, 0));
            break;
        case ATTRIB_TYPE_ARRAY: {
            const void* data = nullptr;
            std::uint32_t type = 0;
            std::uint32_t count = 0;
            std::uint32_t size = 0;
            // Called just for the count and element size, which the range setter needs; the data
            // pointer and type go unused.
            GetValue_Array(data, type, count, size);
            description->SetRange_Array(count, size, nullptr, nullptr);
            break;
        }
        case ATTRIB_TYPE_FLOAT:
            description->SetRange_Float(0.0f, 0.0f);
            break;
        case ATTRIB_TYPE_POINT2:
            description->SetRange_Point2(NiPoint2(0, 0), NiPoint2(0, 0));
            break;
        case ATTRIB_TYPE_POINT3:
            description->SetRange_Point3(NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
            break;
        case ATTRIB_TYPE_POINT4:
            description->SetRange_Point4(zeros, zeros);
            break;
        // Bool, matrix and texture values are saved without a range, so there is nothing to clear.
        default:
            break;
        }
    }
    return description;
}

// The chain stops at the first failed write, and whatever was written before it stays in the
// stream.
bool NSBAttributeDesc::SaveBinary(NiBinaryStream& stream) const {
    return stream.WriteString(GetName()) && stream.WriteString(GetDescription()) &&
           stream.WriteUInt32(GetFlags()) && stream.WriteUInt32(GetType()) && SaveValue(stream);
}

bool NSBAttributeDesc::LoadBinary(NiBinaryStream& stream) {
    std::string name;
    std::string description;
    std::uint32_t flags = 0;
    std::uint32_t type = 0;
    // The four header fields go into locals first, so a failure here leaves the attribute as it
    // was. A failure later, in LoadValue, leaves the new name, flags and type in place.
    if (!stream.ReadString(name) || !stream.ReadString(description) ||
        !stream.ReadUInt32(flags) || !stream.ReadUInt32(type)) {
        return false;
    }
    // An empty string in the file becomes a null name; the description is treated the same way.
    SetName(name.empty() ? nullptr : name.c_str());
    SetDescription(description.empty() ? nullptr : description.c_str());
    // Type and ranged flag must be set before LoadValue, which picks the layout from them.
    SetType(type);
    // Just the ranged and hidden bits are taken over; other bits in the stored flags are dropped.
    SetRanged((flags & ATTRIB_FLAGS_RANGED) != 0);
    SetHidden((flags & ATTRIB_FLAGS_HIDDEN) != 0);
    return LoadValue(stream);
}

bool NSBAttributeDesc::SaveValue(NiBinaryStream& stream) const {
    const bool ranged = IsRanged();
    switch (GetType()) {
    case ATTRIB_TYPE_BOOL: {
        bool value = false;
        GetValue_Bool(value);
        return NSBWriteBool(stream, value);
    }
    case ATTRIB_TYPE_STRING: {
        const char* value = nullptr;
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        GetValue_String(value);
        GetRange_UnsignedInt(low, high);
        // A string stores just the upper limit of its range; LoadValue puts 0 back as the lower
        // one.
        return stream.WriteString(value) && (!ranged || stream.WriteUInt32(high));
    }
    case ATTRIB_TYPE_UNSIGNEDINT: {
        std::uint32_t value = 0;
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        GetValue_UnsignedInt(value);
        GetRange_UnsignedInt(low, high);
        return stream.WriteUInt32(value) &&
               (!ranged || (stream.WriteUInt32(low) && stream.WriteUInt32(high)));
    }
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR: {
        // The count covers the value and each bound: an unranged POINT3 writes 3 floats, a ranged
        // one 3 + 3 + 3 = 9, in the order value, low, high.
        const unsigned int n = NSBAttributeFloatCount(GetType());
        float value[4] = {};
        float low[4] = {};
        float high[4] = {};
        GetFloats(GetType(), value, n);
        GetFloatRange(GetType(), low, high, n);
        return stream.WriteValues(value, n) &&
               (!ranged || (stream.WriteValues(low, n) && stream.WriteValues(high, n)));
    }
    case ATTRIB_TYPE_MATRIX3:
    case ATTRIB_TYPE_MATRIX4: {
        // Matrices are written without a range even if the ranged flag is set.
        const unsigned int n = GetType() == ATTRIB_TYPE_MATRIX3 ? 9 : 16;
        float value[16] = {};
        GetFloats(GetType(), value, n);
        return stream.WriteValues(value, n);
    }
    case ATTRIB_TYPE_TEXTURE: {
        std::uint32_t slot = 0;
        const char* name = nullptr;
        GetValue_Texture(slot, name);
        return stream.WriteUInt32(slot) && stream.WriteString(name);
    }
    case ATTRIB_TYPE_ARRAY:
        return SaveArray(stream);
    default:
        // An unknown type adds no bytes and still succeeds. LoadValue does the same, so the next
        // record starts where the reader expects it.
        return true;
    }
}

// Each case handled here reads its whole record into locals and calls the setters after the last
// read has succeeded, so a short stream leaves the old value untouched. Arrays differ: LoadArray
// sets the value before it reads the range.
bool NSBAttributeDesc::LoadValue(NiBinaryStream& stream) {
    const bool ranged = IsRanged();
    switch (GetType()) {
    case ATTRIB_TYPE_BOOL: {
        bool value = false;
        if (!NSBReadBool(stream, value)) {
            return false;
        }
        SetValue_Bool(value);
        return true;
    }
    case ATTRIB_TYPE_STRING: {
        std::string value;
        std::uint32_t high = 0;
        if (!stream.ReadString(value) || (ranged && !stream.ReadUInt32(high))) {
            return false;
        }
        SetValue_String(value.c_str());
        if (ranged) {
            SetRange_UnsignedInt(0, high);
        }
        return true;
    }
    case ATTRIB_TYPE_UNSIGNEDINT: {
        std::uint32_t value = 0;
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        if (!stream.ReadUInt32(value) ||
            (ranged && (!stream.ReadUInt32(low) || !stream.ReadUInt32(high)))) {
            return false;
        }
        SetValue_UnsignedInt(value);
        if (ranged) {
            SetRange_UnsignedInt(low, high);
        }
        return true;
    }
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR: {
        const unsigned int n = NSBAttributeFloatCount(GetType());
        float value[4] = {};
        float low[4] = {};
        float high[4] = {};
        if (!stream.ReadValues(value, n) ||
            (ranged && (!stream.ReadValues(low, n) || !stream.ReadValues(high, n)))) {
            return false;
        }
        SetFloats(GetType(), value, n);
        if (ranged) {
            SetFloatRange(GetType(), low, high, n);
        }
        return true;
    }
    case ATTRIB_TYPE_MATRIX3:
    case ATTRIB_TYPE_MATRIX4: {
        const unsigned int n = GetType() == ATTRIB_TYPE_MATRIX3 ? 9 : 16;
        float value[16] = {};
        if (!stream.ReadValues(value, n)) {
            return false;
        }
        SetFloats(GetType(), value, n);
        return true;
    }
    case ATTRIB_TYPE_TEXTURE: {
        std::uint32_t slot = 0;
        std::string name;
        if (!stream.ReadUInt32(slot) || !stream.ReadString(name)) {
            return false;
        }
        SetValue_Texture(slot, name.c_str());
        return true;
    }
    case ATTRIB_TYPE_ARRAY:
        return LoadArray(stream);
    default:
        return true;
    }
}

bool NSBAttributeDesc::SaveArray(NiBinaryStream& stream) const {
    const void* data = nullptr;
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t size = 0;
    GetValue_Array(data, type, count, size);
    // Refused before any array field is written, but SaveBinary has already put the name,
    // description, flags and type into the stream.
    if (!IsNSBArrayElementType(type) || size % 4 != 0) {
        return false;
    }
    // Floats in the whole array: 10 elements of 12 bytes give 10 * 3 = 30.
    const std::uint64_t floats = static_cast<std::uint64_t>(count) * (size / 4);
    // Filled just when the attribute has no data, so that the file still holds as many floats as
    // its count and size announce.
    const std::vector<float> zeros(data ? 0 : floats, 0.0f);
    const auto writeArray = [&](const void* values) {
        const auto* source = values ? static_cast<const float*>(values) : zeros.data();
        // An empty array writes nothing and counts as success; the data pointer of an empty vector
        // is not passed on.
        return floats == 0 || stream.WriteValues(source, static_cast<unsigned int>(floats));
    };
    if (!stream.WriteUInt32(count) || !stream.WriteUInt32(type) || !stream.WriteUInt32(size) ||
        !writeArray(data)) {
        return false;
    }
    if (!IsRanged()) {
        return true;
    }
    const void* low = nullptr;
    const void* high = nullptr;
    GetRange_Array(low, high);
    // If either bound is missing, both are written as zeros, so a single given bound is not kept.
    const std::vector<float> rangeZeros(low && high ? 0 : floats, 0.0f);
    const auto writeRange = [&](const void* values) {
        const auto* source = values ? static_cast<const float*>(values) : rangeZeros.data();
        return floats == 0 || stream.WriteValues(source, static_cast<unsigned int>(floats));
    };
    // High goes before low here, the reverse of the other ranged types. LoadArray reads in the
    // same order.
    return low && high ? writeRange(high) && writeRange(low)
                       : writeRange(nullptr) && writeRange(nullptr);
}

bool NSBAttributeDesc::LoadArray(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (!stream.ReadUInt32(count) || !stream.ReadUInt32(type) || !stream.ReadUInt32(size)) {
        return false;
    }
    // Elements are whole floats; the bytes must fit the attribute's 32-bit size.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * size;
    // The 64-bit product makes this test work: 0x10000000 elements of 16 bytes give 0x100000000,
    // which is refused, whereas a 32-bit product would wrap to 0 and pass.
    if (!IsNSBArrayElementType(type) || size % 4 != 0 || bytes > 0xFFFFFFFFu) {
        return false;
    }
    // Exact, since the element size was just found to be a multiple of 4.
    const auto floats = static_cast<std::uint32_t>(bytes / 4);
    // Each array grows only with the data actually read.
    std::vector<float> value;
    // The value is stored before the range is read, so a stream that ends within the range returns
    // false with the new value already set.
    if (!stream.ReadArray(value, floats) || !SetValue_Array(value.data(), type, count, size)) {
        return false;
    }
    if (!IsRanged()) {
        return true;
    }
    std::vector<float> high;
    std::vector<float> low;
    if (!stream.ReadArray(high, floats) || !stream.ReadArray(low, floats)) {
        return false;
    }
    // The setter takes low first, although high was read first.
    return SetRange_Array(count, size, low.data(), high.data());
}
