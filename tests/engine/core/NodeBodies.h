#pragma once
// Hand-made object bodies of scene objects and nodes for any file version, for tests of
// the classes built on NiNode.

#include "tests/engine/core/NifTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

struct BodyTransform {
    NiPoint3 m_kTranslate;
    float m_fScale = 1.0f;
    // Row by row; the identity unless a test turns the object.
    float m_afRotate[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The NiObject, NiObjectNET and NiAVObject parts of a body laid out for `version`, with
// no extra data, controllers or properties. `flags` is the flag word as stored (older
// files convert it while loading). From 5.0.0.19 the collision object is a link.
inline void AVObjectBody(NifBytes& bytes, std::uint32_t version, const std::string& name,
                         std::uint16_t flags, const BodyTransform& transform = {},
                         std::uint32_t collisionLink = NiStream::NULL_LINKID,
                         std::uint32_t controllerLink = NiStream::NULL_LINKID) {
    if (version >= NiStream::GetVersion(5, 0, 0, 6) &&
        version <= NiStream::GetVersion(10, 1, 0, 113)) {
        bytes.U32(0); // object group
    }
    bytes.Str(name);
    if (version >= NiStream::GetVersion(5, 0, 0, 11)) {
        bytes.U32(0);
    } else {
        bytes.Link(NiStream::NULL_LINKID);
    }
    bytes.Link(controllerLink);
    bytes.U16(flags);
    bytes.F32(transform.m_kTranslate.x).F32(transform.m_kTranslate.y).F32(transform.m_kTranslate.z);
    for (float v : transform.m_afRotate) {
        bytes.F32(v);
    }
    bytes.F32(transform.m_fScale);
    if (version >= NiStream::GetVersion(5, 0, 0, 19)) {
        bytes.U32(0).Link(collisionLink); // properties, collision object
        return;
    }
    bytes.F32(0).F32(0).F32(0).U32(0); // velocity, no properties
    if (version >= NiStream::GetVersion(4, 1, 0, 0)) {
        bytes.U8(0);
    } else {
        bytes.U32(0);
    }
}

// AVObjectBody, then the node's child links and an empty effect list.
inline void NodeBody(NifBytes& bytes, std::uint32_t version, const std::string& name,
                     std::uint16_t flags, const std::vector<std::uint32_t>& children = {},
                     const BodyTransform& transform = {},
                     std::uint32_t controllerLink = NiStream::NULL_LINKID) {
    AVObjectBody(bytes, version, name, flags, transform, NiStream::NULL_LINKID, controllerLink);
    bytes.U32(static_cast<std::uint32_t>(children.size()));
    for (std::uint32_t child : children) {
        bytes.Link(child);
    }
    bytes.U32(0);
}
