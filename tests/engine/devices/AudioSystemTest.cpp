// The audio system, its providers and listener over the scripted sound device.

#include "AudioTestSupport.h"

#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSource.h"

namespace {

using AudioSystemTest = AudioFakeFixture;

// Starting the system lists the providers but neither opens one nor makes one current. The test
// then walks one provider through open, close and open again, and leaves it open for the shut-down
// to close.
TEST_F(AudioSystemTest, StartupListsProvidersAndShutsDownOnce) {
    m_pkFake->providers = {"First", "Second"};
    ASSERT_TRUE(m_pkSystem->Startup("miles"));
    std::size_t cursor = 0;
    std::vector<std::string> names;
    for (NiProviderInfo* p = m_pkSystem->GetFirstProvider(cursor); p; p = m_pkSystem->GetNextProvider(cursor)) {
        names.push_back(p->GetName());
        EXPECT_FALSE(p->IsOpen());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(m_pkSystem->GetCurrentProvider(), nullptr) << "the game chooses";

    // A closed provider record opens again: its handle survives the close.
    NiProviderInfo* second = m_pkSystem->GetNextProvider(cursor = 1);
    ASSERT_TRUE(second->Open());
    EXPECT_TRUE(second->Close());
    EXPECT_FALSE(second->Close());
    EXPECT_TRUE(second->Open());
    // The fake knows providers by their place in the list, from 0, so the second one is 1.
    EXPECT_TRUE(m_pkFake->openProviders.count(1));

    m_pkSystem->Shutdown();
    // The second call must not reach the device, hence the count of 1.
    m_pkSystem->Shutdown();
    EXPECT_EQ(m_pkFake->CountCalls("Shutdown"), 1u);
    // Four in all: two during Startup, one for the Close that succeeded and one at Shutdown for
    // the provider left open. The refused Close adds none.
    EXPECT_EQ(m_pkFake->CountCalls("CloseProvider"), 2u + 2u) << "enumeration closes both; the open one once more";
}

TEST_F(AudioSystemTest, FailedDeviceStartupAnswersFalse) {
    m_pkFake->startupResult = false;
    EXPECT_FALSE(m_pkSystem->Startup("miles"));
    EXPECT_FALSE(std::string(m_pkSystem->GetLastError()).empty());
}

TEST_F(AudioSystemTest, SpeakerTypesNeedAnOpenProviderAndTheBestIsTriedFirst) {
    ASSERT_TRUE(m_pkSystem->Startup("miles"));
    std::size_t cursor = 0;
    NiProviderInfo* provider = m_pkSystem->GetFirstProvider(cursor);
    m_pkSystem->SetCurrentProvider(provider);
    // Calls are counted as differences, so those made during start-up do not matter.
    const std::size_t before = m_pkFake->CountCalls("SetSpeakerType");
    EXPECT_FALSE(m_pkSystem->SetSpeakerType(2)) << "never opened";
    EXPECT_EQ(m_pkFake->CountCalls("SetSpeakerType"), before) << "no device call";

    ASSERT_TRUE(provider->Open());
    // Only the last candidate is accepted, which forces the search through all six types.
    m_pkFake->acceptedSpeakerTypes = {0};
    const std::size_t opened = m_pkFake->CountCalls("SetSpeakerType");
    EXPECT_TRUE(m_pkSystem->SelectBestSpeakerType());
    EXPECT_EQ(m_pkFake->CountCalls("SetSpeakerType") - opened, 6u) << "5, 4, 3, 2, 1, then 0";
    EXPECT_EQ(m_pkSystem->GetSpeakerType(), 0u);
    // Type 5 is refused and 4 is taken, so the search ends before it reaches 3.
    m_pkFake->acceptedSpeakerTypes = {3, 4};
    EXPECT_TRUE(m_pkSystem->SelectBestSpeakerType());
    EXPECT_EQ(m_pkSystem->GetSpeakerType(), 4u);
    EXPECT_FALSE(m_pkSystem->SetRoomType(1)) << "no room effects";
}

TEST_F(AudioSystemTest, UnitsPerMeterRefusesNonPositiveValues) {
    StartWithProvider();
    for (float bad : {0.0f, -2.0f}) {
        EXPECT_FALSE(m_pkSystem->SetUnitsPerMeter(bad));
        EXPECT_FLOAT_EQ(m_pkSystem->GetUnitsPerMeter(), 1.0f);
    }
    EXPECT_TRUE(m_pkSystem->SetUnitsPerMeter(4.0f));
    // 1 / 4 = 0.25, found under the first provider, the open one.
    EXPECT_FLOAT_EQ(m_pkFake->distanceFactors[0], 0.25f) << "open providers get 1 / units";
}

// The system's list does not keep a source alive. A source leaves the list when its last reference
// goes, and asking to remove one that is still referenced changes nothing.
TEST_F(AudioSystemTest, RegistryKeepsReferencedSourcesAndDropsDestroyedOnes) {
    NiAudioSourcePtr kept = m_pkSystem->CreateSource(NiAudioSystem::TYPE_2D);
    NiAudioSource* raw = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    {
        // This is the first reference to the raw source. When the block ends it is also the last,
        // so the source is destroyed there.
        NiAudioSourcePtr dropped = raw;
        ASSERT_EQ(m_pkSystem->GetSources().size(), 2u);
        m_pkSystem->RemoveSource(kept);
        EXPECT_EQ(m_pkSystem->GetSources().size(), 2u) << "still referenced";
    }
    ASSERT_EQ(m_pkSystem->GetSources().size(), 1u) << "the destructor unregisters";
    EXPECT_EQ(m_pkSystem->GetSources()[0], kept);
    // Shutdown empties the list although the test still holds a reference to the remaining source.
    m_pkSystem->Shutdown();
    EXPECT_TRUE(m_pkSystem->GetSources().empty());
}

// The listener reaches the device only once it is open. Its position, direction and velocity are
// then taken from its world placement and sent with z negated.
TEST_F(AudioSystemTest, ListenerSendsItsWorldPlacementWithZTurned) {
    NiMilesListener* listener = NiDynamicCast<NiMilesListener>(m_pkSystem->GetListener());
    ASSERT_NE(listener, nullptr);
    listener->Update();
    EXPECT_EQ(m_pkFake->CountCalls("SetListenerPosition"), 0u) << "not open: no device call";

    StartWithProvider();
    listener->Open(m_pkSystem->GetCurrentProvider());
    ASSERT_TRUE(listener->HasHandle());
    // Turns (1, 0, 0) into (0, 0, 1): a quarter turn about y.
    NiMatrix3 turn(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_NEAR((turn * NiPoint3(1.0f, 0.0f, 0.0f)).z, 1.0f, 1e-6f);
    listener->SetRotate(turn);
    listener->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    listener->SetStoredVelocity(NiPoint3(0.0f, 0.0f, 2000.0f));
    // The world placement is refreshed first, because the system update sends what it finds there.
    listener->Update(0.0f, true);
    m_pkSystem->Update(0.0f, true);
    EXPECT_FLOAT_EQ(m_pkFake->listenerPosition.z, -3.0f);
    // The turned direction has z = 1, which the device receives as -1.
    EXPECT_NEAR(m_pkFake->listenerForward.z, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m_pkFake->listenerVelocity.z, -2.0f);
    // Division by 1000 and the change of sign apply only to what is sent; the stored velocity
    // keeps its 2000.
    EXPECT_FLOAT_EQ(listener->GetVelocity().z, 2000.0f);

    listener->Release();
    // A second release finds no open handle and makes no device call.
    listener->Release();
    EXPECT_EQ(m_pkFake->CountCalls("CloseListener"), 1u);
}

} // namespace
