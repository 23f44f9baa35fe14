#pragma once
// After loading a file older than 10.1.0.104: its look-at, roll and path controllers,
// which animated a transform themselves, are replaced by look-at and path interpolators
// on transform controllers of the same targets, so that every transform plays through
// an interpolator. Each converted transform keeps the old controller's timing.

class NiLookAtController;
class NiObject;
class NiPathController;
class NiRollController;
class NiStream;
class NiTimeController;

// The post-load fix-up: nothing for files from 10.1.0.104 on or a null object.
void NiConvertLegacyControllers(NiStream& stream, NiObject* object);
// Converts the controllers of a scene object and of every object below it.
void NiConvertLegacyControllersInTree(NiStream& stream, NiObject* object);

// Each converts one controller and removes it from its target.
// The target's keyframe transform controller (or a new one) takes a look-at interpolator;
// the position and scale keys of its transform data move to the look-at interpolator's
// translation and scale interpolators.
void NiConvertLookAtController(NiLookAtController* controller);
// Becomes the roll of the look-at interpolator converted before it on the same target;
// with none, it is only removed.
void NiConvertRollController(NiRollController* controller);
// A path interpolator goes to the target's transform controller when that has no
// interpolator, else to a new transform controller in the path controller's place.
void NiConvertPathController(NiPathController* controller);

// The timing of `from` on `to`: the animation type, cycle type, active and backwards
// bits, the frequency and the key times. Phase, start and last times stay.
void NiCopyControllerTiming(const NiTimeController* from, NiTimeController* to);
