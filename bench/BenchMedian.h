#pragma once
// The median every benchmark that times a path against its peer in turn reports: a
// stray slow round (the machine is shared) does not decide the ratio. Of an even count,
// the mean of the two middle values; 0 for none.

#include <algorithm>
#include <vector>

inline double BenchMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0) {
        return upper;
    }
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return 0.5 * (lower + upper);
}
