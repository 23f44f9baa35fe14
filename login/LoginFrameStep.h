#pragma once
// The opening every login road screen (the account screen, character select, creation, the
// hair shop) gives its frame: the connection's messages, the screen's own queued
// messages, then the windows' input, events and update.

#include <cstdint>

class Net;
class RkFrameWork;

namespace LoginFrameStep {

// Reads at most `iMaxPackets` messages of `pkNet` (none without a connection) for the
// framework before its queue is drained.
void Begin(RkFrameWork& kFrameWork, Net* pkNet, std::int32_t iMaxPackets, float fTime);

} // namespace LoginFrameStep
