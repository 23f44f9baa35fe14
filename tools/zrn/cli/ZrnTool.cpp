// zrntool: writes .zrn data tables from a text description and lists existing ones.
//
//   zrntool build <description.txt> <table.zrn>
//   zrntool dump <table.zrn>
//
// The description format is given in tools/zrn/ZrnDescription.h. The body scramble key
// comes from the settings module; "--settings <file>" reads overrides first.

#include "platform/Settings.h"
#include "tools/zrn/ZrnDescription.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps line ends and zero bytes unchanged, which table files depend on.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Usage() {
    std::fprintf(stderr, "usage: zrntool [--settings <file>] build <description.txt> <table.zrn>\n"
                         "       zrntool [--settings <file>] dump <table.zrn>\n");
    // Exit code 2 marks a wrong command line; failures while working return 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The option is recognised only as the first argument. It has to be handled before build or
    // dump, because the scramble key is taken from the settings when the table is built.
    if (args.size() >= 2 && args[0] == "--settings") {
        if (!platform::Settings::Instance().LoadFile(args[1])) {
            std::fprintf(stderr, "zrntool: cannot read settings %s\n", args[1].c_str());
            return 1;
        }
        // Drops the option and its file name, so the command is args[0] either way. If nothing
        // follows them, the checks below fail and the usage text is printed.
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 3 && args[0] == "build") {
        std::vector<std::uint8_t> text;
        if (!ReadWholeFile(args[1], text)) {
            std::fprintf(stderr, "zrntool: cannot read %s\n", args[1].c_str());
            return 1;
        }
        ZrnWriter writer;
        std::string error;
        // The description is parsed completely before the output path is touched, so an error in
        // it leaves an existing table as it was.
        if (!ParseZrnDescription(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), writer,
                error)) {
            std::fprintf(stderr, "zrntool: %s: %s\n", args[1].c_str(), error.c_str());
            return 1;
        }
        if (!writer.WriteFile(args[2])) {
            std::fprintf(stderr, "zrntool: cannot write %s\n", args[2].c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        std::vector<std::uint8_t> file;
        if (!ReadWholeFile(args[1], file)) {
            std::fprintf(stderr, "zrntool: cannot read %s\n", args[1].c_str());
            return 1;
        }
        std::string listing;
        std::string error;
        if (!DumpZrn(file, listing, error)) {
            std::fprintf(stderr, "zrntool: %s: %s\n", args[1].c_str(), error.c_str());
            return 1;
        }
        // The listing goes to stdout and errors go to stderr, so redirected output holds the
        // listing alone.
        std::fputs(listing.c_str(), stdout);
        return 0;
    }
    return Usage();
}
