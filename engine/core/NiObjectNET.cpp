/*
 * Keeps an object's name, extra data and controllers in step through streaming, cloning and
 * destruction. Loading takes three ordered steps: LoadBinary reads the name and link ids,
 * ResolveLinks takes the linked objects in that same order, and AfterResolveLinks moves an
 * old-style chain into the array. InsertExtraData is the one way into the array, so it alone
 * upholds the sorting and unique names that FindExtraData depends on. The controllers form a
 * linked list from m_spControllers, and a process-wide counter notes attachments.
 */
#include "engine/core/NiObjectNET.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiControllerCount.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiVertWeightsExtraData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

NiImplementRTTI(NiObjectNET, NiObject);

namespace {

// Controllers are attached on the loading threads too.
std::atomic<std::uint32_t> g_uiControllerAttachCount{0};

} // namespace

// Removal does not lower the count, and a chain taken over by loading or cloning adds one, however
// many controllers it holds. The relaxed read gives the number only; it does not make another
// thread's chain changes visible.
std::uint32_t NiGetControllerAttachCount() {
    return g_uiControllerAttachCount.load(std::memory_order_relaxed);
}

namespace {
constexpr std::uint32_t kExtraDataListVersion = NiStream::GetVersion(5, 0, 0, 11);
constexpr unsigned int kMaxExtraReserve = 4096;

// Searching and inserting must share this byte order. Both names must be non-null, and renaming an
// entry while it is in the array would break the order.
bool NameLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }
} // namespace

NiObjectNET::~NiObjectNET() {
    RemoveAllExtraData();
    // A controller held elsewhere too outlives this object: it must not keep pointing here.
    for (NiTimeController* walk = m_spControllers; walk; walk = walk->GetNext()) {
        // A controller aimed at another object is left alone. This walk must come before the chain
        // is released, since afterwards its members can no longer be reached from here.
        if (walk->GetTarget() == this) {
            walk->OnTargetDestroyed();
        }
    }
    RemoveAllControllers();
}

// --- extra data -----------------------------------------------------------------------

unsigned int NiObjectNET::FindExtraData(const char* name) const {
    if (!name) {
        return GetExtraDataCount();
    }
    // Finds the first entry not less than the name, which need not be a match. With entries "Bip"
    // and "Tag", a search for "Prn" stops at index 1, the names differ, and the count 2 is
    // returned as not found.
    const auto found = std::lower_bound(
        m_kExtra.begin(), m_kExtra.end(), name,
        [](const NiExtraDataPtr& entry, const char* key) { return NameLess(entry->GetName(), key); });
    if (found == m_kExtra.end() || std::strcmp((*found)->GetName(), name) != 0) {
        return GetExtraDataCount();
    }
    return static_cast<unsigned int>(found - m_kExtra.begin());
}

NiExtraData* NiObjectNET::GetExtraData(const char* name) const {
    const unsigned int index = FindExtraData(name);
    return index < GetExtraDataCount() ? m_kExtra[index].Get() : nullptr;
}

NiExtraData* NiObjectNET::GetExtraDataAt(unsigned int index) const {
    return index < GetExtraDataCount() ? m_kExtra[index].Get() : nullptr;
}

bool NiObjectNET::AddExtraData(const char* name, NiExtraData* extraData) {
    if (!name || !extraData) {
        return false;
    }
    if (extraData->GetName()) {
        if (std::strcmp(extraData->GetName(), name) != 0) {
            return false;
        }
    } else {
        extraData->SetName(name);
    }
    return InsertExtraData(extraData);
}

bool NiObjectNET::AddExtraDataAutoName(NiExtraData* extraData) {
    if (!extraData) {
        return false;
    }
    if (!extraData->GetName()) {
        const std::string className = extraData->GetTypeObject()->GetName();
        const size_t suffix = className.find("ExtraData");
        const std::string prefix = suffix == std::string::npos ? "" : className.substr(0, suffix);
        // The class name is cut before "ExtraData": with three entries present, an
        // NiStringExtraData becomes "NiStringED003". The number is the present count and not a
        // search for a free one, so InsertExtraData refuses the name if it is already in use.
        extraData->SetName(NiFormatString("%sED%03u", prefix.c_str(), GetExtraDataCount()).c_str());
    }
    return InsertExtraData(extraData);
}

bool NiObjectNET::InsertExtraData(NiExtraData* extraData) {
    // Held from the start: a refused extra data nobody else holds is released, not lost.
    NiExtraDataPtr held = extraData;
    if (!extraData || !extraData->GetName()) {
        return false;
    }
    const auto position = std::lower_bound(m_kExtra.begin(), m_kExtra.end(), extraData->GetName(),
                                           [](const NiExtraDataPtr& entry, const char* key) {
                                               return NameLess(entry->GetName(), key);
                                           });
    if (position != m_kExtra.end() &&
        std::strcmp((*position)->GetName(), extraData->GetName()) == 0) {
        return false;
    }
    // Kept as an index because reserve may move the array and make the iterator invalid.
    const auto index = position - m_kExtra.begin();
    if (m_kExtra.size() == m_kExtra.capacity()) {
        // The added one lets a capacity of 0 grow; asking for 2n + 1 gives 1, 3, 7 and so on.
        m_kExtra.reserve(2 * m_kExtra.capacity() + 1);
    }
    m_kExtra.insert(m_kExtra.begin() + index, held);
    return true;
}

bool NiObjectNET::RemoveExtraData(const char* name) {
    return RemoveExtraDataByIndex(FindExtraData(name));
}

bool NiObjectNET::RemoveExtraDataByIndex(unsigned int index) {
    if (index >= GetExtraDataCount()) {
        return false;
    }
    m_kExtra.erase(m_kExtra.begin() + index);
    return true;
}

void NiObjectNET::RemoveAllExtraData() {
    std::vector<NiExtraDataPtr> released;
    // The member is emptied before anything is released, so a destructor that looks back at this
    // object finds no half-removed entries.
    released.swap(m_kExtra);
    while (!released.empty()) {
        released.pop_back(); // from the last
    }
}

bool NiObjectNET::SetExtraDataSize(unsigned int capacity) {
    if (capacity == 0) {
        return false;
    }
    // The count may come straight from a file, so the reservation is capped: asking for 1,000,000
    // with ten entries present reserves room for 4096. This limits only the advance allocation;
    // InsertExtraData still grows the array past it.
    m_kExtra.reserve(std::min(capacity, std::max(kMaxExtraReserve, GetExtraDataCount())));
    return true;
}

// --- controllers ----------------------------------------------------------------------

NiTimeController* NiObjectNET::GetController(const NiRTTI* type) const {
    for (NiTimeController* walk = m_spControllers; walk; walk = walk->GetNext()) {
        if (IsKindOf(type, walk)) {
            return walk;
        }
    }
    return nullptr;
}

void NiObjectNET::PrependController(NiTimeController* controller) {
    if (!controller) {
        return;
    }
    g_uiControllerAttachCount.fetch_add(1, std::memory_order_relaxed);
    NiTimeControllerPtr held = controller;
    // The old head is linked behind the new one before m_spControllers changes, or the rest of the
    // chain would be lost.
    controller->SetNext(m_spControllers);
    m_spControllers = controller;
}

void NiObjectNET::RemoveController(NiTimeController* controller) {
    if (!controller || !m_spControllers) {
        return;
    }
    // Unlinking may drop the chain's last reference to the controller, and its next link is still
    // to be cleared after that. A controller that is not in the chain leaves everything unchanged.
    NiTimeControllerPtr held = controller;
    if (m_spControllers == controller) {
        m_spControllers = controller->GetNext();
        controller->SetNext(nullptr);
        return;
    }
    for (NiTimeController* walk = m_spControllers; walk->GetNext(); walk = walk->GetNext()) {
        if (walk->GetNext() == controller) {
            walk->SetNext(controller->GetNext());
            controller->SetNext(nullptr);
            return;
        }
    }
}

// --- stream ---------------------------------------------------------------------------

bool NiObjectNET::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream) || !stream.ReadCString(m_kName)) {
        return false;
    }
    const bool extraRead = stream.GetFileVersion() >= kExtraDataListVersion ? stream.ReadLinkIdList()
                                                                             : stream.ReadLinkId();
    return extraRead && stream.ReadLinkId();
}

void NiObjectNET::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    if (stream.GetFileVersion() >= kExtraDataListVersion) {
        const std::uint32_t count = stream.ReadLinkCount();
        if (count != 0) {
            SetExtraDataSize(count);
        }
        // Every link is taken even when it is empty or of the wrong kind, so that the controller
        // link below is still next in turn. A null cast result is passed on and refused by
        // AddExtraDataAutoName.
        for (std::uint32_t i = 0; i < count; ++i) {
            NiObject* linked = stream.TakeNextLinkedObject();
            NiExtraData* extraData = NiDynamicCast<NiExtraData>(linked);
            if (linked && !extraData) {
                stream.MarkDamaged("extra-data link to another kind of object");
            }
            AddExtraDataAutoName(extraData);
        }
    } else {
        NiObject* linked = stream.TakeNextLinkedObject();
        m_pkOldChainHead = NiDynamicCast<NiExtraData>(linked);
        if (linked && !m_pkOldChainHead) {
            stream.MarkDamaged("extra-data link to another kind of object");
        }
    }
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spControllers = NiDynamicCast<NiTimeController>(linked);
    if (m_spControllers) {
        g_uiControllerAttachCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (linked && !m_spControllers) {
        stream.MarkDamaged("controller link to another kind of object");
    }
}

void NiObjectNET::AfterResolveLinks(NiStream& stream) {
    NiObject::AfterResolveLinks(stream);
    // Old files chain the extra data: take the chain apart into the sorted array. A
    // damaged file may loop; each object is taken once.
    std::set<const NiExtraData*> seen;
    NiExtraData* walk = std::exchange(m_pkOldChainHead, nullptr);
    // With links A to B to A, both are moved and the second visit to A ends the loop. The next
    // link is read before it is cleared, and before AddExtraDataAutoName can release a refused
    // object.
    while (walk && seen.insert(walk).second) {
        NiExtraData* next = walk->GetChainLink();
        walk->ClearChainLink();
        AddExtraDataAutoName(walk);
        walk = next;
    }
    // Vertex weights are obsolete: read, never kept.
    for (unsigned int i = GetExtraDataCount(); i-- > 0;) {
        if (IsExactKindOf(NiGetRTTI(NiVertWeightsExtraData), m_kExtra[i].Get())) {
            RemoveExtraDataByIndex(i);
        }
    }
}

bool NiObjectNET::RegisterForSaving(NiStream& stream) {
    // False means that the object was registered before; stopping here keeps shared objects from
    // being walked twice and cycles from recursing without end.
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    for (const NiExtraDataPtr& extraData : m_kExtra) {
        if (extraData->IsStreamable()) {
            extraData->RegisterForSaving(stream);
        }
    }
    if (m_spControllers) {
        m_spControllers->RegisterForSaving(stream);
    }
    return true;
}

bool NiObjectNET::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && stream.WriteCString(m_kName);
    // The count must match the ids written below, so both use the same IsStreamable test; a reader
    // needs it to find where the controller link starts.
    const auto streamable = static_cast<std::uint32_t>(
        std::count_if(m_kExtra.begin(), m_kExtra.end(),
                      [](const NiExtraDataPtr& extraData) { return extraData->IsStreamable(); }));
    ok = ok && out.WriteUInt32(streamable);
    for (const NiExtraDataPtr& extraData : m_kExtra) {
        if (extraData->IsStreamable()) {
            ok = ok && stream.SaveLinkID(extraData);
        }
    }
    NiTimeController* first = m_spControllers;
    while (first && !first->IsStreamable()) {
        first = first->GetNext();
    }
    return ok && stream.SaveLinkID(first);
}

bool NiObjectNET::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* net = static_cast<const NiObjectNET*>(other);
    if (!(m_kName == net->m_kName) || m_kExtra.size() != net->m_kExtra.size()) {
        return false;
    }
    for (size_t i = 0; i < m_kExtra.size(); ++i) {
        if (!m_kExtra[i]->EqualsObject(net->m_kExtra[i])) {
            return false;
        }
    }
    if (NiTimeController::CountChain(m_spControllers) !=
        NiTimeController::CountChain(net->m_spControllers)) {
        return false;
    }
    // Equal lengths were checked above, so b cannot run out before a. The order of controllers
    // matters, whereas extra data is in name order on both sides.
    for (NiTimeController *a = m_spControllers, *b = net->m_spControllers; a;
         a = a->GetNext(), b = b->GetNext()) {
        if (!a->EqualsObject(b)) {
            return false;
        }
    }
    return true;
}

void NiObjectNET::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiObjectNET"));
    strings.push_back(NiMakeDebugString("m_pcName", GetName()));
    for (const NiExtraDataPtr& extraData : m_kExtra) {
        extraData->GetDebugStrings(strings);
    }
    for (NiTimeController* walk = m_spControllers; walk; walk = walk->GetNext()) {
        walk->GetDebugStrings(strings);
    }
}

// --- cloning --------------------------------------------------------------------------

void NiObjectNET::CopyFieldsInto(NiObjectNET* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    // A unique copy of "Door" with '_' as the append character is named "Door_". Under a copy type
    // other than these two, the name is not copied.
    switch (context.m_eCopyType) {
    case COPY_EXACT:
        clone->m_kName = m_kName;
        break;
    case COPY_UNIQUE:
        if (m_kName.IsPresent()) {
            clone->m_kName.Set(m_kName.GetString() + context.m_cAppendChar);
        }
        break;
    default:
        break;
    }
    for (const NiExtraDataPtr& extraData : m_kExtra) {
        if (!extraData->IsCloneable()) {
            continue;
        }
        const NiExtraDataPtr copy = static_cast<NiExtraData*>(extraData->MakeClone(context));
        NiObject* mapped = nullptr;
        // An extra data whose MakeClone returns itself is shared and stays alive with the source,
        // so its map entry is kept. For a separate copy the entry goes only if it names this very
        // copy; another clone recorded there must stay.
        if (!clone->InsertExtraData(copy) && copy != extraData &&
            context.m_kCloneMap.Lookup(extraData, mapped) && mapped == copy) {
            // The refused copy dies here: nothing may find it through the clone map.
            context.m_kCloneMap.RemoveAt(extraData);
        }
    }
    if (m_spControllers) {
        clone->m_spControllers = static_cast<NiTimeController*>(m_spControllers->MakeClone(context));
        g_uiControllerAttachCount.fetch_add(1, std::memory_order_relaxed);
    }
}

void NiObjectNET::FinishClone(NiCloneContext& context) {
    NiObject::FinishClone(context);
    for (const NiExtraDataPtr& extraData : m_kExtra) {
        extraData->FinishClone(context);
    }
    if (m_spControllers) {
        m_spControllers->FinishClone(context);
    }
}
