#pragma once
// Counting the heap allocations a measured step makes: a benchmark that links the
// allocation counter (target client_bench_allocations) has the program's operator new
// replaced by one that counts while counting is on.

#include <cstddef>

namespace bench {

// Zeroes the count and starts counting.
void StartCountingAllocations();
// Stops counting; the allocations made since the start.
std::size_t StopCountingAllocations();
// The allocations counted so far (counting goes on).
std::size_t CountedAllocations();

} // namespace bench
