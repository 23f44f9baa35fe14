// Screen geometry, its elements and their pool.

#include "engine/geometry/NiScreenGeometry.h"

#include "engine/core/NiArrayStream.h"

#include <algorithm>

// Implements triangle geometry whose data also holds an indexed array of 2D screen elements. The
// elements belong to blocks owned by a shared pool; a data object holds raw pointers to them
// between Take and Give, and its slots may be null. SetElement fills a slot, loading goes through
// SetElement, and the destructor and a new load hand the elements back through ReleaseElements.
// The vertex, colour and texture arrays belong to the element and are freed when it returns to the
// pool.
NiImplementRTTI(NiScreenGeometryData, NiTriShapeData);
NiImplementRTTI(NiScreenGeometry, NiTriShape);

// Runs when an element goes back to the pool and again from its destructor, so it must leave a
// state that can be freed a second time. Zeroing the counts keeps them in step with the freed
// arrays.
void NiScreenGeometryData::ScreenElement::FreeArrays() {
    NiDeleteArray(m_pkVertex);
    NiDeleteArray(m_pkColor);
    NiDeleteArray(m_pkTexture);
    m_usVertices = 0;
    m_usTextureSets = 0;
}

// The counts are compared first, so one length is valid for both sides of each array comparison.
// The texture length is widened before multiplying, since 65535 x 65535 would overflow an int; 4
// vertices with 2 sets compare 8 points.
bool NiScreenGeometryData::ScreenElement::operator==(const ScreenElement& other) const {
    return m_usVertices == other.m_usVertices && m_usTextureSets == other.m_usTextureSets &&
           NiArraysEqual(m_pkVertex, other.m_pkVertex, m_usVertices) &&
           NiArraysEqual(m_pkColor, other.m_pkColor, m_usVertices) &&
           NiArraysEqual(m_pkTexture, other.m_pkTexture,
                         std::uint64_t{m_usVertices} * m_usTextureSets);
}

NiScreenGeometryData::ElementPool& NiScreenGeometryData::ElementPool::Get() {
    // Lives until the process ends, so data released late still has its pool.
    static ElementPool pool;
    return pool;
}

// An empty pool adds 8 elements, then 16, then 32, for totals of 8, 24 and 56. Each block is a
// separate allocation, so elements already handed out keep their addresses when the block list
// grows.
NiScreenGeometryData::ScreenElement* NiScreenGeometryData::ElementPool::Take() {
    if (m_kFree.empty()) {
        m_kBlocks.push_back(std::make_unique<ScreenElement[]>(m_uiGrowBy));
        ScreenElement* block = m_kBlocks.back().get();
        for (std::uint32_t i = 0; i < m_uiGrowBy; ++i) {
            m_kFree.push_back(block + i);
        }
        m_uiAllocated += m_uiGrowBy;
        m_uiGrowBy *= 2;
    }
    // The bottom of the stack; the top one takes its place.
    ScreenElement* element = m_kFree.front();
    // Moving the last entry into the hole avoids shifting the list. From a fresh block of 8, the
    // first three calls return elements 0, 7 and 6. With a single entry the assignment is to
    // itself and the pop empties the list.
    m_kFree.front() = m_kFree.back();
    m_kFree.pop_back();
    return element;
}

// Null is accepted because empty slots are passed in unchecked by SetElement and ReleaseElements.
void NiScreenGeometryData::ElementPool::Give(ScreenElement* element) {
    if (!element) {
        return;
    }
    element->FreeArrays();
    // An element given back twice must be listed once, or Take could hand it to two owners. The
    // search is linear in the number of free elements.
    if (std::find(m_kFree.begin(), m_kFree.end(), element) == m_kFree.end()) {
        m_kFree.push_back(element);
    }
}

bool NiScreenGeometryData::ElementPool::Reset() {
    // A shorter free list means some element is still held, and dropping the blocks would leave
    // its holder with a dangling pointer.
    if (m_kFree.size() != m_uiAllocated) {
        return false;
    }
    m_kFree.clear();
    m_kBlocks.clear();
    m_uiAllocated = 0;
    m_uiGrowBy = 8;
    return true;
}

NiScreenGeometryData::~NiScreenGeometryData() {
    ReleaseElements();
}

// The vector holds raw pointers, so clearing it alone would not return the elements to the pool.
void NiScreenGeometryData::ReleaseElements() {
    for (ScreenElement* element : m_kElements) {
        ElementPool::Get().Give(element);
    }
    m_kElements.clear();
}

NiObject* NiScreenGeometryData::CreateObject() {
    return new NiScreenGeometryData;
}

// Counts non-null slots: an array of element, null, element has size 3 and count 2. An element
// with zero vertices still counts.
std::uint32_t NiScreenGeometryData::GetElementCount() const {
    return static_cast<std::uint32_t>(std::count_if(m_kElements.begin(), m_kElements.end(),
                                                    [](const ScreenElement* e) { return e; }));
}

NiScreenGeometryData::ScreenElement* NiScreenGeometryData::SetElement(std::uint32_t index,
                                                                      std::uint16_t vertices,
                                                                      bool colors,
                                                                      std::uint16_t textureSets) {
    // Slots skipped by the growth are null: index 5 on an empty array makes six slots, the first
    // five empty.
    if (index >= m_kElements.size()) {
        m_kElements.resize(index + 1, nullptr);
    }
    // The old element goes back before a new one is taken, so with no other free element it is
    // reused at once instead of allocating a block. Pointers to the slot's previous element must
    // not be used after this call.
    ElementPool::Get().Give(m_kElements[index]);
    ScreenElement* element = ElementPool::Get().Take();
    element->m_usVertices = vertices;
    element->m_usTextureSets = textureSets;
    element->m_pkVertex = vertices ? new NiPoint2[vertices] : nullptr;
    element->m_pkColor = colors && vertices ? new NiColorA[vertices] : nullptr;
    const std::size_t coords = std::size_t{vertices} * textureSets;
    element->m_pkTexture = coords ? new NiPoint2[coords] : nullptr;
    m_kElements[index] = element;
    return element;
}

bool NiScreenGeometryData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    const bool ok = version > NiStream::GetVersion(10, 0, 1, 14)
                        ? NiTriShapeData::LoadBinary(stream)
                        : NiGeometryData::LoadBinary(stream);
    if (!ok || !stream.ReadBool(m_bPixelAccurate)) {
        return false;
    }
    if (version < NiStream::GetVersion(10, 0, 1, 15)) {
        std::uint16_t vertices = 0;
        std::uint16_t length = 0;
        if (!in.ReadUInt16(vertices) || !in.ReadUInt16(m_usTriangles) || !in.ReadUInt16(length)) {
            return false;
        }
        // The repeated vertex count must match the base data, and 2 triangles need a length of 6.
        // As the length is 16-bit, at most 21845 triangles can pass.
        if (vertices != m_usVertices || length != 3u * m_usTriangles) {
            stream.MarkDamaged("screen geometry counts disagree with its arrays");
            return false;
        }
        m_uiTriListLength = length;
        if (!NiReadArray<std::uint16_t, std::uint16_t>(in, length, m_pusTriList)) {
            return false;
        }
        for (std::uint32_t i = 0; i < length; ++i) {
            if (m_pusTriList[i] >= m_usVertices) {
                stream.MarkDamaged("triangle index past the vertex count");
                return false;
            }
        }
    }
    std::uint32_t count = 0;
    if (!in.ReadUInt32(count)) {
        return false;
    }
    // Returns elements of an earlier load to the pool before the slots are filled again.
    ReleaseElements();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t vertices = 0;
        if (!in.ReadUInt16(vertices)) {
            return false;
        }
        // A zero count has no further data and takes no element. The slot exists as null once a
        // later element grows the array past it.
        if (vertices == 0) {
            continue;
        }
        ScreenElement* element = SetElement(i, vertices, false, 0);
        // SetElement has already allocated vertices, but the file's own flag decides whether there
        // are any, so that array is dropped first. The texture array has no flag; its set count
        // gives the length. If a read fails, the element stays in its slot and is released with
        // the data.
        NiDeleteArray(element->m_pkVertex);
        bool present = false;
        if (!stream.ReadBool(present) ||
            (present && !NiReadArray<NiPoint2, float>(in, vertices, element->m_pkVertex)) ||
            !stream.ReadBool(present) ||
            (present && !NiReadArray<NiColorA, float>(in, vertices, element->m_pkColor)) ||
            !in.ReadUInt16(element->m_usTextureSets) ||
            !NiReadArray<NiPoint2, float>(in, std::uint64_t{vertices} * element->m_usTextureSets,
                                          element->m_pkTexture)) {
            return false;
        }
    }
    return true;
}

bool NiScreenGeometryData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // No version is consulted: the layout written is the one with the triangle base, without the
    // separate triangle list.
    bool ok = NiTriShapeData::SaveBinary(stream) && stream.WriteBool(m_bPixelAccurate) &&
              out.WriteUInt32(GetElementArraySize());
    for (const ScreenElement* element : m_kElements) {
        // Null slots and elements without vertices are both written as a single 0, so the latter
        // do not come back as elements.
        if (!element || element->m_usVertices == 0) {
            ok = ok && out.WriteUInt16(0);
            continue;
        }
        const std::uint16_t vertices = element->m_usVertices;
        // Without a texture array the set count is written as 0, so the reader expects no
        // coordinates.
        const std::uint16_t sets = element->m_pkTexture ? element->m_usTextureSets : 0;
        ok = ok && out.WriteUInt16(vertices) && stream.WriteBool(element->m_pkVertex != nullptr) &&
             NiWriteArray<NiPoint2, float>(out, element->m_pkVertex,
                                           element->m_pkVertex ? vertices : 0) &&
             stream.WriteBool(element->m_pkColor != nullptr) &&
             NiWriteArray<NiColorA, float>(out, element->m_pkColor,
                                           element->m_pkColor ? vertices : 0) &&
             out.WriteUInt16(sets) &&
             NiWriteArray<NiPoint2, float>(out, element->m_pkTexture,
                                           std::uint64_t{vertices} * sets);
    }
    return ok;
}

bool NiScreenGeometryData::EqualsObject(const NiObject* other) const {
    if (!NiTriShapeData::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiScreenGeometryData*>(other);
    // Equal array sizes are needed before the loop, which indexes both arrays with the same i.
    if (m_bPixelAccurate != data->m_bPixelAccurate ||
        GetElementCount() != data->GetElementCount() ||
        m_kElements.size() != data->m_kElements.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kElements.size(); ++i) {
        const ScreenElement* mine = m_kElements[i];
        const ScreenElement* theirs = data->m_kElements[i];
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !(*mine == *theirs))) {
            return false;
        }
    }
    return true;
}

void NiScreenGeometryData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriShapeData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenGeometryData"));
    strings.push_back(NiMakeDebugBool("m_bPixelAccurate", m_bPixelAccurate));
    strings.push_back(NiMakeDebugUInt("Num Elements", GetElementCount()));
}

NiObject* NiScreenGeometry::CreateObject() {
    return new NiScreenGeometry;
}

// The class adds no fields, so the inherited CopyFieldsInto is enough.
NiObject* NiScreenGeometry::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenGeometry;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiScreenGeometry::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriShape::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenGeometry"));
}
