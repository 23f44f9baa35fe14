#pragma once
// Base of every streamable engine object: its run-time type, cloning, loading from
// and saving to a NIF stream, structural equality and debug strings. Each step of a
// subclass first runs its base class's step.

#include "engine/core/NiDebugString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>

class NiCloneContext;
class NiObjectGroup;
class NiStream;

NiSmartPointer(NiObject);

class NiObject : public NiRefObject {
    NiDeclareRootRTTI;

public:
    NiObject() = default;
    ~NiObject() override = default;

    // Clones the graph below this object in a fresh context. The clone comes back with
    // no reference added: take it into a NiPointer.
    NiObject* Clone();
    // Clones in a context the caller made and may have adjusted.
    NiObject* CloneInContext(NiCloneContext& context);
    // The clone already made for this object in the context, else a new one; for
    // references shared within the graph, so each shared object is cloned once.
    NiObject* GetClone(NiCloneContext& context);

    // A copy made by saving this object into memory and loading it back; null when the
    // round trip fails (a class not registered for loading, say).
    NiPointer<NiObject> DeepCopyViaStream();

    // Allocates the clone; the base has no copy and shares itself.
    virtual NiObject* MakeClone(NiCloneContext& context);
    virtual bool LoadBinary(NiStream& stream);
    virtual void ResolveLinks(NiStream& stream);
    // Registers this object for saving; false when it was registered already.
    virtual bool RegisterForSaving(NiStream& stream);
    virtual bool SaveBinary(NiStream& stream);
    // The same class (by name); subclasses compare their fields.
    virtual bool EqualsObject(const NiObject* other) const;
    virtual void GetDebugStrings(NiDebugStringArray& strings) const;
    virtual void AddDebugStrings(NiDebugStringArray& strings) const;
    // Second cloning pass: fixes references of the clone that point into the source graph.
    virtual void FinishClone(NiCloneContext& context);
    virtual void AfterResolveLinks(NiStream& stream);
    virtual std::uint32_t GetGroupDataSize() const;
    virtual NiObjectGroup* GetGroup() const;
    virtual void SetGroup(NiObjectGroup* group);

protected:
    // The first step of every MakeClone: records source -> clone so that the pair is
    // known before any object below is cloned.
    void CopyFieldsInto(NiObject* clone, NiCloneContext& context) const;
};
