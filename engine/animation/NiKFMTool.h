#pragma once
// The animation set of one model (a KFM file) in memory: the model's NIF file and the
// name of its animation root, one record per sequence keyed by its event code (the KF
// file that holds it and its index there), the transitions allowed from each sequence
// (blend, morph, cross-fade or a chain through intermediate sequences, with a duration,
// blend key pairs and chain elements), the groups of sequences that play as layers, and
// two shared default transitions. The actor manager reads it to load a model and to plan
// every change of sequence; it is shared by an actor manager and all its clones.
//
// Files come in a line-oriented text form and a binary form (LoadFile). Paths in the
// file are Windows-style; relative ones are composed against the base path (the KFM
// file's folder) and then found through the data path resolver like every data path.
// Edits report by return code and leave the tool unchanged on failure.

#include "engine/core/NiRefObject.h"
#include "engine/core/NiTMap.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <string>
#include <vector>

class NiBinaryStream;

class NiKFMTool : public NiRefObject {
public:
    enum ResultCode : std::uint32_t {
        RESULT_OK = 0,
        RESULT_NO_SEQUENCE = 2,
        RESULT_NO_TRANSITION = 3,
        RESULT_WRONG_TRANSITION_TYPE = 4,
        RESULT_BAD_BLEND_PAIR = 6,
        RESULT_BAD_CHAIN = 10,
        RESULT_NO_GROUP = 11,
        RESULT_CANNOT_OPEN = 13,
        RESULT_BAD_FORMAT = 14,
        RESULT_BAD_VERSION = 15,
        RESULT_BYTE_ORDER = 16,
    };

    enum TransitionType : std::uint32_t {
        TRANS_BLEND = 0,
        TRANS_MORPH = 1,
        TRANS_CROSSFADE = 2,
        TRANS_CHAIN = 3,
        TRANS_DEFAULT_SYNC = 4,
        TRANS_DEFAULT_NONSYNC = 5,
        TRANS_NOT_DEFAULT = 6,
    };

    // The event code that means no sequence.
    static constexpr std::uint32_t NO_SEQUENCE_ID = 0xFFFFFFFEu;
    // A chain element's duration that means: play it to its "end" key.
    static constexpr float CHAIN_TO_END = -1.0f;
    // A chain that expands past this many codes reaches itself and is refused.
    static constexpr std::uint32_t MAX_CHAIN_CODES = 1000;

    struct BlendPair {
        std::string m_kStartKey; // valid when m_bHasStartKey; none means "at once"
        std::string m_kTargetKey;
        bool m_bHasStartKey = false;
        bool m_bHasTargetKey = false;
        const char* GetStartKey() const { return m_bHasStartKey ? m_kStartKey.c_str() : nullptr; }
        const char* GetTargetKey() const { return m_bHasTargetKey ? m_kTargetKey.c_str() : nullptr; }
    };
    struct ChainInfo {
        std::uint32_t m_uiSequenceID = 0;
        float m_fDuration = CHAIN_TO_END;
    };
    struct Transition {
        std::uint32_t m_eType = TRANS_BLEND; // 0 to 3 for the behaviour
        float m_fDuration = 0.0f;
        std::vector<BlendPair> m_aBlendPairs;
        std::vector<ChainInfo> m_aChainInfo;
        std::uint32_t m_eStoredType = TRANS_NOT_DEFAULT; // 4 and 5 mark the shared defaults
    };
    struct Sequence {
        Sequence(std::uint32_t id, const char* fileName, int animIndex);
        ~Sequence();
        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;

        std::uint32_t m_uiSequenceID;
        std::string m_kFilename;
        bool m_bHasFilename;
        int m_iAnimIndex;
        // Destination code to transition; the shared defaults are not owned.
        NiTMap<std::uint32_t, Transition*> m_kTransitions{37};

        const char* GetFilename() const { return m_bHasFilename ? m_kFilename.c_str() : nullptr; }
        // Frees the transition stored for `destination` (unless shared) and forgets it.
        void DropTransition(std::uint32_t destination);
    };
    struct SequenceInfo {
        std::uint32_t m_uiSequenceID = 0;
        int m_iPriority = 0;
        float m_fWeight = 0.0f;
        float m_fEaseInTime = 0.0f;
        float m_fEaseOutTime = 0.0f;
        std::uint32_t m_uiSynchronizeSequenceID = NO_SEQUENCE_ID;
    };
    struct SequenceGroup {
        std::uint32_t m_uiGroupID = 0;
        std::string m_kName;
        bool m_bHasName = false;
        std::vector<SequenceInfo> m_aSequenceInfo;
        const char* GetName() const { return m_bHasName ? m_kName.c_str() : nullptr; }
    };

    explicit NiKFMTool(const char* basePath = nullptr);
    ~NiKFMTool() override;
    NiKFMTool(const NiKFMTool&) = delete;
    NiKFMTool& operator=(const NiKFMTool&) = delete;

    // --- paths ------------------------------------------------------------------------------
    void SetBasePath(const char* path);
    void SetModelPath(const char* path);
    void SetModelRoot(const char* name);
    const char* GetBasePath() const { return Text(m_kBasePath, m_bHasBasePath); }
    const char* GetModelPath() const { return Text(m_kModelPath, m_bHasModelPath); }
    const char* GetModelRoot() const { return Text(m_kModelRoot, m_bHasModelRoot); }
    // The model path made whole: absolute paths (with ":", beginning with two
    // backslashes or with '/') as they are, relative ones against the base path; null
    // without a model path, or for a relative one without a base path.
    const char* GetFullModelPath();
    // The same for a sequence's KF file; null for an unknown code or a record without file.
    const char* GetFullKFFilename(std::uint32_t sequenceID);
    // The base followed by the relative path, each leading "..\" climbing one folder of
    // the base. The result lives until the next composed path.
    const char* BuildFullPath(const char* relative, const char* base);

    // --- lookups ----------------------------------------------------------------------------
    // The event codes in map walk order.
    std::vector<std::uint32_t> GetSequenceIds() const;
    unsigned int GetSequenceCount() const { return m_kSequences.GetCount(); }
    Sequence* GetSequence(std::uint32_t sequenceID) const;
    Transition* GetTransition(std::uint32_t source, std::uint32_t destination) const;
    // RESULT_NO_SEQUENCE (out value untouched) when the source has no record.
    ResultCode IsValidTransition(std::uint32_t source, std::uint32_t destination, bool& valid) const;
    SequenceGroup* GetSequenceGroup(std::uint32_t groupID) const;
    unsigned int GetSequenceGroupCount() const { return m_kSequenceGroups.GetCount(); }
    Transition* GetDefaultSyncTransition() const { return m_pkDefaultSyncTrans; }
    Transition* GetDefaultNonSyncTransition() const { return m_pkDefaultNonSyncTrans; }

    // --- edits ------------------------------------------------------------------------------
    ResultCode AddSequence(std::uint32_t sequenceID, const char* fileName, int animIndex);
    ResultCode SetTransition(std::uint32_t source, std::uint32_t destination, std::uint32_t type,
                             float duration);
    ResultCode AddBlendPair(std::uint32_t source, std::uint32_t destination, const char* startKey,
                            const char* targetKey);
    ResultCode AddChainElement(std::uint32_t source, std::uint32_t destination,
                               std::uint32_t sequenceID, float duration);
    ResultCode AddSequenceGroup(std::uint32_t groupID, const char* name);
    ResultCode AddSequenceToGroup(std::uint32_t groupID, std::uint32_t sequenceID, int priority,
                                  float weight, float easeInTime, float easeOutTime,
                                  std::uint32_t synchronizeSequenceID);
    // A chain transition is valid while its expansion holds at most MAX_CHAIN_CODES codes.
    bool IsValidChain(std::uint32_t source, std::uint32_t destination, Transition* transition) const;
    // Chain elements to be played to their "end" (-1) whose step onwards is a blend
    // waiting for that "end" key take duration 0: the blend itself waits.
    void FixChainDurations();

    // --- files ------------------------------------------------------------------------------
    // Reads a KFM file (text or binary) into the tool, keeping what it holds already.
    ResultCode LoadFile(const char* path);
    // The same over an open stream; `path` (may be null) gives the base path.
    ResultCode LoadFromStream(NiBinaryStream& stream, const char* path);
    ResultCode ReadText(NiBinaryStream& stream, std::uint32_t version, bool anImmerse);
    // RESULT_BAD_FORMAT when the data ends before its records do.
    ResultCode ReadBinary(NiBinaryStream& stream, std::uint32_t version);

    // a.b.c.d (fewer parts allowed) as one number, a byte per part from the top.
    static std::uint32_t GetVersionFromString(const char* text);
    // The stream layer's refusal of files in the other byte order (off: they are converted).
    static void SetRefuseByteOrderConversion(bool refuse);
    static bool GetRefuseByteOrderConversion();

private:
    static const char* Text(const std::string& text, bool set) { return set ? text.c_str() : nullptr; }
    static void Assign(std::string& text, bool& set, const char* value);
    const char* FullPath(const char* path);
    void ExpandChain(std::uint32_t source, std::uint32_t destination, const Transition* transition,
                     std::vector<std::uint32_t>& codes) const;
    void RemoveSequence(std::uint32_t sequenceID);
    // Stores `transition` for the destination, freeing what was there (unless shared).
    static void StoreTransition(Sequence& sequence, std::uint32_t destination, Transition* transition);

    std::string m_kBasePath;
    bool m_bHasBasePath = false;
    std::string m_kFullPath;
    std::string m_kModelPath;
    bool m_bHasModelPath = false;
    std::string m_kModelRoot;
    bool m_bHasModelRoot = false;
    NiTMap<std::uint32_t, Sequence*> m_kSequences{37};
    NiTMap<std::uint32_t, SequenceGroup*> m_kSequenceGroups{37};
    Transition* m_pkDefaultSyncTrans;
    Transition* m_pkDefaultNonSyncTrans;
};

NiSmartPointer(NiKFMTool);
