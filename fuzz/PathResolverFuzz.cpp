// Paths come from data files and messages: whatever they say, a relative path must
// resolve inside the data root or be refused.

#include "platform/PathResolver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& Root() {
    static const std::string root = [] {
        const auto base = std::filesystem::temp_directory_path() / "path_resolver_fuzz";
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
