// layouttool: writes window layout NIF files from a text description and lists what a
// layout file holds.
//
//   layouttool build <description.txt> <layout.nif>
//   layouttool names <layout.nif>
//
// The description format is given in tools/layout/LayoutDescription.h.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/AtomicFile.h"
#include "tools/layout/LayoutWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Descriptions and layouts are small; anything larger is not one.
constexpr std::size_t kLayoutToolMaxInput = 64u << 20;

// Returns 2, so that a script can tell a wrong call from a failed job, which returns 1.
int LayoutToolUsage() {
    std::fprintf(stderr, "usage: layouttool build <description.txt> <layout.nif>\n"
                         "       layouttool names <layout.nif>\n");
    return 2;
}

bool ReadInput(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Every result other than a complete read is reported in the same way and ends the command.
    if (platform::ReadWholeFile(path, bytes, kLayoutToolMaxInput) != platform::FileReadResult::Read) {
        std::fprintf(stderr, "layouttool: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

int Build(const std::string& descriptionPath, const std::string& outputPath) {
    std::vector<std::uint8_t> text;
    if (!ReadInput(descriptionPath, text)) {
        return 1;
    }
    std::string error;
    // The view points into `text` and carries its length, so the bytes need no terminating NUL,
    // but `text` must live until the call returns.
    if (!WriteLayoutFile(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                         outputPath, error)) {
        // The description's path leads the message even when writing the output failed; in that
        // case the error text itself names the output.
        std::fprintf(stderr, "layouttool: %s: %s\n", descriptionPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int Names(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadInput(path, bytes)) {
        return 1;
    }
    // The libraries must be set up before the load, because a NIF names the class of each object
    // and the stream can only create classes that are registered.
    NiRegisterMainLibrary();
    NiMainInit();
    NiGeometryInit();
    NiStream stream;
    if (!stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size()))) {
        std::fprintf(stderr, "layouttool: %s: %s\n", path.c_str(), stream.GetLastErrorMessage());
        return 1;
    }
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        // A top-level object that is not a scene object casts to null and so adds no names.
        for (const std::string& name : ListLayoutNames(NiDynamicCast<NiAVObject>(stream.GetObjectAt(i)))) {
            std::printf("%s\n", name.c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The number of arguments must match exactly; a missing or extra one leads to the usage text.
    if (args.size() == 3 && args[0] == "build") {
        return Build(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "names") {
        return Names(args[1]);
    }
    return LayoutToolUsage();
}
