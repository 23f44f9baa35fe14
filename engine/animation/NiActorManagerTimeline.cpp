// The actor manager's timeline: the events it predicts for the current plan (the current
// sequence, the running transition and the rest of a chain), estimated from the set's
// transitions and the sequences' keys, frequencies and key ranges, kept sorted by time.
//
// Two kinds of time meet here: global seconds (the times given to Update) and a
// sequence's own scaled time (its key times); a span of scaled time becomes global time
// when divided by the sequence's frequency.

#include "engine/animation/NiActorManager.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Turns a span of scaled time into seconds: 3 units at frequency 1.5 last 2 seconds. A frequency
// of zero returns the span unchanged, which avoids dividing by zero.
float ActorTimelineSeconds(float span, float frequency) {
    return frequency != 0.0f ? span / frequency : span;
}

// A key's time, or `fallback` when the sequence has no such key.
float ActorTimelineKeyTime(const NiControllerSequence& sequence, const char* key, float fallback) {
    // A null key stands for "start", so a blend pair without a target key enters at the start key
    // if the sequence has one.
    const float time = sequence.GetTextKeyTime(key ? key : "start");
    return time == NiControllerSequence::INVALID_TIME ? fallback : time;
}

} // namespace

// The result is in the sequence's scaled time, ready to be added to an entry time: a stay of 2
// seconds at frequency 1.5 gives 3 units. CHAIN_TO_END is a marker and not a length, so it has to
// be tested before the multiplication. An unknown id stays for 0.
float NiActorManager::StayFor(SequenceID id, float duration, float entry) const {
    const NiControllerSequence* sequence = GetSequence(id);
    if (!sequence) {
        return 0.0f;
    }
    if (duration == NiKFMTool::CHAIN_TO_END) {
        return sequence->GetEndKeyTime() - sequence->GetBeginKeyTime() - entry;
    }
    return duration * sequence->GetFrequency();
}

// Picks the pair whose start key comes soonest after leaveTime, in the source's scaled time.
// completeTime receives the moment that key is reached, counted on from leaveTime without
// wrapping, so it may lie beyond the sequence's end. The early exits return null with completeTime
// equal to leaveTime.
const NiKFMTool::BlendPair* NiActorManager::ChooseBlendPair(SequenceID source,
                                                            const NiKFMTool::Transition* transition,
                                                            float leaveTime,
                                                            float& completeTime) const {
    completeTime = leaveTime;
    const NiControllerSequence* from = GetSequence(source);
    if (!from || !transition || transition->m_eType != NiKFMTool::TRANS_BLEND ||
        transition->m_aBlendPairs.empty() || !transition->m_aBlendPairs[0].GetStartKey()) {
        return nullptr;
    }
    const float span = from->GetEndKeyTime() - from->GetBeginKeyTime();
    float wrapped = leaveTime;
    // Past its end a clamped source reaches no more start keys. Other cycle types are folded back
    // into one cycle: with keys from 0 to 2, a leave time of 5 becomes 5 - 2 * 2 = 1. An empty
    // span uses the begin key, since it cannot be divided by.
    if (leaveTime > from->GetEndKeyTime()) {
        if (from->GetCycleType() == NiControllerSequence::CLAMP) {
            return nullptr;
        }
        wrapped = span > 0.0f ? leaveTime - std::floor(leaveTime / span) * span : from->GetBeginKeyTime();
    }
    const NiKFMTool::BlendPair* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const NiKFMTool::BlendPair& pair : transition->m_aBlendPairs) {
        if (!pair.GetStartKey()) {
            continue;
        }
        const float keyTime = from->GetTextKeyTime(pair.GetStartKey());
        if (keyTime == NiControllerSequence::INVALID_TIME) {
            continue;
        }
        float distance = keyTime - wrapped;
        // A key already behind is counted as reached one span later: key 0.5 seen from 1.5 with a
        // span of 2 gives -1 + 2 = 1.
        if (distance < 0.0f) {
            distance += span;
        }
        // The strict comparison keeps the earlier pair in the list when two are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &pair;
        }
    }
    // When the source has none of the start keys, the completion moves out to FLT_MAX, in effect
    // never.
    completeTime = best ? leaveTime + bestDistance : leaveTime + FLT_MAX;
    return best;
}

// Estimates one step from source to destination. entryTime and leaveTime are the source's scaled
// times where it was entered and where its stay ends. The result holds the target's scaled time
// once the transition is over, the source's time when it is left, and the seconds from entry to
// completion. Null means no estimate, and BuildPlan stops there.
NiPointer<NiActorManager::CompletionInfo> NiActorManager::ComputeCompletionInfo(
    SequenceID source, SequenceID destination, const NiKFMTool::Transition* transition,
    float entryTime, float leaveTime) const {
    NiControllerSequence* from = GetSequence(source);
    NiControllerSequence* to = GetSequence(destination);
    if (!from || !to || !transition) {
        return nullptr;
    }
    NiPointer<CompletionInfo> info = new CompletionInfo;
    const float duration = transition->m_fDuration;
    const float fromFrequency = from->GetFrequency();
    const float toBegin = to->GetBeginKeyTime();
    const float toEnd = to->GetEndKeyTime();
    const float toSpan = toEnd - toBegin;
    info->m_fSourceLeaveTime = leaveTime;
    // Time played in the source plus the transition itself: entry 1, leave 4, frequency 1.5 and
    // duration 0.25 give 2 + 0.25 = 2.25 seconds. A blend that waits for a start key replaces this
    // value below.
    info->m_fTimeToComplete = ActorTimelineSeconds(leaveTime - entryTime, fromFrequency) + duration;

    switch (transition->m_eType) {
    case NiKFMTool::TRANS_BLEND: {
        const auto& pairs = transition->m_aBlendPairs;
        if (pairs.empty() || !pairs[0].GetStartKey()) {
            // Starts at once (a first pair without start key decides, whatever follows).
            info->m_fDestTime =
                ActorTimelineKeyTime(*to, pairs.empty() ? nullptr : pairs[0].GetTargetKey(), toBegin);
            break;
        }
        float complete = leaveTime;
        const NiKFMTool::BlendPair* pair = ChooseBlendPair(source, transition, leaveTime, complete);
        if (pair) {
            info->m_fDestTime = ActorTimelineKeyTime(*to, pair->GetTargetKey(), toBegin);
            info->m_fSourceLeaveTime = from->GetTextKeyTime(pair->GetStartKey());
        } else {
            info->m_fSourceLeaveTime = from->GetEndKeyTime();
            info->m_fDestTime = toBegin;
        }
        // Uses the unwrapped time from ChooseBlendPair, so a wait that runs into the next cycle
        // counts in full: entry 0, leave 1.5, key 0.5, span 2 and frequency 1 complete at 2.5, to
        // which the duration is added.
        info->m_fTimeToComplete = ActorTimelineSeconds(complete - entryTime, fromFrequency) + duration;
        break;
    }
    case NiKFMTool::TRANS_MORPH: {
        const float matched = to->FindMorphFrame(from, ActorTimelineSeconds(leaveTime, fromFrequency));
        const float played = duration == NiKFMTool::CHAIN_TO_END ? toSpan - entryTime
                                                                 : duration * to->GetFrequency();
        const float remaining = toEnd - matched;
        // No wrap is needed while the target can play on from the matched frame without passing
        // its end; the span test also guards the division below.
        if (remaining >= played || toSpan <= 0.0f) {
            info->m_fDestTime = matched + played;
        } else {
            // Takes off as many whole cycles as bring the time back into the range: keys from 0 to
            // 2, matched 1.5 and played 1 leave 0.5 remaining, so one cycle goes and the target
            // stands at 0.5.
            const float cycles = std::ceil((played - remaining) / toSpan);
            info->m_fDestTime = matched + played - cycles * toSpan;
        }
        break;
    }
    case NiKFMTool::TRANS_CROSSFADE: {
        // The target already runs during the fade, so it stands this far in when the fade ends.
        const float played = duration * to->GetFrequency();
        if (toSpan >= played) {
            info->m_fDestTime = played;
        } else if (to->GetCycleType() == NiControllerSequence::CLAMP || toSpan <= 0.0f) {
            info->m_fDestTime = toSpan;
        } else {
            // Rounding up and taking one cycle less puts an exact multiple at the end of the span
            // and not at 0: with a span of 2, played 5 gives 5 - 2 * 2 = 1, and played 4 gives 2.
            const float cycles = std::ceil(played / toSpan);
            info->m_fDestTime = played - (cycles - 1.0f) * toSpan;
        }
        break;
    }
    default:
        // Nested chains and other kinds are not estimated.
        return nullptr;
    }
    return info;
}

// Fills one step for each sequence still to come, in playing order; the current sequence gets
// none. Without a running transition the plan stays empty. A step's deactivation is known only
// once the way to its successor has been estimated, so the loop writes it one round later and the
// last step never gets one.
void NiActorManager::BuildPlan(std::vector<PlanStep>& plan) const {
    plan.clear();
    if (m_eTransitionState == TRANSITION_NONE) {
        return;
    }
    const NiKFMTool::Transition* previousTransition = m_spKFMTool->GetTransition(m_eCurID, m_eNextID);
    // -FLT_MAX marks a source time that is not set. The same value is passed as entry and leave
    // time because only the destination time is read from this first estimate.
    const float sourceTime = m_fTransSourceTime == -FLT_MAX ? 0.0f : m_fTransSourceTime;
    NiPointer<CompletionInfo> first =
        ComputeCompletionInfo(m_eCurID, m_eNextID, previousTransition, sourceTime, sourceTime);
    if (!first) {
        return;
    }
    // The chain counts only if its front is the sequence now being entered; otherwise the plan is
    // that one sequence.
    const bool chained = m_bChainActive && !m_kChainIDs.empty() && m_kChainIDs.front() == m_eNextID;
    const size_t count = chained ? m_kChainIDs.size() : 1;
    PlanStep step;
    step.m_uiID = m_eNextID;
    step.m_fEntry = first->m_fDestTime;
    step.m_fActivation = m_fTransEndTime;
    step.m_fLeave = step.m_fEntry + (count > 1 ? StayFor(m_eNextID, m_kChainDurations.front(), step.m_fEntry) : 0.0f);
    plan.push_back(step);

    float running = m_fTransStartTime;
    for (size_t i = 1; i < count; ++i) {
        PlanStep& previous = plan.back();
        const SequenceID id = m_kChainIDs[i];
        const NiKFMTool::Transition* transition = m_spKFMTool->GetTransition(previous.m_uiID, id);
        NiPointer<CompletionInfo> info =
            ComputeCompletionInfo(previous.m_uiID, id, transition, previous.m_fEntry, previous.m_fLeave);
        if (!info || !previousTransition) {
            // No way on between these elements: the plan is not estimated past here.
            break;
        }
        // Not null here: ComputeCompletionInfo gives no info when the source sequence is missing.
        const NiControllerSequence* sequence = GetSequence(previous.m_uiID);
        // Running is the moment the transition into this step began. Add that transition's
        // duration and the time played from entry to leave: start 10, duration 0.5, entry 0, leave
        // 3 and frequency 1.5 give 12.5, which is also the start of the next transition.
        previous.m_fDeactivation =
            running + previousTransition->m_fDuration +
            ActorTimelineSeconds(info->m_fSourceLeaveTime - previous.m_fEntry, sequence->GetFrequency());
        running = previous.m_fDeactivation;

        PlanStep next;
        next.m_uiID = id;
        next.m_fEntry = info->m_fDestTime;
        // Activation marks the end of a transition, so it grows by playing time and next
        // transition together: 10.5 + 2 + 0.25 = 12.75.
        next.m_fActivation = previous.m_fActivation + info->m_fTimeToComplete;
        next.m_fLeave = next.m_fEntry + (i + 1 < count ? StayFor(id, m_kChainDurations[i], next.m_fEntry) : 0.0f);
        // The push may move the vector's storage, so the reference to the previous step must not
        // be used after it.
        plan.push_back(next);
        previousTransition = transition;
    }
}

// Gives the global time at which a matching key is due, or -FLT_MAX for no event. Layered
// sequences and the current one are asked directly from m_fTime on; others are found through the
// plan.
float NiActorManager::EstimateKeyTime(SequenceID id, NiTextKeyMatch& match,
                                      const std::vector<PlanStep>& plan) const {
    NiControllerSequence* sequence = GetSequence(id);
    if (!sequence) {
        return -FLT_MAX;
    }
    if (IsLayered(id) || id == m_eCurID) {
        float time = sequence->FindNextKeyTime(match, m_fTime);
        if (time == NiControllerSequence::INVALID_TIME || time < m_fTime) {
            return -FLT_MAX;
        }
        // Layered sequences return before the transition checks, which concern only the current
        // sequence.
        if (IsLayered(id)) {
            return time;
        }
        if (time == m_fTime) {
            // Only a key at the very beginning counts at once.
            if (sequence->GetTextKeyTime(match) != sequence->GetBeginKeyTime()) {
                return -FLT_MAX;
            }
            time = sequence->FindNextKeyTime(match, m_fTime); // the reported name again
        }
        // The current sequence is left when the transition starts: with a start at 10, a key at
        // 10.4 is dropped and one at exactly 10 stays.
        if (m_eTransitionState != TRANSITION_NONE && time > m_fTransStartTime) {
            return -FLT_MAX;
        }
        return time;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].m_uiID != id) {
            continue;
        }
        const float keyTime = sequence->GetTextKeyTime(match);
        // A step with a successor is left at m_fLeave, so later keys are not reached; the last
        // step has no such limit. Only the first step with this id is looked at, even if the chain
        // repeats it.
        if (keyTime == NiControllerSequence::INVALID_TIME ||
            (i + 1 < plan.size() && keyTime > plan[i].m_fLeave)) {
            return -FLT_MAX;
        }
        // Counts on from the activation, when the sequence stands at its entry time: activation
        // 10.5, entry 1, key 4 and frequency 1.5 give 12.5.
        return plan[i].m_fActivation +
               ActorTimelineSeconds(keyTime - plan[i].m_fEntry, sequence->GetFrequency());
    }
    return -FLT_MAX;
}

float NiActorManager::EstimateEventTime(EventType type, SequenceID id, NiTextKeyMatch* match,
                                        const std::vector<PlanStep>& plan) const {
    switch (type) {
    case EVENT_ACTIVATED:
        // The current sequence is already active and layered ones are not part of the plan, so
        // neither has an activation to predict.
        if (IsLayered(id) || id == m_eCurID) {
            return -FLT_MAX;
        }
        for (const PlanStep& step : plan) {
            if (step.m_uiID == id) {
                return step.m_fActivation;
            }
        }
        return -FLT_MAX;
    case EVENT_DEACTIVATED:
        if (IsLayered(id)) {
            return -FLT_MAX;
        }
        if (id == m_eCurID) {
            // The current sequence ends where the transition begins; a start already past yields
            // no event.
            return m_eTransitionState != TRANSITION_NONE && m_fTransStartTime >= m_fTime
                       ? m_fTransStartTime
                       : -FLT_MAX;
        }
        for (const PlanStep& step : plan) {
            if (step.m_uiID == id) {
                return step.m_fDeactivation;
            }
        }
        return -FLT_MAX;
    case EVENT_TEXT_KEY:
        return match ? EstimateKeyTime(id, *match, plan) : -FLT_MAX;
    case EVENT_END_OF_SEQUENCE: {
        // A local match for "end" leaves the callback's own match object untouched.
        NiTextKeyMatch end("end");
        return EstimateKeyTime(id, end, plan);
    }
    }
    return -FLT_MAX;
}

// Keeps the list sorted. Passing over equal times places a new event behind those already there,
// so simultaneous events stay in the order of insertion. For an empty list or a latest time the
// position is null, and the order relies on the list appending then.
void NiActorManager::InsertEvent(float time, EventType type, SequenceID id, NiTextKeyMatch* match,
                                 const char* key) {
    auto pos = m_kTimeline.GetHeadPos();
    while (pos && m_kTimeline.GetAt(pos)->m_fEventTime <= time) {
        pos = m_kTimeline.GetNextPos(pos);
    }
    TimelineData* event = m_kTimeline.InsertNewBefore(pos);
    event->m_fEventTime = time;
    event->m_eEventType = type;
    event->m_uiSequenceID = id;
    event->m_spMatchObject = match;
    event->m_kTextKey.Set(key);
}

// Discards all events and predicts them anew from the registered callbacks. The plan is built once
// and shared, so every estimate rests on the same steps. Empty callback slots are skipped, and
// SEQUENCE_ANY is spread over each sequence in the map.
void NiActorManager::RebuildTimeline() {
    m_kTimeline.RemoveAll();
    std::vector<PlanStep> plan;
    BuildPlan(plan);
    std::vector<SequenceID> ids;
    for (size_t slot = 0; slot < m_kCallbacks.size(); ++slot) {
        const CallbackData* data = m_kCallbacks[slot];
        if (!data) {
            continue;
        }
        ids.clear();
        if (data->m_uiSequenceID == SEQUENCE_ANY) {
            for (auto pos = m_kSequenceMap.GetFirstPos(); pos;) {
                SequenceID id = SEQUENCE_NONE;
                NiControllerSequence* sequence = nullptr;
                m_kSequenceMap.GetNext(pos, id, sequence);
                ids.push_back(id);
            }
        } else {
            ids.push_back(data->m_uiSequenceID);
        }
        NiTextKeyMatch* match = data->m_spMatchObject;
        for (SequenceID id : ids) {
            const float time = EstimateEventTime(data->m_eEventType, id, match, plan);
            if (time == -FLT_MAX) {
                continue;
            }
            // Read only after the estimate, since the key search works on this same match object.
            const char* key = match ? match->GetLastMatchedText() : nullptr;
            InsertEvent(time, data->m_eEventType, id, match, key);
            const NiControllerSequence* sequence = GetSequence(id);
            const NiTextKeyExtraData* keys = sequence ? sequence->GetTextKeys() : nullptr;
            if (data->m_eEventType != EVENT_TEXT_KEY || !key || !keys) {
                continue;
            }
            // Keys at the same time as the reported one each get their own event.
            const std::string reported = key;
            const unsigned int count = keys->GetNumKeys();
            unsigned int first = 0;
            while (first < count && (!keys->GetKeys()[first].GetText() ||
                                     reported != keys->GetKeys()[first].GetText())) {
                ++first;
            }
            // If the reported text is not found, first equals count and this loop does not run.
            // Starting behind the reported key keeps it from being inserted twice.
            for (unsigned int k = first + 1; k < count; ++k) {
                if (keys->GetKeys()[k].GetTime() == keys->GetKeys()[first].GetTime()) {
                    InsertEvent(time, data->m_eEventType, id, match, keys->GetKeys()[k].GetText());
                }
            }
        }
    }
    // The list is sorted, so its tail is the latest event. An empty timeline ends at FLT_MAX,
    // which no finite time exceeds.
    m_fTimelineEnd = m_kTimeline.IsEmpty() ? FLT_MAX : m_kTimeline.GetTail()->m_fEventTime;
}
