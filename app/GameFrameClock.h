#pragma once
// The game frame clock: set once a frame by the application's idle step and read
// everywhere else. Seconds.

// The application's current time (the time of the current frame).
extern float g_fAppTime;
// The duration of the last frame.
extern float g_fFrameTime;
