#pragma once
// Hand-made bodies of older files (from 5.0.0.19 to 10.1.0.103) for the tests of the
// path, look-at and roll controllers and their conversion: nodes with a controller
// chain, the controller part, keyframe controllers and their data.

#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

// A node at the origin with no extra data or properties, its first controller and its
// children.
inline NifBytes LegacyNodeBody(std::uint32_t version, const std::string& name,
                               std::uint32_t controller,
                               const std::vector<std::uint32_t>& children = {}) {
    NifBytes body = ObjectBody(version);
    body.Str(name).U32(0).Link(controller).U16(0);
    body.F32(0).F32(0).F32(0);
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}) {
        body.F32(v);
    }
    body.F32(1.0f).U32(0).Link(NiStream::NULL_LINKID); // scale, properties, collision
    body.U32(static_cast<std::uint32_t>(children.size()));
    for (std::uint32_t child : children) {
        body.Link(child);
    }
    return body.U32(0); // effects
}

// The time-controller part: next link, flags, frequency, phase, key range, target.
inline NifBytes LegacyControllerPart(std::uint32_t version, std::uint32_t next,
                                     std::uint32_t target, std::uint16_t flags = 0x0C,
                                     float frequency = 1.0f, float low = 0.0f,
                                     float high = 2.0f) {
    NifBytes body = ObjectBody(version);
    body.Link(next).U16(flags).F32(frequency).F32(0.0f).F32(low).F32(high).Link(target);
    return body;
}

// A keyframe controller of files before 10.1.0.104: the controller part and the link of
// its transform data.
inline NifBytes LegacyKeyframeBody(std::uint32_t version, std::uint32_t next,
                                   std::uint32_t target, std::uint32_t data) {
    return LegacyControllerPart(version, next, target).Link(data);
}

// Transform data with two linear keys of each kind: rotation about z (0 to 90 degrees),
// position from the origin to (0, 4, 0), scale from 1 to 3, over times 0 to 2.
inline NifBytes LegacyTransformDataBody(std::uint32_t version) {
    const float half = 0.70710678f;
    NifBytes body = ObjectBody(version);
    body.U32(2).U32(LINKEY).F32(0).F32(1).F32(0).F32(0).F32(0).F32(2).F32(half).F32(0).F32(0).F32(half);
    body.U32(2).U32(LINKEY).F32(0).F32(0).F32(0).F32(0).F32(2).F32(0).F32(4).F32(0);
    body.U32(2).U32(LINKEY).F32(0).F32(1).F32(2).F32(3);
    return body;
}

// Float data with two linear keys: (0, 0) and (2, value at 2).
inline NifBytes LegacyFloatDataBody(std::uint32_t version, float end) {
    NifBytes body = ObjectBody(version);
    body.U32(2).U32(LINKEY).F32(0).F32(0).F32(2).F32(end);
    return body;
}

// Object indexes of the hand-made scenes: "Root" holds "Eye" and "Ball"; the controllers
// and their data follow.
enum : std::uint32_t { kLegacyRoot = 0, kLegacyEye = 1, kLegacyBall = 2, kLegacyFirstController = 3 };

// The scene's objects: the root, the eye with its first controller, the ball, then the
// given controllers and data.
inline std::vector<HandObject> LegacySceneObjects(std::uint32_t version, std::uint32_t eyeController,
                                                  const std::vector<HandObject>& controllers) {
    std::vector<HandObject> objects = {
        {"NiNode", LegacyNodeBody(version, "Root", NiStream::NULL_LINKID, {kLegacyEye, kLegacyBall}).Bytes()},
        {"NiNode", LegacyNodeBody(version, "Eye", eyeController).Bytes()},
        {"NiNode", LegacyNodeBody(version, "Ball", NiStream::NULL_LINKID).Bytes()},
    };
    objects.insert(objects.end(), controllers.begin(), controllers.end());
    return objects;
}

// A look-at controller on the eye aiming its y axis (no flip) at the ball.
inline HandObject LegacyLookAtObject(std::uint32_t version, std::uint32_t next) {
    NifBytes body = LegacyControllerPart(version, next, kLegacyEye);
    body.U16(0x0002).Link(kLegacyBall);
    return {"NiLookAtController", body.Bytes()};
}

// A roll controller on the eye that loops at twice the speed over its float data.
inline HandObject LegacyRollObject(std::uint32_t version, std::uint32_t next, std::uint32_t data) {
    NifBytes body = LegacyControllerPart(version, next, kLegacyEye, 0x08, 2.0f, 0.0f, 2.0f);
    body.Link(data);
    return {"NiRollController", body.Bytes()};
}

// A path controller on the eye (from 10.0.1.2: its own flags) at three times the speed:
// constant velocity, following with its z axis, banking settings and smoothing.
inline HandObject LegacyPathObject(std::uint32_t version, std::uint32_t next, std::uint32_t path,
                                   std::uint32_t percent) {
    NifBytes body = LegacyControllerPart(version, next, kLegacyEye, 0x0C, 3.0f, 0.0f, 2.0f);
    body.U16(0x0032) // constant velocity, follow, open
        .I32(-1).F32(0.25f).F32(0.1f).U16(2).Link(path).Link(percent);
    return {"NiPathController", body.Bytes()};
}

// Linear position data from the origin to (6, 0, 0) over percentages 0 to 1.
inline NifBytes LegacyPathDataBody(std::uint32_t version) {
    NifBytes body = ObjectBody(version);
    body.U32(2).U32(LINKEY).F32(0).F32(0).F32(0).F32(0).F32(1).F32(6).F32(0).F32(0);
    return body;
}
