/*
 * Writes model and table files into a temporary folder and points path lookup at it, so that
 * benchmarks load them by their usual relative paths. The constructor starts the libraries, sets
 * the root, writes the files and loads the class table last. An object must be declared before the
 * caches and actors that use it, so that they are destroyed before the libraries shut down.
 */
#pragma once
// The data of the actor benchmarks: the generated class models of the six lines and the
// class table in a private data root that lives as long as the object, with the engine
// libraries started.

#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ModelCacheBenchData {
public:
    explicit ModelCacheBenchData(const char* folder = "model_cache_bench") : m_kFolder(folder) {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        const char* folders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
        ZrnWriter classes(CharClass::kTableId);
        for (int i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, static_cast<std::uint8_t>(i));
            // Rows 1, 6, 11, 16, 21 and 26 get a folder name: for row 16, 15 / 5 = 3 gives Mage.
            // The other rows carry only their number.
            if (i >= 1 && i <= 26 && (i - 1) % 5 == 0) {
                row.Text(5, 16, folders[(i - 1) / 5]);
            }
            classes.AddRow(row);
        }
        Write("ResSystem/ClassName.zrn", classes.Build());
        for (const char* folder : folders) {
            for (bool male : {true, false}) {
                for (const charmodel::File& file : charmodel::BuildClassFolder(folder, male)) {
                    Write(file.m_kPath, file.m_kBytes);
                }
            }
        }
        Write("ResCtrl/CharDamageShake.nif", charmodel::BuildDamageShakeNif());
        // Belongs after the last write and before the load below, which reads from the new root.
        platform::PathResolver::Instance().ForgetListings();
        CharClass::Load("ResSystem\\ClassName.zrn");
    }
    ~ModelCacheBenchData() {
        // The table goes first, while the libraries still run; the folder member is destroyed
        // after this body.
        CharClass::ReleaseInstance();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

private:
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = m_kFolder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TestTempFolder m_kFolder;
};

