/*
 * Builds a two-node scene graph whose child node moves along z, and serialises it to bytes in
 * memory. The keys pass through the transform data and an interpolator into a controller bound to
 * the child; only the root is given to the stream, which reaches the rest through it.
 */
#include "tools/demodata/JumpNifWriter.h"

#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <memory>

namespace jumpnif {

std::vector<std::uint8_t> BuildJumpNif(float peak, float riseTime) {
    NiNodePtr root = new NiNode;
    root->SetName("JumpRoot");
    NiNodePtr jump = new NiNode;
    jump->SetName("Jump");
    root->AttachChild(jump);

    auto* keys = new NiPosKeyLin[3];
    const float times[3] = {0.0f, riseTime * 0.5f, riseTime};
    // With the defaults the keys are (0 s, 0), (0.4 s, 40) and (0.8 s, 0), joined by straight
    // lines.
    const float heights[3] = {0.0f, peak, 0.0f};
    for (int i = 0; i < 3; ++i) {
        keys[i].SetTime(times[i]);
        keys[i].SetValue(NiPoint3(0.0f, 0.0f, heights[i]));
    }
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(keys, 3, LINKEY);
    NiTransformControllerPtr controller =
        new NiTransformController(new NiTransformInterpolator(data));
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetBeginKeyTime(0.0f);
    controller->SetEndKeyTime(riseTime);
    controller->SetTarget(jump);

    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    // A failed save gives an empty vector, the caller's only sign of failure.
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

} // namespace jumpnif
