#pragma once
// An engine object with a name, named extra data (kept sorted by name, so look-ups are
// binary searches) and a chain of time controllers. Windows find their children by
// name, models carry their tags as extra data, animation reaches objects through their
// controllers.

#include "engine/core/NiExtraData.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiTimeController.h"

#include <vector>

class NiObjectNET : public NiObject {
    NiDeclareRTTI;

public:
    NiObjectNET() = default;
    ~NiObjectNET() override;

    // Keeps a copy; null clears the name.
    void SetName(const char* name) { m_kName.Set(name); }
    const char* GetName() const { return m_kName.Get(); }

    // Case-sensitive; null for a null name or no match.
    NiExtraData* GetExtraData(const char* name) const;
    unsigned int GetExtraDataCount() const { return static_cast<unsigned int>(m_kExtra.size()); }
    NiExtraData* GetExtraDataAt(unsigned int index) const;
    // Names an unnamed extra data `name`; a named one must already carry `name`.
    bool AddExtraData(const char* name, NiExtraData* extraData);
    // Names an unnamed extra data after its class and the current count ("NiStringED000").
    bool AddExtraDataAutoName(NiExtraData* extraData);
    // Adds a named extra data in name order; false (and not kept) when the name is taken.
    bool InsertExtraData(NiExtraData* extraData);
    bool RemoveExtraData(const char* name);
    bool RemoveExtraDataByIndex(unsigned int index);
    void RemoveExtraDataAt(unsigned int index) { RemoveExtraDataByIndex(index); }
    void RemoveAllExtraData();
    // Room for `capacity` entries; false for 0.
    bool SetExtraDataSize(unsigned int capacity);

    NiTimeController* GetControllers() const { return m_spControllers; }
    // The first controller of the chain that is of the kind `type`.
    NiTimeController* GetController(const NiRTTI* type) const;
    void PrependController(NiTimeController* controller);
    void RemoveController(NiTimeController* controller);
    void RemoveAllControllers() { m_spControllers = nullptr; }

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    // Name (by the context's copy type), cloneable extra data and the controller chain.
    void CopyFieldsInto(NiObjectNET* clone, NiCloneContext& context) const;

private:
    // Index of the entry named `name`, or the count when there is none.
    unsigned int FindExtraData(const char* name) const;

    NiHeapString m_kName;
    NiTimeControllerPtr m_spControllers;
    std::vector<NiExtraDataPtr> m_kExtra; // sorted by name, names unique
    // Files before 5.0.0.11: the head of the old extra-data chain, between the link
    // step and the after-link step.
    NiExtraData* m_pkOldChainHead = nullptr;
};

NiSmartPointer(NiObjectNET);
