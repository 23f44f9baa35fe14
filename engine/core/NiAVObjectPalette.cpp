/*
 * Finds scene objects by name, using a hash table first and a search of the scene second. Names
 * can also be set directly, and a hit in the table wins over the scene. Cloning takes two steps,
 * an empty palette first and its entries once the clone map is filled. Loading reads the scene
 * link and then pairs of name and link, and when the links are resolved, entries outside the
 * scene's subtree are dropped.
 */
#include "engine/core/NiAVObjectPalette.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <string>
#include <vector>

NiImplementRTTI(NiAVObjectPalette, NiObject);
NiImplementRTTI(NiDefaultAVObjectPalette, NiAVObjectPalette);

void NiAVObjectPalette::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAVObjectPalette"));
}

NiObject* NiDefaultAVObjectPalette::CreateObject() {
    return new NiDefaultAVObjectPalette;
}

NiAVObject* NiDefaultAVObjectPalette::GetAVObject(const char* name) {
    if (!name) {
        return nullptr;
    }
    NiAVObject* object = nullptr;
    // A remembered name is answered without looking at the scene, so the entry stays in force
    // until SetAVObject changes it.
    if (m_kHash.Lookup(name, object)) {
        return object;
    }
    // A found object is remembered (through SetAVObject, so a subclass sees it); a miss
    // is not: the next lookup searches the scene again.
    if (m_pkScene && (object = m_pkScene->GetObjectByName(name)) != nullptr) {
        SetAVObject(name, object);
    }
    return object;
}

void NiDefaultAVObjectPalette::SetAVObject(const char* name, NiAVObject* object) {
    if (!name) {
        return;
    }
    if (object) {
        m_kHash.SetAt(name, object);
    } else {
        // A null object means forget the name, so the next GetAVObject searches the scene again.
        m_kHash.RemoveAt(name);
    }
}

// Entries are left out at this point because the objects they name may not have been cloned yet;
// FinishClone adds them.
NiObject* NiDefaultAVObjectPalette::MakeClone(NiCloneContext& context) {
    auto* clone = new NiDefaultAVObjectPalette;
    NiObject::CopyFieldsInto(clone, context);
    return clone;
}

void NiDefaultAVObjectPalette::FinishClone(NiCloneContext& context) {
    NiObject::FinishClone(context);
    NiObject* found = nullptr;
    if (!context.m_kCloneMap.Lookup(this, found)) {
        return;
    }
    auto* clone = static_cast<NiDefaultAVObjectPalette*>(found);
    NiObject* sceneClone = nullptr;
    // A scene that was not part of the cloning is not carried over to the clone.
    if (m_pkScene && context.m_kCloneMap.Lookup(m_pkScene, sceneClone)) {
        clone->m_pkScene = static_cast<NiAVObject*>(sceneClone);
    }
    for (auto pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        NiObject* objectClone = nullptr;
        // Objects that were not cloned are skipped. If Arm was cloned and Leg was not, the new
        // palette has just Arm, leading to the cloned object.
        if (object && context.m_kCloneMap.Lookup(object, objectClone)) {
            clone->m_kHash.SetAt(name, static_cast<NiAVObject*>(objectClone));
        }
    }
}

bool NiDefaultAVObjectPalette::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    NiObject* scene = stream.ReadLinkAndResolve();
    m_pkScene = NiDynamicCast<NiAVObject>(scene);
    // A link to the wrong class marks the stream as damaged but reading goes on, so the fields
    // that follow are still read from their proper place.
    if (scene && !m_pkScene) {
        stream.MarkDamaged("palette scene is not a scene object");
    }
    std::uint32_t count = 0;
    if (!stream.GetInputStream()->ReadUInt32(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        NiHeapString name;
        if (!stream.ReadCString(name)) {
            return false;
        }
        NiObject* linked = stream.ReadLinkAndResolve();
        NiAVObject* object = NiDynamicCast<NiAVObject>(linked);
        if (linked && !object) {
            stream.MarkDamaged("palette entry is not a scene object");
        }
        // An entry lacking a name or an object is dropped only after both its fields have been
        // read.
        if (name.Get() && object) {
            m_kHash.SetAt(name.Get(), object);
        }
    }
    return true;
}

// Climbs from each object through its parents. With A under B under root, A stays and so does root
// itself, while an object whose climb ends at null goes. A null root removes all entries.
void NiDefaultAVObjectPalette::KeepOnlyWithin(const NiAVObject* root) {
    std::vector<std::string> outside;
    for (auto pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        const NiAVObject* walk = root ? object : nullptr;
        while (walk && walk != root) {
            walk = walk->GetParent();
        }
        if (!walk) {
            outside.emplace_back(name);
        }
    }
    // Removal waits until the walk is over, since it would disturb the position being stepped
    // through. The names were copied because the table's own strings may go with their entries.
    for (const std::string& name : outside) {
        m_kHash.RemoveAt(name.c_str());
    }
}

void NiDefaultAVObjectPalette::AfterResolveLinks(NiStream& stream) {
    NiAVObjectPalette::AfterResolveLinks(stream);
    // The climb needs parent links, which are in place only after resolving, so this cannot be
    // done in LoadBinary.
    if (m_pkScene) {
        KeepOnlyWithin(m_pkScene);
    }
}

bool NiDefaultAVObjectPalette::SaveBinary(NiStream& stream) {
    bool ok = NiObject::SaveBinary(stream) && stream.SaveLinkID(m_pkScene) &&
              stream.GetOutputStream()->WriteUInt32(m_kHash.GetCount());
    // The order must match LoadBinary: scene, count, then name and link for each entry. The first
    // failed write ends the loop.
    for (auto pos = m_kHash.GetFirstPos(); ok && pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        ok = stream.WriteCString(name) && stream.SaveLinkID(object);
    }
    return ok;
}

bool NiDefaultAVObjectPalette::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away null and other classes.
    const auto* palette = static_cast<const NiDefaultAVObjectPalette*>(other);
    if (m_kHash.GetCount() != palette->m_kHash.GetCount()) {
        return false;
    }
    for (auto pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        NiAVObject* theirs = nullptr;
        // With equal counts, finding each of our names over there proves that both sets of names
        // are the same. The objects behind the names are not compared.
        if (!palette->m_kHash.Lookup(name, theirs)) {
            return false;
        }
    }
    return true;
}

void NiDefaultAVObjectPalette::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObjectPalette::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiDefaultAVObjectPalette"));
}
