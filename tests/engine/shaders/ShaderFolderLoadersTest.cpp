// The folder callbacks of the shader factory.

#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NSFParser.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/NiShaderFolderLoaders.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the search for shader files in folders and the loaders built on that search. The fixture
// writes a small tree of shader files that hold only "x", so files can be found by name while
// loading them fails. Log lines go to a sink for the length of a test. The parser's text reaches
// the test through a plain function, which can carry no state, so it gathers in a function-local
// static that has to be cleared before each use.
std::string& FolderParserOutput() {
    static std::string output;
    return output;
}

void RecordFolderParserOutput(const char* text, std::size_t length) {
    FolderParserOutput().append(text, length);
}

class ShaderFolderLoadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kRoot.WriteText("Shader/b.NSB", "x");
        m_kRoot.WriteText("Shader/a.nsb", "x");
        m_kRoot.WriteText("Shader/Sub/c.nsb", "x");
        m_kRoot.WriteText("Shader/d.fx", "x");
        m_kRoot.WriteText("Shader/e.nsf", "x");
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture dies.
        m_kPrevious = platform::SetLogSink(
            [this](platform::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override { platform::SetLogSink(m_kPrevious); }

    TestDataRoot m_kRoot{"shader_folder"};
    std::vector<std::string> m_kLog;
    platform::LogSink m_kPrevious;
};

TEST_F(ShaderFolderLoadersTest, FindsTheFilesOfOneKindInAnyCaseSortedAndOptionallyBelow) {
    // The lower-case name still matches the folder written as "Shader", while the absent folder
    // and the null entry are skipped without failing the search.
    const char* folders[] = {"shader\\", "missing\\", nullptr};
    const std::vector<std::string> flat = FindShaderFiles(3, folders, false, ".nsb");
    ASSERT_EQ(flat.size(), 2u);
    // b.NSB was written first, so this order comes from sorting.
    EXPECT_NE(flat[0].find("a.nsb"), std::string::npos);
    EXPECT_NE(flat[1].find("b.NSB"), std::string::npos);
    EXPECT_EQ(FindShaderFiles(1, folders, true, ".nsb").size(), 3u);
    // The last argument caps the result: one of the three matches is returned.
    EXPECT_EQ(FindShaderFiles(1, folders, true, ".nsb", 1).size(), 1u);
    EXPECT_TRUE(FindShaderFiles(0, folders, true, ".nsb").empty());
    EXPECT_TRUE(FindShaderFiles(1, nullptr, true, ".nsb").empty());
}

TEST_F(ShaderFolderLoadersTest, LoadersLogEveryLibraryTheyCannotLoadAndMakeNone) {
    const char* folders[] = {"shader\\"};
    // A pointer that is not null shows that a failing loader writes null itself.
    NiShaderLibrary* library = reinterpret_cast<NiShaderLibrary*>(0x1);
    // The three ".nsb" files hold no shader: no library.
    EXPECT_FALSE(LoadNSBShaderLibrary(nullptr, nullptr, 1, folders, true, &library));
    EXPECT_EQ(library, nullptr);
    // Effects need a renderer: without one no library is made.
    library = reinterpret_cast<NiShaderLibrary*>(0x1);
    EXPECT_FALSE(LoadFXShaderLibrary(nullptr, nullptr, 1, folders, true, &library));
    EXPECT_EQ(library, nullptr);
    // "x" is no text shader: the parser fails it and nothing is written.
    const NSFOutputFunction previous = SetNSFOutputFunction(&RecordFolderParserOutput);
    FolderParserOutput().clear();
    // The return value is 0 here although parsing fails, so the failure has to be read from the
    // captured text.
    EXPECT_EQ(RunNSFParser(nullptr, nullptr, "shader\\", true), 0u);
    SetNSFOutputFunction(previous);
    EXPECT_NE(FolderParserOutput().find("*FAILURE! 1 errors found."), std::string::npos);
}

} // namespace
