#pragma once
// Result codes of the input system and its devices. Every operation stores its result as
// the last error of the system or device that ran it; 0 is success.

#include "platform/InputBackend.h"

#include <cstdint>

enum InputError : std::uint32_t {
    NIIERR_OK = 0,
    NIIERR_ACTIONUPDATE = 0x80000000,      // an engine action update of a device failed
    NIIERR_NOTIMPLEMENTED = 0x80000001,    // not available in the base class
    NIIERR_INVALIDPARAMS = 0x80000002,     // bad argument, or not initialised
    NIIERR_INPUTCREATEFAILED = 0x80000003, // the input service could not start or list devices
    NIIERR_INVALIDDEVICE = 0x80000004,     // no service device, unknown kind, poll failed
    NIIERR_NODESCRIPTION = 0x80000005,     // no description of the wanted kind
    NIIERR_DEVICELOST = 0x80000006,        // the device must be acquired again
    NIIERR_DEVICECREATEFAILED = 0x80000007,
    NIIERR_DEVICESETUPFAILED = 0x80000008, // data format, cooperative level or buffer size
    NIIERR_DEVICEREADFAILED = 0x80000009,  // read or acquire failed otherwise, buffer overflow
    NIIERR_UNPLUGGED = 0x8000000A,         // game pad unplugged or lost
    NIIERR_ALLSLOTSUSED = 0x8000000B,      // all eight game-pad slots are taken
    NIIERR_ACTIONMAPFAILED = 0x8000000C,   // building or applying the service's action map
    NIIERR_OUTOFMEMORY = 0x8000000D,       // no engine action list for a device
    NIIERR_NOACTIONMAP = 0x8000000F,
    NIIERR_MAPPINGFAILED = 0x80000010,
    NIIERR_GAMEPADMAPPINGFAILED = 0x80000011,
    NIIERR_KEYBOARDMAPPINGFAILED = 0x80000012,
    NIIERR_MOUSEMAPPINGFAILED = 0x80000013,
    NIIERR_CONTROLMAPPEDTWICE = 0x80000014,
    NIIERR_ENUMNOTCOMPLETE = 0x80000030,
    NIIERR_ENUMALREADYDONE = 0x80000031,
};

// The result of acquiring a keyboard, mouse or game pad: success and "already acquired"
// give NIIERR_OK; input lost, not acquired and another application having priority give
// NIIERR_DEVICELOST; anything else NIIERR_DEVICEREADFAILED.
InputError InputErrorFromAcquire(platform::InputResult result);

// True for the service's results that mean the device must be acquired again.
bool IsInputLostResult(platform::InputResult result);
