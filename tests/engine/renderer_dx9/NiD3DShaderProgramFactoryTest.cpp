// The program factory: folders, file resolution, creators by extension, the program
// cache and the renderer library's start-up and shut-down.

#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The pretend file system. It is a static because the hook in NiFile is a plain function pointer
// without a context argument.
std::set<std::string>& ExistingFiles() {
    static std::set<std::string> files;
    return files;
}

// Compares the whole string, case included, so a test passes only when the factory builds exactly
// the expected path. The access mode is ignored.
bool FakeCanOpen(const char* name, unsigned int) {
    return ExistingFiles().count(name) != 0;
}

std::vector<std::string>& ProgramFactoryErrors() {
    static std::vector<std::string> errors;
    return errors;
}

// Joins code, flag and message as "code/flag:message", so that one string comparison checks all
// three.
std::uint32_t ProgramFactoryRecordError(const char* message, std::uint32_t code, std::uint32_t flag) {
    ProgramFactoryErrors().push_back(std::to_string(code) + "/" + std::to_string(flag) + ":" + message);
    return 0;
}

// Makes named programs and counts how often it was asked.
class CountingCreator : public NiD3DShaderProgramCreator {
public:
    // Leaves out any file access and compilation, so the tests see the factory's own behaviour.
    // The call count shows cache hits and the stored file name shows what the factory passed on.
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* programName,
                                                  const char*, const char*, NiD3DShaderDeclaration*,
                                                  std::uint32_t, bool) override {
        ++m_iCalls;
        m_kLastFile = fileName;
        auto* program = new NiD3DVertexShader();
        program->SetName(programName);
        // The program remembers its creator for later recreation, so a creator on a test's stack
        // is declared before the programs it makes.
        program->SetCreator(this);
        return program;
    }
    NiD3DPixelShader* CreatePixelShaderFromFile(const char*, const char* programName, const char*,
                                                const char*) override {
        ++m_iCalls;
        auto* program = new NiD3DPixelShader();
        program->SetName(programName);
        program->SetCreator(this);
        return program;
    }
    // Reports success without making a device object; the count tells whether the factory got this
    // far.
    bool RecreateVertexShader(NiD3DVertexShader*) override {
        ++m_iRecreates;
        return true;
    }
    int m_iCalls = 0;
    int m_iRecreates = 0;
    std::string m_kLastFile;
};

// The library started, a factory made (as the renderer's attach does), a fake file
// system and a recording error callback.
class ProgramFactoryTest : public ::testing::Test {
protected:
    // The library starts first, because it registers the extension creators and makes the shader
    // factory. The old file hook is saved so TearDown can put it back, and the program factory
    // comes last.
    void SetUp() override {
        NiDX9Renderer::StartupLibrary();
        NiShaderFactory::SetErrorCallback(&ProgramFactoryRecordError);
        ProgramFactoryErrors().clear();
        ExistingFiles().clear();
        m_pfnOldCanOpen = NiFile::SetCanOpenFunction(&FakeCanOpen);
        m_pkFactory = NiD3DShaderProgramFactory::CreateInstance();
    }
    void TearDown() override {
        NiFile::SetCanOpenFunction(m_pfnOldCanOpen);
        // Also destroys the program factory, so tests need not do it. The two checks below hold as
        // well for tests that destroyed or remade it themselves.
        NiDX9Renderer::ShutdownLibrary();
        EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance(), nullptr);
        EXPECT_EQ(GetD3DShaderFactory(), nullptr);
    }
    // The position belongs to the caller, unlike the shader factory's library walk, so several
    // walks may run side by side. Null ends the list.
    std::vector<std::string> Folders() const {
        std::vector<std::string> folders;
        std::size_t position = 0;
        for (const char* f = m_pkFactory->GetFirstProgramDirectory(position); f;
             f = m_pkFactory->GetNextProgramDirectory(position)) {
            folders.emplace_back(f);
        }
        return folders;
    }
    std::string Resolve(const char* name) {
        // The prefill shows up in the result if the function ever reports success without writing
        // a name.
        char out[260] = "unchanged";
        return NiD3DShaderProgramFactory::ResolveProgramFileName(name, out, sizeof(out))
                   ? std::string(out)
                   : std::string("<none>");
    }

    NiFile::CanOpenFunction m_pfnOldCanOpen = nullptr;
    NiD3DShaderProgramFactory* m_pkFactory = nullptr;
};

TEST_F(ProgramFactoryTest, FoldersAreNormalisedListedOnceAndNewestFirst) {
    m_pkFactory->AddProgramDirectory("shaders/ps");
    m_pkFactory->AddProgramDirectory("SHADERS\\PS");
    m_pkFactory->AddProgramDirectory("");
    m_pkFactory->AddProgramDirectory(nullptr);
    // Four calls leave one entry: the second differs in case and slashes alone, and the empty and
    // null names are ignored. The first spelling is the one kept.
    EXPECT_EQ(Folders(), std::vector<std::string>{"shaders\\ps"});

    m_pkFactory->AddProgramDirectory("a");
    m_pkFactory->AddProgramDirectory("b");
    // New folders go to the front, which is also the order in which files are searched.
    EXPECT_EQ(Folders(), (std::vector<std::string>{"b", "a", "shaders\\ps"}));

    // Removal normalises and ignores case just as adding does, so the spelling need not match the
    // stored one.
    m_pkFactory->RemoveProgramDirectory("Shaders/PS");
    EXPECT_EQ(Folders(), (std::vector<std::string>{"b", "a"}));
    m_pkFactory->RemoveAllProgramDirectories();
    EXPECT_TRUE(Folders().empty());

    const std::string longer(400, 'x');
    m_pkFactory->AddProgramDirectory(longer.c_str());
    ASSERT_EQ(Folders().size(), 1u);
    // An overlong folder is cut to the limit instead of being refused. A joined path that is too
    // long is treated differently and fails.
    EXPECT_EQ(Folders()[0].size(), NiD3DShaderProgramFactory::kMaxPathLength);
}

TEST_F(ProgramFactoryTest, ResolvingSearchesTheNewestFolderFirst) {
    m_pkFactory->AddProgramDirectory("A");
    m_pkFactory->AddProgramDirectory("B\\");
    // here.vsh exists both as given and under B, so its row shows that the plain name is tried
    // before any folder.
    ExistingFiles() = {"A\\x.vsh", "B\\x.vsh", "A\\only.vsh", "here.vsh", "B\\here.vsh"};
    struct Case {
        const char* name;
        const char* expected;
    };
    // A folder written into the requested name counts for nothing once the plain name fails to
    // open: just the file part is joined to the search folders.
    const Case cases[] = {
        {"x.vsh", "B\\x.vsh"},      // present in both: the folder added last wins
        {"sub\\x.vsh", "B\\x.vsh"}, // its own folder part is dropped
        {"C:/other/only.vsh", "A\\only.vsh"},
        {"here.vsh", "here.vsh"}, // opens as given: used unchanged
        {"missing.vsh", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(c.name), c.expected) << c.name;
    }
}

TEST_F(ProgramFactoryTest, FolderAndFileAreJoinedWithOneSeparator) {
    for (const char* folder : {"data\\shader", "data\\shader\\", "data/shader"}) {
        // Without this the previous folder would still be listed and could resolve the name for
        // the folder under test.
        m_pkFactory->RemoveAllProgramDirectories();
        m_pkFactory->AddProgramDirectory(folder);
        ExistingFiles() = {"data\\shader\\x.vsh"};
        // The three spellings lead to the same string: a separator is added when missing, not
        // doubled when present, and a forward slash is converted.
        EXPECT_EQ(Resolve("x.vsh"), "data\\shader\\x.vsh") << folder;
    }
}

TEST_F(ProgramFactoryTest, UnresolvedNamesAreReported) {
    m_pkFactory->AddProgramDirectory("A");
    EXPECT_EQ(Resolve("x.vsh"), "<none>");
    ASSERT_EQ(ProgramFactoryErrors().size(), 1u);
    // The flag is 1 when a folder search failed and 0, further down, when there was no factory to
    // search with.
    EXPECT_EQ(ProgramFactoryErrors()[0], "1/1:Shader program file not found x.vsh in directory A\n");

    // m_pkFactory is stale from here on, so the rest of the test uses static calls, and Folders
    // must not be called.
    NiD3DShaderProgramFactory::DestroyInstance();
    ProgramFactoryErrors().clear();
    EXPECT_EQ(Resolve("x.vsh"), "<none>");
    ASSERT_EQ(ProgramFactoryErrors().size(), 1u);
    EXPECT_EQ(ProgramFactoryErrors()[0], "1/0:No valid shader program factory\n");
}

TEST_F(ProgramFactoryTest, ALongJoinedPathIsRefusedNotCut) {
    const std::string folder(250, 'f');
    m_pkFactory->AddProgramDirectory(folder.c_str());
    const std::string file = std::string(20, 'n') + ".vsh";
    // Folder, separator and file make 250 + 1 + 24 = 275 characters, too many for the buffer. The
    // fake file is named after the first 259 of them, so a join that cut the path would find it
    // and wrongly succeed.
    ExistingFiles() = {(folder + "\\" + file).substr(0, 259)};
    char out[260];
    EXPECT_FALSE(NiD3DShaderProgramFactory::ResolveProgramFileName(file.c_str(), out, sizeof(out)));
}

TEST_F(ProgramFactoryTest, CreatorsAreFoundByExtension) {
    struct Case {
        const char* file;
        const char* creatorName;
    };
    // These three serve as reference pointers for the table below, so their kinds are checked
    // first.
    NiD3DShaderProgramCreator* asmCreator = NiD3DShaderProgramFactory::FindCreatorForFile("a.vsh");
    NiD3DShaderProgramCreator* objCreator = NiD3DShaderProgramFactory::FindCreatorForFile("a.vso");
    NiD3DShaderProgramCreator* hlslCreator =
        NiD3DShaderProgramFactory::FindCreatorForFile("a.hlsl");
    ASSERT_NE(asmCreator, nullptr);
    ASSERT_NE(objCreator, nullptr);
    ASSERT_NE(hlslCreator, nullptr);
    EXPECT_NE(dynamic_cast<NiD3DShaderProgramCreatorAsm*>(asmCreator), nullptr);
    EXPECT_NE(dynamic_cast<NiD3DShaderProgramCreatorObj*>(objCreator), nullptr);
    EXPECT_NE(dynamic_cast<NiD3DShaderProgramCreatorHLSL*>(hlslCreator), nullptr);

    // Vertex and pixel extensions share one creator, and case does not matter. A dot in a folder
    // name is skipped. A name without a dot is itself looked up as the extension, so "hlsl"
    // matches and "noext" does not.
    const std::pair<const char*, NiD3DShaderProgramCreator*> cases[] = {
        {"RkLine.VSH", asmCreator}, {"dir.v\\x.psh", asmCreator},
        {"x.PSO", objCreator},      {"hlsl", hlslCreator},
        {"x.fx", nullptr},          {"", nullptr},
        {"noext", nullptr},
    };
    for (const auto& [file, creator] : cases) {
        EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile(file), creator) << file;
    }
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile(nullptr), nullptr);
}

TEST_F(ProgramFactoryTest, RegisteringChecksTheExtensionAndReplaces) {
    CountingCreator creator;
    // Extensions are given without the dot. A refused call must leave the library's own creator in
    // place.
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterCreator(".vsh", &creator));
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterCreator(nullptr, &creator));
    EXPECT_NE(NiD3DShaderProgramFactory::FindCreatorForFile("x.vsh"), &creator);

    // Takes over the extension from the library's creator, again without regard to case. One
    // creator may serve several extensions.
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterCreator("VSH", &creator));
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterCreator("prog", &creator));
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile("x.vsh"), &creator);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile("x.prog"), &creator);
    // Removes the creator from both extensions at once. The one it replaced for vsh does not come
    // back. The creator lives on the stack, so it must be unregistered before the test ends.
    NiD3DShaderProgramFactory::UnregisterCreator(&creator);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile("x.vsh"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile("x.prog"), nullptr);
    // The pixel extension of the library's assembly creator stays.
    EXPECT_NE(NiD3DShaderProgramFactory::FindCreatorForFile("x.psh"), nullptr);
}

TEST_F(ProgramFactoryTest, ProgramsAreCachedByNameUntilDestroyed) {
    CountingCreator creator;
    ASSERT_TRUE(NiD3DShaderProgramFactory::RegisterCreator("vsh", &creator));
    NiD3DVertexShaderPtr first = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "RkLine.vsh", "RkLine", nullptr, nullptr, nullptr, 0, false);
    ASSERT_NE(first, nullptr);
    // The file does not exist in the fake file system, yet the creator is asked: the factory
    // passes the name on as given and leaves finding the file to the creator.
    EXPECT_EQ(creator.m_kLastFile, "RkLine.vsh");
    // Same name, other arguments: the cached program, unchanged.
    NiD3DVertexShader* again = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "Other.vsh", "RkLine", "main", "vs_2_0", nullptr, 3, true);
    // The program name alone is the key, so file, entry point, target and the other arguments have
    // no effect on a hit.
    EXPECT_EQ(again, static_cast<NiD3DVertexShader*>(first));
    EXPECT_EQ(creator.m_iCalls, 1);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("RkLine"),
              static_cast<NiD3DVertexShader*>(first));
    // Vertex and pixel programs are kept apart, so one name can be used for both.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("RkLine"), nullptr);

    // The cache holds no reference of its own. Releasing the last pointer destroys the program and
    // takes its entry out, so the next request has to ask the creator again.
    first = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("RkLine"), nullptr);
    NiD3DVertexShaderPtr second = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "RkLine.vsh", "RkLine", nullptr, nullptr, nullptr, 0, false);
    EXPECT_EQ(creator.m_iCalls, 2);
    EXPECT_NE(second, nullptr);
    NiD3DShaderProgramFactory::UnregisterCreator(&creator);
}

// Each way of failing must give null without leaving an entry behind: an empty file name, an
// extension nobody serves, a creator that makes nothing, and no factory at all.
TEST_F(ProgramFactoryTest, CreationWithoutFactoryNameOrCreatorGivesNull) {
    EXPECT_EQ(NiD3DShaderProgramFactory::CreateVertexShaderFromFile("", "p", nullptr, nullptr,
                                                                    nullptr, 0, false),
              nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShaderFromFile("x.fx", "p", nullptr, nullptr),
              nullptr);
    // The library's creators do not compile yet: nothing is made or cached.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShaderFromFile("x.psh", "p", nullptr, nullptr),
              nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("p"), nullptr);
    NiD3DShaderProgramFactory::DestroyInstance();
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShaderFromFile("x.psh", "p", nullptr, nullptr),
              nullptr);
}

TEST_F(ProgramFactoryTest, RecreatingAsksTheCreatorOnlyWithoutADeviceObject) {
    CountingCreator creator;
    NiD3DVertexShaderPtr program = new NiD3DVertexShader();
    // A program without a creator cannot be rebuilt, and the result says so instead of failing
    // silently.
    EXPECT_FALSE(NiD3DShaderProgramFactory::RecreateVertexShader(program)); // no creator
    program->SetCreator(&creator);
    // The program has no device object, so the call passes through the factory to its creator,
    // which the counter confirms.
    program->RecreateRendererData();
    EXPECT_EQ(creator.m_iRecreates, 1);
    EXPECT_FALSE(NiD3DShaderProgramFactory::RecreateVertexShader(nullptr));
}

TEST_F(ProgramFactoryTest, TheStartUpFolderReachesTheFactoryWhenMade) {
    // Removes the fixture's instance so that the folder can be set while no factory exists.
    NiD3DShaderProgramFactory::DestroyInstance();
    NiD3DShaderProgramFactory::SetProgramDirectory("data/shader/");
    // The folder is stored in normalised form apart from the instance, which is how it survives
    // until one is made.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectory(), "data\\shader\\");
    m_pkFactory = NiD3DShaderProgramFactory::CreateInstance();
    EXPECT_EQ(Folders(), std::vector<std::string>{"data\\shader\\"});
    NiD3DShaderProgramFactory::SetProgramDirectory("");
    NiD3DShaderProgramFactory::SetProgramDirectory("shader\\");
    // With an instance present the setting reaches it at once, and the earlier start-up folder is
    // no longer in the list.
    EXPECT_EQ(Folders(), std::vector<std::string>{"shader\\"});
    // Clears both the stored folder and the instance's entry, so a factory made later would not
    // get it back.
    NiD3DShaderProgramFactory::ClearProgramDirectory();
    EXPECT_TRUE(Folders().empty());
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectory(), "");
}

TEST(RendererLibraryTest, StartUpAndShutDownSetUpAndTearDownInOrder) {
    NiDX9Renderer::StartupLibrary();
    NiDX9Renderer::StartupLibrary(); // a second start-up makes nothing twice
    EXPECT_TRUE(NiD3DShaderProgramFactory::IsLibraryStarted());
    ASSERT_NE(GetD3DShaderFactory(), nullptr);
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), GetD3DShaderFactory());
    // The comparison fixes the order as well as the contents of the list.
    EXPECT_EQ(NiDX9Renderer::GetDisplayFormats(),
              (std::vector<D3DFORMAT>{D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,
                                      D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}));
    for (const char* file : {"a.vsh", "a.psh", "a.vso", "a.pso", "a.hlsl"}) {
        EXPECT_NE(NiD3DShaderProgramFactory::FindCreatorForFile(file), nullptr) << file;
    }
    // One shut-down undoes both start-ups, so the calls are not counted and need not be paired.
    NiDX9Renderer::ShutdownLibrary();
    EXPECT_FALSE(NiD3DShaderProgramFactory::IsLibraryStarted());
    EXPECT_EQ(GetD3DShaderFactory(), nullptr);
    EXPECT_EQ(NiShaderFactory::GetShaderFactory(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindCreatorForFile("a.vsh"), nullptr);
    EXPECT_TRUE(NiDX9Renderer::GetDisplayFormats().empty());
    NiDX9Renderer::ShutdownLibrary(); // not started: nothing
}

// The renderer's attach makes the program factory and hands itself to the shader
// factory; its detach undoes both.
TEST_F(NullRendererTest, TheRendererAttachesTheFactories) {
    // Starting the library makes the shader factory but not the program factory; that one comes
    // with the renderer.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    ASSERT_NE(CreateWindowed(), nullptr);
    EXPECT_NE(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetD3DRenderer(),
              static_cast<NiDX9Renderer*>(m_spRenderer));
    ASSERT_NE(GetD3DShaderFactory(), nullptr);
    EXPECT_EQ(GetD3DShaderFactory()->GetD3DRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));
    // Releases the renderer, whose detach destroys the program factory. The shader factory
    // outlives it and just loses its renderer pointer, so it can serve a renderer made later.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    EXPECT_EQ(GetD3DShaderFactory()->GetD3DRenderer(), nullptr);
}

} // namespace
