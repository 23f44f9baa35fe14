// Frames that repeat the one before: their commands are noted, and their drawing is left
// out when the picture it would make is the one already drawn.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9States.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

constexpr std::uint64_t kFingerprintStart = 0x9E3779B97F4A7C15ull;
// Frames in a row changed from outside after which the next is taken as changed too.
constexpr std::uint32_t kChangedFramesBeforeSkipping = 3;
// Held frames in a row drawn whole after which noting rests, and for how many frames.
constexpr std::uint32_t kWholeFramesBeforeResting = 3;
constexpr std::uint32_t kRestingFrames = 4;
// The parts a catch-up on the present thread is handed to the driver's rasterisers in
// (measured on the demo crowd: three take a millisecond off the present, more add nothing).
constexpr std::size_t kReplayParts = 3;

} // namespace

bool ClearsWhole(const D3DVIEWPORT9& viewport, std::uint32_t rectCount, const D3DRECT* rects,
                 std::uint32_t width, std::uint32_t height) {
    if (viewport.X != 0 || viewport.Y != 0 || viewport.Width < width || viewport.Height < height) {
        return false;
    }
    if (rectCount == 0) {
        return true;
    }
    for (std::uint32_t i = 0; i < rectCount; ++i) {
        const D3DRECT& r = rects[i];
        if (r.x1 <= 0 && r.y1 <= 0 && r.x2 >= static_cast<std::int32_t>(width) &&
            r.y2 >= static_cast<std::int32_t>(height)) {
            return true;
        }
    }
    return false;
}

std::uint64_t FoldBytes(std::uint64_t h, const void* bytes, std::size_t size) {
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // Long runs (vertex data) in four independent lanes, 32 bytes at a time, so that the
    // multiplications overlap; the lanes are joined into the running value at the end.
    if (size >= 64) {
        std::uint64_t lanes[4] = {h, h ^ 0x9E3779B97F4A7C15ull, h ^ 0xC2B2AE3D27D4EB4Full,
                                  h ^ 0x165667B19E3779F9ull};
        while (size >= 32) {
            for (std::uint64_t& lane : lanes) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                lane = (lane ^ word) * kPrime;
                lane ^= lane >> 29;
                p += 8;
            }
            size -= 32;
        }
        for (const std::uint64_t lane : lanes) {
            h = (h ^ lane) * kPrime;
            h ^= h >> 29;
        }
    }
    // Eight bytes at a time.
    while (size >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kPrime;
        h ^= h >> 29;
        p += 8;
        size -= 8;
    }
    std::uint64_t tail = size;
    for (std::size_t i = 0; i < size; ++i) {
        tail = (tail << 8) | p[i];
    }
    h = (h ^ tail) * kPrime;
    h ^= h >> 29;
    return h;
}

void GlDevice::Fold(const void* bytes, std::size_t size) {
    m_uiFrameFingerprint = FoldBytes(m_uiFrameFingerprint, bytes, size);
}

bool GlDevice::FoldDrawnBytes(std::uint64_t first, std::uint64_t count, std::uint64_t firstIndex,
                              std::uint64_t indexCount) {
    struct Range {
        const std::uint8_t* m_pucFirst;
        std::uint64_t m_uiSize;
    };
    std::array<Range, kMaxStreams + 1> ranges{};
    std::uint32_t used = 0;
    for (std::uint32_t i = 0; i < kMaxStreams; ++i) {
        const auto* buffer = static_cast<const GlVertexBuffer*>(m_apkStreams[i]);
        if (!buffer) {
            continue;
        }
        D3DVERTEXBUFFER_DESC desc{};
        const_cast<GlVertexBuffer*>(buffer)->GetDesc(&desc);
        const std::uint64_t stride = m_auiStreamStrides[i];
        const std::uint64_t begin = m_auiStreamOffsets[i] + first * stride;
        const std::uint64_t size = count * stride;
        if (!(desc.Usage & D3DUSAGE_DYNAMIC) || stride == 0 || begin + size > buffer->Size()) {
            return false;
        }
        ranges[used++] = {buffer->Bytes().data() + begin, size};
    }
    if (indexCount != 0) {
        auto* indices = static_cast<GlIndexBuffer*>(m_pkIndices);
        if (!indices) {
            return false;
        }
        D3DINDEXBUFFER_DESC desc{};
        indices->GetDesc(&desc);
        const std::uint64_t width = desc.Format == D3DFMT_INDEX32 ? 4 : 2;
        if ((firstIndex + indexCount) * width > indices->Size()) {
            return false;
        }
        ranges[used++] = {indices->Bytes().data() + firstIndex * width, indexCount * width};
    }
    if (used == 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < used; ++i) {
        Fold(ranges[i].m_pucFirst, ranges[i].m_uiSize);
    }
    return true;
}

void GlDevice::NoteBufferReads(bool indexed, bool contents) {
    const auto note = [&](auto* buffer) {
        buffer->StampHeldRead(m_uiHoldSerial);
        if (contents) {
            const std::uint64_t version = buffer->GetContentVersion();
            Fold(&version, sizeof(version));
        }
    };
    for (IDirect3DVertexBuffer9* stream : m_apkStreams) {
        if (stream) {
            note(static_cast<GlVertexBuffer*>(stream));
        }
    }
    if (indexed && m_pkIndices) {
        note(static_cast<GlIndexBuffer*>(m_pkIndices));
    }
}

void GlDevice::Keep(std::function<void()> command) {
    if (m_bHolding) {
        m_kHeld.push_back(std::move(command));
    }
}

void GlDevice::NoteDrawTargets() {
    const auto cleared = [this](IDirect3DSurface9* surface) {
        return std::find(m_kClearedTargets.begin(), m_kClearedTargets.end(), surface) !=
               m_kClearedTargets.end();
    };
    for (IDirect3DSurface9* target : m_apkRenderTargets) {
        if (target && !cleared(target)) {
            m_bFrameSelfMade = false;
        }
    }
    // The depth buffer counts among the cleared targets only with every part of it cleared.
    if (m_pkDepthStencil &&
        (m_auiRenderStates[D3DRS_ZENABLE] || m_auiRenderStates[D3DRS_STENCILENABLE]) &&
        !cleared(m_pkDepthStencil)) {
        m_bFrameSelfMade = false;
    }
}

void GlDevice::NoteClearedTargets(std::uint32_t rectCount, const D3DRECT* rects,
                                  std::uint32_t flags) {
    const auto note = [&](IDirect3DSurface9* surface) {
        const auto* s = static_cast<const GlSurface*>(surface);
        if (s && ClearsWhole(m_kViewport, rectCount, rects, s->Desc().Width, s->Desc().Height) &&
            std::find(m_kClearedTargets.begin(), m_kClearedTargets.end(), surface) ==
                m_kClearedTargets.end()) {
            m_kClearedTargets.push_back(surface);
        }
    };
    if (flags & D3DCLEAR_TARGET) {
        for (IDirect3DSurface9* target : m_apkRenderTargets) {
            note(target);
        }
    }
    const auto* depth = static_cast<const GlSurface*>(m_pkDepthStencil);
    if (depth && (flags & D3DCLEAR_ZBUFFER) &&
        (!depth->Format()->m_bStencil || (flags & D3DCLEAR_STENCIL))) {
        note(m_pkDepthStencil);
    }
}

void GlDevice::SaveFrameStart() {
    FrameStart& s = m_kFrameStart;
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        s.m_akRenderTargets[i] = Kept<IDirect3DSurface9>(m_apkRenderTargets[i]);
    }
    s.m_kDepthStencil = Kept<IDirect3DSurface9>(m_pkDepthStencil);
    for (std::uint32_t i = 0; i < kMaxSamplers; ++i) {
        s.m_akTextures[i] = Kept<IDirect3DBaseTexture9>(m_apkTextures[i]);
    }
    for (std::uint32_t i = 0; i < kMaxStreams; ++i) {
        s.m_akStreams[i] = Kept<IDirect3DVertexBuffer9>(m_apkStreams[i]);
    }
    s.m_auiStreamOffsets = m_auiStreamOffsets;
    s.m_auiStreamStrides = m_auiStreamStrides;
    s.m_kIndices = Kept<IDirect3DIndexBuffer9>(m_pkIndices);
    s.m_kDeclaration = Kept<IDirect3DVertexDeclaration9>(m_pkDeclaration);
    s.m_kVertexShader = Kept<IDirect3DVertexShader9>(m_pkVertexShader);
    s.m_kPixelShader = Kept<IDirect3DPixelShader9>(m_pkPixelShader);
    s.m_uiFVF = m_uiFVF;
    s.m_kTransforms = m_kTransforms;
    s.m_auiRenderStates = m_auiRenderStates;
    s.m_aauiStageStates = m_aauiStageStates;
    s.m_aauiSamplerStates = m_aauiSamplerStates;
    s.m_kViewport = m_kViewport;
    s.m_kVertexConstants = m_kVertexConstants;
    s.m_kPixelConstants = m_kPixelConstants;
    s.m_kVertexIntConstants = m_kVertexIntConstants;
    s.m_kPixelIntConstants = m_kPixelIntConstants;
    s.m_kVertexBoolConstants = m_kVertexBoolConstants;
    s.m_kPixelBoolConstants = m_kPixelBoolConstants;
    s.m_bInScene = m_bInScene;
    s.m_kMaterial = m_kMaterial;
    s.m_kLights = m_kLights;
    s.m_kEnabledLights = m_kEnabledLights;
}

void GlDevice::RestoreFrameStart(const FrameStart& s) {
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        Hold(m_apkRenderTargets[i], s.m_akRenderTargets[i].Get());
    }
    Hold(m_pkDepthStencil, s.m_kDepthStencil.Get());
    for (std::uint32_t i = 0; i < kMaxSamplers; ++i) {
        Hold(m_apkTextures[i], s.m_akTextures[i].Get());
    }
    for (std::uint32_t i = 0; i < kMaxStreams; ++i) {
        Hold(m_apkStreams[i], s.m_akStreams[i].Get());
    }
    m_auiStreamOffsets = s.m_auiStreamOffsets;
    m_auiStreamStrides = s.m_auiStreamStrides;
    Hold(m_pkIndices, s.m_kIndices.Get());
    Hold(m_pkDeclaration, s.m_kDeclaration.Get());
    Hold(m_pkVertexShader, s.m_kVertexShader.Get());
    Hold(m_pkPixelShader, s.m_kPixelShader.Get());
    m_uiFVF = s.m_uiFVF;
    m_kTransforms = s.m_kTransforms;
    m_auiRenderStates = s.m_auiRenderStates;
    m_aauiStageStates = s.m_aauiStageStates;
    m_aauiSamplerStates = s.m_aauiSamplerStates;
    m_kViewport = s.m_kViewport;
    m_kVertexConstants = s.m_kVertexConstants;
    m_kPixelConstants = s.m_kPixelConstants;
    m_kVertexIntConstants = s.m_kVertexIntConstants;
    m_kPixelIntConstants = s.m_kPixelIntConstants;
    m_kVertexBoolConstants = s.m_kVertexBoolConstants;
    m_kPixelBoolConstants = s.m_kPixelBoolConstants;
    NoteConstantsSet(0);
    NoteConstantsSet(1);
    NoteStateSet();
    NotePlacingSet();
    m_bInScene = s.m_bInScene;
    m_kMaterial = s.m_kMaterial;
    m_kLights = s.m_kLights;
    m_kEnabledLights = s.m_kEnabledLights;
    m_bTargetsDirty = true;
}

void GlDevice::DropHeld() {
    m_kHeld.clear();
    m_kFrameStart = FrameStart{};
    m_bHolding = false;
}

void GlDevice::CatchUp() {
    CatchUpNow(false);
}

bool GlDevice::TakeHeld(ReplayJob& job) {
    // With nothing held yet the targets and the state are what the frame would find.
    if (!m_bHolding || m_kHeld.empty()) {
        return false;
    }
    job.m_kHeld.swap(m_kHeld);
    job.m_kFrameStart = m_kFrameStart;
    m_kFrameStart = FrameStart{};
    m_bHolding = false;
    return true;
}

void GlDevice::CatchUpNow(bool clipped) {
    Gate();
    ReplayJob job;
    job.m_bClipped = clipped;
    if (TakeHeld(job)) {
        m_pkReplayNotes = &m_kDrawNotes;
        Replay(job, 1);
    }
}

void GlDevice::CatchUpAtPresent(bool clipped) {
    if (!m_spContext->m_bPresentsAway) {
        CatchUpNow(clipped);
        return;
    }
    auto job = std::make_unique<ReplayJob>();
    job->m_bClipped = clipped;
    if (TakeHeld(*job)) {
        m_pkReplay = std::move(job);
    }
}

void GlDevice::Replay(const ReplayJob& job, std::size_t parts) {
    RestoreFrameStart(job.m_kFrameStart);
    m_bCatchingUp = true;
    // Clipped, each draw and clear is carried out in the rectangles it meets.
    m_bClipping = job.m_bClipped;
    m_uiReplayNote = 0;
    // In more than one part, the driver's rasterisers draw the first while the rest is set
    // up, and a copy of the picture waits for the last part only.
    const std::size_t part = job.m_kHeld.size() / parts + 1;
    std::size_t done = 0;
    for (const std::function<void()>& command : job.m_kHeld) {
        command();
        if (++done % part == 0) {
            Api().Flush();
        }
    }
    m_bCatchingUp = false;
    if (m_bClipping) {
        m_bClipping = false;
        State().Disable(GL_SCISSOR_TEST);
    }
}

void GlDevice::RunReplay() {
    // The present has already set the next frame up: what the catch-up must find as it was
    // in the frame it carries out is set so, and given back after.
    const bool holding = m_bHolding;
    m_bHolding = false;
    m_pkReplayNotes = &m_kLastDrawNotes;
    Replay(*m_pkReplay, kReplayParts);
    m_bHolding = holding;
    {
        std::lock_guard<std::mutex> lock(m_kReplayMutex);
        m_pkReplayDone = std::move(m_pkReplay);
        m_bReplayAway.store(false, std::memory_order_release);
    }
    m_kReplayDone.notify_all();
}

void GlDevice::WaitForReplay() const {
    std::unique_lock<std::mutex> lock(m_kReplayMutex);
    m_kReplayDone.wait(lock, [this] { return !m_bReplayAway.load(std::memory_order_acquire); });
}

void GlDevice::NoteOutsideChange() {
    m_bOutsideChange = true;
    m_bFrameSelfMade = false;
    m_bNotesWhole = true;
    CatchUp();
}

bool GlDevice::EndFrame() {
    const bool repeated =
        m_bFrameSelfMade && m_bLastFrameSelfMade && m_uiFrameFingerprint == m_uiLastFingerprint;
    if (!m_bFrameSelfMade) {
        m_bNotesWhole = true;
    }
    m_bPresentClipped = false;
    const bool rested = m_uiRestingFrames > 0;
    if (m_bHolding) {
        // Only frames that might have been drawn clipped count toward a rest.
        m_uiWholeHeldFrames += m_bClippedRedraw ? 1 : 0;
        if (repeated) {
            // The live state is already where the held commands leave it.
            DropHeld();
            ++m_uiRepeatedFrames;
            m_uiWholeHeldFrames = 0;
        } else if (FindDamage(m_kDamage)) {
            m_uiWholeHeldFrames = 0;
            CatchUpAtPresent(true);
            m_bPresentClipped = true;
            ++m_uiClippedFrames;
            for (const ScreenBox& rect : m_kDamage) {
                m_uiClippedPixels += rect.Area();
            }
        } else {
            CatchUpAtPresent(false);
        }
    }
    m_kLastDrawNotes.swap(m_kDrawNotes);
    m_kDrawNotes.clear();
    m_bLastNotesUsable = !m_bNotesWhole;
    m_bNotesWhole = false;
    m_bLastFrameSelfMade = m_bFrameSelfMade;
    m_uiLastFingerprint = m_uiFrameFingerprint;
    m_uiFrameFingerprint = kFingerprintStart;
    m_uiChangedFrames = m_bOutsideChange ? m_uiChangedFrames + 1 : 0;
    m_bOutsideChange = false;
    m_bFrameSelfMade = m_uiChangedFrames < kChangedFramesBeforeSkipping;
    if (rested) {
        ++m_uiRestedFrames;
        --m_uiRestingFrames;
    } else if (m_uiWholeHeldFrames >= kWholeFramesBeforeResting) {
        // After the rest one held frame that is whole again starts the next rest.
        m_uiWholeHeldFrames = kWholeFramesBeforeResting - 1;
        m_uiRestingFrames = kRestingFrames;
    }
    m_kClearedTargets.clear();
    // A frame is held when it may be shown again or drawn clipped at its present, that is
    // when this one was made by its own commands alone (else it is compared with nothing):
    // a frame after one that was not is drawn as it comes, without keeping its commands.
    m_bHolding = m_bLastFrameSelfMade || m_bLastNotesUsable;
    if (m_uiRestingFrames > 0) {
        // Drawn as it comes, nothing of it noted: not compared with the next frame either.
        m_bFrameSelfMade = false;
        m_bHolding = false;
    }
    if (m_bHolding) {
        ++m_uiHoldSerial;
        SaveFrameStart();
    }
    return repeated;
}

} // namespace platform::gl_d3d9
