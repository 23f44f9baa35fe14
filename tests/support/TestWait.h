#pragma once
// How long a test waits for something that must happen (a server's line or answer, a
// connection's packets, a worker's result) before it fails. A wait ends as soon as its
// event comes, so the limit costs a passing test nothing; it is generous, so that a
// machine under heavy load (test programs side by side with other work) never fails a
// test by slowness. Checks that something does NOT happen keep short waits of their own.

#include <chrono>

inline constexpr std::chrono::seconds kTestEventWait{120};
inline constexpr int kTestEventWaitMs =
    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kTestEventWait).count());
