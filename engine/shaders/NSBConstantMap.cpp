/*
 * Holds shader constants in three lists and carries them between a binary stream and the
 * renderer's own constant map. Entries come in through the add methods, which refuse a key their
 * list already holds, or through loading, which appends whatever the stream gives without that
 * check. Building a renderer map takes the main list, then the DX9 one, and picks each value by
 * the entry's kind: a registered global constant, an attribute of the shader description, or the
 * entry's own data. What loading expects in the stream depends on NSBGetReadVersion, so that
 * version must be in place before a read.
 */
#include "engine/shaders/NSBConstantMap.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NSBUtility.h"
#include "engine/shaders/NiShaderDesc.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using NSBMapEntry = NiD3DShaderConstantMapEntry;

// The value of a shader attribute as constant data: its bytes and element stride. False
// for a type that gives none (textures, arrays, an unknown type).
bool NSBAttributeConstantData(const NiShaderAttributeDesc& attribute, std::uint8_t* out,
                              std::uint32_t& size, std::uint32_t& stride) {
    // Sixteen floats fit the largest float case, the 4x4 matrix. The caller's buffer therefore
    // needs 64 bytes, which is what FillD3DMap provides.
    float floats[16] = {};
    // Four bytes per element suits the integer and all the float cases; only bool and string
    // replace it with 1.
    stride = 4;
    switch (attribute.GetType()) {
    case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL: {
        bool value = false;
        attribute.GetValue_Bool(value);
        out[0] = value ? 1 : 0;
        size = stride = 1;
        return true;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT: {
        std::uint32_t value = 0;
        attribute.GetValue_UnsignedInt(value);
        // Copied as an integer and returned at once, because passing through the float array would
        // change its bit pattern.
        std::memcpy(out, &value, 4);
        size = 4;
        return true;
    }
    // The float cases fill the array and share the copy at the end; size is the float count times
    // 4, so a three-float point gives 12.
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT:
        attribute.GetValue_Float(floats[0]);
        size = 4;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2: {
        NiPoint2 value;
        attribute.GetValue_Point2(value);
        floats[0] = value.x;
        floats[1] = value.y;
        size = 8;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3: {
        NiPoint3 value;
        attribute.GetValue_Point3(value);
        floats[0] = value.x;
        floats[1] = value.y;
        floats[2] = value.z;
        size = 12;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
        attribute.GetValue_Point4(floats);
        size = 16;
        break;
    // Nine floats in a row, 36 bytes, with no padding of the rows to four floats.
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3:
        attribute.GetValue_Matrix3(floats);
        size = 36;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4:
        attribute.GetValue_Matrix4(floats);
        size = 64;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR: {
        NiColorA value;
        attribute.GetValue_Color(value);
        floats[0] = value.r;
        floats[1] = value.g;
        floats[2] = value.b;
        floats[3] = value.a;
        size = 16;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_STRING: {
        // The characters without terminator (an empty string gives no data).
        const char* text = nullptr;
        attribute.GetValue_String(text);
        // Nothing is written to out, as text may be longer than the buffer. The result only tells
        // whether there are characters; FillD3DMap fetches them and their length itself.
        size = 0;
        stride = 1;
        return text && *text;
    }
    default:
        return false;
    }
    std::memcpy(out, floats, size);
    return true;
}

} // namespace

// The order of the fields is the file format, so a change here needs the same change in
// LoadBinary.
bool NSBConstantMap::NSBCM_Entry::SaveBinary(NiBinaryStream& stream) const {
    const char* key = GetKey();
    const char* variable = GetVariableName();
    // An entry without a data pointer is written with size 0, whatever size it reports, so the
    // stream never announces bytes that don't follow.
    const std::uint32_t size = GetData() ? GetDataSize() : 0;
    // The size goes out twice: as the entry's own field, and after the stride as the length in
    // front of the block. A 12-byte value with stride 4 gives 12, 4, 12 and then the bytes; with
    // size 0 the block is just its length.
    return stream.WriteString(key) && stream.WriteUInt32(GetFlags()) &&
           stream.WriteUInt32(GetExtra()) && stream.WriteUInt32(GetShaderRegister()) &&
           stream.WriteUInt32(GetRegisterCount()) && stream.WriteString(variable) &&
           stream.WriteUInt32(size) && stream.WriteUInt32(GetDataStride()) &&
           stream.WriteUInt32(size) &&
           (size == 0 || stream.Write(GetData(), size) == size);
}

// On failure the fields read so far stay set, so the entry is only fit to be thrown away, as
// LoadList does.
bool NSBConstantMap::NSBCM_Entry::LoadBinary(NiBinaryStream& stream) {
    std::string key;
    std::uint32_t flags = 0;
    std::uint32_t extra = 0;
    std::uint32_t shaderRegister = 0;
    std::uint32_t registerCount = 0;
    if (!stream.ReadString(key) || !stream.ReadUInt32(flags) || !stream.ReadUInt32(extra) ||
        !stream.ReadUInt32(shaderRegister) || !stream.ReadUInt32(registerCount)) {
        return false;
    }
    // An empty key is handed on as null, not as empty text; Find treats those as two different
    // keys.
    SetKey(key.empty() ? nullptr : key.c_str());
    SetFlags(flags);
    SetExtra(extra);
    SetShaderRegister(shaderRegister);
    SetRegisterCount(registerCount);
    // The first version has no variable name in the stream. Trying to read one there would take
    // the size and stride fields for text and shift everything after them.
    if (NSBGetReadVersion() != NSBVersion::kFirst) {
        std::string variable;
        if (!stream.ReadString(variable)) {
            return false;
        }
        SetVariableName(variable.empty() ? nullptr : variable.c_str());
    }
    std::uint32_t size = 0;
    std::uint32_t stride = 0;
    if (!stream.ReadUInt32(size) || !stream.ReadUInt32(stride)) {
        return false;
    }
    std::uint8_t* block = nullptr;
    std::uint32_t blockSize = 0;
    if (!ReadAllocatedBlock(stream, block, blockSize)) {
        return false;
    }
    // Frees the block on return. That works because SetData is told to copy, so the entry doesn't
    // refer to this memory.
    std::unique_ptr<std::uint8_t[]> owned(block);
    // The block's own length is the data's size: a size field claiming more than the
    // block holds would have every reader run past it.
    SetData(blockSize, stride, owned.get(), true);
    return true;
}

// Only the main list is checked, so the same key may also stand in a platform list. FillD3DMap
// then offers both to the renderer's map, the main entry first.
bool NSBConstantMap::AddEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                              std::uint32_t shaderRegister, std::uint32_t registerCount,
                              const char* variableName, std::uint32_t dataSize,
                              std::uint32_t dataStride, const void* data, bool copy) {
    if (Find(m_kEntries, key)) {
        NiShaderFactory::ReportError(1, false,
                                     "* ERROR: NSBConstantMap::AddEntry\n"
                                     "    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     key ? key : "");
        return false;
    }
    return Append(m_kEntries, key, flags, extra, shaderRegister, registerCount, variableName,
                  dataSize, dataStride, data, copy);
}

bool NSBConstantMap::AddPlatformSpecificEntry(std::uint32_t platforms, const char* key,
                                              std::uint32_t flags, std::uint32_t extra,
                                              std::uint32_t shaderRegister,
                                              std::uint32_t registerCount,
                                              const char* variableName, std::uint32_t dataSize,
                                              std::uint32_t dataStride, const void* data,
                                              bool copy) {
    // Each list is checked on its own, and a duplicate stops before Append, leaving that list as
    // it was.
    const auto addTo = [&](EntryList& list) {
        return !Find(list, key) && Append(list, key, flags, extra, shaderRegister, registerCount,
                                          variableName, dataSize, dataStride, data, copy);
    };
    bool result = true;
    // The DX9 result is kept rather than returned, so that the XENON list still gets its turn.
    // With mask 0xA and a key only the DX9 list holds, the XENON entry is added and the call
    // returns false.
    if (platforms & PLATFORM_DX9) {
        result = addTo(m_kDX9Entries);
    }
    if ((platforms & PLATFORM_XENON) && !addTo(m_kXenonEntries)) {
        return false;
    }
    return result;
}

// Returns the first match in list order, which matters for loaded lists, where a key can occur
// twice. The list keeps ownership of the entry.
NSBConstantMap::NSBCM_Entry* NSBConstantMap::Find(const EntryList& list, const char* key) {
    for (const auto& entry : list) {
        const char* held = entry->GetKey();
        // Two real keys compare by content. If either is null the pointers are compared instead,
        // so null finds only an entry without a key and strcmp is never given null.
        if (held && key ? std::strcmp(held, key) == 0 : held == key) {
            return entry;
        }
    }
    return nullptr;
}

// Makes no duplicate check of its own; the add methods call Find first.
bool NSBConstantMap::Append(EntryList& list, const char* key, std::uint32_t flags,
                            std::uint32_t extra, std::uint32_t shaderRegister,
                            std::uint32_t registerCount, const char* variableName,
                            std::uint32_t dataSize, std::uint32_t dataStride, const void* data,
                            bool copy) {
    // The smart pointer holds the entry from the start, and the list takes its own reference in
    // push_back.
    NiPointer<NSBCM_Entry> entry =
        new NSBCM_Entry(key, flags, extra, shaderRegister, registerCount, variableName);
    entry->SetData(dataSize, dataStride, data, copy);
    list.push_back(entry);
    return true;
}

NSBConstantMap::NSBCM_Entry* NSBConstantMap::GetEntryByKey(const char* key) const {
    return Find(m_kEntries, key);
}

// The platform is compared as a whole value, not tested as a mask, so a combination such as 0xA
// gives null.
NSBConstantMap::NSBCM_Entry* NSBConstantMap::GetPlatformSpecificEntry(std::uint32_t platform,
                                                                      const char* key) const {
    if (platform == PLATFORM_DX9) {
        return Find(m_kDX9Entries, key);
    }
    if (platform == PLATFORM_XENON) {
        return Find(m_kXenonEntries, key);
    }
    return nullptr;
}

// Finds the entry by key first, then its position by pointer; when the key is absent, the null
// entry keeps the loop from running.
std::int32_t NSBConstantMap::GetEntryIndex(const char* key) const {
    const NSBCM_Entry* entry = Find(m_kEntries, key);
    for (std::size_t i = 0; entry && i < m_kEntries.size(); ++i) {
        if (m_kEntries[i] == entry) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// XENON entries count here although FillD3DMap does not use them, so a map holding nothing else
// still yields a renderer map, one without entries.
std::uint32_t NSBConstantMap::GetTotalEntryCount() const {
    return static_cast<std::uint32_t>(m_kEntries.size() + m_kDX9Entries.size() +
                                      m_kXenonEntries.size());
}

NiD3DSCM_Pixel* NSBConstantMap::GetD3DSCM_Pixel(NiDX9Renderer* renderer,
                                                NiShaderDesc* description) {
    if (!renderer || m_uiProgramType != PROGRAM_PIXEL || GetTotalEntryCount() == 0) {
        return nullptr;
    }
    auto* map = new NiD3DSCM_Pixel(renderer);
    // The result is not looked at: failed entries have been reported by then, and the map is
    // returned with the others.
    FillD3DMap(*map, description, false,
               "* ERROR: NSBConstantMap::GetD3DSCM_Pixel\n    Failed processing of entry %s\n");
    return map;
}

NiD3DSCM_Vertex* NSBConstantMap::GetD3DSCM_Vertex(NiDX9Renderer* renderer,
                                                  NiShaderDesc* description) {
    if (!renderer || m_uiProgramType != PROGRAM_VERTEX || GetTotalEntryCount() == 0) {
        return nullptr;
    }
    auto* map = new NiD3DSCM_Vertex(renderer);
    // Passing true lets attribute entries keep their extra value, which a pixel map replaces with
    // 0.
    FillD3DMap(*map, description, true,
               "* ERROR: NSBConstantMap::GetD3DSCM_Vertex\n    Failed processing of entry %s\n");
    return map;
}

// A failed entry does not stop the rest; false means at least one was left out. The failure text
// must contain a single %s, which receives the key.
bool NSBConstantMap::FillD3DMap(NiD3DShaderConstantMap& map, NiShaderDesc* description,
                                bool vertex, const char* failure) {
    bool allAdded = true;
    // Returns true when the renderer map's AddEntry gives 0, its value for success.
    const auto addOne = [&](const NSBCM_Entry& entry) {
        const char* key = entry.GetKey();
        switch (entry.GetKind()) {
        case NSBMapEntry::SCM_GLOBAL: {
            // The map's own registration keeps the constant; the one made here only
            // gives it its first value.
            RegisterGlobalShaderConstant(key, entry.GetAttributeType(), entry.GetDataSize(),
                                         entry.GetData());
            std::uint32_t size = 0;
            const void* data = nullptr;
            GetGlobalShaderConstant(key, size, data);
            const std::uint32_t result = map.AddEntry(
                key, entry.GetFlags(), 0, entry.GetShaderRegister(), entry.GetRegisterCount(),
                entry.GetVariableName(), entry.GetDataSize(), entry.GetDataSize(), data, false);
            // Must come after map.AddEntry: the data was passed without a copy, and this gives up
            // the registration made above, so the map needs to hold its own by now.
            ReleaseGlobalShaderConstant(key);
            return result == 0;
        }
        // A described attribute supplies the value and an undescribed one falls back to the
        // entry's data. A described attribute that yields no constant data, such as a texture or
        // empty text, takes neither branch and is added with null data and size 0.
        case NSBMapEntry::SCM_ATTRIBUTE: {
            std::uint8_t value[64] = {};
            std::uint32_t size = 0;
            std::uint32_t stride = 0;
            const void* data = nullptr;
            // Declared out here, like value, because data may point into it until AddEntry has
            // made its copy.
            std::string text;
            NiShaderAttributeDesc* attribute =
                description && key ? description->FindAttribute(key) : nullptr;
            if (attribute && NSBAttributeConstantData(*attribute, value, size, stride)) {
                data = value;
                if (attribute->GetType() == NiShaderAttributeDesc::ATTRIB_TYPE_STRING) {
                    const char* held = nullptr;
                    attribute->GetValue_String(held);
                    // The pointer can't be null here, since the helper returned true for a string
                    // only when it had characters. The size leaves out the terminator, so "abc"
                    // gives 3.
                    text = held;
                    data = text.data();
                    size = static_cast<std::uint32_t>(text.size());
                }
            } else if (!attribute) {
                // Not described: the file's own default stands.
                data = entry.GetData();
                size = entry.GetDataSize();
                stride = entry.GetDataStride();
            }
            return map.AddEntry(key, entry.GetFlags(), vertex ? entry.GetExtra() : 0,
                                entry.GetShaderRegister(), entry.GetRegisterCount(),
                                entry.GetVariableName(), size, stride, data, true) == 0;
        }
        default:
            return map.AddEntry(key, entry.GetFlags(), entry.GetExtra(),
                                entry.GetShaderRegister(), entry.GetRegisterCount(),
                                entry.GetVariableName(), entry.GetDataSize(),
                                entry.GetDataStride(), entry.GetData(), true) == 0;
        }
    };
    for (const EntryList* list : {&m_kEntries, &m_kDX9Entries}) {
        for (const auto& entry : *list) {
            if (!addOne(*entry)) {
                NiShaderFactory::ReportError(1, false, failure,
                                             entry->GetKey() ? entry->GetKey() : "");
                allAdded = false;
            }
        }
    }
    return allAdded;
}

bool NSBConstantMap::SaveBinary(NiBinaryStream& stream) {
    return stream.WriteUInt32(m_uiProgramType) && SaveBinaryEntries(stream);
}

// The type in the stream replaces the one given at construction. The GetD3DSCM methods compare
// against it later, so a map loaded with the other type gives null there.
bool NSBConstantMap::LoadBinary(NiBinaryStream& stream) {
    return stream.ReadUInt32(m_uiProgramType) && LoadBinaryEntries(stream);
}

bool NSBConstantMap::SaveList(NiBinaryStream& stream, const EntryList& list) {
    if (!stream.WriteUInt32(static_cast<std::uint32_t>(list.size()))) {
        return false;
    }
    for (const auto& entry : list) {
        if (!entry->SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

// Appends to what the list already holds, without clearing it or looking for duplicate keys.
// Entries read before a failure stay in the list.
bool NSBConstantMap::LoadList(NiBinaryStream& stream, EntryList& list) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    // Nothing is reserved from the count, so a count larger than the stream's contents ends at the
    // first failed read.
    for (std::uint32_t i = 0; i < count; ++i) {
        NiPointer<NSBCM_Entry> entry = new NSBCM_Entry;
        if (!entry->LoadBinary(stream)) {
            return false;
        }
        // Added only once it is fully read, so a half-read entry never gets into the list.
        list.push_back(entry);
    }
    return true;
}

// All three lists are written even when empty, as a count of 0, because the newest layout read by
// LoadBinaryEntries expects each of them.
bool NSBConstantMap::SaveBinaryEntries(NiBinaryStream& stream) {
    return SaveList(stream, m_kEntries) && SaveList(stream, m_kDX9Entries) &&
           SaveList(stream, m_kXenonEntries);
}

bool NSBConstantMap::LoadBinaryEntries(NiBinaryStream& stream) {
    if (!LoadList(stream, m_kEntries)) {
        return false;
    }
    const std::uint32_t version = NSBGetReadVersion();
    // In these files the data ends with the main list, and the platform lists keep what they held.
    if (version < NSBVersion::kPlatformLists) {
        return true;
    }
    if (version < NSBVersion::kTwoPlatforms) {
        // Three platform lists, of which the second is the "DX9" one.
        EntryList dropped;
        // The first and third lists are read only to move the stream past them, so that whatever
        // follows starts at the right place; their entries are freed along with the local list.
        return LoadList(stream, dropped) && LoadList(stream, m_kDX9Entries) &&
               LoadList(stream, dropped);
    }
    return LoadList(stream, m_kDX9Entries) && LoadList(stream, m_kXenonEntries);
}
