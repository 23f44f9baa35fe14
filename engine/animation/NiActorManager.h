#pragma once
// The game's handle on one animated model. Built from an animation set (NiKFMTool), it
// loads the model's NIF file, puts a controller manager on the animation root the set
// names and loads every sequence of the set from its KF file, keyed by event code. The
// game then only names the sequence it wants next (the target); each update looks up
// the transition the set defines from the current sequence, starts it (blend, morph,
// cross-fade, or a chain through intermediate sequences), finishes it when its time is
// up, and tells the game's callback object when sequences become active or inactive,
// reach a text key or reach their "end". Layered sequences play beside the current one.
//
// Callbacks other than the immediate (de)activations come from a timeline of predicted
// events, recomputed only when the plan changes, delivered strictly after their time.
// Clones share the animation set and the callback registrations.

#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTextKeyMatch.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiTMap.h"
#include "engine/core/NiTObjectList.h"

#include <cfloat>
#include <cstdint>
#include <deque>
#include <vector>

class NiAVObject;
class NiStream;

class NiActorManager : public NiRefObject {
public:
    using SequenceID = std::uint32_t;
    static constexpr SequenceID SEQUENCE_NONE = 0xFFFFFFFEu;
    static constexpr SequenceID SEQUENCE_ANY = 0xFFFFFFFFu;

    enum EventType : std::uint32_t {
        EVENT_ACTIVATED = 0,
        EVENT_DEACTIVATED = 1,
        EVENT_TEXT_KEY = 2,
        EVENT_END_OF_SEQUENCE = 3,
    };
    enum TransitionState : std::uint32_t {
        TRANSITION_NONE = 0,
        TRANSITION_BLEND = 1,
        TRANSITION_MORPH = 2,
        TRANSITION_CROSSFADE = 3,
    };

    // Implemented by the game. The current time is the update that delivers the event;
    // the event time is when it was estimated to happen.
    class CallbackObject {
    public:
        virtual ~CallbackObject() = default;
        virtual void OnSequenceActivated(NiActorManager* manager, SequenceID id, float currentTime,
                                         float eventTime) = 0;
        virtual void OnSequenceDeactivated(NiActorManager* manager, SequenceID id,
                                           float currentTime, float eventTime) = 0;
        virtual void OnTextKey(NiActorManager* manager, SequenceID id, const char* textKey,
                               const NiTextKeyMatch* matchObject, float currentTime,
                               float eventTime) = 0;
        virtual void OnSequenceEnd(NiActorManager* manager, SequenceID id, float currentTime,
                                   float eventTime) = 0;
    };

    // One registration; shared between an actor manager and its clones.
    class CallbackData : public NiRefObject {
    public:
        EventType m_eEventType = EVENT_ACTIVATED;
        SequenceID m_uiSequenceID = SEQUENCE_ANY;
        NiTextKeyMatchPtr m_spMatchObject; // text-key events only
    };

    // One predicted event.
    struct TimelineData {
        float m_fEventTime = 0.0f;
        EventType m_eEventType = EVENT_ACTIVATED;
        SequenceID m_uiSequenceID = SEQUENCE_NONE;
        NiTextKeyMatchPtr m_spMatchObject;
        // A copy of the reported key name: the timeline may outlive an unloaded sequence.
        NiHeapString m_kTextKey;
    };

    // The timing of one transition step, in the source's entry-based times.
    class CompletionInfo : public NiRefObject {
    public:
        float m_fDestTime = 0.0f;       // the destination's sequence time at completion
        float m_fTimeToComplete = 0.0f; // global seconds from the source's entry
        float m_fSourceLeaveTime = 0.0f; // the source's sequence time when the step starts
    };

    // Reads the KFM file and builds the actor manager; null when the file does not read
    // (any code but 0) or, with `loadFiles`, when the model cannot be loaded.
    static NiActorManager* Create(const char* kfmPath, bool cumulative = false, bool loadFiles = true,
                                  NiStream* stream = nullptr);
    static NiActorManager* CreateFromTool(NiKFMTool* tool, const char* kfmPath,
                                          bool cumulative = false, bool loadFiles = true,
                                          NiStream* stream = nullptr);
    NiActorManager(NiKFMTool* tool, bool cumulative);
    ~NiActorManager() override;
    NiActorManager(const NiActorManager&) = delete;
    NiActorManager& operator=(const NiActorManager&) = delete;

    // --- loading ----------------------------------------------------------------------------
    bool LoadModelAndSequences(NiStream& stream);
    void LoadSequences(NiStream& stream);
    // Moves the controller manager (and its sequences) onto the new model.
    bool ReplaceModelRoot(NiAVObject* root);
    bool SetSequence(SequenceID id, NiControllerSequence* sequence);
    void UnloadSequence(SequenceID id);

    // --- queries ----------------------------------------------------------------------------
    NiControllerSequence* GetSequence(SequenceID id) const;
    SequenceID LookupSequenceId(const char* name) const;
    NiKFMTool* GetKFMTool() const { return m_spKFMTool; }
    NiAVObject* GetNIFRoot() const { return m_spNIFRoot; }
    NiControllerManager* GetControllerManager() const { return m_spManager; }
    // The model's bone level-of-detail controller (first found), or null.
    NiBoneLODController* GetBoneLODController() const { return m_spBoneLOD; }
    SequenceID GetCurrentSequenceID() const { return m_eCurID; }
    SequenceID GetTargetSequenceID() const { return m_eTargetID; }
    SequenceID GetNextSequenceID() const { return m_eNextID; }
    TransitionState GetTransitionState() const { return m_eTransitionState; }
    bool IsChainActive() const { return m_bChainActive; }
    float GetChainNextTime() const { return m_fChainNextTime; }
    float GetTransStartTime() const { return m_fTransStartTime; }
    float GetTransEndTime() const { return m_fTransEndTime; }
    bool GetBlendPending() const { return m_bBlendPending; }
    float GetTime() const { return m_fTime; }
    CallbackObject* GetCallbackObject() const { return m_pkCallbackObject; }
    void SetCallbackObject(CallbackObject* object) { m_pkCallbackObject = object; }
    const NiTObjectList<TimelineData>& GetTimeline() const { return m_kTimeline; }
    // The node pool every actor manager's timeline draws from (process-wide).
    static NiTNodeBlockPool& GetTimelinePool() {
        return NiTObjectAllocator::Pool<NiTObjectList<TimelineData>::Item>();
    }
    // Gives the pool's memory back (the animation library's shut-down); refused, with
    // nothing changed, while a timeline still holds records.
    static bool ReleaseTimelinePool() { return GetTimelinePool().FreeAll(); }
    const std::vector<SequenceID>& GetLayeredSequences() const { return m_kExtraSequences; }

    // --- control ----------------------------------------------------------------------------
    bool SetTargetSequence(SequenceID id);
    void Reset();
    void Update(float time);
    bool ActivateLayeredSequence(SequenceID id, int priority, bool startOver, float weight,
                                 float easeInTime, SequenceID timeSyncID);
    bool DeactivateLayeredSequence(SequenceID id, float easeOutTime);

    // --- callbacks --------------------------------------------------------------------------
    bool RegisterCallback(EventType type, SequenceID id, NiTextKeyMatch* match = nullptr);
    void UnregisterCallback(EventType type, SequenceID id, NiTextKeyMatch* match = nullptr);

    NiActorManager* Clone();

    // --- the timeline -----------------------------------------------------------------------
    void RebuildTimeline();
    NiPointer<CompletionInfo> ComputeCompletionInfo(SequenceID source, SequenceID destination,
                                                    const NiKFMTool::Transition* transition,
                                                    float entryTime, float leaveTime) const;
    const NiKFMTool::BlendPair* ChooseBlendPair(SequenceID source,
                                                const NiKFMTool::Transition* transition,
                                                float leaveTime, float& completeTime) const;

private:
    // One element of the planned course after the current sequence.
    struct PlanStep {
        SequenceID m_uiID = SEQUENCE_NONE;
        float m_fEntry = 0.0f;      // sequence time on completion of the step into it
        float m_fLeave = 0.0f;      // sequence time at which the step out of it starts
        float m_fActivation = 0.0f; // global time the step into it completes
        float m_fDeactivation = -FLT_MAX; // global time the step out of it starts
    };

    void ProcessCallbacks();
    void CallImmediate(EventType type, SequenceID id);
    void StopCurrent();
    bool IsLayered(SequenceID id) const;
    void AddCallback(CallbackData* data);
    // The planned course (empty without a running transition).
    void BuildPlan(std::vector<PlanStep>& plan) const;
    float EstimateEventTime(EventType type, SequenceID id, NiTextKeyMatch* match,
                            const std::vector<PlanStep>& plan) const;
    float EstimateKeyTime(SequenceID id, NiTextKeyMatch& match,
                          const std::vector<PlanStep>& plan) const;
    void InsertEvent(float time, EventType type, SequenceID id, NiTextKeyMatch* match,
                     const char* key);
    float StayFor(SequenceID id, float duration, float entry) const;
    static NiTimeController* FindController(NiAVObject* object, const NiRTTI* type);

    NiKFMToolPtr m_spKFMTool;
    NiPointer<NiAVObject> m_spNIFRoot;
    NiControllerManagerPtr m_spManager;
    NiBoneLODControllerPtr m_spBoneLOD;
    CallbackObject* m_pkCallbackObject = nullptr;
    SequenceID m_eTargetID = SEQUENCE_NONE;
    float m_fTime = -FLT_MAX;
    float m_fTimelineEnd = FLT_MAX;
    bool m_bRebuildTimeline = false;
    bool m_bBlendPending = false;
    TransitionState m_eTransitionState = TRANSITION_NONE;
    float m_fTransStartTime = FLT_MAX;
    float m_fTransEndTime = -FLT_MAX;
    float m_fTransSourceTime = -FLT_MAX;
    // The target key of the pending blend's pair (a copy: the set may be edited meanwhile).
    NiHeapString m_kBlendTargetKey;
    SequenceID m_eCurID = SEQUENCE_NONE;
    NiControllerSequence* m_pkCurSequence = nullptr;
    SequenceID m_eNextID = SEQUENCE_NONE;
    NiControllerSequence* m_pkNextSequence = nullptr;
    float m_fChainNextTime = -FLT_MAX;
    std::deque<SequenceID> m_kChainIDs;
    std::deque<float> m_kChainDurations;
    bool m_bChainActive = false;
    bool m_bCumulative = false;
    NiTMap<SequenceID, NiControllerSequence*> m_kSequenceMap{37};
    std::vector<NiPointer<CallbackData>> m_kCallbacks;
    NiTObjectList<TimelineData> m_kTimeline;
    std::vector<SequenceID> m_kExtraSequences;
};

NiSmartPointer(NiActorManager);
