/*
 * Keeps an array of weighted interpolator slots and turns their weights, priorities and ease
 * factors into normalized shares for the blends built on it. Adding, removing or re-weighting a
 * slot only marks the shares stale; ComputeNormalizedWeights redoes them when called, with short
 * paths for one and two slots. While exactly one slot is filled, a bare pointer, an index and a
 * time for it are kept too, and they must stay in step with the array. The rest clones, compares
 * and streams this state; a manager-controlled blend copies and saves its settings without its
 * slots.
 */
#include "engine/animation/NiBlendInterpolator.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cstdint>

NiImplementRTTI(NiBlendInterpolator, NiInterpolator);

namespace {

// From here on the settings come first, with the switches packed into one flags byte, and a
// manager-controlled blend ends after its threshold.
constexpr std::uint32_t kBlendCurrentLayout = NiStream::GetVersion(10, 1, 0, 112);
constexpr std::uint32_t kBlendByteCounts = NiStream::GetVersion(10, 1, 0, 110);
// From here on the older layout also holds a link to the single interpolator and its time.
constexpr std::uint32_t kBlendSingleLink = NiStream::GetVersion(10, 1, 0, 108);

// Priorities of files before 10.1.0.110 are 32-bit: 0x80000000 is the lowest, otherwise
// the low byte is the priority.
signed char BlendPriorityOf(std::uint32_t value) {
    // For example 0x0000001E gives 30 and 0x000000FF gives -1, since the low byte is read as
    // signed.
    return value == 0x80000000u ? NiBlendInterpolator::NO_PRIORITY
                                : static_cast<signed char>(static_cast<std::uint8_t>(value));
}

} // namespace

void NiBlendInterpItem::ClearValues() {
    m_spInterpolator = nullptr;
    m_fWeight = 0.0f;
    m_fNormalizedWeight = 0.0f;
    m_cPriority = 0;
    m_fEaseSpinner = 0.0f;
    m_fUpdateTime = NI_INVALID_FLOAT;
}

NiBlendInterpolator::NiBlendInterpolator(bool managerControlled, float weightThreshold,
                                         unsigned char arraySize)
    : m_ucArraySize(arraySize), m_fWeightThreshold(weightThreshold) {
    SetFlag(MANAGER_CONTROLLED_MASK, managerControlled);
    if (arraySize) {
        m_pkInterpArray.reset(new NiBlendInterpItem[arraySize]);
    }
}

void NiBlendInterpolator::SetFlag(unsigned char mask, bool on) {
    m_uFlags = static_cast<unsigned char>(on ? (m_uFlags | mask) : (m_uFlags & ~mask));
}

// Must follow a change to anything the shares depend on. The mark makes ComputeNormalizedWeights
// run again, and NI_INVALID_FLOAT in the high sum makes it add up the slots afresh instead of
// reusing the cached sums.
void NiBlendInterpolator::InvalidateWeights() {
    m_uFlags |= COMPUTE_NORMALIZED_WEIGHTS_MASK;
    m_fHighSumOfWeights = NI_INVALID_FLOAT;
    m_fNextHighSumOfWeights = NI_INVALID_FLOAT;
    m_fHighEaseSpinner = NI_INVALID_FLOAT;
}

void NiBlendInterpolator::SetOnlyUseHighestWeight(bool on) {
    SetFlag(ONLY_USE_HIGHEST_WEIGHT_MASK, on);
    InvalidateWeights();
}

void NiBlendInterpolator::SetWeightThreshold(float threshold) {
    m_fWeightThreshold = threshold;
    InvalidateWeights();
}

// --- slots -----------------------------------------------------------------------------

void NiBlendInterpolator::AddPriority(signed char priority) {
    // Keeps the two highest distinct priorities. With 5 and 2 held, 3 replaces the 2, 7 shifts the
    // pair to 7 and 5, and another 5 changes nothing.
    if (priority > m_cNextHighPriority) {
        if (priority > m_cHighPriority) {
            m_cNextHighPriority = m_cHighPriority;
            m_cHighPriority = priority;
        } else if (priority != m_cHighPriority) {
            m_cNextHighPriority = priority;
        }
    }
}

// AddPriority can only raise the pair, and the priority below the runner-up is not stored, so a
// removal has to rebuild both from the occupied slots.
void NiBlendInterpolator::RecomputePriorities() {
    m_cHighPriority = m_cNextHighPriority = NO_PRIORITY;
    // A byte counter is enough: with at most 255 slots the test ends the loop before the counter
    // can wrap.
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            AddPriority(m_pkInterpArray[i].m_cPriority);
        }
    }
}

unsigned char NiBlendInterpolator::AddInterpItem(NiInterpolator* interpolator, float weight,
                                                 signed char priority, float easeSpinner) {
    if (!interpolator) {
        return INVALID_INDEX;
    }
    // The first gap is reused, and neither adding nor growing moves an occupied slot, so an index
    // handed out stays good while others are added.
    unsigned char index = 0;
    while (index < m_ucArraySize && m_pkInterpArray[index].m_spInterpolator) {
        ++index;
    }
    if (index == m_ucArraySize && !GrowInterpArray()) {
        return INVALID_INDEX;
    }
    NiBlendInterpItem& item = m_pkInterpArray[index];
    item.m_spInterpolator = interpolator;
    item.m_fWeight = weight;
    item.m_cPriority = priority;
    item.m_fEaseSpinner = easeSpinner;
    AddPriority(priority);
    ++m_ucInterpCount;
    // A second slot ends the single state; index, pointer and time are dropped together so that
    // none describes a slot that is no longer alone.
    if (m_ucInterpCount == 1) {
        m_ucSingleIdx = index;
        m_pkSingleInterpolator = interpolator;
    } else {
        m_ucSingleIdx = INVALID_INDEX;
        m_fSingleTime = NI_INVALID_FLOAT;
        m_pkSingleInterpolator = nullptr;
    }
    InvalidateWeights();
    return index;
}

NiInterpolatorPtr NiBlendInterpolator::RemoveInterpItem(unsigned char index) {
    if (!IsValidIndex(index) || !m_pkInterpArray[index].m_spInterpolator) {
        return nullptr;
    }
    NiBlendInterpItem& item = m_pkInterpArray[index];
    // This reference keeps the interpolator alive when ClearValues drops the slot's own, and hands
    // it to the caller.
    NiInterpolatorPtr removed = item.m_spInterpolator;
    const signed char priority = item.m_cPriority;
    item.ClearValues();
    if (priority == m_cHighPriority || priority == m_cNextHighPriority) {
        RecomputePriorities();
    }
    --m_ucInterpCount;
    if (m_ucInterpCount == 1) {
        unsigned char single = INVALID_INDEX;
        if (m_ucArraySize == 2) {
            single = index == 0 ? 1 : 0;
        } else {
            for (unsigned char i = 0; i < m_ucArraySize; ++i) {
                if (m_pkInterpArray[i].m_spInterpolator) {
                    single = i;
                }
            }
        }
        m_ucSingleIdx = single;
        m_pkSingleInterpolator = m_pkInterpArray[single].m_spInterpolator;
        // The single time takes over the survivor's own last update time instead of starting
        // unset.
        m_fSingleTime = m_pkInterpArray[single].m_fUpdateTime;
    } else if (m_ucInterpCount == 0) {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = NI_INVALID_FLOAT;
    }
    InvalidateWeights();
    return removed;
}

bool NiBlendInterpolator::GrowInterpArray() {
    // Slot indexes are bytes and 255 names no slot: the array stops at 255 slots.
    const unsigned int size =
        std::min(m_ucArraySize + static_cast<unsigned int>(ARRAY_GROW_BY), 255u);
    if (size == m_ucArraySize) {
        return false;
    }
    std::unique_ptr<NiBlendInterpItem[]> grown(new NiBlendInterpItem[size]);
    // Slots keep their indexes, so m_ucSingleIdx stays right. m_pkSingleInterpolator points at the
    // interpolator, not into the array, and the copied references keep it alive when the old array
    // goes.
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        grown[i] = m_pkInterpArray[i];
    }
    m_pkInterpArray = std::move(grown);
    m_ucArraySize = static_cast<unsigned char>(size);
    return true;
}

// Rebuilds the count and the single slot from the array itself. The loop leaves the index at the
// last occupied slot, which is meaningful only for a count of one, hence the reset after it. The
// single time is not touched.
void NiBlendInterpolator::RefreshSingle() {
    m_ucInterpCount = 0;
    m_ucSingleIdx = INVALID_INDEX;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            ++m_ucInterpCount;
            m_ucSingleIdx = i;
        }
    }
    if (m_ucInterpCount != 1) {
        m_ucSingleIdx = INVALID_INDEX;
    }
    m_pkSingleInterpolator =
        m_ucInterpCount == 1 ? m_pkInterpArray[m_ucSingleIdx].m_spInterpolator.Get() : nullptr;
}

NiInterpolator* NiBlendInterpolator::GetInterpolator(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_spInterpolator.Get() : nullptr;
}

float NiBlendInterpolator::GetWeight(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_fWeight : 0.0f;
}

void NiBlendInterpolator::SetWeight(unsigned char index, float weight) {
    // Setting the same weight again keeps the computed shares.
    if (IsValidIndex(index) && m_pkInterpArray[index].m_fWeight != weight) {
        m_pkInterpArray[index].m_fWeight = weight;
        InvalidateWeights();
    }
}

float NiBlendInterpolator::GetEaseSpinner(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_fEaseSpinner : 0.0f;
}

void NiBlendInterpolator::SetEaseSpinner(unsigned char index, float easeSpinner) {
    if (IsValidIndex(index) && m_pkInterpArray[index].m_fEaseSpinner != easeSpinner) {
        m_pkInterpArray[index].m_fEaseSpinner = easeSpinner;
        InvalidateWeights();
    }
}

signed char NiBlendInterpolator::GetPriority(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_cPriority : 0;
}

// Gives the share as last computed; a changed weight shows only after ComputeNormalizedWeights has
// run.
float NiBlendInterpolator::GetNormalizedWeight(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_fNormalizedWeight : 0.0f;
}

float NiBlendInterpolator::GetTime(unsigned char index) const {
    return IsValidIndex(index) ? m_pkInterpArray[index].m_fUpdateTime : NI_INVALID_FLOAT;
}

// Times play no part in the shares, so nothing is invalidated.
void NiBlendInterpolator::SetTime(unsigned char index, float time) {
    if (IsValidIndex(index)) {
        m_pkInterpArray[index].m_fUpdateTime = time;
    }
}

// --- weights ---------------------------------------------------------------------------

void NiBlendInterpolator::ComputeNormalizedWeights() {
    // The shares are cached: without the mark the last results stand. The mark is cleared before
    // the work, so the early returns below also count as done.
    if (!(m_uFlags & COMPUTE_NORMALIZED_WEIGHTS_MASK)) {
        return;
    }
    m_uFlags &= static_cast<unsigned char>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
    // A lone slot takes the whole result, whatever its weight, ease factor or the threshold.
    if (m_ucInterpCount == 1) {
        m_pkInterpArray[m_ucSingleIdx].m_fNormalizedWeight = 1.0f;
        return;
    }
    if (m_ucInterpCount == 2) {
        ComputeTwoItemWeights();
        return;
    }
    // Sums weight times ease for the two top priorities and finds the largest ease factor of the
    // highest. Slots of lower priority enter no sum and end with a share of 0.
    if (m_fHighSumOfWeights == NI_INVALID_FLOAT) {
        m_fHighSumOfWeights = m_fNextHighSumOfWeights = m_fHighEaseSpinner = 0.0f;
        for (unsigned char i = 0; i < m_ucArraySize; ++i) {
            const NiBlendInterpItem& item = m_pkInterpArray[i];
            if (!item.m_spInterpolator) {
                continue;
            }
            const float weight = item.m_fWeight * item.m_fEaseSpinner;
            if (item.m_cPriority == m_cHighPriority) {
                m_fHighSumOfWeights += weight;
                if (item.m_fEaseSpinner > m_fHighEaseSpinner) {
                    m_fHighEaseSpinner = item.m_fEaseSpinner;
                }
            } else if (item.m_cPriority == m_cNextHighPriority) {
                m_fNextHighSumOfWeights += weight;
            }
        }
    }
    // The highest priority takes the share of its largest ease factor, the next highest
    // the rest.
    const float rest = 1.0f - m_fHighEaseSpinner;
    // Example: a top slot of weight 1 and ease 0.5 over a next one of weight 1 and ease 1 gives
    // sums 0.5 and 1, a rest of 0.5 and a divisor of 1 * 0.5 + 0.5 * 0.5 = 0.75. The shares become
    // 0.25 / 0.75 = 1/3 and 0.5 / 0.75 = 2/3. With a top ease of 1 the rest is 0 and the next
    // priority gets nothing.
    const float divisor = m_fNextHighSumOfWeights * rest + m_fHighEaseSpinner * m_fHighSumOfWeights;
    // When there is nothing to share out the inverse is 0, which avoids a division by zero and
    // makes the shares 0.
    const float inverse = divisor > 0.0f ? 1.0f / divisor : 0.0f;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        NiBlendInterpItem& item = m_pkInterpArray[i];
        if (!item.m_spInterpolator) {
            continue;
        }
        if (item.m_cPriority == m_cHighPriority) {
            item.m_fNormalizedWeight =
                item.m_fEaseSpinner * (item.m_fWeight * m_fHighEaseSpinner) * inverse;
        } else if (item.m_cPriority == m_cNextHighPriority) {
            item.m_fNormalizedWeight = rest * item.m_fWeight * item.m_fEaseSpinner * inverse;
        } else {
            item.m_fNormalizedWeight = 0.0f;
        }
    }
    // Small shares are dropped and the others scaled back up to a sum of 1. With a threshold of
    // 0.1, shares of 0.6, 0.35 and 0.05 become 0.6, 0.35 and 0, sum to 0.95, and end near 0.63 and
    // 0.37. If all fall short, the scale is 0 and no share is left.
    if (m_fWeightThreshold > 0.0f) {
        float sum = 0.0f;
        for (unsigned char i = 0; i < m_ucArraySize; ++i) {
            NiBlendInterpItem& item = m_pkInterpArray[i];
            if (item.m_spInterpolator && item.m_fNormalizedWeight != 0.0f) {
                if (item.m_fNormalizedWeight < m_fWeightThreshold) {
                    item.m_fNormalizedWeight = 0.0f;
                }
                sum += item.m_fNormalizedWeight;
            }
        }
        if (sum != 1.0f) {
            const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
            for (unsigned char i = 0; i < m_ucArraySize; ++i) {
                if (m_pkInterpArray[i].m_fNormalizedWeight != 0.0f) {
                    m_pkInterpArray[i].m_fNormalizedWeight *= scale;
                }
            }
        }
    }
    // Runs after the threshold, so it picks from the rescaled shares. A share is read before it is
    // cleared, which lets one pass do both, and the strict comparison gives a tie to the lower
    // index.
    if (GetOnlyUseHighestWeight()) {
        unsigned char heaviest = INVALID_INDEX;
        float highest = -1.0f;
        for (unsigned char i = 0; i < m_ucArraySize; ++i) {
            if (m_pkInterpArray[i].m_fNormalizedWeight > highest) {
                highest = m_pkInterpArray[i].m_fNormalizedWeight;
                heaviest = i;
            }
            m_pkInterpArray[i].m_fNormalizedWeight = 0.0f;
        }
        if (heaviest != INVALID_INDEX) {
            m_pkInterpArray[heaviest].m_fNormalizedWeight = 1.0f;
        }
    }
}

void NiBlendInterpolator::ComputeTwoItemWeights() {
    // Works from the two slots' own priorities, without the cached sums or the stored top pair.
    // The array must really hold two interpolators, as m_ucInterpCount says: both pointers are
    // used without a test.
    NiBlendInterpItem* pair[2] = {nullptr, nullptr};
    for (unsigned char i = 0, found = 0; i < m_ucArraySize && found < 2; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            pair[found++] = &m_pkInterpArray[i];
        }
    }
    NiBlendInterpItem& a = *pair[0];
    NiBlendInterpItem& b = *pair[1];
    const float weightA = a.m_fWeight * a.m_fEaseSpinner;
    const float weightB = b.m_fWeight * b.m_fEaseSpinner;
    // This return comes before the highest-weight choice, so both shares stay 0 in that mode as
    // well.
    if (weightA == 0.0f && weightB == 0.0f) {
        a.m_fNormalizedWeight = b.m_fNormalizedWeight = 0.0f;
        return;
    }
    // The higher priority takes the share of its ease factor, the other the rest; the
    // shares use one reciprocal.
    const auto share = [](NiBlendInterpItem& high, float highWeight, NiBlendInterpItem& low,
                          float lowWeight) {
        // A fully eased-in high slot leaves a rest of 0, so the low slot is silenced without a
        // division.
        if (high.m_fEaseSpinner == 1.0f) {
            high.m_fNormalizedWeight = 1.0f;
            low.m_fNormalizedWeight = 0.0f;
            return;
        }
        // The weight passed in already holds the ease factor, so ease enters the high part twice,
        // as in the general path. Weight 1 and ease 0.5 over weight 1 and ease 1 give parts 0.25
        // and 0.5, so again 1/3 and 2/3.
        const float highPart = highWeight * high.m_fEaseSpinner;
        const float lowPart = lowWeight * (1.0f - high.m_fEaseSpinner);
        const float sum = highPart + lowPart;
        const float inverse = sum != 0.0f ? 1.0f / sum : 0.0f;
        high.m_fNormalizedWeight = highPart * inverse;
        low.m_fNormalizedWeight = lowPart * inverse;
    };
    if (a.m_cPriority > b.m_cPriority) {
        share(a, weightA, b, weightB);
    } else if (a.m_cPriority < b.m_cPriority) {
        share(b, weightB, a, weightA);
    } else {
        // Equal priorities split by weight times ease alone: 3 and 1 give 0.75 and 0.25.
        const float sum = weightA + weightB;
        const float inverse = sum != 0.0f ? 1.0f / sum : 0.0f;
        a.m_fNormalizedWeight = weightA * inverse;
        b.m_fNormalizedWeight = weightB * inverse;
    }
    if (GetOnlyUseHighestWeight()) {
        // A tie goes to the first slot. The threshold is not consulted in this mode.
        const bool first = a.m_fNormalizedWeight >= b.m_fNormalizedWeight;
        a.m_fNormalizedWeight = first ? 1.0f : 0.0f;
        b.m_fNormalizedWeight = first ? 0.0f : 1.0f;
    } else if (m_fWeightThreshold > 0.0f) {
        // The slot left over takes everything, as rescaling a lone share would give: 0.95 and 0.05
        // with a threshold of 0.1 become 1 and 0. If both fall short, both end at 0.
        const bool dropA = a.m_fNormalizedWeight < m_fWeightThreshold;
        const bool dropB = b.m_fNormalizedWeight < m_fWeightThreshold;
        if (dropA) {
            a.m_fNormalizedWeight = 0.0f;
            b.m_fNormalizedWeight = dropB ? 0.0f : 1.0f;
        } else if (dropB) {
            b.m_fNormalizedWeight = 0.0f;
            a.m_fNormalizedWeight = 1.0f;
        }
    }
}

// With more than one slot this reads the shares as last computed, so ComputeNormalizedWeights has
// to run first. Starting from 0 keeps a slot without a share from being chosen; INVALID_INDEX
// means that no slot has one.
unsigned char NiBlendInterpolator::GetHighestWeightIndex() const {
    if (m_ucInterpCount == 1) {
        return m_ucSingleIdx;
    }
    unsigned char heaviest = INVALID_INDEX;
    float highest = 0.0f;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_fNormalizedWeight > highest) {
            highest = m_pkInterpArray[i].m_fNormalizedWeight;
            heaviest = i;
        }
    }
    return heaviest;
}

// --- forwarding ------------------------------------------------------------------------

void NiBlendInterpolator::Collapse() {
    // The bare pointer saves the walk over the array; it may be used only while the count is one.
    if (m_ucInterpCount == 1) {
        m_pkSingleInterpolator->Collapse();
        return;
    }
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (NiInterpolator* interp = m_pkInterpArray[i].m_spInterpolator) {
            interp->Collapse();
        }
    }
}

void NiBlendInterpolator::GuaranteeTimeRange(float start, float end) {
    if (m_ucInterpCount == 1) {
        m_pkSingleInterpolator->GuaranteeTimeRange(start, end);
        return;
    }
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (NiInterpolator* interp = m_pkInterpArray[i].m_spInterpolator) {
            interp->GuaranteeTimeRange(start, end);
        }
    }
}

// --- streaming, cloning, comparing -----------------------------------------------------

void NiBlendInterpolator::CopyFieldsInto(NiBlendInterpolator* clone,
                                         NiCloneContext& context) const {
    // First of two stages: the slots' interpolators are cloned here, but the clone's single
    // pointer waits for FinishClone, since it must point at what the clone's own slot holds.
    NiInterpolator::CopyFieldsInto(clone, context);
    clone->m_uFlags = m_uFlags;
    clone->m_ucArraySize = m_ucArraySize;
    clone->m_pkInterpArray.reset(m_ucArraySize ? new NiBlendInterpItem[m_ucArraySize] : nullptr);
    clone->m_fWeightThreshold = m_fWeightThreshold;
    // The clone of a manager-controlled blend gets empty slots of the same number. The count and
    // single state are not copied, as they would contradict those slots.
    if (GetManagerControlled()) {
        return;
    }
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        NiBlendInterpItem& copy = clone->m_pkInterpArray[i];
        if (item.m_spInterpolator) {
            copy.m_spInterpolator =
                static_cast<NiInterpolator*>(item.m_spInterpolator->GetClone(context));
        }
        copy.m_fWeight = item.m_fWeight;
        copy.m_fNormalizedWeight = item.m_fNormalizedWeight;
        copy.m_cPriority = item.m_cPriority;
        copy.m_fEaseSpinner = item.m_fEaseSpinner;
        copy.m_fUpdateTime = item.m_fUpdateTime;
    }
    clone->m_ucInterpCount = m_ucInterpCount;
    clone->m_ucSingleIdx = m_ucSingleIdx;
    clone->m_fSingleTime = m_fSingleTime;
    clone->m_cHighPriority = m_cHighPriority;
    clone->m_cNextHighPriority = m_cNextHighPriority;
}

void NiBlendInterpolator::FinishClone(NiCloneContext& context) {
    // Called on the source, not on the clone: it passes the call on to the source's interpolators,
    // then finds the clone through the map.
    NiInterpolator::FinishClone(context);
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        if (NiInterpolator* interp = m_pkInterpArray[i].m_spInterpolator) {
            interp->FinishClone(context);
        }
    }
    NiObject* found = nullptr;
    if (context.m_kCloneMap.Lookup(this, found)) {
        // The clone's single interpolator is the clone in its own single slot.
        auto* clone = static_cast<NiBlendInterpolator*>(found);
        clone->m_pkSingleInterpolator =
            clone->m_ucInterpCount == 1
                ? clone->m_pkInterpArray[clone->m_ucSingleIdx].m_spInterpolator.Get()
                : nullptr;
    }
}

void NiBlendInterpolator::AppendHeldInterpolators(std::vector<NiInterpolator*>& held) const {
    // Empty slots are appended as null, so callers must expect nulls. The array is tested too
    // because LoadBinary sets the size before it allocates.
    for (unsigned char i = 0; m_pkInterpArray && i < m_ucArraySize; ++i) {
        held.push_back(m_pkInterpArray[i].m_spInterpolator);
    }
}

// Reads the layout of the file's version, then checks the stated counts against the slots. The
// helpers share one `ok`: once it is false the later reads are skipped, so the code can follow the
// file order without a test after each field.
bool NiBlendInterpolator::LoadBinary(NiStream& stream) {
    if (!NiInterpolator::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    const bool byteCounts = version >= kBlendByteCounts;
    bool ok = true;
    const auto readU8 = [&](unsigned char& value) {
        std::uint8_t byte = 0;
        ok = ok && in.ReadUInt8(byte);
        value = byte;
    };
    // One byte, or (files before 10.1.0.110) the low byte of a uint16.
    const auto readCount = [&](unsigned char& value) {
        if (byteCounts) {
            readU8(value);
            return;
        }
        std::uint16_t word = 0;
        ok = ok && in.ReadUInt16(word);
        value = static_cast<unsigned char>(word);
    };
    const auto readPriority = [&](signed char& value) {
        if (byteCounts) {
            std::int8_t byte = 0;
            ok = ok && in.ReadValue(byte);
            value = byte;
            return;
        }
        std::uint32_t word = 0;
        ok = ok && in.ReadUInt32(word);
        value = BlendPriorityOf(word);
    };
    // An item's interpolator: any interpolator but another blend or one that holds this
    // blend, either of which could close a cycle of interpolators feeding each other.
    const auto readInterpolator = [&](NiInterpolatorPtr& target) {
        NiObject* linked = stream.ReadLinkAndResolve();
        auto* interp = NiDynamicCast<NiInterpolator>(linked);
        if ((linked && !interp) || NiDynamicCast<NiBlendInterpolator>(linked) ||
            (interp && interp->Reaches(this))) {
            stream.MarkDamaged("blend item is not an interpolator a blend can hold");
            ok = false;
            return;
        }
        target = interp;
    };
    const auto readItems = [&] {
        // A record is a link, weight, share, priority and ease factor, in that order; the slot's
        // update time is not in the file and keeps its initial value.
        m_pkInterpArray.reset(m_ucArraySize ? new NiBlendInterpItem[m_ucArraySize] : nullptr);
        for (unsigned char i = 0; ok && i < m_ucArraySize; ++i) {
            NiBlendInterpItem& item = m_pkInterpArray[i];
            readInterpolator(item.m_spInterpolator);
            ok = ok && in.ReadFloat(item.m_fWeight) && in.ReadFloat(item.m_fNormalizedWeight);
            readPriority(item.m_cPriority);
            ok = ok && in.ReadFloat(item.m_fEaseSpinner);
        }
    };

    NiObject* singleLink = nullptr;
    bool hasSingleLink = false;
    if (version >= kBlendCurrentLayout) {
        readU8(m_uFlags);
        readU8(m_ucArraySize);
        ok = ok && in.ReadFloat(m_fWeightThreshold);
        // For a manager-controlled blend the file holds nothing more, so its slots start empty.
        if (ok && GetManagerControlled()) {
            m_pkInterpArray.reset(m_ucArraySize ? new NiBlendInterpItem[m_ucArraySize] : nullptr);
        } else {
            readU8(m_ucInterpCount);
            readU8(m_ucSingleIdx);
            readPriority(m_cHighPriority);
            readPriority(m_cNextHighPriority);
            ok = ok && in.ReadFloat(m_fSingleTime) && in.ReadFloat(m_fHighSumOfWeights) &&
                 in.ReadFloat(m_fNextHighSumOfWeights) && in.ReadFloat(m_fHighEaseSpinner);
            if (ok) {
                readItems();
            }
            // ReadLinkAndResolve does not look at `ok`, so it needs this test of its own.
            if (ok) {
                singleLink = stream.ReadLinkAndResolve();
                hasSingleLink = true;
            }
        }
    } else {
        // The older layout puts the slots before the settings, so they are read before it is known
        // whether the blend is manager-controlled.
        readCount(m_ucArraySize);
        // This word must be consumed to keep the following reads in place; its value is not used.
        if (!byteCounts) {
            std::uint16_t unused = 0;
            ok = ok && in.ReadUInt16(unused);
        }
        if (ok) {
            readItems();
        }
        unsigned char managerControlled = 0;
        unsigned char onlyHighest = 0;
        readU8(managerControlled);
        ok = ok && in.ReadFloat(m_fWeightThreshold);
        readU8(onlyHighest);
        SetFlag(MANAGER_CONTROLLED_MASK, managerControlled != 0);
        SetFlag(ONLY_USE_HIGHEST_WEIGHT_MASK, onlyHighest != 0);
        readCount(m_ucInterpCount);
        readCount(m_ucSingleIdx);
        if (ok && version >= kBlendSingleLink) {
            singleLink = stream.ReadLinkAndResolve();
            hasSingleLink = true;
            ok = in.ReadFloat(m_fSingleTime);
        }
        readPriority(m_cHighPriority);
        readPriority(m_cNextHighPriority);
    }
    // The flags byte may carry the mark. Clearing it lets the shares just read stand until a
    // weight changes.
    m_uFlags &= static_cast<unsigned char>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
    // A partly read array is dropped together with its size; RefreshSingle then finds no slots and
    // clears the count and the single pointer.
    if (!ok) {
        m_pkInterpArray.reset();
        m_ucArraySize = 0;
        RefreshSingle();
        return false;
    }
    // The counts and the single slot the file states must be those of its slots: the
    // single interpolator is used without a reference of its own.
    const unsigned char statedCount = m_ucInterpCount;
    // Copied first, because RefreshSingle overwrites both members with what the array really
    // holds.
    const unsigned char statedSingle = m_ucSingleIdx;
    RefreshSingle();
    // Layouts without a single link have nothing to compare, hence `hasSingleLink`. After a
    // mismatch the load fails, though the members already agree with the slots.
    if (statedCount != m_ucInterpCount || statedSingle != m_ucSingleIdx ||
        (hasSingleLink && singleLink != m_pkSingleInterpolator)) {
        stream.MarkDamaged("blend interpolator counts do not match its items");
        return false;
    }
    return true;
}

bool NiBlendInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    // Matches SaveBinary, which writes no slot links for a manager-controlled blend.
    if (!GetManagerControlled()) {
        for (unsigned char i = 0; i < m_ucArraySize; ++i) {
            if (NiInterpolator* interp = m_pkInterpArray[i].m_spInterpolator) {
                interp->RegisterForSaving(stream);
            }
        }
    }
    return true;
}

bool NiBlendInterpolator::SaveBinary(NiStream& stream) {
    // The saved shares must be current: a load clears the recompute mark.
    if (!GetManagerControlled()) {
        ComputeNormalizedWeights();
    }
    NiBinaryStream& out = *stream.GetOutputStream();
    // The order must stay that of the first branch in LoadBinary, the only layout written here.
    bool ok = NiInterpolator::SaveBinary(stream) && out.WriteUInt8(m_uFlags) &&
              out.WriteUInt8(m_ucArraySize) && out.WriteFloat(m_fWeightThreshold);
    if (!ok || GetManagerControlled()) {
        return ok;
    }
    // With one or two slots the cached sums are not worked out and may go out as NI_INVALID_FLOAT;
    // read back, that value still means they have to be summed.
    ok = out.WriteUInt8(m_ucInterpCount) && out.WriteUInt8(m_ucSingleIdx) &&
         out.WriteValue(static_cast<std::int8_t>(m_cHighPriority)) &&
         out.WriteValue(static_cast<std::int8_t>(m_cNextHighPriority)) &&
         out.WriteFloat(m_fSingleTime) && out.WriteFloat(m_fHighSumOfWeights) &&
         out.WriteFloat(m_fNextHighSumOfWeights) && out.WriteFloat(m_fHighEaseSpinner);
    for (unsigned char i = 0; ok && i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        ok = stream.SaveLinkID(item.m_spInterpolator) && out.WriteFloat(item.m_fWeight) &&
             out.WriteFloat(item.m_fNormalizedWeight) &&
             out.WriteValue(static_cast<std::int8_t>(item.m_cPriority)) &&
             out.WriteFloat(item.m_fEaseSpinner);
    }
    // LoadBinary requires this link to name the same object as the single slot, or null when there
    // is not exactly one.
    return ok && stream.SaveLinkID(m_pkSingleInterpolator);
}

bool NiBlendInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* blend = static_cast<const NiBlendInterpolator*>(other);
    if (m_ucArraySize != blend->m_ucArraySize) {
        return false;
    }
    // Interpolators are compared by content, not by address, so blends holding separate but equal
    // ones can match.
    const auto sameInterpolator = [](const NiInterpolator* a, const NiInterpolator* b) {
        return (!a && !b) || (a && b && a->EqualsObject(b));
    };
    // The equal sizes checked above let one counter index both arrays. Floats must match exactly,
    // and the slots' update times are left out.
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& mine = m_pkInterpArray[i];
        const NiBlendInterpItem& theirs = blend->m_pkInterpArray[i];
        if (!sameInterpolator(mine.m_spInterpolator, theirs.m_spInterpolator) ||
            mine.m_fWeight != theirs.m_fWeight ||
            mine.m_fNormalizedWeight != theirs.m_fNormalizedWeight ||
            mine.m_cPriority != theirs.m_cPriority ||
            mine.m_fEaseSpinner != theirs.m_fEaseSpinner) {
            return false;
        }
    }
    // The recompute mark is a cache state, not a value of the blend.
    constexpr unsigned char kCompared =
        static_cast<unsigned char>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
    // The cached sums are left out like the mark, but the single time does count.
    return (m_uFlags & kCompared) == (blend->m_uFlags & kCompared) &&
           m_fWeightThreshold == blend->m_fWeightThreshold &&
           m_ucInterpCount == blend->m_ucInterpCount && m_ucSingleIdx == blend->m_ucSingleIdx &&
           sameInterpolator(m_pkSingleInterpolator, blend->m_pkSingleInterpolator) &&
           m_fSingleTime == blend->m_fSingleTime && m_cHighPriority == blend->m_cHighPriority &&
           m_cNextHighPriority == blend->m_cNextHighPriority;
}

void NiBlendInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpolator::GetDebugStrings(strings);
    // The labels are fixed text and need not match member names: the highest-weight switch, for
    // one, is a bit of m_uFlags.
    strings.push_back(NiMakeDebugHeader("NiBlendInterpolator"));
    strings.push_back(NiMakeDebugByte("m_ucArraySize", m_ucArraySize));
    strings.push_back(NiMakeDebugByte("ms_ucArrayGrowBy", ARRAY_GROW_BY));
    strings.push_back(NiMakeDebugBool("ManagerControlled", GetManagerControlled()));
    strings.push_back(NiMakeDebugFloat("m_fWeightThreshold", m_fWeightThreshold));
    strings.push_back(NiMakeDebugBool("m_bOnlyUseHighestWeight", GetOnlyUseHighestWeight()));
    strings.push_back(NiMakeDebugByte("m_ucInterpCount", m_ucInterpCount));
    strings.push_back(NiMakeDebugByte("m_ucSingleIdx", m_ucSingleIdx));
}
