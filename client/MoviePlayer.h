#pragma once
// The development start "client --movie <file>": plays one movie in a window of its own,
// from its first picture to its end or until the window is closed, then returns the
// process's exit code (0 played, 1 when the movie could not be opened).

int PlayMovieInWindow(const char* fileName);
