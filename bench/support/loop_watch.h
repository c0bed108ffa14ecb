#pragma once
// LoopWatch: the longest stretch the window's thread spends away from its
// event loop while the watch lives, as the designer feels it (no repaint,
// no timer, no answer). A timer of 1 ms notes each pass of the event loop
// (nested loops too, such as the one a long piece of work waits in); the
// longest gap between two passes, and the one up to now, is the figure.

#include "timing.h"

#include <QTimer>
#include <algorithm>

namespace tav::bench {

class LoopWatch {
public:
    LoopWatch() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Pass(); });
        last_ = Clock::now();
        timer_.start();
    }
    // The longest stretch so far, in seconds.
    double LongestSeconds() {
        Pass();
        return longest_;
    }
    // Starts over from now.
    void Reset() {
        last_ = Clock::now();
        longest_ = 0;
    }

private:
    void Pass() {
        longest_ = std::max(longest_, SecondsSince(last_));
        last_ = Clock::now();
    }
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

} // namespace tav::bench
