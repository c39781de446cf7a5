#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace bench_support {

// The longest gap between the ticks of a 1 ms timer while it runs: how long
// the event loop stood still.
class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto gap = clock_.restart();
            if (gap > longest_) longest_ = gap;
        });
        clock_.start();
        timer_.start();
    }
    // The gap a blocking step left is seen at the next tick.
    [[nodiscard]] qint64 longestMs() {
        QCoreApplication::processEvents();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

}  // namespace bench_support
