#pragma once
// The keyframe sequences an older file attaches to an object, by name: embedded in the
// file, or named by another file and an index there (read at once). It does nothing per
// frame; the sequences are there to be converted and played by other means.

#include "engine/animation/NiSequence.h"
#include "engine/core/NiTStringMap.h"
#include "engine/core/NiTimeController.h"

#include <memory>

class NiKeyframeManager : public NiTimeController {
    NiDeclareRTTI;

public:
    NiKeyframeManager();
    ~NiKeyframeManager() override;
    static NiObject* CreateObject() { return new NiKeyframeManager; }

    void Update(float) override {}
    bool TargetIsRequiredType() const override;

    // Enters (or replaces) a sequence under its name; a sequence without a name is not
    // kept.
    void AddSequence(NiSequence* sequence);
    NiSequence* GetSequence(const char* name) const;
    unsigned int GetSequenceCount() const { return m_kSequences.GetCount(); }

    // Entries of files from 4.1.0.3: a flag, then the sequence's name, file name and
    // index (another file) or the link of an embedded sequence. Before 4.1.0.3 every
    // entry has its name, and an embedded one describes its sequence in place: a value,
    // the text keys' link, and (object name, controller link) pairs. The save writes every
    // sequence as an embedded entry, so what it holds loads back.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    struct PendingEntry;
    // Loads the sequence a file entry names; a file that cannot be read, or holds no
    // sequence there, leaves the entry out.
    void LoadExternal(const char* name, const char* fileName, std::uint32_t index);

    NiTStringPointerMap<NiSequencePtr> m_kSequences{37, true};
    // The embedded entries of an old file, between the load and the link step.
    std::unique_ptr<std::vector<PendingEntry>> m_pkPending;
};

NiSmartPointer(NiKeyframeManager);
