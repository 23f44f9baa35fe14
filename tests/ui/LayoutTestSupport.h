#pragma once
// Layout scenes for the control tests, written by the layout writer from a short
// description and read back the way windows read their layout files.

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
