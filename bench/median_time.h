#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <vector>

// The middle one of the values (the upper of the two middle ones for an even count).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time of `rounds` runs of `pass`, in milliseconds.
template <typename Pass> double medianMs(int rounds, Pass pass) {
    std::vector<double> samples;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        pass();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(std::move(samples));
}
