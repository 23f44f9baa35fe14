/*
 * Applies prepared levels of detail to a skinned character by setting flags on its bones and
 * shapes. SetLevels, loading or cloning fills three lists (bone sets, skin records per level, the
 * group of switched shapes), and SetBoneLOD turns a level number into changes on the objects in
 * them. Loading takes two passes: LoadBinary reads counts and makes empty sets, ResolveLinks puts
 * the objects in, and only then does AfterResolveLinks apply the stored level. Cloning is split
 * likewise: MakeClone copies the numbers, FinishClone the lists. SaveBinary has to write its
 * fields in the order LoadBinary reads them.
 */
#include "engine/animation/NiBoneLODController.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <algorithm>

NiImplementRTTI(NiBoneLODController, NiTimeController);

namespace {

// The other flag bits are kept. The bit operations promote to int, hence the cast back to 16 bits.
void BoneLODSetSelectiveUpdate(NiAVObject* object, bool on) {
    const std::uint16_t flags = object->GetFlags();
    object->SetFlags(static_cast<std::uint16_t>(on ? (flags | NiAVObject::SELECTIVE_UPDATE_MASK)
                                                   : (flags & ~NiAVObject::SELECTIVE_UPDATE_MASK)));
}

// The clone of an object made in the same operation, else the object itself.
template <class T> T* BoneLODMapped(NiCloneContext& context, T* object) {
    NiObject* clone = nullptr;
    // An object without an entry in the map, such as a bone outside the cloned tree, is returned
    // itself, and null stays null. The cast relies on a clone having the type of its source.
    if (object && context.m_kCloneMap.Lookup(object, clone) && clone) {
        return static_cast<T*>(clone);
    }
    return object;
}

// Two nulls match, a null and an object do not, and two objects are compared by content through
// EqualsObject, so different addresses do not make them unequal.
bool BoneLODSame(const NiObject* a, const NiObject* b) {
    return (!a && !b) || (a && b && a->EqualsObject(b));
}

} // namespace

// Releases the skin instances the records hold. The bones and shapes are plain pointers and keep
// the flags they have.
NiBoneLODController::~NiBoneLODController() = default;

void NiBoneLODController::SetLevels(std::vector<std::vector<NiNode*>> bones,
                                    std::vector<std::vector<SkinInfo>> skins,
                                    std::vector<NiGeometry*> shapes) {
    // Counted before the move below takes the sets out of `bones`.
    m_uiNumLODs = static_cast<unsigned int>(bones.size());
    m_kBoneSets = std::move(bones);
    m_kSkinSets = std::move(skins);
    m_kShapeGroup = std::move(shapes);
    // No flag is touched here. With the level at -1 a following SetBoneLOD(0) counts as a change,
    // so the new sets are applied.
    m_iLOD = -1;
}

bool NiBoneLODController::SetBoneLOD(int level) {
    // -1 is let through apart from the range test because it stands for no level. With 3 levels,
    // -1 to 2 are accepted while 3 and -2 are refused.
    if (m_uiNumLODs == 0 || level == m_iLOD ||
        (level != -1 && (level < 0 || static_cast<unsigned int>(level) >= m_uiNumLODs))) {
        return false;
    }
    bool updating = false;
    for (std::size_t i = 0; i < m_kBoneSets.size(); ++i) {
        // Once the index reaches the level, that set and the later ones update. With three sets,
        // level 0 updates all of them, level 2 just the last, and -1 none because no index equals
        // it. A bone listed in two sets ends with the state of the later one.
        updating = updating || static_cast<int>(i) == level;
        for (NiNode* bone : m_kBoneSets[i]) {
            if (bone) {
                BoneLODSetSelectiveUpdate(bone, updating);
            }
        }
    }
    // The whole group is hidden before the shapes of the level are shown. A shape of the level is
    // normally in the group as well, so the other order would hide it again.
    for (NiGeometry* shape : m_kShapeGroup) {
        if (shape) {
            BoneLODSetSelectiveUpdate(shape, false);
            shape->SetAppCulled(true);
        }
    }
    // The number of skin sets is stored apart from the number of levels, so it is checked before
    // indexing. A level without a skin set leaves the group hidden.
    if (level != -1 && static_cast<std::size_t>(level) < m_kSkinSets.size()) {
        for (const SkinInfo& info : m_kSkinSets[static_cast<std::size_t>(level)]) {
            if (info.m_pkShape) {
                info.m_pkShape->SetAppCulled(false);
                BoneLODSetSelectiveUpdate(info.m_pkShape, true);
                info.m_pkShape->SetSkinInstance(info.m_spSkinInstance);
            }
        }
    }
    m_iLOD = level;
    return true;
}

bool NiBoneLODController::ReplaceShape(NiGeometry* previous, NiGeometry* shape) {
    const auto in = [](const std::vector<NiGeometry*>& shapes, NiGeometry* wanted) {
        return std::find(shapes.begin(), shapes.end(), wanted) != shapes.end();
    };
    if (!previous || !shape || !in(m_kShapeGroup, previous)) {
        return false;
    }
    // This has to return before the sets are touched: with both pointers equal, the code below
    // would erase the shape's records and then hide it.
    if (previous == shape) {
        return true;
    }
    // A level that already shows `shape` keeps that record; one record a shape a level.
    for (std::vector<SkinInfo>& set : m_kSkinSets) {
        // Looked up before the loop changes the set. A level holding previous and shape ends with
        // shape alone and its old record; a level holding just previous ends with shape and the
        // skin instance it has now.
        const bool shown = std::any_of(set.begin(), set.end(),
                                       [shape](const SkinInfo& info) { return info.m_pkShape == shape; });
        for (auto info = set.begin(); info != set.end();) {
            if (info->m_pkShape != previous) {
                ++info;
            } else if (shown) {
                // erase returns the iterator after the removed record, so this branch must not
                // advance it again.
                info = set.erase(info);
            } else {
                info->m_pkShape = shape;
                info->m_spSkinInstance = shape->GetSkinInstance();
                ++info;
            }
        }
    }
    std::erase(m_kShapeGroup, previous);
    // The group may have held the shape already; it is not added a second time.
    if (!in(m_kShapeGroup, shape)) {
        m_kShapeGroup.push_back(shape);
    }
    // The previous shape has left the group, so no later switch would hide it; it has to be hidden
    // here.
    BoneLODSetSelectiveUpdate(previous, false);
    previous->SetAppCulled(true);
    // Brings the new shape in line with the current level directly, since SetBoneLOD would refuse
    // the level that is already set. At level -1 no set is read and the shape is hidden.
    const bool shownNow =
        m_iLOD >= 0 && static_cast<std::size_t>(m_iLOD) < m_kSkinSets.size() &&
        std::any_of(m_kSkinSets[static_cast<std::size_t>(m_iLOD)].begin(),
                    m_kSkinSets[static_cast<std::size_t>(m_iLOD)].end(),
                    [shape](const SkinInfo& info) { return info.m_pkShape == shape; });
    BoneLODSetSelectiveUpdate(shape, shownNow);
    shape->SetAppCulled(!shownNow);
    return true;
}

void NiBoneLODController::ReapplyLevel() {
    const int stored = m_iLOD;
    // SetBoneLOD does nothing for the current level, so the level is cleared first. If the stored
    // level is -1 or out of range the call is refused, the level stays -1 and no flag changes.
    m_iLOD = -1;
    SetBoneLOD(stored);
}

bool NiBoneLODController::TargetIsRequiredType() const {
    return NiDynamicCast<NiNode>(GetTarget()) != nullptr;
}

NiObject* NiBoneLODController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBoneLODController;
    CopyFieldsInto(clone, context);
    // The level is copied as a bare number. It takes effect in FinishClone, once the clone has
    // sets to apply it to.
    clone->m_iLOD = m_iLOD;
    clone->m_uiNumLODs = m_uiNumLODs;
    return clone;
}

void NiBoneLODController::FinishClone(NiCloneContext& context) {
    NiTimeController::FinishClone(context);
    NiObject* found = nullptr;
    if (!context.m_kCloneMap.Lookup(this, found) || !found) {
        return;
    }
    auto* clone = static_cast<NiBoneLODController*>(found);
    clone->m_kBoneSets.clear();
    for (const std::vector<NiNode*>& set : m_kBoneSets) {
        std::vector<NiNode*>& bones = clone->m_kBoneSets.emplace_back();
        for (NiNode* bone : set) {
            bones.push_back(BoneLODMapped(context, bone));
        }
    }
    clone->m_kSkinSets.clear();
    for (const std::vector<SkinInfo>& set : m_kSkinSets) {
        std::vector<SkinInfo>& skins = clone->m_kSkinSets.emplace_back();
        for (const SkinInfo& info : set) {
            SkinInfo& copy = skins.emplace_back();
            copy.m_pkShape = BoneLODMapped(context, info.m_pkShape);
            // Each record gets a skin instance of its own instead of sharing the source's. Both
            // clone steps are run by hand, and FinishClone is called on the source instance, just
            // as this method runs on the source controller.
            if (info.m_spSkinInstance) {
                copy.m_spSkinInstance =
                    static_cast<NiSkinBinding*>(info.m_spSkinInstance->MakeClone(context));
                info.m_spSkinInstance->FinishClone(context);
            }
        }
    }
    clone->m_kShapeGroup.clear();
    for (NiGeometry* shape : m_kShapeGroup) {
        clone->m_kShapeGroup.push_back(BoneLODMapped(context, shape));
    }
    // Must come last, because it walks the sets filled above.
    clone->ReapplyLevel();
}

bool NiBoneLODController::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t level = 0;
    std::uint32_t sets = 0;
    // A saved level of -1 is read as 4294967295 and becomes -1 again in the cast below. The range
    // is not tested here; SetBoneLOD does that when the level is applied.
    if (!NiTimeController::LoadBinary(stream) || !in.ReadUInt32(level) ||
        !in.ReadUInt32(m_uiNumLODs) || !in.ReadUInt32(sets)) {
        return false;
    }
    m_iLOD = static_cast<int>(level);
    // Every set holds at least its count in the file, so the arrays grow with the file.
    m_kBoneSets.clear();
    // Only link ids are read at this stage. One empty set is added for each list, which tells
    // ResolveLinks how many lists to take.
    for (std::uint32_t i = 0; i < sets; ++i) {
        if (!stream.ReadLinkIdList()) {
            return false;
        }
        m_kBoneSets.emplace_back();
    }
    if (!in.ReadUInt32(sets)) {
        return false;
    }
    m_kSkinSets.clear();
    for (std::uint32_t i = 0; i < sets; ++i) {
        std::uint32_t count = 0;
        if (!in.ReadUInt32(count)) {
            return false;
        }
        // The count is in records, and each record has two links, the shape and then the skin: a
        // count of 3 is followed by 6 ids.
        stream.PushLinkCount(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            if (!stream.ReadLinkId() || !stream.ReadLinkId()) {
                return false;
            }
        }
        m_kSkinSets.emplace_back();
    }
    m_kShapeGroup.clear();
    return stream.ReadLinkIdList();
}

void NiBoneLODController::ResolveLinks(NiStream& stream) {
    NiTimeController::ResolveLinks(stream);
    // `typed` is a null pointer that only carries the wanted type. A link to an object of another
    // type marks the stream damaged and gives null, but it is still consumed, so the links after
    // it stay in step.
    const auto take = [&stream](auto* typed, const char* what) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* object = NiDynamicCast<std::remove_pointer_t<decltype(typed)>>(linked);
        if (linked && !object) {
            stream.MarkDamaged(what);
        }
        return object;
    };
    // Counts and links have to be taken in the order LoadBinary read them: bone sets, skin
    // records, shape group. A null result keeps its place in the set, and SetBoneLOD skips it.
    for (std::vector<NiNode*>& set : m_kBoneSets) {
        const std::uint32_t count = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            set.push_back(take(static_cast<NiNode*>(nullptr), "bone level link names no node"));
        }
    }
    for (std::vector<SkinInfo>& set : m_kSkinSets) {
        const std::uint32_t count = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            SkinInfo& info = set.emplace_back();
            info.m_pkShape = take(static_cast<NiGeometry*>(nullptr), "bone level link names no shape");
            info.m_spSkinInstance =
                take(static_cast<NiSkinBinding*>(nullptr), "bone level link names no skin");
        }
    }
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        m_kShapeGroup.push_back(take(static_cast<NiGeometry*>(nullptr), "bone level link names no shape"));
    }
}

void NiBoneLODController::AfterResolveLinks(NiStream& stream) {
    NiTimeController::AfterResolveLinks(stream);
    ReapplyLevel();
}

bool NiBoneLODController::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    // A shape is given one skin instance at a time, so the instances for other levels may be
    // reachable only through these records. They are registered here because SaveBinary writes
    // links to them.
    for (const std::vector<SkinInfo>& set : m_kSkinSets) {
        for (const SkinInfo& info : set) {
            if (info.m_spSkinInstance) {
                info.m_spSkinInstance->RegisterForSaving(stream);
            }
        }
    }
    return true;
}

bool NiBoneLODController::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiTimeController::SaveBinary(stream) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(m_iLOD)) || !out.WriteUInt32(m_uiNumLODs) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(m_kBoneSets.size()))) {
        return false;
    }
    for (const std::vector<NiNode*>& set : m_kBoneSets) {
        if (!out.WriteUInt32(static_cast<std::uint32_t>(set.size()))) {
            return false;
        }
        for (const NiNode* bone : set) {
            if (!stream.SaveLinkID(bone)) {
                return false;
            }
        }
    }
    if (!out.WriteUInt32(static_cast<std::uint32_t>(m_kSkinSets.size()))) {
        return false;
    }
    // Writes the number of records, not of links, to match the two ids LoadBinary reads for each
    // record.
    for (const std::vector<SkinInfo>& set : m_kSkinSets) {
        if (!out.WriteUInt32(static_cast<std::uint32_t>(set.size()))) {
            return false;
        }
        for (const SkinInfo& info : set) {
            if (!stream.SaveLinkID(info.m_pkShape) || !stream.SaveLinkID(info.m_spSkinInstance)) {
                return false;
            }
        }
    }
    if (!out.WriteUInt32(static_cast<std::uint32_t>(m_kShapeGroup.size()))) {
        return false;
    }
    for (const NiGeometry* shape : m_kShapeGroup) {
        if (!stream.SaveLinkID(shape)) {
            return false;
        }
    }
    return true;
}

// Entries are compared by position, so the same bones in another order make two controllers
// unequal. The sizes are compared first so that the loops can index both sides with one counter.
bool NiBoneLODController::EqualsObject(const NiObject* other) const {
    if (!NiTimeController::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiBoneLODController*>(other);
    if (m_iLOD != theirs->m_iLOD || m_uiNumLODs != theirs->m_uiNumLODs ||
        m_kBoneSets.size() != theirs->m_kBoneSets.size() ||
        m_kSkinSets.size() != theirs->m_kSkinSets.size() ||
        m_kShapeGroup.size() != theirs->m_kShapeGroup.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kBoneSets.size(); ++i) {
        if (m_kBoneSets[i].size() != theirs->m_kBoneSets[i].size()) {
            return false;
        }
        for (std::size_t k = 0; k < m_kBoneSets[i].size(); ++k) {
            if (!BoneLODSame(m_kBoneSets[i][k], theirs->m_kBoneSets[i][k])) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < m_kSkinSets.size(); ++i) {
        if (m_kSkinSets[i].size() != theirs->m_kSkinSets[i].size()) {
            return false;
        }
        for (std::size_t k = 0; k < m_kSkinSets[i].size(); ++k) {
            const SkinInfo& a = m_kSkinSets[i][k];
            const SkinInfo& b = theirs->m_kSkinSets[i][k];
            if (!BoneLODSame(a.m_pkShape, b.m_pkShape) ||
                !BoneLODSame(a.m_spSkinInstance, b.m_spSkinInstance)) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < m_kShapeGroup.size(); ++i) {
        if (!BoneLODSame(m_kShapeGroup[i], theirs->m_kShapeGroup[i])) {
            return false;
        }
    }
    return true;
}

// Only the two numbers are listed; the contents of the sets are left out.
void NiBoneLODController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBoneLODController"));
    strings.push_back(NiMakeDebugInt("m_iLOD", m_iLOD));
    strings.push_back(NiMakeDebugUInt("m_uiNumLODs", m_uiNumLODs));
}
