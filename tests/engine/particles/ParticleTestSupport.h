#pragma once
// A fixture that starts the main, animation and particle libraries, a modifier that
// records what the system asks of it, and small systems made in code.

#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <string>
#include <vector>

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
        NiParticleInit();
        NiStream::RegisterLoader("TestModifier", &TestModifier::CreateObject);
    }
    void TearDown() override {
        NiStream::UnregisterLoader("TestModifier");
        NiParticleShutdown();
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
    // The x of each live slot's position (the slot the particle started in).
    static std::vector<int> LiveMarks(const NiPSysData& data) {
        std::vector<int> marks;
        for (std::uint16_t i = 0; i < data.GetActiveVertexCount(); ++i) {
            marks.push_back(static_cast<int>(data.GetVertices()[i].x));
        }
        return marks;
    }
};
