#pragma once
// Blend interpolator bodies of every file layout, made by hand: the layouts before
// 10.1.0.108, before 10.1.0.110 and before 10.1.0.112 are read but never written.

#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <cfloat>

inline constexpr std::uint32_t kBlendOldest = NiStream::GetVersion(10, 1, 0, 104);
inline constexpr std::uint32_t kBlendSingleLink = NiStream::GetVersion(10, 1, 0, 108);
inline constexpr std::uint32_t kBlendByteFields = NiStream::GetVersion(10, 1, 0, 110);
inline constexpr std::uint32_t kBlendPacked = NiStream::GetVersion(10, 1, 0, 112);
inline constexpr std::uint32_t kBlendCurrent = NiStream::GetCurrentVersion();

// The blend part of a body (without the typed value that follows it). What it holds: two
// slots, slot 0 = object `item` (weight 0.75, share 1, priority 3, ease 1), slot 1 free;
// threshold 0.125; `count` items, the single slot `single`, single time 0.5 and single
// link `singleLink` (where the layout stores them); highest priority 3, next highest none.
inline NifBytes BlendBody(std::uint32_t version, std::uint32_t item = 1, std::uint8_t count = 1,
                          std::uint8_t single = 0, std::uint32_t singleLink = 1) {
    constexpr std::uint32_t kNoLink = NiStream::NULL_LINKID;
    const bool wide = version < kBlendByteFields; // counts and priorities wider than a byte
    NifBytes body = ObjectBody(version);
    const auto priority = [&](NifBytes& out, std::int32_t value, bool lowest = false) {
        if (wide) {
            out.U32(lowest ? 0x80000000u : static_cast<std::uint32_t>(value));
        } else {
            out.U8(static_cast<std::uint8_t>(lowest ? -128 : value));
        }
    };
    const auto items = [&](NifBytes& out) {
        out.Link(item).F32(0.75f).F32(1.0f);
        priority(out, 3);
        out.F32(1.0f);
        out.Link(kNoLink).F32(0).F32(0);
        priority(out, 0);
        out.F32(0);
    };
    if (version >= kBlendPacked) {
        body.U8(0).U8(2).F32(0.125f);
        body.U8(count).U8(single).U8(3).U8(static_cast<std::uint8_t>(-128));
        body.F32(0.5f).F32(-FLT_MAX).F32(-FLT_MAX).F32(-FLT_MAX);
        items(body);
        return body.Link(singleLink);
    }
    if (wide) {
        body.U16(0x0102).U16(0xBEEF); // the low byte is the size; the second word is dropped
    } else {
        body.U8(2);
    }
    items(body);
    body.U8(0).F32(0.125f).U8(0);
    if (wide) {
        body.U16(count).U16(single);
    } else {
        body.U8(count).U8(single);
    }
    if (version >= kBlendSingleLink) {
        body.Link(singleLink).F32(0.5f);
    }
    priority(body, 3);
    priority(body, 0, true);
    return body;
}

// A float interpolator body holding a constant.
inline NifBytes BlendFloatBody(std::uint32_t version, float pose) {
    return ObjectBody(version).F32(pose).Link(NiStream::NULL_LINKID);
}
