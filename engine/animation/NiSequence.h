#pragma once
// The keyframe sequences of older files: a named list of (object name, transform
// controller) pairs with text keys. They are not played; a controller sequence is made
// from one (NiControllerSequence::CreateFromLegacy). The oldest files carry no sequence
// object at all: their root, an NiSequenceStreamHelper, holds the text keys and one name
// string per animated object among its extra data and the keyframe controllers in its
// controller chain, in the same order.

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiObjectNET.h"

#include <vector>

class NiSequenceStreamHelper : public NiObjectNET {
    NiDeclareRTTI;

public:
    NiSequenceStreamHelper() = default;
    static NiObject* CreateObject() { return new NiSequenceStreamHelper; }
};

NiSmartPointer(NiSequenceStreamHelper);

NiSmartPointer(NiSequence);

class NiSequence : public NiObject {
    NiDeclareRTTI;

public:
    explicit NiSequence(const char* name = nullptr, unsigned int size = 12,
                        unsigned int growBy = 12);
    ~NiSequence() override;
    static NiObject* CreateObject() { return new NiSequence; }

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* keys) { m_spTextKeys = keys; }
    // The file's value that nothing reads.
    std::uint32_t GetUnknownValue() const { return m_uiUnknown; }
    void SetUnknownValue(std::uint32_t value) { m_uiUnknown = value; }

    // Appends a pair; returns its index.
    unsigned int AddPair(const char* name, NiTransformController* controller);
    unsigned int GetPairCount() const { return static_cast<unsigned int>(m_kNames.size()); }
    // Null past the pairs.
    const char* GetNameAt(unsigned int index) const;
    NiTransformController* GetControllerAt(unsigned int index) const;

    // The sequence of the oldest files, built from the stream's top object `index`
    // (which loses its text keys, name strings and the controllers' chain links); null
    // for files from 4.1.0.3 on or without such a root there. Named `name`, else after
    // the root.
    static NiSequencePtr CreateFromOldRoot(NiStream& stream, unsigned int index, const char* name);
    // The stream's sequence at `index` (from 4.1.0.3 the top object itself, before that
    // built from the old root); a given name replaces its own.
    static NiSequencePtr LoadFromStream(NiStream& stream, unsigned int index, const char* name);
    // Loads a whole file first; null when it cannot be loaded.
    static NiSequencePtr LoadFromFile(const char* fileName, unsigned int index, const char* name);

    // Name, the unused value, the text keys' link, then the pair count and per pair the
    // object name and the controller's link. The save writes the same, so a scene that
    // still holds one loads back.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiHeapString m_kName;
    std::vector<NiHeapString> m_kNames;
    std::vector<NiTransformControllerPtr> m_kControllers;
    unsigned int m_uiGrowBy;
    NiTextKeyExtraDataPtr m_spTextKeys;
    std::uint32_t m_uiUnknown = 0;
};
