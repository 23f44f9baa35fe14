/*
 * Holds the states on an actor in one ordered list and keeps the counters, sums, flags and tint
 * that follow from them. Adding or removing a state looks up its table rows by id, changes the
 * list and goes through the virtual OnAbStateAdded or OnAbStateRemoved. Those apply the state's
 * key with ApplyAbStateKind and count the locks found in its sub-state row. Each AbStateInst
 * remembers what was counted for it, so its removal can undo exactly that. The queries walk the
 * list in order and look the rows up again on each call.
 */
#include "actors/AbStateInfectee.h"

#include "actors/MainChar.h"
#include "data/AbStateRows.h"

#include <algorithm>
#include <cstring>

namespace {

// These numbers belong to different fields: 289 is compared with an AbState key, 19, 25, 38 and 29
// are pair keys inside a sub-state row, 67 and 68 are sub-state types, and 15 is a class id of the
// local player.
constexpr std::uint32_t kAbStateGuildQuitKey = 289;
constexpr std::uint32_t kAbStateMoveBlockKey = 19;
constexpr std::uint32_t kAbStateSkillBlockKey = 25;
constexpr std::uint32_t kAbStateActBlockKey = 38;
constexpr std::uint32_t kAbStateCastDelayKey = 29;
constexpr std::uint32_t kAbStateHoldType = 67;
constexpr std::uint32_t kAbStateRootType = 68;
constexpr std::uint8_t kAbStateSeeingClass = 15;

bool AbStateHasPairKey(const DataRow& sub, std::uint32_t key) {
    std::int32_t value = 0;
    return GetSubAbStateValue(sub, key, value);
}

std::string_view AbStateCategory(const DataRow& view) {
    return view.Text(AbStateViewRow::kCategory, AbStateViewRow::kCategorySize);
}

bool AbStateStartsWithDash(std::string_view text) {
    return !text.empty() && text.front() == '-';
}

} // namespace

// ---- AbStateInst --------------------------------------------------------------------------

AbStateInst::~AbStateInst() {
    // Effects that still live would otherwise call back into a freed state. The effects themselves
    // are not deleted here.
    for (Effect* effect : {m_pkStartEffect, m_pkKeepEffect}) {
        if (effect) {
            effect->RemoveDestroyListener(this);
        }
    }
}

void AbStateInst::OnEffectDestroyed(Effect* pkEffect) {
    // Two separate tests, so an effect that sits in both slots is forgotten in both.
    if (pkEffect == m_pkStartEffect) {
        m_pkStartEffect = nullptr;
    }
    if (pkEffect == m_pkKeepEffect) {
        m_pkKeepEffect = nullptr;
    }
}

void AbStateInst::ListenToEffects() {
    for (Effect* effect : {m_pkStartEffect, m_pkKeepEffect}) {
        if (effect) {
            // Removing first keeps a repeated call from registering this state twice with the same
            // effect.
            effect->RemoveDestroyListener(this);
            effect->AddDestroyListener(this);
        }
    }
}

void AbStateInst::SetEndEffect(std::string_view name) {
    // One byte is kept for the terminator: a name of 70 characters is cut to its first 63.
    const std::size_t length = std::min(name.size(), kEndEffectSize - 1);
    std::memcpy(m_acEndEffect, name.data(), length);
    m_acEndEffect[length] = '\0';
}

// ---- AbStateInfectee ----------------------------------------------------------------------

AbStateInfectee::Hooks& AbStateInfectee::GetHooks() {
    // One set of hooks serves all actors; it is built on the first call.
    static Hooks hooks;
    return hooks;
}

AbStateInfectee::~AbStateInfectee() = default;

void AbStateInfectee::OnAbStateAdded(AbStateInst& state, bool) {
    const DataRow row = GetAbState(state.m_usId);
    if (!row) {
        return;
    }
    // The key is applied before the counting test below, so a state whose sub-state name starts
    // with a dash still changes the flags and sums.
    ApplyAbStateKind(AbStateKey(row), false, 1);
    if (AbStateStartsWithDash(AbStateSubName(row)) || state.m_bCounted) {
        return;
    }
    const DataRow sub = FindSubStateOf(state);
    if (!sub) {
        return;
    }
    const std::uint32_t type = SubAbStateType(sub);
    // Type 67 blocks movement and skills, type 68 only movement, even when the row has no pair for
    // it. A type 67 row without pairs 19, 25 and 38 thus counts 1, 1 and 0.
    state.m_cMoveBlock = AbStateHasPairKey(sub, kAbStateMoveBlockKey) ||
                                 type == kAbStateHoldType || type == kAbStateRootType
                             ? 1
                             : 0;
    state.m_cSkillBlock =
        AbStateHasPairKey(sub, kAbStateSkillBlockKey) || type == kAbStateHoldType ? 1 : 0;
    state.m_cKey38 = AbStateHasPairKey(sub, kAbStateActBlockKey) ? 1 : 0;
    std::int32_t delay = 0;
    state.m_iKey29 = GetSubAbStateValue(sub, kAbStateCastDelayKey, delay) ? delay : 0;
    // From here on a second add leaves the counters alone until a remove has cleared the mark.
    state.m_bCounted = true;
    m_iMoveBlockCount += state.m_cMoveBlock;
    m_iSkillBlockCount += state.m_cSkillBlock;
    m_iKey38Count += state.m_cKey38;
    m_iKey29Total += state.m_iKey29;
}

void AbStateInfectee::OnAbStateRemoved(AbStateInst& state, bool) {
    const DataRow row = GetAbState(state.m_usId);
    if (!row) {
        return;
    }
    ApplyAbStateKind(AbStateKey(row), true, -1);
    if (!state.m_bCounted) {
        return;
    }
    // Exactly what the add counted goes back, whatever level the state has been given
    // since: another row would leave the counters unbalanced.
    m_iMoveBlockCount -= state.m_cMoveBlock;
    m_iSkillBlockCount -= state.m_cSkillBlock;
    m_iKey38Count -= state.m_cKey38;
    // The total is held at 0 or above: 300 minus a leaving 500 gives 0.
    m_iKey29Total = std::max(0, m_iKey29Total - state.m_iKey29);
    // With the shares and the mark cleared, a second remove takes nothing more from the counters,
    // and the same instance can be counted afresh.
    state.m_cMoveBlock = state.m_cSkillBlock = state.m_cKey38 = 0;
    state.m_iKey29 = 0;
    state.m_bCounted = false;
}

void AbStateInfectee::ApplyAbStateKind(std::uint32_t key, bool remove, std::int32_t delta) {
    switch (key) {
    case 75:
    case 199:
    case 493:
        m_ucVisible = remove ? 1 : 0;
        break;
    case 77:
        m_ucShownToOthers = remove ? 1 : 0;
        break;
    case 335:
    case 562:
        // Keys 335 and 562 share one sum, which IsFreeToAct tests; sums B and C are only kept for
        // their getters.
        m_iSumA += delta;
        break;
    case 336:
        m_iSumC += delta;
        break;
    case 337:
        m_iSumB += delta;
        break;
    default:
        break;
    }
}

bool AbStateInfectee::IsActionBlocked() const {
    // The visible flag comes first: when it is 0 the result is false even for a local player of
    // class 15. The class only makes up for a cleared shown-to-others flag, and without a main
    // char it does not count.
    return m_ucVisible != 0 &&
           (m_ucShownToOthers != 0 ||
            (g_pkMainChar && g_pkMainChar->GetClassId() == kAbStateSeeingClass));
}

bool AbStateInfectee::OnAbStateViewStart(std::uint32_t, float, bool) {
    return false;
}

void AbStateInfectee::OnAbStateViewEnd(std::uint32_t) {}

std::uint32_t AbStateInfectee::GetAbStateFlags() const {
    return m_uiTint;
}

bool AbStateInfectee::AddAbState(std::uint16_t id, float time, bool quiet) {
    const DataRow row = GetAbState(id);
    const DataRow view = GetAbStateView(id);
    // A held id never gets a second entry. Its place in the list and the tint stay as they are,
    // and only the time is replaced.
    if (AbStateInst* held = FindHeldState(id)) {
        held->m_fRemaining = time;
        if (view && view.U8(AbStateViewRow::kRestart) == 1) {
            // The remove must come first: it clears the counted mark, so the add counts again, now
            // with the sub-state level the state has at this moment.
            OnAbStateRemoved(*held, false);
            OnAbStateAdded(*held, quiet);
        }
        return true;
    }
    auto state = std::make_unique<AbStateInst>(id, time);
    if (row && AbStateKey(row) == kAbStateGuildQuitKey) {
        if (const auto& panel = GetHooks().m_kGuildQuitPanel) {
            panel(true);
        }
    }
    // The state is not in the list yet, so a list query made from this call does not see it.
    OnAbStateAdded(*state, quiet);
    if (view) {
        // Only the low 24 bits are the tint, and 0 there means none: 0xFF000000 leaves the current
        // tint alone.
        if (const std::uint32_t tint = view.U32(AbStateViewRow::kTint) & 0xFFFFFF) {
            m_uiTint = tint;
        }
    }
    const std::string_view category = AbStateCategory(view);
    if (category == "BUFF") {
        m_kStates.push_front(std::move(state));
    } else if (category == "DEBUFF") {
        // Debuffs oldest first, before the states of any other category.
        const auto other = std::find_if(m_kStates.begin(), m_kStates.end(), [](const auto& held) {
            // The new debuff goes before the first state that is neither buff nor debuff, or at
            // the end when there is none. With buff B, debuff D1 and other X held, adding D2 gives
            // B, D1, D2, X.
            const std::string_view heldCategory = AbStateCategory(GetAbStateView(held->m_usId));
            return heldCategory != "BUFF" && heldCategory != "DEBUFF";
        });
        m_kStates.insert(other, std::move(state));
    } else {
        // Any other category is listed last, so that it can be found and removed again
        // like every other held state.
        m_kStates.push_back(std::move(state));
    }
    return true;
}

void AbStateInfectee::RemoveAbState(std::uint16_t id, bool quiet) {
    const DataRow row = GetAbState(id);
    // The panel is told by the id's key alone, before the search, so also when the state is not
    // held.
    if (row && AbStateKey(row) == kAbStateGuildQuitKey) {
        if (const auto& panel = GetHooks().m_kGuildQuitPanel) {
            panel(false);
        }
    }
    const auto found = std::find_if(m_kStates.begin(), m_kStates.end(),
                                    [id](const auto& state) { return state->m_usId == id; });
    if (found != m_kStates.end()) {
        // The state is taken out of the list before the callback, which therefore sees only the
        // remaining states, while this pointer keeps it alive until the block ends.
        std::unique_ptr<AbStateInst> state = std::move(*found);
        m_kStates.erase(found);
        OnAbStateRemoved(*state, quiet);
    }
    RefreshTint();
}

void AbStateInfectee::RemoveAll(bool quiet) {
    // The front is read anew each round and no iterator is kept, so a callback may change the
    // list.
    while (!m_kStates.empty()) {
        std::unique_ptr<AbStateInst> state = std::move(m_kStates.front());
        m_kStates.pop_front();
        OnAbStateRemoved(*state, quiet);
    }
    m_uiTint = 0;
}

void AbStateInfectee::UpdateTimes(float time) {
    // The first call only sets the starting point, since the stored time begins at -1. Calls at
    // 10.0 and then 10.5 take 0.5 seconds off each running state.
    const float elapsed = m_fLastUpdateTime < 0.0f ? 0.0f : time - m_fLastUpdateTime;
    for (const auto& state : m_kStates) {
        if (state->m_fRemaining >= 0.0f) {
            state->m_fRemaining -= elapsed;
        }
    }
    m_fLastUpdateTime = time;
}

void AbStateInfectee::RefreshTint() {
    m_uiTint = 0;
    for (const auto& state : m_kStates) {
        const DataRow view = GetAbStateView(state->m_usId);
        if (const std::uint32_t tint = view.U32(AbStateViewRow::kTint) & 0xFFFFFF) {
            m_uiTint = tint;
            return;
        }
    }
}

// The list keeps ownership; the pointer is good only until the state is removed.
AbStateInst* AbStateInfectee::FindHeldState(std::uint16_t id) const {
    for (const auto& state : m_kStates) {
        if (state->m_usId == id) {
            return state.get();
        }
    }
    return nullptr;
}

bool AbStateInfectee::HasAbState(std::uint32_t key) const {
    for (const auto& state : m_kStates) {
        const DataRow row = GetAbState(state->m_usId);
        // Only the low 16 bits of the wanted key are compared, so 65825 matches like 289.
        if (row && AbStateKey(row) == static_cast<std::uint16_t>(key)) {
            return true;
        }
    }
    return false;
}

void AbStateInfectee::SetRemainingOfKey(std::uint32_t key, std::uint32_t remainingMs) {
    for (const auto& state : m_kStates) {
        const DataRow row = GetAbState(state->m_usId);
        if (row && AbStateKey(row) == static_cast<std::uint16_t>(key)) {
            // Converted to float before the division, so fractions survive: 2500 ms becomes 2.5
            // seconds.
            state->m_fRemaining = static_cast<float>(remainingMs) / 1000.0f;
        }
    }
}

bool AbStateInfectee::FirstAbStateIs(std::uint32_t key) const {
    for (const auto& state : m_kStates) {
        if (const DataRow row = GetAbState(state->m_usId)) {
            // The first state with a row decides alone; later ones are not looked at.
            return AbStateKey(row) == static_cast<std::uint16_t>(key);
        }
    }
    return false;
}

bool AbStateInfectee::HasSubStateKey(std::uint32_t key) const {
    for (const auto& state : m_kStates) {
        const DataRow row = GetAbState(state->m_usId);
        // Searched by name only, so the state's level plays no part, and names with a dash are not
        // skipped as they are in HasSubStateType.
        if (row && AbStateHasPairKey(FindSubAbStateByName(AbStateSubName(row)), key)) {
            return true;
        }
    }
    return false;
}

bool AbStateInfectee::HasSubStateType(std::uint32_t type) const {
    for (const auto& state : m_kStates) {
        const DataRow row = GetAbState(state->m_usId);
        const std::string_view name = AbStateSubName(row);
        if (row && !AbStateStartsWithDash(name)) {
            const DataRow sub = FindSubAbStateByName(name);
            if (sub && SubAbStateType(sub) == type) {
                return true;
            }
        }
    }
    return false;
}

AbStateInst* AbStateInfectee::FindAbStateByView(std::uint32_t type) const {
    for (const auto& state : m_kStates) {
        const DataRow sub = FindSubAbStateByName(AbStateSubName(GetAbState(state->m_usId)));
        if (sub && SubAbStateType(sub) == type) {
            return state.get();
        }
    }
    return nullptr;
}

void AbStateInfectee::CollectViews(std::vector<DataRow>& out) const {
    for (const auto& state : m_kStates) {
        const DataRow view = GetAbStateView(state->m_usId);
        if (view && !AbStateStartsWithDash(AbStateText(view, AbStateViewRow::kName))) {
            // Rows are appended in list order; what the caller already had in the vector stays.
            out.push_back(view);
        }
    }
}

bool AbStateInfectee::GetSubStateValue(const DataRow& sub, std::uint32_t key,
                                       std::int32_t& value) {
    return GetSubAbStateValue(sub, key, value);
}

DataRow AbStateInfectee::FindSubStateOf(const AbStateInst& state) {
    const std::string_view name = AbStateSubName(GetAbState(state.m_usId));
    // A level without a row of its own falls back to the row found by name alone.
    if (const DataRow byLevel = FindSubAbStateByNameAndLevel(name, state.m_iSubLevel)) {
        return byLevel;
    }
    return FindSubAbStateByName(name);
}

bool AbStateInfectee::IsFreeToAct() const {
    // A move-block count of either sign locks, while sum A and the key-38 count lock only above 0.
    // The skill-block count is not asked.
    return m_iSumA <= 0 && m_iMoveBlockCount == 0 && m_iKey38Count <= 0;
}
