// The fixed-function packers of the vertex buffer manager: geometry drawn without a
// vertex declaration is packed in an FVF layout.

#include "engine/core/NiColor.h"
#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies bytes rather than assigning floats, so the destination needs no float alignment.
void StoreFloats(std::uint8_t* destination, const float* values, std::uint32_t count) {
    std::memcpy(destination, values, count * sizeof(float));
}

// Whether every vertex-map entry names a vertex the geometry has.
bool MapFits(const std::uint16_t* map, std::uint32_t count, std::uint32_t vertices) {
    // A missing map fails too, so after a successful check a caller may index the map and the
    // geometry arrays without further tests.
    if (!map) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (map[i] >= vertices) {
            return false;
        }
    }
    return true;
}

} // namespace

// Alpha goes in the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 gives 0xFFFF8000, as
// 127.5 rounds to 128. A NaN becomes 0 because std::clamp would let it through and lround has no
// defined result for it.
std::uint32_t NiDX9VertexBufferManager::ColorToD3D(float r, float g, float b, float a) {
    auto channel = [](float value) {
        // Clamped so that a component outside [0, 1] cannot spill into its neighbours.
        const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
    };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The source is tightly packed while the destination is interleaved. With stride 24 and element
// size 12 the elements land at bytes 0, 24 and 48, and the bytes between them stay untouched, so
// the arrays of one vertex layout can be copied one after another.
void NiDX9VertexBufferManager::CopyStrided(void* destination, const void* source,
                                           std::uint32_t destinationStride,
                                           std::uint32_t elementSize, std::uint32_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const auto* in = static_cast<const std::uint8_t*>(source);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(out, in, elementSize);
        out += destinationStride;
        in += elementSize;
    }
}

// Without a DX9 renderer, a device or a reported stage count the limit is 2, so GetFVFLayout never
// clamps a geometry's sets down to none.
std::uint32_t NiDX9VertexBufferManager::MaxTextureSets() {
    auto* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    const std::uint32_t stages =
        (renderer && renderer->GetD3DDevice()) ? renderer->GetMaxTextureStages() : 0;
    return stages ? stages : 2;
}

// Offsets grow in the order Direct3D expects for FVF vertices: position, weights, normal, diffuse
// colour, texture sets. Normals, colours and two sets without bones give normal 12, colour 24,
// texture 28 and stride 44; with bones they move to 24, 36 and 40, and the stride is 56.
void NiDX9VertexBufferManager::GetFVFLayout(
    const NiGeometryData* data, const NiSkinPartition::Partition* partition, std::uint32_t& fvf,
    std::uint32_t& stride, std::uint32_t& positionOffset, std::uint32_t& weightOffset,
    std::uint32_t& normalOffset, std::uint32_t& colorOffset, std::uint32_t& textureOffset) const {
    positionOffset = 0;
    // Set even when the layout has no weights, so it may be used only for a partition with bones.
    // Likewise a normal or colour offset of 0 means the array is absent, not that it starts the
    // vertex.
    weightOffset = 12;
    normalOffset = colorOffset = textureOffset = 0;
    if (partition && partition->m_usBones > 0) {
        // Three position floats and three weight floats make 24 bytes.
        fvf = D3DFVF_XYZB3;
        stride = 24;
    } else {
        fvf = D3DFVF_XYZ;
        stride = 12;
    }
    if (data && data->GetNormals()) {
        fvf |= D3DFVF_NORMAL;
        normalOffset = stride;
        stride += 12;
    }
    if (data && data->GetColors()) {
        fvf |= D3DFVF_DIFFUSE;
        colorOffset = stride;
        stride += 4;
    }
    std::uint32_t sets = data ? data->GetTextureSetCount() : 0;
    // Geometry without texture sets still gets one reserved, 8 bytes that the packers leave
    // unwritten; with more sets than the limit the surplus is dropped. Each set is two floats.
    sets = sets ? std::min(sets, MaxTextureSets()) : 1;
    fvf |= D3DFVF_TEX(sets);
    textureOffset = stride;
    stride += 8 * sets;
}

std::uint8_t* NiDX9VertexBufferManager::PrepareStream0(NiDX9GeometryBufferData* data,
                                                       NiVBChip*& chip, std::uint32_t fvf,
                                                       std::uint32_t bytes, bool keepable,
                                                       std::uint32_t& dirty,
                                                       std::uint8_t* lockedBuffer) {
    // The caller's memory is used as it is: the chip and the dirty marks stay unchanged, so only
    // the arrays marked by the caller are written.
    if (lockedBuffer) {
        return lockedBuffer;
    }
    // A chip whose buffer was purged has a null m_pkVB and so fails here, which leads to new
    // space.
    bool keep = keepable && chip && chip->m_pkVB && chip->m_uiSize >= bytes;
    if (keep) {
        D3DVERTEXBUFFER_DESC desc{};
        // Size alone is not enough: a buffer created for another FVF code does not match the
        // layout about to be written.
        keep = Succeeded(chip->m_pkVB->GetDesc(&desc)) && desc.Format == D3DFMT_VERTEXDATA &&
               desc.FVF == fvf;
    }
    if (!keep) {
        if (!AllocateBufferSpace(data, 0)) {
            return nullptr;
        }
        // The chip is a reference, so the packer's own variable now names the new space; it needs
        // that to unlock the right buffer and to return the chip used.
        chip = data->GetVBChip(0);
        // New space holds nothing yet: every array goes in.
        dirty = DIRTY_ALL;
        if (!chip || chip->m_uiSize < bytes) {
            return nullptr;
        }
    }
    // Locks the chip's whole range, which may be larger than the bytes needed. The flags are those
    // stored in the chip when its space was allocated.
    return LockVB(chip->m_pkVB, chip->m_uiOffset, chip->m_uiSize, chip->m_uiLockFlags);
}

// Shared first half of PackVertices and PackSkinPartition. The FVF code and stride must be in the
// buffer data before PrepareStream0 runs, because a group's CreateChip reads them to choose a
// buffer and to work out the size.
std::uint8_t* NiDX9VertexBufferManager::BeginFixedFunctionStream(
    const NiGeometryData* geometry, const NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* data, NiVBChip*& chip, std::uint32_t count, std::uint32_t& dirty,
    std::uint8_t* lockedBuffer, std::uint32_t& fvf, std::uint32_t& stride,
    std::uint32_t& positionOffset, std::uint32_t& weightOffset, std::uint32_t& normalOffset,
    std::uint32_t& colorOffset, std::uint32_t& textureOffset) {
    GetFVFLayout(geometry, partition, fvf, stride, positionOffset, weightOffset, normalOffset,
                 colorOffset, textureOffset);
    data->SetFVF(fvf);
    // Stream 0 has to exist before its stride is set and before AllocateBufferSpace compares the
    // stream with the count.
    if (data->GetStreamCount() == 0) {
        data->SetStreamCount(1);
    }
    data->SetVertexStride(0, stride);
    // Volatile geometry never keeps its chip. Unless the caller supplies a locked buffer, it gets
    // new space on each call and all of its arrays are packed again.
    const bool keepable = geometry->GetConsistency() != NiGeometryData::VOLATILE;
    return PrepareStream0(data, chip, fvf, count * stride, keepable, dirty, lockedBuffer);
}

NiVBChip* NiDX9VertexBufferManager::PackVertices(NiGeometryData* geometry, NiSkinInstance* skin,
                                                 std::uint32_t dirty, NiVBChip* chip,
                                                 std::uint8_t* lockedBuffer) {
    if (!geometry) {
        return nullptr;
    }
    const std::uint32_t count = geometry->GetActiveVertexCount();
    // Nothing to pack is not a failure: the chip goes back unchanged, and the stream's layout is
    // left alone.
    if (count == 0) {
        return chip;
    }
    // The renderer data must have been attached beforehand; it is not made here.
    auto* data = static_cast<NiDX9GeometryBufferData*>(geometry->GetRendererData());
    if (!data) {
        return nullptr;
    }
    std::uint32_t fvf, stride, positionOffset, weightOffset, normalOffset, colorOffset,
        textureOffset;
    std::uint8_t* out = BeginFixedFunctionStream(
        geometry, nullptr, data, chip, count, dirty, lockedBuffer, fvf, stride, positionOffset,
        weightOffset, normalOffset, colorOffset, textureOffset);
    if (!out) {
        return nullptr;
    }

    // The dirty marks are tested only from here on, since preparing the stream may have widened
    // them to DIRTY_ALL.
    if (!skin) {
        if ((dirty & DIRTY_POSITIONS) && geometry->GetVertices()) {
            CopyStrided(out + positionOffset, geometry->GetVertices(), stride, 12, count);
        }
        if ((dirty & DIRTY_NORMALS) && geometry->GetNormals()) {
            CopyStrided(out + normalOffset, geometry->GetNormals(), stride, 12, count);
        }
    } else if (geometry->GetVertices() && (dirty & DIRTY_POSITIONS)) {
        // One Deform call writes both positions and normals, straight into the interleaved
        // vertices. Without normals the second target must be null: normalOffset is 0 then and
        // would point at the positions.
        skin->Deform(geometry->GetVertices(), geometry->GetNormals(), count, out + positionOffset,
                     geometry->GetNormals() ? out + normalOffset : nullptr, nullptr, nullptr,
                     stride);
    }
    if ((dirty & DIRTY_COLORS) && geometry->GetColors()) {
        const NiColorA* colors = geometry->GetColors();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Colours need converting from four floats to one 32-bit value, so they cannot go
            // through CopyStrided.
            const std::uint32_t value =
                ColorToD3D(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
            std::memcpy(out + i * stride + colorOffset, &value, 4);
        }
    }
    if (dirty & DIRTY_TEXCOORDS) {
        // The set count is read back from the FVF code, so it matches what the layout reserved
        // rather than what the geometry holds. A reserved set without a source array is skipped
        // below.
        const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
        for (std::uint32_t set = 0; set < sets && set < 8; ++set) {
            if (const NiPoint2* source = geometry->GetTextureSet(static_cast<std::uint16_t>(set))) {
                // Sets lie side by side within the vertex: with textureOffset 28, set 0 starts at
                // byte 28 and set 1 at 36.
                CopyStrided(out + textureOffset + 8 * set, source, stride, 8, count);
            }
        }
    }
    // Only a lock taken here is ended here; with a caller's buffer, unlocking stays with the
    // caller. A failed unlock means the data may not have arrived, so no chip is returned.
    if (!lockedBuffer && !UnlockVB(chip->m_pkVB)) {
        return nullptr;
    }
    return chip;
}

// Works like PackVertices, but the buffer data hangs on the partition and each output vertex i is
// read from geometry vertex map[i]. With a map of {5, 2}, output vertex 0 takes element 5 of every
// array and vertex 1 takes element 2. Vertices are not deformed here; the weights go into the
// buffer for the hardware to blend.
NiVBChip* NiDX9VertexBufferManager::PackSkinPartition(NiGeometryData* geometry, NiSkinInstance*,
                                                      NiSkinPartition::Partition* partition,
                                                      std::uint32_t dirty, NiVBChip* chip,
                                                      std::uint8_t* lockedBuffer) {
    if (!geometry || !partition) {
        return nullptr;
    }
    const std::uint32_t count = partition->m_usVertices;
    if (count == 0) {
        return chip;
    }
    const std::uint16_t* map = partition->m_pusVertexMap.get();
    auto* data = static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData);
    // Checked before the stream is prepared, so a bad map fails with no buffer locked and no space
    // allocated, and the loops below can index freely.
    if (!data || !MapFits(map, count, geometry->GetVertexCount())) {
        return nullptr;
    }
    std::uint32_t fvf, stride, positionOffset, weightOffset, normalOffset, colorOffset,
        textureOffset;
    std::uint8_t* out = BeginFixedFunctionStream(
        geometry, partition, data, chip, count, dirty, lockedBuffer, fvf, stride, positionOffset,
        weightOffset, normalOffset, colorOffset, textureOffset);
    if (!out) {
        return nullptr;
    }

    const NiPoint3* positions = geometry->GetVertices();
    if (positions && (dirty & DIRTY_POSITIONS)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            StoreFloats(out + i * stride + positionOffset, &positions[map[i]].x, 3);
        }
        // The bone boxes depend on the positions, so they are refreshed under the same mark.
        partition->ComputeBoneBoxes(positions, geometry->GetVertexCount(), data->GetBoneBoxes());
        // The weights are stored per partition vertex, bones-per-vertex of them. The last
        // weight is implied (the hardware derives it) except for one and three weights;
        // the layout has three weight slots.
        const std::uint32_t perVertex = partition->m_usBonesPerVertex;
        const float* weights = partition->m_pfWeights.get();
        // Bones per vertex to weights written: 1 gives 1, 2 gives 1, 3 gives 3, 4 gives 3, and 5
        // is held to 3 by the slot limit. Zero gives none, which also keeps the subtraction from
        // wrapping.
        const std::uint32_t written = std::min<std::uint32_t>(
            (perVertex == 1 || perVertex == 3) ? perVertex : (perVertex ? perVertex - 1 : 0), 3);
        // Missing weights or zero bones per vertex end the loop at once. The source holds all
        // perVertex weights for each vertex, so it advances by that number and not by the number
        // written.
        for (std::uint32_t i = 0; weights && perVertex && i < count; ++i) {
            const float* w = weights + i * perVertex;
            // Subtracts the weights from 1, so a proper set such as 0.5, 0.3 and 0.2 ends close to
            // 0. A set that sums to 0.9 leaves 0.1 and is traced, yet its weights are still stored
            // as they are.
            float rest = 1.0f;
            for (std::uint32_t b = 0; b < perVertex; ++b) {
                rest -= w[b];
            }
            if (std::fabs(rest) > 0.00001f) {
                NiDX9Trace("ILLEGAL WEIGHTS! Vertex %4d - Weight Sum %8.5f  (%8.5f)\n",
                           static_cast<int>(i), static_cast<double>(1.0f - rest),
                           static_cast<double>(rest));
            }
            // Without bones the layout has no weight slots, and byte 12 already belongs to the
            // next attribute.
            if (partition->m_usBones > 0) {
                StoreFloats(out + i * stride + weightOffset, w, written);
            }
        }
    }
    const NiPoint3* normals = geometry->GetNormals();
    if (normals && (dirty & DIRTY_NORMALS)) {
        // The normals are read through the same map as the positions, so both describe the same
        // geometry vertex.
        for (std::uint32_t i = 0; i < count; ++i) {
            StoreFloats(out + i * stride + normalOffset, &normals[map[i]].x, 3);
        }
    }
    const NiColorA* colors = geometry->GetColors();
    if (colors && (dirty & DIRTY_COLORS)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const NiColorA& c = colors[map[i]];
            const std::uint32_t value = ColorToD3D(c.r, c.g, c.b, c.a);
            std::memcpy(out + i * stride + colorOffset, &value, 4);
        }
    }
    if (dirty & DIRTY_TEXCOORDS) {
        const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
        for (std::uint32_t set = 0; set < sets && set < 8; ++set) {
            const NiPoint2* source = geometry->GetTextureSet(static_cast<std::uint16_t>(set));
            // The source test sits in the loop condition, so a set the geometry lacks is passed
            // over and the next one is still tried.
            for (std::uint32_t i = 0; source && i < count; ++i) {
                StoreFloats(out + i * stride + textureOffset + 8 * set, &source[map[i]].x, 2);
            }
        }
    }
    if (!lockedBuffer && !UnlockVB(chip->m_pkVB)) {
        return nullptr;
    }
    return chip;
}

NiVBChip* NiDX9VertexBufferManager::PackScreenVertices(NiDX9GeometryBufferData* data,
                                                       std::uint32_t count, const float* positions,
                                                       const NiColorA* colors,
                                                       const float* textures, std::uint32_t dirty,
                                                       NiVBChip* chip, std::uint8_t* lockedBuffer) {
    // Nothing to draw leaves the chip as it was, and this is decided before the buffer data is
    // looked at.
    if (count == 0 || !positions) {
        return chip;
    }
    if (!data) {
        return nullptr;
    }
    std::uint32_t fvf = D3DFVF_XYZRHW;
    // Four floats: x, y, z and rhw. With colours and texture coordinates the colour sits at 16,
    // the texture at 20 and the stride is 28. Unlike GetFVFLayout, no texture set is reserved when
    // there are no coordinates.
    std::uint32_t stride = 16;
    std::uint32_t colorOffset = 0;
    std::uint32_t textureOffset = 0;
    if (colors) {
        fvf |= D3DFVF_DIFFUSE;
        colorOffset = stride;
        stride += 4;
    }
    if (textures) {
        fvf |= D3DFVF_TEX(1);
        textureOffset = stride;
        stride += 8;
    }
    // Set before PrepareStream0 for the same reason as in BeginFixedFunctionStream: new space is
    // sized and chosen from these values.
    data->SetFVF(fvf);
    if (data->GetStreamCount() == 0) {
        data->SetStreamCount(1);
    }
    data->SetVertexStride(0, stride);

    // The chip may always be kept here, so unchanged rectangles of the same layout reuse their
    // space and only the marked arrays are rewritten.
    std::uint8_t* out = PrepareStream0(data, chip, fvf, count * stride, true, dirty, lockedBuffer);
    if (!out) {
        return nullptr;
    }
    if (dirty & DIRTY_POSITIONS) {
        for (std::uint32_t i = 0; i < count; ++i) {
            // The source has two floats per vertex, so vertex 3 reads elements 6 and 7. An rhw of
            // 1 leaves the coordinates without perspective.
            const float vertex[4] = {positions[2 * i], positions[2 * i + 1], 0.0f, 1.0f};
            StoreFloats(out + i * stride, vertex, 4);
        }
    }
    if (colors && (dirty & DIRTY_COLORS)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t value =
                ColorToD3D(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
            std::memcpy(out + i * stride + colorOffset, &value, 4);
        }
    }
    // Texture coordinates follow bit 0x2 (as the screen texture packs them) or the
    // texture-coordinate mark itself.
    if (textures && (dirty & (DIRTY_NORMALS | DIRTY_TEXCOORDS))) {
        for (std::uint32_t i = 0; i < count; ++i) {
            StoreFloats(out + i * stride + textureOffset, textures + 2 * i, 2);
        }
    }
    // As in the other packers, a buffer passed in by the caller is neither locked nor unlocked
    // here.
    if (!lockedBuffer && !UnlockVB(chip->m_pkVB)) {
        return nullptr;
    }
    return chip;
}
