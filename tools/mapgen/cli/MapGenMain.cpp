// mapgen <folder>: writes the demo terrain (description, heights, textures, blend images),
// the files of the demo maps Rou, RouN and Eld with their shared models, and the
// dropped-item models below the folder, data paths turned into folders.

#include "tools/mapgen/DemoMapWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mapgen <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<mapgen::MapFile> files = mapgen::DemoTerrainFiles("Map\\Demo\\Terrain.ini");
    std::vector<mapgen::MapFile> maps = mapgen::AllDemoMapFiles();
    if (maps.empty()) {
        std::fprintf(stderr, "mapgen: the models cannot be written\n");
        return 1;
    }
    files.insert(files.end(), maps.begin(), maps.end());
    for (const mapgen::MapFile& file : files) {
        const std::filesystem::path path = root / mapgen::ToFolderPath(file.m_kPath);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.m_kBytes.data()),
                  static_cast<std::streamsize>(file.m_kBytes.size()));
        if (!out) {
            std::fprintf(stderr, "mapgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
