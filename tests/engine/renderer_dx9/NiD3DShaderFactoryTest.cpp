// The shader factory: shader and library tables, retrieval and application, version
// helpers, global shader constants and the libraries' path and string helpers.

#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "tests/engine/renderer_dx9/GeometryTestSupport.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using geometry_test::MakeShape;

// A function-local static, because the error callback is a plain function and cannot reach a
// fixture. The list outlives each test, so SetUp clears it.
std::vector<std::pair<std::uint32_t, std::string>>& FactoryErrors() {
    static std::vector<std::pair<std::uint32_t, std::string>> errors;
    return errors;
}

// Stores the text as a std::string, so a record does not depend on the caller's message buffer.
// The third argument is dropped; tests here compare code and text.
std::uint32_t FactoryRecordError(const char* message, std::uint32_t code, std::uint32_t) {
    FactoryErrors().emplace_back(code, message);
    return 0;
}

// A shader whose two attach steps can be made to fail through flags, and which counts device
// resets. Tests use it to see which step stopped an application and whether a restore reached the
// shader.
class TestShader : public NiD3DShaderInterface {
public:
    // With the flag off the base Initialize is skipped altogether, so the shader stays
    // uninitialised, as after a real failure.
    bool Initialize(NiDX9Renderer* renderer) override {
        return m_bInitializeOk && NiD3DShaderInterface::Initialize(renderer);
    }
    bool SetupGeometry(NiGeometry*) override { return m_bSetupOk; }
    // A shader that lost its device data is no longer ready until it is reset.
    void HandleLostDevice() override { m_bInitialized = false; }
    // Sets the ready flag again directly, without going through Initialize. The counter lets a
    // test tell a reset from a fresh initialisation.
    void HandleResetDevice() override {
        ++m_iResets;
        m_bInitialized = true;
    }
    bool m_bInitializeOk = true;
    bool m_bSetupOk = true;
    int m_iResets = 0;
};

// Answers one shader name and counts the questions.
class TestLibrary : public NiD3DShaderLibrary {
public:
    // The default name is the one most tests ask for; any other name makes RetrieveShader return
    // null.
    explicit TestLibrary(const char* name, const char* shaderName = "Lit")
        : NiD3DShaderLibrary(name), m_kShaderName(shaderName) {}
    NiD3DShaderInterface* RetrieveShader(NiDX9Renderer*, const char* name,
                                         std::uint32_t implementation) override {
        // Counted before the name is compared, so refused questions count too. An unchanged
        // counter therefore means the factory did not ask.
        ++m_iAsked;
        if (m_kShaderName != name) {
            return nullptr;
        }
        // Every successful question makes a new object, so getting the same pointer twice from the
        // factory proves caching. The member keeps a reference for the test to inspect and lets go
        // of the previous shader.
        m_spShader = new TestShader();
        m_spShader->SetName(name);
        m_spShader->SetImplementation(implementation);
        return m_spShader;
    }
    std::string m_kShaderName;
    int m_iAsked = 0;
    NiPointer<TestShader> m_spShader;
};

// Runs the factory against a live windowed renderer. The renderer is created first, so that
// shaders and libraries are attached to it as they arrive; the recording callback and an empty
// error list come last.
class ShaderFactoryTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(), nullptr);
        m_pkFactory = GetD3DShaderFactory();
        ASSERT_NE(m_pkFactory, nullptr);
        NiShaderFactory::SetErrorCallback(&FactoryRecordError);
        FactoryErrors().clear();
    }
    NiD3DShaderFactory* m_pkFactory = nullptr;
};

TEST_F(ShaderFactoryTest, RetrievingAsksTheLibrariesOnceAndCaches) {
    NiPointer<TestLibrary> library = new TestLibrary("lib");
    m_pkFactory->InsertLibrary(library);
    NiShader* first = m_pkFactory->RetrieveShader("Lit", 2, true);
    ASSERT_NE(first, nullptr);
    // The first retrieval goes through the library. The second is answered from the factory's
    // table, so the counter stays at 1.
    EXPECT_EQ(library->m_iAsked, 1);
    EXPECT_EQ(m_pkFactory->RetrieveShader("Lit", 2, true), first);
    EXPECT_EQ(library->m_iAsked, 1);
    EXPECT_EQ(m_pkFactory->FindShader("Lit", 2), first);
    // Name and implementation form the key together, so the same name with number 3 is not found.
    EXPECT_EQ(m_pkFactory->FindShader("Lit", 3), nullptr);
    // Registered with the renderer and attached to it.
    auto* shader = static_cast<TestShader*>(first);
    EXPECT_EQ(shader->GetD3DRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 1u);

    EXPECT_EQ(m_pkFactory->RetrieveShader("Absent", 0, true), nullptr);
    ASSERT_EQ(FactoryErrors().size(), 1u);
    // A failed search reports code 1 with the name and implementation in the text.
    EXPECT_EQ(FactoryErrors()[0], std::make_pair(1u, std::string("Failed to find shader Absent, "
                                                                 "Implementation 0\n")));
    FactoryErrors().clear();
    // A false last argument keeps the failure silent. The single error counted below comes from
    // the empty name alone.
    EXPECT_EQ(m_pkFactory->RetrieveShader("Absent", 0, false), nullptr);
    EXPECT_EQ(m_pkFactory->RetrieveShader("", 0, true), nullptr);
    ASSERT_EQ(FactoryErrors().size(), 1u);
    EXPECT_EQ(FactoryErrors()[0].second, "Attempting to RetrieveShader w/out a valid name!\n");
}

TEST_F(ShaderFactoryTest, ApplyingByNameReportsAMissingShaderWithCode256) {
    NiPointer<NiTriShape> shape = MakeShape(3, 1);
    EXPECT_FALSE(NiShaderFactory::ApplyShaderByName(shape, "Nothing", 1));
    // Two layers report the same failure: the retrieval first with code 1, then the application
    // with code 256.
    ASSERT_EQ(FactoryErrors().size(), 2u);
    EXPECT_EQ(FactoryErrors()[1],
              std::make_pair(256u, std::string("Cannot find shader Nothing, Implementation 1\n")));
    EXPECT_EQ(shape->GetShader(), nullptr);

    NiPointer<TestLibrary> library = new TestLibrary("lib");
    m_pkFactory->InsertLibrary(library);
    // 0xFFFFFFFF asks for the best implementation instead of a numbered one, and the shader that
    // comes back is marked as such.
    EXPECT_TRUE(NiShaderFactory::ApplyShaderByName(shape, "Lit", 0xFFFFFFFFu));
    EXPECT_EQ(shape->GetShader(), library->m_spShader);
    EXPECT_TRUE(library->m_spShader->IsBestImplementation());
    // Applying by name also initialises the shader; the library itself only named and numbered it.
    EXPECT_TRUE(library->m_spShader->IsInitialized());
}

// Fails one attach step at a time. Each failure must give exactly one message naming its step, and
// the geometry must be left without a shader.
TEST_F(ShaderFactoryTest, AttachFailuresLeaveTheGeometryAlone) {
    struct Case {
        bool initializeOk;
        bool setupOk;
        const char* message;
    };
    // The first row stops in Initialize and the second gets past it and stops in SetupGeometry.
    const Case cases[] = {{false, true, "Initialize on S failed\n"},
                          {true, false, "SetupGeometry on S failed\n"}};
    for (const Case& c : cases) {
        FactoryErrors().clear();
        NiPointer<NiTriShape> shape = MakeShape(3, 1);
        NiPointer<TestShader> shader = new TestShader();
        shader->SetName("S");
        shader->m_bInitializeOk = c.initializeOk;
        shader->m_bSetupOk = c.setupOk;
        EXPECT_FALSE(NiShaderFactory::ApplyShader(shape, shader)) << c.message;
        ASSERT_EQ(FactoryErrors().size(), 1u);
        EXPECT_EQ(FactoryErrors()[0].second, c.message);
        EXPECT_EQ(shape->GetShader(), nullptr);
        // Both rows use the name S with implementation 0. Clearing that key keeps the second row's
        // new object from being refused as a rival.
        m_pkFactory->RemoveShader("S", 0);
    }
}

TEST_F(ShaderFactoryTest, ApplyingAnObjectNamesItAndRefusesAnotherUnderItsKey) {
    NiPointer<NiTriShape> shape = MakeShape(3, 1);
    NiPointer<TestShader> unnamed = new TestShader();
    EXPECT_TRUE(NiShaderFactory::ApplyShader(shape, unnamed));
    ASSERT_NE(unnamed->GetName(), nullptr);
    // Compares the 11 characters of the fixed prefix; what follows is left to the factory.
    EXPECT_EQ(std::strncmp(unnamed->GetName(), "NiD3DShader", 11), 0);
    EXPECT_EQ(m_pkFactory->FindShader(unnamed->GetName(), 0), unnamed);
    EXPECT_EQ(shape->GetShader(), unnamed);

    NiPointer<TestShader> rival = new TestShader();
    rival->SetName(unnamed->GetName());
    // The rival has the same name and implementation 0 but is a different object, so it is refused
    // instead of replacing the entry.
    EXPECT_FALSE(NiShaderFactory::ApplyShader(MakeShape(3, 1), rival));
    // The same object again is fine.
    EXPECT_TRUE(NiShaderFactory::ApplyShader(MakeShape(3, 1), unnamed));

    NiPointer<TestShader> best = new TestShader();
    best->SetName("Best");
    best->SetImplementation(4);
    best->SetBestImplementation(true);
    EXPECT_TRUE(NiShaderFactory::ApplyShader(shape, best));
    // A shader marked best is filed under 0xFFFFFFFF and not under its own number 4, so a lookup
    // by that number misses it.
    EXPECT_EQ(m_pkFactory->FindShader("Best", 0xFFFFFFFFu), best);
    EXPECT_EQ(m_pkFactory->FindShader("Best", 4), nullptr);

    // Takes the shader off the geometry. The table is emptied separately below.
    EXPECT_TRUE(NiShaderFactory::RemoveShader(shape));
    EXPECT_EQ(shape->GetShader(), nullptr);
    m_pkFactory->RemoveAllShaders();
}

TEST_F(ShaderFactoryTest, LibrariesAreHeldAndRemovedOnlyWhenUnshared) {
    NiPointer<TestLibrary> held = new TestLibrary("held");
    m_pkFactory->InsertLibrary(held);
    // The factory holds the sole reference to this library, which is what lets RemoveLibrary take
    // it out further down.
    m_pkFactory->InsertLibrary(new TestLibrary("loose"));
    m_pkFactory->InsertLibrary(nullptr);
    EXPECT_EQ(m_pkFactory->FindLibrary("held"), held);
    // Insertion also hands the renderer to the library, with no separate call.
    EXPECT_EQ(held->GetD3DRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));

    int count = 0;
    // The factory keeps the iteration position itself, so two such loops cannot be nested. The
    // count of 2 also shows that the null insertion added nothing.
    for (NiShaderLibrary* l = m_pkFactory->GetFirstLibrary(); l;
         l = m_pkFactory->GetNextLibrary()) {
        ++count;
    }
    EXPECT_EQ(count, 2);

    m_pkFactory->RemoveLibrary("held"); // somebody else holds it: stays
    EXPECT_EQ(m_pkFactory->FindLibrary("held"), held);
    m_pkFactory->RemoveLibrary("loose");
    EXPECT_EQ(m_pkFactory->FindLibrary("loose"), nullptr);
    // Unlike RemoveLibrary, this lets go of shared libraries too. The remaining reference checked
    // below is the test's own.
    m_pkFactory->RemoveAllLibraries();
    EXPECT_EQ(m_pkFactory->FindLibrary("held"), nullptr);
    EXPECT_EQ(held->GetRefCount(), 1u);
}

TEST_F(ShaderFactoryTest, PurgeAndRestoreReattachTheListedShaders) {
    NiPointer<TestLibrary> library = new TestLibrary("lib");
    m_pkFactory->InsertLibrary(library);
    NiPointer<NiTriShape> shape = MakeShape(3, 1);
    ASSERT_TRUE(NiShaderFactory::ApplyShaderByName(shape, "Lit", 0));
    // A plain pointer is enough here, because the library's member keeps the shader alive through
    // purge and restore.
    TestShader* shader = library->m_spShader;
    m_pkFactory->PurgeAllShaderRendererData();
    // Purging takes the shader off the renderer's list and clears its renderer pointer, but the
    // factory still knows the shader and can attach it again.
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 0u);
    EXPECT_EQ(shader->GetD3DRenderer(), nullptr);
    EXPECT_FALSE(shader->IsInitialized());
    m_pkFactory->RestoreAllShaderRendererData();
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_EQ(shader->GetD3DRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));
    // The counter is raised in HandleResetDevice alone, so 1 means the restore went through that
    // call exactly once.
    EXPECT_EQ(shader->m_iResets, 1);
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 1u);
}

TEST_F(ShaderFactoryTest, ADestroyedShaderLeavesTheTableAndTheRenderer) {
    NiPointer<TestShader> shader = new TestShader();
    shader->SetName("Gone");
    // The shape is a temporary and is not kept, so the test's pointer is what keeps the shader
    // alive.
    ASSERT_TRUE(NiShaderFactory::ApplyShader(MakeShape(3, 1), shader));
    ASSERT_EQ(m_pkFactory->FindShader("Gone", 0), shader);
    ASSERT_EQ(m_spRenderer->GetRegisteredShaderCount(), 1u);
    // Dropping this pointer destroys the shader, so neither the factory's table nor the renderer's
    // list may hold a counted reference. Both must forget it on destruction, or they would keep a
    // dangling pointer.
    shader = nullptr;
    EXPECT_EQ(m_pkFactory->FindShader("Gone", 0), nullptr);
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 0u);
}

TEST_F(ShaderFactoryTest, ProgramFoldersAreForwarded) {
    m_pkFactory->AddProgramDirectory("a/b");
    std::size_t position = 0;
    ASSERT_NE(m_pkFactory->GetFirstProgramDirectory(position), nullptr);
    m_pkFactory->GetFirstProgramDirectory(position);
    // Asking for the first folder restarts the walk each time, so the repeated calls still give
    // the same entry. The slash was turned into a backslash when the folder was added.
    EXPECT_STREQ(m_pkFactory->GetFirstProgramDirectory(position), "a\\b");
    m_pkFactory->RemoveAllProgramDirectories();
    EXPECT_EQ(m_pkFactory->GetFirstProgramDirectory(position), nullptr);
}

TEST(ShaderFactoryStaticTest, VersionHelpersAndRendererString) {
    // The high word marks the kind, 0xFFFE for vertex and 0xFFFF for pixel shaders. The major
    // number sits in bits 8 to 15 and the minor in bits 0 to 7, so 2.0 gives 0x0200.
    EXPECT_EQ(NiD3DShaderFactory::MakeVertexVersion(2, 0), 0xFFFE0200u);
    EXPECT_EQ(NiD3DShaderFactory::MakePixelVersion(2, 0), 0xFFFF0200u);
    EXPECT_EQ(NiD3DShaderFactory::GetPixelVersionMajor(0xFFFF0300u), 3u);
    EXPECT_EQ(NiD3DShaderFactory::GetPixelVersionMinor(0xFFFF0314u), 0x14u);
    EXPECT_EQ(NiD3DShaderFactory::GetVertexVersionMajor(0xFFFE0101u), 1u);
    EXPECT_EQ(NiD3DShaderFactory::GetVertexVersionMinor(0xFFFE0101u), 1u);
    EXPECT_STREQ(NiD3DShaderFactory::GetRendererString(), "DX9");
}

TEST(ShaderFactoryStaticTest, OneFactoryIsMadeAndRetrievalNeedsARenderer) {
    // Holds only if earlier tests destroyed their factory, since the instance is shared by the
    // whole process.
    EXPECT_EQ(GetD3DShaderFactory(), nullptr);
    NiD3DShaderFactory* factory = CreateShaderFactory();
    ASSERT_NE(factory, nullptr);
    // A second creation gives null, not the existing factory, so callers must not treat the result
    // as a getter.
    EXPECT_EQ(CreateShaderFactory(), nullptr);
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), factory);
    // Without a renderer the retrieval fails before any shader can be made.
    EXPECT_EQ(factory->RetrieveShader("Lit", 0, true), nullptr);
    DestroyShaderFactory();
    EXPECT_EQ(GetD3DShaderFactory(), nullptr);
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), nullptr);
}

// Global constants need a factory but no renderer, so this fixture makes just the factory.
// Destroying it after each test also keeps constants from leaking into the next one.
class GlobalConstantTest : public ::testing::Test {
protected:
    void SetUp() override { CreateShaderFactory(); }
    void TearDown() override { DestroyShaderFactory(); }
};

TEST_F(GlobalConstantTest, RegistrationsAreCounted) {
    const float value[4] = {1, 2, 3, 4};
    EXPECT_TRUE(RegisterGlobalShaderConstant("g_Fade", 11, 4, value));
    EXPECT_TRUE(RegisterGlobalShaderConstant("g_Fade", 11, 4, value));
    // The refused call must not raise the count: after two good registrations and one release, the
    // count checked below is 1.
    EXPECT_FALSE(RegisterGlobalShaderConstant("g_Fade", 9, 64, nullptr)); // other type
    EXPECT_EQ(FindGlobalShaderConstant("g_Fade")->GetAttributeType(), 11u);
    EXPECT_TRUE(ReleaseGlobalShaderConstant("g_Fade"));
    ASSERT_NE(FindGlobalShaderConstant("g_Fade"), nullptr);
    EXPECT_EQ(FindGlobalShaderConstant("g_Fade")->GetRefCount(), 1u);
    // The last release removes the constant, so a further one finds nothing and fails.
    EXPECT_TRUE(ReleaseGlobalShaderConstant("g_Fade"));
    EXPECT_EQ(FindGlobalShaderConstant("g_Fade"), nullptr);
    EXPECT_FALSE(ReleaseGlobalShaderConstant("g_Fade"));
}

TEST_F(GlobalConstantTest, TheStoredSizeIsTheLargestEverSet) {
    const float small = 0.5f;
    const float large[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(RegisterGlobalShaderConstant("g_M", 9, 4, &small));
    std::uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(GetGlobalShaderConstant("g_M", size, data));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(*static_cast<const float*>(data), 0.5f);

    ASSERT_TRUE(SetGlobalShaderConstant("g_M", 64, large));
    // Fetched again after each set, because growing from 4 to 64 bytes may move the stored data.
    ASSERT_TRUE(GetGlobalShaderConstant("g_M", size, data));
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(std::memcmp(data, large, 64), 0);

    ASSERT_TRUE(SetGlobalShaderConstant("g_M", 4, &small));
    ASSERT_TRUE(GetGlobalShaderConstant("g_M", size, data));
    // Setting 4 bytes overwrites the front and leaves the rest: element 0 becomes 0.5 while
    // element 1 is still 8 from the larger value.
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(static_cast<const float*>(data)[0], 0.5f);
    EXPECT_EQ(static_cast<const float*>(data)[1], 8.0f);

    EXPECT_FALSE(SetGlobalShaderConstant("unknown", 4, &small));
    EXPECT_FALSE(GetGlobalShaderConstant("unknown", size, data));
    // Left registered: the factory's destruction releases it (checked by the leak build).
}

// Uses no fixture, so no factory exists. Each function must return failure instead of touching the
// missing table.
TEST(GlobalConstantWithoutFactoryTest, EverythingFails) {
    const float value = 1.0f;
    std::uint32_t size = 0;
    const void* data = nullptr;
    EXPECT_FALSE(RegisterGlobalShaderConstant("x", 11, 4, &value));
    EXPECT_FALSE(ReleaseGlobalShaderConstant("x"));
    EXPECT_FALSE(GetGlobalShaderConstant("x", size, data));
    EXPECT_FALSE(SetGlobalShaderConstant("x", 4, &value));
    EXPECT_EQ(FindGlobalShaderConstant("x"), nullptr);
}

TEST(ShaderLibraryHelpersTest, PathsAreSplit) {
    char drive[3], folder[260], name[260], extension[256];
    // Both kinds of slash separate folders. The folder keeps its closing separator and the
    // extension keeps its dot, so joining the four parts gives back the original path.
    ASSERT_TRUE(SplitPath("C:\\data\\shader/Toon.NSF", drive, sizeof(drive), folder, sizeof(folder),
                          name, sizeof(name), extension, sizeof(extension)));
    EXPECT_STREQ(drive, "C:");
    EXPECT_STREQ(folder, "\\data\\shader/");
    EXPECT_STREQ(name, "Toon");
    EXPECT_STREQ(extension, ".NSF");

    char out[16];
    // The directory helper includes the drive, which SplitPath returns as a part of its own.
    EXPECT_TRUE(GetPathDirectory("C:\\a\\b.c", out, sizeof(out)));
    EXPECT_STREQ(out, "C:\\a\\");
    // The dot belongs to the folder, so it must not be taken for the start of an extension.
    EXPECT_TRUE(GetPathFileName("a.dir\\noext", out, sizeof(out)));
    EXPECT_STREQ(out, "noext");
    EXPECT_TRUE(GetPathExtension("x.tar.gz", out, sizeof(out)));
    // The last dot decides, so .tar stays part of the name.
    EXPECT_STREQ(out, ".gz");
    char tiny[4];
    // A part that does not fit is an error and is not cut: the folder needs 12 bytes with its
    // terminator, the name 9 and the extension 6.
    EXPECT_FALSE(GetPathDirectory("longfolder\\x", tiny, sizeof(tiny)));
    EXPECT_FALSE(GetPathFileName("longname.x", tiny, sizeof(tiny)));
    EXPECT_FALSE(GetPathExtension("x.long", tiny, sizeof(tiny)));
}

TEST(ShaderLibraryHelpersTest, OwnedStringsReuseLargeEnoughBuffers) {
    char* buffer = nullptr;
    std::size_t size = AssignOwnedString(buffer, 0, "hello");
    // The result is the buffer's capacity with the terminator, 5 + 1. It has to be passed back in
    // on the next call.
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(buffer, "hello");
    const char* first = buffer;
    size = AssignOwnedString(buffer, size, "hi");
    EXPECT_EQ(buffer, first);
    // The capacity stays 6 although "hi" needs 3, because the old buffer was kept.
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(buffer, "hi");
    size = AssignOwnedString(buffer, size, "a longer text");
    EXPECT_EQ(size, 14u);
    EXPECT_STREQ(buffer, "a longer text");
    size = AssignOwnedString(buffer, size, "");
    // An empty text frees the buffer and nulls the pointer, so nothing is left to delete here.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(buffer, nullptr);
}

// Builds a stream image: a 4-byte length in native order, then the given number of payload bytes.
// The two are independent so that a test can make the length lie.
std::vector<std::uint8_t> Block(std::uint32_t length, std::size_t bytes) {
    std::vector<std::uint8_t> data(4 + bytes, 0x5A);
    std::memcpy(data.data(), &length, 4);
    return data;
}

TEST(ShaderLibraryHelpersTest, FixedBlocksNeverOverrunTheirBuffer) {
    struct Case {
        std::uint32_t length;
        std::size_t bytes;
        bool ok;
    };
    // A length of 8 fills the buffer exactly and is the largest one accepted; 9 is refused
    // although the stream does hold 9 bytes.
    const Case cases[] = {{4, 4, true},
                          {0, 0, true},
                          {8, 8, true},
                          {9, 9, false},  // longer than the buffer: refused
                          {4, 2, false}}; // short stream
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> data = Block(c.length, c.bytes);
        NiMemStream stream(data.data(), static_cast<unsigned int>(data.size()));
        std::uint8_t buffer[8] = {};
        EXPECT_EQ(ReadFixedBlock(stream, buffer, sizeof(buffer)), c.ok) << c.length;
    }
}

TEST(ShaderLibraryHelpersTest, AllocatedBlocksAreCheckedAndOwned) {
    struct Case {
        std::uint32_t length;
        std::size_t bytes;
        bool ok;
        bool block;
    };
    // An empty block succeeds without an allocation, so callers cannot take a null pointer for
    // failure. A huge length with no data behind it must fail and leave nothing allocated.
    const Case cases[] = {{3, 3, true, true},
                          {0, 0, true, false},
                          {5, 2, false, false},
                          {0xFFFFFFF0u, 0, false, false}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> data = Block(c.length, c.bytes);
        NiMemStream stream(data.data(), static_cast<unsigned int>(data.size()));
        std::uint8_t* block = nullptr;
        // The odd starting value shows that the size is written on every path, including 0 after a
        // failure.
        std::uint32_t size = 77;
        EXPECT_EQ(ReadAllocatedBlock(stream, block, size), c.ok) << c.length;
        EXPECT_EQ(block != nullptr, c.block);
        EXPECT_EQ(size, c.block ? c.length : 0u);
        // The caller owns the block and frees it with delete[], which does nothing for null.
        delete[] block;
    }
}

} // namespace
