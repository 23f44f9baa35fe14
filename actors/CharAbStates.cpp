// The Char's reactions to its abnormal states: the server's start and end by key, the
// states' effects, the action a state plays, freezing, stealth and its spectral glow, the
// speed trail, head items, the mini map's scan and knock-ups.

#include "actors/ActionInfoSet.h"
#include "actors/Char.h"
#include "actors/MainChar.h"
#include "actors/SpactralGlowController.h"
#include "data/AbStateRows.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// Turns the start and end of abnormal states into what the player sees on a Char. A state arrives
// by key in OnAbStateViewStart, which may freeze the char, passes the row's id to AddAbState and
// then tries to play the action named in the view row; OnAbStateViewEnd thaws and removes by the
// same lookup. OnAbStateAdded and OnAbStateRemoved do the work tied to single keys and own the
// start and keep effect pointers held in each AbStateInst. Keys and ids are different numbers: an
// instance stores only the id, so its row must be fetched before its key can be compared.
constexpr std::uint32_t kAbFreezeKey = 358;
constexpr std::uint32_t kAbFreezePairKey = 110;
constexpr std::uint32_t kAbSpeedKey = 367;
constexpr std::uint32_t kAbCancelKey = 372;
constexpr std::uint32_t kAbStealthKey = 373;
constexpr std::uint32_t kAbScanKey = 374;
constexpr std::uint32_t kAbHeadKey = 376;
constexpr std::uint32_t kAbKnockUpKey = 463;
constexpr std::int32_t kAbDeathGroup = 500000;
constexpr std::int32_t kAbSkillGroupA = 600000;
constexpr std::int32_t kAbSkillGroupB = 700000;
// An action whose code equals this one plays at rate 1 instead of being stretched to the state's
// duration.
constexpr std::int32_t kAbFixedRateCode = 45;

// substr shortens the count when the text is shorter than the prefix, so a short text compares
// unequal instead of throwing.
bool AbStartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The sub-state row of an AbState row (by its name alone).
DataRow AbSubStateOf(const DataRow& state) {
    return FindSubAbStateByName(AbStateSubName(state));
}

// Two ways to freeze: the row's own key, or a sub-state for which the pair key lookup succeeds.
// The value read is thrown away; only the lookup's result counts.
bool AbFreezes(std::uint32_t key, const DataRow& sub) {
    std::int32_t value = 0;
    return key == kAbFreezeKey || GetSubAbStateValue(sub, kAbFreezePairKey, value);
}

// The knock-up's hold: the duration (seconds) of the sub-state of the row with the key.
float AbKnockUpHold(std::uint32_t key) {
    const DataRow sub = AbSubStateOf(FindAbStateByKey(key));
    // Durations are stored in milliseconds: 1500 becomes 1.5. The cast comes before the division,
    // so the fraction is kept.
    return static_cast<float>(SubAbStateDuration(sub)) / 1000.0f;
}

EffectMgr* AbEffects() {
    return EffectMgr::GetInstance();
}

// The state stops listening first: the effect may outlive it.
void AbRemoveEffect(AbStateInst& state, Effect*& effect) {
    // The pointer is taken by reference so that the state's own field is cleared, even when no
    // effect manager exists. A null field makes the call do nothing, so it can be repeated.
    if (effect) {
        effect->RemoveDestroyListener(&state);
        if (EffectMgr* effects = AbEffects()) {
            effects->RemoveEffect(effect);
        }
        effect = nullptr;
    }
}

void AbShowEffect(Effect* effect, bool shown) {
    EffectMgr* effects = AbEffects();
    if (effect && effects) {
        effects->ShowEffect(effect, shown, false);
    }
}

} // namespace

// False does not mean that the state was refused: it is also returned when the state was added but
// has no action to play. True means the action was tried, even if PlayNamedAction turned it down.
bool Char::OnAbStateViewStart(std::uint32_t key, float time, bool quiet) {
    const DataRow row = FindAbStateByKey(key);
    if (!row) {
        return false;
    }
    // OnAbStateViewEnd repeats exactly this test to thaw. If the two ever differ for a row, its
    // freeze would outlast the state.
    if (AbFreezes(AbStateKey(row), AbSubStateOf(row))) {
        SetFrozen(1);
    }
    const std::uint16_t id = row.U16(AbStateRow::kId);
    if (!AddAbState(id, time, quiet)) {
        return false;
    }
    const DataRow view = GetAbStateView(id);
    if (!view) {
        return false;
    }
    const std::string_view action = AbStateText(view, AbStateViewRow::kAction);
    // A view without an action has an empty name or one that begins with a dash or a space. A busy
    // char keeps what it is playing.
    if (m_ucBusy || action.empty() || action.front() == '-' || action.front() == ' ') {
        return false;
    }
    std::int32_t code = 0;
    if (!m_akActionMgr[0].FindCodeByName(action, code)) {
        PlayIdle();
        return false;
    }
    std::int32_t group = 0;
    // With false as first argument an upper-body layer takes precedence over the main sequence, so
    // a skill playing only on the upper body also blocks the state's action here.
    GetActionCode(false, &group, nullptr);
    if (group == kAbSkillGroupA || group == kAbSkillGroupB) {
        // Only two skills may be taken over by the state that binds them.
        const std::string_view viewName = AbStateText(view, AbStateViewRow::kName);
        const bool allowed =
            (CurrentActionNamed("FatalShadow") && AbStartsWith(viewName, "StaShadowBinding")) ||
            (CurrentActionNamed("SD_KingCrabSkill07_N") &&
             AbStartsWith(viewName, "StaSDVale01_Wheel"));
        if (!allowed) {
            return false;
        }
    }
    if (m_kJump.IsJumping()) {
        m_kJump.Reset(0);
    }
    RefreshAnimation();
    if (!PlayNamedAction(action, false)) {
        return true;
    }
    // The rate makes one pass of the action last as long as the state: a 2 second sequence under a
    // 4000 ms sub-state gets 2 / 4 = 0.5. A missing sequence or a duration of zero gives 0, which
    // falls back to 1.
    float rate = 1.0f;
    if (code != kAbFixedRateCode) {
        const DataRow sub = AbSubStateOf(row);
        const float seconds = sub ? static_cast<float>(SubAbStateDuration(sub)) / 1000.0f : 0.001f;
        // Read after PlayNamedAction, so the length measured is that of the new action and not of
        // the one it replaced.
        const NiControllerSequence* sequence = GetCurrentActionSequence();
        const float length = sequence ? sequence->GetEndKeyTime() : 0.0f;
        const float fitted = seconds > 0.0f ? length / seconds : 0.0f;
        rate = fitted > 0.0f ? fitted : 1.0f;
    }
    SetActionRate(rate);
    return true;
}

void Char::OnAbStateViewEnd(std::uint32_t key) {
    const DataRow row = FindAbStateByKey(key);
    if (!row) {
        return;
    }
    if (AbFreezes(AbStateKey(row), AbSubStateOf(row))) {
        SetFrozen(0);
    }
    RemoveAbState(row.U16(AbStateRow::kId), false);
}

// Acts on 1 and 0 only; other values change nothing. During a jump the freeze is only noted in
// m_ucFreezeDeferred, because freezing at once would hold the char in the air.
void Char::SetFrozen(std::int32_t value) {
    if (value == 1) {
        if (m_kJump.IsJumping()) {
            // The freeze waits for the landing (the per-frame step takes it over).
            m_ucFreeze = 0;
            m_ucFreezeDeferred = 1;
        } else {
            m_ucFreeze = 1;
        }
    } else if (value == 0) {
        std::int32_t group = 0;
        GetActionCode(false, &group, nullptr);
        // A char thawed out of a run or a jump goes to idle, so it does not resume a movement pose
        // that the freeze had held. The death group is exempt from the run case, so that a dead
        // char is not stood up again.
        if ((IsRunAction() && group != kAbDeathGroup) || m_kJump.IsJumping()) {
            PlayIdle();
        }
        m_ucFreeze = 0;
    }
}

// Tells whether the main sequence is the action of one of the active states. Names are resolved to
// codes through the action set and compared with m_iCurrentCode, so an upper-body layer is not
// considered.
bool Char::IsCurrentActionLinked() const {
    const ActionMgr& actions = m_akActionMgr[0];
    for (const auto& state : GetAbStateList()) {
        const DataRow view = GetAbStateView(state->m_usId);
        std::int32_t code = 0;
        if (view && actions.FindCodeByName(AbStateText(view, AbStateViewRow::kAction), code) &&
            code == m_iCurrentCode) {
            return true;
        }
    }
    return false;
}

void Char::OnAbStateAdded(AbStateInst& state, bool quiet) {
    AbStateInfectee::OnAbStateAdded(state, quiet);
    const DataRow row = GetAbState(state.m_usId);
    // Without a row the key becomes 0, which none of the cases use, so only the effect handling
    // below runs.
    const std::uint16_t key = row ? AbStateKey(row) : 0;
    const bool local = this == g_pkMainChar;
    switch (key) {
    case kAbSpeedKey:
        SetSpeedTrail(true);
        break;
    case kAbCancelKey:
        CancelAction(true);
        RestartHeadStateEffects();
        break;
    case kAbStealthKey:
        StartStealthGlow();
        break;
    case kAbScanKey:
        // The mini map belongs to the player, so other chars with this state leave it alone.
        if (local && AbStateInfectee::GetHooks().m_kMiniMapScan) {
            AbStateInfectee::GetHooks().m_kMiniMapScan(true);
        }
        break;
    case kAbHeadKey:
        // OnAbStateRemoved holds the counterpart: it shows the head items again and re-equips
        // them. A change to one side needs the same change on the other.
        m_kShape.SetHeadItemsHidden(true);
        m_kShape.AttachToLink(3, nullptr, 26);
        m_kShape.ApplyHatFlags(1);
        m_kShape.AttachToLink(0, nullptr, 27);
        break;
    case 463:
    case 558:
        // These two keys do not restart a knock-up in progress, and both take their hold from the
        // row of key 463. The three keys below always restart it, each with the duration of its
        // own row.
        if (!IsKnockUpActive()) {
            SetKnockUpHold(AbKnockUpHold(kAbKnockUpKey));
            StartKnockUp(true);
        }
        break;
    case 636:
    case 637:
    case 755:
        SetKnockUpHold(AbKnockUpHold(key));
        StartKnockUp(true);
        break;
    default:
        break;
    }

    const DataRow view = GetAbStateView(state.m_usId);
    if (!view) {
        return;
    }
    // Effects left from an earlier start of this instance go first: StartAbStateEffects fills the
    // same two fields, and overwriting them would lose the only handle for removing the old
    // effects.
    AbRemoveEffect(state, state.m_pkStartEffect);
    AbRemoveEffect(state, state.m_pkKeepEffect);
    if (GetMoveLockCount() != 0 && IsMovingNow() && !m_ucBusy) {
        PlayIdle();
    }
    // A route being followed would keep steering the player's char, so either kind of lock cancels
    // it through the hook.
    if (local && (GetMoveLockCount() != 0 || GetActLockCount() > 0) &&
        AbStateInfectee::GetHooks().m_kStopRoute) {
        AbStateInfectee::GetHooks().m_kStopRoute();
    }
    // The dash is OnAbStateRemoved's sign for no end effect. Setting it before the quiet return
    // makes a state that was added quietly also end without one.
    state.SetEndEffect("-");
    if (quiet) {
        return;
    }
    state.SetEndEffect(AbStateText(view, AbStateViewRow::kEndEffect));
    StartAbStateEffects(state, view);
    if (!IsActionBlocked()) {
        AbShowEffect(state.m_pkStartEffect, false);
        AbShowEffect(state.m_pkKeepEffect, false);
    }
    // Must follow StartAbStateEffects, which fills the pointers to listen to. AbRemoveEffect
    // undoes the registration.
    state.ListenToEffects();
}

void Char::StartAbStateEffects(AbStateInst& state, const DataRow& view) {
    EffectMgr* effects = AbEffects();
    if (!effects) {
        return;
    }
    const std::string startName(AbStateText(view, AbStateViewRow::kStartEffect));
    const std::string keepName(AbStateText(view, AbStateViewRow::kKeepEffect));
    const bool hasStart = !startName.empty() && startName != "-";
    const bool hasKeep = !keepName.empty() && keepName != "-";
    // Another char whose first state is stealth must not be given away by its effects, so they are
    // attached but not started.
    const bool hidden = this != g_pkMainChar && FirstAbStateIs(kAbStealthKey);
    const float now = FrameTime();
    const std::int32_t startAttach = view.I32(AbStateViewRow::kStartAttach);
    const std::int32_t keepAttach = view.I32(AbStateViewRow::kKeepAttach);
    if (hasStart && !hasKeep) {
        const std::string_view viewName = AbStateText(view, AbStateViewRow::kName);
        // For these two views the effect goes to the countdown hook and the state's pointers stay
        // null, so removing the state has no effect of its own to take down.
        if (viewName == "StaTimeAttack" || viewName == "StaTimeAttackMini") {
            if (const auto& countdown = AbStateInfectee::GetHooks().m_kCountdownEffect) {
                countdown(startName.c_str(), state.m_usId);
            }
            return;
        }
        effects->AttachEffectToChar(state.m_pkStartEffect, startName.c_str(), this, startAttach,
                                    now, false, true, false, !hidden);
    } else if (hasStart && hasKeep) {
        effects->AttachEffectToChar(state.m_pkStartEffect, startName.c_str(), this, startAttach,
                                    now, false, true, false, !hidden);
        effects->AttachAbStateEffect(state.m_pkKeepEffect, keepName.c_str(), this, keepAttach,
                                     state.m_usId);
        // With both effects present the keep effect is not started here but handed to the start
        // effect as its follow-up. The branch with a keep effect alone has to call Start itself.
        if (state.m_pkStartEffect) {
            state.m_pkStartEffect->SetFollowUp(state.m_pkKeepEffect);
        }
    } else if (hasKeep) {
        effects->AttachAbStateEffect(state.m_pkKeepEffect, keepName.c_str(), this, keepAttach,
                                     state.m_usId);
        if (state.m_pkKeepEffect && !hidden) {
            state.m_pkKeepEffect->Start(now);
        }
    }
}

void Char::OnAbStateRemoved(AbStateInst& state, bool quiet) {
    AbStateInfectee::OnAbStateRemoved(state, quiet);
    AbRemoveEffect(state, state.m_pkKeepEffect);
    AbRemoveEffect(state, state.m_pkStartEffect);
    const DataRow view = GetAbStateView(state.m_usId);
    const std::string_view endName = state.GetEndEffect();
    EffectMgr* effects = AbEffects();
    if (!quiet && effects && view && !endName.empty() && endName != "-") {
        // Held by a local pointer only: the state is going away, so the end effect plays out
        // without being tracked by it.
        Effect* end = nullptr;
        effects->AttachEffectToChar(end, std::string(endName).c_str(), this,
                                    view.I32(AbStateViewRow::kEndAttach), FrameTime(), false,
                                    true, false, true);
    }
    const DataRow row = GetAbState(state.m_usId);
    const std::uint16_t key = row ? AbStateKey(row) : 0;
    // A char under destruction skips the steps that would build things again, such as head items
    // or restarted effects. The resets for speed and the hidden flag run regardless.
    const bool alive = !IsBeingDestroyed();
    switch (key) {
    case kAbSpeedKey:
        SetActionRate(1.0f);
        SetSpeedTrail(false);
        break;
    case kAbCancelKey:
        if (alive) {
            RestartHeadStateEffects();
        }
        break;
    case kAbStealthKey:
        if (alive) {
            EndStealthGlow();
        }
        break;
    case kAbScanKey:
        if (this == g_pkMainChar && alive && AbStateInfectee::GetHooks().m_kMiniMapScan) {
            AbStateInfectee::GetHooks().m_kMiniMapScan(false);
        }
        break;
    case kAbHeadKey:
        m_kShape.SetHeadItemsHidden(false);
        if (alive) {
            m_kShape.ReequipHeadItems();
        }
        break;
    default:
        break;
    }
}

// Replaces the keep effect of each active state with the head key. It runs both when the cancel
// state starts and when it ends.
void Char::RestartHeadStateEffects() {
    EffectMgr* effects = AbEffects();
    if (!effects || !HasAbState(kAbHeadKey)) {
        return;
    }
    for (const auto& state : GetAbStateList()) {
        const DataRow row = GetAbState(state->m_usId);
        if (!row || AbStateKey(row) != kAbHeadKey) {
            continue;
        }
        const DataRow view = GetAbStateView(state->m_usId);
        // The old effect is detached before the new one takes its field, and ListenToEffects below
        // registers the state with the new one.
        AbRemoveEffect(*state, state->m_pkKeepEffect);
        const std::string keepName(AbStateText(view, AbStateViewRow::kKeepEffect));
        if (view && !keepName.empty() && keepName != "-" &&
            effects->AttachAbStateEffect(state->m_pkKeepEffect, keepName.c_str(), this,
                                         view.I32(AbStateViewRow::kKeepAttach), state->m_usId)) {
            state->m_pkKeepEffect->Start(FrameTime());
            state->ListenToEffects();
        }
    }
}

void Char::ShowKeepEffects(bool shown) {
    for (const auto& state : GetAbStateList()) {
        Effect* keep = state->m_pkKeepEffect;
        // Hiding applies to each keep effect, but showing skips those that have already run out,
        // so they do not reappear.
        if (keep && (!shown || !keep->IsFinished(FrameTime()))) {
            AbShowEffect(keep, shown);
        }
    }
}

void Char::SetShapeGlow(bool on) {
    m_kShape.GetGlow().SetGlow(on);
}

void Char::SetStealthGlow(bool on) {
    CSpactralGlow_Shader_Controller& glow = m_kShape.GetGlow();
    if (on) {
        // The names are needed only for switching on, and are set before SetGlow so that the glow
        // starts with them.
        glow.SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                            CSpactralGlow_Shader_Controller::kUnskinnedGlow);
    }
    glow.SetGlow(on);
    if (IsRiding() && m_spRideGlow && m_spRideGlow->m_bGlowOn != on) {
        if (on) {
            m_spRideGlow->SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                                         CSpactralGlow_Shader_Controller::kUnskinnedGlow);
        }
        m_spRideGlow->SetGlow(on);
    }
}

// The order matters: the war check comes last and overrides the visibility chosen for the own
// guild. The local char passes the guild test, being compared with itself. A char that meets
// neither condition is left unchanged.
void Char::StartStealthGlow() {
    const bool local = this == g_pkMainChar;
    if (g_pkMainChar && GetGuildId() == g_pkMainChar->GetGuildId()) {
        // The own guild sees its stealthed members glow.
        SetStealthGlow(true);
        if (local) {
            SetVisibleUnderStates(false);
        } else {
            ShowKeepEffects(false);
            SetVisibleUnderStates(true);
        }
    }
    const auto& opponent = GetServices().m_kIsCurrentWarOpponent;
    if (opponent && opponent(GetGuildId())) {
        SetVisibleUnderStates(false);
        if (!local) {
            ShowKeepEffects(false);
        }
    }
}

// Undoes both branches of StartStealthGlow without asking which one ran, since guild or war may
// have changed in the meantime.
void Char::EndStealthGlow() {
    SetVisibleUnderStates(true);
    SetStealthGlow(false);
    if (this != g_pkMainChar) {
        ShowKeepEffects(true);
    }
}
