#pragma once
// A fixture that starts the main, animation and particle libraries, a modifier that
// records what the system asks of it, and small systems made in code.

#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <string>
#include <vector>

// Each component within the tolerance.
inline void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Records its calls into a log shared by the modifiers of one test.
class TestModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    TestModifier() = default;
    TestModifier(const char* name, std::uint32_t order, std::vector<std::string>* log = nullptr)
        : m_pkLog(log) {
        SetName(name);
        SetOrder(order);
    }
    static NiObject* CreateObject() { return new TestModifier; }

    void Update(float time, NiPSysData*) override {
        m_kUpdates.push_back(time);
        m_kSystemTimes.push_back(GetSystem() ? GetSystem()->GetLastUpdateTime() : 0.0f);
        m_kSystemPlaces.push_back(GetSystem() ? GetSystem()->GetWorldTranslate() : NiPoint3());
        if (m_pkLog) {
            m_pkLog->push_back(std::string("update ") + (GetName() ? GetName() : ""));
        }
    }
    void PrepareNewParticle(NiPSysData*, std::uint16_t slot) override {
        m_kPrepared.push_back(slot);
    }
    void OnSystemReset() override { ++m_iResets; }
    void SetActive(bool active) override {
        ++m_iSetActiveCalls;
        NiPSysModifier::SetActive(active);
    }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestModifier;
        CopyFieldsInto(clone, context);
        return clone;
    }

    std::vector<std::string>* m_pkLog = nullptr;
    std::vector<float> m_kUpdates;
    // The system's last update time as each update saw it.
    std::vector<float> m_kSystemTimes;
    // The system's world translation as each update saw it.
    std::vector<NiPoint3> m_kSystemPlaces;
    std::vector<std::uint16_t> m_kPrepared;
    int m_iResets = 0;
    int m_iSetActiveCalls = 0;
};

NiSmartPointer(TestModifier);

class ParticleTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        NiGeometryInit();
        NiParticleInit();
        NiStream::RegisterLoader("TestModifier", &TestModifier::CreateObject);
    }
    void TearDown() override {
        NiStream::UnregisterLoader("TestModifier");
        NiParticleShutdown();
        NiGeometryShutdown();
        AnimationTest::TearDown();
    }

    // Data of `maximum` slots with colours and radii, `live` of them alive; slot i sits
    // at (i, 0, 0).
    static NiPSysData* MakeData(std::uint16_t maximum, std::uint16_t live) {
        auto* data = new NiPSysData(maximum, true, true, true, false, false);
        for (std::uint16_t i = 0; i < maximum; ++i) {
            data->GetVertices()[i] = NiPoint3(static_cast<float>(i), 0.0f, 0.0f);
        }
        data->SetActiveVertexCount(live);
        return data;
    }
    static NiParticleSystemPtr MakeSystem(std::uint16_t maximum, std::uint16_t live,
                                          bool worldSpace = true) {
        return new NiParticleSystem(MakeData(maximum, live), worldSpace);
    }
    // Puts a particle into `slot`: place, velocity, the time it was advanced to, its age
    // and life span.
    static void SetParticle(NiPSysData& data, std::uint16_t slot, const NiPoint3& position,
                            const NiPoint3& velocity, float lastUpdate = 0.0f, float age = 0.0f,
                            float lifeSpan = 10.0f) {
        data.GetVertices()[slot] = position;
        ParticleRecord& record = data.GetParticleInfo()[slot];
        record.m_kVelocity = velocity;
        record.m_fLastUpdate = lastUpdate;
        record.m_fAge = age;
        record.m_fLifeSpan = lifeSpan;
    }
    static NiTransform Placed(const NiPoint3& place) {
        NiTransform transform;
        transform.m_kTranslate = place;
        return transform;
    }
    // A node in the world at `place` (world transform set directly).
    static NiNodePtr NodeAt(const NiPoint3& place) {
        NiNodePtr node = new NiNode;
        node->SetName("Place");
        node->SetWorldTransform(Placed(place));
        return node;
    }

    // The x of each live slot's position (the slot the particle started in).
    static std::vector<int> LiveMarks(const NiPSysData& data) {
        std::vector<int> marks;
        for (std::uint16_t i = 0; i < data.GetActiveVertexCount(); ++i) {
            marks.push_back(static_cast<int>(data.GetVertices()[i].x));
        }
        return marks;
    }
};

// A world-space system of eight slots (none alive) and a node at the origin to anchor
// forces at.
class ParticleForceTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        m_spSystem = MakeSystem(8, 0);
        m_spPlace = NodeAt(NiPoint3::ZERO);
    }
    void TearDown() override {
        m_spSystem = nullptr;
        m_spPlace = nullptr;
        ParticleTest::TearDown();
    }
    NiPSysData& Data() { return *m_spSystem->GetPSysData(); }
    NiPoint3 Velocity(std::uint16_t slot) { return Data().GetParticleInfo()[slot].m_kVelocity; }

    NiParticleSystemPtr m_spSystem;
    NiNodePtr m_spPlace;
};
