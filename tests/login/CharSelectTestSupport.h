#pragma once
// What the character select tests share: the engine's libraries, the demo data written
// into the test's data folder with its tables loaded (class folders, map rows, the text
// tables), and the model cache and character manager the previews are made by. Made in a
// fixture's SetUp (check Ready), released in reverse when destroyed.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "tests/support/DemoDataCopy.h"

#include <memory>
#include <string>

class CharSelectTestWorld {
public:
    explicit CharSelectTestWorld(const TestDataRoot& kData) {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        // Another test of the program may have left the library marked as started while
        // the engine's loaders were cleared: register its loader afresh (the spots carry
        // collision data).
        NiCollisionShutdown();
        NiCollisionInit();
        // The tables register their digests afresh (a test before may have left its own).
        DataFileCheckList::Instance().Reset();
        std::string kError;
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        m_bReady = WriteDemoDataCopy(kData.Root().string(), kError) &&
                   LoadDataTables([](int) {}) && TextData::Load("ResSystem\\TextData.zrn") &&
                   TextData2::Load("ResSystem\\TextData2.zrn") &&
                   TextData3::Load("ResSystem\\TextData3.zrn");
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
    }
    ~CharSelectTestWorld() {
        m_pkChars.reset();
        m_pkCache.reset();
        ReleaseDataTables();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        DataFileCheckList::Instance().Reset();
        NiCollisionShutdown();
        NiAnimationShutdown();
    }
    CharSelectTestWorld(const CharSelectTestWorld&) = delete;
    CharSelectTestWorld& operator=(const CharSelectTestWorld&) = delete;

    bool Ready() const { return m_bReady; }

private:
    bool m_bReady = false;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
};
