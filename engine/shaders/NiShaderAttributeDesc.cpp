/*
 * Keeps one value under a type tag: setters switch the tag and then write the storage that goes
 * with it, and getters compare the tag before they read. The types made of floats share SetFloats
 * and GetFloats and differ only in tag and float count, while strings and texture names go through
 * AssignText. SetType releases the string or array storage of the old type, so setters call it
 * before they write. CopyFrom builds on the same helpers and copies text into this attribute's own
 * buffers.
 */
#include "engine/shaders/NiShaderAttributeDesc.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the buffer while the text is shorter than it; otherwise allocates length + 1.
// A null or empty text frees the buffer.
void AssignText(std::unique_ptr<char[]>& buffer, std::uint32_t& size, const char* text) {
    if (!text || !*text) {
        buffer.reset();
        size = 0;
        return;
    }
    const std::size_t length = std::strlen(text);
    // The size counts the terminator, so a length equal to it no longer fits. With "hello" held in
    // 6 bytes, "abc" reuses the buffer and the size stays 6, while the six letters of "worlds"
    // need a new buffer of 7.
    if (length >= size) {
        buffer.reset(new char[length + 1]);
        size = static_cast<std::uint32_t>(length + 1);
    }
    // The extra byte copies the terminator, which also ends a shorter text inside a longer kept
    // buffer.
    std::memcpy(buffer.get(), text, length + 1);
}

} // namespace

// --- type and flags ---------------------------------------------------------------------

void NiShaderAttributeDesc::SetType(std::uint32_t type) {
    // Setting the same type again must not free anything: this is what lets a second
    // SetValue_String reuse the buffer of the first.
    if (type == m_uiType) {
        return;
    }
    if (m_uiType == ATTRIB_TYPE_STRING) {
        FreeStringStorage();
    } else if (m_uiType == ATTRIB_TYPE_ARRAY) {
        FreeArrayStorage();
    }
    // The flags, the texture name and the value, low and high storage carry over unchanged into
    // the new type.
    m_uiType = type;
}

void NiShaderAttributeDesc::FreeStringStorage() {
    m_pcString.reset();
    m_uiStringSize = 0;
}

void NiShaderAttributeDesc::FreeArrayStorage() {
    m_pucArray.reset();
    m_pucArrayLow.reset();
    m_pucArrayHigh.reset();
    // The element type, count and size are cleared together with the arrays, so that ArrayBytes
    // gives 0 once no data is held.
    m_uiArrayElementType = ATTRIB_TYPE_UNDEFINED;
    m_uiArrayCount = 0;
    m_uiArrayElementSize = 0;
}

void NiShaderAttributeDesc::SetHidden(bool hidden) {
    // Only the one bit changes: flags 0x1 (ranged) become 0x3 when hidden is set and return to 0x1
    // when it is cleared.
    m_uiFlags = hidden ? (m_uiFlags | ATTRIB_FLAGS_HIDDEN) : (m_uiFlags & ~ATTRIB_FLAGS_HIDDEN);
}

void NiShaderAttributeDesc::SetRanged(bool ranged) {
    m_uiFlags = ranged ? (m_uiFlags | ATTRIB_FLAGS_RANGED) : (m_uiFlags & ~ATTRIB_FLAGS_RANGED);
}

// --- values -----------------------------------------------------------------------------

void NiShaderAttributeDesc::SetFloats(std::uint32_t type, const float* in, unsigned int n) {
    // Tested before SetType, so a null pointer leaves the type as well as the value alone. A null
    // string, by contrast, still turns the attribute into a string type.
    if (!in) {
        return;
    }
    SetType(type);
    // Writes the first n floats only; the rest of the sixteen keep what they held, which does no
    // harm because GetFloats reads back by the same type and count.
    std::copy_n(in, n, m_kValue.m_afFloats);
}

bool NiShaderAttributeDesc::GetFloats(std::uint32_t type, float* out, unsigned int n) const {
    if (m_uiType != type || !out) {
        return false;
    }
    std::copy_n(m_kValue.m_afFloats, n, out);
    return true;
}

void NiShaderAttributeDesc::SetValue_Bool(bool value) {
    SetType(ATTRIB_TYPE_BOOL);
    m_kValue.m_bBool = value;
}

void NiShaderAttributeDesc::SetValue_String(const char* value) {
    SetType(ATTRIB_TYPE_STRING);
    AssignText(m_pcString, m_uiStringSize, value);
}

void NiShaderAttributeDesc::SetValue_UnsignedInt(std::uint32_t value) {
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_kValue.m_uiUnsigned = value;
}

void NiShaderAttributeDesc::SetValue_Float(float value) {
    SetFloats(ATTRIB_TYPE_FLOAT, &value, 1);
}

void NiShaderAttributeDesc::SetValue_Point2(const NiPoint2& value) {
    const float in[2] = {value.x, value.y};
    SetFloats(ATTRIB_TYPE_POINT2, in, 2);
}

void NiShaderAttributeDesc::SetValue_Point3(const NiPoint3& value) {
    const float in[3] = {value.x, value.y, value.z};
    SetFloats(ATTRIB_TYPE_POINT3, in, 3);
}

void NiShaderAttributeDesc::SetValue_Point4(const float* value) {
    SetFloats(ATTRIB_TYPE_POINT4, value, 4);
}

void NiShaderAttributeDesc::SetValue_Matrix3(const float* value) {
    SetFloats(ATTRIB_TYPE_MATRIX3, value, 9);
}

void NiShaderAttributeDesc::SetValue_Matrix4(const float* value) {
    SetFloats(ATTRIB_TYPE_MATRIX4, value, 16);
}

void NiShaderAttributeDesc::SetValue_ColorRGB(const NiColor& value) {
    // There is no separate RGB type: the colour is stored as ATTRIB_TYPE_COLOR with four floats,
    // so GetValue_Color reads it too.
    SetValue_ColorRGBA(NiColorA(value.r, value.g, value.b, 1.0f));
}

void NiShaderAttributeDesc::SetValue_ColorRGBA(const NiColorA& value) {
    const float in[4] = {value.r, value.g, value.b, value.a};
    SetFloats(ATTRIB_TYPE_COLOR, in, 4);
}

void NiShaderAttributeDesc::SetValue_Texture(std::uint32_t slot, const char* textureName) {
    SetType(ATTRIB_TYPE_TEXTURE);
    // The slot shares its field with the unsigned-int value, but the type check keeps
    // GetValue_UnsignedInt from returning it. A null or empty name still sets the slot and just
    // frees the name.
    m_kValue.m_uiUnsigned = slot;
    AssignText(m_pcTextureName, m_uiTextureNameSize, textureName);
}

bool NiShaderAttributeDesc::GetValue_Bool(bool& value) const {
    if (m_uiType != ATTRIB_TYPE_BOOL) {
        return false;
    }
    value = m_kValue.m_bBool;
    return true;
}

bool NiShaderAttributeDesc::GetValue_String(const char*& value) const {
    if (m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    // The pointer stays owned by the attribute: a later string can overwrite the text in place or
    // replace the buffer, and a change of type frees it.
    value = m_pcString.get();
    return true;
}

bool NiShaderAttributeDesc::GetValue_UnsignedInt(std::uint32_t& value) const {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    value = m_kValue.m_uiUnsigned;
    return true;
}

bool NiShaderAttributeDesc::GetValue_Float(float& value) const {
    return GetFloats(ATTRIB_TYPE_FLOAT, &value, 1);
}

bool NiShaderAttributeDesc::GetValue_Point2(NiPoint2& value) const {
    // Reads into a local array first, so the caller's point is assigned only after the type check
    // has passed.
    float out[2];
    if (!GetFloats(ATTRIB_TYPE_POINT2, out, 2)) {
        return false;
    }
    value = NiPoint2(out[0], out[1]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Point3(NiPoint3& value) const {
    float out[3];
    if (!GetFloats(ATTRIB_TYPE_POINT3, out, 3)) {
        return false;
    }
    value = NiPoint3(out[0], out[1], out[2]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Point4(float* value) const {
    return GetFloats(ATTRIB_TYPE_POINT4, value, 4);
}

bool NiShaderAttributeDesc::GetValue_Matrix3(float* value) const {
    return GetFloats(ATTRIB_TYPE_MATRIX3, value, 9);
}

bool NiShaderAttributeDesc::GetValue_Matrix4(float* value) const {
    return GetFloats(ATTRIB_TYPE_MATRIX4, value, 16);
}

bool NiShaderAttributeDesc::GetValue_Color(NiColorA& value) const {
    float out[4];
    if (!GetFloats(ATTRIB_TYPE_COLOR, out, 4)) {
        return false;
    }
    value = NiColorA(out[0], out[1], out[2], out[3]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Texture(std::uint32_t& slot, const char*& textureName) const {
    if (m_uiType != ATTRIB_TYPE_TEXTURE) {
        return false;
    }
    slot = m_kValue.m_uiUnsigned;
    textureName = m_pcTextureName.get();
    return true;
}

// --- copying ----------------------------------------------------------------------------

void NiShaderAttributeDesc::CopyFrom(const NiShaderAttributeDesc* source) {
    // Copying from itself has to stop here, because the texture name is freed below before it
    // would be read from the source.
    if (!source || source == this) {
        return;
    }
    SetName(source->GetName());
    SetDescription(source->GetDescription());
    // Frees string or array storage this attribute no longer needs and makes the switch below run
    // on the source's type.
    SetType(source->m_uiType);
    m_uiFlags = source->m_uiFlags;
    // SetType does not touch the texture name, so one left from earlier use is dropped here; the
    // texture case then allocates a new one.
    AssignText(m_pcTextureName, m_uiTextureNameSize, nullptr);

    const auto copyFloats = [&](Value& to, const Value& from, unsigned int n) {
        std::copy_n(from.m_afFloats, n, to.m_afFloats);
    };
    // Low and high are copied whether or not the ranged flag is set, so a range that is stored but
    // not switched on survives the copy.
    const auto copyRangedFloats = [&](unsigned int n) {
        copyFloats(m_kValue, source->m_kValue, n);
        copyFloats(m_kLow, source->m_kLow, n);
        copyFloats(m_kHigh, source->m_kHigh, n);
    };
    switch (m_uiType) {
    case ATTRIB_TYPE_BOOL:
        m_kValue.m_bBool = source->m_kValue.m_bBool;
        break;
    case ATTRIB_TYPE_STRING:
        // The buffer is sized by the text, not by the source's capacity: "abc" in a 10-byte source
        // buffer takes 4 bytes here if no string was held before.
        AssignText(m_pcString, m_uiStringSize, source->m_pcString.get());
        // For a string these two hold the length limits set through SetRange_UnsignedInt.
        m_kLow.m_uiUnsigned = source->m_kLow.m_uiUnsigned;
        m_kHigh.m_uiUnsigned = source->m_kHigh.m_uiUnsigned;
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        m_kValue.m_uiUnsigned = source->m_kValue.m_uiUnsigned;
        m_kLow.m_uiUnsigned = source->m_kLow.m_uiUnsigned;
        m_kHigh.m_uiUnsigned = source->m_kHigh.m_uiUnsigned;
        break;
    case ATTRIB_TYPE_FLOAT:
        copyRangedFloats(1);
        break;
    case ATTRIB_TYPE_POINT2:
        copyRangedFloats(2);
        break;
    case ATTRIB_TYPE_POINT3:
        copyRangedFloats(3);
        break;
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        copyRangedFloats(4);
        break;
    case ATTRIB_TYPE_MATRIX3:
        // Matrices have no range setter, so only the value is copied, as for bool.
        copyFloats(m_kValue, source->m_kValue, 9);
        break;
    case ATTRIB_TYPE_MATRIX4:
        copyFloats(m_kValue, source->m_kValue, 16);
        break;
    case ATTRIB_TYPE_TEXTURE:
        m_kValue.m_uiUnsigned = source->m_kValue.m_uiUnsigned;
        AssignText(m_pcTextureName, m_uiTextureNameSize, source->m_pcTextureName.get());
        break;
    case ATTRIB_TYPE_ARRAY:
        CopyArrayFrom(*source);
        break;
    // An undefined type has no value to copy; its name, description and flags were already taken
    // over above.
    default:
        break;
    }
}
