// demodata <folder> [--items N] [--rows N]: writes the demo data tree into the folder.
// With --items and --rows the tables are scaled up (extra ItemInfo rows, extra rows in
// every other table), as the benchmarks use them.

#include "tools/demodata/DemoData.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    // A first argument that looks like an option is never taken for the folder (a folder
    // named "--help" would be written otherwise).
    const bool askedForHelp = argc >= 2 && (std::string_view(argv[1]) == "--help" ||
                                            std::string_view(argv[1]) == "-h");
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(askedForHelp ? stdout : stderr,
                     "usage: demodata <folder> [--items N] [--rows N]\n");
        return askedForHelp ? 0 : 2;
    }
    DemoDataOptions options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const auto value = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        if (option == "--items") {
            options.m_uiExtraItemRows = value;
        } else if (option == "--rows") {
            options.m_uiExtraRows = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    if (!WriteDemoData(argv[1], options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
