// mapgen <folder>: writes the demo terrain (description, heights, textures, blend images),
// the files of the demo maps Rou, RouN and Eld with their shared models, and the
// dropped-item models below the folder, data paths turned into folders.

#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/mapgen/TerrainWriter.h"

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
    for (const mapgen::DemoMapSpec& map : mapgen::DemoMaps()) {
        const std::string base = mapgen::MapFolder(map.m_kName) + map.m_kName;
        for (std::vector<mapgen::MapFile> part :
             {mapgen::DemoTerrainFiles(base + ".ini"), mapgen::DemoMapFiles(map)}) {
            files.insert(files.end(), part.begin(), part.end());
        }
    }
    std::vector<mapgen::MapFile> models = mapgen::DemoMapModelFiles();
    std::vector<mapgen::MapFile> items = mapgen::GroundItemFiles();
    if (models.empty() || items.empty()) {
        std::fprintf(stderr, "mapgen: the models cannot be written\n");
        return 1;
    }
    files.insert(files.end(), models.begin(), models.end());
    files.insert(files.end(), items.begin(), items.end());
    for (const mapgen::MapFile& file : files) {
        std::string relative = file.m_kPath;
        for (char& c : relative) {
            c = c == '\\' ? '/' : c;
        }
        const std::filesystem::path path = root / relative;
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
