#pragma once

#include <functional>
#include <utility>

namespace account {

// Holds a controller busy for one operation: busy once made, not busy once
// it goes, which is at the operation's end, an early return or a failure
// alike, so no way out leaves a screen on its progress view. release()
// clears it sooner, where a step after the busy part follows.
class BusyGuard {
public:
    explicit BusyGuard(std::function<void(bool)> setBusy) : setBusy_(std::move(setBusy)) { setBusy_(true); }
    ~BusyGuard() { release(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    void release() {
        if (auto setBusy = std::exchange(setBusy_, nullptr)) setBusy(false);
    }

private:
    std::function<void(bool)> setBusy_;
};

}  // namespace account
