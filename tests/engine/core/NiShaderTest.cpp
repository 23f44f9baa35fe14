// Shader names, the shader reference geometry writes, and the global shader factory's
// loading and error reporting.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiShaderFactory.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A factory that counts what the engine side asks of it.
class CountingFactory : public NiShaderFactory {
public:
    // Installs itself as the global factory, so a test only has to create one for the static
    // NiShaderFactory functions to reach it.
    CountingFactory() { SetShaderFactory(this); }
    void InsertLibrary(NiShaderLibrary* library) override { m_kLibraries.push_back(library); }
    void RemoveAllShaders() override { ++m_iShaderReleases; }
    void RemoveAllLibraries() override { ++m_iLibraryReleases; }
    bool DoApplyShaderByName(NiGeometry*, const char* name, std::uint32_t) override {
        // A std::string cannot be built from a null pointer, so a null name is kept as an empty
        // one.
        m_kApplied = name ? name : "";
        return true;
    }

    std::vector<NiShaderLibraryPtr> m_kLibraries;
    int m_iShaderReleases = 0;
    int m_iLibraryReleases = 0;
    std::string m_kApplied;
};

std::vector<std::string> g_kErrors;
// Keeps each report as "code:text" and returns 7, a value the tests can recognise when ReportError
// hands back the callback's result.
std::uint32_t RecordError(const char* message, std::uint32_t code, std::uint32_t) {
    g_kErrors.push_back(std::to_string(code) + ":" + message);
    return 7;
}

int g_iCreateCalls = 0;
// Stands in for a real library loader: it ignores the directories, counts the call and hands a new
// library back through out. The factory's list then holds a reference to it.
bool CreateLibrary(const char* library, NiRenderer*, int, const char* const*, bool,
                   NiShaderLibrary** out) {
    ++g_iCreateCalls;
    *out = new NiShaderLibrary(library);
    return true;
}

class NiShaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These globals outlive a test, so they are reset here; otherwise the checks for exactly
        // one error or one create call would depend on which tests ran before.
        g_kErrors.clear();
        g_iCreateCalls = 0;
    }
};

TEST_F(NiShaderTest, AnEmptyNameLeavesTheShaderUnnamed) {
    NiPointer<NiShader> shader = new NiShader("Toon", 2);
    EXPECT_STREQ(shader->GetName(), "Toon");
    // An empty name is turned into no name at all, so callers get null from GetName, not "".
    shader->SetName("");
    EXPECT_EQ(shader->GetName(), nullptr);
    NiPointer<NiShaderLibrary> library = new NiShaderLibrary(nullptr);
    EXPECT_EQ(library->GetName(), nullptr);
}

TEST_F(NiShaderTest, AShaderReferenceIsANameAndAnImplementation) {
    NiPointer<NiShader> shader = new NiShader("Outline", 3);
    NiMemStream memory;
    // The reference is written through a stream's output, as geometry writes it.
    struct Saver : NiStream {
        bool Write(NiBinaryStream* out, const NiShader* shader) {
            // The stream is borrowed for this call and cleared again below, so the saver is not
            // left pointing at something it does not own.
            m_pkOstr = out;
            const bool ok =
                NiShader::SaveReference(*this, shader) && NiShader::SaveReference(*this, nullptr);
            m_pkOstr = nullptr;
            return ok;
        }
        NiShaderPtr Read(NiBinaryStream* in, bool& ok) {
            m_pkIstr = in;
            NiShaderPtr shader = NiShader::LoadReference(*this, ok);
            m_pkIstr = nullptr;
            return shader;
        }
    };
    Saver saver;
    ASSERT_TRUE(saver.Write(&memory, shader));
    // The first reference takes 15 bytes: a name length, the 7 letters of "Outline" and the
    // implementation. The null one takes 8, an empty name's length and an implementation, which
    // makes 23.
    EXPECT_EQ(memory.GetDataSize(), 4u + 7u + 4u + 4u + 4u);
    NiMemStream in(memory.GetBuffer(), memory.GetDataSize());
    bool ok = false;
    NiShaderPtr named = saver.Read(&in, ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(named->GetName(), "Outline");
    EXPECT_EQ(named->GetImplementation(), 3u);
    NiShaderPtr unnamed = saver.Read(&in, ok);
    ASSERT_TRUE(ok);
    // A null shader does not come back as null but as a shader without a name.
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetName(), nullptr);
    // Both references have been read, so the third attempt starts at the end of the 23 bytes. ok
    // was true before the call, so LoadReference itself must set it to false.
    saver.Read(&in, ok);
    EXPECT_FALSE(ok);
}

TEST_F(NiShaderTest, WithoutAFactoryNothingIsLoadedOrReported) {
    // Precondition for the rest: a factory left over from another test would change every result
    // below.
    ASSERT_EQ(NiShaderFactory::GetShaderFactory(), nullptr);
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary("NSB", 0, nullptr, false));
    EXPECT_FALSE(NiShaderFactory::SetLibraryCreateCallback(&CreateLibrary));
    EXPECT_EQ(NiShaderFactory::RunShaderParser("NSF", "Shaders", true), 0u);
    EXPECT_EQ(NiShaderFactory::ReportError(1, 0, "x"), 0u);
    EXPECT_FALSE(NiShaderFactory::ApplyShader(nullptr, nullptr));
}

TEST_F(NiShaderTest, LoadingWithoutACreateCallbackReportsOnceAndFails) {
    NiPointer<CountingFactory> factory = new CountingFactory;
    ASSERT_TRUE(NiShaderFactory::SetErrorCallback(&RecordError));
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary("NSB", 0, nullptr, false));
    ASSERT_EQ(g_kErrors.size(), 1u);
    EXPECT_EQ(g_kErrors[0], "1:LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
    EXPECT_TRUE(factory->m_kLibraries.empty());
    // No parser callback is set either, so the call returns 0 and adds its own report.
    EXPECT_EQ(NiShaderFactory::RunShaderParser("NSF", "Shaders", true), 0u);
    EXPECT_EQ(g_kErrors.back(), "1:LoadAndRegisterShaderLibrary: No valid RunParser call\n");
    // The text is formatted printf style before it reaches RecordError, and the 7 is RecordError's
    // return value passed through.
    EXPECT_EQ(NiShaderFactory::ReportError(4, 1, "%s %d", "text", 5), 7u);
    EXPECT_EQ(g_kErrors.back(), "4:text 5");
}

TEST_F(NiShaderTest, ALoadedLibraryIsRegisteredWithTheFactory) {
    NiPointer<CountingFactory> factory = new CountingFactory;
    // The factory has to exist first, since the test without a factory shows that this call is
    // refused then.
    ASSERT_TRUE(NiShaderFactory::SetLibraryCreateCallback(&CreateLibrary));
    const char* directories[] = {"Shaders"};
    EXPECT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary("NSB", 1, directories, true));
    EXPECT_EQ(g_iCreateCalls, 1);
    ASSERT_EQ(factory->m_kLibraries.size(), 1u);
    EXPECT_STREQ(factory->m_kLibraries[0]->GetName(), "NSB");
    // CountingFactory would answer true, so the false comes from ApplyShaderByName itself, which
    // was given no geometry.
    EXPECT_FALSE(NiShaderFactory::ApplyShaderByName(nullptr, "Toon", 0));
    NiShaderFactory::ReleaseAllShaders();
    EXPECT_EQ(factory->m_iShaderReleases, 1);
    // Destroying a factory other than the global one empties the global one.
    {
        NiPointer<NiShaderFactory> other = new NiShaderFactory;
        // Makes sure the counting factory is the global one at the moment other is destroyed at
        // the end of this block.
        NiShaderFactory::SetShaderFactory(factory);
    }
    // ReleaseAllShaders gave the first shader release; the destruction of other adds the second,
    // and the first library release.
    EXPECT_EQ(factory->m_iShaderReleases, 2);
    EXPECT_EQ(factory->m_iLibraryReleases, 1);
    // The global pointer holds no reference, so this destroys the factory, and its destructor must
    // clear the global pointer or it would dangle.
    factory = nullptr;
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), nullptr);
}

} // namespace
