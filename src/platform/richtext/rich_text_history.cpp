/*
 * Turns the changes a controller reports into steps with inverses, and replays them for undo and
 * redo. steps_ is one sequence divided by applied_: steps before that index can be undone, steps
 * from it on can be redone. record runs as the controller's listener, so an edit's kind must be
 * marked before the edit is composed. Replays go through the same controller, and applying_ keeps
 * record from storing them as new edits. The history is attached to its controller and so refers
 * back to it only weakly.
 */
#include "platform/richtext/rich_text_history.h"

#include "platform/async/clock.h"
#include "platform/richtext/rich_text_controller.h"

#include <utility>

namespace platform::richtext {

namespace {

const QString kAttachment = QStringLiteral("richTextHistory");

// Where a change starts (its leading plain retain) and how much it inserts
// and deletes there. A change that touches more than one place gives
// `simple` false and never merges.
struct ChangeShape {
    qint64 at = 0;
    qint64 inserted = 0;
    qint64 deleted = 0;
    bool simple = true;
};

// Retain 5 then insert "ab" gives at 5, inserted 2. A retain after the first insert or delete, or
// one that sets attributes, means the change is not simple.
ChangeShape shapeOf(const Delta& change) {
    ChangeShape shape;
    bool started = false;
    for (const auto& op : change.ops()) {
        if (op.isRetain()) {
            if (started || op.hasAttributes()) {
                shape.simple = false;
                return shape;
            }
            shape.at = op.length();
        } else {
            started = true;
            if (op.isInsert()) shape.inserted += op.length();
            else shape.deleted += op.length();
        }
    }
    return shape;
}

}  // namespace

// weak_from_this needs a controller owned by a shared_ptr; otherwise the pointer stays empty and
// undo and redo return false.
RichTextHistory::RichTextHistory(RichTextController& controller)
    : controller_(controller.weak_from_this()),
      subscription_(controller.addListener([this](const ControllerChange& change) { record(change); })) {}

void RichTextHistory::record(const ControllerChange& change) {
    // Taken before the early return, so a mark is used up even by an empty or replayed change and
    // can't label a later one.
    EditKind kind = std::exchange(nextKind_, EditKind::other);
    if (applying_ || change.change.isEmpty()) return;
    const auto now = platform::async::clock().now();
    Delta inverse = change.inverse;
    if (kind == EditKind::amend) {
        // Joins only when nothing is waiting to be redone. The step keeps its time and kind, so an
        // amendment doesn't lengthen the merge window.
        if (applied_ > 0 && applied_ == steps_.size()) {
            Step& last = steps_.back();
            last.change = last.change.compose(change.change);
            // Inverses compose in reverse order: the newest change is taken back first, then the
            // older ones.
            last.inverse = inverse.compose(last.inverse);
            last.after = change.selection;
            return;
        }
        kind = EditKind::other;
    }
    // A new edit drops the redoable steps: with 5 steps and applied_ at 3, the last two go.
    steps_.erase(steps_.begin() + qsizetype(applied_), steps_.end());
    if (mergeable_ && !steps_.empty() && mergesWith(steps_.back(), change, kind, now)) {
        Step& last = steps_.back();
        last.change = last.change.compose(change.change);
        last.inverse = inverse.compose(last.inverse);
        last.after = change.selection;
        // The window moves with each merge: typing at 0, 900 and 1800 ms stays one step.
        last.at = now;
    } else {
        steps_.push_back(Step{change.change, std::move(inverse), change.selectionBefore, change.selection, kind, now});
        if (steps_.size() > kMaxSteps) steps_.pop_front();
    }
    applied_ = steps_.size();
    mergeable_ = kind != EditKind::other;
    listeners_.notify();
}

// The change must continue where the last step left the caret. With the caret at 5, typing merges
// when it inserts at 5, and a deletion merges when it removes 4 to 5 (Backspace) or starts at 5
// (Delete).
bool RichTextHistory::mergesWith(const Step& last, const ControllerChange& change, EditKind kind,
                                 std::chrono::milliseconds now) const {
    if (kind == EditKind::other || kind != last.kind || now - last.at >= kMergeWindow) return false;
    if (!last.after.isCollapsed() || !change.selectionBefore.isCollapsed()) return false;
    const ChangeShape shape = shapeOf(change.change);
    if (!shape.simple) return false;
    const qint64 caret = last.after.extent;
    if (kind == EditKind::typing) return shape.deleted == 0 && shape.at == caret;
    // A run of Backspace ends where the caret was; a run of Delete starts there.
    return shape.inserted == 0 && (shape.at + shape.deleted == caret || shape.at == caret);
}

bool RichTextHistory::undo() { return step(false); }
bool RichTextHistory::redo() { return step(true); }

bool RichTextHistory::step(bool forward) {
    if (forward ? !canRedo() : !canUndo()) return false;
    const auto controller = controller_.lock();
    if (!controller || controller->isDisposed()) return false;
    // With applied_ at 3, undo replays the inverse of index 2 and redo the change at index 3.
    const Step& step = steps_[forward ? applied_ : applied_ - 1];
    applying_ = true;
    try {
        controller->compose(forward ? step.change : step.inverse, forward ? step.after : step.before);
    } catch (...) {
        // If this stayed true, record would ignore every later change. applied_ has not moved yet,
        // so a failed replay leaves the position as it was.
        applying_ = false;
        throw;
    }
    applying_ = false;
    applied_ += forward ? 1 : -1;
    // Typing after an undo or redo starts its own step instead of growing an older one.
    mergeable_ = false;
    listeners_.notify();
    return true;
}

void RichTextHistory::clear() {
    steps_.clear();
    applied_ = 0;
    mergeable_ = false;
    listeners_.notify();
}

platform::state::Subscription RichTextHistory::addListener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

// Recording starts with the first call, so earlier changes can't be undone.
RichTextHistory& historyOf(RichTextController& controller) {
    if (auto* held = controller.attachment<std::shared_ptr<RichTextHistory>>(kAttachment)) return **held;
    return *controller.attach(kAttachment, std::make_shared<RichTextHistory>(controller));
}

RichTextHistory* existingHistoryOf(const RichTextController& controller) {
    auto* held = controller.attachment<std::shared_ptr<RichTextHistory>>(kAttachment);
    return held ? held->get() : nullptr;
}

}  // namespace platform::richtext
