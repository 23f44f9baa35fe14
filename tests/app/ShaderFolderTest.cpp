// The shader-folder step of the start-up against a shader factory: the callbacks and the
// folder it installs, the message on each failed library load, and the toon set-up.

#include "app/ShaderFolder.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/NiShaderFolderLoaders.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoShaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lets the test read the callbacks the step installed.
class RecordingShaderFactory : public NiShaderFactory {
public:
    LibraryCreateCallback GetLibraryCallback() const { return m_pfnClassCreate; }
    ParserCallback GetParserCallback() const { return m_pfnRunParser; }
};

class ShaderFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiShaderFactory::SetShaderFactory(&m_kFactory);
        m_kPrevious = platform::SetLogSink(
            [this](platform::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override {
        platform::SetLogSink(m_kPrevious);
        NiShaderFactory::SetShaderFactory(nullptr);
        ReleaseToonShading();
        NiD3DShaderProgramFactory::ClearProgramDirectory();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_kLog) {
            n += line.find(text) != std::string::npos;
        }
        return n;
    }

    TestDataRoot m_kRoot{"shader_step"};
    RecordingShaderFactory m_kFactory;
    std::vector<std::string> m_kLog;
    platform::LogSink m_kPrevious;
};

TEST_F(ShaderFolderTest, InstallsTheCallbacksAndLoadsTheFolderWithBothLoaders) {
    NiCameraPtr camera = new NiCamera();
    EXPECT_TRUE(LoadShaderFolder(camera));
    EXPECT_EQ(m_kFactory.GetParserCallback(), &RunNSFParser);
    // The second loader stays installed.
    EXPECT_EQ(m_kFactory.GetLibraryCallback(), &LoadFXShaderLibrary);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectory(), "shader\\");
    // Neither loader makes a library yet: one message per load.
    EXPECT_EQ(Count("Error: Shader Loading Error"), 2);

    WdRkToonRegister_v2* toon = GetToonRegister();
    ASSERT_NE(toon, nullptr);
    EXPECT_EQ(toon->GetShaderFolder(), "shader\\");
    // No Direct3D renderer here: the outline stays off.
    EXPECT_FALSE(toon->IsEnabled());
    WdRkToonExtraData* data = GetToonData();
    ASSERT_EQ(toon->GetSettings(), data);
    EXPECT_STREQ(data->GetName(), "RTSEV2");
    EXPECT_FLOAT_EQ(data->m_fRevisionNear, 40.0f);
    EXPECT_FLOAT_EQ(data->m_fRevisionFar, 800.0f);
    EXPECT_FALSE(data->m_bLineColorRevision);
    EXPECT_TRUE(data->m_bLineSizeRevision);
    EXPECT_TRUE(data->m_bSelfTexture);
    EXPECT_TRUE(data->m_bOn);
    EXPECT_FLOAT_EQ(data->m_kLineColor.a, 0.8f);
    EXPECT_FLOAT_EQ(data->m_kLineColor.r, 0.0f);
    EXPECT_FLOAT_EQ(data->m_fLineSize, 0.00175f);
    EXPECT_FLOAT_EQ(data->m_fLineEnableLength, 800.0f);
    EXPECT_EQ(data->m_pCamera, camera);

    // A second start-up replaces (and releases) the first objects.
    NiPointer<WdRkToonRegister_v2> first = toon;
    EXPECT_TRUE(LoadShaderFolder(camera));
    EXPECT_NE(GetToonRegister(), first);
    EXPECT_EQ(first->GetRefCount(), 1u);
    EXPECT_FALSE(ReleaseToonShading());
    EXPECT_EQ(GetToonRegister(), nullptr);
    EXPECT_EQ(GetToonData(), nullptr);
}

TEST_F(ShaderFolderTest, WithoutAFactoryTheStepGoesOnAndSaysSo) {
    NiShaderFactory::SetShaderFactory(nullptr);
    EXPECT_TRUE(LoadShaderFolder(nullptr));
    EXPECT_EQ(Count("no shader factory"), 1);
    EXPECT_EQ(Count("Error: Shader Loading Error"), 2);
    EXPECT_NE(GetToonRegister(), nullptr);
}

// The renderer's own factories, as the start-up has them, over an empty shader folder:
// the step logs the failed loads, reaches the toon set-up and hands the folder to the
// program factory.
TEST_F(ShaderFolderTest, AnEmptyFolderWithTheRendererFactoriesGoesOn) {
    NiDX9Renderer::StartupLibrary();
    ASSERT_NE(GetD3DShaderFactory(), nullptr);
    NiD3DShaderProgramFactory* programs = NiD3DShaderProgramFactory::CreateInstance();
    EXPECT_TRUE(LoadShaderFolder(nullptr));
    EXPECT_EQ(Count("no shader factory"), 0);
    EXPECT_EQ(Count("Error: Shader Loading Error"), 2);
    EXPECT_NE(GetToonRegister(), nullptr);
    std::size_t position = 0;
    EXPECT_STREQ(programs->GetFirstProgramDirectory(position), "shader\\");
    EXPECT_EQ(GetD3DShaderFactory()->GetFirstLibrary(), nullptr);
    NiDX9Renderer::ShutdownLibrary();
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), nullptr);
}

// The demo's text shaders: the start-up compiles them into the user's cache and the
// binary library it registers offers them, among them the terrain's "RkTerrain".
TEST_F(ShaderFolderTest, TheStartUpCompilesTheTextShadersAndRegistersThem) {
    m_kRoot.WriteText("shader/RkTerrain.nsf", kDemoTerrainShaderSource);
    m_kRoot.WriteText("shader/effect/RkDemoEffects.nsf", kDemoEffectShadersSource);
    NiDX9Renderer::StartupLibrary();
    ASSERT_NE(GetD3DShaderFactory(), nullptr);
    NiD3DShaderProgramFactory::CreateInstance();
    EXPECT_TRUE(LoadShaderFolder(nullptr));
    // Only the effect-file loader finds nothing.
    EXPECT_EQ(Count("Error: Shader Loading Error"), 1);
    NiShaderLibrary* library = GetD3DShaderFactory()->GetFirstLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_STREQ(library->GetName(), "NSBShaderLib");
    auto* binary = static_cast<NSBShaderLibrary*>(library);
    EXPECT_EQ(binary->GetShaderCount(), 3u);
    EXPECT_NE(binary->GetShaderByName("RkTerrain"), nullptr);
    const std::string cache = GetShaderCacheFolder("shader\\");
    EXPECT_TRUE(std::filesystem::exists(cache + "RkTerrain.NSB"));
    NiDX9Renderer::ShutdownLibrary();
    std::filesystem::remove_all(std::filesystem::path(platform::UserCacheFolder()) / "nsb");
}

} // namespace
