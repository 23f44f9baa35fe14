/*
 * Stores animation sequences by id, the transitions leading from each to other sequences, and
 * groups of sequences, and turns relative file names into full paths. A sequence must be added
 * before its transitions, and a blend or chain transition must be set before its pairs or
 * elements; edits made out of order return a result code. Sequences own their individual
 * transitions but only point at the two default ones, which belong to the tool. Composed paths
 * share one string member, so a returned pointer lasts only until the next path is built.
 */
#include "engine/animation/NiKFMTool.h"

#include <cstring>

namespace {

bool KFMToolIsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A base that is a root keeps its separator: "C:\", "\" or "/".
bool KFMToolIsRootBase(const std::string& base) {
    return (base.size() == 1 && KFMToolIsSeparator(base[0])) ||
           (base.size() == 3 && base[1] == ':' && KFMToolIsSeparator(base[2]));
}

// The tests run left to right and stop at the first mismatch, so a short string is not read past
// its terminator. A bare ".." without a separator is not a step.
bool KFMToolIsParentStep(const char* path) {
    return path[0] == '.' && path[1] == '.' && KFMToolIsSeparator(path[2]);
}

} // namespace

// --- records ------------------------------------------------------------------------------

NiKFMTool::Sequence::Sequence(std::uint32_t id, const char* fileName, int animIndex)
    : m_uiSequenceID(id), m_kFilename(fileName ? fileName : ""), m_bHasFilename(fileName != nullptr),
      m_iAnimIndex(animIndex) {}

// The map mixes owned transitions with pointers to the tool's shared defaults. The stored type
// tells them apart, and deleting a default here would break every other sequence that uses it.
NiKFMTool::Sequence::~Sequence() {
    for (auto pos = m_kTransitions.GetFirstPos(); pos;) {
        std::uint32_t destination = 0;
        Transition* transition = nullptr;
        m_kTransitions.GetNext(pos, destination, transition);
        if (transition && transition->m_eStoredType == TRANS_NOT_DEFAULT) {
            delete transition;
        }
    }
}

// Removes the entry for one destination and frees its transition only when the sequence owns it; a
// destination without an entry is left as it is.
void NiKFMTool::Sequence::DropTransition(std::uint32_t destination) {
    Transition* old = nullptr;
    if (m_kTransitions.Lookup(destination, old)) {
        if (old && old->m_eStoredType == TRANS_NOT_DEFAULT) {
            delete old;
        }
        m_kTransitions.RemoveAt(destination);
    }
}

// --- construction and paths -----------------------------------------------------------------

NiKFMTool::NiKFMTool(const char* basePath)
    : m_pkDefaultSyncTrans(new Transition), m_pkDefaultNonSyncTrans(new Transition) {
    Assign(m_kBasePath, m_bHasBasePath, basePath);
    m_pkDefaultSyncTrans->m_eType = TRANS_MORPH;
    m_pkDefaultSyncTrans->m_fDuration = 0.25f;
    // The stored type marks this object as shared. It is separate from m_eType, which says how the
    // transition plays.
    m_pkDefaultSyncTrans->m_eStoredType = TRANS_DEFAULT_SYNC;
    m_pkDefaultNonSyncTrans->m_eType = TRANS_CROSSFADE;
    m_pkDefaultNonSyncTrans->m_fDuration = 0.25f;
    m_pkDefaultNonSyncTrans->m_eStoredType = TRANS_DEFAULT_NONSYNC;
}

NiKFMTool::~NiKFMTool() {
    // Sequences must go before the default transitions, because their destructors read the stored
    // type of each transition they point at, defaults included.
    for (auto pos = m_kSequences.GetFirstPos(); pos;) {
        std::uint32_t id = 0;
        Sequence* sequence = nullptr;
        m_kSequences.GetNext(pos, id, sequence);
        delete sequence;
    }
    for (auto pos = m_kSequenceGroups.GetFirstPos(); pos;) {
        std::uint32_t id = 0;
        SequenceGroup* group = nullptr;
        m_kSequenceGroups.GetNext(pos, id, group);
        delete group;
    }
    delete m_pkDefaultSyncTrans;
    delete m_pkDefaultNonSyncTrans;
}

// The flag keeps a null value distinct from an empty string, which the text alone could not do.
void NiKFMTool::Assign(std::string& text, bool& set, const char* value) {
    set = value != nullptr;
    text = value ? value : "";
}

void NiKFMTool::SetBasePath(const char* path) {
    Assign(m_kBasePath, m_bHasBasePath, path);
}

void NiKFMTool::SetModelPath(const char* path) {
    Assign(m_kModelPath, m_bHasModelPath, path);
}

void NiKFMTool::SetModelRoot(const char* name) {
    Assign(m_kModelRoot, m_bHasModelRoot, name);
}

const char* NiKFMTool::FullPath(const char* path) {
    if (!path) {
        return nullptr;
    }
    // A path with a drive colon, a leading double backslash or a leading slash counts as absolute
    // and is returned as the caller's own pointer, not a copy. Other paths need a base path, and
    // the result is null without one.
    if (std::strchr(path, ':') || (path[0] == '\\' && path[1] == '\\') || path[0] == '/') {
        return path;
    }
    return m_bHasBasePath ? BuildFullPath(path, m_kBasePath.c_str()) : nullptr;
}

const char* NiKFMTool::GetFullModelPath() {
    return FullPath(GetModelPath());
}

const char* NiKFMTool::GetFullKFFilename(std::uint32_t sequenceID) {
    const Sequence* sequence = GetSequence(sequenceID);
    return sequence ? FullPath(sequence->GetFilename()) : nullptr;
}

// Each leading parent step removes one folder from the base. Base "C:/game/models/" with
// "../anim/a.kf" becomes "C:/game/" plus "anim/a.kf". The two parts are joined without adding a
// separator, so a base used without parent steps has to end in one.
const char* NiKFMTool::BuildFullPath(const char* relative, const char* base) {
    std::string composed = base ? base : "";
    const char* rest = relative ? relative : "";
    while (KFMToolIsParentStep(rest)) {
        if (KFMToolIsRootBase(composed)) {
            // Nothing above a root: the step is used up there.
            rest += 3;
            continue;
        }
        if (composed.empty()) {
            // More steps than the base has folders: they stay, for the resolver to judge.
            break;
        }
        // Without dropping the trailing separator, the search below would find that one and remove
        // no folder.
        if (KFMToolIsSeparator(composed.back())) {
            composed.pop_back();
        }
        const size_t cut = composed.find_last_of("\\/");
        // The separator before the removed folder is kept for the join. A base with no separator
        // left becomes empty, so "a/b/" with "../../../x" ends as "../x".
        composed.erase(cut == std::string::npos ? 0 : cut + 1);
        rest += 3;
    }
    m_kFullPath = composed + rest;
    return m_kFullPath.c_str();
}

// --- lookups ------------------------------------------------------------------------------

std::vector<std::uint32_t> NiKFMTool::GetSequenceIds() const {
    std::vector<std::uint32_t> ids;
    ids.reserve(m_kSequences.GetCount());
    for (auto pos = m_kSequences.GetFirstPos(); pos;) {
        std::uint32_t id = 0;
        Sequence* sequence = nullptr;
        m_kSequences.GetNext(pos, id, sequence);
        // Ids come in the map's iteration order, which is not sorted here.
        ids.push_back(id);
    }
    return ids;
}

NiKFMTool::Sequence* NiKFMTool::GetSequence(std::uint32_t sequenceID) const {
    Sequence* sequence = nullptr;
    m_kSequences.Lookup(sequenceID, sequence);
    return sequence;
}

NiKFMTool::Transition* NiKFMTool::GetTransition(std::uint32_t source,
                                                std::uint32_t destination) const {
    const Sequence* sequence = GetSequence(source);
    Transition* transition = nullptr;
    if (sequence) {
        sequence->m_kTransitions.Lookup(destination, transition);
    }
    return transition;
}

// Reports through `valid` whether an entry exists, whatever its type. When the source sequence is
// missing, `valid` is not written, so the result code has to be checked first.
NiKFMTool::ResultCode NiKFMTool::IsValidTransition(std::uint32_t source, std::uint32_t destination,
                                                   bool& valid) const {
    const Sequence* sequence = GetSequence(source);
    if (!sequence) {
        return RESULT_NO_SEQUENCE;
    }
    Transition* transition = nullptr;
    valid = sequence->m_kTransitions.Lookup(destination, transition);
    return RESULT_OK;
}

NiKFMTool::SequenceGroup* NiKFMTool::GetSequenceGroup(std::uint32_t groupID) const {
    SequenceGroup* group = nullptr;
    m_kSequenceGroups.Lookup(groupID, group);
    return group;
}

// --- edits --------------------------------------------------------------------------------

void NiKFMTool::RemoveSequence(std::uint32_t sequenceID) {
    Sequence* old = nullptr;
    if (m_kSequences.Lookup(sequenceID, old)) {
        // The entry leaves the map before the object is freed. Deleting the sequence also drops
        // its outgoing transitions, while those of other sequences leading to this id stay.
        m_kSequences.RemoveAt(sequenceID);
        delete old;
    }
}

NiKFMTool::ResultCode NiKFMTool::AddSequence(std::uint32_t sequenceID, const char* fileName,
                                             int animIndex) {
    // Adding an id that exists replaces the sequence, so its transitions have to be set again.
    RemoveSequence(sequenceID);
    m_kSequences.SetAt(sequenceID, new Sequence(sequenceID, fileName, animIndex));
    return RESULT_OK;
}

void NiKFMTool::StoreTransition(Sequence& sequence, std::uint32_t destination,
                                Transition* transition) {
    // The old entry must be dropped before the new one overwrites the pointer, or an owned
    // transition would leak.
    sequence.DropTransition(destination);
    sequence.m_kTransitions.SetAt(destination, transition);
}

// Only the source has to exist; the destination id is stored unchecked, so transitions may be set
// before their destination is added.
NiKFMTool::ResultCode NiKFMTool::SetTransition(std::uint32_t source, std::uint32_t destination,
                                               std::uint32_t type, float duration) {
    Sequence* sequence = GetSequence(source);
    if (!sequence) {
        return RESULT_NO_SEQUENCE;
    }
    Transition* transition = nullptr;
    // For the two default types the sequence points at the shared object and `duration` is
    // ignored. Any other type gets a new transition that holds its own duration.
    if (type == TRANS_DEFAULT_SYNC) {
        transition = m_pkDefaultSyncTrans;
    } else if (type == TRANS_DEFAULT_NONSYNC) {
        transition = m_pkDefaultNonSyncTrans;
    } else {
        transition = new Transition;
        transition->m_eType = type;
        transition->m_fDuration = duration;
    }
    StoreTransition(*sequence, destination, transition);
    return RESULT_OK;
}

NiKFMTool::ResultCode NiKFMTool::AddBlendPair(std::uint32_t source, std::uint32_t destination,
                                              const char* startKey, const char* targetKey) {
    if (!GetSequence(source)) {
        return RESULT_NO_SEQUENCE;
    }
    Transition* transition = GetTransition(source, destination);
    if (!transition) {
        return RESULT_NO_TRANSITION;
    }
    if (transition->m_eType != TRANS_BLEND) {
        return RESULT_WRONG_TRANSITION_TYPE;
    }
    // One missing key is accepted and recorded as unset in the pair; only a pair with neither key
    // is refused.
    if (!startKey && !targetKey) {
        return RESULT_BAD_BLEND_PAIR;
    }
    BlendPair pair;
    Assign(pair.m_kStartKey, pair.m_bHasStartKey, startKey);
    Assign(pair.m_kTargetKey, pair.m_bHasTargetKey, targetKey);
    transition->m_aBlendPairs.push_back(std::move(pair));
    return RESULT_OK;
}

NiKFMTool::ResultCode NiKFMTool::AddChainElement(std::uint32_t source, std::uint32_t destination,
                                                 std::uint32_t sequenceID, float duration) {
    if (!GetSequence(source)) {
        return RESULT_NO_SEQUENCE;
    }
    Transition* transition = GetTransition(source, destination);
    if (!transition) {
        return RESULT_NO_TRANSITION;
    }
    if (transition->m_eType != TRANS_CHAIN) {
        return RESULT_WRONG_TRANSITION_TYPE;
    }
    // The element is added first because the check expands the whole chain as stored. If the
    // result is too long, the element is taken off again and the chain is as it was.
    transition->m_aChainInfo.push_back({sequenceID, duration});
    if (!IsValidChain(source, destination, transition)) {
        transition->m_aChainInfo.pop_back();
        return RESULT_BAD_CHAIN;
    }
    return RESULT_OK;
}

NiKFMTool::ResultCode NiKFMTool::AddSequenceGroup(std::uint32_t groupID, const char* name) {
    SequenceGroup* old = nullptr;
    // An existing group with this id is discarded with its members, so the new one starts empty.
    if (m_kSequenceGroups.Lookup(groupID, old)) {
        m_kSequenceGroups.RemoveAt(groupID);
        delete old;
    }
    auto* group = new SequenceGroup;
    group->m_uiGroupID = groupID;
    Assign(group->m_kName, group->m_bHasName, name);
    m_kSequenceGroups.SetAt(groupID, group);
    return RESULT_OK;
}

NiKFMTool::ResultCode NiKFMTool::AddSequenceToGroup(std::uint32_t groupID, std::uint32_t sequenceID,
                                                    int priority, float weight, float easeInTime,
                                                    float easeOutTime,
                                                    std::uint32_t synchronizeSequenceID) {
    SequenceGroup* group = GetSequenceGroup(groupID);
    if (!group) {
        return RESULT_NO_GROUP;
    }
    // Neither sequence id is looked up, and repeated ids are appended again as separate entries.
    group->m_aSequenceInfo.push_back(
        {sequenceID, priority, weight, easeInTime, easeOutTime, synchronizeSequenceID});
    return RESULT_OK;
}

// --- chains -------------------------------------------------------------------------------

void NiKFMTool::ExpandChain(std::uint32_t source, std::uint32_t destination,
                            const Transition* transition, std::vector<std::uint32_t>& codes) const {
    // Appends the sequence ids a chain passes through, opening nested chains on the way. Each call
    // that goes on adds its source before going deeper, so chains that lead into each other stop
    // once the size passes the limit.
    if (!transition || transition->m_eType != TRANS_CHAIN || codes.size() > MAX_CHAIN_CODES ||
        transition->m_aChainInfo.empty()) {
        return;
    }
    codes.push_back(source);
    std::uint32_t previous = source;
    for (const ChainInfo& element : transition->m_aChainInfo) {
        const Transition* step = GetTransition(previous, element.m_uiSequenceID);
        // A hop that is itself a chain is expanded in place, with its own ends included. If A to D
        // runs through B and C, and B to C is a chain through X, the codes are A, B, B, X, C, D.
        if (step && step->m_eType == TRANS_CHAIN) {
            ExpandChain(previous, element.m_uiSequenceID, step, codes);
        } else {
            codes.push_back(element.m_uiSequenceID);
        }
        previous = element.m_uiSequenceID;
    }
    codes.push_back(destination);
}

bool NiKFMTool::IsValidChain(std::uint32_t source, std::uint32_t destination,
                             Transition* transition) const {
    std::vector<std::uint32_t> codes;
    ExpandChain(source, destination, transition, codes);
    // An empty chain, or a transition that is not a chain, yields no codes and passes. A flat
    // chain of three elements counts five, as both ends are included.
    return codes.size() <= MAX_CHAIN_CODES;
}

void NiKFMTool::FixChainDurations() {
    for (auto pos = m_kSequences.GetFirstPos(); pos;) {
        std::uint32_t id = 0;
        Sequence* sequence = nullptr;
        m_kSequences.GetNext(pos, id, sequence);
        for (auto tpos = sequence->m_kTransitions.GetFirstPos(); tpos;) {
            std::uint32_t destination = 0;
            Transition* transition = nullptr;
            sequence->m_kTransitions.GetNext(tpos, destination, transition);
            if (!transition || transition->m_eType != TRANS_CHAIN) {
                continue;
            }
            std::vector<ChainInfo>& chain = transition->m_aChainInfo;
            for (size_t i = 0; i < chain.size(); ++i) {
                // CHAIN_TO_END is a marker stored as assigned, so exact float comparison is right
                // here. Elements with a real duration are kept.
                if (chain[i].m_fDuration != CHAIN_TO_END) {
                    continue;
                }
                // The last element leads on to the transition's destination. For a chain B, C
                // ending in D, the transitions examined are B to C and then C to D.
                const std::uint32_t next =
                    i + 1 < chain.size() ? chain[i + 1].m_uiSequenceID : destination;
                const Transition* onwards = GetTransition(chain[i].m_uiSequenceID, next);
                // Only a blend with a single pair starting at the key "end" turns the marker into
                // 0. With more pairs, another start key or no such transition, the marker stays.
                if (onwards && onwards->m_eType == TRANS_BLEND &&
                    onwards->m_aBlendPairs.size() == 1 &&
                    onwards->m_aBlendPairs[0].m_bHasStartKey &&
                    onwards->m_aBlendPairs[0].m_kStartKey == "end") {
                    chain[i].m_fDuration = 0.0f;
                }
            }
        }
    }
}
