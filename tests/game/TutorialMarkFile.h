#pragma once
// The tutorial's ground mark file in a test's data folder: a node holding the "Plane01" the
// tutorial's set-up looks for, so that the set-up goes on to make the tutorial's windows.

#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline void WriteTutorialMarkFile(const TestDataRoot& kRoot) {
    NiNodePtr spMark = new NiNode;
    NiNodePtr spPlane = new NiNode;
    spPlane->SetName("Plane01");
    spMark->AttachChild(spPlane);
    NiStream kSaver;
    kSaver.InsertObject(spMark);
    std::unique_ptr<unsigned char[]> upBlock;
    unsigned int uiSize = 0;
    ASSERT_TRUE(kSaver.SaveToMemory(upBlock, uiSize));
    kRoot.WriteBytes("ResSystem/Misc/TutorialMark.nif", std::vector<std::uint8_t>(upBlock.get(), upBlock.get() + uiSize));
}
