// The accounts file the development server's message target answers over, shared with the
// seed writer so that the seeds log in with its names.

#pragma once

namespace fuzzing {

// Account "tester" (password "pw"), two worlds, three characters of its own and one of
// another account, one of which must take a new name.
inline constexpr const char* kDevServerSeedAccounts =
    "account tester 8fe4c11451281c094a6578e6ddbf5eed\n"
    "world 3 Lodestar 6\n"
    "world 7 Harbor 2\n"
    "char tester 2 Beta 40 Eld 11 0\n"
    "char tester 0 Alpha 12 Rou\n"
    "char tester 4 Gamma 7 Rou 21 1 rename\n"
    "char other 0 Delta 5 Rou\n";

} // namespace fuzzing
