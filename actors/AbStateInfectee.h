#pragma once
// The holder of an actor's abnormal states (poison, stun, buffs). Every Char is one; its
// first eight virtual operations are the holder's. It keeps one AbStateInst per held
// state (buffs first, newest first; then debuffs, oldest first; states of any other
// category last), the counters that block movement, skills and actions, the sums of the
// hiding and untouchable keys, the key-29 total the skill timing reads and the tint the
// windows show. The Char adds the reactions (effects, actions, freezing, stealth).

#include "data/DataRow.h"
#include "effects/Effect.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

// One held state: its AbState row id, the seconds left (below 0: endless), its two
// visual effects and the name of the effect its end plays ("-": none).
class AbStateInst : public IEffectDestroyMessenger {
public:
    static constexpr std::size_t kEndEffectSize = 64;

    AbStateInst(std::uint16_t id, float remaining) : m_usId(id), m_fRemaining(remaining) {}
    ~AbStateInst() override;

    // An effect of the state is gone: its pointer is forgotten.
    void OnEffectDestroyed(Effect* pkEffect) override;
    // Starts listening to the destruction of both effects.
    void ListenToEffects();
    void SetEndEffect(std::string_view name);
    const char* GetEndEffect() const { return m_acEndEffect; }

    std::uint16_t m_usId = 0;
    float m_fRemaining = -1.0f;
    Effect* m_pkStartEffect = nullptr;
    Effect* m_pkKeepEffect = nullptr;
    // The level the server sent for the state's key (0 until then).
    std::int32_t m_iSubLevel = 0;

private:
    friend class AbStateInfectee;
    char m_acEndEffect[kEndEffectSize] = {};
    // What the add counted (so that the remove takes back exactly that).
    std::int8_t m_cMoveBlock = 0;
    std::int8_t m_cSkillBlock = 0;
    std::int8_t m_cKey38 = 0;
    std::int32_t m_iKey29 = 0;
    bool m_bCounted = false;
};

class AbStateInfectee {
public:
    using StateList = std::list<std::unique_ptr<AbStateInst>>;

    // What other subsystems do for the states; an empty slot does nothing.
    struct Hooks {
        // A guild-quit state (key 289) comes and goes: the mini map's guild-quit panel
        // and the client guild model's flag (MiniMapWin and GuildTask answer it).
        std::function<void(bool shown)> m_kGuildQuitPanel;
        // The local player is held: a route the map navigator follows stops, with its
        // notice in the information window (MapNavigator and GTInformWin answer it).
        std::function<void()> m_kStopRoute;
        // The local player's scan state (key 374): the mini map's scan display starts,
        // or its marks are cleared and it stops (MiniMapWin answers it).
        std::function<void(bool on)> m_kMiniMapScan;
        // The numbered countdown of the time-attack states (EffectMgr's countdown play
        // answers it).
        std::function<void(const char* name, std::uint16_t stateId)> m_kCountdownEffect;
    };
    static Hooks& GetHooks();

    AbStateInfectee() = default;
    AbStateInfectee(const AbStateInfectee&) = delete;
    AbStateInfectee& operator=(const AbStateInfectee&) = delete;

    // ---- the virtual operations, in slot order -------------------------------------------
    // The holder's bookkeeping of a state that arrives (or leaves).
    virtual void OnAbStateAdded(AbStateInst& state, bool quiet);
    virtual void OnAbStateRemoved(AbStateInst& state, bool quiet);
    // The flags and sums of a state's key (`remove` set when it leaves, delta +1 or -1).
    virtual void ApplyAbStateKind(std::uint32_t key, bool remove, std::int32_t delta);
    // Whether others may see the char under its states: it is visible and shown to
    // others, or the local player is of class 15.
    virtual bool IsActionBlocked() const;
    // The server's start and end of a state by key; the holder alone does nothing.
    virtual bool OnAbStateViewStart(std::uint32_t key, float time, bool quiet);
    virtual void OnAbStateViewEnd(std::uint32_t key);
    // The tint of the first held state that has one.
    virtual std::uint32_t GetAbStateFlags() const;
    virtual ~AbStateInfectee();

    // ---- adding and removing -------------------------------------------------------------
    // Adds the state of the AbState row id, or refreshes its time when it is held (a view
    // with the restart flag restarts its effects too). Always true.
    bool AddAbState(std::uint16_t id, float time, bool quiet);
    void RemoveAbState(std::uint16_t id, bool quiet);
    void RemoveAll(bool quiet);
    // The remaining times count down to `time` (seconds); states stay when they run out.
    void UpdateTimes(float time);

    // ---- queries -----------------------------------------------------------------------
    const StateList& GetAbStateList() const { return m_kStates; }
    std::uint32_t GetStateCount() const { return static_cast<std::uint32_t>(m_kStates.size()); }
    AbStateInst* FindHeldState(std::uint16_t id) const;
    // Some held state's AbState row has the key.
    bool HasAbState(std::uint32_t key) const;
    // Every held state whose AbState row has the key takes the remaining time (ms, as
    // the server counts it).
    void SetRemainingOfKey(std::uint32_t key, std::uint32_t remainingMs);
    // The first held state with an AbState row has the key.
    bool FirstAbStateIs(std::uint32_t key) const;
    // Some held state's sub-state has the key in one of its pairs.
    bool HasSubStateKey(std::uint32_t key) const;
    // Some held state's sub-state (name not starting with "-") has the type.
    bool HasSubStateType(std::uint32_t type) const;
    // The first held state whose sub-state has the type; null when none.
    AbStateInst* FindAbStateByView(std::uint32_t type) const;
    // The AbStateView row of every held state whose view name does not start with "-".
    void CollectViews(std::vector<DataRow>& out) const;
    static bool GetSubStateValue(const DataRow& sub, std::uint32_t key, std::int32_t& value);
    // The sub-state row a held state counts with: by name and level, else by name.
    static DataRow FindSubStateOf(const AbStateInst& state);
    std::int32_t GetKey29Total() const { return m_iKey29Total; }

    // ---- counters ----------------------------------------------------------------------
    // Movement is refused while the move-block count is non-zero or sum A (keys 335 and
    // 562) is above 0, skills while the skill-block count is non-zero, further actions
    // while the key-38 count is above 0.
    std::int32_t GetMoveLockCount() const { return m_iMoveBlockCount; }
    std::int32_t GetSkillBlockCount() const { return m_iSkillBlockCount; }
    std::int32_t GetActLockCount() const { return m_iKey38Count; }
    std::int32_t GetKind335Sum() const { return m_iSumA; }
    std::int32_t GetSumB() const { return m_iSumB; }
    std::int32_t GetSumC() const { return m_iSumC; }
    bool IsMoveBlocked() const { return m_iMoveBlockCount != 0; }
    // Test seams for the counters the framework reads.
    void SetMoveLockCount(std::int32_t count) { m_iMoveBlockCount = count; }
    void SetActLockCount(std::int32_t count) { m_iKey38Count = count; }
    // None of the three acting locks is held.
    bool IsFreeToAct() const;
    bool IsVisibleUnderStates() const { return m_ucVisible != 0; }
    void SetVisibleUnderStates(bool visible) { m_ucVisible = visible ? 1 : 0; }
    // Others see the actor unless a stealth state (key 77) hides it from them.
    bool IsShownToOthers() const { return m_ucShownToOthers != 0; }
    void SetShownToOthers(bool shown) { m_ucShownToOthers = shown ? 1 : 0; }

    // Set once the owner's destructor runs: state reactions then do nothing.
    void MarkBeingDestroyed() { m_ucBeingDestroyed = 1; }
    bool IsBeingDestroyed() const { return m_ucBeingDestroyed != 0; }

private:
    void RefreshTint();

    float m_fLastUpdateTime = -1.0f;
    StateList m_kStates;
    std::int32_t m_iMoveBlockCount = 0;
    std::int32_t m_iSkillBlockCount = 0;
    std::int32_t m_iKey38Count = 0;
    std::uint8_t m_ucVisible = 1;
    std::uint8_t m_ucShownToOthers = 1;
    std::int32_t m_iSumA = 0;
    std::int32_t m_iSumB = 0;
    std::int32_t m_iSumC = 0;
    std::int32_t m_iKey29Total = 0;
    std::uint32_t m_uiTint = 0;
    std::uint8_t m_ucBeingDestroyed = 0;
};
