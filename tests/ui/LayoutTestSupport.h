#pragma once
// Layout scenes for the control tests, written by the layout writer from a short
// description and read back the way windows read their layout files.

#include "tests/ui/ButtonTestSupport.h"
#include "tools/layout/LayoutWriter.h"
#include "ui/RkWinFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

inline NiNodePtr LoadTestLayout(std::string_view kDescription) {
    std::vector<std::uint8_t> kBytes;
    std::string kError;
    EXPECT_TRUE(WriteLayoutNif(kDescription, kBytes, kError)) << kError;
    NiNodePtr spRoot;
    EXPECT_TRUE(RkWinFrame::LoadLayoutFromMemory(kBytes.data(),
                                                 static_cast<std::uint32_t>(kBytes.size()), spRoot));
    return spRoot;
}

// The control tests: the button tests' window manager and parent window, with a layout
// scene read from the test's description. Building sprite data moves a node's quads, so
// a test that builds the same node twice reads the scene again first.
class LayoutButtonTest : public ButtonTest {
protected:
    virtual const char* GetLayoutDescription() const = 0;

    void SetUp() override {
        ButtonTest::SetUp();
        ReloadLayout();
        ASSERT_TRUE(m_spLayout);
    }
    void TearDown() override {
        m_spLayout = nullptr;
        ButtonTest::TearDown();
    }
    void ReloadLayout() { m_spLayout = LoadTestLayout(GetLayoutDescription()); }

    NiNodePtr m_spLayout;
};
