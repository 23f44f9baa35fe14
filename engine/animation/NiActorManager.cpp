/*
 * Loads a model and its sequences from an animation set, then moves playback toward a requested
 * target one update at a time. SetTargetSequence only records the wish; Update delivers due
 * events, then finishes a running transition, follows a chain or starts the next transition. While
 * a transition runs, the current and next sequences are both set, and on completion next becomes
 * current. Changes to the plan raise m_bRebuildTimeline, which a later update answers by
 * predicting the events again. The current and next pointers and the id map do not own their
 * sequences, so unloading must clear playback first.
 */
#include "engine/animation/NiActorManager.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPath.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTimeController.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How long before its next "end" key a chain element played to its end is left.
constexpr float kActorChainEndLead = 0.0333f;

} // namespace

// --- creation and loading -------------------------------------------------------------------

NiActorManager* NiActorManager::Create(const char* kfmPath, bool cumulative, bool loadFiles,
                                       NiStream* stream) {
    NiKFMToolPtr tool = new NiKFMTool;
    if (tool->LoadFile(kfmPath) != NiKFMTool::RESULT_OK) {
        return nullptr;
    }
    return CreateFromTool(tool, kfmPath, cumulative, loadFiles, stream);
}

// The drive and directory of the KFM path become the set's base path before anything loads,
// because loading asks the set for full file names. With loadFiles false the manager comes back
// without model, controller manager or sequences.
NiActorManager* NiActorManager::CreateFromTool(NiKFMTool* tool, const char* kfmPath,
                                               bool cumulative, bool loadFiles, NiStream* stream) {
    if (!tool) {
        return nullptr;
    }
    NiPath path;
    path.Split(kfmPath ? kfmPath : "");
    tool->SetBasePath((path.m_kDrive + path.m_kDirectory).c_str());
    auto* manager = new NiActorManager(tool, cumulative);
    if (!loadFiles) {
        return manager;
    }
    NiStream temporary;
    if (!manager->LoadModelAndSequences(stream ? *stream : temporary)) {
        // No smart pointer holds the manager yet, so a failed load deletes it directly.
        delete manager;
        return nullptr;
    }
    return manager;
}

// The three callback slots start empty and AddCallback fills them before the vector grows. Reset
// finds no controller manager here and only sets the idle values.
NiActorManager::NiActorManager(NiKFMTool* tool, bool cumulative)
    : m_spKFMTool(tool), m_bCumulative(cumulative), m_kCallbacks(3) {
    Reset();
}

NiActorManager::~NiActorManager() = default;

// The model must be the first object in its file. It has to be in place before LoadSequences,
// since ReplaceModelRoot creates the controller manager that takes the sequences. Sequences that
// fail to load do not make this return false.
bool NiActorManager::LoadModelAndSequences(NiStream& stream) {
    const char* modelPath = m_spKFMTool ? m_spKFMTool->GetFullModelPath() : nullptr;
    if (!modelPath) {
        return false;
    }
    const std::string path = modelPath;
    if (!stream.Load(path.c_str()) || stream.GetObjectCount() == 0) {
        return false;
    }
    NiAVObject* root = NiDynamicCast<NiAVObject>(stream.GetObjectAt(0));
    if (!root || !ReplaceModelRoot(root)) {
        return false;
    }
    LoadSequences(stream);
    return true;
}

void NiActorManager::LoadSequences(NiStream& stream) {
    std::string previous;
    bool loaded = false;
    for (SequenceID id : m_spKFMTool->GetSequenceIds()) {
        const char* name = m_spKFMTool->GetFullKFFilename(id);
        if (!name) {
            continue;
        }
        // A file is loaded once for a run of neighbouring ids that name it: ids using a, a, b
        // cause two loads, while a, b, a causes three. A failed load is remembered too, so the
        // rest of the run is skipped without another try.
        if (previous != name) {
            previous = name;
            loaded = stream.Load(previous.c_str());
        }
        if (!loaded || !m_spManager) {
            continue;
        }
        const NiKFMTool::Sequence* record = m_spKFMTool->GetSequence(id);
        // The index is cast to unsigned below, where a negative value would become a huge one.
        if (record->m_iAnimIndex < 0) {
            continue;
        }
        NiControllerSequencePtr sequence =
            NiControllerSequence::LoadFromStream(stream, static_cast<unsigned int>(record->m_iAnimIndex));
        if (!sequence) {
            continue;
        }
        // Whatever the id held before leaves the controller manager first; if it was in use, this
        // also resets playback.
        UnloadSequence(id);
        // The map stores a bare pointer, so the id is entered only once the controller manager has
        // accepted the sequence.
        if (m_spManager->AddSequence(sequence, nullptr, true)) {
            m_kSequenceMap.SetAt(id, sequence);
        }
    }
}

// Searches depth first: the object's own controllers come before those of its children, and the
// first match wins. The null test at the top also covers empty child slots.
NiTimeController* NiActorManager::FindController(NiAVObject* object, const NiRTTI* type) {
    if (!object) {
        return nullptr;
    }
    for (NiTimeController* controller = object->GetControllers(); controller;
         controller = controller->GetNext()) {
        if (IsKindOf(type, controller)) {
            return controller;
        }
    }
    if (NiNode* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiTimeController* found = FindController(node->GetAt(i), type)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool NiActorManager::ReplaceModelRoot(NiAVObject* root) {
    const char* rootName = m_spKFMTool ? m_spKFMTool->GetModelRoot() : nullptr;
    if (!root || !rootName) {
        return false;
    }
    NiAVObject* animationRoot = root->GetObjectByName(rootName);
    if (!animationRoot) {
        return false;
    }
    // Every check that can fail lies above this line, so a refused root leaves the old model and
    // its playback as they were. Reset must run while m_spManager is still the old manager, whose
    // sequences it deactivates.
    Reset();
    NiControllerManagerPtr manager = new NiControllerManager(animationRoot, m_bCumulative);
    if (m_spManager) {
        // The sequences move over; binding finds their targets in the new model. Removal
        // unbinds a sequence, so its items' controllers are kept and put back first: where
        // the new model has no controller of its own, the old one is taken over.
        std::vector<NiInterpControllerPtr> controllers;
        for (unsigned int i = 0; i < m_spManager->GetSequenceCount(); ++i) {
            // The smart pointer keeps the sequence alive between its removal from the old manager
            // and its addition to the new one.
            NiControllerSequencePtr sequence = m_spManager->GetSequenceAt(i);
            if (!sequence) {
                continue;
            }
            controllers.clear();
            for (unsigned int item = 0; item < sequence->GetArraySize(); ++item) {
                controllers.emplace_back(sequence->GetItemAt(item)->m_spController);
            }
            if (!m_spManager->RemoveSequence(sequence)) {
                continue;
            }
            for (unsigned int item = 0; item < controllers.size(); ++item) {
                sequence->SetControllerAt(item, controllers[item]);
            }
            manager->AddSequence(sequence, nullptr, true);
        }
    }
    m_spNIFRoot = root;
    m_spManager = manager;
    m_spBoneLOD =
        static_cast<NiBoneLODController*>(FindController(root, &NiBoneLODController::ms_RTTI));
    return true;
}

// The id's old sequence is unloaded before the new one is tried, so a false result leaves the id
// without a sequence. Passing null therefore works as an unload that returns false.
bool NiActorManager::SetSequence(SequenceID id, NiControllerSequence* sequence) {
    UnloadSequence(id);
    if (!m_spManager || !sequence || !m_spManager->AddSequence(sequence, nullptr, true)) {
        return false;
    }
    m_kSequenceMap.SetAt(id, sequence);
    return true;
}

void NiActorManager::UnloadSequence(SequenceID id) {
    NiControllerSequence* sequence = nullptr;
    if (!m_kSequenceMap.Lookup(id, sequence)) {
        return;
    }
    // Playback may hold bare pointers to this sequence, so it is cleared before the removal below.
    // Reset stops every sequence, not just this one, and forgets the target, which the game then
    // has to set again.
    if (id == m_eCurID || id == m_eNextID || id == m_eTargetID || IsLayered(id)) {
        Reset();
    }
    if (sequence && m_spManager) {
        m_spManager->RemoveSequence(sequence);
    }
    m_kSequenceMap.RemoveAt(id);
}

// --- queries --------------------------------------------------------------------------------

NiControllerSequence* NiActorManager::GetSequence(SequenceID id) const {
    // Null can mean an unknown id or, in a clone, a known id whose copied model has no sequence of
    // that name.
    NiControllerSequence* sequence = nullptr;
    m_kSequenceMap.Lookup(id, sequence);
    return sequence;
}

// Walks the whole map and compares names with letter case. If two ids hold sequences of the same
// name, the first one met in the walk is returned.
NiActorManager::SequenceID NiActorManager::LookupSequenceId(const char* name) const {
    if (!name) {
        return SEQUENCE_NONE;
    }
    for (auto pos = m_kSequenceMap.GetFirstPos(); pos;) {
        SequenceID id = SEQUENCE_NONE;
        NiControllerSequence* sequence = nullptr;
        m_kSequenceMap.GetNext(pos, id, sequence);
        if (sequence && sequence->GetName() && std::strcmp(sequence->GetName(), name) == 0) {
            return id;
        }
    }
    return SEQUENCE_NONE;
}

bool NiActorManager::IsLayered(SequenceID id) const {
    return std::find(m_kExtraSequences.begin(), m_kExtraSequences.end(), id) !=
           m_kExtraSequences.end();
}

// --- control --------------------------------------------------------------------------------

bool NiActorManager::SetTargetSequence(SequenceID id) {
    m_kTimeline.RemoveAll();
    // The id that is already the target is accepted without a lookup, and SEQUENCE_NONE needs no
    // sequence because Update answers it by stopping the current one.
    if (id != m_eTargetID && id != SEQUENCE_NONE && !GetSequence(id)) {
        return false;
    }
    m_eTargetID = id;
    m_bRebuildTimeline = true;
    return true;
}

// Returns playback to idle. All sequences in the controller manager are stopped without ease-out,
// layered ones included, and the callback object is not told. The model, the id map and the
// callback registrations stay.
void NiActorManager::Reset() {
    if (m_spManager) {
        for (unsigned int i = 0; i < m_spManager->GetSequenceCount(); ++i) {
            if (NiControllerSequence* sequence = m_spManager->GetSequenceAt(i)) {
                sequence->Deactivate(0.0f, false);
            }
        }
    }
    m_eTargetID = m_eCurID = m_eNextID = SEQUENCE_NONE;
    m_pkCurSequence = m_pkNextSequence = nullptr;
    m_fTime = -FLT_MAX;
    // FLT_MAX keeps Update from treating the timeline as run out, as no time is greater.
    m_fTimelineEnd = FLT_MAX;
    m_fTransStartTime = FLT_MAX;
    m_fTransEndTime = -FLT_MAX;
    m_fTransSourceTime = -FLT_MAX;
    // In this field -FLT_MAX means that the stay in the current chain element has not been timed
    // yet.
    m_fChainNextTime = -FLT_MAX;
    m_kBlendTargetKey.Clear();
    m_bRebuildTimeline = m_bBlendPending = m_bChainActive = false;
    m_eTransitionState = TRANSITION_NONE;
    m_kChainIDs.clear();
    m_kChainDurations.clear();
    m_kExtraSequences.clear();
}

// The callback runs while m_eCurID still names the sequence, so the game can query it as current;
// only then is the sequence deactivated, without ease-out.
void NiActorManager::StopCurrent() {
    CallImmediate(EVENT_DEACTIVATED, m_eCurID);
    m_eCurID = SEQUENCE_NONE;
    if (m_pkCurSequence) {
        m_pkCurSequence->Deactivate(0.0f, false);
    }
    m_pkCurSequence = nullptr;
}

// Runs one step and returns early. Due events go out first, since they were predicted from the
// plan as it stood before this update. A running transition holds back everything after it, so a
// target set meanwhile waits until the transition is over.
void NiActorManager::Update(float time) {
    m_fTime = time;
    ProcessCallbacks();

    if (m_eTransitionState != TRANSITION_NONE) {
        if (m_bBlendPending && time >= m_fTransStartTime) {
            if (m_eTransitionState == TRANSITION_BLEND && m_pkCurSequence && m_pkNextSequence) {
                // The blend keeps its length but starts at the actual update. Planned for 2.0 to
                // 2.3 and reached at 2.05, it runs from 2.05 to 2.35.
                const float duration = m_fTransEndTime - m_fTransStartTime;
                m_pkCurSequence->StartTransitionAtKey(m_pkNextSequence, duration,
                                                      m_kBlendTargetKey.Get(), 0, 1.0f, 1.0f,
                                                      nullptr);
                m_fTransStartTime = time;
                m_fTransEndTime = time + duration;
            }
            m_bBlendPending = false;
        }
        // The test is strict: with an end time of 2.35 an update at exactly 2.35 is still in
        // transition. The swap uses up this update, so the next transition starts on a later one
        // at the earliest.
        if (m_fTransEndTime < time) {
            m_eTransitionState = TRANSITION_NONE;
            m_eCurID = m_eNextID;
            m_pkCurSequence = m_pkNextSequence;
            m_eNextID = SEQUENCE_NONE;
            m_pkNextSequence = nullptr;
            m_bRebuildTimeline = true;
        }
        return;
    }

    if (m_fTimelineEnd < time) {
        // Clearing the flag before this rebuild spares a second one further down in the same
        // update.
        m_bRebuildTimeline = false;
        RebuildTimeline();
    }

    SequenceID wanted = m_eTargetID;
    // The queue holds the elements still to be entered. For a chain A (0.5 s), B (0.2 s) to target
    // T it starts as A, B, T: once A is entered it is popped and timed for 0.5 s, then B becomes
    // wanted, and popping T leaves the queue empty, which ends the chain. A target changed on the
    // way is looked at only after that.
    if (m_bChainActive) {
        if (m_fChainNextTime == -FLT_MAX) {
            // The element just entered: time its stay, or, at the final target, end the chain.
            const SequenceID head = m_kChainIDs.front();
            const float duration = m_kChainDurations.front();
            m_kChainIDs.pop_front();
            m_kChainDurations.pop_front();
            if (!m_kChainIDs.empty()) {
                float stay = duration;
                if (duration == NiKFMTool::CHAIN_TO_END) {
                    const float end = m_pkCurSequence ? m_pkCurSequence->FindNextKeyTime("end", time)
                                                      : NiControllerSequence::INVALID_TIME;
                    // With the update at 10.0 and the "end" key at 11.0 the stay is 0.9667, so the
                    // element is left on the first update after 10.9667.
                    stay = static_cast<float>(static_cast<double>(end - time) -
                                              static_cast<double>(kActorChainEndLead));
                    // An "end" key closer than the lead would give a negative stay; zero lets the
                    // element be left on the next later update.
                    stay = std::max(stay, 0.0f);
                }
                m_fChainNextTime = time + stay;
                return;
            }
            m_bChainActive = false;
            m_fChainNextTime = -FLT_MAX;
            wanted = head;
        } else if (m_fChainNextTime < time) {
            // The element is only looked at here. It is popped once the transition into it has
            // completed, when the reset time below makes the branch above run again.
            wanted = m_kChainIDs.front();
            m_fChainNextTime = -FLT_MAX;
        } else {
            return;
        }
    }

    if (wanted == m_eCurID) {
        // With nothing to switch, this is where changes such as a new registration or layered
        // sequence reach the timeline.
        if (m_bRebuildTimeline) {
            m_bRebuildTimeline = false;
            RebuildTimeline();
        }
        return;
    }
    if (wanted == SEQUENCE_NONE) {
        StopCurrent();
        return;
    }
    if (m_eCurID == SEQUENCE_NONE) {
        NiControllerSequence* sequence = GetSequence(wanted);
        if (!sequence) {
            // A clone whose model lacks the sequence: nothing to play, the target waits.
            return;
        }
        // With no current sequence there is nothing to blend from, so the wanted one starts from
        // its beginning at full weight and without ease-in. Id and pointer are set before the
        // callback so that it sees the new state.
        sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        m_eCurID = wanted;
        m_pkCurSequence = sequence;
        CallImmediate(EVENT_ACTIVATED, wanted);
        if (m_spManager) {
            m_spManager->Update(time);
        }
        m_bRebuildTimeline = false;
        RebuildTimeline();
        // The rebuilt timeline may already hold events earlier than this update; they are
        // delivered now instead of one update late.
        ProcessCallbacks();
        return;
    }

    bool valid = false;
    // Without a valid transition the current sequence plays on. The target is kept, so the lookup
    // is repeated on each update until it succeeds or the target changes.
    if (m_spKFMTool->IsValidTransition(m_eCurID, wanted, valid) != NiKFMTool::RESULT_OK || !valid) {
        if (m_bRebuildTimeline) {
            m_bRebuildTimeline = false;
            RebuildTimeline();
        }
        return;
    }
    NiControllerSequence* destination = GetSequence(wanted);
    // The validity check above is what lets the transition be used below without a null test.
    const NiKFMTool::Transition* transition = m_spKFMTool->GetTransition(m_eCurID, wanted);

    // The final target is appended to the set's elements so that it is entered like any other.
    // From here on this update handles only the step from the current sequence into the first
    // element, with that step's own transition.
    if (transition->m_eType == NiKFMTool::TRANS_CHAIN) {
        m_kChainIDs.clear();
        m_kChainDurations.clear();
        for (const NiKFMTool::ChainInfo& element : transition->m_aChainInfo) {
            m_kChainIDs.push_back(element.m_uiSequenceID);
            m_kChainDurations.push_back(element.m_fDuration);
        }
        m_kChainIDs.push_back(wanted);
        m_kChainDurations.push_back(NiKFMTool::CHAIN_TO_END);
        wanted = m_kChainIDs.front();
        destination = GetSequence(wanted);
        transition = m_spKFMTool->GetTransition(m_eCurID, wanted);
        m_bChainActive = true;
        m_fChainNextTime = -FLT_MAX;
        if (!transition) {
            // The set gives no way into the chain's first element: the chain cannot start,
            // the current sequence plays on and the target is tried again.
            m_kChainIDs.clear();
            m_kChainDurations.clear();
            m_bChainActive = false;
            return;
        }
    }

    m_kBlendTargetKey.Clear();
    m_fTransStartTime = time;
    if (transition->m_eType == NiKFMTool::TRANS_BLEND && !transition->m_aBlendPairs.empty()) {
        // The source is brought to this update's time before its upcoming keys are looked up.
        m_pkCurSequence->Update(time, false);
        float start = FLT_MAX;
        for (const NiKFMTool::BlendPair& pair : transition->m_aBlendPairs) {
            // A pair without a start key may begin anywhere, so it starts the blend now and ends
            // the search.
            if (!pair.GetStartKey()) {
                start = time;
                m_kBlendTargetKey.Set(pair.GetTargetKey());
                break;
            }
            const float keyTime = m_pkCurSequence->FindNextKeyTime(pair.GetStartKey(), time);
            // The earliest key still ahead wins, whatever the order of the pairs. At time 1.0 with
            // start keys at 1.4 and 1.2, the blend waits for 1.2 and takes the second pair's
            // target key.
            if (keyTime != NiControllerSequence::INVALID_TIME && keyTime >= time && keyTime < start) {
                start = keyTime;
                m_kBlendTargetKey.Set(pair.GetTargetKey());
            }
        }
        if (start == FLT_MAX) {
            // No start key lies ahead (the source lacks them, or is clamped past them):
            // waiting would never end, so the blend starts now with the first pair's key.
            start = time;
            m_kBlendTargetKey.Set(transition->m_aBlendPairs.front().GetTargetKey());
        }
        m_fTransStartTime = start;
    }

    // The set knows the transition but this model lacks the sequence. The current one stops and
    // the chain is dropped; if only a chain element was missing, the next update can activate the
    // final target directly, since nothing is current any more.
    if (!destination) {
        StopCurrent();
        m_kChainIDs.clear();
        m_kChainDurations.clear();
        m_bChainActive = false;
        m_fChainNextTime = -FLT_MAX;
        return;
    }

    const float duration = transition->m_fDuration;
    // The end counts from the blend's start, not from now: at time 1.0 with a start of 1.2 and a
    // duration of 0.3 it is 1.5.
    m_fTransEndTime = m_fTransStartTime + duration;
    destination->Update(time, false);
    m_fTransSourceTime = m_pkCurSequence->GetLastScaledTime();
    switch (transition->m_eType) {
    case NiKFMTool::TRANS_BLEND:
        // Only a blend can have a start later than now. It is then left pending, and Update begins
        // it when its time comes. The source time is moved ahead to match: at 0.5 with a wait of
        // 0.2 and frequency 2 it becomes 0.9.
        if (m_fTransStartTime == time) {
            m_spManager->BlendFromSequence(m_pkCurSequence, destination, duration,
                                           m_kBlendTargetKey.Get(), 0, 1.0f, 1.0f, nullptr);
        } else {
            // The source's own time when the blend will start.
            m_fTransSourceTime += (m_fTransStartTime - time) * m_pkCurSequence->GetFrequency();
            m_bBlendPending = true;
        }
        m_eTransitionState = TRANSITION_BLEND;
        break;
    case NiKFMTool::TRANS_MORPH:
        m_spManager->Morph(m_pkCurSequence, destination, duration, 0, 1.0f, 1.0f);
        m_eTransitionState = TRANSITION_MORPH;
        break;
    case NiKFMTool::TRANS_CROSSFADE:
        m_spManager->CrossFade(m_pkCurSequence, destination, duration, 0, true, 1.0f, nullptr);
        m_eTransitionState = TRANSITION_CROSSFADE;
        break;
    default:
        break;
    }
    // The next sequence and the transition state are set before the rebuild, so the new prediction
    // includes this transition.
    m_eNextID = wanted;
    m_pkNextSequence = destination;
    m_bRebuildTimeline = false;
    RebuildTimeline();
}

// The priority is narrowed to a signed char and must lie within -128 to 127. A given timeSyncID
// has to name a loaded sequence, otherwise the call fails before anything is activated.
bool NiActorManager::ActivateLayeredSequence(SequenceID id, int priority, bool startOver,
                                             float weight, float easeInTime, SequenceID timeSyncID) {
    NiControllerSequence* sequence = GetSequence(id);
    if (!sequence) {
        return false;
    }
    NiControllerSequence* sync = nullptr;
    if (timeSyncID != SEQUENCE_NONE) {
        sync = GetSequence(timeSyncID);
        if (!sync) {
            return false;
        }
    }
    if (!sequence->Activate(static_cast<signed char>(priority), startOver, weight, easeInTime, sync,
                            false)) {
        return false;
    }
    // Being listed here makes UnloadSequence reset playback before it removes the sequence.
    m_kExtraSequences.push_back(id);
    m_bRebuildTimeline = true;
    return true;
}

// Refused while the sequence is still easing in or out. On success the id leaves the layered list
// at once, even if the ease-out has yet to run.
bool NiActorManager::DeactivateLayeredSequence(SequenceID id, float easeOutTime) {
    NiControllerSequence* sequence = GetSequence(id);
    if (!sequence || sequence->GetState() == NiControllerSequence::EASINGIN ||
        sequence->GetState() == NiControllerSequence::EASINGOUT) {
        return false;
    }
    if (!sequence->Deactivate(easeOutTime, false)) {
        return false;
    }
    // The last entry fills the gap, so the order is not kept: removing 5 from 5, 7, 9 leaves 9, 7.
    auto found = std::find(m_kExtraSequences.begin(), m_kExtraSequences.end(), id);
    if (found != m_kExtraSequences.end()) {
        *found = m_kExtraSequences.back();
        m_kExtraSequences.pop_back();
    }
    m_bRebuildTimeline = true;
    return true;
}

// --- callbacks ------------------------------------------------------------------------------

void NiActorManager::AddCallback(CallbackData* data) {
    // Slots emptied by UnregisterCallback are reused before the vector grows, so the walk must
    // skip empty ones wherever they occur.
    for (NiPointer<CallbackData>& slot : m_kCallbacks) {
        if (!slot) {
            slot = data;
            return;
        }
    }
    m_kCallbacks.emplace_back(data);
}

bool NiActorManager::RegisterCallback(EventType type, SequenceID id, NiTextKeyMatch* match) {
    if (type == EVENT_TEXT_KEY && !match) {
        return false;
    }
    if (type != EVENT_TEXT_KEY) {
        match = nullptr;
    }
    // An equal registration is dropped first, so registering twice does not deliver an event
    // twice.
    UnregisterCallback(type, id, match);
    NiPointer<CallbackData> data = new CallbackData;
    data->m_eEventType = type;
    data->m_uiSequenceID = id;
    data->m_spMatchObject = match;
    AddCallback(data);
    m_bRebuildTimeline = true;
    return true;
}

void NiActorManager::UnregisterCallback(EventType type, SequenceID id, NiTextKeyMatch* match) {
    for (NiPointer<CallbackData>& slot : m_kCallbacks) {
        // Text-key registrations are told apart by the identity of the match object, so the caller
        // must pass the same object it registered.
        if (slot && slot->m_eEventType == type && slot->m_uiSequenceID == id &&
            (type != EVENT_TEXT_KEY || slot->m_spMatchObject == match)) {
            // Only this manager's slot is emptied. The registration may be shared with clones,
            // which keep theirs, and the vector does not shrink, so indices stay valid for a walk
            // in progress.
            slot = nullptr;
            m_bRebuildTimeline = true;
            return;
        }
    }
}

// Tells the game at once, without the timeline, which is why current time and event time are the
// same. It is meant for the two activation events only: any type but EVENT_ACTIVATED is reported
// as a deactivation.
void NiActorManager::CallImmediate(EventType type, SequenceID id) {
    if (!m_pkCallbackObject) {
        return;
    }
    // By index: a callback may register more.
    for (size_t i = 0; i < m_kCallbacks.size(); ++i) {
        // The local reference keeps the registration alive if the callback unregisters it. The
        // callback object is tested again for each slot because a callback may clear it.
        NiPointer<CallbackData> data = m_kCallbacks[i];
        if (!data || data->m_eEventType != type ||
            (data->m_uiSequenceID != id && data->m_uiSequenceID != SEQUENCE_ANY) ||
            !m_pkCallbackObject) {
            continue;
        }
        if (type == EVENT_ACTIVATED) {
            m_pkCallbackObject->OnSequenceActivated(this, id, m_fTime, m_fTime);
        } else {
            m_pkCallbackObject->OnSequenceDeactivated(this, id, m_fTime, m_fTime);
        }
    }
}

void NiActorManager::ProcessCallbacks() {
    if (!m_pkCallbackObject || m_kTimeline.IsEmpty()) {
        return;
    }
    bool delivered = false;
    // Only the head is tested, so the timeline must be in ascending order of time. An event at 2.0
    // is not delivered by an update at exactly 2.0 but by the next later one.
    while (m_pkCallbackObject && !m_kTimeline.IsEmpty() &&
           m_kTimeline.GetHead()->m_fEventTime < m_fTime) {
        // Taken off first: the callback may change the plan and the timeline.
        const TimelineData event = *m_kTimeline.GetHead();
        m_kTimeline.RemoveHead();
        delivered = true;
        switch (event.m_eEventType) {
        case EVENT_ACTIVATED:
            m_pkCallbackObject->OnSequenceActivated(this, event.m_uiSequenceID, m_fTime,
                                                    event.m_fEventTime);
            break;
        case EVENT_DEACTIVATED:
            m_pkCallbackObject->OnSequenceDeactivated(this, event.m_uiSequenceID, m_fTime,
                                                      event.m_fEventTime);
            break;
        case EVENT_TEXT_KEY:
            // The key text belongs to the local copy of the event, so the pointer is good only
            // during the call.
            m_pkCallbackObject->OnTextKey(this, event.m_uiSequenceID, event.m_kTextKey.Get(),
                                          event.m_spMatchObject, m_fTime, event.m_fEventTime);
            break;
        case EVENT_END_OF_SEQUENCE:
            m_pkCallbackObject->OnSequenceEnd(this, event.m_uiSequenceID, m_fTime,
                                              event.m_fEventTime);
            break;
        }
    }
    // Delivered events are gone from the timeline, so a new prediction is requested.
    if (delivered) {
        m_bRebuildTimeline = true;
    }
}

// --- cloning --------------------------------------------------------------------------------

NiActorManager* NiActorManager::Clone() {
    // The clone starts idle: target, current sequence, running transition and layered sequences
    // are not carried over.
    auto* clone = new NiActorManager(m_spKFMTool, m_bCumulative);
    if (m_spNIFRoot) {
        NiCloneContext context;
        context.m_eCopyType = COPY_EXACT;
        NiObjectPtr copy = m_spNIFRoot->CloneInContext(context);
        auto* root = NiDynamicCast<NiAVObject>(static_cast<NiObject*>(copy));
        clone->m_spNIFRoot = root;
        // The copied model brings its own controller manager, so it is searched for rather than
        // created. If none is found, all ids below map to null.
        clone->m_spManager =
            static_cast<NiControllerManager*>(FindController(root, &NiControllerManager::ms_RTTI));
        clone->m_spBoneLOD = static_cast<NiBoneLODController*>(
            FindController(root, &NiBoneLODController::ms_RTTI));
    }
    clone->m_pkCallbackObject = m_pkCallbackObject;
    for (auto pos = m_kSequenceMap.GetFirstPos(); pos;) {
        SequenceID id = SEQUENCE_NONE;
        NiControllerSequence* sequence = nullptr;
        m_kSequenceMap.GetNext(pos, id, sequence);
        NiControllerSequence* own = nullptr;
        if (sequence && clone->m_spManager && sequence->GetName()) {
            // Sequences are matched by name, because the clone must play the copies bound to its
            // own model and not the original's.
            own = clone->m_spManager->GetSequenceByName(sequence->GetName());
        }
        // The id is entered even without a sequence; Update then leaves the target waiting.
        clone->m_kSequenceMap.SetAt(id, own);
    }
    for (const NiPointer<CallbackData>& data : m_kCallbacks) {
        if (data) {
            clone->AddCallback(data);
        }
    }
    return clone;
}
