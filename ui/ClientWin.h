#pragma once
// Two 1 x 1 anchor windows that pass the commands of the controls made under them on to
// the window that holds them:
//
//   ClientWin     at once: the parent window's OnCommand runs with the same values;
//   RkWinProxy    later: the command (kind 5) and the edit notification (kind 4) are
//                 posted to the parent window and handled when the manager's queue runs.
//
// The sender the anchor was given travels on, not the anchor itself.

#include "ui/RkWin.h"

#include <cstdint>

class ClientWin : public RkWin {
    NiDeclareRTTI;

public:
    ClientWin() = default;

    // Registered, CreateAt, then OnCreate; null (and unregistered) when the creation fails.
    static ClientWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // Nothing when the parent node is no window.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // False without a parent; else a 1 x 1 window at (x, y), no name, id 0.
    virtual bool CreateAt(std::int32_t x, std::int32_t y, NiNode* pkParent);
};

class RkWinProxy : public RkWin {
    NiDeclareRTTI;

public:
    RkWinProxy() = default;

    // A 1 x 1 proxy at (0, 0) as a child of the target, whose events it then receives.
    static RkWinProxy* New(RkWin* pkTarget);
    // A proxy with that rectangle under the parent node.
    static RkWinProxy* NewAt(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent);

    // Both post nothing without a parent window.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
