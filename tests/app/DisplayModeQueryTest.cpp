// The display questions of the game's set-up, answered from the renderer's adapter list.

#include "app/DisplayModeQuery.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture's null renderer supplies the adapter list, so the answers don't depend on the
// machine's own display.
class RendererModesTest : public NullRendererTest {};

TEST_F(RendererModesTest, AdapterModesAnswerTheDisplaySetup) {
    std::unique_ptr<DisplayModeQuery> modes = MakeRendererDisplayModeQuery();
    EXPECT_TRUE(modes->HasHardwareDevice());
    EXPECT_TRUE(modes->CanRenderWindowed());
    EXPECT_TRUE(modes->HasMode(1024, 768));
    EXPECT_TRUE(modes->HasMode(800, 600));
    EXPECT_FALSE(modes->HasMode(1280, 1024));
    // Zero stands for no multisampling; a count of 1 would fail, as would one above 16.
    const std::uint32_t count = modes->FirstMultisampleCount(1024, 768);
    EXPECT_TRUE(count == 0 || (count >= 2 && count <= 16)) << count;
}

TEST_F(RendererModesTest, NoBackEndMeansNoDevice) {
    // The library is shut down before the back end is replaced by an empty one and started again
    // afterwards, so that it starts with no device to list.
    NiDX9Renderer::ShutdownLibrary();
    platform::SetDirect3DBackEnd({});
    NiDX9Renderer::StartupLibrary();
    std::unique_ptr<DisplayModeQuery> modes = MakeRendererDisplayModeQuery();
    EXPECT_FALSE(modes->HasHardwareDevice());
    EXPECT_FALSE(modes->HasMode(1024, 768));
    EXPECT_EQ(modes->FirstMultisampleCount(1024, 768), 0u);
}

} // namespace
