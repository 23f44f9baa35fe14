// The start-up parser run over a shader folder of text sources: each shader of a file
// that parses becomes a binary file in the user's cache, which the library then loads;
// a file that fails writes nothing. The demo's own sources parse without a report.

#include "engine/shaders/NSBShaderLibrary.h"
#include "platform/UserFolders.h"
#include "tests/engine/shaders/NSFParserTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoShaders.h"

#include <filesystem>
#include <string>

namespace {

class NSFFileLoaderTest : public NSFParserFixture {
protected:
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::path(platform::UserCacheFolder()) / "nsb");
        NSFParserFixture::TearDown();
    }

    TestDataRoot m_kRoot{"nsf_loader"};
};

TEST_F(NSFFileLoaderTest, TheDemoSourcesParseWithoutAnyReport) {
    for (const char* source : {kDemoTerrainShaderSource, kDemoEffectShadersSource}) {
        EXPECT_EQ(Parse(source), 0) << Output();
        EXPECT_TRUE(Reports().empty()) << Reports()[0];
    }
    ASSERT_EQ(Parse(kDemoTerrainShaderSource), 0);
    NSBShader* terrain = Shader();
    EXPECT_STREQ(terrain->GetName(), "RkTerrain");
    NSBPass* pass = terrain->GetImplementationAt(0)->GetPass(0, false);
    ASSERT_NE(pass, nullptr);
    // Shader maps 0 and 1 of the layer's texturing property.
    EXPECT_EQ(pass->GetStage(0, false)->GetTextureFlags(), 0x2000000u);
    EXPECT_EQ(pass->GetStage(1, false)->GetTextureFlags(), 0x2000001u);
}

TEST_F(NSFFileLoaderTest, EachShaderOfAParsedFileIsCachedAndLoadedAndAFailedFileWritesNothing) {
    m_kRoot.WriteText("shader/RkTerrain.nsf", kDemoTerrainShaderSource);
    m_kRoot.WriteText("shader/effect/RkDemoEffects.NSF", kDemoEffectShadersSource);
    m_kRoot.WriteText("shader/broken.nsf", "NSFSHADER Broken { PASS }");
    EXPECT_EQ(RunNSFParser(nullptr, nullptr, "shader\\", true), 3u);
    EXPECT_NE(Output().find("*FAILURE! 1 errors found."), std::string::npos);
    const std::string cache = GetShaderCacheFolder("shader\\");
    ASSERT_FALSE(cache.empty());
    EXPECT_TRUE(std::filesystem::exists(cache + "RkTerrain.NSB"));
    EXPECT_TRUE(std::filesystem::exists(cache + "effect/RkDemoAdditive.NSB"));
    EXPECT_TRUE(std::filesystem::exists(cache + "effect/RkDemoOutline.NSB"));
    EXPECT_FALSE(std::filesystem::exists(cache + "Broken.NSB"));
    // The data folder is never written.
    EXPECT_EQ(m_kRoot.List("shader").size(), 3u);

    const char* folders[] = {"shader\\"};
    NSBShaderLibraryPtr library = NSBShaderLibrary::Create(1, folders, true);
    ASSERT_NE(library, nullptr);
    NSBShader* terrain = library->GetShaderByName("RkTerrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetAttributeList()->GetAttributeCount(), 2u);
    NSBShader* outline = library->GetShaderByName("RkDemoOutline");
    ASSERT_NE(outline, nullptr);
    NSBImplementation* implementation = outline->GetImplementationAt(0);
    EXPECT_STREQ(implementation->GetPackingDef(), "Skinned");
    EXPECT_EQ(implementation->FindRequirements()->m_uiBoneMatrixRegisters, 4u);
    EXPECT_EQ(implementation->GetPass(0, false)->FindVertexConstantMap()->GetEntries().size(), 5u);
}

} // namespace
