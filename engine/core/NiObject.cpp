/*
 * Supplies the base steps of cloning, streaming and comparison that subclasses extend. A clone is
 * made in two passes over one context: MakeClone builds copies and notes each pair in the clone
 * map, then FinishClone runs on the source objects. DeepCopyViaStream goes another way, through a
 * saved memory block.
 */
#include "engine/core/NiObject.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

#include <cstring>

NiImplementRootRTTI(NiObject);

NiObject* NiObject::Clone() {
    NiCloneContext context;
    return CloneInContext(context);
}

NiObject* NiObject::CloneInContext(NiCloneContext& context) {
    NiObject* clone = MakeClone(context);
    // Called on the source once MakeClone is done, so the clone map already holds the pairs
    // recorded by the first pass.
    FinishClone(context);
    return clone;
}

NiObject* NiObject::GetClone(NiCloneContext& context) {
    NiObject* clone = nullptr;
    if (context.m_kCloneMap.Lookup(this, clone)) {
        return clone;
    }
    return MakeClone(context);
}

NiObject* NiObject::MakeClone(NiCloneContext&) { return this; }

NiObjectPtr NiObject::DeepCopyViaStream() {
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    {
        NiStream saver;
        saver.InsertObject(this);
        if (!saver.SaveToMemory(block, size)) {
            return nullptr;
        }
    }
    NiStream loader;
    if (!loader.LoadFromMemory(block.get(), size) || loader.GetObjectCount() == 0) {
        return nullptr;
    }
    // The smart pointer takes its reference before the loader is destroyed on return.
    return loader.GetObjectAt(0);
}

void NiObject::CopyFieldsInto(NiObject* clone, NiCloneContext& context) const {
    context.m_kCloneMap.SetAt(this, clone);
}

void NiObject::FinishClone(NiCloneContext& context) { context.m_kProcessMap.SetAt(this, true); }

bool NiObject::LoadBinary(NiStream& stream) {
    const std::uint32_t version = stream.GetFileVersion();
    if (version >= NiStream::GetVersion(5, 0, 0, 6) && version <= NiStream::GetVersion(10, 1, 0, 113)) {
        std::uint32_t groupIndex = 0;
        if (!stream.GetInputStream()->ReadUInt32(groupIndex)) {
            return false;
        }
        SetGroup(stream.GetObjectGroup(groupIndex));
    }
    return true;
}

void NiObject::ResolveLinks(NiStream&) {}

bool NiObject::RegisterForSaving(NiStream& stream) { return stream.RegisterSaveObject(this); }

bool NiObject::SaveBinary(NiStream&) { return true; }

bool NiObject::EqualsObject(const NiObject* other) const {
    // Overrides cast the other object to their own class once this holds, so null and a different
    // class must fail here.
    return other &&
           std::strcmp(GetTypeObject()->GetName(), other->GetTypeObject()->GetName()) == 0;
}

void NiObject::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader("NiObject"));
    strings.push_back(NiMakeDebugPointer("this", this));
    strings.push_back(NiMakeDebugUInt("m_uiRefCount", GetRefCount()));
}

void NiObject::AddDebugStrings(NiDebugStringArray&) const {}

void NiObject::AfterResolveLinks(NiStream&) {}

std::uint32_t NiObject::GetGroupDataSize() const { return 0; }

NiObjectGroup* NiObject::GetGroup() const { return nullptr; }

void NiObject::SetGroup(NiObjectGroup*) {}
