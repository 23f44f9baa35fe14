// The game cursor's start-up reads its sixteen shape files from the data folder: whatever
// one of them holds, the start-up either fails with a reason or fills the shape table and
// the software cursor's atlas, every shape can then be chosen in both cursor modes and
// drawn, the window system is asked for a colour cursor of each picture, and the shut-down
// leaves nothing behind.
//
// Input: one byte choosing the shape (0-15) whose file the rest replaces; the other
// shapes keep the demo data's files. The video system runs on SDL's offscreen driver
// (unless the environment names another), which makes no colour cursors, so the cursor
// runs in software mode as in the tests.

#include "app/ResourcePaths.h"
#include "engine/devices/NiDevImageConverter.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"
#include "platform/ColorCursor.h"
#include "platform/SdlInputInjection.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"
#include "ui/CursorMgr.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cursor_mgr_target {

namespace {

using fuzzing::Check;

struct CursorFuzzState {
    NiDX9Renderer* m_pkRenderer = nullptr;
    std::unique_ptr<platform::SdlInputSession> m_pkVideo;
    // The demo file of each shape, by its path below the data root.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> m_kFiles;
};

std::string CursorPath(std::int32_t index) {
    std::string path = std::string(GetMenuResourcePath()) + GetCursorFileName(index);
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

CursorFuzzState& State() {
    static CursorFuzzState* state = [] {
        auto* made = new CursorFuzzState; // lives for the process
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        made->m_pkVideo = std::make_unique<platform::SdlInputSession>(false);
        made->m_pkRenderer = fuzzing::NullRenderer("modern");
        // The program's converter, so the atlas reaches the device as it is.
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        fuzzing::PrivateDataRoot();
        InitResourcePaths();
        std::map<std::string, std::vector<std::uint8_t>> demo;
        for (const DemoFile& file : DemoDataFiles()) {
            demo[file.m_kPath] = file.m_kBytes;
        }
        for (std::int32_t i = 0; i < CursorMgr::kShapeCount; ++i) {
            const std::string path = CursorPath(i);
            made->m_kFiles.emplace_back(path, demo[path]);
            fuzzing::WriteFile(fuzzing::PrivateDataRoot() / path, demo[path].data(),
                               demo[path].size());
        }
        return made;
    }();
    return *state;
}

void ExerciseCursor() {
    for (const bool hardware : {false, true}) {
        SetHardwareCursorMode(hardware);
        for (std::int32_t i = -1; i <= CursorMgr::kShapeCount; ++i) {
            SetCursorShape(i);
            SetSoftwareCursorPos(i * 7, i * 5);
            DrawCursor();
        }
        ShowGameCursor(false);
        ShowGameCursor(true);
    }
    ReapplyHardwareCursorShape();
    for (const CursorShape& shape : CursorMgr::ms_aShapes) {
        Check(shape.m_bLoaded);
        Check(shape.m_kPixels.size() == std::size_t{shape.m_uiWidth} * shape.m_uiHeight);
        platform::ColorCursor cursor = platform::CreateColorCursor(
            shape.m_kPixels.data(), static_cast<int>(shape.m_uiWidth),
            static_cast<int>(shape.m_uiHeight), shape.m_iHotSpotX, shape.m_iHotSpotY);
        platform::SetColorCursor(cursor);
        platform::FreeColorCursor(cursor);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 65536, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CursorFuzzState& state = State();
    if (size == 0) {
        return 0;
    }
    const std::int32_t index = data[0] % CursorMgr::kShapeCount;
    const auto path = fuzzing::PrivateDataRoot() / state.m_kFiles[index].first;
    fuzzing::WriteFile(path, data + 1, size - 1);
    if (InitCursor(state.m_pkRenderer)) {
        Check(CursorMgr::ms_kError.empty());
        ExerciseCursor();
    } else {
        Check(!CursorMgr::ms_kError.empty());
    }
    ShutdownCursor();
    const std::vector<std::uint8_t>& demo = state.m_kFiles[index].second;
    fuzzing::WriteFile(path, demo.data(), demo.size());
    return 0;
}

} // namespace cursor_mgr_target
