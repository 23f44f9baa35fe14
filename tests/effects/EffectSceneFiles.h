#pragma once
// The smallest effect scene a test needs: "ResEffect/<name>.nif" holding one node.

#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "tests/support/TestDataRoot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// False when the scene could not be saved.
inline bool WriteEffectScene(const TestDataRoot& root, const std::string& name,
                             const char* nodeName) {
    NiNodePtr scene = new NiNode;
    scene->SetName(nodeName);
    NiStream stream;
    stream.InsertObject(scene);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return false;
    }
    root.WriteBytes("ResEffect/" + name + ".nif",
                    std::vector<std::uint8_t>(block.get(), block.get() + size));
    return true;
}
