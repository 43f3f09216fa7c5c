#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// The median wall time of `rounds` runs of `pass`, in milliseconds.
template <typename Pass> double medianMs(int rounds, Pass pass) {
    std::vector<double> samples;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        pass();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
