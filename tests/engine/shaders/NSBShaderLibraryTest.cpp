// The binary shader library over a shader folder: which files it loads, in which order,
// and where the shaders compiled from text sources go.

#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NiShaderLibraryDesc.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Saves a shader with a single implementation in slot 0. The name inside the file is given apart
// from the path, so two files can carry the same shader name.
void WriteLibraryShader(const TestDataRoot& root, const std::string& relative, const char* name,
                        const char* description) {
    NSBShaderPtr shader = new NSBShader;
    shader->SetName(name);
    shader->SetDescription(description);
    shader->GetImplementation("Only", true, 0);
    std::filesystem::create_directories(std::filesystem::path(root.Real(relative)).parent_path());
    ASSERT_TRUE(shader->Save(root.Real(relative).c_str()));
}

// Stands in for the text-shader parser: every source defines "Compiled" and "Second".
int ParseTwoLibraryShaders(const char*, NiTPointerList<NSFParsedShader*>& parsed) {
    for (const char* name : {"Compiled", "Second"}) {
        auto* holder = new NSFParsedShader;
        holder->GetShader()->SetName(name);
        holder->GetShader()->GetImplementation("Only", true, 0);
        parsed.AddTail(holder);
    }
    // The return value is not the number of shaders: with one source file, 0 here still lets
    // RunNSFParser report the 2 holders added to the list.
    return 0;
}

// Sets up five files of which only two shaders should survive a load: two share the name "Foo",
// one has a further extension after ".nsb" and one has no valid content. The log sink is silenced
// because the broken file is there on purpose.
class NSBShaderLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kPrevious = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        // Folder b is written before folder a, so finding "from a" later shows that sorting
        // decides and not the order of creation. The extensions differ in case to show that both
        // spellings are picked up.
        WriteLibraryShader(m_kRoot, "shader/b/Foo.nsb", "Foo", "from b");
        WriteLibraryShader(m_kRoot, "shader/a/Foo.NSB", "Foo", "from a");
        WriteLibraryShader(m_kRoot, "shader/Bar.nsb", "Bar", "bar");
        WriteLibraryShader(m_kRoot, "shader/Baz.nsb.bak", "Baz", "not a shader file");
        m_kRoot.WriteText("shader/broken.nsb", "not a shader");
        platform::PathResolver::Instance().ForgetListings();
    }
    void TearDown() override {
        // The parse function is global state; left set, it would change what the next test's
        // RunNSFParser returns.
        SetNSFParseFileFunction(nullptr);
        platform::SetLogSink(m_kPrevious);
    }

    TestDataRoot m_kRoot{"nsb_library"};
    platform::LogSink m_kPrevious;
};

TEST_F(NSBShaderLibraryTest, LoadsTheFolderInSortedOrderAndTheFirstFileOfANameWins) {
    // The folder must work with a backslash, a slash or no separator at its end.
    for (const char* folder : {"shader\\", "shader/", "shader"}) {
        SCOPED_TRACE(folder);
        const char* folders[] = {folder};
        NSBShaderLibraryPtr library = NSBShaderLibrary::Create(1, folders, true);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(library->GetShaderCount(), 2u);
        EXPECT_STREQ(library->GetShaderAt(0)->GetName(), "Bar");
        ASSERT_NE(library->GetShaderByName("Foo"), nullptr);
        EXPECT_STREQ(library->GetShaderByName("Foo")->GetDescription(), "from a");
        // Shader names are looked up with regard to case, unlike the file extension.
        EXPECT_EQ(library->GetShaderByName("foo"), nullptr);
        EXPECT_EQ(library->GetShaderByName("Baz"), nullptr);
        ASSERT_NE(library->GetShaderLibraryDesc(), nullptr);
        EXPECT_EQ(library->GetShaderLibraryDesc()->GetShaderDescSlotCount(), 2u);
        EXPECT_STREQ(library->GetName(), "NSBShaderLib");
    }
    // Without subfolders only Bar.nsb at the top is loaded, since both Foo files lie one level
    // down. Adding the same shader a second time is refused.
    const char* flat[] = {"shader\\"};
    NSBShaderLibraryPtr library = NSBShaderLibrary::Create(1, flat, false);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetShaderCount(), 1u);
    EXPECT_EQ(library->AddShader(library->GetShaderAt(0)), false);
}

TEST_F(NSBShaderLibraryTest, TheCallbackMakesNoLibraryWithoutShaders) {
    m_kRoot.WriteText("empty/broken.nsb", "x");
    m_kRoot.WriteText("none/ReadMe.txt", "x");
    for (const char* folder : {"empty\\", "none\\", "missing\\"}) {
        const char* folders[] = {folder};
        // A non-null start value shows that the callback itself writes null when it makes no
        // library.
        NiShaderLibrary* library = reinterpret_cast<NiShaderLibrary*>(0x1);
        EXPECT_FALSE(LoadNSBShaderLibrary(nullptr, nullptr, 1, folders, true, &library)) << folder;
        EXPECT_EQ(library, nullptr);
    }
    // A missing folder does not stop the folders after it from being loaded.
    const char* folders[] = {"missing\\", "shader\\"};
    NiShaderLibrary* library = nullptr;
    ASSERT_TRUE(LoadNSBShaderLibrary(nullptr, nullptr, 2, folders, false, &library));
    ASSERT_NE(library, nullptr);
    // The callback hands out a plain pointer; holding it in a smart pointer releases the library
    // at the end of the test.
    NiShaderLibraryPtr release = library;
}

TEST_F(NSBShaderLibraryTest, CompiledTextShadersGoToTheCacheNeverIntoTheDataFolder) {
    m_kRoot.WriteText("shader/text/Two.nsf", "two shaders");
    EXPECT_EQ(RunNSFParser(nullptr, nullptr, "shader\\", true), 0u); // not a text shader
    SetNSFParseFileFunction(&ParseTwoLibraryShaders);
    EXPECT_EQ(RunNSFParser(nullptr, nullptr, "shader\\", true), 2u);
    EXPECT_FALSE(std::filesystem::exists(m_kRoot.Real("shader/text/Compiled.NSB")));
    const std::string cache = GetShaderCacheFolder("shader\\");
    ASSERT_FALSE(cache.empty());
    // The source's subfolder "text" is kept below the cache folder.
    EXPECT_TRUE(std::filesystem::exists(cache + "text/Compiled.NSB"));
    EXPECT_TRUE(std::filesystem::exists(cache + "text/Second.NSB"));

    const char* folders[] = {"shader\\"};
    NSBShaderLibraryPtr library = NSBShaderLibrary::Create(1, folders, true);
    ASSERT_NE(library, nullptr);
    // Bar and Foo from the data folder plus Compiled and Second from the cache.
    EXPECT_EQ(library->GetShaderCount(), 4u);
    // The compiled shaders come first.
    EXPECT_STREQ(library->GetShaderAt(0)->GetName(), "Compiled");
    // The cache lies outside the test's data root, so it is removed here; otherwise its two
    // shaders would turn up in later loads of the same folder.
    std::filesystem::remove_all(std::filesystem::path(platform::UserCacheFolder()) / "nsb");
}

} // namespace
