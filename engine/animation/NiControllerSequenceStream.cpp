// Loading, saving, comparing and cloning controller sequences, and the conversions from
// older files.

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiSequence.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Moves controller sequences between streams, memory and clones, and rebuilds sequences of older
// layouts as channels. Loading runs in steps: LoadBinary reads the fields and leaves some links
// for later, ResolveLinks takes those links in the order they were read, and AfterResolveLinks
// lets ConvertOldItems turn the controllers of an old layout into channels. Streams below
// kSequenceControllerRoot are read as NiSequence and converted by CreateFromLegacy instead. Saving
// first registers the linked objects and then writes the newest layout. Cloning also has two
// steps: MakeClone copies the fields, and FinishClone points the copy at cloned objects through
// the context's clone map.
constexpr std::uint32_t kSequenceFirstCurrentLayout = NiStream::GetVersion(10, 1, 0, 104);
// The three kSequenceNoIgnored values are the first versions without a field that LoadBinary reads
// and drops, so each is tested with "version <".
constexpr std::uint32_t kSequenceNoIgnoredKeyByte = NiStream::GetVersion(10, 1, 0, 107);
constexpr std::uint32_t kSequenceNoIgnoredItemLink = NiStream::GetVersion(10, 1, 0, 111);
constexpr std::uint32_t kSequencePaletteTags = NiStream::GetVersion(10, 1, 0, 113);
constexpr std::uint32_t kSequenceNoIgnoredPhase = NiStream::GetVersion(10, 3, 0, 1);
constexpr std::uint32_t kSequenceControllerRoot = NiStream::GetVersion(5, 0, 0, 0);
// Grow-by of the channels of a file before 10.1.0.104.
constexpr unsigned int kSequenceOldGrowBy = 12;
// A palette made for a file's channels starts at most this large (it grows as needed).
constexpr std::uint64_t kSequenceMaxInitialPalette = 1u << 24;

// A tag of a file before 10.1.0.113: five texts, added to the palette once it exists.
struct SequenceStreamTagTexts {
    NiHeapString m_akText[5];
};

// The product is formed in 64 bits and capped at 16777216 before the cast, so a huge item count
// from a file neither wraps nor asks for a huge first allocation.
NiStringPalettePtr SequenceStreamNewPalette(std::uint64_t items) {
    const std::uint64_t bytes =
        std::min(items * NiControllerSequence::PALETTE_BYTES_PER_ITEM, kSequenceMaxInitialPalette);
    return new NiStringPalette(static_cast<std::uint32_t>(bytes));
}

// Each text key time cut (towards zero) to four decimals.
void SequenceStreamRoundKeyTimes(NiTextKeyExtraData* keys) {
    NiTextKey* array = keys ? keys->GetKeys() : nullptr;
    // Null keys leave `array` null, which ends the loop before `keys` is used. A time of 1.23456
    // becomes 12345.6, is cut to 12345 and ends as about 1.2345.
    for (unsigned int i = 0; array && i < keys->GetNumKeys(); ++i) {
        array[i].SetTime(std::trunc(array[i].GetTime() * 10000.0f) / 10000.0f);
    }
}

// When one side is null, the pointer comparison is true only if the other is null as well.
template <class T> bool SequenceStreamSameOrBothNull(const T* a, const T* b) {
    return a && b ? a->EqualsObject(b) : a == b;
}

} // namespace

// --- files ------------------------------------------------------------------------------

NiControllerSequencePtr NiControllerSequence::LoadFromFile(const char* fileName,
                                                           unsigned int index) {
    // The stream goes away on return; the returned smart pointer keeps the sequence alive beyond
    // it.
    NiStream stream;
    if (!stream.Load(fileName)) {
        return nullptr;
    }
    return LoadFromStream(stream, index);
}

// The index counts the objects of the stream. Null comes back for an index past the end and for an
// object there that is not a sequence.
NiControllerSequencePtr NiControllerSequence::LoadFromStream(NiStream& stream, unsigned int index) {
    if (index >= stream.GetObjectCount()) {
        return nullptr;
    }
    if (stream.GetFileVersion() >= kSequenceControllerRoot) {
        return NiDynamicCast<NiControllerSequence>(stream.GetObjectAt(index));
    }
    NiSequencePtr legacy = NiSequence::LoadFromStream(stream, index, nullptr);
    return legacy ? CreateFromLegacy(legacy) : nullptr;
}

// Uses the same version test as LoadFromStream: true means that call hands out the stream's own
// object, false that it builds a new sequence from a legacy one.
bool NiControllerSequence::LoadsUnchangedFrom(const NiStream& stream) {
    return stream.GetFileVersion() >= kSequenceControllerRoot;
}

NiControllerSequencePtr NiControllerSequence::CreateFromLegacy(NiSequence* legacy) {
    if (!legacy) {
        return nullptr;
    }
    const unsigned int count = legacy->GetPairCount();
    // The palette is made even for no pairs, as every file layout makes it.
    NiControllerSequencePtr sequence = new NiControllerSequence(
        legacy->GetName(), count, count, SequenceStreamNewPalette(count));
    sequence->m_spTextKeys = legacy->GetTextKeys();
    bool first = true;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = legacy->GetNameAt(i);
        NiTransformController* controller = legacy->GetControllerAt(i);
        if (!name || !controller) {
            continue;
        }
        // The timing of the whole sequence comes from the first pair that has both a name and a
        // controller: if pair 0 lacks its controller, pair 1 decides. A cycle type other than
        // CLAMP becomes LOOP.
        if (first) {
            first = false;
            sequence->m_uiCycleType =
                controller->GetCycleType() == NiTimeController::CLAMP ? CLAMP : LOOP;
            sequence->m_fFrequency = controller->GetFrequency();
            sequence->m_fLoKeyTime = controller->GetBeginKeyTime();
            sequence->m_fHiKeyTime = controller->GetEndKeyTime();
        }
        sequence->AddController(name, controller);
    }
    return sequence;
}

// Moving the list out of the member makes the conversion happen once. Both AfterResolveLinks and
// Bind call this, and the later call finds null and leaves the channels alone.
void NiControllerSequence::ConvertOldItems() {
    std::unique_ptr<std::vector<NiTimeControllerPtr>> controllers = std::move(m_pkOldControllers);
    if (!controllers) {
        return;
    }
    // The range starts inverted so that the first controller replaces both ends. Controllers
    // spanning 0.5 to 2 and 0 to 1.5 give 0 to 2; with no controller at all both ends keep their
    // start values and the range becomes 0 to 0.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    std::vector<NiHeapString> nameTexts;
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const NiTimeController* controller =
            i < controllers->size() ? (*controllers)[i].Get() : nullptr;
        if (controller) {
            low = std::min(low, controller->GetBeginKeyTime());
            high = std::max(high, controller->GetEndKeyTime());
        }
        // The name is copied before the tag is reset, because the second loop needs it when the
        // old tags are already cleared.
        nameTexts.emplace_back(m_pkIDTagArray[i].GetAVObjectName());
        m_pkIDTagArray[i].Reset();
        m_pkInterpArray[i] = InterpItem();
    }
    const bool any = low != FLT_MAX || high != -FLT_MAX;
    m_fLoKeyTime = any ? low : 0.0f;
    m_fHiKeyTime = any ? high : 0.0f;
    // Unlike CreateFromLegacy, this looks at entry 0 alone. If that entry is null, the sequence
    // keeps the cycle type and frequency it has.
    const NiTimeController* first = !controllers->empty() ? (*controllers)[0].Get() : nullptr;
    if (first) {
        m_uiCycleType = first->GetCycleType() == NiTimeController::CLAMP ? CLAMP : LOOP;
        m_fFrequency = first->GetFrequency();
    }
    // The loop walks the copied names rather than the channel arrays, since AddControllerInterps
    // works on those arrays meanwhile. A controller that is not an interpolator controller has
    // counted towards the key range above but gives no channel.
    for (unsigned int i = 0; i < nameTexts.size() && i < controllers->size(); ++i) {
        auto* controller = NiDynamicCast<NiInterpController>((*controllers)[i].Get());
        const char* name = nameTexts[i].Get();
        if (!controller || !name) {
            continue;
        }
        // The mask keeps the value within 0 to 3 before the cast, so 5 would become 1. The
        // controller takes over the sequence's timing, whatever its own was.
        controller->SetCycleType(static_cast<NiTimeController::CycleType>(m_uiCycleType & 3u));
        controller->SetFrequency(m_fFrequency);
        controller->SetPlayBackwards(false);
        AddControllerInterps(name, controller);
    }
}

// --- stream -----------------------------------------------------------------------------

bool NiControllerSequence::LoadOldLayout(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    // ReadLinkId leaves the link for ResolveLinks. The first one is the text keys, followed by one
    // controller link for each name in the loop below, and ResolveLinks has to take them in that
    // order.
    if (!stream.ReadCString(m_kName) || !stream.ReadCString(m_kAccumRootName) ||
        !stream.ReadLinkId() || !in.ReadUInt32(count)) {
        return false;
    }
    // The names are gathered before any array is sized: with a count larger than the data, a read
    // fails here and ResizeArrays is not reached.
    std::vector<NiHeapString> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        NiHeapString name;
        if (!stream.ReadCString(name) || !stream.ReadLinkId()) {
            return false;
        }
        names.push_back(name);
    }
    m_uiArrayGrowBy = kSequenceOldGrowBy;
    m_spStringPalette = SequenceStreamNewPalette(count);
    ResizeArrays(count);
    // Only the object name is known at this point. ConvertOldItems later copies it out and builds
    // the real channels from the controllers.
    for (std::uint32_t i = 0; i < count; ++i) {
        m_pkIDTagArray[i].m_uiObjectName = m_spStringPalette->AddString(names[i].Get());
    }
    return true;
}

// Two kinds of link are read here. ReadLinkAndResolve gives the object at once, so its class can
// be checked on the spot; ReadLinkId leaves the link for ResolveLinks. Changing one kind into the
// other means changing ResolveLinks as well.
bool NiControllerSequence::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    const std::uint32_t version = stream.GetFileVersion();
    if (version < kSequenceFirstCurrentLayout) {
        return LoadOldLayout(stream);
    }
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t size = 0;
    std::uint32_t growBy = 0;
    if (!stream.ReadCString(m_kName) || !in.ReadUInt32(size) || !in.ReadUInt32(growBy)) {
        return false;
    }
    // The channels are read before the arrays are made, so a count the data cannot back
    // allocates nothing.
    std::vector<InterpItem> items;
    std::vector<IDTag> tags;
    std::vector<SequenceStreamTagTexts> texts;
    for (std::uint32_t i = 0; i < size; ++i) {
        InterpItem item;
        NiObject* interp = stream.ReadLinkAndResolve();
        // A null link is accepted and leaves the channel without an interpolator. If the link
        // names an object of another class the cast gives null while `interp` is set, and that
        // difference is what marks the stream as damaged.
        item.m_spInterpolator = NiDynamicCast<NiInterpolator>(interp);
        // A blend as a channel could be asked to blend itself.
        if ((interp && !item.m_spInterpolator) || NiDynamicCast<NiBlendInterpolator>(interp)) {
            stream.MarkDamaged("sequence channel is not an interpolator a blend can hold");
        }
        NiObject* controller = stream.ReadLinkAndResolve();
        item.m_spController = NiDynamicCast<NiInterpController>(controller);
        if (controller && !item.m_spController) {
            stream.MarkDamaged("sequence channel's controller is not an interpolator controller");
        }
        // These six bytes have to be consumed so that the tag after them is read from the right
        // place. The link is read as a plain number, because ReadLinkId would add an entry that
        // ResolveLinks does not take.
        if (version < kSequenceNoIgnoredItemLink) {
            std::uint32_t ignoredLink = 0;
            std::uint16_t ignoredValue = 0;
            if (!in.ReadUInt32(ignoredLink) || !in.ReadUInt16(ignoredValue)) {
                return false;
            }
        }
        IDTag tag;
        // Newer tags hold a palette link and five offsets into that palette, older ones the five
        // texts themselves. Both give object name, property type, controller type, controller ID
        // and interpolator ID in this order.
        if (version >= kSequencePaletteTags) {
            NiObject* palette = stream.ReadLinkAndResolve();
            tag.m_spPalette = NiDynamicCast<NiStringPalette>(palette);
            if (palette && !tag.m_spPalette) {
                stream.MarkDamaged("sequence tag's palette link names another kind of object");
            }
            if (!in.ReadUInt32(tag.m_uiObjectName) || !in.ReadUInt32(tag.m_uiPropertyType) ||
                !in.ReadUInt32(tag.m_uiCtlrType) || !in.ReadUInt32(tag.m_uiCtlrID) ||
                !in.ReadUInt32(tag.m_uiInterpolatorID)) {
                return false;
            }
        } else {
            SequenceStreamTagTexts entry;
            for (NiHeapString& text : entry.m_akText) {
                if (!stream.ReadCString(text)) {
                    return false;
                }
            }
            texts.push_back(std::move(entry));
        }
        // Marking damage does not stop the reading by itself; this test ends the load before the
        // faulty channel is stored.
        if (stream.IsDamaged()) {
            return false;
        }
        items.push_back(std::move(item));
        tags.push_back(std::move(tag));
    }
    m_uiArrayGrowBy = growBy;
    // Older texts need a palette to go into before SetNames runs. Newer files bring their own,
    // which is read at the very end.
    if (version < kSequencePaletteTags) {
        m_spStringPalette = SequenceStreamNewPalette(size);
    }
    ResizeArrays(size);
    for (std::uint32_t i = 0; i < size; ++i) {
        m_pkInterpArray[i] = std::move(items[i]);
        if (version >= kSequencePaletteTags) {
            m_pkIDTagArray[i] = std::move(tags[i]);
            continue;
        }
        // `texts` has entries only for versions before the palette tags, so it may be indexed in
        // this branch alone.
        const NiHeapString* t = texts[i].m_akText;
        m_pkIDTagArray[i].SetNames(t[0].Get(), t[1].Get(), t[2].Get(), t[3].Get(), t[4].Get());
    }

    std::uint32_t ignored32 = 0;
    std::uint8_t ignored8 = 0;
    // The operands stand in file order and the chain stops at the first failed read, so they must
    // not be rearranged. The version tests read an old field only where it exists. The two
    // ReadLinkId calls are the text keys and then the manager, as ResolveLinks expects.
    if (!in.ReadFloat(m_fWeight) || !stream.ReadLinkId() || !in.ReadUInt32(m_uiCycleType) ||
        !in.ReadFloat(m_fFrequency) ||
        (version < kSequenceNoIgnoredPhase && !in.ReadUInt32(ignored32)) ||
        !in.ReadFloat(m_fLoKeyTime) || !in.ReadFloat(m_fHiKeyTime) ||
        (version < kSequenceNoIgnoredKeyByte && !in.ReadUInt8(ignored8)) || !stream.ReadLinkId() ||
        !stream.ReadCString(m_kAccumRootName)) {
        return false;
    }
    // For older versions the palette built above stays in place. A null link here is no damage and
    // leaves the sequence without a palette of its own.
    if (version >= kSequencePaletteTags) {
        NiObject* palette = stream.ReadLinkAndResolve();
        m_spStringPalette = NiDynamicCast<NiStringPalette>(palette);
        if (palette && !m_spStringPalette) {
            stream.MarkDamaged("sequence's palette link names another kind of object");
            return false;
        }
    }
    return true;
}

// Each ReadLinkId made while loading needs one TakeNextLinkedObject here, in the same order: the
// text keys first, then either the old controllers or the manager link. A missed or extra call
// would hand objects to the wrong fields.
void NiControllerSequence::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* keys = stream.TakeNextLinkedObject();
    m_spTextKeys = NiDynamicCast<NiTextKeyExtraData>(keys);
    if (keys && !m_spTextKeys) {
        stream.MarkDamaged("sequence's text keys link names another kind of object");
    }
    if (stream.GetFileVersion() < kSequenceFirstCurrentLayout) {
        m_pkOldControllers = std::make_unique<std::vector<NiTimeControllerPtr>>();
        // Null entries are stored too, so that entry i still belongs to tag i when ConvertOldItems
        // pairs them. A link to something that is not a controller becomes null here and is not
        // treated as damage.
        for (unsigned int i = 0; i < m_uiArraySize; ++i) {
            m_pkOldControllers->push_back(
                NiDynamicCast<NiTimeController>(stream.TakeNextLinkedObject()));
        }
        return;
    }
    // The owner is the manager that holds the sequence (it says so while it links); the
    // file's own manager link is not trusted to name one.
    stream.TakeNextLinkedObject();
    // Sequences of the old layout have returned above, so their text key times stay as read.
    SequenceStreamRoundKeyTimes(m_spTextKeys);
}

// For a sequence of the current layout the conversion does nothing, since ResolveLinks fills
// m_pkOldControllers just for the old one.
void NiControllerSequence::AfterResolveLinks(NiStream& stream) {
    NiObject::AfterResolveLinks(stream);
    ConvertOldItems();
}

// Covers the objects that SaveBinary links to, apart from the owning manager. A new link written
// there needs its object registered here as well.
bool NiControllerSequence::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        if (NiInterpolator* interp = m_pkInterpArray[i].m_spInterpolator) {
            interp->RegisterForSaving(stream);
        }
        if (NiInterpController* controller = m_pkInterpArray[i].m_spController) {
            controller->RegisterForSaving(stream);
        }
        if (NiStringPalette* palette = m_pkIDTagArray[i].m_spPalette) {
            palette->RegisterForSaving(stream);
        }
    }
    if (m_spTextKeys) {
        m_spTextKeys->RegisterForSaving(stream);
    }
    if (m_spStringPalette) {
        m_spStringPalette->RegisterForSaving(stream);
    }
    return true;
}

// Writes the newest layout whatever version the sequence was loaded from, without the ignored
// fields. The order has to match what LoadBinary reads. The manager link is dropped on loading but
// still has to be written, because the loader takes it from its place between the key times and
// the accumulation root name.
bool NiControllerSequence::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiObject::SaveBinary(stream) || !stream.WriteCString(m_kName) ||
        !out.WriteUInt32(m_uiArraySize) || !out.WriteUInt32(m_uiArrayGrowBy)) {
        return false;
    }
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const InterpItem& item = m_pkInterpArray[i];
        const IDTag& tag = m_pkIDTagArray[i];
        if (!stream.SaveLinkID(item.m_spInterpolator) || !stream.SaveLinkID(item.m_spController) ||
            !stream.SaveLinkID(tag.m_spPalette) || !out.WriteUInt32(tag.m_uiObjectName) ||
            !out.WriteUInt32(tag.m_uiPropertyType) || !out.WriteUInt32(tag.m_uiCtlrType) ||
            !out.WriteUInt32(tag.m_uiCtlrID) || !out.WriteUInt32(tag.m_uiInterpolatorID)) {
            return false;
        }
    }
    return out.WriteFloat(m_fWeight) && stream.SaveLinkID(m_spTextKeys) &&
           out.WriteUInt32(m_uiCycleType) && out.WriteFloat(m_fFrequency) &&
           out.WriteFloat(m_fLoKeyTime) && out.WriteFloat(m_fHiKeyTime) &&
           stream.SaveLinkID(m_pkOwner) && stream.WriteCString(m_kAccumRootName) &&
           stream.SaveLinkID(m_spStringPalette);
}

// The cast below needs the base comparison to have turned down objects of other classes. Channels
// are compared index by index, so equal channels in another order, as SortItems may leave them,
// make the sequences differ. Blends are not compared, and numbers must match exactly.
bool NiControllerSequence::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* sequence = static_cast<const NiControllerSequence*>(other);
    if (!(m_kName == sequence->m_kName) || m_uiArraySize != sequence->m_uiArraySize ||
        m_uiArrayGrowBy != sequence->m_uiArrayGrowBy) {
        return false;
    }
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const InterpItem& mine = m_pkInterpArray[i];
        const InterpItem& theirs = sequence->m_pkInterpArray[i];
        if (!SequenceStreamSameOrBothNull<NiInterpolator>(mine.m_spInterpolator,
                                                          theirs.m_spInterpolator) ||
            !SequenceStreamSameOrBothNull<NiInterpController>(mine.m_spController,
                                                              theirs.m_spController) ||
            !(m_pkIDTagArray[i] == sequence->m_pkIDTagArray[i])) {
            return false;
        }
    }
    // Owners are compared by presence: a manager compares its sequences, so comparing
    // it here would never end.
    return m_fWeight == sequence->m_fWeight &&
           SequenceStreamSameOrBothNull<NiTextKeyExtraData>(m_spTextKeys, sequence->m_spTextKeys) &&
           m_uiCycleType == sequence->m_uiCycleType && m_fFrequency == sequence->m_fFrequency &&
           m_fLoKeyTime == sequence->m_fLoKeyTime && m_fHiKeyTime == sequence->m_fHiKeyTime &&
           (m_pkOwner == nullptr) == (sequence->m_pkOwner == nullptr) &&
           m_kAccumRootName == sequence->m_kAccumRootName &&
           SequenceStreamSameOrBothNull<NiStringPalette>(m_spStringPalette,
                                                         sequence->m_spStringPalette);
}

// --- cloning ------------------------------------------------------------------------------

NiObject* NiControllerSequence::MakeClone(NiCloneContext& context) {
    // First step of cloning. The string palette and the text keys are shared with the source, not
    // copied, so a change made through the clone shows in both. The owner, the sync sequence and
    // the accumulation root are left to FinishClone.
    auto* clone = new NiControllerSequence;
    NiObject::CopyFieldsInto(clone, context);
    clone->m_kName = m_kName;
    clone->m_uiArrayGrowBy = m_uiArrayGrowBy;
    clone->m_spStringPalette = m_spStringPalette;
    clone->ResizeArrays(m_uiArraySize);
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const InterpItem& item = m_pkInterpArray[i];
        InterpItem& copy = clone->m_pkInterpArray[i];
        if (item.m_spInterpolator) {
            copy.m_spInterpolator =
                static_cast<NiInterpolator*>(item.m_spInterpolator->GetClone(context));
            // A sequence with an owner leaves its controllers to the cloning of the scene; one
            // without an owner has to clone them itself. A channel without an interpolator gets
            // just its tag here.
            if (m_pkOwner) {
                // Controller and blend follow in FinishClone, from the clone's scene.
                copy.m_ucBlendIdx = item.m_ucBlendIdx;
            } else if (item.m_spController) {
                copy.m_spController =
                    static_cast<NiInterpController*>(item.m_spController->GetClone(context));
            }
        }
        clone->m_pkIDTagArray[i] = m_pkIDTagArray[i];
    }
    clone->m_fWeight = m_fWeight;
    clone->m_spTextKeys = m_spTextKeys;
    clone->m_uiCycleType = m_uiCycleType;
    clone->m_fFrequency = m_fFrequency;
    clone->m_fLoKeyTime = m_fLoKeyTime;
    clone->m_fHiKeyTime = m_fHiKeyTime;
    clone->m_kAccumRootName = m_kAccumRootName;
    return clone;
}

// Second step of cloning, called on the source: the clone is found through the map. If the
// sequence was not cloned, the base class still does its part and nothing else happens.
void NiControllerSequence::FinishClone(NiCloneContext& context) {
    NiObject* found = nullptr;
    const bool cloned = context.m_kCloneMap.Lookup(this, found);
    NiObject::FinishClone(context);
    if (!cloned) {
        return;
    }
    auto* clone = static_cast<NiControllerSequence*>(found);
    // An object without an entry in the clone map is returned unchanged, so references to things
    // outside the cloned group stay shared with the source.
    const auto mapped = [&context](NiObject* source) {
        NiObject* target = nullptr;
        return source && context.m_kCloneMap.Lookup(source, target) ? target : source;
    };
    // Presence in m_kProcessMap is what counts, not the value stored there: an object that is
    // already listed is not finished again.
    const auto finish = [&context](NiObject* object) {
        bool processed = false;
        if (object && !context.m_kProcessMap.Lookup(object, processed)) {
            object->FinishClone(context);
        }
    };
    for (unsigned int i = 0; i < m_uiArraySize && i < clone->m_uiArraySize; ++i) {
        const InterpItem& item = m_pkInterpArray[i];
        InterpItem& copy = clone->m_pkInterpArray[i];
        finish(item.m_spInterpolator);
        // Mirrors the choice in MakeClone: an owned sequence looks up the clones of its controller
        // and blend, while one without an owner finishes the controller it cloned itself.
        if (m_pkOwner) {
            copy.m_spInterpolator = static_cast<NiInterpolator*>(mapped(item.m_spInterpolator));
            copy.m_spController = static_cast<NiInterpController*>(mapped(item.m_spController));
            copy.m_pkBlendInterp = static_cast<NiBlendInterpolator*>(mapped(item.m_pkBlendInterp));
        } else {
            finish(item.m_spController);
        }
    }
    // The owner of the clone is the clone of the owner: the source's manager does not
    // hold the clone, so it cannot be the clone's owner.
    NiObject* owner = nullptr;
    clone->m_pkOwner = m_pkOwner && context.m_kCloneMap.Lookup(m_pkOwner, owner)
                           ? static_cast<NiControllerManager*>(owner)
                           : nullptr;
    // These two fall back to the source's own objects when they were not cloned, whereas the owner
    // above becomes null in that case.
    clone->m_pkSyncSequence = static_cast<NiControllerSequence*>(mapped(m_pkSyncSequence));
    clone->m_pkAccumRoot = static_cast<NiAVObject*>(mapped(m_pkAccumRoot));
}
