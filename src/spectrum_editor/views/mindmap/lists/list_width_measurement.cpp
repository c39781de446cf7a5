/*
 * Runs measuring passes after frames and keeps the width they settle on. A request queues `run`,
 * which stores a width, asks the owner to rebuild and queues `shrinkPass`; a failed pass queues
 * itself again through `schedule`. Queued callbacks cannot be withdrawn, so each carries the
 * generation it was queued under and does nothing once that has moved on.
 */
#include "spectrum_editor/views/mindmap/lists/list_width_measurement.h"

#include "platform/async/frame_scheduler.h"

#include <cmath>

namespace mindmap::lists {

ListWidthMeasurement::ListWidthMeasurement(QObject* owner, Hooks hooks) : owner_(owner), hooks_(std::move(hooks)) {}

void ListWidthMeasurement::rowsAre(int count, qint64 signature) {
    const std::pair<int, qint64> rows(count, signature);
    if (rows_ == rows) return;
    rows_ = rows;
    measured_.reset();
    retries_ = 0;
    // With the old callback disarmed, `scheduled_` can be cleared and a new pass asked for at
    // once. This method queues none itself.
    ++generation_;
    scheduled_ = false;
}

bool ListWidthMeasurement::rowsKept(int count, qint64 signature, double widest) {
    rows_ = std::pair<int, qint64>(count, signature);
    // At a measured 200, a widest of 199.6 changes nothing and 199 shrinks it. `rebuild` is not
    // called, so the caller places the rows.
    if (!measured_ || !(widest < *measured_ - kWidthTolerance)) return false;
    measured_ = widest;
    return true;
}

void ListWidthMeasurement::reset(double width) {
    measured_.reset();
    retries_ = 0;
    scheduled_ = false;
    ++generation_;
    lastWidth_ = width;
    // Must come last: `schedule` refuses while a width is measured or a pass is scheduled.
    schedule(width);
}

void ListWidthMeasurement::schedule(double width) {
    if (scheduled_ || !(width > 0) || measured_) return;
    if (hooks_.canMeasure && !hooks_.canMeasure()) return;
    lastWidth_ = width;
    scheduled_ = true;
    platform::async::addPostFrameCallback([owner = owner_, self = this, generation = generation_] {
        // `self` is a plain pointer, so the owner is tested first; the measurement has to live as
        // long as its owner.
        if (!owner || self->generation_ != generation) return;
        self->run();
    });
}

void ListWidthMeasurement::run() {
    scheduled_ = false;
    if (measured_) return;
    ++passes_;
    const auto outcome = hooks_.measure(lastWidth_);
    switch (outcome.kind) {
    case RowMeasurement::Kind::nothing: return;
    case RowMeasurement::Kind::failed:
        // Failures one and two queue another pass, the third does not.
        if (++retries_ < kMaxMeasurePasses) schedule(lastWidth_);
        return;
    case RowMeasurement::Kind::width: break;
    }
    retries_ = 0;
    if (measured_ != outcome.width) {
        measured_ = outcome.width;
        if (hooks_.rebuild) hooks_.rebuild();
    }
    // Rows laid out at the new width may come out narrower; measure once
    // more after the next frame, and only ever shrink.
    platform::async::addPostFrameCallback([owner = owner_, self = this, generation = generation_] {
        if (!owner || self->generation_ != generation) return;
        self->shrinkPass();
    });
}

void ListWidthMeasurement::shrinkPass() {
    if (!measured_) return;
    ++passes_;
    const auto outcome = hooks_.measure(lastWidth_);
    if (outcome.kind != RowMeasurement::Kind::width) return;
    if (outcome.width < *measured_ - kWidthTolerance) {
        measured_ = outcome.width;
        if (hooks_.rebuild) hooks_.rebuild();
    }
}

}  // namespace mindmap::lists
