#pragma once
// An animation played once on a window (the finish flash of an icon's cool time). The
// window that plays it owns it; the effects layer makes them (UiServices).

#include <cstdint>

class NiNode;

class WindowEffect {
public:
    virtual ~WindowEffect() = default;
    // Attaches the effect's scene under the window and starts it at the application time.
    virtual void Play(NiNode* pkWindow) = 0;
    // Advances it; when it ends its scene leaves the window. Answers the countdown state
    // (0 idle, -1 running, 1 expired).
    virtual std::int32_t Update(float fTime) = 0;
};
