/*
 * Stands in for Direct3D 9 buffers and starts a renderer before each test. The scripted buffers
 * keep their contents in a plain byte vector, so a test can count locks, or make Lock and Unlock
 * fail through public fields. The fixture's static helpers make vertex data with predictable
 * values and copy a chip's range out of its vertex buffer; At then reads single values from that
 * copy. SetUp must have succeeded before the accessors are used, because they go through the
 * renderer pointer.
 */
#pragma once
// Shared by the buffer, group and declaration tests: a renderer over the null device,
// geometry builders and buffers whose locks can be made to fail.

#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <cstring>
#include <vector>

// A buffer of real bytes whose Lock fails on request; counts its references.
template <class Interface, class Desc> class ScriptedBuffer final : public Interface {
public:
    // The store takes its size from the descriptor and starts as zeros, so GetDesc and the range
    // check in Lock agree.
    explicit ScriptedBuffer(const Desc& desc) : m_kDesc(desc), m_kBytes(desc.Size) {}

    std::uint32_t AddRef() override { return ++m_uiRefs; }
    // The count starts at one for the creator, and the Release that brings it to zero deletes the
    // object, so it must come from new. The local copy is needed because the member is gone after
    // the delete.
    std::uint32_t Release() override {
        const std::uint32_t refs = --m_uiRefs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }
    D3DRESOURCETYPE GetType() override { return m_kDesc.Type; }
    // Counts the call before deciding its result, so refused locks are included in m_uiLocks. With
    // a store of 64 bytes, offset 48 and size 16 pass while size 17 is refused, and a refusal
    // leaves *data untouched.
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) override {
        ++m_uiLocks;
        if (m_bFailLocks || offset + size > m_kBytes.size()) {
            return D3DERR_INVALIDCALL;
        }
        *data = m_kBytes.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override { return m_bFailUnlocks ? D3DERR_INVALIDCALL : D3D_OK; }
    HRESULT GetDesc(Desc* desc) override {
        *desc = m_kDesc;
        return D3D_OK;
    }

    std::uint32_t m_uiRefs = 1;
    std::uint32_t m_uiLocks = 0;
    bool m_bFailLocks = false;
    bool m_bFailUnlocks = false;
    Desc m_kDesc;
    std::vector<std::uint8_t> m_kBytes;
};

using ScriptedVertexBuffer = ScriptedBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using ScriptedIndexBuffer = ScriptedBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

// The caller owns the first reference and must Release it.
inline ScriptedVertexBuffer* MakeScriptedVB(std::uint32_t size, std::uint32_t fvf = 0) {
    return new ScriptedVertexBuffer(D3DVERTEXBUFFER_DESC{
        D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, size, fvf});
}

// Size is in bytes and the format is 16-bit, so a size of 12 holds six indices.
inline ScriptedIndexBuffer* MakeScriptedIB(std::uint32_t size, std::uint32_t usage = 0,
                                           D3DPOOL pool = D3DPOOL_MANAGED) {
    return new ScriptedIndexBuffer(
        D3DINDEXBUFFER_DESC{D3DFMT_INDEX16, D3DRTYPE_INDEXBUFFER, usage, pool, size});
}

// A renderer on the "modern" null profile with its managers and groups.
class BufferTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(), nullptr) << NiDX9Renderer::GetLastErrorString();
        // Creation writes to the log too; clearing it here leaves a test with the lines of its own
        // calls.
        m_spLog->Clear();
    }

    NiD3DGeometryGroupManager* Manager() const { return m_spRenderer->GetGeometryGroupManager(); }
    IDirect3DDevice9* Device() const { return m_spRenderer->GetD3DDevice(); }
    NiDX9VertexBufferManager* VBManager() const { return m_spRenderer->GetVBManager(); }

    // n vertices: positions (i, 2i, 3i), normals (0, 0, 1), optional colours and texture
    // sets (set s: (i + s, 10 i)).
    static NiGeometryDataPtr MakeData(std::uint16_t n, bool colors, std::uint16_t sets,
                                      bool normals = true) {
        auto* positions = new NiPoint3[n];
        NiPoint3* normalArray = normals ? new NiPoint3[n] : nullptr;
        NiColorA* colorArray = colors ? new NiColorA[n] : nullptr;
        NiPoint2* textures = sets ? new NiPoint2[std::size_t{n} * sets] : nullptr;
        for (std::uint16_t i = 0; i < n; ++i) {
            positions[i] = NiPoint3(float(i), float(2 * i), float(3 * i));
            if (normalArray) {
                normalArray[i] = NiPoint3(0.0f, 0.0f, 1.0f);
            }
            if (colorArray) {
                colorArray[i] = NiColorA(1.0f, 0.5f, 0.0f, 1.0f);
            }
            for (std::uint16_t s = 0; s < sets; ++s) {
                // Sets lie one after another, not interleaved: with n = 4, vertex 1 of set 2 is
                // element 9 and holds (3, 10).
                textures[s * n + i] = NiPoint2(float(i + s), float(10 * i));
            }
        }
        return new NiGeometryData(n, positions, normalArray, colorArray, textures, sets, 0);
    }

    // The bytes of a chip's range in its vertex buffer.
    static std::vector<std::uint8_t> ChipBytes(const NiVBChip* chip) {
        std::vector<std::uint8_t> bytes(chip->m_uiSize);
        void* data = nullptr;
        EXPECT_EQ(chip->m_pkVB->Lock(chip->m_uiOffset, chip->m_uiSize, &data, D3DLOCK_READONLY),
                  D3D_OK);
        // After a failed lock the pointer stays null and the result is zeros of the chip's size,
        // with the failure already recorded.
        if (data) {
            std::memcpy(bytes.data(), data, bytes.size());
        }
        chip->m_pkVB->Unlock();
        return bytes;
    }

    // Copies rather than casts, since the offset need not be aligned for T. The caller keeps
    // offset + sizeof(T) within the bytes.
    template <class T> static T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
        T value{};
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
};
