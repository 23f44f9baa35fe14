/*
 * Collects the visible geometry of a pass and draws it in an order that gives the right picture.
 * BeginSorting sets the camera, AddVisibleObjects may follow several times, and FinishSorting
 * sorts what was kept, draws it farthest first and clears the camera. The alpha accumulator draws
 * most opaque geometry while it is being added, gathering neighbours into a run that is regrouped
 * to save state changes, and leaves only blended geometry to the sort. An underlay may be slipped
 * in between and can use the same accumulator for passes of its own, so the item list and the
 * camera are put aside around it.
 */
#include "engine/core/NiAccumulator.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShader.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/core/NiZBufferProperty.h"

#include <algorithm>
#include <utility>

NiImplementRTTI(NiAccumulator, NiObject);
NiImplementRTTI(NiBackToFrontAccumulator, NiAccumulator);
NiImplementRTTI(NiAlphaAccumulator, NiBackToFrontAccumulator);

// --- back to front --------------------------------------------------------------------

void NiBackToFrontAccumulator::AddVisibleObjects(const NiVisibleArray& objects) {
    // The list holds plain pointers, so the geometry has to stay alive until FinishSorting has
    // drawn it.
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        m_kItems.AddTail(&objects.GetAt(i));
    }
}

// The camera's position is not subtracted: it would shift all depths by the same amount and leave
// the order unchanged. Needs a camera, which Sort checks before calling.
float NiBackToFrontAccumulator::Depth(const NiGeometry& geometry) const {
    return m_pkCamera->GetWorldDirection().Dot(geometry.GetWorldBound().GetCenter());
}

void NiBackToFrontAccumulator::Sort() {
    m_iNumItems = static_cast<int>(m_kItems.GetSize());
    if (m_iNumItems == 0) {
        return;
    }
    // The arrays only grow, so entries past m_iNumItems may be left from an earlier, larger pass
    // and must not be read.
    if (m_iNumItems > static_cast<int>(m_kObjects.size())) {
        m_kObjects.assign(static_cast<size_t>(m_iNumItems), nullptr);
        m_kDepths.assign(static_cast<size_t>(m_iNumItems), 0.0f);
    }
    int i = 0;
    for (NiGeometry* geometry : m_kItems) {
        m_kObjects[static_cast<size_t>(i)] = geometry;
        m_kDepths[static_cast<size_t>(i)] = m_pkCamera ? Depth(*geometry) : 0.0f;
        ++i;
    }
    SortByDepth(0, m_iNumItems - 1);
}

void NiBackToFrontAccumulator::SortByDepth(int low, int high) {
    // Quicksort by depth, ascending; the left part recursively, the right part in the loop.
    while (low < high) {
        const float a = m_kDepths[static_cast<size_t>(low)];
        const float b = m_kDepths[static_cast<size_t>((low + high) / 2)];
        const float c = m_kDepths[static_cast<size_t>(high)];
        // The median of first, middle and last, which keeps already sorted input from splitting
        // badly. Depths 5, 2, 9 give pivot 5; one swap makes 2, 5, 9.
        const float pivot = (a < b) ? ((b < c) ? b : (a < c ? c : a)) : ((a < c) ? a : (b < c ? c : b));
        int i = low;
        int j = high;
        for (;;) {
            // Strict comparisons stop both scans at values equal to the pivot, so the pivot, and
            // later the swapped elements, keep them inside the range. Equal depths may therefore
            // change places.
            while (m_kDepths[static_cast<size_t>(j)] > pivot) {
                --j;
            }
            while (m_kDepths[static_cast<size_t>(i)] < pivot) {
                ++i;
            }
            if (i >= j) {
                break;
            }
            std::swap(m_kDepths[static_cast<size_t>(i)], m_kDepths[static_cast<size_t>(j)]);
            std::swap(m_kObjects[static_cast<size_t>(i)], m_kObjects[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
        // Nothing was split off, and recursing would repeat the same range forever; dropping the
        // last element makes sure that the range shrinks.
        if (j >= high) {
            --high;
            continue;
        }
        SortByDepth(low, j);
        low = j + 1;
    }
}

void NiBackToFrontAccumulator::FinishSorting() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    // Comes before Sort, because the underlay may leave items of its own in the list and may sort
    // through the same arrays.
    RunUnderlay();
    Sort();
    // Farthest first.
    for (m_iCurrItem = m_iNumItems - 1; m_iCurrItem >= 0; --m_iCurrItem) {
        NiGeometry* geometry = m_kObjects[static_cast<size_t>(m_iCurrItem)];
        if (!geometry) {
            break;
        }
        geometry->RenderImmediate(renderer);
    }
    m_kItems.RemoveAll();
    m_iNumItems = 0;
    m_kUnderlay = nullptr;
    // Last, since the base clears the camera that Sort needs for the depths.
    NiAccumulator::FinishSorting();
}

void NiBackToFrontAccumulator::RunUnderlay() {
    if (!m_kUnderlay) {
        return;
    }
    const std::function<void()> underlay = std::move(m_kUnderlay);
    // Cleared before the call, so that a FinishSorting inside the underlay does not start it
    // again. A moved-from function has no defined content, hence the explicit null.
    m_kUnderlay = nullptr;
    std::vector<NiGeometry*> waiting;
    waiting.reserve(m_kItems.GetSize());
    for (NiGeometry* geometry : m_kItems) {
        waiting.push_back(geometry);
    }
    // A FinishSorting inside the underlay draws and empties the list; items still in it would be
    // drawn too early, under the underlay's camera.
    m_kItems.RemoveAll();
    const NiCamera* camera = m_pkCamera;
    underlay();
    // What the underlay's own passes left unfinished is drawn with the waiting items.
    for (NiGeometry* geometry : waiting) {
        m_kItems.AddTail(geometry);
    }
    m_pkCamera = camera;
}

// --- alpha ----------------------------------------------------------------------------

NiObject* NiAlphaAccumulator::CreateObject() { return new NiAlphaAccumulator; }

// Sends each geometry one of three ways: into the run, straight to the renderer, or into the list
// for FinishSorting.
void NiAlphaAccumulator::AddVisibleObjects(const NiVisibleArray& objects) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        NiGeometry& geometry = objects.GetAt(i);
        const NiPropertyState* state = geometry.GetRenderPropertyState();
        const NiAlphaProperty* alpha = state ? state->GetAlpha() : nullptr;
        if (!alpha) {
            continue;
        }
        const bool drawNow = !alpha->GetAlphaBlending() ||
                             (m_bObserveNoSortHint && alpha->GetNoSorter()) ||
                             (geometry.GetFlags() & NiAVObject::NO_SORT_MASK) != 0;
        const std::uint32_t passes = drawNow ? PassMajorPasses(geometry, *alpha, *state) : 0;
        // Geometry that cannot join ends the run, which is drawn first so that the drawing order
        // holds. This also leaves the run empty whenever the underlay is started below.
        if (!m_kRun.empty() && passes == 0) {
            DrawRun(renderer);
        }
        if (passes != 0) {
            // What the run holds hides what follows: the underlay waits as before.
            m_kRun.push_back(&geometry);
        } else if (drawNow) {
            if (m_kUnderlay && !HidesWhatFollows(geometry, *alpha, *state)) {
                RunUnderlay();
            }
            geometry.RenderImmediate(renderer);
        } else {
            m_kItems.AddTail(&geometry);
        }
    }
    // No run outlives the call, so m_kRun holds no pointers between calls.
    DrawRun(renderer);
}

void NiAlphaAccumulator::DrawRun(NiRenderer* renderer) {
    if (m_kRun.size() > 1) {
        GroupRun();
    }
    for (std::size_t begin = 0; begin < m_kRun.size();) {
        NiShader* shader = m_kRun[begin]->GetShader();
        std::size_t end = begin + 1;
        while (end < m_kRun.size() && m_kRun[end]->GetShader() == shader) {
            ++end;
        }
        if (end - begin == 1) {
            m_kRun[begin]->RenderImmediate(renderer);
        } else {
            // Two geometries and two passes are drawn as first and second in pass 0, then first
            // and second in pass 1. The window is reset afterwards because geometry drawn singly
            // sets none. The shader is not null here: PassMajorPasses keeps geometry without one
            // out of the run.
            const std::uint32_t passes = shader->GetPassMajorPassCount();
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                shader->SetPassWindow(pass, 1);
                for (std::size_t i = begin; i < end; ++i) {
                    m_kRun[i]->RenderImmediate(renderer);
                }
            }
            shader->SetPassWindow(0, 0);
        }
        begin = end;
    }
    m_kRun.clear();
}

void NiAlphaAccumulator::GroupRun() {
    // Each geometry's group: its shader's place among the run's shaders, then its base
    // texture's among the run's textures, both in the order they first appear. A handful of
    // shaders and textures serve a crowd, so the lists stay short.
    m_kRunShaders.clear();
    m_kRunTextures.clear();
    m_kRunGroups.clear();
    // Gives the item's index, appending it when new. Geometry without a base texture shares the
    // place of the null entry.
    const auto placeOf = [](auto& list, auto* item) {
        const auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) {
            list.push_back(item);
            return static_cast<std::uint32_t>(list.size() - 1);
        }
        return static_cast<std::uint32_t>(found - list.begin());
    };
    std::vector<std::uint32_t>& shaderOf = m_kRunShaderOf;
    shaderOf.clear();
    for (const NiGeometry* geometry : m_kRun) {
        const NiPropertyState* state = geometry->GetRenderPropertyState();
        const NiTexturingProperty* texturing = state ? state->GetTexturing() : nullptr;
        shaderOf.push_back(placeOf(m_kRunShaders, geometry->GetShader()));
        m_kRunGroups.push_back(
            placeOf(m_kRunTextures, texturing ? texturing->GetBaseTexture() : nullptr));
    }
    const auto textures = static_cast<std::uint32_t>(m_kRunTextures.size());
    bool grouped = true;
    for (std::size_t i = 0; i < m_kRun.size(); ++i) {
        // Shader first, texture second: with 2 textures, shader 1 and texture 0 give group 2.
        // Groups that already ascend need no sorting.
        m_kRunGroups[i] += shaderOf[i] * textures;
        grouped = grouped && (i == 0 || m_kRunGroups[i] >= m_kRunGroups[i - 1]);
    }
    if (grouped) {
        return;
    }
    // A stable counting sort: within a group the geometry keeps its order.
    std::vector<std::uint32_t>& starts = m_kRunStarts;
    // Groups 0, 2, 1, 0 out of four give the starts 0, 2, 3, 4, 4; the geometry then lands in
    // slots 0, 3, 2, 1. The extra entry lets each count sit one place above its group.
    starts.assign(m_kRunShaders.size() * textures + 1, 0);
    for (const std::uint32_t group : m_kRunGroups) {
        ++starts[group + 1];
    }
    for (std::size_t i = 1; i < starts.size(); ++i) {
        starts[i] += starts[i - 1];
    }
    m_kRunScratch.resize(m_kRun.size());
    for (std::size_t i = 0; i < m_kRun.size(); ++i) {
        m_kRunScratch[starts[m_kRunGroups[i]]++] = m_kRun[i];
    }
    m_kRun.swap(m_kRunScratch);
}

std::uint32_t NiAlphaAccumulator::PassMajorPasses(const NiGeometry& geometry,
                                                  const NiAlphaProperty& alpha,
                                                  const NiPropertyState& state) {
    NiShader* shader = geometry.GetShader();
    if (!shader || alpha.GetAlphaBlending()) {
        return 0;
    }
    if (const NiStencilProperty* stencil = state.GetStencil(); stencil && stencil->GetStencilOn()) {
        return 0;
    }
    // Without a depth property nothing is ruled out here and the shader's own count decides.
    if (const NiZBufferProperty* depth = state.GetZBuffer()) {
        const std::uint32_t test = depth->GetTestFunction();
        if (!depth->GetZBufferTest() || !depth->GetZBufferWrite() ||
            (test != NiAlphaProperty::TEST_LESS && test != NiAlphaProperty::TEST_LESSEQUAL)) {
            return 0;
        }
    }
    return shader->GetPassMajorPassCount();
}

bool NiAlphaAccumulator::HidesWhatFollows(const NiGeometry& geometry, const NiAlphaProperty& alpha,
                                          const NiPropertyState& state) {
    // A missing depth property counts as writing depth. Blended geometry drawn at once only for
    // its no-sorter hint gives false, so the underlay runs before it.
    const NiZBufferProperty* depth = state.GetZBuffer();
    if (depth && !depth->GetZBufferWrite()) {
        return false;
    }
    return !alpha.GetAlphaBlending() || (geometry.GetFlags() & NiAVObject::NO_SORT_MASK) != 0;
}

float NiAlphaAccumulator::Depth(const NiGeometry& geometry) const {
    const float depth = NiBackToFrontAccumulator::Depth(geometry);
    // The near side of the bound: centre depth 50 with radius 20 sorts as 30, and is drawn after
    // an item at 40.
    return m_bSortByClosestPoint ? depth - geometry.GetWorldBound().GetRadius() : depth;
}

// Copies the two settings only; camera, items, run and underlay start empty in the clone.
NiObject* NiAlphaAccumulator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiAlphaAccumulator;
    NiObject::CopyFieldsInto(clone, context);
    clone->m_bObserveNoSortHint = m_bObserveNoSortHint;
    clone->m_bSortByClosestPoint = m_bSortByClosestPoint;
    return clone;
}
