/*
 * Keeps object names and transform controllers in two parallel vectors, where the same index means
 * the same pair, and fills them from either of two file layouts. LoadFromStream picks the path by
 * file version: older files have the sequence assembled from a root object, which is taken apart
 * in the process, while later ones hold it as an object of its own. For the latter, loading takes
 * two steps: LoadBinary reads the names and link ids, and ResolveLinks then fetches the linked
 * objects in the same order.
 */
#include "engine/animation/NiSequence.h"

#include "engine/core/NiStream.h"
#include "engine/core/NiStringExtraData.h"

NiImplementRTTI(NiSequenceStreamHelper, NiObjectNET);
NiImplementRTTI(NiSequence, NiObject);

namespace {

// First file version in which a sequence is an object of its own.
constexpr std::uint32_t kSequenceStreamedVersion = NiStream::GetVersion(4, 1, 0, 3);

} // namespace

NiSequence::NiSequence(const char* name, unsigned int size, unsigned int growBy)
    : m_kName(name), m_uiGrowBy(growBy) {
    m_kNames.reserve(size);
    m_kControllers.reserve(size);
}

NiSequence::~NiSequence() = default;

unsigned int NiSequence::AddPair(const char* name, NiTransformController* controller) {
    // Both vectors grow together in steps of m_uiGrowBy. With the defaults and a capacity of
    // exactly 12, the 13th pair reserves 24; a step of 0 is treated as 1 so that the capacity
    // still rises.
    if (m_kNames.size() == m_kNames.capacity()) {
        const std::size_t capacity = m_kNames.capacity() + (m_uiGrowBy ? m_uiGrowBy : 1);
        m_kNames.reserve(capacity);
        m_kControllers.reserve(capacity);
    }
    m_kNames.emplace_back(name);
    m_kControllers.emplace_back(controller);
    return static_cast<unsigned int>(m_kNames.size() - 1);
}

const char* NiSequence::GetNameAt(unsigned int index) const {
    return index < m_kNames.size() ? m_kNames[index].Get() : nullptr;
}

NiTransformController* NiSequence::GetControllerAt(unsigned int index) const {
    return index < m_kControllers.size() ? m_kControllers[index].Get() : nullptr;
}

NiSequencePtr NiSequence::CreateFromOldRoot(NiStream& stream, unsigned int index,
                                            const char* name) {
    if (stream.GetFileVersion() >= kSequenceStreamedVersion || index >= stream.GetObjectCount()) {
        return nullptr;
    }
    auto* root = NiDynamicCast<NiSequenceStreamHelper>(stream.GetObjectAt(index));
    if (!root) {
        return nullptr;
    }
    NiSequencePtr sequence = new NiSequence(name ? name : root->GetName(), 12, 12);
    for (unsigned int i = 0; i < root->GetExtraDataCount(); ++i) {
        if (auto* keys = NiDynamicCast<NiTextKeyExtraData>(root->GetExtraDataAt(i))) {
            // The sequence takes its reference before the root gives up its own, otherwise the
            // removal could destroy the keys. Only the first text key object is moved.
            sequence->m_spTextKeys = keys;
            root->RemoveExtraDataAt(i);
            break;
        }
    }
    // Each name string takes the next controller of the chain; other extra data takes
    // none, and names past the last controller stay unpaired.
    NiTimeControllerPtr controller = root->GetControllers();
    for (unsigned int i = 0; i < root->GetExtraDataCount() && controller; ++i) {
        auto* label = NiDynamicCast<NiStringExtraData>(root->GetExtraDataAt(i));
        if (!label) {
            continue;
        }
        // A controller of another kind still uses up its name. With names A, B, C and a second
        // controller that is no transform controller, the pairs are A with the first and C with
        // the third.
        if (auto* transform = NiDynamicCast<NiTransformController>(controller.Get())) {
            sequence->AddPair(label->GetValue(), transform);
        }
        // The next controller is held before the link is cut, since the link may be the only
        // reference keeping the rest of the chain alive.
        NiTimeControllerPtr next = controller->GetNext();
        controller->SetNext(nullptr);
        controller = next;
    }
    // Has to wait until the loop is done, because the names are read from this extra data.
    root->RemoveAllExtraData();
    return sequence;
}

NiSequencePtr NiSequence::LoadFromStream(NiStream& stream, unsigned int index, const char* name) {
    NiSequencePtr sequence;
    if (stream.GetFileVersion() < kSequenceStreamedVersion) {
        sequence = CreateFromOldRoot(stream, index, name);
    } else if (index < stream.GetObjectCount()) {
        // An object of another kind at this index gives a null sequence, the same result as an
        // index out of range.
        sequence = NiDynamicCast<NiSequence>(stream.GetObjectAt(index));
    }
    if (sequence && name) {
        sequence->SetName(name);
    }
    return sequence;
}

NiSequencePtr NiSequence::LoadFromFile(const char* fileName, unsigned int index, const char* name) {
    // The stream is destroyed on return; the smart pointer returned keeps the sequence alive
    // beyond it.
    NiStream stream;
    if (!stream.Load(fileName)) {
        return nullptr;
    }
    return LoadFromStream(stream, index, name);
}

bool NiSequence::LoadBinary(NiStream& stream) {
    std::uint32_t count = 0;
    // The text keys' link id must be read before those of the pairs, because ResolveLinks takes
    // the objects back in this order.
    if (!NiObject::LoadBinary(stream) || !stream.ReadCString(m_kName) ||
        !stream.GetInputStream()->ReadUInt32(m_uiUnknown) || !stream.ReadLinkId() ||
        !stream.GetInputStream()->ReadUInt32(count)) {
        return false;
    }
    // Dropping the old pairs keeps a second load from appending to them. The controllers stay
    // empty until ResolveLinks, and GetControllerAt returns null in the meantime.
    m_kNames.clear();
    m_kControllers.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        NiHeapString name;
        if (!stream.ReadCString(name) || !stream.ReadLinkId()) {
            return false;
        }
        m_kNames.push_back(name);
    }
    return true;
}

void NiSequence::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* keys = stream.TakeNextLinkedObject();
    m_spTextKeys = NiDynamicCast<NiTextKeyExtraData>(keys);
    // A null link is valid and means no text keys; only an object of the wrong kind marks the
    // stream as damaged.
    if (keys && !m_spTextKeys) {
        stream.MarkDamaged("sequence's text keys link names another kind of object");
    }
    // A controller of another kind leaves its pair without a controller.
    m_kControllers.assign(m_kNames.size(), nullptr);
    // Takes one linked object per name, even for a null link, so the later pairs stay in step.
    for (NiTransformControllerPtr& controller : m_kControllers) {
        controller = NiDynamicCast<NiTransformController>(stream.TakeNextLinkedObject());
    }
}

bool NiSequence::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spTextKeys) {
        m_spTextKeys->RegisterForSaving(stream);
    }
    // Pairs without a controller have nothing to register, but SaveBinary still writes a link for
    // them.
    for (const NiTransformControllerPtr& controller : m_kControllers) {
        if (controller) {
            controller->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiSequence::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiObject::SaveBinary(stream) || !stream.WriteCString(m_kName) ||
        !out.WriteUInt32(m_uiUnknown) || !stream.SaveLinkID(m_spTextKeys) ||
        !out.WriteUInt32(GetPairCount())) {
        return false;
    }
    // Each pair writes a name and a link even when its controller is null, since LoadBinary
    // expects both for every counted pair.
    for (unsigned int i = 0; i < GetPairCount(); ++i) {
        if (!stream.WriteCString(m_kNames[i]) || !stream.SaveLinkID(GetControllerAt(i))) {
            return false;
        }
    }
    return true;
}

void NiSequence::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSequence"));
    strings.push_back(NiMakeDebugString("m_pcName", m_kName.Get()));
    strings.push_back(NiMakeDebugUInt("m_uiCount", GetPairCount()));
}
