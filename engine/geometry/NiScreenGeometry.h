#pragma once
// The older screen geometry: a triangle list whose data also carries a list of small
// screen elements (2D vertices, colours and texture coordinates), taken from a
// process-wide pool.

#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiScreenGeometryData : public NiTriShapeData {
    NiDeclareRTTI;

public:
    class ScreenElement {
    public:
        ScreenElement() = default;
        virtual ~ScreenElement() { FreeArrays(); }
        ScreenElement(const ScreenElement&) = delete;
        ScreenElement& operator=(const ScreenElement&) = delete;
        void FreeArrays();
        bool operator==(const ScreenElement& other) const;

        std::uint16_t m_usVertices = 0;
        std::uint16_t m_usTextureSets = 0;
        NiPoint2* m_pkVertex = nullptr;
        NiColorA* m_pkColor = nullptr;
        NiPoint2* m_pkTexture = nullptr; // vertices x sets
    };

    // The process-wide store of screen elements: blocks of elements and a stack of free
    // ones; an empty pool allocates a block of grow-by elements and doubles the grow-by.
    class ElementPool {
    public:
        static ElementPool& Get();
        ScreenElement* Take();
        // Frees the element's arrays and keeps it for reuse.
        void Give(ScreenElement* element);
        std::uint32_t GetGrowBy() const { return m_uiGrowBy; }
        std::uint32_t GetAllocated() const { return m_uiAllocated; }
        std::uint32_t GetFree() const { return static_cast<std::uint32_t>(m_kFree.size()); }
        // Back to a fresh pool (grow-by 8); only when no element is taken.
        bool Reset();

    private:
        std::vector<std::unique_ptr<ScreenElement[]>> m_kBlocks;
        std::vector<ScreenElement*> m_kFree;
        std::uint32_t m_uiGrowBy = 8;
        std::uint32_t m_uiAllocated = 0;
    };

    NiScreenGeometryData() = default;
    ~NiScreenGeometryData() override;

    static NiObject* CreateObject();

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    void SetPixelAccurate(bool accurate) { m_bPixelAccurate = accurate; }
    // Slots in use (empty ones counted) and non-empty slots.
    std::uint32_t GetElementArraySize() const {
        return static_cast<std::uint32_t>(m_kElements.size());
    }
    std::uint32_t GetElementCount() const;
    const ScreenElement* GetElement(std::uint32_t index) const {
        return index < m_kElements.size() ? m_kElements[index] : nullptr;
    }
    // A new element from the pool at `index` (the array grows to index + 1); arrays are
    // allocated for the counts, colours when asked.
    ScreenElement* SetElement(std::uint32_t index, std::uint16_t vertices, bool colors,
                              std::uint16_t textureSets);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    void ReleaseElements();

    bool m_bPixelAccurate = false;
    std::vector<ScreenElement*> m_kElements;
};

NiSmartPointer(NiScreenGeometryData);

class NiScreenGeometry : public NiTriShape {
    NiDeclareRTTI;

public:
    NiScreenGeometry() = default;
    explicit NiScreenGeometry(NiScreenGeometryData* data) : NiTriShape(data) {}

    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiScreenGeometry);
