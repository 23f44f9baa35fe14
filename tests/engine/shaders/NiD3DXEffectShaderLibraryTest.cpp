// The effect-file library over the null device: which files it finds, what it publishes,
// compiling before and after the renderer exists, technique sets and the best
// implementation, the validation rules, and the lost/reset notifications.
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/NiShaderDesc.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoEffects.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The error callback is a plain function pointer with no user data, so the messages have to live
// at namespace scope. SetUp empties the list, which keeps one test's messages out of the next
// test's counts.
std::vector<std::string> g_kEffectLibraryErrors;

// Copies the text into the list, so the counts do not depend on the caller's buffer. A null
// message is kept as an empty entry, because a std::string must not be built from a null pointer.
std::uint32_t EffectLibraryRecordError(const char* message, std::uint32_t, std::uint32_t) {
    g_kEffectLibraryErrors.emplace_back(message ? message : "");
    return 0;
}

class EffectLibraryShaderFactory : public NiShaderFactory {};

// Set-up and tear-down mirror each other: the library statics come up before a library is made,
// and the library is deleted before they go down. Neither a device nor a library is made in SetUp,
// because one test has to compile an effect before there is a device.
class NiD3DXEffectShaderLibraryTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        NiD3DXEffectShaderLibrary::StaticInit();
        // The factory is a member of the fixture and its address is handed out here, so TearDown
        // has to unregister it before the fixture is destroyed.
        NiShaderFactory::SetShaderFactory(&m_kFactory);
        NiShaderFactory::SetErrorCallback(&EffectLibraryRecordError);
        g_kEffectLibraryErrors.clear();
        m_kRoot.WriteText("shader/RkDemoEffect.fx", kDemoEffect);
    }
    void TearDown() override {
        // The held shader goes first. Left to the member's destructor, its reference would be
        // released after the library, the effect statics and the renderer had been taken down.
        m_spShaderHold = nullptr;
        delete m_pkLibrary;
        m_pkLibrary = nullptr;
        NiD3DXEffectShaderLibrary::StaticShutdown();
        NiShaderFactory::SetShaderFactory(nullptr);
        NullRendererTest::TearDown();
    }

    // Overwrites m_pkLibrary without deleting what it held, so a test that wants a second library
    // deletes the first one itself. TearDown deletes the last.
    NiD3DXEffectShaderLibrary* CreateLibrary(const char* folder = "shader\\") {
        const char* folders[] = {folder};
        m_pkLibrary = NiD3DXEffectShaderLibrary::Create(m_spRenderer, 1, folders, true);
        return m_pkLibrary;
    }

    int CountErrors(const std::string& text) const {
        return static_cast<int>(std::count_if(
            g_kEffectLibraryErrors.begin(), g_kEffectLibraryErrors.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    TestDataRoot m_kRoot{"fx_library"};
    EffectLibraryShaderFactory m_kFactory;
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    NiPointer<NiD3DXEffectShader> m_spShaderHold;
};

TEST_F(NiD3DXEffectShaderLibraryTest, FindsFxFilesInAnyCaseNotFxoAndSubfoldersOnlyWhenAsked) {
    m_kRoot.WriteText("effects/a.fx", "x");
    m_kRoot.WriteText("effects/B.FX", "x");
    m_kRoot.WriteText("effects/c.fxo", "x");
    m_kRoot.WriteText("effects/d.fx.bak", "x");
    m_kRoot.WriteText("effects/deeper/e.Fx", "x");
    const struct {
        const char* m_pcFolder;
        bool m_bRecurse;
        std::vector<std::string> m_kNames;
    } kCases[] = {
        {"effects", false, {"B.FX", "a.fx"}},
        {"effects/", false, {"B.FX", "a.fx"}},
        {"effects\\", true, {"B.FX", "a.fx", "e.Fx"}},
        {"effects/deeper", false, {"e.Fx"}},
        {"missing", true, {}},
        {"", true, {}},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> names;
        for (const std::string& path : FindEffectFiles(c.m_pcFolder, c.m_bRecurse)) {
            // Cuts at the last separator of either kind. With no separator find_last_of gives
            // npos, and npos + 1 wraps to 0, so the whole name is kept.
            names.push_back(path.substr(path.find_last_of("/\\") + 1));
        }
        // The test does not rely on the order of the folder walk. Sorting is by character code, in
        // which 'B' (66) comes before 'a' (97), hence B.FX first in the expected lists.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.m_kNames) << c.m_pcFolder << " recurse " << c.m_bRecurse;
    }
}

TEST_F(NiD3DXEffectShaderLibraryTest, LoadsTheGoodFilesReportsTheBadAndDescribesEverySet) {
    // The shader returns an identifier that is never declared, so this file is found by the folder
    // walk but cannot compile.
    m_kRoot.WriteText("shader/broken.fx", "float4 Main() : COLOR { return nothing; }\n"
                                          "technique T { pass P { PixelShader = compile ps_2_0 "
                                          "Main(); } }\n");
    ASSERT_NE(CreateWindowed(), nullptr);
    ASSERT_NE(CreateLibrary(), nullptr);
    EXPECT_EQ(m_pkLibrary->GetFiles().size(), 1u);
    EXPECT_EQ(CountErrors("Failed to compile D3D Effect using Temp Device:"), 1);

    NiShaderLibraryDesc* library = m_pkLibrary->GetShaderLibraryDesc();
    ASSERT_NE(library, nullptr);
    NiShaderDesc* desc = library->FindShaderDesc("RkDemoEffect");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetNumberOfImplementations(), 2u);
    EXPECT_STREQ(desc->GetDescription(), "tint and band");
    // Direct3D packs a pixel shader version as 0xFFFF0000 + major * 256 + minor, so the set spans
    // 3.0 (0x0300) down to 2.0 (0x0200). The maximum comes from the more demanding technique and
    // the minimum from the other.
    EXPECT_EQ(desc->GetMaxPixelShaderVersion(), 0xFFFF0300u);
    EXPECT_EQ(desc->GetMinPixelShaderVersion(), 0xFFFF0200u);
    // Attributes are published; globals and predefined values are not.
    ASSERT_EQ(desc->GetAttributeCount(), 1u);
    EXPECT_NE(desc->FindAttribute("TintColor"), nullptr);
    EXPECT_EQ(library->GetMaxPixelShaderVersion(), 0xFFFF0300u);

    // Served under the set's name and under each technique's.
    for (const char* name : {"RkDemoEffect", "RkDemoEffectBands", "RkDemoEffectFlat"}) {
        EXPECT_NE(m_pkLibrary->FindFileFor(name), nullptr) << name;
    }
    EXPECT_EQ(m_pkLibrary->RetrieveShader(m_spRenderer, "NoSuchShader", 0), nullptr);

    // The same path gives the same file; listing it again is refused.
    NiD3DXEffectFile* file = m_pkLibrary->GetFiles()[0];
    // Pointer equality matters: users of one path share one file object and with it one set of
    // parameters.
    EXPECT_EQ(NiD3DXEffectFactory::LoadEffectFile(file->GetName()), file);
    EXPECT_FALSE(m_pkLibrary->AddEffectFile(file));
}

TEST_F(NiD3DXEffectShaderLibraryTest, PathsTheFactoryRefusesAreReported) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiD3DXEffectFactory::SetRenderer(m_spRenderer);
    // This file exists, so its refusal below must come from the extension and not from a failed
    // search.
    m_kRoot.WriteText("shader/other.fxo", "x");
    const struct {
        const char* m_pcPath;
        const char* m_pcError;
    } kCases[] = {
        {"", "Missing D3D Effect file name"},
        {"shader/other.fxo", "Invalid D3D Effect file shader/other.fxo"},
        {"shader/absent.fx", "Failed to find D3D Effect file shader/absent.fx"},
    };
    for (const auto& c : kCases) {
        g_kEffectLibraryErrors.clear();
        NiD3DXEffectFile* file = nullptr;
        EXPECT_FALSE(NiD3DXEffectFactory::CompileEffectFile(c.m_pcPath, file)) << c.m_pcPath;
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(CountErrors(c.m_pcError), 1) << c.m_pcPath;
    }
    // The list was cleared for each path, so it now holds the messages of the last one alone. The
    // absent file is therefore reported twice over: once for the directory and once, in the loop,
    // for the file itself.
    EXPECT_EQ(CountErrors("Invalid or no D3D Effect directory"), 1);
}

TEST_F(NiD3DXEffectShaderLibraryTest, CompiledBeforeTheRendererThenRelinkedWithoutParsingAgain) {
    // The path as the library's folder walk gives it, so that the library finds the file.
    const std::vector<std::string> paths = FindEffectFiles("shader", false);
    ASSERT_EQ(paths.size(), 1u);
    // Compiled with no device in existence. What survives is the parsed description; the effect
    // interface and the handles into it do not, as the checks below show.
    NiD3DXEffectFile* file = NiD3DXEffectFactory::LoadEffectFile(paths[0].c_str());
    ASSERT_NE(file, nullptr);
    // Parsed by the compiler, which is let go at once.
    EXPECT_TRUE(file->IsParsed());
    EXPECT_EQ(file->GetEffect(), nullptr);
    NiD3DXEffectParameter* tint = file->GetParameter("TintColor");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->GetHandle(), nullptr);

    ASSERT_NE(CreateWindowed(), nullptr);
    // The library's file list takes the file over.
    NiD3DXEffectShaderLibrary* library = CreateLibrary();
    ASSERT_NE(library, nullptr);
    NiD3DShaderInterface* shader = library->RetrieveShader(m_spRenderer, "RkDemoEffect", 1);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(library->FindFileFor("RkDemoEffect"), file);
    EXPECT_TRUE(file->IsCompiledForDevice());
    // The same parameter objects, now with handles into the device's effect.
    EXPECT_EQ(file->GetParameter("TintColor"), tint);
    EXPECT_NE(tint->GetHandle(), nullptr);
}

TEST_F(NiD3DXEffectShaderLibraryTest, TheBestImplementationIsTheLowestThatValidates) {
    UseProfile("mixed-VP"); // pixel shader 2.0: the band implementation does not validate
    ASSERT_NE(CreateWindowed(0, NiDX9Renderer::DEVKIND_HAL_MIXEDVERTEX), nullptr);
    ASSERT_NE(CreateLibrary(), nullptr);
    // Asked by number, a technique that does not validate gives nothing.
    EXPECT_EQ(m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 0), nullptr);
    // 0xFFFFFFFF asks for the best implementation instead of a numbered one. Implementation 0 has
    // just failed to validate, so the search ends at 1.
    NiD3DShaderInterface* best = m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect",
                                                             0xFFFFFFFFu);
    ASSERT_NE(best, nullptr);
    auto* effectShader = NiDynamicCast<NiD3DXEffectShader>(best);
    ASSERT_NE(effectShader, nullptr);
    EXPECT_EQ(effectShader->GetActualImplementation(), 1u);
    // The two numbers are kept apart: GetImplementation reports what was asked for,
    // GetActualImplementation the technique that was chosen.
    EXPECT_EQ(best->GetImplementation(), 0xFFFFFFFFu);
    EXPECT_STREQ(best->GetName(), "RkDemoEffect");
    // Remembered: the same shader again, and by its own number too.
    EXPECT_EQ(m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 7), best);
    EXPECT_EQ(m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 1), best);
    EXPECT_TRUE(best->Initialize(m_spRenderer));
    EXPECT_TRUE(best->VertexShaderPresentAllPasses());
    EXPECT_TRUE(best->PixelShaderPresentAnyPass());
}

// Implementation 0 needs software vertex processing, implementation 1 takes any.
constexpr const char* kEffectLibrarySoftwareFile = R"(
float4x4 WorldViewProj : WorldViewProjection;
float4 SoftVS(float4 pos : POSITION) : POSITION { return mul(pos, WorldViewProj); }
technique SoftOnly < string shadername = "Soft"; int implementation = 0;
                     bool SoftwareVPRequired = true; >
{ pass P { VertexShader = compile vs_2_0 SoftVS(); } }
technique AnyDevice < string shadername = "Soft"; int implementation = 1; >
{ pass P { VertexShader = compile vs_2_0 SoftVS(); } }
)";

TEST_F(NiD3DXEffectShaderLibraryTest, SoftwareVertexProcessingDecidesWhichTechniqueValidates) {
    m_kRoot.WriteText("soft/Soft.fx", kEffectLibrarySoftwareFile);
    // A mixed device can switch to software vertex processing and a hardware one cannot, so
    // SoftOnly validates on the second row alone.
    const struct {
        std::uint32_t m_uiKind;
        bool m_bSoftOnlyValidates;
    } kCases[] = {{NiDX9Renderer::DEVKIND_HAL_HWVERTEX, false},
                  {NiDX9Renderer::DEVKIND_HAL_MIXEDVERTEX, true}};
    for (const auto& c : kCases) {
        ASSERT_NE(CreateWindowed(0, c.m_uiKind), nullptr) << c.m_uiKind;
        ASSERT_NE(CreateLibrary("soft"), nullptr);
        NiD3DShaderInterface* soft = m_pkLibrary->RetrieveShader(m_spRenderer, "Soft", 0);
        EXPECT_EQ(soft != nullptr, c.m_bSoftOnlyValidates) << c.m_uiKind;
        if (auto* shader = NiDynamicCast<NiD3DXEffectShader>(soft)) {
            EXPECT_TRUE(shader->GetSoftwareVP());
        }
        // The validation leaves the renderer's processing mode as it found it.
        EXPECT_FALSE(m_spRenderer->GetRenderState()->GetSoftwareVertexProcessing());
        auto* best = NiDynamicCast<NiD3DXEffectShader>(
            m_pkLibrary->RetrieveShader(m_spRenderer, "Soft", 0xFFFFFFFFu));
        ASSERT_NE(best, nullptr);
        // Both techniques validate on the mixed device, so the lower number 0 wins; on the
        // hardware device 0 drops out and 1 is taken.
        EXPECT_EQ(best->GetActualImplementation(), c.m_bSoftOnlyValidates ? 0u : 1u);
        // Each round takes down its own device in order: the library, then the factory's hold on
        // the device, then the renderer. The pointer is cleared as well, because TearDown deletes
        // whatever it still holds.
        delete m_pkLibrary;
        m_pkLibrary = nullptr;
        // The factory lets go of the device before the renderer goes.
        NiD3DXEffectFactory::SetRenderer(nullptr);
        m_spRenderer = nullptr;
    }
}

TEST_F(NiD3DXEffectShaderLibraryTest, ADeviceChangeReleasesTheEffectAndTheNextRequestRecompiles) {
    ASSERT_NE(CreateWindowed(), nullptr);
    ASSERT_NE(CreateLibrary(), nullptr);
    NiD3DShaderInterface* shader = m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 0);
    ASSERT_NE(shader, nullptr);
    // The reference keeps the shader object alive while the device goes, so that the raw pointer
    // can still be questioned afterwards.
    m_spShaderHold = NiDynamicCast<NiD3DXEffectShader>(shader);
    ASSERT_TRUE(shader->Initialize(m_spRenderer));
    NiD3DXEffectFile* file = m_pkLibrary->FindFileFor("RkDemoEffect");
    ASSERT_NE(file->GetEffect(), nullptr);

    // Taking the renderer away from the factory plays the device change. It reaches both the file
    // and the shader built on it: each drops its effect, and the shader falls back to
    // uninitialised.
    NiD3DXEffectFactory::SetRenderer(nullptr);
    EXPECT_EQ(file->GetEffect(), nullptr);
    EXPECT_EQ(m_spShaderHold->GetEffect(), nullptr);
    EXPECT_FALSE(shader->IsInitialized());

    // The request returns the same shader object and has the file compiled again. The shader
    // itself needs another Initialize before its effect is checked, since the release undid the
    // first.
    EXPECT_EQ(m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 0), shader);
    EXPECT_TRUE(file->IsCompiledForDevice());
    EXPECT_TRUE(shader->Initialize(m_spRenderer));
    EXPECT_NE(m_spShaderHold->GetEffect(), nullptr);
}

} // namespace
