#pragma once
// The ribbon geometry of a weapon trail: a ring of recent samples turned every update into
// a strip of triangles that fades out in texture coordinate along its length. Shape 0 is
// built from two dummy points per sample (the two edges of the ribbon); shape 1 from one
// point per sample, widened towards the camera.
//
// The ring and the dynamic geometry are allocated once (Init); an update only rewrites the
// active vertices, texture coordinates and colours. An index that falls outside the ring
// (which a sound ring never gives) skips the frame and is reported through the fault sink.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

class AfterImgShape {
public:
    static constexpr int kDefaultCapacity = 256;
    static constexpr const char* kGeometryName = "The Swoosh";

    AfterImgShape() = default;
    AfterImgShape(const AfterImgShape&) = delete;
    AfterImgShape& operator=(const AfterImgShape&) = delete;
    virtual ~AfterImgShape() = default;

    // The ring of `capacity` samples, the geometry and the ribbon's own properties.
    virtual void Init(int iCapacity);
    // Rebuilds the ribbon from the ring; false when nothing was built.
    virtual bool Update(float fTime) = 0;
    // Appends a sample; a full ring drops its oldest.
    virtual void AddSample(const NiPoint3& kA, const NiPoint3& kB);

    // Empties the ring and shows the ribbon.
    void Start();
    // Drops the n oldest samples (one sample always stays).
    void Trim(int n);
    int GetCount() const;
    int GetOldest() const { return m_iOldest; }
    int GetNewest() const { return m_iNewest; }
    int GetCapacity() const { return m_iCapacity; }
    // Sample i counted from the oldest (edge A, edge B).
    const NiPoint3& GetSampleA(int i) const { return m_kSamplesA[Wrap(m_iOldest + i)]; }
    const NiPoint3& GetSampleB(int i) const { return m_kSamplesB[Wrap(m_iOldest + i)]; }
    void SetWidth(float fWidth) { m_fWidth = fWidth; }
    float GetWidth() const { return m_fWidth; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsActive() const { return m_bActive; }
    NiTriShape* GetGeometry() const { return m_spGeometry; }
    NiTriShapeDynamicData* GetData() const;

    // Where the ribbon's index faults are reported (the text as the server's client log
    // takes it). Unset, the text goes to the zone connection as a client log message.
    using FaultSink = std::function<void(std::string_view)>;
    static void SetFaultSink(FaultSink sink) { GetFaultSink() = std::move(sink); }
    static FaultSink& GetFaultSink();
    // The client log body: the 16-bit value, the text length with its terminator, the text
    // and its terminator.
    static std::vector<std::uint8_t> BuildClientLogBody(std::uint16_t usValue,
                                                        std::string_view text);

protected:
    int Wrap(int i) const { return m_iCapacity > 0 ? ((i % m_iCapacity) + m_iCapacity) % m_iCapacity : 0; }
    // The step that writes sample i's vertex pair, borrowed for one rebuild: it holds no
    // copy, so a rebuild allocates nothing.
    class RibbonPair {
    public:
        template <class Step, class = std::enable_if_t<!std::is_same_v<std::decay_t<Step>, RibbonPair>>>
        RibbonPair(Step&& step) // NOLINT(google-explicit-constructor): passed as a lambda
            : m_pvStep(&step), m_pfnCall([](void* pvStep, int i, NiPoint3& a, NiPoint3& b) {
                  (*static_cast<std::remove_reference_t<Step>*>(pvStep))(i, a, b);
              }) {}
        void operator()(int i, NiPoint3& a, NiPoint3& b) const { m_pfnCall(m_pvStep, i, a, b); }

    private:
        void* m_pvStep;
        void (*m_pfnCall)(void*, int, NiPoint3&, NiPoint3&);
    };
    // Writes the vertex pair of every sample through `pair` and finishes the geometry.
    // False (after a fault report) when an index leaves the ring.
    bool BuildRibbon(const char* pcShapeName, RibbonPair pair);
    static void ReportFault(const char* pcFormat, int a, int b, int c, int d);

    float m_fWidth = 5.0f;
    int m_iCapacity = kDefaultCapacity;
    bool m_bActive = false;
    bool m_bPaused = false;
    int m_iOldest = -1;
    int m_iNewest = -1;
    NiColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<NiPoint3> m_kSamplesA;
    std::vector<NiPoint3> m_kSamplesB;
    NiStencilPropertyPtr m_spStencil;
    NiZBufferPropertyPtr m_spZBuffer;
    NiAlphaPropertyPtr m_spAlpha;
    NiTriShapePtr m_spGeometry;
    float m_fBoundRadius = 10000.0f;
};

// Two dummy points per sample give the ribbon's edges.
class AfterImgShape0 : public AfterImgShape {
public:
    AfterImgShape0() { m_fBoundRadius = 10000.0f; }
    bool Update(float fTime) override;
};

// One point per sample; the ribbon is widened across the camera's view.
class AfterImgShape1 : public AfterImgShape {
public:
    AfterImgShape1() { m_fBoundRadius = 50.0f; }
    bool Update(float fTime) override;
    // The camera's viewing direction (the default reads the field scene's camera; tests
    // give their own). False when there is no camera.
    using ViewSource = std::function<bool(NiPoint3&)>;
    static void SetViewSource(ViewSource source) { GetViewSource() = std::move(source); }
    static ViewSource& GetViewSource();

private:
    NiPoint3 m_kSide{0.0f, 0.0f, 0.0f};
};
