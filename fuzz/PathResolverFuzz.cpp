// Paths come from data files and messages: whatever they say, a relative path must
// resolve inside the data root or be refused.

#include "fuzz/FuzzTarget.h"
#include "platform/PathResolver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace path_resolver_target {

namespace {

const std::string& Root() {
    static const std::string root = [] {
        const auto base = fuzzing::PrivateFolder() / "data";
        std::filesystem::create_directories(base / "ResSystem" / "Sub");
        std::ofstream(base / "ResSystem" / "ITEMINFO.ZRN") << "x";
        std::ofstream(base / "ResSystem" / "iteminfo.zrn") << "y";
        std::ofstream(base / "ResSystem" / "Sub" / "a.nif") << "z";
        platform::PathResolver::Instance().SetDataRoot(base.string());
        return base.string();
    }();
    return root;
}

} // namespace

// Longest input: a data path (the data writes at most 260 characters).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string& root = Root();
    const std::string path(reinterpret_cast<const char*>(data), size);
    auto& resolver = platform::PathResolver::Instance();
    const bool absolute = platform::SplitDataPath(path).absolute;
    for (const platform::ResolvedPath& result :
         {resolver.Resolve(path), resolver.ResolveForWrite(path)}) {
        if (result && !absolute && result.path.compare(0, root.size(), root) != 0) {
            std::abort(); // a relative path escaped the data root
        }
    }
    return 0;
}

} // namespace path_resolver_target
