// bench/summary.h — a set of timings reduced to the figures the tables print.
#pragma once
#include <algorithm>
#include <vector>

namespace bench {

struct Summary {
    double median = 0, low = 0, high = 0;
};

inline Summary Summarise(std::vector<double> samples) {
    Summary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.median = samples[samples.size() / 2];
    s.low = samples.front();
    s.high = samples.back();
    return s;
}

}  // namespace bench
