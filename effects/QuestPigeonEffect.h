#pragma once
// The messenger bird that brings a quest letter to a character: an animated bird (its own
// actor manager of the "LetterWing" set) placed near the camera that circles in towards
// the character, plays its catch animation on arrival and lets the quest news window
// appear when a new quest is announced for the player's level. It gives up after 60 s.

#include "data/DataRow.h"
#include "effects/Effect.h"

#include <functional>
#include <list>

class NiActorManager;

class QuestPigeonEffect : public Effect {
    NiDeclareRTTI;

public:
    enum State : std::int32_t { FLYING = 0, CATCHING = 1, DONE = 2, WAITING = 3 };
    static constexpr std::int32_t kFlightSequence = 202000;
    static constexpr std::int32_t kCatchSequence = 501000;
    static constexpr std::int32_t kNoSequence = -2;
    static constexpr float kTurnRate = 7.0f;        // degrees per second
    static constexpr float kTargetHeight = 70.0f;
    static constexpr float kCatchDistance = 5.0f;
    static constexpr float kSlowDistance = 50.0f;
    static constexpr float kApproachRate = 2.2f;    // step per second of flight
    static constexpr float kSlowFactor = 0.9f;
    static constexpr float kMinStep = 5.0f;
    static constexpr float kTimeLimit = 60.0f;

    // The bird's actor manager (held) flying to the target character (the effect's owner).
    QuestPigeonEffect(NiActorManager* pkActorManager, Char* pkTarget);
    ~QuestPigeonEffect() override;

    void Start(float fTime) override;
    void Update(float fTime) override;
    bool IsFinished(float fTime) const override;

    // Places the bird by the camera for its target; false (not placed) without target.
    void PlacePigeon();
    void ReadSequenceKeys();
    void ProcessSequenceKeys(float fTime);

    State GetState() const { return static_cast<State>(m_iState); }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetHeading() const { return m_fHeading; }
    void SetHeading(float fHeading) { m_fHeading = fHeading; }
    bool IsPlaced() const { return m_bPlaced; }
    std::int32_t GetSequenceId() const { return m_iSequenceId; }
    NiActorManager* GetActorManager() const { return m_spActorManager; }
    std::size_t GetCueCount() const { return m_kKeys.size(); }

    // Shows the quest news window when a new quest is announced for the player's level
    // (the game framework answers it; unset, nothing is shown).
    using QuestNewsHook = std::function<void()>;
    static void SetQuestNewsHook(QuestNewsHook hook) { GetQuestNewsHook() = std::move(hook); }
    static QuestNewsHook& GetQuestNewsHook();

private:
    struct Cue {
        bool m_bFired = false;
        float m_fTime = 0.0f;
        DataRow m_kRow;
    };
    Char* FindTarget() const;
    static void ShowQuestNews();

    NiPointer<NiActorManager> m_spActorManager;
    bool m_bPlaced = true;
    NiPoint3 m_kStartPos{0.0f, 0.0f, 0.0f};
    float m_fHeading = 0.0f;
    std::int32_t m_iState = WAITING;
    float m_fSpeed = 0.0f;
    std::int32_t m_iSequenceId = kNoSequence;
    std::list<Cue> m_kKeys;
};
