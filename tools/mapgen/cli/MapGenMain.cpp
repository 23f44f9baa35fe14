// mapgen <folder>: writes the demo terrain (description, heights, textures, blend images)
// below the folder, data paths turned into folders.

#include "tools/mapgen/TerrainWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mapgen <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("Map\\Demo\\Terrain.ini")) {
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
